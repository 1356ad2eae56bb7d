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

TEST(CtyDatFile, WhatIsNoEntityOrNoAlias) {
  const struct {
    const char* what;
    const char* text;
    std::vector<std::string> entities;
    std::vector<std::string> aliases;
    bool cutShort = false;  ///< the text ends inside an alias list
  } cases[] = {
      {"empty text", "", {}, {}},
      {"no header at all", "    DL,DA;\nDL,DA;\n", {}, {}},
      {"a header of seven colons is none",
       "Germany: 14: 28: EU: 51.0: -10.0: -1.0 DL:\n    DL;\n",
       {},
       {}},
      {"an indented header is none",
       "  Germany: 14: 28: EU: 51.0: -10.0: -1.0: DL:\n    DL;\n",
       {},
       {}},
      {"lines between a close and the next header are skipped",
       "Malta: 15: 28: EU: 35.9: -14.4: -1.0: 9H:\n    9H;\n"
       "    9A,9B;\n"
       "Monaco: 14: 27: EU: 43.7: -7.4: -1.0: 3A:\n    3A;\n",
       {"Malta|15|28|EU|9H", "Monaco|14|27|EU|3A"},
       {"9H 15 28 EU #0", "3A 14 27 EU #1"}},
      {"empty entries, bare overrides and a bare = are no aliases",
       "Malta: 15: 28: EU: 35.9: -14.4: -1.0: 9H:\n"
       "    ,9H,, ,(14),=,={AS},9G\n",
       {"Malta|15|28|EU|9H"},
       {"9H 15 28 EU #0", "9G 15 28 EU #0"},
       true},
      {"CR LF lines, a list without its close keeps its last alias",
       "Monaco:   14:  27:  EU:   43.73:    -7.40:    -1.0:  3A:\r\n"
       "    3A,=3A/4Z5KJ/LH;\r\n"
       "Malta:    15:  28:  EU:   35.92:   -14.42:    -1.0:  9H:\r\n"
       "    9H",
       {"Monaco|14|27|EU|3A", "Malta|15|28|EU|9H"},
       {"3A 14 27 EU #0", "=3A/4Z5KJ/LH 14 27 EU #0", "9H 15 28 EU #1"},
       true},
      {"an entity whose list is empty",
       "Bouvet: 38: 67: AF: -54.4: -3.4: -1.0: 3Y/b:\n    ;\n"
       "Malta: 15: 28: EU: 35.9: -14.4: -1.0: 9H:\n    9H;\n",
       {"Bouvet|38|67|AF|3Y/b", "Malta|15|28|EU|9H"},
       {"9H 15 28 EU #1"}},
  };
  for (const auto& c : cases) {
    CtyDatFile cty = readCtyDat(c.text);
    EXPECT_EQ(entitiesOf(cty), c.entities) << c.what;
    EXPECT_EQ(aliasesOf(cty), c.aliases) << c.what;
    EXPECT_EQ(cty.cutShort, c.cutShort) << c.what;
  }
}

}  // namespace
