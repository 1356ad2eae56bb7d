#include "checker/country_lookup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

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

// The lookup as its rules say it, by a walk over every alias of the file
// as readCtyDat gives them.
struct ReferenceLookup {
  CtyDatFile file;

  // The alias of that kind and text: the first WAE-only one, else the
  // first; nullptr when none.
  const CtyDatAlias* find(std::string_view text, bool exact) const {
    const CtyDatAlias* found = nullptr;
    for (const CtyDatAlias& a : file.aliases) {
      if (a.exact != exact || a.prefix != text) continue;
      bool wae = file.entities[static_cast<size_t>(a.entity)].waeOnly;
      if (found == nullptr) {
        found = &a;
      } else if (wae &&
                 !file.entities[static_cast<size_t>(found->entity)].waeOnly) {
        return &a;
      }
    }
    return found;
  }

  static Country countryOfAlias(const CtyDatAlias& a) {
    return {a.entity, Country::known, a.continent == "EU"};
  }

  Country of(std::string call) const {
    std::vector<std::string> parts{""};
    for (char c : call) {
      if (c == '/') {
        parts.emplace_back();
      } else {
        parts.back() += c;
      }
    }
    if (parts.size() > 1 && (parts.back() == "MM" || parts.back() == "AM")) {
      return {-1, Country::maritime, false};
    }
    if (const CtyDatAlias* a = find(call, true)) return countryOfAlias(*a);
    const std::vector<std::string> marks{"P", "M", "QRP", "QRPP", "A", "B"};
    while (parts.size() > 1 &&
           std::find(marks.begin(), marks.end(), parts.back()) != marks.end()) {
      call.resize(call.size() - parts.back().size() - 1);
      parts.pop_back();
      if (const CtyDatAlias* a = find(call, true)) return countryOfAlias(*a);
    }
    std::string text = call;
    if (parts.size() > 1) {
      const std::string& second = parts[1];
      bool digit = second.size() == 1 && second[0] >= '0' && second[0] <= '9';
      text = digit || parts[0].size() <= second.size() ? parts[0] : second;
    }
    for (size_t n = text.size(); n > 0; --n) {
      if (const CtyDatAlias* a = find(text.substr(0, n), false)) {
        return countryOfAlias(*a);
      }
    }
    return {};
  }

  static bool portable(std::string_view call) {
    size_t slash = call.find('/');
    while (slash != std::string_view::npos) {
      size_t next = call.find('/', slash + 1);
      std::string_view part = call.substr(slash + 1, next - slash - 1);
      if (part == "P" || part == "M" || part == "MM" || part == "AM") {
        return true;
      }
      slash = next;
    }
    return false;
  }
};

std::string header(const std::string& name, const char* continent,
                   const std::string& main) {
  return name + ": 14: 28: " + continent + ": 1.0: 1.0: 0.0: " + main + ":\n";
}

// Aliases that begin one another, exact entries with marks and "/" in
// them, continent overrides, repeats under a WAE-only entity and under a
// DXCC one, and prefixes around 32 and 64 characters; the pieces of the
// generated calls below are made to hit them.
std::string trickyCty(bool splitAlias) {
  std::string a40(40, 'Q');
  std::string a63 = "QQ" + std::string(61, 'R');
  std::string a64 = a63 + "R";
  std::string a70 = a63 + "RRRRRRR";
  return header("Alpha", "EU", "AA") +
         "    A,AB,ABC{AS},=AB1,=AB1/P,=AB1/QRP," +
         (splitAlias ? "AB\n    CD(5)," : "ABCD(5),") + "Q," + a40 + "," + a64 +
         ";\n" + header("Bravo", "AS", "*BB") +
         "    AB{EU},=AB1{AS},B,BB,BBB{EU},=B/P/MM;\n" +
         header("Charlie", "NA", "C") + "    C,CD,CD/,AB,=AB1,QQ,QQR{EU}," +
         a63 + "{EU}," + a70 + ",=C1ABC/M;\n" + header("Delta", "EU", "*D") +
         "    D,=D1;\n" + header("Echo", "SA", "E") +
         "    E,=D1,D,=AB1/P,1,9;\n";
}

// Many aliases in few bytes: the table grows beyond the room made for
// the file's size.
std::string denseCty() {
  std::string text = header("Dense", "EU", "AA") + "    ";
  const std::string chars = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  for (char a : chars) {
    text += a;
    text += ',';
    for (char b : chars) text += std::string{a, b, ','};
  }
  text += "=Q;\n";
  return text;
}

TEST(CountryLookup, GeneratedCallsFindWhatTheRulesSay) {
  std::string a40(40, 'Q');
  std::string r61(61, 'R');
  const std::vector<std::string> pieces = {
      "A",     "AB", "ABC", "ABCD", "AB1", "B",   "BB",   "BBB",  "C",   "CD",
      "D",     "D1", "E",   "Q",    "QQ",  "R",   a40,    r61,    "RR",  "1",
      "9",     "X",  "/",   "/",    "/",   "/P",  "/M",   "/MM",  "/AM", "/QRP",
      "/QRPP", "/A", "/B",  "/5",   "/C",  "/PM", "ABC1", "C1ABC"};
  const std::string texts[] = {trickyCty(false), trickyCty(true), denseCty()};
  std::mt19937 random(20260606);
  for (const std::string& text : texts) {
    ReferenceLookup reference{readCtyDat(text)};
    ASSERT_TRUE(reference.file.fault.empty()) << reference.file.fault;
    const CountryTable made = countryTableOf(text);
    const CountryTable built = buildCountryTable(scanCtyDat(text));
    EXPECT_EQ(made.cty.entities.size(), reference.file.entities.size());
    for (int n = 0; n < 20000; ++n) {
      std::string call;
      size_t count = 1 + random() % 6;
      for (size_t i = 0; i < count; ++i)
        call += pieces[random() % pieces.size()];
      Country want = reference.of(call);
      for (const CountryTable* table : {&made, &built}) {
        Country got = countryOf(*table, call);
        ASSERT_EQ(got.kind, want.kind) << call;
        ASSERT_EQ(got.entity, want.entity) << call;
        ASSERT_EQ(got.european, want.european) << call;
      }
      ASSERT_EQ(isPortableCall(call), ReferenceLookup::portable(call)) << call;
    }
  }
}

// The table of today's file made from its text is the scan's table.
TEST(CountryLookup, TheTableOfTheTextIsTheTableOfItsScan) {
  std::string text = readFile(checkerFixture("cty.dat"));
  const CountryTable made = countryTableOf(text);
  const CountryTable& built = fixtureCountries();
  ASSERT_EQ(made.aliases.size(), built.aliases.size());
  for (size_t i = 0; i < made.aliases.size(); ++i) {
    const CountryAlias& a = made.aliases[i];
    const CountryAlias& b = built.aliases[i];
    EXPECT_EQ(aliasText(made, a), aliasText(built, b));
    EXPECT_EQ(a.entity, b.entity);
    EXPECT_EQ(a.exact, b.exact);
    EXPECT_EQ(a.european, b.european);
  }
  EXPECT_EQ(made.cty.fault, built.cty.fault);
}

}  // namespace
