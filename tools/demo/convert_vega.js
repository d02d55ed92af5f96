// Turns the vega-datasets files into packer descriptions (tbx-pack's input, see
// docs/packer.md) and writes the demo's text files: the product information, the area
// list chooser's level files and the files of area codes they lead to.
//
//   node convert_vega.js VEGA_DATA_DIR PACK_INPUT_DIR DEMO_DIR
"use strict";
const fs = require("fs");
const path = require("path");

const [vegaDir, packDir, demoDir] = process.argv.slice(2);
const read = (name) => fs.readFileSync(path.join(vegaDir, name), "utf8");

function csvField(value) {
  const text = value === null || value === undefined ? "" : String(value);
  return /[",]/.test(text) ? '"' + text.replace(/"/g, '""') + '"' : text;
}

function writeCsv(dir, name, header, rows) {
  const lines = [header, ...rows].map((row) => row.map(csvField).join(","));
  fs.writeFileSync(path.join(dir, name), lines.join("\n") + "\n");
}

function database(code) {
  const dir = path.join(packDir, code);
  fs.mkdirSync(dir, { recursive: true });
  return dir;
}

// Code page 437 text with CR LF line ends, as TBX reads its text files.
const cp437 = {
  "é": 0x82, "â": 0x83, "à": 0x85, "ç": 0x87, "ê": 0x88, "ë": 0x89, "è": 0x8a, "ï": 0x8b,
  "î": 0x8c, "É": 0x90, "ô": 0x93, "û": 0x96, "ù": 0x97,
};
function writeText(name, lines) {
  const text = lines.join("\r\n") + "\r\n";
  const bytes = [];
  for (const ch of text) {
    if (ch.charCodeAt(0) < 128) bytes.push(ch.charCodeAt(0));
    else if (cp437[ch]) bytes.push(cp437[ch]);
    else throw new Error(name + ": no code page 437 byte for " + ch);
  }
  fs.writeFileSync(path.join(demoDir, name), Buffer.from(bytes));
}

// --- US households by income group -------------------------------------------------------

const regions = { northeast: "Northeast", midwest: "Midwest", south: "South", west: "West" };
const incomeGroups = [
  ["<10000", "Less than $10,000", "Moins de 10 000 $"],
  ["10000 to 14999", "$10,000 to $14,999", "10 000 $ à 14 999 $"],
  ["15000 to 24999", "$15,000 to $24,999", "15 000 $ à 24 999 $"],
  ["25000 to 34999", "$25,000 to $34,999", "25 000 $ à 34 999 $"],
  ["35000 to 49999", "$35,000 to $49,999", "35 000 $ à 49 999 $"],
  ["50000 to 74999", "$50,000 to $74,999", "50 000 $ à 74 999 $"],
  ["75000 to 99999", "$75,000 to $99,999", "75 000 $ à 99 999 $"],
  ["100000 to 149999", "$100,000 to $149,999", "100 000 $ à 149 999 $"],
  ["150000 to 199999", "$150,000 to $199,999", "150 000 $ à 199 999 $"],
  ["200000+", "$200,000 or more", "200 000 $ ou plus"],
];

function income() {
  const dir = database("INC");
  // Puerto Rico belongs to no census region and is not a state: the 50 states and DC only.
  const records = JSON.parse(read("income.json")).filter((r) => regions[r.region]);
  const fips = (r) => String(r.id).padStart(2, "0");
  const states = new Map(records.map((r) => [fips(r), r]));
  writeCsv(dir, "areas.csv", ["code", "name", "region"],
           [...states].map(([code, r]) => [code, r.name, regions[r.region]]));
  writeCsv(dir, "groups.csv", ["item", "english", "french"],
           [[1, "All households", "Tous les ménages"],
            ...incomeGroups.map((g, i) => [i + 2, g[1], g[2]])]);
  const share = [], count = [];
  for (const [code, r] of states) {
    share.push([code, 1, 100]);
    count.push([code, 1, r.total]);
  }
  for (const r of records) {
    const item = incomeGroups.findIndex((g) => g[0] === r.group) + 2;
    if (item < 2) throw new Error("income group " + r.group);
    share.push([fips(r), item, (Math.round(r.pct * 1000) / 10).toString()]);
    count.push([fips(r), item, Math.round(r.pct * r.total)]);
  }
  writeCsv(dir, "share.csv", ["area", "group", "percent"], share);
  writeCsv(dir, "households.csv", ["area", "group", "households"], count);
  fs.writeFileSync(path.join(dir, "INC.txt"), [
    "# U.S. household income distribution by state (vega-datasets income.json)",
    'database,INC,"U.S. households by income group, ACS 2013 (3-year)",' +
      '"Ménages des États-Unis selon le revenu, ACS 2013 (3 ans)"',
    "level,Region,Région",
    "areas,areas.csv",
    'dimension,GRP,groups.csv,Household income,Revenu du ménage',
    'table,T1,share.csv,0.1,Share of households (%),Part des ménages (%),GRP',
    'table,T2,households.csv,1,Households,Ménages,GRP',
  ].join("\n") + "\n");
  return states;
}

// --- Gapminder countries -------------------------------------------------------------------

// ISO 3166-1 alpha-3 codes of the Gapminder countries.
const iso3 = {
  "Afghanistan": "AFG", "Argentina": "ARG", "Australia": "AUS", "Austria": "AUT",
  "Bahamas": "BHS", "Bangladesh": "BGD", "Barbados": "BRB", "Belgium": "BEL", "Bolivia": "BOL",
  "Brazil": "BRA", "Canada": "CAN", "Chile": "CHL", "China": "CHN", "Colombia": "COL",
  "Costa Rica": "CRI", "Croatia": "HRV", "Cuba": "CUB", "Dominican Republic": "DOM",
  "Ecuador": "ECU", "Egypt": "EGY", "El Salvador": "SLV", "Finland": "FIN", "France": "FRA",
  "Georgia": "GEO", "Germany": "DEU", "Greece": "GRC", "Grenada": "GRD", "Haiti": "HTI",
  "Hong Kong, China": "HKG", "Iceland": "ISL", "India": "IND", "Indonesia": "IDN",
  "Iran": "IRN", "Iraq": "IRQ", "Ireland": "IRL", "Israel": "ISR", "Italy": "ITA",
  "Jamaica": "JAM", "Japan": "JPN", "Kenya": "KEN", "Lebanon": "LBN", "Mexico": "MEX",
  "Netherlands": "NLD", "New Zealand": "NZL", "Nigeria": "NGA", "North Korea": "PRK",
  "Norway": "NOR", "Pakistan": "PAK", "Peru": "PER", "Philippines": "PHL", "Poland": "POL",
  "Portugal": "PRT", "Rwanda": "RWA", "Saudi Arabia": "SAU", "South Africa": "ZAF",
  "South Korea": "KOR", "Spain": "ESP", "Switzerland": "CHE", "Turkey": "TUR",
  "United Kingdom": "GBR", "United States": "USA", "Venezuela": "VEN",
};
// Gapminder's six world regions, by the dataset's cluster number.
const worldRegions = ["South Asia", "Europe & Central Asia", "Sub-Saharan Africa", "America",
                      "East Asia & Pacific", "Middle East & North Africa"];
const indicators = [
  ["pop", "Population", "Population"],
  ["life_expect", "Life expectancy at birth (years)", "Espérance de vie à la naissance (années)"],
  ["fertility", "Fertility (children per woman)", "Fécondité (enfants par femme)"],
];

function gapminder() {
  const dir = database("GAP");
  const records = JSON.parse(read("gapminder.json"));
  const code = (r) => {
    if (!iso3[r.country]) throw new Error("no code for " + r.country);
    return iso3[r.country];
  };
  const countries = new Map(records.map((r) => [code(r), r]));
  writeCsv(dir, "areas.csv", ["code", "name", "region"],
           [...countries].map(([c, r]) => [c, r.country, worldRegions[r.cluster]]));
  const years = [...new Set(records.map((r) => r.year))].sort();
  writeCsv(dir, "years.csv", ["item", "english", "french"], years.map((y, i) => [i + 1, y, y]));
  writeCsv(dir, "indicators.csv", ["item", "english", "french"],
           indicators.map((d, i) => [i + 1, d[1], d[2]]));
  const values = [];
  for (const r of records)
    indicators.forEach((d, i) =>
      values.push([code(r), years.indexOf(r.year) + 1, i + 1, r[d[0]] ?? ""]));
  writeCsv(dir, "values.csv", ["area", "year", "indicator", "value"], values);
  fs.writeFileSync(path.join(dir, "GAP.txt"), [
    "# Gapminder population, life expectancy and fertility (vega-datasets gapminder.json)",
    'database,GAP,"Countries of the world, 1955-2005 (Gapminder)",' +
      '"Pays du monde, 1955-2005 (Gapminder)"',
    "level,Region,Région",
    "areas,areas.csv",
    "dimension,YR,years.csv,Year,Année",
    "dimension,IND,indicators.csv,Indicator,Indicateur",
    "table,T1,values.csv,1,Population and health,Population et santé,YR,IND",
  ].join("\n") + "\n");
}

// --- US ZIP codes ----------------------------------------------------------------------------

const stateNames = {
  AK: "Alaska", AL: "Alabama", AR: "Arkansas", AS: "American Samoa", AZ: "Arizona",
  CA: "California", CO: "Colorado", CT: "Connecticut", DC: "District of Columbia",
  DE: "Delaware", FL: "Florida", FM: "Micronesia", GA: "Georgia", GU: "Guam", HI: "Hawaii",
  IA: "Iowa", ID: "Idaho", IL: "Illinois", IN: "Indiana", KS: "Kansas", KY: "Kentucky",
  LA: "Louisiana", MA: "Massachusetts", MD: "Maryland", ME: "Maine", MH: "Marshall Islands",
  MI: "Michigan", MN: "Minnesota", MO: "Missouri", MP: "Northern Mariana Islands",
  MS: "Mississippi", MT: "Montana", NC: "North Carolina", ND: "North Dakota", NE: "Nebraska",
  NH: "New Hampshire", NJ: "New Jersey", NM: "New Mexico", NV: "Nevada", NY: "New York",
  OH: "Ohio", OK: "Oklahoma", OR: "Oregon", PA: "Pennsylvania", PR: "Puerto Rico", PW: "Palau",
  RI: "Rhode Island", SC: "South Carolina", SD: "South Dakota", TN: "Tennessee", TX: "Texas",
  UT: "Utah", VA: "Virginia", VI: "Virgin Islands", VT: "Vermont", WA: "Washington",
  WI: "Wisconsin", WV: "West Virginia", WY: "Wyoming",
};

function zipcodes() {
  const dir = database("ZIP");
  const rows = read("zipcodes.csv").trim().split("\n").slice(1).map((line) => line.split(","));
  const state = (abbreviation) => {
    if (!stateNames[abbreviation]) throw new Error("no name for state " + abbreviation);
    return stateNames[abbreviation];
  };
  writeCsv(dir, "areas.csv", ["code", "name", "state", "county"],
           rows.map(([zip, , , city, st, county]) =>
             [zip, city, state(st), county ? county + ", " + st : ""]));
  writeCsv(dir, "items.csv", ["item", "english", "french"],
           [[1, "Latitude (degrees)", "Latitude (degrés)"],
            [2, "Longitude (degrees)", "Longitude (degrés)"]]);
  const values = [];
  for (const [zip, latitude, longitude] of rows) values.push([zip, 1, latitude], [zip, 2, longitude]);
  writeCsv(dir, "values.csv", ["area", "item", "value"], values);
  fs.writeFileSync(path.join(dir, "ZIP.txt"), [
    "# ZIP code locations and place names (vega-datasets zipcodes.csv, from GeoNames)",
    'database,ZIP,U.S. ZIP codes: location,Codes ZIP des États-Unis : emplacement',
    "level,State,État",
    "level,County,Comté",
    "areas,areas.csv",
    "list,LL,values.csv,0.000001,Latitude and longitude,Latitude et longitude,items.csv",
  ].join("\n") + "\n");
  return rows;
}

// --- US population by year, age group and sex -----------------------------------------------

function population() {
  const dir = database("POP");
  const records = JSON.parse(read("population.json"));
  writeCsv(dir, "areas.csv", ["code", "name"], [["US", "United States"]]);
  const years = [...new Set(records.map((r) => r.year))].sort();
  const ages = [...new Set(records.map((r) => r.age))].sort((a, b) => a - b);
  writeCsv(dir, "years.csv", ["item", "english", "french"], years.map((y, i) => [i + 1, y, y]));
  writeCsv(dir, "ages.csv", ["item", "english", "french"], ages.map((a, i) =>
    i === ages.length - 1 ? [i + 1, a + " years and over", a + " ans et plus"]
                          : [i + 1, a + " to " + (a + 4) + " years", a + " à " + (a + 4) + " ans"]));
  writeCsv(dir, "sexes.csv", ["item", "english", "french"],
           [[1, "Male", "Hommes"], [2, "Female", "Femmes"]]);
  writeCsv(dir, "values.csv", ["area", "year", "age", "sex", "people"], records.map((r) =>
    ["US", years.indexOf(r.year) + 1, ages.indexOf(r.age) + 1, r.sex, r.people]));
  fs.writeFileSync(path.join(dir, "POP.txt"), [
    "# U.S. population by age, sex and census year (vega-datasets population.json, IPUMS USA)",
    'database,POP,"U.S. population by age and sex, 1850-2000",' +
      '"Population des États-Unis selon l\'âge et le sexe, 1850-2000"',
    "areas,areas.csv",
    "dimension,YR,years.csv,Census year,Année du recensement",
    "dimension,AGE,ages.csv,Age group,Groupe d'âge",
    "dimension,SEX,sexes.csv,Sex,Sexe",
    "table,T1,values.csv,1,Population,Population,YR,AGE,SEX",
  ].join("\n") + "\n");
}

// --- The area list chooser's files ----------------------------------------------------------

const regionFiles = { northeast: "NE", midwest: "MW", south: "SO", west: "WE" };
const regionNamesFr = { northeast: "Nord-Est", midwest: "Midwest", south: "Sud", west: "Ouest" };
const zipStates = { DC: "ZIPDC", DE: "ZIPDE", RI: "ZIPRI" };
const zipStatesFr = { DC: "District de Columbia", DE: "Delaware", RI: "Rhode Island" };

function chooserFiles(states, zipRows) {
  for (const region of Object.keys(regionFiles)) {
    const codes = [...states].filter(([, r]) => r.region === region).map(([code]) => code);
    writeText(regionFiles[region] + ".LST", codes);
  }
  for (const [st, file] of Object.entries(zipStates))
    writeText(file + ".LST", zipRows.filter((r) => r[4] === st).map((r) => r[0]));
  for (const [suffix, english] of [["E", true], ["F", false]]) {
    writeText("MVWGEO." + suffix, english ? [
      "*Demonstration area lists",
      "",
      ":REGIONS.E States by census region (database INC)",
      ":ZIPSTATE.E ZIP codes of a few states (database ZIP)",
    ] : [
      "*Listes de lieux de démonstration",
      "",
      ":REGIONS.F États selon la région de recensement (base INC)",
      ":ZIPSTATE.F Codes ZIP de quelques États (base ZIP)",
    ]);
    writeText("REGIONS." + suffix, [
      english ? "*Census regions" : "*Régions de recensement",
      ...Object.keys(regionFiles).map((r) =>
        "@" + regionFiles[r] + ".LST " + (english ? regions[r] : regionNamesFr[r])),
    ]);
    writeText("ZIPSTATE." + suffix, [
      english ? "*ZIP codes by state" : "*Codes ZIP par État",
      ...Object.entries(zipStates).map(([st, file]) =>
        "@" + file + ".LST " + (english ? stateNames[st] : zipStatesFr[st])),
    ]);
  }
}

// The product description and the message file, kept beside this script in UTF-8.
function productFiles() {
  for (const name of ["PRODUCT.E", "PRODUCT.F", "TBXMSG.E", "TBXMSG.F"]) {
    const lines = fs.readFileSync(path.join(__dirname, "text", name + ".txt"), "utf8")
      .replace(/\n$/, "").split("\n");
    writeText(name, lines);
  }
}

productFiles();
const states = income();
gapminder();
const zipRows = zipcodes();
population();
chooserFiles(states, zipRows);
