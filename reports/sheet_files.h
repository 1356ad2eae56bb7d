// The seven sheets of a contest as files: their names and bytes, and a
// writer that puts them into a directory and reports a failure to its
// caller instead of ending the process. For a program that prints TAVO's
// forms from rows of its own; TAVO writes each sheet as its run goes on.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "common/bands.h"
#include "context/sheet_records.h"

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

/// Writes each file (at most seven) into the directory dir under its name,
/// replacing a file of that name, as one set (reports/sheet_set.h): dir holds
/// either its earlier files or all the new ones. It works under TAVO's lock
/// on dir, taken first and given up at the end; with the lock it sweeps the
/// temporary sheet files of a killed run out of dir. Gives "" on success;
/// else one line, with no temporary file left: "DIR: another run is working
/// in this directory" when the lock is held, or the file and the system's
/// reason ("cannot write DIR/NAME: No space left on device"). A signal that
/// ends the process meanwhile removes the temporary files too.
std::string saveSheets(const std::string& dir,
                       const std::vector<SheetFile>& files);
