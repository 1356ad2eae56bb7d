// The program's screens, cell by cell: characters as 25 rows of text and
// attributes by the areas of each layout.
#include "screen/screens/screens.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/virtual_control.h"
#include "tests/support/support.h"

namespace {

namespace virt = platform::virt;

std::string sp(int n) { return std::string(n, ' '); }

// The title screen as the layout gives it, before trailing blanks go.
std::vector<std::string> titleRows() {
  std::vector<std::string> rows(25);
  // The text up to the blank after 3.3 takes 22 cells, so 57 line characters and the corner fill
  // the row to 80.
  rows[0] = "╒═══ TAVO Version 3.3 " + repeated("═", 57) + "╕";
  for (int r : {2, 3, 6, 7, 8, 9, 24}) rows[r - 1] = "│" + sp(78) + "│";
  rows[3] = "│" + sp(31) + "Postprozessor" + sp(34) + "│";
  rows[4] =
      "│" + sp(18) + "CT(VENK) WAE ───> IARU-Region 1 Fieldday" + sp(20) + "│";
  // The inner frame has its corners in columns 6 and 75: one border cell and four blanks come
  // before it, and 68 cells lie between. titleAttr uses the same columns.
  rows[9] = "│" + sp(4) + "┌" + repeated("─", 68) + "┐" + sp(4) + "│";
  for (int r = 11; r <= 22; ++r)
    rows[r - 1] = "│" + sp(4) + "│" + sp(68) + "│" + sp(4) + "│";
  rows[22] = "│" + sp(4) + "└" + repeated("─", 68) + "┘" + sp(4) + "│";
  rows[24] = "╘" + repeated("═", 78) + "╛";
  return rows;
}

// The expected attribute of a cell, with column and row counted from 1. The first matching area
// wins, so the order of the tests matters: the outer border comes before the areas inside it, and
// what no area claims is 113.
uint8_t titleAttr(int c, int r) {
  // Columns 5 to 22 hold the program name and version with the blank on either side.
  if (r == 1) return (c >= 5 && c <= 22) ? 31 : 27;
  if (r == 25 || c == 1 || c == 80) return 27;
  if (r >= 3 && r <= 6 && c >= 18 && c <= 61) return 31;
  // A strip to the right of and below the heading area of rows 3 to 6, shifted by two columns and
  // one row like a shadow. The heading is tested first and keeps its own cells.
  if ((r >= 4 && r <= 6 && (c == 62 || c == 63)) ||
      (r == 7 && c >= 20 && c <= 63))
    return 8;
  if (((r == 10 || r == 23) && c >= 6 && c <= 75) ||
      (r >= 11 && r <= 22 && (c == 6 || c == 75)))
    return 19;
  return 113;
}

// The rows of pageText come without trailing blanks, so the expected rows must lose theirs before
// the two are compared.
std::string rtrim(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

void expectChars(const std::vector<std::string>& expected) {
  std::vector<std::string> page = virt::pageText();
  // A wrong row count ends this helper before page[r] is read; the calling test goes on.
  ASSERT_EQ(page.size(), 25u);
  for (int r = 0; r < 25; ++r) {
    EXPECT_EQ(page[r], rtrim(expected[r])) << "row " << r + 1;
  }
}

// Compares all 2000 cells. The function is asked with column first, then row, both from 1, like
// cellAttr.
void expectAttrs(const std::function<uint8_t(int, int)>& attr) {
  int wrong = 0;
  for (int r = 1; r <= 25; ++r) {
    for (int c = 1; c <= 80; ++c) {
      // The counter moves only for a cell that differs, so the first ten are reported and a
      // misplaced area does not flood the output.
      if (virt::cellAttr(c, r) != attr(c, r) && wrong++ < 10) {
        ADD_FAILURE() << "attribute at column " << c << ", row " << r << ": "
                      << int(virt::cellAttr(c, r)) << " instead of "
                      << int(attr(c, r));
      }
    }
  }
}

// The box rows 12 to 20 laid over the title.
std::vector<std::string> withBox(const std::vector<std::string>& box) {
  std::vector<std::string> rows = titleRows();
  // k = 0 is rows[11], screen row 12. The box must have nine rows, as box[k] is read without a
  // check, and its 47 cells cover columns 20 to 66.
  for (int k = 0; k < 9; ++k) rows[11 + k] = overlay(rows[11 + k], 20, box[k]);
  return rows;
}

// The colouring of a box: kPlain is 31 throughout, kBlock is 113 throughout, and kFramed has 19 on
// its edge and 113 inside.
enum Style { kPlain, kFramed, kBlock };

std::function<uint8_t(int, int)> boxAttrs(Style style) {
  // The style is captured by value, because the returned function is called after boxAttrs has
  // ended.
  return [style](int c, int r) -> uint8_t {
    if (r >= 12 && r <= 20 && c >= 20 && c <= 66) {
      if (style == kPlain) return 31;
      if (style == kBlock) return 113;
      bool frame = r == 12 || r == 20 || c == 20 || c == 66;
      return frame ? 19 : 113;
    }
    // The shadow of the box, two columns to the right and one row down. It starts in row 13, so
    // the cell at column 67, row 12 still has the title's attribute.
    if ((r >= 13 && r <= 20 && (c == 67 || c == 68)) ||
        (r == 21 && c >= 22 && c <= 68))
      return 8;
    // Outside box and shadow the title must be unchanged, so each box test checks the rest of the
    // page too.
    return titleAttr(c, r);
  };
}

// Each test starts with the title already on a freshly reset platform, since the boxes are laid
// over it.
class Screens : public testing::Test {
 protected:
  void SetUp() override {
    virt::reset();
    showTitle(rt);
  }
  FormRuntime rt;
};

// The box lines are 47 cells wide, a border on either side of 45 cells, to match columns 20 to 66
// in boxAttrs.
const std::string kTop = "┌─────────────────────────────────────────────┐";
const std::string kBottom = "└─────────────────────────────────────────────┘";
const std::string kEmpty = "│                                             │";

}  // namespace

TEST_F(Screens, TitleCellByCell) {
  expectChars(titleRows());
  expectAttrs(titleAttr);
  // The title is drawn off-screen and shown at once: no key is read.
  EXPECT_TRUE(virt::keyWaits().empty());
}

TEST_F(Screens, PlainBoxesOverTheTitle) {
  struct Case {
    const char* name;
    std::function<void(FormRuntime&)> show;
    std::vector<std::string> rows;
  } cases[] = {
      {"date missing",
       showDateMissing,
       {kTop, kEmpty, "│  Das System-Datum ist nicht vorhanden.      │",
        "│  Bitte eingeben mit Hilfe des               │",
        "│  DOS-Befehls \"Date\".                        │", kEmpty, kEmpty,
        "│                              <RETURN>       │", kBottom}},
      {"converter missing",
       showConverterMissing,
       {kTop, "│ Die Datei                                   │",
        "│              BZK.EXE                        │",
        "│ ist in diesem Directory nicht vorhanden.    │",
        "│ Kopieren Sie bitte die mitgelieferte        │",
        "│ Version dieser Datei in dieses Directory.   │", kEmpty,
        "│                              <RETURN>       │", kBottom}},
      {"country file missing",
       showCountryFileMissing,
       {kTop, "│ Die Datei                                   │",
        "│               FD.CTY                        │",
        "│ ist in diesem Directory nicht vorhanden.    │",
        "│ Kopieren Sie bitte die neuste Version       │",
        "│ der ORIGINAL-Version von CQWW.CTY (VENK)    │",
        "│ in dieses Directory und nennen Sie sie      │",
        "│ FD.CTY .                     <RETURN>       │", kBottom}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The title is drawn anew so that the box and shadow of the case before do not remain.
    showTitle(rt);
    c.show(rt);
    expectChars(withBox(c.rows));
    expectAttrs(boxAttrs(kPlain));
  }
}

// The name is passed in and appears in row 14, while the same name in row 17 is part of the
// expected row16 and row17 texts, with the extension that belongs to the case.
TEST_F(Screens, FileMissingBoxesShowTheNameTwice) {
  struct Case {
    bool listing;
    const char* row16;
    const char* row17;
  } cases[] = {
      {true, "│ Bitte benennen Sie die WAE-Ergebnis-Datei   │",
       "│ \"Contestname\".ALL um in   FDCW26.ALL  und   │"},
      {false, "│ Bitte benennen Sie die WAE- .BIN-Datei      │",
       "│ \"Contestname\".BIN um in   FDCW26.BIN  und   │"},
  };
  for (const Case& c : cases) {
    showTitle(rt);
    BoundedText<30> name = c.listing ? "FDCW26.ALL" : "FDCW26.BIN";
    if (c.listing) {
      showListingMissing(rt, name);
    } else {
      showBinMissing(rt, name);
    }
    std::string shown = c.listing ? "FDCW26.ALL" : "FDCW26.BIN";
    expectChars(
        withBox({kTop, "│ Die Datei                                   │",
                 "│             " + shown + "                      │",
                 "│ ist in diesem Directory nicht vorhanden.    │", c.row16,
                 c.row17, "│ kopieren Sie sie in dieses Directory.       │",
                 "│                                  <RETURN>   │", kBottom}));
    expectAttrs(boxAttrs(kFramed));
  }
  // A short name is followed by "_" up to the end of the field.
  showTitle(rt);
  BoundedText<30> shortName = "FD.BIN";
  showBinMissing(rt, shortName);
  std::vector<std::string> page = virt::pageText();
  // page[13] is row 14. The position is searched for rather than counted, because frame characters
  // take several bytes in the text. Six characters and four underscores make up the ten cells of
  // the field.
  EXPECT_EQ(page[13].substr(page[13].find("FD.BIN"), 10), "FD.BIN____");
  // The underscores are for display and do not get into the caller's text.
  EXPECT_EQ(shortName.view(), "FD.BIN");
}

TEST_F(Screens, ModeMismatchBox) {
  BoundedText<4> mode = "CW", listingMode = "PH";
  showModeMismatch(rt, mode, listingMode);
  std::string full = repeated("█", 47);
  std::string empty = "▌                                             ▐";
  expectChars(
      withBox({full, empty, "▌  Zu dieser Zeit wird das CW-Log             ▐",
               "▌  abgerechnet. Es liegt aber ein PH-Log      ▐",
               "▌  vor. Bitte korrigieren.                    ▐", empty, empty,
               "▌                                  <RETURN>   ▐", full}));
  // This box is drawn with block characters and has no separate edge colour, hence kBlock.
  expectAttrs(boxAttrs(kBlock));
  // An empty mode shows the underscores.
  showTitle(rt);
  BoundedText<4> none;
  showModeMismatch(rt, mode, none);
  // Index 14 is row 15, the fourth row of the box. The empty mode leaves two underscores, one for
  // each cell of the field.
  EXPECT_NE(virt::pageText()[14].find("ein __-Log"), std::string::npos);
}

TEST_F(Screens, ListingFaultyBox) {
  BoundedText<30> name = "FDCW26.ALL";
  BoundedText<4> number = "7";
  // The number goes into a field of four cells, columns 59 to 62 of row 16. One digit leaves three
  // of them empty, and the full stop follows in column 64.
  showListingFaulty(rt, name, number);
  expectChars(
      withBox({kTop, "│ Die Datei                                   │",
               "│             FDCW26.ALL                      │",
               "│ ist fehlerhaft. Bitte achten Sie dort auf   │",
               "│ den Hinweis \"NOT EUROPE\" bei QSO-Nr. 7    . │",
               "│ Fehlerursache kann sein, daß der zugehörige │",
               "│ Prefix nicht in den CTY-Files vorhanden ist.│",
               "│                                  <RETURN>   │", kBottom}));
  expectAttrs(boxAttrs(kFramed));
  // The cells after the digit are character 255, which look blank.
  EXPECT_EQ(virt::cellChar(59, 16), '7');
  EXPECT_EQ(virt::cellChar(60, 16), 255);
  EXPECT_EQ(virt::cellChar(62, 16), 255);
}

TEST_F(Screens, StatusScreenOverTheTitle) {
  RunContext run;
  // This test runs on its own runtime instead of rt, so the title is shown through it before the
  // status.
  FormRuntime forms;
  showTitle(forms);
  // The blanks after the callsign and before the status line are there to be trimmed by
  // showStatus, which is checked further down.
  run.contest.callsign = "DL0ABC        ";
  run.contest.mode = "CW";
  run.contest.firstDay = "06.06.26";
  run.summaries[2].statusLine = "   20 Meter: 123";
  run.statusText = "Reading CQWW.CTY........";
  showStatus(forms, run, run.contest.firstDay, true);

  std::vector<std::string> rows = titleRows();
  rows[11] =
      overlay(rows[11], 10,
              "Callsign: DL0ABC            Mode: CW        Datum: 06.06.26");
  // The third summary appears in row 16, and its text starts in column 10 once the leading blanks
  // are gone.
  rows[15] = overlay(rows[15], 10, "20 Meter: 123");
  rows[20] = overlay(rows[20], 9, "Reading CQWW.CTY........");
  expectChars(rows);
  // The inner area has 113 in the title as well, so the status screen must leave every attribute
  // as it was.
  expectAttrs([](int c, int r) -> uint8_t {
    if (r >= 11 && r <= 22 && c >= 7 && c <= 74) return 113;
    return titleAttr(c, r);
  });
  // Texts come back without their blanks.
  EXPECT_EQ(run.contest.callsign.view(), "DL0ABC");
  EXPECT_EQ(run.summaries[2].statusLine.view(), "20 Meter: 123");
  // The empty parts of the fields are character 255.
  EXPECT_EQ(virt::cellChar(26, 12), 255);
  EXPECT_EQ(virt::cellChar(33, 12), 255);
  EXPECT_EQ(virt::cellChar(10, 14), 255);

  // Without the frame only the ten fields change.
  std::vector<uint8_t> before(platform::textPage(),
                              platform::textPage() + platform::kPageBytes);
  // The new text is shorter than the one on the screen, so the old remainder has to be cleared.
  // The other fields are drawn from texts that the first call has trimmed and must look the same.
  run.statusText = "x";
  showStatus(forms, run, run.contest.firstDay, false);
  for (int i = 0; i < platform::kPageBytes; ++i) {
    // Each cell has two bytes, character and attribute. Byte 3216 is cell 1608, which gives row
    // 1608 / 80 + 1 = 21 and column 1608 % 80 + 1 = 9, the start of the status text.
    int cell = i / 2, r = cell / 80 + 1, c = cell % 80 + 1;
    // The 64 cells of the status text, columns 9 to 72, are the ones allowed to change.
    if (r == 21 && c >= 9 && c < 9 + 64) continue;
    ASSERT_EQ(platform::textPage()[i], before[i])
        << "column " << c << ", row " << r;
  }
  EXPECT_EQ(virt::cellChar(9, 21), 'x');
  // The cell that held the second letter of "Reading" is now filler.
  EXPECT_EQ(virt::cellChar(10, 21), 255);
}
