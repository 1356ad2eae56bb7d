// The seven sheets of a contest as files: their names and bytes, and a
// writer that puts them into a directory and reports a failure to its
// caller instead of ending the process. For a program that prints TAVO's
// forms from rows of its own; TAVO writes each sheet as its run goes on.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "context/run_context.h"

/// Appends text and CR LF to a sheet's bytes.
inline void addLine(std::string& sheet, std::string_view text) {
  sheet.append(text);
  sheet.append("\r\n");
}

/// One sheet file.
struct SheetFile {
  std::string name;  ///< FD<mode><yy>.<band> or FD<mode><yy>.SUM
  std::string text;  ///< its bytes, as the file holds them
};

/// The six band sheets (in the run's order 10 to 160, tables[0] the 10 m
/// band) and the summary sheet of a contest. contest gives callsign, mode,
/// year and the contest days; the sheets print a row's own date where it has
/// one. summaries are the bands' figures in the same order.
std::vector<SheetFile> contestSheets(
    const ContestData& contest, const std::array<BandTable, kBands>& tables,
    const std::array<BandSummary, kBands>& summaries);

/// Writes each file into the directory dir under its name, replacing a file
/// of that name. Each goes to a temporary file in dir first; all take their
/// names together once every one is written (platform::renameAll), so dir
/// holds either its earlier files or all the new ones. Gives "" on success;
/// on a failure it removes the temporary files and gives one line naming the
/// file and the system's reason ("cannot write DIR/NAME: No space left on
/// device"). A signal that ends the process meanwhile removes them too.
std::string saveSheets(const std::string& dir,
                       const std::vector<SheetFile>& files);
