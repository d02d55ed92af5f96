Male
Female
