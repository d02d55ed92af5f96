*Demonstration area lists

:REGIONS.E States by census region (database INC)
:ZIPSTATE.E ZIP codes of a few states (database ZIP)
