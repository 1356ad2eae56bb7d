// The text helpers of the form runtime, shared by the form display and the
// field editor: trimming, justifying and decimal alignment of a field's
// text, the date form DD.MM.YYYY, and writing a field's text to the console.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/bounded_text.h"

using FieldText = BoundedText<80>;

/// The first 80 characters of t without leading and trailing blanks.
FieldText trimText(std::string_view t);
/// Writes s at the console cursor, fillChar for its outer blanks.
void writeFieldText(uint8_t fillChar, std::string_view s);
/// A one-character text gets a "0" in front.
void padTwoDigits(std::string& t);
/// The text becomes DD.MM.YYYY as far as its parts allow.
void normaliseDate(std::string& t);

/// Decimal alignment of a type 'R' field text with d places.
void alignDecimals(std::string& s, int decimals);
void rightJustify(std::string& s);
void leftJustify(std::string& s);
