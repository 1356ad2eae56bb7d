// The paper forms of the entry: the six band log sheets and the summary
// sheet, in TAVO's layouts and under TAVO's names, written by TAVO's own
// sheet writers from the checked QSOs.
#pragma once

#include <string>
#include <vector>

#include "checker/rules.h"
#include "reports/sheet_files.h"

/// The seven sheets of the checked entry (see writeSheets), as files.
std::vector<SheetFile> entrySheets(const CheckResult& result,
                                   const CountryTable& countries);

/// The names of the seven sheets of the entry, as writeSheets names them.
std::vector<std::string> entrySheetNames(const Entry& entry);

/// Writes FD<mode><yy>.10 ... .160 and FD<mode><yy>.SUM into dir. Each
/// band's sheet holds the QSOs that passed every check before the
/// duplicate check, in log order, duplicates as "doppelt" rows; the
/// multiplier column shows the entity's main prefix on the QSO that first
/// counts it on that band; each row the QSO's own date. False, with error
/// naming the file, when a file cannot be written, or naming dir when
/// another run holds its lock (saveSheets); no file is then left half
/// written.
bool writeSheets(const std::string& dir, const CheckResult& result,
                 const CountryTable& countries, std::string& error);
