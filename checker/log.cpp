#include "checker/log.h"

#include "checker/text.h"

LogFileBytes logFileBytes(std::string text) {
  auto held = std::make_shared<const std::string>(std::move(text));
  return {held, *held};
}

QsoMode modeOfText(std::string_view text) {
  std::string_view mode = trimmed(text);
  // Most logs give CW or PH; the size picks the words to compare with.
  if (mode.size() == 2) {
    if (isUpperCaseOf(mode, "CW")) return QsoMode::cw;
    if (isUpperCaseOf(mode, "PH")) return QsoMode::phone;
  } else if (mode.size() == 3) {
    // USB and LSB are how older loggers write phone (ADIF 2, some Cabrillo
    // writers); ADIF 3 still reads them.
    for (std::string_view phone : {"SSB", "USB", "LSB"}) {
      if (isUpperCaseOf(mode, phone)) return QsoMode::phone;
    }
  }
  return QsoMode::other;
}

StationKind stationKindOfText(std::string_view text) {
  std::string kind = upperCase(text);
  return kind == "PORTABLE" ? StationKind::portable
         : kind == "FIXED"  ? StationKind::fixed
                            : StationKind::unstated;
}
