/*
 * Checks the reading of cty.dat texts at two levels. The table tests pass small texts to
 * readCtyDat and compare its entities and aliases, flattened to strings, and in the second test
 * also its cutShort flag and fault message. The generated test compares scanCtyDat, which reports
 * aliases as places in the text, with plainAliases, a slow reading written out here as the
 * reference. An alias refers to its entity by index, so the order of the entities matters in every
 * comparison.
 */
#include "country/cty_dat.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

// An entity as "name|cq|itu|continent|main prefix", with "*" before the main
// prefix when it is on the WAE list only.
std::vector<std::string> entitiesOf(const CtyDatFile& cty) {
  std::vector<std::string> out;
  for (const CtyDatEntity& e : cty.entities) {
    out.push_back(e.name + "|" + e.cqZone + "|" + e.ituZone + "|" +
                  e.continent + "|" + (e.waeOnly ? "*" : "") + e.mainPrefix);
  }
  return out;
}

// An alias as "prefix cq itu continent #entity", with "=" before an exact
// one.
std::vector<std::string> aliasesOf(const CtyDatFile& cty) {
  std::vector<std::string> out;
  // The zones and continent printed are those that hold for the alias itself: its own overrides
  // where it has them, the entity's values for the rest.
  for (const CtyDatAlias& a : cty.aliases) {
    out.push_back((a.exact ? "=" : "") + a.prefix + " " + a.cqZone + " " +
                  a.ituZone + " " + a.continent + " #" +
                  std::to_string(a.entity));
  }
  return out;
}

TEST(CtyDatFile, EntitiesAndAliasesWithTheirOverrides) {
  // An override replaces just the value it names. Under Asiatic Russia (17, 30, AS), R9FA(17){EU}
  // becomes 17 30 EU, while UA1ABC/9{AS} keeps zones 16 and 29 of its own entity and changes only
  // the continent. Blanks around an entry, as in " IW9 ", are dropped.
  CtyDatFile cty = readCtyDat(
      "European Russia:          16:  29:  EU:   53.65:   -41.37:    -4.0:  "
      "UA:\n"
      "    R,U,R8F(17)[30],=R9ABC(17),=UA1ABC/9{AS},UA9F(17)<55.0/-40.0>;\n"
      "Asiatic Russia:           17:  30:  AS:   55.88:   -84.08:    -7.0:  "
      "UA9:\n"
      "    R9,UA9,R0(19)[33],R9FA(17){EU}~-4.0~,\n"
      "    =R9DX/P(5)[3],UA9,R9/P;\n"
      "Sicily:                   15:  28:  EU:   37.50:   -14.00:    -1.0:  "
      "*IT9:\n"
      "    IT9, IW9 ,=IT9ABC/P;\n");
  EXPECT_EQ(entitiesOf(cty), (std::vector<std::string>{
                                 "European Russia|16|29|EU|UA",
                                 "Asiatic Russia|17|30|AS|UA9",
                                 "Sicily|15|28|EU|*IT9",
                             }));
  // The repeated UA9 and the alias with "/" stay; "(5)" and "[3]" become two
  // digits; lat/long and UTC overrides change nothing that is kept.
  EXPECT_EQ(aliasesOf(cty), (std::vector<std::string>{
                                "R 16 29 EU #0",
                                "U 16 29 EU #0",
                                "R8F 17 30 EU #0",
                                "=R9ABC 17 29 EU #0",
                                "=UA1ABC/9 16 29 AS #0",
                                "UA9F 17 29 EU #0",
                                "R9 17 30 AS #1",
                                "UA9 17 30 AS #1",
                                "R0 19 33 AS #1",
                                "R9FA 17 30 EU #1",
                                "=R9DX/P 05 03 AS #1",
                                "UA9 17 30 AS #1",
                                "R9/P 17 30 AS #1",
                                "IT9 15 28 EU #2",
                                "IW9 15 28 EU #2",
                                "=IT9ABC/P 15 28 EU #2",
                            }));
}

TEST(CtyDatFile, WhatIsNoWholeCtyDat) {
  // Faults are compared as whole messages. Lines are counted from 1, so this text fits the cases
  // whose very first line is refused; faults on later lines are spelled out in their own case.
  const char* const kNoHeader =
      "line 1 is no entity header of a cty.dat (eight fields, each ended by "
      "a colon, and nothing after them)";
  const char* const kNoEntity = "no entity of a cty.dat in it";
  // A case can expect entities and a fault together, since what was read before the faulty line is
  // kept. cutShort is narrower than fault: a header met inside an open list gives a fault, but
  // cutShort stays false because the text did not run out there.
  const struct {
    const char* what;
    const char* text;
    std::vector<std::string> entities;
    std::vector<std::string> aliases;
    bool cutShort;      ///< the text ends inside an alias list
    const char* fault;  ///< "" for a whole cty.dat
  } cases[] = {
      {"empty text", "", {}, {}, false, kNoEntity},
      {"blank lines only", "\n  \t\n\r\n", {}, {}, false, kNoEntity},
      {"aliases before any header",
       "    DL,DA;\nDL,DA;\n",
       {},
       {},
       false,
       kNoHeader},
      {"a header of seven colons",
       "Germany: 14: 28: EU: 51.0: -10.0: -1.0 DL:\n    DL;\n",
       {},
       {},
       false,
       kNoHeader},
      {"an indented header",
       "  Germany: 14: 28: EU: 51.0: -10.0: -1.0: DL:\n    DL;\n",
       {},
       {},
       false,
       kNoHeader},
      {"a header with a ninth field",
       "Malta: 15: 28: EU: 35.9: -14.4: -1.0: 9H: 9G:\n    9H;\n",
       {},
       {},
       false,
       kNoHeader},
      // TAVO's own country file, as it stands in every contest directory.
      {"a line of FD.CTY, its aliases after the eighth colon",
       "Germany:  14:  28:  EU:  51.00:  -10.00:  -1.0:  DL:  DL,DA,DB;\r\n"
       "Austria:  15:  28:  EU:  47.30:  -13.30:  -1.0:  OE:  OE;\r\n",
       {},
       {},
       false,
       kNoHeader},
      {"a Cabrillo log",
       "START-OF-LOG: 3.0\nCALLSIGN: DL1ABC\n"
       "QSO: 7010 CW 2026-06-06 1500 DL1ABC 599 001 OE1XYZ 599 001\n",
       {},
       {},
       false,
       kNoHeader},
      {"blanks after the eighth colon",
       "Malta: 15: 28: EU: 35.9: -14.4: -1.0: 9H: \t\r\n\n    9H;\n",
       {"Malta|15|28|EU|9H"},
       {"9H 15 28 EU #0"},
       false,
       ""},
      {"an alias line after the close stops the reading",
       "Malta: 15: 28: EU: 35.9: -14.4: -1.0: 9H:\n    9H;\n"
       "    9A,9B;\n"
       "Monaco: 14: 27: EU: 43.7: -7.4: -1.0: 3A:\n    3A;\n",
       {"Malta|15|28|EU|9H"},
       {"9H 15 28 EU #0"},
       false,
       "line 3 is no entity header of a cty.dat (eight fields, each ended by "
       "a colon, and nothing after them)"},
      {"a header inside an alias list: the list lacks its close",
       "Malta: 15: 28: EU: 35.9: -14.4: -1.0: 9H:\n    9H,\n"
       "Monaco: 14: 27: EU: 43.7: -7.4: -1.0: 3A:\n    3A;\n",
       {"Malta|15|28|EU|9H"},
       {"9H 15 28 EU #0"},
       false,
       "line 3 is no alias line of a cty.dat (these begin with a blank): the "
       "alias list of Malta has no closing \";\""},
      {"empty entries, bare overrides and a bare = are no aliases",
       "Malta: 15: 28: EU: 35.9: -14.4: -1.0: 9H:\n"
       "    ,9H,, ,(14),=,={AS},9G\n",
       {"Malta|15|28|EU|9H"},
       {"9H 15 28 EU #0", "9G 15 28 EU #0"},
       true,
       "cut short: the alias list of Malta has no closing \";\""},
      {"CR LF lines, a list without its close keeps its last alias",
       "Monaco:   14:  27:  EU:   43.73:    -7.40:    -1.0:  3A:\r\n"
       "    3A,=3A/4Z5KJ/LH;\r\n"
       "Malta:    15:  28:  EU:   35.92:   -14.42:    -1.0:  9H:\r\n"
       "    9H",
       {"Monaco|14|27|EU|3A", "Malta|15|28|EU|9H"},
       {"3A 14 27 EU #0", "=3A/4Z5KJ/LH 14 27 EU #0", "9H 15 28 EU #1"},
       true,
       "cut short: the alias list of Malta has no closing \";\""},
      {"an entity whose list is empty",
       "Bouvet: 38: 67: AF: -54.4: -3.4: -1.0: 3Y/b:\n    ;\n"
       "Malta: 15: 28: EU: 35.9: -14.4: -1.0: 9H:\n    9H;\n",
       {"Bouvet|38|67|AF|3Y/b", "Malta|15|28|EU|9H"},
       {"9H 15 28 EU #1"},
       false,
       ""},
  };
  for (const auto& c : cases) {
    CtyDatFile cty = readCtyDat(c.text);
    EXPECT_EQ(entitiesOf(cty), c.entities) << c.what;
    EXPECT_EQ(aliasesOf(cty), c.aliases) << c.what;
    EXPECT_EQ(cty.cutShort, c.cutShort) << c.what;
    EXPECT_EQ(cty.fault, c.fault) << c.what;
  }
}

// The aliases of a text as "entity|exact|prefix|overrides", read the plain
// way: line by line, entry by entry, a character at a time. Only for texts
// whose header lines are all whole.
std::vector<std::string> plainAliases(std::string_view text, bool& cutShort) {
  auto blank = [](char c) { return c == ' ' || c == '\t'; };
  std::vector<std::string> out;
  // The first header line raises this to 0, so it matches the index into the scan's entities.
  int entity = -1;
  // Splits one raw entry into mark, prefix and overrides: "=W1AW/P(14)[28]" gives "=", "W1AW/P"
  // and "(14)[28]".
  auto take = [&](std::string entry) {
    while (!entry.empty() && blank(entry.front())) entry.erase(0, 1);
    while (!entry.empty() && (blank(entry.back()) || entry.back() == '\r'))
      entry.pop_back();
    if (entry.empty()) return;
    size_t open = entry.find_first_of("([<{~");
    // Without an override the split point is the end of the entry, and the substr from there
    // yields an empty text.
    if (open == std::string::npos) open = entry.size();
    bool exact = entry[0] == '=';
    // For an exact entry the "=" is at index 0, so open is at least 1 and the subtraction cannot
    // wrap below zero.
    std::string prefix = entry.substr(exact ? 1 : 0, open - (exact ? 1 : 0));
    while (!prefix.empty() && blank(prefix.front())) prefix.erase(0, 1);
    while (!prefix.empty() && (blank(prefix.back()) || prefix.back() == '\r'))
      prefix.pop_back();
    // A bare "=" or an entry that starts with an override, such as "(14)", has no prefix and gives
    // no alias.
    if (prefix.empty()) return;
    out.push_back(std::to_string(entity) + "|" + (exact ? "=" : "") + "|" +
                  prefix + "|" + entry.substr(open));
  };
  bool inList = false;
  // Lives outside the line loop so that an entry may run on over a line end: "DL" at the end of
  // one line and "    K," on the next make the single entry "DL    K".
  std::string pending;
  size_t from = 0;
  while (from < text.size()) {
    size_t end = text.find('\n', from);
    // The last line may lack its line feed. from then ends up one past the size, which still ends
    // the loop.
    if (end == std::string_view::npos) end = text.size();
    std::string line(text.substr(from, end - from));
    from = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Blank lines are skipped before the header test. Otherwise one between two entities would
    // count as a header, and every later entity number would be off by one.
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
    // Outside a list, any line that is not blank is taken as a header without a check, which is
    // why the text must have whole headers.
    if (!inList) {
      ++entity;
      inList = true;
      continue;
    }
    for (char c : line) {
      if (c != ',' && c != ';') {
        pending += c;
        continue;
      }
      take(pending);
      pending.clear();
      // Leaving the line here ignores whatever follows the ";", and the next line that is not
      // blank is a header again.
      if (c == ';') {
        inList = false;
        break;
      }
    }
  }
  // A text that ends inside a list has no separator after its last entry, so that entry is still
  // pending and is taken here.
  if (inList) take(pending);
  cutShort = inList;
  return out;
}

// Alias lists of entries of every kind, in lines short and long, LF and
// CR LF ended, with entries that run on over a line end, blank lines
// inside a list, text after the closing ";" and texts that end inside a
// list: the scan finds what the plain reading finds.
TEST(CtyDatFile, GeneratedListsScanAsThePlainReadingReadsThem) {
  // None of the pieces holds a comma, a semicolon or a line feed, so the generator below alone
  // decides where entries, lists and lines end. Joined at random they also give odd entries, such
  // as an override before a prefix or a carriage return in the middle.
  const std::vector<std::string> pieces = {"DL",
                                           "=DL1ABC",
                                           "K",
                                           "=W1AW/P",
                                           " ",
                                           "\t",
                                           "(14)",
                                           "[28]",
                                           "{EU}",
                                           "{AS}",
                                           "<1.0/2>",
                                           "~-1.0~",
                                           "=",
                                           "AB/P",
                                           "\r",
                                           "9A",
                                           "3D2/R",
                                           "VP2E",
                                           "QQQQQQQQQQQQQQQQQQQQ"};
  // A fixed seed makes the same 3000 texts on every run, so a failure can be repeated.
  std::mt19937 random(20260607);
  for (int n = 0; n < 3000; ++n) {
    std::string text;
    size_t entities = 1 + random() % 4;
    for (size_t e = 0; e < entities; ++e) {
      // Eight fields, each ended by a colon and with nothing behind the last: the whole header
      // that plainAliases relies on.
      text += "Land" + std::to_string(e) + ": 14: 28: EU: 1.0: 1.0: 0.0: L:";
      text += random() % 3 == 0 ? "\r\n" : "\n";
      size_t lines = 1 + random() % 3;
      for (size_t l = 0; l < lines; ++l) {
        // Alias lines have to begin with a blank or a tab, or the scan would refuse them.
        text += random() % 2 == 0 ? "    " : "\t";
        size_t entries = 1 + random() % 12;
        for (size_t i = 0; i < entries; ++i) {
          size_t parts = 1 + random() % 3;
          for (size_t j = 0; j < parts; ++j)
            text += pieces[random() % pieces.size()];
          bool last = i + 1 == entries;
          // The last entry of a line ends in a "," or runs on.
          if (!last || random() % 3 != 0) text += ',';
        }
        if (l + 1 < lines) {
          text += random() % 3 == 0 ? "\r\n" : "\n";
          if (random() % 8 == 0) text += "  \t\n";
        }
      }
      // Every list but the last is always closed, since a header inside an open list would be a
      // fault. The last one stays open in about one text of four, which exercises cutShort.
      if (e + 1 < entities || random() % 4 != 0) {
        text += ';';
        // These entries stand behind the closing ";", so neither reading may report them.
        if (random() % 4 == 0) text += " DL,=K1A;";
        text += "\n";
      }
    }
    // Texts that end in a list, after a line end or without one.
    if (random() % 4 == 0 && text.back() == '\n') text.pop_back();
    bool plainCut = false;
    std::vector<std::string> want = plainAliases(text, plainCut);
    CtyDatScan scan = scanCtyDat(text);
    std::vector<std::string> got;
    for (const CtyDatAliasPlace& a : scan.aliases) {
      // The scan gives offsets and sizes, which at turns back into text. The overrides are
      // compared as written here, not as the zones they lead to.
      got.push_back(std::to_string(a.entity) + "|" + (a.exact ? "=" : "") +
                    "|" + std::string(scan.at(a.prefixAt, a.prefixSize)) + "|" +
                    std::string(scan.at(a.overridesAt, a.overridesSize)));
    }
    // ASSERT rather than EXPECT stops at the first text that differs and prints it, instead of
    // going on through the remaining rounds.
    ASSERT_EQ(got, want) << text;
    ASSERT_EQ(scan.cutShort, plainCut) << text;
    ASSERT_EQ(scan.entities.size(), entities) << text;
  }
}

}  // namespace
