*Codes ZIP par êtat
@ZIPDC.LST District de Columbia
@ZIPDE.LST Delaware
@ZIPRI.LST Rhode Island
