DONNES DE DMONSTRATION DE TBX

Sources : les donn‚es publiques du paquet npm vega-datasets, version
3.3.1, dont le compacteur tbx-pack a construit quatre bases.

  INC  M‚nages des tats-Unis selon le revenu, American Community Survey
       2013 (3 ans) : les 50 tats et le district de Columbia selon leur
       code FIPS, group‚s dans les quatre r‚gions de recensement (F6 dans
       la liste des lieux); la part et le nombre des m‚nages de
       chaque groupe de revenu. Les nombres sont les parts multipli‚es par
       le nombre de m‚nages de l'tat, arrondies.
  GAP  62 pays des donn‚es Gapminder, de 1955 … 2005 tous les cinq ans :
       population, esp‚rance de vie … la naissance et f‚condit‚. Les pays
       portent leur code ISO 3166 de trois lettres et sont group‚s dans
       les six r‚gions du monde de Gapminder.
  ZIP  Les 42 049 codes ZIP des tats-Unis avec leur ville, leur tat et
       leur comt‚, et leur latitude et longitude : une grande g‚ographie.
  POP  La population des tats-Unis selon l'ann‚e du recensement (1850 …
       2000), le groupe d'ƒge et le sexe.

Les fichiers de listes de lieux (MVWGEO.F) offrent les tats de chaque
r‚gion de recensement et les codes ZIP de quelques petits tats.
