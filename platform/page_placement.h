// Where the 80 by 25 text page stands in a terminal of any size: centred in
// a larger one, from its first row in one of 24 rows (the bottom frame left
// out), and not at all in a smaller one, which shows a notice of the size
// needed instead.
#pragma once

#include <string>
#include <vector>

namespace platform::internal {

/// The smallest terminal that shows the page: its 25th row, the bottom
/// frame, may be left out.
constexpr int kLeastColumns = 80;
constexpr int kLeastRows = 24;

/// Where the page stands in a terminal. Terminal columns and rows count
/// from 0.
struct PagePlacement {
  bool shown;  ///< the page is drawn; false: the notice stands instead
  int left;    ///< the terminal column of the page's first column
  int top;     ///< the terminal row of the page's first row
  int rows;    ///< how many of the page's rows are drawn, from its first
  bool operator==(const PagePlacement&) const = default;
};

/// The page's place in a terminal of width columns by height rows: its top
/// left corner at column (width - 80) / 2 and row (height - 25) / 2, rounded
/// down, and at row 0 with 24 rows drawn where the terminal has exactly 24.
PagePlacement placePage(int width, int height);

/// One line of the notice, where it stands in the terminal.
struct NoticeLine {
  int column;        ///< terminal column of its first character, from 0
  int row;           ///< terminal row, from 0
  std::string text;  ///< ASCII, at most the terminal's width
  bool operator==(const NoticeLine&) const = default;
};

/// The notice of a terminal of width columns by height rows, too small for
/// the page: what size it needs and what size it has, broken into lines that
/// fit (after its phrases where it can, else between words, a word wider
/// than the terminal cut), each line centred and the lines together centred
/// from top to bottom; lines beyond the terminal's last row are left out.
std::vector<NoticeLine> smallTerminalNotice(int width, int height);

}  // namespace platform::internal
