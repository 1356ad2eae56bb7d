#include "checker/log.h"

#include "checker/text.h"

LogFileBytes logFileBytes(std::string text) {
  auto held = std::make_shared<const std::string>(std::move(text));
  return {held, *held};
}

StationKind stationKindOfText(std::string_view text) {
  std::string kind = upperCase(text);
  return kind == "PORTABLE" ? StationKind::portable
         : kind == "FIXED"  ? StationKind::fixed
                            : StationKind::unstated;
}
