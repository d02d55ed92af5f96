*Listes de lieux de d‚monstration

:REGIONS.F tats selon la r‚gion de recensement (base INC)
:ZIPSTATE.F Codes ZIP de quelques tats (base ZIP)
