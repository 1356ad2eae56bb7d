/*
 * Reworks field text in place for drawing, editing and the date check. The justifying and aligning
 * helpers move or overwrite characters but keep the string's length, so callers pad to the field's
 * width first. Nothing here tests whether a date exists; isValidDate does that after normalising.
 */
#include "screen/runtime/field_text.h"

#include <algorithm>

#include "platform/platform.h"

namespace {

// One step of normaliseDate: the part of t before its first "." (none when t
// holds no "."), cut to two characters, padded and followed by "."; t loses
// that part and its ".".
std::string takeDatePart(std::string& t) {
  size_t dot = t.find('.');
  size_t p = dot == std::string::npos ? 0 : dot + 1;
  std::string part =
      dot == std::string::npos ? "" : t.substr(0, std::min<size_t>(dot, 2));
  padTwoDigits(part);
  t.erase(0, p);
  return part + ".";
}

}  // namespace

FieldText trimText(std::string_view t) {
  t = t.substr(0, 80);
  size_t first = t.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  size_t last = t.find_last_not_of(' ');
  return t.substr(first, last - first + 1);
}

void writeFieldText(uint8_t fillChar, std::string_view s) {
  size_t first = s.find_first_not_of(' ');
  size_t last = s.find_last_not_of(' ');
  for (size_t i = 0; i < s.size(); ++i) {
    bool outer = first == std::string_view::npos || i < first || i > last;
    platform::writeChar(s[i] == ' ' && outer ? fillChar
                                             : static_cast<uint8_t>(s[i]));
  }
}

void padTwoDigits(std::string& t) {
  if (t.size() == 1) t.insert(t.begin(), '0');
}

// "1.2.95" yields "01." and "02." and leaves "95", which becomes "1995", so the result is
// "01.02.1995".
void normaliseDate(std::string& t) {
  std::string rest = t;
  std::string result = takeDatePart(rest);
  result += takeDatePart(rest);
  padTwoDigits(rest);
  if (rest.size() == 2) rest.insert(0, "19");
  t = (result + rest).substr(0, 10);
}

// With decimals 2, "12   " gets a point in its first blank and then zeros: "12.00". With decimals
// 0 the blanking starts at the point itself, so "12.5 " becomes "12   ".
void alignDecimals(std::string& s, int decimals) {
  size_t i = s.find_first_of(" .");
  if (i == std::string::npos) return;
  if (s[0] != ' ' && s[i] == ' ' && i + 1 < s.size()) s[i] = '.';
  if (s[i] != '.') return;
  for (size_t k = i + 1; k <= i + decimals && k < s.size(); ++k) {
    if (s[k] == ' ') s[k] = '0';
  }
  size_t from = decimals == 0 ? i : i + decimals + 1;
  for (size_t k = from; k < s.size(); ++k) s[k] = ' ';
}

void rightJustify(std::string& s) {
  // The count bounds the loop, since an all-blank text would otherwise rotate forever.
  for (size_t n = 0; n < s.size() && s.back() == ' '; ++n) {
    s.pop_back();
    s.insert(s.begin(), ' ');
  }
}

void leftJustify(std::string& s) {
  // An all-blank text must return here, or the loop below would never end.
  if (s.find_first_not_of(' ') == std::string::npos) return;
  while (s[0] == ' ') {
    s.erase(s.begin());
    s.push_back(' ');
  }
}
