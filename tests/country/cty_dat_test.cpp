#include "country/cty_dat.h"

#include <gtest/gtest.h>

#include <string>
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
  for (const CtyDatAlias& a : cty.aliases) {
    out.push_back((a.exact ? "=" : "") + a.prefix + " " + a.cqZone + " " +
                  a.ituZone + " " + a.continent + " #" +
                  std::to_string(a.entity));
  }
  return out;
}

TEST(CtyDatFile, EntitiesAndAliasesWithTheirOverrides) {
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
  const char* const kNoHeader =
      "line 1 is no entity header of a cty.dat (eight fields, each ended by "
      "a colon, and nothing after them)";
  const char* const kNoEntity = "no entity of a cty.dat in it";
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

}  // namespace
