#include "checker/log.h"

#include "checker/text.h"

QsoMode modeOfText(std::string_view text) {
  std::string mode = upperCase(trimmed(text));
  if (mode == "CW") return QsoMode::cw;
  if (mode == "PH" || mode == "SSB") return QsoMode::phone;
  return QsoMode::other;
}
