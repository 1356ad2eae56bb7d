#include "checker/log.h"

#include <algorithm>
#include <cstdint>

#include "checker/text.h"

// A QSO's texts stand near each other in the log's store (the fields of
// one line or record): a QSO keeps where the first begins and the others
// by a TextPlace each from there, so that it takes 48 bytes however long
// its fields are. A QSO whose texts are farther apart, or longer, than a
// TextPlace can tell has copies of them made next to each other, or where
// even those do not fit it is "wide": its places stand in wideTexts_.

namespace {

constexpr uint32_t kMost = kMostTextPlace;

}  // namespace

std::string_view ContestLog::text(TextRef ref) const {
  size_t fileSize = file_.bytes.size();
  if (ref.at < fileSize) return file_.bytes.substr(ref.at, ref.size);
  return std::string_view(made_).substr(ref.at - fileSize, ref.size);
}

ContestLog::TextRef ContestLog::ref(const LogQso& qso, QsoText which) const {
  auto i = static_cast<size_t>(which);
  if (qso.wide) return wideTexts_[qso.textsAt][i];
  return {qso.textsAt + qso.textFrom[i], qso.textSize[i]};
}

std::string_view ContestLog::text(const LogQso& qso, QsoText which) const {
  return text(ref(qso, which));
}

namespace {

// Sets the places of qso's texts from their refs (of any type with at and
// size) when they fit; false when they do not.
template <typename Refs>
bool placeTexts(LogQso& qso, const Refs& refs) {
  uint32_t base = UINT32_MAX;
  for (const auto& r : refs) {
    if (r.size != 0) base = std::min(base, r.at);
  }
  if (base == UINT32_MAX) base = 0;  // no text at all
  for (size_t i = 0; i < kQsoTexts; ++i) {
    const auto& r = refs[i];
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

void ContestLog::placeAnywhere(LogQso& qso, const QsoTexts& texts) {
  const auto from = reinterpret_cast<std::uintptr_t>(file_.bytes.data());
  const std::uintptr_t fileSize = file_.bytes.size();
  // The texts of the file where they stand; the others copied next to
  // each other, after the store's end.
  TextRefs refs{};
  std::string copies;
  for (size_t i = 0; i < kQsoTexts; ++i) {
    std::string_view t = texts[i];
    if (t.empty()) continue;
    auto size = static_cast<uint32_t>(t.size());
    std::uintptr_t at = reinterpret_cast<std::uintptr_t>(t.data()) - from;
    if (at <= fileSize && t.size() <= fileSize - at) {
      refs[i] = {static_cast<uint32_t>(at), size};
    } else {
      refs[i] = {static_cast<uint32_t>(fileSize + made_.size() + copies.size()),
                 size};
      copies += t;
    }
  }
  made_ += copies;
  place(qso, refs);
}

void ContestLog::place(LogQso& qso, const TextRefs& refs) {
  if (placeTexts(qso, refs)) return;
  // Copies next to each other, made apart first: a text may stand in the
  // made texts, which the copies grow.
  std::string joined;
  TextRefs copies{};
  size_t storeSize = file_.bytes.size() + made_.size();
  for (size_t i = 0; i < kQsoTexts; ++i) {
    copies[i] = {static_cast<uint32_t>(storeSize + joined.size()),
                 refs[i].size};
    joined += text(refs[i]);
  }
  if (joined.size() <= kMost && placeTexts(qso, copies)) {
    made_ += joined;
    return;
  }
  qso.wide = true;
  qso.textsAt = static_cast<uint32_t>(wideTexts_.size());
  wideTexts_.push_back(refs);
}

StationKind stationKindOfText(std::string_view text) {
  std::string kind = upperCase(text);
  return kind == "PORTABLE" ? StationKind::portable
         : kind == "FIXED"  ? StationKind::fixed
                            : StationKind::unstated;
}
