*Census regions
@NE.LST Northeast
@MW.LST Midwest
@SO.LST South
@WE.LST West
