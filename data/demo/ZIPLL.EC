Latitude (degrees)
Longitude (degrees)
