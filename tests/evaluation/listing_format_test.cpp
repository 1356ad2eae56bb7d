// The QSO-line layouts and the fixed fields of a listing line.
#include "evaluation/listing_format.h"

#include <gtest/gtest.h>

#include "tests/evaluation/evaluation_support.h"

namespace {

// Checks how a listing line is cut into fields by column, counted from 1. chooseLayout looks at
// columns 71 and 72 and gives the places of the received exchange, multiplier and band; the fields
// before them stand at fixed columns and need no layout. Column 72 goes first: 0 or 1 there gives
// band column 75 whatever column 71 holds, otherwise 0 or 1 in column 71 gives 74, and the rest
// gives 76. isQsoLine and the marker checks work on the line alone.
TEST(ListingFormat, LayoutFromColumns71And72) {
  struct Case {
    char column71, column72;
    int bandColumn, receivedColumn, multiplierColumn;
  } cases[] = {
      {' ', ' ', 76, 29, 61}, {'0', ' ', 74, 27, 59}, {'1', ' ', 74, 27, 59},
      {' ', '0', 75, 27, 60}, {' ', '1', 75, 27, 60}, {'0', '1', 75, 27, 60},
      {'1', '0', 75, 27, 60}, {'1', '1', 75, 27, 60}, {'2', ' ', 76, 29, 61},
      {'O', 'l', 76, 29, 61}, {'1', '2', 74, 27, 59},
  };
  for (const Case& c : cases) {
    std::string line(80, ' ');
    line[70] = c.column71;
    line[71] = c.column72;
    QsoLineLayout layout = chooseLayout(line);
    std::string name =
        std::string("71='") + c.column71 + "' 72='" + c.column72 + "'";
    EXPECT_EQ(layout.bandColumn, c.bandColumn) << name;
    EXPECT_EQ(layout.receivedColumn, c.receivedColumn) << name;
    EXPECT_EQ(layout.multiplierColumn, c.multiplierColumn) << name;
  }
}

TEST(ListingFormat, ShortLinesHaveNoLayoutMarks) {
  EXPECT_EQ(chooseLayout("").bandColumn, 76);
  // These 70 characters end just before column 71, so their ones are no layout mark. One character
  // more reaches column 71, and two reach column 72.
  EXPECT_EQ(chooseLayout(std::string(70, '1')).bandColumn, 76);
  EXPECT_EQ(chooseLayout(std::string(70, ' ') + "1").bandColumn, 74);
  EXPECT_EQ(chooseLayout(std::string(71, ' ') + "0").bandColumn, 75);
}

TEST(ListingFormat, FieldsOfEachLayout) {
  for (int layoutNumber : {74, 75, 76}) {
    std::string line = qsoLine({.time = "2359",
                                .call = "OH0/DL1ABC",
                                .sent = " 123",
                                .received = "599 0456",
                                .multiplier = "DL",
                                .band = "160",
                                .layout = layoutNumber});
    QsoLineLayout layout = chooseLayout(line);
    EXPECT_EQ(layout.bandColumn, layoutNumber);
    EXPECT_EQ(timeField(line), "2359") << layoutNumber;
    EXPECT_EQ(callField(line), "OH0/DL1ABC") << layoutNumber;
    // Only the first two of the three report characters are returned. The multiplier below comes
    // back five wide with its blanks.
    EXPECT_EQ(reportField(line), "59") << layoutNumber;
    EXPECT_EQ(qsoNumberField(line), " 123") << layoutNumber;
    EXPECT_EQ(receivedField(line, layout), "599 0456") << layoutNumber;
    EXPECT_EQ(multiplierField(line, layout), "DL   ") << layoutNumber;
    EXPECT_EQ(bandField(line, layout), "160") << layoutNumber;
    EXPECT_TRUE(isQsoLine(line)) << layoutNumber;
  }
}

TEST(ListingFormat, FieldsCutAtTheLineEnd) {
  // The band "10" without its blank ends the line at column 77, so the three-character field is
  // cut to two. A field that starts behind the line end is empty: the QSO number begins at column
  // 22, and the last line has 20 characters.
  std::string line = qsoLine({.call = "DL1ABC", .band = "10"});
  QsoLineLayout layout = chooseLayout(line);
  EXPECT_EQ(bandField(line, layout), "10");
  EXPECT_EQ(bandField("short", layout), "");
  EXPECT_EQ(callField(" 1512 DL1A"), "DL1A");
  EXPECT_EQ(qsoNumberField(std::string(20, 'x')), "");
}

// The line counts as a QSO when columns 18 and 19 hold "59"; the third character is free. " 59"
// fails because it stands one column too far right.
TEST(ListingFormat, QsoLineByTheReportSent) {
  struct Case {
    const char* report;
    bool qso;
  } cases[] = {{"599", true},  {"59", true},   {"59 ", true}, {"579", false},
               {"5 9", false}, {" 59", false}, {"", false}};
  for (const Case& c : cases) {
    std::string line = qsoLine({.report = c.report});
    EXPECT_EQ(isQsoLine(line), c.qso) << "'" << c.report << "'";
  }
}

// The limits are for the first character of the marker: 30 to 55 for "Duplicate QSO", 1 to 60 for
// "NOT EUROPE". One that starts at 60 runs on to column 69 and still counts.
TEST(ListingFormat, MarkersOnlyInTheirColumns) {
  struct Case {
    const char* word;
    int column;
    bool found;
  } cases[] = {
      {"Duplicate QSO", 29, false}, {"Duplicate QSO", 30, true},
      {"Duplicate QSO", 55, true},  {"Duplicate QSO", 56, false},
      {"NOT EUROPE", 1, true},      {"NOT EUROPE", 60, true},
      {"NOT EUROPE", 61, false},    {"NOT EUROPA", 10, false},
      {"Duplicate qso", 40, false},
  };
  for (const Case& c : cases) {
    std::string line = qsoLine({});
    putAt(line, c.column, c.word);
    bool found = std::string_view(c.word).starts_with("Dup")
                     ? isDuplicateLine(line)
                     : hasNotEuropeMark(line);
    EXPECT_EQ(found, c.found) << c.word << " at column " << c.column;
  }
  // A marker outside the columns does not hide a later one inside them.
  std::string line(100, ' ');
  putAt(line, 20, "Duplicate QSO");
  putAt(line, 50, "Duplicate QSO");
  EXPECT_TRUE(isDuplicateLine(line));
  // Nor does a beginning of it in the same columns: "Du" and "NO" alone.
  line = std::string(100, ' ');
  // The whole marker starts at column 47, behind two broken beginnings at 31 and 34. The x put
  // there later spoils its first letter, so only the broken ones remain.
  putAt(line, 31, "Du Duplicate QS Duplicate QSO");
  EXPECT_TRUE(isDuplicateLine(line));
  putAt(line, 47, "x");
  EXPECT_FALSE(isDuplicateLine(line));
  line = std::string(100, ' ');
  putAt(line, 2, "NO NOT EUROP NOT");
  EXPECT_FALSE(hasNotEuropeMark(line));
  putAt(line, 58, "NOT EUROPE");
  EXPECT_TRUE(hasNotEuropeMark(line));
}

TEST(ListingFormat, MarkersUpToTheLineEnd) {
  // A marker counts only whole: a line that ends inside it has none.
  struct Case {
    const char* word;
    int column;
    std::size_t length;  // of the line
    bool found;
  } cases[] = {
      {"Duplicate QSO", 30, 42, true}, {"Duplicate QSO", 30, 41, false},
      {"Duplicate QSO", 55, 67, true}, {"Duplicate QSO", 55, 66, false},
      {"Duplicate QSO", 40, 52, true}, {"Duplicate QSO", 40, 200, true},
      {"NOT EUROPE", 1, 10, true},     {"NOT EUROPE", 1, 9, false},
      {"NOT EUROPE", 60, 69, true},    {"NOT EUROPE", 60, 68, false},
      {"NOT EUROPE", 33, 200, true},   {"NOT EUROPE", 33, 42, true},
  };
  for (const Case& c : cases) {
    // The 20 extra columns give the marker room to be written whole; the resize then cuts it.
    // "Duplicate QSO" from column 30 ends at 42, so length 41 loses its last letter.
    std::string line(c.length + 20, ' ');
    putAt(line, c.column, c.word);
    line.resize(c.length);
    bool found = std::string_view(c.word).starts_with("Dup")
                     ? isDuplicateLine(line)
                     : hasNotEuropeMark(line);
    EXPECT_EQ(found, c.found)
        << c.word << " at column " << c.column << ", length " << c.length;
  }
}

}  // namespace
