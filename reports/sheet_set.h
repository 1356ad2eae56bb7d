// The seven sheets of a contest written as one set, for TAVO and fdcheck
// alike. Each is written under a temporary name beside its own
// (".FDCW26.10.tavo-new" for FDCW26.10), and all take their own names
// together, only once every one is written; so the directory holds either
// the earlier set or the new one, never a mix. A failure is given back as a
// value and the caller decides what becomes of it. Until the set is given
// up, an end-of-run hook removes its temporary files at every end of the
// process, one by a signal included; those of a killed run are left for the
// next run's sweep. Renaming replaces a link of a sheet's name instead of
// writing through it.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "context/sheet_records.h"

/// What became of a step on a set.
struct SheetResult {
  int error = 0;   ///< the errno value of the failure; 0: no failure
  int sheet = -1;  ///< the set's entry of the sheet the step was on
};

/// Makes set an empty set of sheets for the directory dir ("" for the
/// current one).
void startSheetSet(SheetSet& set, const std::string& dir);

/// Creates the temporary file of the sheet name (without the directory) as a
/// new file, never one that a link leads to, opens it for writing into file
/// and adds the sheet to set (at most SheetSet::kCapacity sheets). A
/// directory in place of the sheet, which the sheet could not replace, is
/// EISDIR. The first call on set puts its removing hook into the end-of-run
/// chain.
SheetResult createSheetFile(SheetSet& set, std::string_view name,
                            std::FILE*& file);

/// Gives every sheet of set its own name, all or none (platform::renameAll);
/// a directory that took a sheet's name fails (EISDIR) before any sheet is
/// renamed. Each temporary file is flushed to the disk before the renames,
/// the directory after them. After a failure the temporary files are still
/// there.
SheetResult commitSheetSet(SheetSet& set);

/// Removes the temporary files of set that are still there, empties it and
/// takes its hook off the end-of-run chain: for a set that ends before the
/// process does.
void endSheetSet(SheetSet& set);

/// Removes from the directory dir ("" for the current one) the temporary
/// sheet files, of any contest part and year, that a killed run left.
void removeStraySheets(const std::string& dir);
