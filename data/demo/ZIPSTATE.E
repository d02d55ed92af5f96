*ZIP codes by state
@ZIPDC.LST District of Columbia
@ZIPDE.LST Delaware
@ZIPRI.LST Rhode Island
