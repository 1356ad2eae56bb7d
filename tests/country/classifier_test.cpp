#include "country/classifier.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

// A call as the band pass gives it: the ten-character call column followed by
// three blanks.
std::string column(const std::string& call) {
  std::string c = call;
  c.resize(10 > c.size() ? 10 : c.size(), ' ');
  return c + "   ";
}

PrefixList listOf(std::initializer_list<const char*> entries) {
  PrefixList list;
  for (const char* e : entries) list.push_back(Prefix(e));
  return list;
}

struct Case {
  const char* call;
  bool european;
};

class ClassifierTest : public ::testing::Test {
 protected:
  PrefixList europe = listOf({"DL", "EA", "F", "UA", "UA3"});
  PrefixList lookAlike = listOf({"EA8", "UA9"});

  void check(const Case* cases, size_t n) {
    for (size_t i = 0; i < n; ++i) {
      EXPECT_EQ(classifyCall(europe, lookAlike, column(cases[i].call)),
                cases[i].european)
          << "call \"" << cases[i].call << "\"";
    }
  }
};

TEST_F(ClassifierTest, PrefixLookupAndSuffixes) {
  const Case cases[] = {
      {"DL1ABC", true},
      {"EA8XY", false},
      {"EA1AB", true},
      {"UA9ABC", false},
      {"UA3ABC", true},
      {"DL1ABC/P", true},
      {"DL1ABC/5", true},
      {"DL1ABC/MM", true},
      {"G3ABC/DL", true},
      {"DL/G3ABC", true},
      {"EA8/DL1ABC", false},
      {"DL1ABC/EA8", false},
      {"G3ABC", false},
      {"UA9/DL1", false},  // equal lengths: unchanged
      {"GM/DL", false},
      {"DL/GM", true},
      // A suffix of two characters other than /MM is the designator.
      {"DL1ABC/AM", false},
      {"G3ABC/EA", true},
      // A suffix of one character is portable, whatever it is.
      {"G3ABC/F", false},
  };
  check(cases, std::size(cases));
}

TEST_F(ClassifierTest, SlashPositions) {
  const Case cases[] = {
      // A trailing slash leaves six blanks.
      {"DL1ABC/", false},
      // Slashes at positions 1 and 2 are not examined.
      {"F/DL1ABC", true},
      {"F/", true},
      {"/DL1ABC", false},
      // Nor are slashes at positions 13 and 14 of a 14-character call.
      {"DL1ABCDEFGHI/P", true},
      {"DL1ABCDEFGHIJ/", true},
      // A designator behind a slash at 12 is still taken.
      {"G3ABCDEFGHI/EA", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(classifyCall(europe, lookAlike, c.call), c.european)
        << "call \"" << c.call << "\"";
    EXPECT_EQ(classifyCall(europe, lookAlike, column(c.call)), c.european)
        << "call \"" << c.call << "\" in the call column";
  }
}

TEST_F(ClassifierTest, QrpSuffixIsNoCountry) {
  const Case cases[] = {
      {"DL1ABC/QRP", true},    {"DL1ABC/P/QRP", true}, {"DL1ABC/QRPP", true},
      {"DL1ABC/MM/QRP", true}, {"EA8XY/QRP", false},   {"G3ABC/QRP", false},
      {"G3ABC/DL/QRP", true},  {"DL1ABC/QRPX", false}, {"DL1ABC/QRPPP", false},
  };
  check(cases, std::size(cases));
}

TEST(Classifier, TwoCharacterCallKeepsOneBlank) {
  // W1 becomes "W1 ": its keys of 3 to 6 characters are all "W1 ".
  const struct {
    const char* entry;
    bool european;
  } cases[] = {{"W", true}, {"W1", true}, {"W1 ", true}, {"W1  ", false}};
  for (const auto& c : cases) {
    EXPECT_EQ(classifyCall(listOf({c.entry}), {}, column("W1")), c.european)
        << "entry \"" << c.entry << "\"";
  }
}

TEST(Classifier, CallsWithoutSlashAreCutAtTheirFirstBlankFromPosition4) {
  // Calls as given, not in the call column: the text looked up is the call
  // up to its first blank at positions 4 to 13, and a call of 1, 2 or 13
  // characters without such a blank keeps one blank behind it.
  const struct {
    const char* entry;
    const char* call;
    bool european;
  } cases[] = {
      {"W ", "W", true},
      {"AB ", "AB", true},
      {"ABC ", "ABC", false},
      {"ABC", "ABC", true},
      {"D L", "D L1ABC", true},    // a blank at position 2 stays
      {"DL ", "DL 1ABC", true},    // and at position 3
      {"DL1 ", "DL1 ABC", false},  // at position 4 the call ends
      {"DL1", "DL1 ABC", true},
      {"DL1ABC", "DL1ABC", true},
      {"DL1ABC", "DL1ABCDEFGHI", true},   // 12 characters
      {"DL1ABC", "DL1ABCDEFGHIJ", true},  // 13, a blank behind
      {"DL1ABC", "DL1ABCDEFGHIJK", true},
      {"DL1ABC", "DL1ABCDEFGHIJKL", true},  // more than 14 not looked at
      {"EA", "EA8AB /DL", true},            // a "/" after the cut is gone
      {"EA8", "EA8AB/DL", false},           // one before it is not
      {"DL", "EA8AB/DL", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(classifyCall(listOf({c.entry}), {}, c.call), c.european)
        << "entry \"" << c.entry << "\", call \"" << c.call << "\"";
  }
}

TEST(Classifier, EntriesMatchExactlyWithLength) {
  // Entries are compared as stored: a leading or trailing blank, or a
  // prefix longer than the key, never matches.
  EXPECT_FALSE(classifyCall(listOf({" SB", "SM "}), {}, column("SB1ABC")));
  EXPECT_FALSE(classifyCall(listOf({" SB", "SM "}), {}, column("SM1ABC")));
  EXPECT_FALSE(classifyCall(listOf({"DL1A"}), {}, column("DL1")));
  EXPECT_TRUE(classifyCall(listOf({"DL1ABC"}), {}, column("DL1ABCDEF")));
  // Case matters.
  EXPECT_FALSE(classifyCall(listOf({"dl"}), {}, column("DL1ABC")));
}

TEST(Classifier, LookAlikeOfAnyLengthWins) {
  PrefixList europe = listOf({"UA9ABC"});
  EXPECT_FALSE(classifyCall(europe, listOf({"U"}), column("UA9ABC")));
  EXPECT_TRUE(classifyCall(europe, listOf({"UA0"}), column("UA9ABC")));
}

TEST(Classifier, EmptyListsMakeNothingEuropean) {
  for (const char* call : {"DL1ABC", "F/DL1ABC", "W1", "", "/"}) {
    EXPECT_FALSE(classifyCall({}, {}, column(call)))
        << "call \"" << call << "\"";
  }
}

TEST_F(ClassifierTest, NoCallLeavesAnythingForTheNext) {
  // Each call right after one that a classifier keeping state (a reduced
  // text, a shortened length, a found designator) would carry over into it.
  struct Pair {
    const char* before;
    const char* call;
    bool european;
  };
  const Pair pairs[] = {
      {"DL1ABC/EA8", "DL1ABC", true},   {"EA8/DL1ABC", "EA1ABC", true},
      {"UA9ABC", "UA3ABC", true},       {"W1AW", "DL1ABC", true},
      {"DL1ABC/P", "W1AW/P", false},    {"F/W1AW", "W1AW", false},
      {"DL1ABCDEFGH/MM", "F1", true},   {"", "EA8AB", false},
      {"DL1ABC/QRP", "EA8/QRP", false}, {"EA8AB", "", false},
  };
  for (const Pair& p : pairs) {
    bool alone = classifyCall(europe, lookAlike, column(p.call));
    classifyCall(europe, lookAlike, column(p.before));
    EXPECT_EQ(classifyCall(europe, lookAlike, column(p.call)), p.european)
        << "\"" << p.call << "\" after \"" << p.before << "\"";
    EXPECT_EQ(alone, p.european) << "\"" << p.call << "\" alone";
  }
}

TEST(Classifier, RunOverloadUsesTheRunsLists) {
  RunContext run;
  run.europePrefixes = listOf({"DL"});
  run.lookAlikePrefixes = listOf({"DL8"});
  EXPECT_TRUE(classifyCall(run, column("DL1ABC")));
  EXPECT_FALSE(classifyCall(run, column("DL8ABC")));
}

}  // namespace

namespace {

// The lookup as the rule states it: for each key length k from
// min(length, 6) down to 1, is c.take(1, k) in the list.
bool keyByKeyHit(const PrefixList& list, std::string_view c) {
  int longest = c.size() < 6 ? static_cast<int>(c.size()) : 6;
  for (int k = longest; k >= 1; --k) {
    std::string_view key = takeText(c, 1, k);
    for (const Prefix& entry : list) {
      if (entry.view() == key) return true;
    }
  }
  return false;
}

// A text of 0 to maxLength characters over a small alphabet, so that
// entries and calls meet often; blanks and slashes occur as in real lists.
std::string randomText(std::mt19937& random, int maxLength) {
  static constexpr char kAlphabet[] = "AB1 /";
  int length =
      static_cast<int>(random() % static_cast<unsigned>(maxLength + 1));
  std::string s;
  for (int i = 0; i < length; ++i) s += kAlphabet[random() % 5];
  return s;
}

}  // namespace

TEST(PrefixHit, OnePassGivesTheAnswerOfTheKeyByKeyLookup) {
  std::mt19937 random(7);
  int hits = 0;
  for (int round = 0; round < 2000; ++round) {
    PrefixList list;
    int entries = static_cast<int>(random() % 8);
    for (int i = 0; i < entries; ++i) list.push_back(randomText(random, 7));
    for (int call = 0; call < 20; ++call) {
      std::string c = randomText(random, 14);
      bool expected = keyByKeyHit(list, c);
      hits += expected;
      ASSERT_EQ(prefixHit(list, c), expected)
          << testing::PrintToString(c) << " in "
          << testing::PrintToString(std::vector<std::string>([&] {
               std::vector<std::string> v;
               for (const Prefix& e : list) v.push_back(e.str());
               return v;
             }()));
    }
  }
  // Both answers occur often enough for the comparison to mean something.
  EXPECT_GT(hits, 2000);
  EXPECT_LT(hits, 38000);
}

TEST(PrefixHit, EdgesOfTheKeyLengths) {
  struct {
    std::vector<const char*> list;
    const char* c;
    bool hit;
  } cases[] = {
      {{"DL1ABC"}, "DL1ABCD", true},  // the longest key is 6 characters
      {{"DL1AB"}, "DL1A", false},     // an entry longer than c never hits
      {{"DL1A"}, "DL1A", true},       // the key is all of a shorter c
      {{"A "}, "A ", true},           // the blank behind a short call
      {{""}, "DL", false},            // an empty entry is no key
      {{"D"}, "", false},             // an empty c has no keys
      {{"X", "L", "DL"}, "DL1", true},
      {{"L1"}, "DL1", false},  // keys begin at the first character
  };
  for (const auto& t : cases) {
    PrefixList list;
    for (const char* e : t.list) list.push_back(Prefix(e));
    EXPECT_EQ(prefixHit(list, t.c), t.hit) << t.c;
    EXPECT_EQ(keyByKeyHit(list, t.c), t.hit) << t.c;
  }
}
