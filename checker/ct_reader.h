// A CT contest directory as a log: the QSO lines of the six bands of the
// printed listing FD<mode><yy>.ALL, read as TAVO's band pass reads them,
// with the whole long calls and four-digit received serials that the binary
// log FD<mode><yy>.BIN holds (through the converter's line format and
// TAVO's correction lists), and the date and time of each QSO.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "checker/log.h"
#include "checker/rules.h"

/// True when name is FD<mode><yy>.ALL (any case) for mode CW or PH.
bool isCtListingName(std::string_view name);

/// Reads the one contest of directory dir. The own call is the listing
/// header's. A QSO's date and time come from the binary log's record of
/// the same QSO number when its time stamp is not 0, else from the
/// listing's time on the contest day of its hour (15 to 23 the Saturday, 0
/// to 14 the Sunday) of year (when 0, 19yy for yy from 90, else 20yy).
/// False, with error naming the file, when the directory holds no listing
/// or several, when a file is missing or cannot be read, or when a name is
/// there in two spellings (FDCW26.BIN and FDCW26.bin).
bool readCtDirectory(const std::string& dir, int year, ContestLog& log,
                     std::string& error);

/// The files of the directory dir that readCtDirectory reads, as paths
/// "dir/NAME": each listing FD<mode><yy>.ALL and the binary log
/// FD<mode><yy>.BIN of its contest, in every spelling of the name that is
/// there.
struct CtInputs {
  std::vector<std::string> listings;    ///< the listings
  std::vector<std::string> binaryLogs;  ///< the binary logs
};
CtInputs ctDirectoryInputs(const std::string& dir);

/// The same over the two files' contents, for the contest part that the
/// listing's name says (CW or PH); each QSO's mode is logged as "CW" or
/// "PH". The listing's lines end as in TAVO's DOS text files (context/
/// text_file.h), or at each LF when it holds no CR at all. A binary log that
/// does not match the listing is a note of reason "binary-log" in the log: one
/// without a complete record, one with fewer records than the listing has QSOs,
/// and one whose records with a time stamp mostly lie in the month of the other
/// part.
ContestLog readCtContest(std::string_view listing, std::string_view binaryLog,
                         ContestPart part, int year);
