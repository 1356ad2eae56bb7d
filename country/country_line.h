// One line of the country file FD.CTY: fields separated by colons (name, CQ
// zone, ITU zone, further fields) and the prefix list at the end of the line,
// separated by "," and closed by ";". A line adds its prefixes to one of the
// two lists the callsign classifier works with, or to none.
#pragma once

#include <string_view>

#include "context/run_context.h"

/// True for the CQ zones of European lines: 14, 15, 16, 20 and 40.
bool isEuropeZone(std::string_view zone);

/// True for the CQ zones of look-alike lines: 17, 21 and 33.
bool isLookAlikeZone(std::string_view zone);

/// True when text holds the capital letters "AS" or "NA", which keep a line
/// of a European zone out of Europe.
bool namesOtherContinent(std::string_view text);

/// Adds the prefixes of one line of the country file: a line of the CQ zones
/// 14, 15, 16, 20 and 40 that holds neither "AS" nor "NA" to europe, a line of
/// the zones 17, 21 and 33 to lookAlike. A line with fewer than three colons
/// in columns 1 to 50, or with no "," or ";" after its third colon, adds
/// nothing; nothing is carried from one line to the next.
void readCountryLine(PrefixList& europe, PrefixList& lookAlike,
                     std::string_view line);
