SOURCES AND LICENCES

The data come from vega-datasets 3.3.1 (BSD 3-Clause licence), which
gathers them from these sources, under their own terms:

  INC  U.S. Census Bureau, American Community Survey 3-Year Data (2013),
       through the Census Bureau Data API; this product uses the Census
       Bureau Data API but is not endorsed or certified by the Census
       Bureau (Census Bureau API Terms of Service).
  GAP  Gapminder Foundation, www.gapminder.org (CC BY 4.0).
  ZIP  GeoNames postal codes, download.geonames.org (CC BY 4.0). A 2017
       snapshot, no longer current.
  POP  IPUMS USA: Steven Ruggles, Katie Genadek, Ronald Goeken, Josiah
       Grover and Matthew Sobek, Integrated Public Use Microdata Series:
       Version 6.0, Minneapolis: University of Minnesota, 2015
       (IPUMS terms of use).

The figures are shown as the sources give them and are for demonstration
only.
