// Where the text page stands in terminals of other sizes than 80 by 25, and
// the notice of a terminal that is too small; the expected places are worked
// out by hand from the rules of platform/page_placement.h.
#include "platform/page_placement.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace platform::internal {
// A notice line in a failure's message.
void PrintTo(const NoticeLine& line, std::ostream* out) {
  *out << line.column << "," << line.row << " \"" << line.text << "\"";
}
}  // namespace platform::internal

namespace {

using platform::internal::NoticeLine;
using platform::internal::PagePlacement;
using platform::internal::placePage;
using platform::internal::smallTerminalNotice;

TEST(PagePlacement, CentredInLargerTerminalsAndLeftOutInSmallerOnes) {
  struct Case {
    int columns;
    int rows;
    PagePlacement placement;
  };
  const Case cases[] = {
      {80, 25, {true, 0, 0, 25}},   {120, 40, {true, 20, 7, 25}},
      {121, 26, {true, 20, 0, 25}}, {81, 27, {true, 0, 1, 25}},
      {80, 24, {true, 0, 0, 24}},   {100, 24, {true, 10, 0, 24}},
      {79, 25, {false, 0, 0, 0}},   {80, 23, {false, 0, 0, 0}},
      {200, 23, {false, 0, 0, 0}},  {60, 20, {false, 0, 0, 0}},
      {0, 0, {false, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(placePage(c.columns, c.rows), c.placement)
        << c.columns << " x " << c.rows;
  }
}

TEST(PagePlacement, TheNoticeIsBrokenToFitAndCentred) {
  struct Case {
    int columns;
    int rows;
    std::vector<NoticeLine> lines;
  };
  const Case cases[] = {
      {79,
       23,
       {{4, 11,
         "Das Fenster ist zu klein: TAVO braucht 80 x 24 Zeichen, es hat "
         "79 x 23."}}},
      {60,
       20,
       {{2, 9, "Das Fenster ist zu klein: TAVO braucht 80 x 24 Zeichen,"},
        {22, 10, "es hat 60 x 20."}}},
      {30,
       10,
       {{2, 3, "Das Fenster ist zu klein:"},
        {0, 4, "TAVO braucht 80 x 24 Zeichen,"},
        {7, 5, "es hat 30 x 10."}}},
      // Phrases wider than the terminal break between words; the lines
      // below the last row are left out.
      {20,
       3,
       {{1, 0, "Das Fenster ist zu"},
        {7, 1, "klein:"},
        {0, 2, "TAVO braucht 80 x 24"}}},
      // A word wider than the terminal is cut.
      {5, 2, {{1, 0, "Das"}, {0, 1, "Fenst"}}},
      {1, 1, {{0, 0, "D"}}},
      {0, 5, {}},
      {10, 0, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(smallTerminalNotice(c.columns, c.rows), c.lines)
        << c.columns << " x " << c.rows;
  }
}

}  // namespace
