TBX DEMONSTRATION DATA

Sources: the public data sets of the npm package vega-datasets, version
3.3.1, built into four databases with the packer tbx-pack.

  INC  U.S. households by income group, American Community Survey 2013
       (3-year): the 50 states and the District of Columbia by FIPS code,
       grouped in the four census regions (F6 on the area list); the share
       of households and the number of households in each income group.
       The counts are the shares times the state's households, rounded.
  GAP  62 countries of the Gapminder data, 1955 to 2005 every five years:
       population, life expectancy at birth and fertility. Countries are
       coded by their ISO 3166 three-letter codes and grouped in
       Gapminder's six world regions.
  ZIP  The 42,049 U.S. ZIP codes with their city, state and county, and
       their latitude and longitude: a large geography to browse.
  POP  The population of the United States by census year (1850 to 2000),
       age group and sex.

The area list files (MVWGEO.E) offer the states of each census region and
the ZIP codes of a few small states.
