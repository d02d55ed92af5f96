*R‚gions de recensement
@NE.LST Nord-Est
@MW.LST Midwest
@SO.LST Sud
@WE.LST Ouest
