SOURCES ET LICENCES

Les donn‚es viennent de vega-datasets 3.3.1 (licence BSD … 3 clauses), qui
les rassemble … partir de ces sources, selon leurs propres conditions :

  INC  U.S. Census Bureau, American Community Survey, donn‚es sur 3 ans
       (2013), par l'interface de donn‚es du Census Bureau; ce produit
       utilise cette interface sans ˆtre approuv‚ ni certifi‚ par le
       Census Bureau (conditions d'utilisation de l'interface).
  GAP  Fondation Gapminder, www.gapminder.org (CC BY 4.0).
  ZIP  Codes postaux de GeoNames, download.geonames.org (CC BY 4.0). Un
       instantan‚ de 2017, qui n'est plus … jour.
  POP  IPUMS USA : Steven Ruggles, Katie Genadek, Ronald Goeken, Josiah
       Grover et Matthew Sobek, Integrated Public Use Microdata Series:
       Version 6.0, Minneapolis : University of Minnesota, 2015
       (conditions d'utilisation d'IPUMS).

Les chiffres sont pr‚sent‚s tels que les sources les donnent, … titre de
d‚monstration seulement.
