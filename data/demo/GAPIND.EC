Population
Life expectancy at birth (years)
Fertility (children per woman)
