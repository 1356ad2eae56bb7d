// The bytes of a sheet as its composers build them: code page 437 lines,
// each ended by CR LF, a page's last line by a form feed before its CR LF.
#pragma once

#include <string>
#include <string_view>

/// Appends text and CR LF to a sheet's bytes.
inline void addLine(std::string& sheet, std::string_view text) {
  sheet.append(text);
  sheet.append("\r\n");
}
