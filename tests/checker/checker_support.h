// What the checker's tests share: the fixture folder and the small cty.dat
// written for them.
#pragma once

#include <string>

#include "checker/country_lookup.h"
#include "tests/support/support.h"

/// Path of a file in tests/fixtures/checker.
inline std::string checkerFixture(const std::string& name) {
  return std::string(TAVO_SOURCE_DIR) + "/tests/fixtures/checker/" + name;
}

/// The country table of tests/fixtures/checker/cty.dat.
inline const CountryTable& fixtureCountries() {
  static const CountryTable table =
      buildCountryTable(scanCtyDat(readFile(checkerFixture("cty.dat"))));
  return table;
}

/// The name of an entity of the fixture.
inline std::string entityName(int entity) {
  if (entity < 0) return "";
  return fixtureCountries().cty.entities[static_cast<size_t>(entity)].name;
}
