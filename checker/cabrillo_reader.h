// Cabrillo 3.0 logs: header lines "TAG: value", QSO lines "QSO:" followed by
// fields separated by blanks or tabs (frequency in kHz, mode, date
// YYYY-MM-DD, time HHMM, sent call, RST and serial, received call, RST and
// serial, an optional transmitter), ended by END-OF-LOG. Lines end with
// CR LF, LF or a lone CR.
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "checker/log.h"

/// True when the first line of text that is not blank begins with
/// "START-OF-LOG:" in any case.
bool isCabrillo(std::string_view text);

/// Reads a Cabrillo log. The own call and station kind are those of the
/// header's CALLSIGN and CATEGORY-STATION lines (takeHeaderStation). A QSO
/// line of fewer than ten fields, or with a date or time that does not
/// read, is a malformed QSO. X-QSO lines are kept as the log's unclaimed
/// QSOs. The log ends at END-OF-LOG, but QSO lines after it are read as
/// QSOs of the log too, with a note "after-end" of their count; the other
/// lines after it are passed over. The bytes become the log's file bytes
/// (fewer than kMaxLogFileBytes).
ContestLog readCabrillo(FileView bytes);
/// readCabrillo of a text held in memory.
inline ContestLog readCabrillo(std::string text) {
  return readCabrillo(viewOfText(std::move(text)));
}
