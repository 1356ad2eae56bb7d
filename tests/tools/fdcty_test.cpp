/*
 * The conversion of a cty.dat into FD.CTY is tested at two levels. The library tests parse a
 * source, convert it, and read the resulting lines back with TAVO's own reader and classifier, so
 * that the outcome is judged by how calls are classed and not by the text alone. The program tests
 * run the built fdcty in a temporary current directory and check its status, both outputs and the
 * files left behind. One fixture feeds most tests, and its totals (11 entities, 96 aliases, 84
 * European and 76 look-alike entries, 3645 checked calls) recur in several of them, so a change to
 * it has to be carried through them all.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "country/classifier.h"
#include "country/country_line.h"
#include "country/cty_convert.h"
#include "tests/support/program.h"
#include "tests/support/support.h"

namespace {

// Each feature of cty.dat once: zone and continent overrides, exact calls, a
// WAE-only entity, non-European aliases under European ones (FR under F,
// UA0 under U, EA9 under EA), European aliases inside non-European ones
// (R9F inside R9, UA9F inside UA9, TA1 inside TA), and a long alias list
// under a name with capital "NA" and "AS".
const char* const kCtyFixture =
    "Fed. Rep. of Germany:     14:  28:  EU:   51.00:   -10.00:    -1.0:  "
    "DL:\n"
    "    DA,DB,DL,=DL0ABC/LH;\n"
    "Spain:                    14:  37:  EU:   40.32:     3.43:    -1.0:  "
    "EA:\n"
    "    EA,EH,EA9(33){AF},=EA8/DL1ABC;\n"
    "France:                   14:  27:  EU:   46.00:    -2.00:    -1.0:  "
    "F:\n"
    "    F,TM;\n"
    "Reunion Island:           39:  53:  AF:  -21.12:   -55.48:    -4.0:  "
    "FR:\n"
    "    FR;\n"
    "Italy:                    15:  28:  EU:   42.82:   -12.58:    -1.0:  "
    "I:\n"
    "    I;\n"
    "Sicily:                   15:  28:  EU:   37.50:   -14.00:    -1.0:  "
    "*IT9:\n"
    "    IT9,IW9;\n"
    "European Russia:          16:  29:  EU:   53.65:   -41.37:    -4.0:  "
    "UA:\n"
    "    R,U,R9F(17),UA9F(17);\n"
    "Asiatic Russia:           17:  30:  AS:   55.88:   -84.08:    -7.0:  "
    "UA9:\n"
    "    R9,UA9,R0(19)[33],UA0(19)[33];\n"
    "Asiatic Turkey:           20:  39:  AS:   39.18:   -35.65:    -2.0:  "
    "TA:\n"
    "    TA,TB;\n"
    "European Turkey:          20:  39:  EU:   41.02:   -28.97:    -2.0:  "
    "*TA1:\n"
    "    TA1,TB1;\n"
    "NASSAU LAND:              14:  28:  EU:   50.00:   -10.00:    -1.0:  "
    "X0:\n"
    "    X0,X1,X2,X3,X4,X5,X6,X7,X8,X9,XA,XB,XC,XD,XE,XF,XG,XH,XI,XJ,XK,XL,\n"
    "    XM,XN,XO,XP,XQ,XR,XS,XT,XU,XV,XW,XX,XY,XZ,Z0,Z1,Z2,Z3,Z4,Z5,Z6,Z7,\n"
    "    Z8,Z9,ZA,ZB,ZC,ZD,ZE,ZF,ZG,ZH,ZI,ZJ,ZK,ZL,ZM,ZN,ZO,ZP,ZQ,ZR,ZS,ZT,\n"
    "    ZU,ZV,ZW,ZX,ZY,ZZ;\n";

// Both lists are filled together by readCountryLine and are needed together by classifyCall: a
// look-alike prefix such as EA9 takes calls out of Europe that EA in the other list would let in.
struct Lists {
  PrefixList europe;
  PrefixList lookAlike;
};

// The lists TAVO's reader builds from the lines.
Lists readByTavo(const std::vector<std::string>& lines) {
  Lists lists;
  for (const std::string& line : lines) {
    readCountryLine(lists.europe, lists.lookAlike, line);
  }
  return lists;
}

// Pads a call to the width in which the classifier is given it: "DL1ABC" gets 4 blanks and then 3,
// 13 characters in all. A call of more than 10 characters is not cut.
std::string column(const std::string& call) {
  std::string c = call;
  if (c.size() < 10) c.resize(10, ' ');
  return c + "   ";
}

struct Case {
  const char* call;
  bool european;
};

void checkCalls(const Lists& lists, const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    EXPECT_EQ(classifyCall(lists.europe, lists.lookAlike, column(c.call)),
              c.european)
        << "call " << c.call;
  }
}

// What TAVO's reader demands of every line of the one-line format.
void checkLineForm(const std::vector<std::string>& lines) {
  // Zones are compared as two-digit text. Look-alike lines must carry a zone outside this list, or
  // the continent "AS" on them would fail the check below.
  const std::vector<std::string> europeZones = {"14", "15", "16", "20", "40"};
  for (const std::string& line : lines) {
    EXPECT_LE(line.size(), 255u) << line;
    EXPECT_EQ(line.back(), ';') << line;
    // The three colons end the name and the two zones. In "Spain: 14: 37: EU: EA,EH;" they stand
    // at 5, 9 and 13.
    size_t first = line.find(':');
    size_t second = line.find(':', first + 1);
    size_t third = line.find(':', second + 1);
    // The positions are used for cutting further down, so a line short of colons ends the helper
    // here. ASSERT leaves only this function; the calling test goes on.
    ASSERT_NE(third, std::string::npos) << line;
    EXPECT_LT(third, 50u) << line;
    // The last colon with a blank after it follows the continent, so the list begins two
    // characters on: "EA,EH;" in the example.
    std::string list = line.substr(line.rfind(": ") + 2);
    EXPECT_LE(std::count(list.begin(), list.end(), ',') + 1, 62) << line;
    // The first separator stands at index 6 at most, which limits the first prefix to 6
    // characters. Later prefixes are not measured here.
    EXPECT_LE(list.find_first_of(",;"), 6u) << line;
    // The two characters before the second colon are the zone: positions 7 and 8, "14", in the
    // example.
    std::string zone = line.substr(second - 2, 2);
    if (std::find(europeZones.begin(), europeZones.end(), zone) !=
        europeZones.end()) {
      // The whole line is searched, the name included, which is why a country name in capitals can
      // break the rule as well as a prefix.
      EXPECT_EQ(line.find("AS"), std::string::npos) << line;
      EXPECT_EQ(line.find("NA"), std::string::npos) << line;
    }
  }
}

TEST(FdctyParse, EntitiesAliasesAndOverrides) {
  FdCtySource cty = readFdCtySource(kCtyFixture);
  // Fixed indexes are used below, so a wrong count has to stop the test before they are reached.
  ASSERT_EQ(cty.entities.size(), 11u);
  // The two are =DL0ABC/LH and =EA8/DL1ABC. They are counted but do not become aliases.
  EXPECT_EQ(cty.exactCalls, 2);
  EXPECT_EQ(cty.entities[0].name, "Fed. Rep. of Germany");
  // The star of "*IT9" is taken off the prefix and kept as waeOnly instead.
  EXPECT_EQ(cty.entities[5].mainPrefix, "IT9");
  EXPECT_TRUE(cty.entities[5].waeOnly);
  EXPECT_FALSE(cty.entities[4].waeOnly);
  // Looks an alias up by its prefix and returns a copy. A missing one is recorded as a failure and
  // replaced by an empty alias, so the remaining checks still run.
  auto alias = [&](const std::string& prefix) {
    for (const FdCtyPrefix& a : cty.aliases) {
      if (a.prefix == prefix) return a;
    }
    ADD_FAILURE() << "no alias " << prefix;
    return FdCtyPrefix{};
  };
  // EA9(33){AF} overrides both zone and continent for itself alone; EA in the same list keeps the
  // EU of its entity.
  EXPECT_EQ(alias("EA9").continent, "AF");
  EXPECT_EQ(alias("EA9").cqZone, "33");
  EXPECT_EQ(alias("EA").continent, "EU");
  EXPECT_EQ(alias("UA0").cqZone, "19");
  // R9F(17) overrides the zone only, so its continent still comes from the entity, European
  // Russia.
  EXPECT_EQ(alias("R9F").cqZone, "17");
  EXPECT_EQ(alias("R9F").continent, "EU");
  EXPECT_EQ(alias("R9").continent, "AS");
  // The ten entities before NASSAU LAND list 24 prefixes. The 72 are X and Z, each followed by the
  // 10 digits and the 26 letters.
  EXPECT_EQ(cty.aliases.size(), 24u + 72u);
}

TEST(FdctyParse, CrLfLinesAndAListWithoutItsClose) {
  FdCtySource cty = readFdCtySource(
      "Monaco:   14:  27:  EU:   43.73:    -7.40:    -1.0:  3A:\r\n"
      "    3A,=3A/4Z5KJ/LH;\r\n"
      "Malta:    15:  28:  EU:   35.92:   -14.42:    -1.0:  9H:\r\n"
      "    9H");
  ASSERT_EQ(cty.entities.size(), 2u);
  ASSERT_EQ(cty.aliases.size(), 2u);
  EXPECT_EQ(cty.aliases[0].prefix, "3A");
  // The text ends inside Malta's list and 9H is kept all the same. The program, by contrast,
  // refuses a file cut like that, as the case of cut.dat shows.
  EXPECT_EQ(cty.aliases[1].prefix, "9H");
  // =3A/4Z5KJ/LH counts as an exact call in spite of its slashes.
  EXPECT_EQ(cty.exactCalls, 1);
}

TEST(FdctyConvert, TavoClassifiesAsTheLongestAlias) {
  FdCtySource cty = readFdCtySource(kCtyFixture);
  FdCty fd = convertCty(cty);
  Lists lists = readByTavo(fd.lines);
  // The pairs are chosen where a short and a longer prefix disagree: R9FAB is European by R9F
  // although R9 is Asiatic, and R95AB falls back to R9. With a slash the beginning decides, so
  // UA9/DL1ABC is not European. W1AW begins with no alias at all.
  checkCalls(lists,
             {
                 {"DL1ABC", true},      {"EA1AB", true},   {"EA9AB", false},
                 {"F5ABC", true},       {"TM1A", true},    {"FR5AB", false},
                 {"IT9ABC", true},      {"I1ABC", true},   {"RA1ABC", true},
                 {"UA1ABC", true},      {"R9FAB", true},   {"R9AAB", false},
                 {"R9ZAB", false},      {"R95AB", false},  {"UA9FAB", true},
                 {"UA9ABC", false},     {"UA0ABC", false}, {"R0AB", false},
                 {"TA1ABC", true},      {"TB1ABC", true},  {"TA2ABC", false},
                 {"X5AB", true},        {"ZZ1AB", true},   {"R9/UA1ABC", false},
                 {"UA9/DL1ABC", false}, {"W1AW", false},
             });
  SelfCheck check = selfCheck(cty, fd);
  // The streamed text is evaluated only when the expectation fails, so front() is never called on
  // an empty list.
  EXPECT_TRUE(check.differences.empty())
      << check.differences.size() << " differences, first "
      << check.differences.front().call;
  // Every alias and its 37 extensions, but R9 and UA9 only through theirs
  // (R9 is also R's extension by 9).
  EXPECT_EQ(check.callsChecked, 96 * 38 - 3);
}

TEST(FdctyConvert, LinesAsTavoReadsThem) {
  FdCty fd = convertCty(readFdCtySource(kCtyFixture));
  checkLineForm(fd.lines);
  // Whole lines are compared, so the order of the prefixes, the blanks and the closing semicolon
  // are tested too.
  auto has = [&](const std::string& line) {
    return std::find(fd.lines.begin(), fd.lines.end(), line) != fd.lines.end();
  };
  EXPECT_TRUE(has("Fed. Rep. of Germany: 14: 28: EU: DA,DB,DL;"));
  EXPECT_TRUE(has("Spain: 14: 37: EU: EA,EH;"));
  // One entity can need several lines: the override of EA9 parts it from EA and EH.
  EXPECT_TRUE(has("Spain: 33: 37: AF: EA9;"));
  EXPECT_TRUE(has("France: 14: 27: EU: F,TM;"));
  // The fixture gives Reunion zone 39, yet its line says 33, and R0 and UA0 go from 19 to 33 in
  // the same way. The zone of a look-alike line is therefore not the one in the source.
  EXPECT_TRUE(has("Reunion Island: 33: 53: AF: FR;"));
  // IT9 and IW9 begin with I: nothing of Sicily needs a line.
  EXPECT_TRUE(has("Italy: 15: 28: EU: I;"));
  // R9F and UA9F are missing here because they begin with R and U, which already cover them.
  EXPECT_TRUE(has("European Russia: 16: 29: EU: R,U;"));
  EXPECT_TRUE(has("Asiatic Russia: 33: 30: AS: R0,UA0;"));
  EXPECT_TRUE(has("European Turkey: 20: 39: EU: TA1,TB1;"));
  // R9 and UA9 are written as their extensions, R9F and UA9F left to Europe.
  EXPECT_EQ(fd.extended, (std::vector<std::string>{"R9", "UA9"}));
  Lists lists = readByTavo(fd.lines);
  // An entry for R9F would outweigh the European R and class R9FAB as not European, so the
  // extensions of R9 must leave it out.
  for (const Prefix& p : lists.lookAlike) {
    EXPECT_NE(p.view().substr(0, 3), "R9F");
    EXPECT_NE(p.view().substr(0, 4), "UA9F");
  }
  // EA9, FR, R0 and UA0 make the 4. R9 and UA9 add 36 each, their 37 extensions less the one by F.
  // TA and TB need no entry, since no European prefix begins them.
  EXPECT_EQ(fd.lookAlikeEntries, 4 + 2 * 36);
  // The long list: 62 prefixes on the first line, 10 on the second, under
  // the name with its capital pairs broken.
  std::string first = "NaSSAU LAND: 14: 28: EU: X0";
  for (const char* p : {"X1", "X2", "X3", "X4", "X5", "X6", "X7", "X8", "X9"})
    first += std::string(",") + p;
  for (char c = 'A'; c <= 'Z'; ++c) first += std::string(",X") + c;
  for (char c = '0'; c <= '9'; ++c) first += std::string(",Z") + c;
  // Stopping at P gives 10 + 26 + 10 + 16 = 62 prefixes, the most that checkLineForm allows, so ZQ
  // opens the next line.
  for (char c = 'A'; c <= 'P'; ++c) first += std::string(",Z") + c;
  EXPECT_TRUE(has(first + ";"));
  // The one small "a" breaks both "NA" and "AS" in NASSAU, and the continued line repeats the
  // changed name.
  EXPECT_TRUE(has("NaSSAU LAND: 14: 28: EU: ZQ,ZR,ZS,ZT,ZU,ZV,ZW,ZX,ZY,ZZ;"));
  // In order: Germany, Spain, France, Italy, European Russia, European Turkey and NASSAU LAND, 84
  // together. Sicily adds nothing.
  EXPECT_EQ(fd.europeanEntries, 3 + 2 + 2 + 1 + 2 + 2 + 72);
  // Reading the lines back must give the same 84, which shows that TAVO's reader drops none of
  // them.
  EXPECT_EQ(readByTavo(fd.lines).europe.size(), 84u);
}

TEST(FdctyConvert, WhatALineCannotHoldIsLeftOutAndReported) {
  // Each odd alias meets one limit: NA9 holds a forbidden pair, DL1ABCD and DL9XYZW have 7
  // characters, and DM/P has a slash. The "(14)" is an override and does not count towards the
  // length.
  FdCtySource cty = readFdCtySource(
      "Test Land:   14:  28:  EU:   51.00:   -10.00:    -1.0:  DL:\n"
      "    DL,NA9,DL1ABCD(14),DM/P;\n"
      "Far Land:    05:  08:  NA:   40.00:   70.00:     5.0:  DLX:\n"
      "    DL9XYZW;\n"
      "Long Name Land of the Far North and the Deep South: 15:  28:  EU:   "
      "0.00:   0.00:   0.0:  Q:\n"
      "    Q;\n");
  FdCty fd = convertCty(cty);
  EXPECT_EQ(cty.slashAliases, (std::vector<std::string>{"DM/P"}));
  EXPECT_EQ(fd.notOnEuropeanLine, (std::vector<std::string>{"NA9"}));
  EXPECT_EQ(fd.overLong, (std::vector<std::string>{"DL1ABCD", "DL9XYZW"}));
  checkLineForm(fd.lines);
  // The name is cut after 40 characters, the last of them a blank. That puts the third colon at
  // index 48, under the 50 that checkLineForm demands.
  EXPECT_EQ(fd.lines.back(),
            "Long Name Land of the Far North and the : 15: 28: EU: Q;");
  // The self-check names the calls that now differ.
  SelfCheck check = selfCheck(cty, fd);
  std::vector<std::string> calls;
  for (const CheckDifference& d : check.differences) calls.push_back(d.call);
  // The two calls differ in opposite directions. NA9 is European in the source but has no entry in
  // FD.CTY; DL9XYZW is outside Europe in the source but begins with DL, which FD.CTY holds as
  // European.
  EXPECT_NE(std::find(calls.begin(), calls.end(), "NA9"), calls.end());
  EXPECT_NE(std::find(calls.begin(), calls.end(), "DL9XYZW"), calls.end());
  for (const CheckDifference& d : check.differences) {
    EXPECT_NE(d.ctyEuropean, d.fdEuropean) << d.call;
  }
}

// The real country file of the hamradio-files package.
TEST(FdctyRealFile, ClassifiesAsCtyDat) {
  const char* path = "/usr/share/hamradio-files/cty.dat";
  if (!std::filesystem::exists(path)) {
    GTEST_SKIP() << path << " is not installed (package hamradio-files)";
  }
  FdCtySource cty = readFdCtySource(readFile(path));
  // Without this floor a file that was hardly read at all could pass the checks below for lack of
  // anything to compare.
  ASSERT_GT(cty.entities.size(), 300u);
  FdCty fd = convertCty(cty);
  checkLineForm(fd.lines);
  SelfCheck check = selfCheck(cty, fd);
  // An empty list of differences proves something only if calls were compared.
  EXPECT_GT(check.callsChecked, 0);
  for (const CheckDifference& d : check.differences) ADD_FAILURE() << d.call;
  // These answers are written out by hand and so do not depend on selfCheck.
  checkCalls(readByTavo(fd.lines),
             {{"DL1ABC", true},  {"UA1ABC", true},  {"UA2ABC", true},
              {"R9FAB", true},   {"R8FAB", true},   {"TA1ABC", true},
              {"IT9ABC", true},  {"SV9ABC", true},  {"OH0AB", true},
              {"JW1AB", true},   {"GM3ABC", true},  {"EA1AB", true},
              {"F5ABC", true},   {"UA0ABC", false}, {"RA0ABC", false},
              {"RA9ABC", false}, {"UI8AB", false},  {"TA2ABC", false},
              {"EA8AB", false},  {"CT3AB", false},  {"FR5AB", false},
              {"4X1AB", false},  {"5B4AB", false},  {"OX1AB", false}});
}

// Runs the built fdcty in the current directory with args split at blanks.
ProgramRun runFdcty(const std::string& args) {
  std::vector<std::string> words;
  std::istringstream in(args);
  // No shell is involved: quotes have no effect, and a file name with a blank in it cannot be
  // passed.
  for (std::string word; in >> word;) words.push_back(word);
  return runAndCollect(builtProgram("fdcty"), words);
}

TEST(FdctyProgram, WritesTheFileAndTheSummary) {
  ContestDir dir;
  writeFile("cty.dat", kCtyFixture);
  // An older FD.CTY is already there, so the run also has to show that it replaces the content.
  // With one argument the output goes to this name.
  writeFile("FD.CTY", "old\r\n");
  ProgramRun run = runFdcty("cty.dat");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  for (const char* line :
       {"entities read: 11\n", "European entries: 84\n",
        "look-alike entries: 76\n", "exact calls left out: 2\n",
        "over-long entries left out: 0\n",
        "self-check: 3645 calls, 0 differences\n"}) {
    EXPECT_NE(run.out.find(line), std::string::npos) << line << run.out;
  }
  std::string written = readFile("FD.CTY");
  // The first line has 43 characters and its CR LF makes 45.
  EXPECT_EQ(written.substr(0, 45),
            "Fed. Rep. of Germany: 14: 28: EU: DA,DB,DL;\r\n");
  EXPECT_EQ(written.substr(written.size() - 2), "\r\n");
  // No temporary file stays behind.
  int files = 0;
  for (auto& e : std::filesystem::directory_iterator(".")) {
    (void)e;
    ++files;
  }
  // The two are cty.dat and FD.CTY.
  EXPECT_EQ(files, 2);
}

// Each count of the summary with what it counts in the line below it, for
// a source of one entity: its prefix, the same prefix again and one exact
// call. The self-check classes the prefix and its 37 extensions.
TEST(FdctyProgram, TheSummaryExplainsItsCounts) {
  ContestDir dir;
  writeFile("malta.dat",
            "Malta: 15: 28: EU: 35.9: -14.4: -1.0: 9H:\n    9H,9H,=9H1A;\n");
  ProgramRun run = runFdcty("malta.dat");
  EXPECT_EQ(run.status, 0) << run.err;
  // The whole output is compared, so any change to the program's wording has to be made here as
  // well.
  EXPECT_EQ(run.out,
            "fdcty: malta.dat -> FD.CTY\n"
            "entities read: 1\n"
            "  (countries of the source, its WAE-only ones among them)\n"
            "lines written: 1\n"
            "  (each a country with European or with look-alike prefixes)\n"
            "European entries: 1\n"
            "  (prefixes on European lines: a call that begins with one is "
            "European)\n"
            "look-alike entries: 0\n"
            "  (prefixes outside Europe that begin like a European one, FR "
            "like F)\n"
            "exact calls left out: 1\n"
            "  (whole calls of the source, \"=\": TAVO takes such a call by "
            "its prefix)\n"
            "over-long entries left out: 0\n"
            "  (prefixes of more than 6 characters, longer than TAVO reads)\n"
            "European aliases with \"AS\" or \"NA\" left out: 0\n"
            "  (TAVO reads no European line with \"AS\" or \"NA\" in it)\n"
            "aliases with \"/\" left out: 0\n"
            "  (prefixes with \"/\", which have no place in FD.CTY)\n"
            "repeated aliases (the first one counts): 1\n"
            "  (prefixes the source lists more than once)\n"
            "self-check: 38 calls, 0 differences\n"
            "  (each prefix, and each with one more character, classed both "
            "ways)\n");
  EXPECT_EQ(readFile("FD.CTY"), "Malta: 15: 28: EU: 9H;\r\n");
}

// Without an argument, the package's file or a cty.dat here, fdcty says
// where to get one.
TEST(FdctyProgram, NoCountryFileSaysWhereToGetOne) {
  ContestDir dir;
  std::string why;
  ProgramRun run = runWithoutPackagedCty(builtProgram("fdcty"), {}, why);
  // A filled why means that the run says nothing about the case, so it must be looked at before
  // status and output.
  if (!why.empty()) GTEST_SKIP() << why;
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err,
            "fdcty: no cty.dat, neither /usr/share/hamradio-files/cty.dat nor "
            "one here: install the package hamradio-files, or give the file "
            "(fdcty CTY.DAT)\n");
  EXPECT_EQ(run.out, "");
  EXPECT_FALSE(fileExists("FD.CTY"));
}

// Bytes of every value from a fixed seed.
std::string garbage(unsigned seed, size_t length) {
  std::string bytes;
  for (size_t i = 0; i < length; ++i) {
    // Unsigned arithmetic wraps around by definition, so the same seed gives the same bytes on
    // every run.
    seed = seed * 1103515245u + 12345u;
    // The bytes come from bits 16 to 23, because the low bits of such a generator repeat quickly;
    // the lowest one merely alternates.
    bytes += static_cast<char>(seed >> 16);
  }
  return bytes;
}

TEST(FdctyProgram, FailuresEndWithOneLineAndStatus1) {
  ContestDir dir;
  writeFile("empty.dat", "\r\n\r\n");
  writeFile("notes.dat", "no entity here\n");
  writeFile("cty.dat", kCtyFixture);
  // Random bytes hold header-like lines of eight colons now and then, but
  // not in every place where a header line must stand.
  writeFile("random.dat", garbage(7, 1 << 20));
  // Cut in the middle of the long alias list of the last entity.
  std::string fixture = kCtyFixture;
  // The cut leaves the header of NASSAU LAND whole and its list without the closing semicolon.
  writeFile("cut.dat", fixture.substr(0, fixture.find("XM,")));
  // This file parses well but holds exact calls only, so nothing is left to write.
  writeFile("exact.dat",
            "Malta: 15: 28: EU: 35.9: -14.4: -1.0: 9H:\n    =9H1A,=9H1B;\n");
  std::filesystem::create_directory("folder");
  // Opening a FIFO for writing normally blocks until a reader comes, so a program that did not
  // check the output first could hang here.
  ASSERT_EQ(mkfifo("fifo", 0600), 0);
  std::filesystem::create_symlink("/dev/null", "to-device");
  // The two links lead to each other, so following either one ends in the system's error for too
  // many levels.
  std::filesystem::create_symlink("loop-b", "loop-a");
  std::filesystem::create_symlink("loop-a", "loop-b");
  const struct {
    const char* args;
    const char* message;
  } cases[] = {
      {"missing.dat", "fdcty: cannot read missing.dat"},
      {"folder", "fdcty: cannot read folder"},
      {"empty.dat", "fdcty: empty.dat: no entity of a cty.dat in it\n"},
      {"notes.dat",
       "fdcty: notes.dat: line 1 is no entity header of a cty.dat (eight "
       "fields, each ended by a colon, and nothing after them)\n"},
      {"random.dat", "fdcty: random.dat: line 1 is no entity header"},
      {"cut.dat",
       "fdcty: cut.dat: cut short: the alias list of NASSAU LAND has no "
       "closing \";\"\n"},
      {"exact.dat", "fdcty: no prefix for FD.CTY in exact.dat\n"},
      {"cty.dat nofolder/FD.CTY", "fdcty: cannot write nofolder/FD.CTY"},
      {"cty.dat folder", "fdcty: cannot write folder: not a regular file\n"},
      {"cty.dat fifo", "fdcty: cannot write fifo: not a regular file\n"},
      {"cty.dat to-device",
       "fdcty: cannot write to-device: it leads to /dev/null, not a regular "
       "file\n"},
      {"cty.dat loop-a", "fdcty: cannot write loop-a: Too many levels"},
  };
  for (const auto& c : cases) {
    ProgramRun run = runFdcty(c.args);
    EXPECT_EQ(run.status, 1) << c.args;
    // rfind from position 0 tests the beginning only. Messages without a line end stop before text
    // that may vary, such as the system's own error.
    EXPECT_EQ(run.err.rfind(c.message, 0), 0u) << c.args << ": " << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << c.args;
    EXPECT_EQ(run.out, "") << c.args;
  }
  // A failed run must not leave even an empty output under the default name.
  EXPECT_FALSE(fileExists("FD.CTY"));
  EXPECT_TRUE(std::filesystem::is_directory("folder"));
  EXPECT_TRUE(std::filesystem::is_empty("folder"));
  EXPECT_TRUE(std::filesystem::is_fifo("fifo"));
  // is_symlink looks at the link itself, while the next check looks at the device it leads to;
  // neither may have been replaced by a regular file.
  EXPECT_TRUE(std::filesystem::is_symlink("to-device"));
  EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));
  // Nothing else was made: no temporary file either.
  int entries = 0;
  for (auto& e : std::filesystem::directory_iterator(".")) {
    (void)e;
    ++entries;
  }
  // Six .dat files, the folder, the FIFO and three links make 11.
  EXPECT_EQ(entries, 11);
}

// A device node given as the output is never replaced. Making one needs
// root; the node is the test's own copy of /dev/null.
TEST(FdctyProgram, ADeviceOutputStays) {
  if (geteuid() != 0) GTEST_SKIP() << "only root may make a device node";
  ContestDir dir;
  writeFile("cty.dat", kCtyFixture);
  ASSERT_EQ(mknod("null", S_IFCHR | 0666, makedev(1, 3)), 0);
  ProgramRun run = runFdcty("cty.dat null");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "fdcty: cannot write null: not a regular file\n");
  EXPECT_TRUE(std::filesystem::is_character_file("null"));
}

// An output that is a link is written through: the file it leads to gets
// the new content (its temporary file made beside it), the link stays. A
// link to a file yet to be made makes it.
TEST(FdctyProgram, ALinkIsWrittenThrough) {
  ContestDir dir;
  writeFile("cty.dat", kCtyFixture);
  std::filesystem::create_directory("keep");
  writeFile("keep/FD.CTY", "old\r\n");
  std::filesystem::create_symlink("keep/FD.CTY", "FD.CTY");
  // This link leads to FD.CTY, itself a link, so the program has to follow two steps to reach
  // keep/FD.CTY.
  std::filesystem::create_symlink("FD.CTY", "second-link");
  // The target does not exist yet and is given as an absolute path, unlike the relative ones
  // above.
  std::filesystem::create_symlink(dir.path + "/keep/NEW.CTY", "new-link");
  for (const char* args : {"cty.dat second-link", "cty.dat new-link"}) {
    ProgramRun run = runFdcty(args);
    EXPECT_EQ(run.status, 0) << args << run.err;
  }
  // Renaming a finished file over the link would leave a regular file in its place, which these
  // checks would catch.
  EXPECT_TRUE(std::filesystem::is_symlink("FD.CTY"));
  EXPECT_TRUE(std::filesystem::is_symlink("second-link"));
  EXPECT_TRUE(std::filesystem::is_symlink("new-link"));
  for (const char* file : {"keep/FD.CTY", "keep/NEW.CTY"}) {
    EXPECT_EQ(readFile(file).substr(0, 45),
              "Fed. Rep. of Germany: 14: 28: EU: DA,DB,DL;\r\n")
        << file;
  }
  int entries = 0;
  for (auto& e : std::filesystem::directory_iterator("keep")) {
    (void)e;
    ++entries;
  }
  // Only FD.CTY and NEW.CTY may be in keep. Temporary files are made beside the target, so a
  // leftover would show up here and not in the current directory.
  EXPECT_EQ(entries, 2);
}

}  // namespace
