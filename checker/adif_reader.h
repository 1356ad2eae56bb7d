// ADIF 3 logs: fields <NAME:LENGTH[:TYPE]> followed by LENGTH bytes of
// data, names in any case; an optional header of free text and fields ends
// with <EOH>, and each record ends with <EOR>.
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "checker/log.h"

/// True when text holds an <EOH> or an <EOR> (in any case).
bool looksLikeAdif(std::string_view text);

/// Reads an ADIF log. Of each record: CALL, QSO_DATE, TIME_ON (its first
/// four digits), BAND (160m to 10m; another band is none of the six) or
/// else FREQ in MHz, MODE, RST_SENT, RST_RCVD, STX or STX_STRING, SRX_STRING
/// or SRX. The own call is STATION_CALLSIGN, else OPERATOR, of the first
/// record. A record without CALL, QSO_DATE, TIME_ON, or both BAND and
/// FREQ, or whose date or time does not read, is malformed; so are fields
/// after the last <EOR>, which no <EOR> closes. The bytes become the log's
/// file bytes (fewer than kMaxLogFileBytes).
ContestLog readAdif(FileView bytes);
/// readAdif of a text held in memory.
inline ContestLog readAdif(std::string text) {
  return readAdif(viewOfText(std::move(text)));
}
