// The paged log sheet of one band: FD<mode><yy>.<band>. The layout is
// composed from plain inputs (the contest data, the rows of a BandTable and
// the band), so any program that has rows can print the sheet; TAVO's run
// step (run/sheet_steps.h) writes the BandTable that the band pass of that
// band has just left.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "common/bounded_text.h"
#include "context/sheet_records.h"

/// The whole log sheet of table's rows for band ("10" to "160"), as its file
/// holds it: lines ended by CR LF, each page's last line by a form feed.
/// contest gives callsign (printed as it stands), mode (the sent report) and
/// firstDay and secondDay; a row with a date of its own prints that date,
/// any other the contest day of its hour. rowDate is the date printed last:
/// it is read and updated, so it carries over from sheet to sheet.
std::string bandSheetText(const ContestData& contest, const BandTable& table,
                          std::string_view band, BoundedText<8>& rowDate);

/// The sheet as bandSheetText composes it, a page at a time: each page is
/// appended to sheet, then pageDone(sheet) is called, which may write out
/// and clear what sheet holds.
void composeBandSheet(const ContestData& contest, const BandTable& table,
                      std::string_view band, BoundedText<8>& rowDate,
                      std::string& sheet,
                      const std::function<void(std::string&)>& pageDone);
