#include "checker/log.h"

#include <algorithm>

#include "checker/text.h"

namespace {

// Sets the texts of qso from refs when they fit its places; false when they
// do not.
bool placeTexts(LogQso& qso, const QsoTextRefs& refs) {
  constexpr uint32_t kMost = kMostTextPlace;
  uint32_t base = UINT32_MAX;
  for (const TextRef& r : refs) {
    if (r.size != 0) base = std::min(base, r.at);
  }
  if (base == UINT32_MAX) base = 0;  // no text at all
  for (size_t i = 0; i < kQsoTexts; ++i) {
    const TextRef& r = refs[i];
    if (r.size == 0) {
      qso.textFrom[i] = qso.textSize[i] = 0;
      continue;
    }
    if (r.size > kMost || r.at - base > kMost) return false;
    qso.textFrom[i] = static_cast<TextPlace>(r.at - base);
    qso.textSize[i] = static_cast<TextPlace>(r.size);
  }
  qso.wide = false;
  qso.textsAt = base;
  return true;
}

}  // namespace

void ContestLog::setTexts(LogQso& qso, const QsoTextRefs& refs) {
  if (placeTexts(qso, refs)) return;
  // Copies next to each other, made apart first: a text may stand in the
  // made texts, which the copies grow.
  std::string joined;
  QsoTextRefs copies{};
  for (size_t i = 0; i < kQsoTexts; ++i) {
    copies[i] = {static_cast<uint32_t>(storeSize() + joined.size()),
                 refs[i].size};
    joined += text(refs[i]);
  }
  if (joined.size() <= kMostTextPlace && placeTexts(qso, copies)) {
    made += joined;
    return;
  }
  qso.wide = true;
  qso.textsAt = static_cast<uint32_t>(wideTexts.size());
  wideTexts.push_back(refs);
}

StationKind stationKindOfText(std::string_view text) {
  std::string kind = upperCase(text);
  return kind == "PORTABLE" ? StationKind::portable
         : kind == "FIXED"  ? StationKind::fixed
                            : StationKind::unstated;
}
