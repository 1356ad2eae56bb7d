#include "checker/country_lookup.h"

#include <gtest/gtest.h>

#include "tests/checker/checker_support.h"

namespace {

struct CountryCase {
  const char* call;
  Country::Kind kind;
  const char* entity;  // "" for none
  bool european;
};

TEST(CountryLookup, CallsOfTheFixture) {
  const CountryCase cases[] = {
      {"DL1ABC", Country::known, "Fed. Rep. of Germany", true},
      // Operating marks are taken off, also several of them.
      {"DL1ABC/P", Country::known, "Fed. Rep. of Germany", true},
      {"DL1ABC/M", Country::known, "Fed. Rep. of Germany", true},
      {"DL1ABC/QRP", Country::known, "Fed. Rep. of Germany", true},
      {"DL1ABC/P/QRPP", Country::known, "Fed. Rep. of Germany", true},
      {"DL1ABC/A", Country::known, "Fed. Rep. of Germany", true},
      {"DL1ABC/B", Country::known, "Fed. Rep. of Germany", true},
      // The shorter of the first two parts names the country.
      {"OH0/DL1ABC", Country::known, "Aland Islands", true},
      {"DL1ABC/OH0", Country::known, "Aland Islands", true},
      {"OH0/DL1ABC/P", Country::known, "Aland Islands", true},
      {"W1ABC/DL", Country::known, "Fed. Rep. of Germany", true},
      // A single digit after the call is a call area, not a country.
      {"DL1ABC/4", Country::known, "Fed. Rep. of Germany", true},
      {"K3ABC/4", Country::known, "United States", false},
      // On a tie the first part.
      {"EA8/OH1", Country::known, "Canary Islands", false},
      // The longest alias wins, with its continent override.
      {"OH1ABC", Country::known, "Finland", true},
      {"OH0ABC", Country::known, "Aland Islands", true},
      {"UA1ABC", Country::known, "European Russia", true},
      {"UA9ABC", Country::known, "Asiatic Russia", false},
      {"UA9FAB", Country::known, "Asiatic Russia", true},
      // A WAE-only entity is an entity of its own.
      {"IT9ABC", Country::known, "Sicily", true},
      {"I1ABC", Country::known, "Italy", true},
      // Exact entries win over prefixes, also behind operating marks, with
      // their continent override.
      {"N0DL", Country::known, "Fed. Rep. of Germany", true},
      {"N0DL/P", Country::known, "Fed. Rep. of Germany", true},
      {"N0DLX", Country::known, "United States", false},
      {"DL0XYZ/LH", Country::known, "Fed. Rep. of Germany", false},
      {"DL0XYZ/LH/P", Country::known, "Fed. Rep. of Germany", false},
      // Maritime stations have no country and count outside Europe.
      {"DL1ABC/MM", Country::maritime, "", false},
      {"DL1ABC/AM", Country::maritime, "", false},
      {"OH0/DL1ABC/MM", Country::maritime, "", false},
      // No alias begins the text.
      {"XX1ABC", Country::unknown, "", false},
      {"XX/DL1ABC", Country::unknown, "", false},
      {"", Country::unknown, "", false},
      {"/P", Country::unknown, "", false},
  };
  for (const CountryCase& c : cases) {
    Country country = countryOf(fixtureCountries(), c.call);
    EXPECT_EQ(country.kind, c.kind) << c.call;
    EXPECT_EQ(entityName(country.entity), c.entity) << c.call;
    EXPECT_EQ(country.european, c.european) << c.call;
  }
}

TEST(CountryLookup, TheFirstOfRepeatedAliasesCounts) {
  CountryTable table = buildCountryTable(
      scanCtyDat("First:  14:  28:  EU:  1.0:  1.0:  0.0:  AB:\n"
                 "    AB,=AB1XYZ;\n"
                 "Second: 05:  08:  NA:  1.0:  1.0:  0.0:  CD:\n"
                 "    CD,AB,=AB1XYZ;\n"));
  EXPECT_EQ(countryOf(table, "AB1ABC").entity, 0);
  EXPECT_EQ(countryOf(table, "AB1XYZ").entity, 0);
  EXPECT_EQ(countryOf(table, "CD1ABC").entity, 1);
}

// Shetland and the Vienna International Centre are WAE-only entities whose
// calls cty.dat lists again under Scotland and Austria. The two fixtures
// hold the same entities, each pair in the other order.
TEST(CountryLookup, AWaeOnlyEntityTakesAnAliasFromADxccEntity) {
  const struct {
    const char* call;
    const char* dxccFirst;  // the entity by cty-wae-after.dat
    const char* waeFirst;   // by cty-wae-before.dat
  } cases[] = {
      // Exact calls under both, also behind operating marks.
      {"GB3LER", "Shetland Islands", "Shetland Islands"},
      {"GB3LER/P", "Shetland Islands", "Shetland Islands"},
      {"2M0ZET", "Shetland Islands", "Shetland Islands"},
      {"C7A", "Vienna Intl Ctr", "Vienna Intl Ctr"},
      {"4U1VIC/P", "Vienna Intl Ctr", "Vienna Intl Ctr"},
      // A prefix under both.
      {"GM0ZAB", "Shetland Islands", "Shetland Islands"},
      {"GM0ZAB/P", "Shetland Islands", "Shetland Islands"},
      // The DXCC entity keeps its own aliases.
      {"GM0ABC", "Scotland", "Scotland"},
      {"2M0ABC", "Scotland", "Scotland"},
      {"OE1ABC", "Austria", "Austria"},
      {"4U1VAB", "Vienna Intl Ctr", "Vienna Intl Ctr"},
      // Under two DXCC entities, or two WAE-only ones: the first.
      {"GB0NES", "England", "Scotland"},
      {"GB2SI", "Shetland Islands", "Vienna Intl Ctr"},
  };
  const CountryTable after = buildCountryTable(
      scanCtyDat(readFile(checkerFixture("cty-wae-after.dat"))));
  const CountryTable before = buildCountryTable(
      scanCtyDat(readFile(checkerFixture("cty-wae-before.dat"))));
  auto nameOf = [](const CountryTable& table, const char* call) {
    Country c = countryOf(table, call);
    if (c.kind != Country::known) return std::string("(none)");
    return table.cty.entities[static_cast<size_t>(c.entity)].name;
  };
  for (const auto& c : cases) {
    EXPECT_EQ(nameOf(after, c.call), c.dxccFirst) << c.call;
    EXPECT_EQ(nameOf(before, c.call), c.waeFirst) << c.call;
  }
}

TEST(CountryLookup, PortableCalls) {
  const struct {
    const char* call;
    bool portable;
  } cases[] = {
      {"DL1ABC", false},     {"DL1ABC/P", true},   {"DL1ABC/M", true},
      {"DL1ABC/MM", true},   {"DL1ABC/AM", true},  {"DL1ABC/P/QRP", true},
      {"DL1ABC/QRP", false}, {"DL1ABC/5", false},  {"DL/PA3ABC", false},
      {"P/DL1ABC", false},   {"DL1ABC/PM", false}, {"OH0/DL1ABC/M", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(isPortableCall(c.call), c.portable) << c.call;
  }
}

}  // namespace
