// The screens are composed with the screen layer and their variable texts
// drawn as inactive display fields, so no key is read here.
#include "screen/screens/screens.h"

#include <string>

#include "common/cp437.h"
#include "screen/runtime/forms.h"

namespace {

// A text-mode attribute byte holds the background in its high four bits and the foreground in its
// low four: kCyanOnBlue is 1 * 16 + 3 = 19, kBlueOnGrey is 7 * 16 + 1 = 113. kShadow has
// background 0, so a shadowed cell goes black behind dark grey text.
constexpr uint8_t kShadow = 8;
constexpr uint8_t kCyanOnBlue = 19;
constexpr uint8_t kLightCyanOnBlue = 27;
constexpr uint8_t kWhiteOnBlue = 31;
constexpr uint8_t kBlueOnGrey = 113;

// Cell number on the 80-column screen, rows and columns counted from 1: column 20 of row 12 is 11
// * 80 + 20 = 900, and one row down adds 80. Nothing is range-checked; column 81 would be column 1
// of the next row.
int position(int column, int row) { return (row - 1) * 80 + column; }

std::string repeat(std::string_view piece, int times) {
  std::string s;
  for (int i = 0; i < times; ++i) s += piece;
  return s;
}

std::string char255(int n) {
  return std::string(n, static_cast<char>(kChar255));
}

// The title screen, row by row.
std::string titleRow(int row) {
  const std::string bar = cp437("│");
  const std::string inner = bar + blanks(4);
  // Each row has to fill exactly 80 cells, since showTitle writes it from column 1. Row 1 is 22
  // cells of text, 57 of line and a corner; row 4 has 31 + 13 + 34 = 78 between its bars. A
  // changed text needs its blanks adjusted.
  switch (row) {
    case 1:
      return cp437("╒═══ TAVO Version 3.3 ") + repeat(cp437("═"), 57) +
             cp437("╕");
    case 4:
      return bar + blanks(31) + "Postprozessor" + blanks(34) + bar;
    case 5:
      return bar + blanks(18) +
             cp437("CT(VENK) WAE ───> IARU-Region 1 Fieldday") + blanks(20) +
             bar;
    case 10:
      return inner + cp437("┌") + repeat(cp437("─"), 68) + cp437("┐") +
             blanks(4) + bar;
    case 23:
      return inner + cp437("└") + repeat(cp437("─"), 68) + cp437("┘") +
             blanks(4) + bar;
    case 25:
      return cp437("╘") + repeat(cp437("═"), 78) + cp437("╛");
    default:
      // Sides of the inner frame, whose top and bottom edges are rows 10 and 23.
      if (row >= 11 && row <= 22) {
        return inner + bar + blanks(68) + bar + blanks(4) + bar;
      }
      return bar + blanks(78) + bar;
  }
}

// Cells of one row from column first to column last.
void paintRow(ScreenState& s, int row, int first, int last, uint8_t attribute) {
  // Both ends are painted, hence the + 1: columns 67 to 68 are two cells, and first equal to last
  // is one.
  paintAttr(s, position(first, row), last - first + 1, attribute);
}

// A rectangle: its outer rows and columns in frame, the cells inside in
// inside.
void paintFrame(ScreenState& s, int top, int bottom, int left, int right,
                uint8_t frame, uint8_t inside) {
  paintRow(s, top, left, right, frame);
  // Only the rows strictly between the edges. The inside is right - left - 1 cells wide, so right
  // has to be at least left + 2.
  for (int row = top + 1; row < bottom; ++row) {
    paintRow(s, row, left, left, frame);
    paintRow(s, row, left + 1, right - 1, inside);
    paintRow(s, row, right, right, frame);
  }
  paintRow(s, bottom, left, right, frame);
}

// plain and block give the whole box one attribute; framed colors the border apart from the
// inside.
enum class BoxStyle { plain, framed, block };

// A display field of a box or the status screen.
struct FieldSpot {
  int column;
  int row;
  int length;
};

// Draws a message box of 47 by 9 cells, columns 20 to 66 and rows 12 to 20. The array reference
// makes the compiler insist on nine rows, but nothing checks their width: each must be 47 cells to
// match the painted area. Variable texts come afterwards, through showBoxFields.
void drawBox(FormRuntime& rt, const std::string (&rows)[9], BoxStyle style) {
  ScreenState& s = rt.screen;
  openScreen(s, false);
  // 900 is column 20 of row 12, so rows[k] stands on screen row 12 + k; a field on row 14 belongs
  // to rows[2].
  for (int k = 0; k < 9; ++k) putText(s, 900 + 80 * k, rows[k]);
  switch (style) {
    case BoxStyle::plain:
      for (int row = 12; row <= 20; ++row)
        paintRow(s, row, 20, 66, kWhiteOnBlue);
      break;
    case BoxStyle::block:
      for (int row = 12; row <= 20; ++row)
        paintRow(s, row, 20, 66, kBlueOnGrey);
      break;
    case BoxStyle::framed:
      paintFrame(s, 12, 20, 20, 66, kCyanOnBlue, kBlueOnGrey);
      break;
  }
  // The shadow lies outside the box, shifted one row down and two columns right: it begins at row
  // 13 on the side and at column 22 below.
  for (int row = 13; row <= 20; ++row) paintRow(s, row, 67, 68, kShadow);
  paintRow(s, 21, 22, 68, kShadow);
  showScreen(s);
}

// The callers count slots from 1 and pass runForm the number of the last one. Position and length
// are narrowed to a byte, which fits anything on an 80-column screen.
void setField(FormRuntime& rt, int slot, const FieldSpot& spot,
              std::string_view text) {
  FormField& f = rt.fields[slot];
  f.column = static_cast<uint8_t>(spot.column);
  f.row = static_cast<uint8_t>(spot.row);
  f.length = static_cast<uint8_t>(spot.length);
  f.fieldType = 'S';
  f.text = text;
}

// Draws two texts of a box as fields and hands them back as the form left
// them.
template <int A, int B>
void showBoxFields(FormRuntime& rt, uint8_t fill, const FieldSpot& first,
                   BoundedText<A>& one, const FieldSpot& second,
                   BoundedText<B>& two) {
  // Both slots have to be filled before runForm and read back after it, as the texts travel
  // through rt.fields. The two variables may have different bounds, such as 30 for a file name and
  // 4 for a QSO number, hence two template parameters.
  rt.fillChar = fill;
  setField(rt, 1, first, one.view());
  setField(rt, 2, second, two.view());
  runForm(rt, 2);
  one = rt.fields[1].text;
  two = rt.fields[2].text;
}

std::string framedTop() {
  return cp437("┌─────────────────────────────────────────────┐");
}
std::string framedBottom() {
  return cp437("└─────────────────────────────────────────────┘");
}
std::string framedEmpty() {
  return cp437("│                                             │");
}

// The rows of the boxes for a missing listing or binary log; row 16 and 17
// name the file kind.
void showFileMissing(FormRuntime& rt, BoundedText<30>& fileName,
                     const char* row16, const char* row17) {
  // The callers pass row16 and row17 unconverted. row17 must have its ten underscores start at
  // column 48, where the second field is placed.
  const std::string rows[9] = {
      framedTop(),
      cp437("│ Die Datei                                   │"),
      cp437("│             __________                      │"),
      cp437("│ ist in diesem Directory nicht vorhanden.    │"),
      cp437(row16),
      cp437(row17),
      cp437("│ kopieren Sie sie in dieses Directory.       │"),
      cp437("│                                  <RETURN>   │"),
      framedBottom()};
  drawBox(rt, rows, BoxStyle::framed);
  // The name is shown twice and both fields are written back. The copy receives the second one, so
  // fileName is set once, from the first field.
  BoundedText<30> again = fileName;
  showBoxFields(rt, '_', {34, 14, 10}, fileName, {48, 17, 10}, again);
}

}  // namespace

void showTitle(FormRuntime& rt) {
  // Only this screen calls initForms; the others take rt as already set up.
  initForms(rt);
  ScreenState& s = rt.screen;
  openScreen(s, true);
  for (int row = 1; row <= 25; ++row)
    putText(s, position(1, row), titleRow(row));
  // The full-screen frame has to be painted first: it covers all 25 rows and 80 columns, and the
  // title line, banner, shadows and inner frame then replace parts of it. Painted last, it would
  // wipe out their colors.
  paintFrame(s, 1, 25, 1, 80, kLightCyanOnBlue, kBlueOnGrey);
  paintRow(s, 1, 5, 22, kWhiteOnBlue);
  for (int row = 3; row <= 6; ++row) paintRow(s, row, 18, 61, kWhiteOnBlue);
  for (int row = 4; row <= 6; ++row) paintRow(s, row, 62, 63, kShadow);
  paintRow(s, 7, 20, 63, kShadow);
  paintFrame(s, 10, 23, 6, 75, kCyanOnBlue, kBlueOnGrey);
  showScreen(s);
}

void showStatus(FormRuntime& rt, RunContext& run, BoundedText<8>& day,
                bool redrawFrame) {
  // Without redrawFrame only the fields are refreshed, so the labels and the background must still
  // be on the screen from an earlier call.
  if (redrawFrame) {
    ScreenState& s = rt.screen;
    openScreen(s, false);
    // 890 is column 10 of row 12. "Callsign: " takes ten cells, so the first gap begins at column
    // 20, the next at 44 and the last at 61, just as the first three kSpots say. A longer label
    // would shift the gaps away from their fields.
    putText(s, 890,
            "Callsign: " + char255(14) + "    Mode: " + char255(4) +
                "      Datum: " + char255(8));
    // 807 is column 7 of row 11; twelve strips of 68 cells cover rows 11 to 22 up to column 74,
    // around all ten fields.
    for (int k = 0; k <= 11; ++k) paintAttr(s, 807 + 80 * k, 68, kBlueOnGrey);
    showScreen(s);
  }
  rt.fillChar = kChar255;
  // Column, row and length, with slot n at kSpots[n - 1]. The last band line starts one column
  // earlier than the others, yet all six end at column 71: 10 + 62 - 1 and 9 + 63 - 1.
  static constexpr FieldSpot kSpots[10] = {
      {20, 12, 14}, {44, 12, 4},  {61, 12, 8},  {10, 14, 62}, {10, 15, 62},
      {10, 16, 62}, {10, 17, 62}, {10, 18, 62}, {9, 19, 63},  {9, 21, 64}};
  setField(rt, 1, kSpots[0], run.contest.callsign.view());
  setField(rt, 2, kSpots[1], run.contest.mode.view());
  setField(rt, 3, kSpots[2], day.view());
  // Bands use slots 4 to 9, which fits only while kBands is 6: a seventh would take slot 10, which
  // belongs to the status text.
  for (int band = 0; band < kBands; ++band) {
    setField(rt, 4 + band, kSpots[3 + band],
             run.summaries[band].statusLine.view());
  }
  setField(rt, 10, kSpots[9], run.statusText.view());
  runForm(rt, 10);
  // The form's version replaces the run's own texts, so a call can change run and day although it
  // only displays them.
  run.contest.callsign = rt.fields[1].text;
  run.contest.mode = rt.fields[2].text;
  day = rt.fields[3].text;
  for (int band = 0; band < kBands; ++band) {
    run.summaries[band].statusLine = rt.fields[4 + band].text;
  }
  run.statusText = rt.fields[10].text;
}

void showDateMissing(FormRuntime& rt) {
  const std::string rows[9] = {
      framedTop(),
      framedEmpty(),
      cp437("│  Das System-Datum ist nicht vorhanden.      │"),
      cp437("│  Bitte eingeben mit Hilfe des               │"),
      cp437("│  DOS-Befehls \"Date\".                        │"),
      framedEmpty(),
      framedEmpty(),
      cp437("│                              <RETURN>       │"),
      framedBottom()};
  drawBox(rt, rows, BoxStyle::plain);
}

void showListingFaulty(FormRuntime& rt, BoundedText<30>& fileName,
                       BoundedText<4>& qsoNumber) {
  const std::string bar = cp437("│");
  // The gaps must meet the two fields: rows[2] opens its ten cells at 20 + 1 + 13 = 34, and the
  // text before the QSO number in rows[4] ends at column 58, so that field starts at 59.
  const std::string rows[9] = {
      framedTop(),
      cp437("│ Die Datei                                   │"),
      bar + blanks(13) + char255(10) + blanks(22) + bar,
      cp437("│ ist fehlerhaft. Bitte achten Sie dort auf   │"),
      cp437("│ den Hinweis \"NOT EUROPE\" bei QSO-Nr. ") + char255(4) +
          cp437(" . │"),
      cp437("│ Fehlerursache kann sein, daß der zugehörige │"),
      cp437("│ Prefix nicht in den CTY-Files vorhanden ist.│"),
      cp437("│                                  <RETURN>   │"),
      framedBottom()};
  drawBox(rt, rows, BoxStyle::framed);
  showBoxFields(rt, kChar255, {34, 14, 10}, fileName, {59, 16, 4}, qsoNumber);
}

void showModeMismatch(FormRuntime& rt, BoundedText<4>& mode,
                      BoundedText<4>& listingMode) {
  const std::string full = repeat(cp437("█"), 47);
  const std::string empty =
      cp437("▌                                             ▐");
  const std::string rows[9] = {
      full,
      empty,
      cp437("▌  Zu dieser Zeit wird das __-Log             ▐"),
      cp437("▌  abgerechnet. Es liegt aber ein __-Log      ▐"),
      cp437("▌  vor. Bitte korrigieren.                    ▐"),
      empty,
      empty,
      cp437("▌                                  <RETURN>   ▐"),
      full};
  drawBox(rt, rows, BoxStyle::block);
  // The order carries the meaning: the first text is the mode being scored, the second the mode of
  // the log that was found. Swapped, the message would say the opposite.
  showBoxFields(rt, '_', {47, 14, 2}, mode, {54, 15, 2}, listingMode);
}

void showBinMissing(FormRuntime& rt, BoundedText<30>& fileName) {
  showFileMissing(rt, fileName,
                  "│ Bitte benennen Sie die WAE- .BIN-Datei      │",
                  "│ \"Contestname\".BIN um in   __________  und   │");
}

void showListingMissing(FormRuntime& rt, BoundedText<30>& fileName) {
  // ".ALL" is as long as ".BIN", so the gap in row 17 stays at column 48.
  showFileMissing(rt, fileName,
                  "│ Bitte benennen Sie die WAE-Ergebnis-Datei   │",
                  "│ \"Contestname\".ALL um in   __________  und   │");
}

void showConverterMissing(FormRuntime& rt) {
  const std::string rows[9] = {
      framedTop(),
      cp437("│ Die Datei                                   │"),
      cp437("│              BZK.EXE                        │"),
      cp437("│ ist in diesem Directory nicht vorhanden.    │"),
      cp437("│ Kopieren Sie bitte die mitgelieferte        │"),
      cp437("│ Version dieser Datei in dieses Directory.   │"),
      framedEmpty(),
      cp437("│                              <RETURN>       │"),
      framedBottom()};
  // The file name is part of the row text, so no field is run and nothing is handed back.
  drawBox(rt, rows, BoxStyle::plain);
}

void showCountryFileMissing(FormRuntime& rt) {
  const std::string rows[9] = {
      framedTop(),
      cp437("│ Die Datei                                   │"),
      cp437("│               FD.CTY                        │"),
      cp437("│ ist in diesem Directory nicht vorhanden.    │"),
      cp437("│ Kopieren Sie bitte die neuste Version       │"),
      cp437("│ der ORIGINAL-Version von CQWW.CTY (VENK)    │"),
      cp437("│ in dieses Directory und nennen Sie sie      │"),
      cp437("│ FD.CTY .                     <RETURN>       │"),
      framedBottom()};
  drawBox(rt, rows, BoxStyle::plain);
}
