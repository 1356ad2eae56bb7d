#include "checker/cross_check.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <functional>

#include "checker/country_lookup.h"
#include "checker/text.h"
#include "common/calendar.h"
#include "common/conversions.h"
#include "common/hash_table.h"
#include "common/one_of.h"
#include "platform/threads.h"

namespace {

constexpr const char* kVerdictNames[kVerdicts] = {"",
                                                  "confirmed",
                                                  "portable-mismatch",
                                                  "bad-exchange",
                                                  "busted-call",
                                                  "band-mismatch",
                                                  "nil",
                                                  "unique"};

/// The trailing "/"-parts that make no other station.
constexpr std::string_view kPlainSuffixes[] = {"P",  "M",   "MM",
                                               "AM", "QRP", "QRPP"};

/// The widest gap between the two sides of a sure match, in minutes: wide
/// enough for a clock that ran wrong by a quarter of an hour and more.
constexpr int kSureWindow = 30;

/// A serial that no other equals: none was logged, or no number.
constexpr int32_t kNoSerial = INT32_MIN;

/// A QSO that fdcheck scored, as the matching needs it.
/// A contest holds millions, so they are packed into 24 bytes.
struct Record {
  uint32_t call;      ///< the worked call's number in the contest's calls
  uint32_t entry;     ///< whose QSO it is
  uint32_t qso : 24;  ///< in that entry's log order
  uint32_t band : 8;  ///< index into kBandList
  int32_t minute;     ///< as logged, from the contest's first day
  int32_t sent;       ///< the serial sent (serialValue)
  int32_t rcvd;       ///< the serial received
};
static_assert(sizeof(Record) == 24, "a record takes 24 bytes");
// A QSO line takes 16 bytes at the very least, so a log file's QSOs are
// numbered in Record::qso's 24 bits.
static_assert(kMaxLogFileBytes / 16 <= (size_t{1} << 24));

int8_t bandOf(const Record& r) { return static_cast<int8_t>(r.band); }

/// A serial as compared: its number, leading zeros aside; a text that is
/// no number of up to nine digits gives a value of its own that no number
/// has, and no text kNoSerial.
int32_t serialValue(std::string_view text) {
  std::string_view t = trimmed(text);
  if (t.empty()) return kNoSerial;
  if (t.size() <= 9 && allDigits(t)) {
    int32_t value = 0;
    for (char c : t) value = value * 10 + (c - '0');
    return value;
  }
  return -1 - static_cast<int32_t>(textHash(t) & 0x3FFFFFFF);
}

bool sameSerial(int32_t a, int32_t b) { return a == b && a != kNoSerial; }

/// The distinct calls of the contest, each by a number.
struct CallTable {
  std::vector<std::string> calls;
  HashTable table{0, 0};

  uint32_t numberOf(const std::string& call) {
    if (!table.hasRoom()) {
      table.grow(calls.size() * 2 + 16,
                 [this](uint32_t i) { return textHash(calls[i]); });
    }
    auto next = static_cast<uint32_t>(calls.size());
    uint32_t found = table.findOrAdd(
        textHash(call), next, [&](uint32_t i) { return calls[i] == call; });
    if (found == next) calls.push_back(call);
    return found;
  }
  uint32_t find(std::string_view call) const {
    return table.find(textHash(call),
                      [&](uint32_t i) { return calls[i] == call; });
  }
};

/// The whole contest as the matching sees it.
struct Contest {
  Contest(const std::vector<CrossEntry>& all, const CrossOptions& given)
      : entries(all), options(given) {}
  const std::vector<CrossEntry>& entries;
  CrossOptions options;
  CallTable calls;
  std::vector<uint32_t> entryOfCall;  ///< by call number; kNoEntry for none
  std::vector<uint32_t> ownCall;      ///< by entry, its call's number
  std::vector<Record> records;  ///< by (call, entry, band, minute): the index
  /// Where the records of each call number begin, and one past the last.
  std::vector<size_t> callStart;
  /// Where the parts of the records begin that the cores take at once, and
  /// one past the last: each at the start of a call's records.
  std::vector<size_t> partStart;
  /// Where each entry's records start, by entry and log order: the record
  /// of QSO q of entry e is records[place[byQso[e] + q]] (UINT32_MAX for a
  /// flagged QSO).
  std::vector<size_t> byQso;
  std::vector<uint32_t> place;
  std::vector<int> offset;         ///< by entry: its clock ahead, minutes
  std::vector<uint32_t> partner;   ///< by record; UINT32_MAX for none
  std::vector<Verdict> verdict;    ///< by record
  std::vector<uint32_t> loggedBy;  ///< by call number: entries logging it
};

constexpr uint32_t kNone = UINT32_MAX;

bool keyBefore(const Record& a, const Record& b) {
  if (a.call != b.call) return a.call < b.call;
  if (a.entry != b.entry) return a.entry < b.entry;
  if (a.band != b.band) return a.band < b.band;
  return a.minute < b.minute;
}

/// The least records worth a thread of their own.
constexpr size_t kLeastRecordsPerPart = 1 << 16;

/// The parts of the records that the cores take at once (Contest::
/// partStart), each ending where a call's records end. The QSOs of two
/// stations with each other that one of them drives (matchedByLower) stand
/// in one call's records, so that parts which match them never share a
/// record.
std::vector<size_t> callPartStarts(const Contest& c) {
  size_t n = c.records.size();
  size_t parts = platform::partsFor(n, kLeastRecordsPerPart);
  std::vector<size_t> starts;
  for (size_t p = 0; p <= parts; ++p) {
    size_t target = n * p / parts;
    starts.push_back(
        *std::lower_bound(c.callStart.begin(), c.callStart.end(), target));
  }
  return starts;
}

/// Runs work(part, begin, end) on the records from begin to end of each
/// part of Contest::partStart, on the cores the process may use.
void forCallParts(const Contest& c,
                  const std::function<void(size_t, size_t, size_t)>& work) {
  platform::runParts(c.partStart.size() - 1, [&](size_t p) {
    work(p, c.partStart[p], c.partStart[p + 1]);
  });
}

/// The entry of the station that record r logs, when r is the side of the
/// QSO that looks for the other (the entry of the lower number), else
/// kNoEntry: each pair of entries is matched from one side, so that a
/// record is only ever taken by the records of its own pair.
uint32_t matchedByLower(const Contest& c, const Record& r) {
  uint32_t other = c.entryOfCall[r.call];
  return other != kNoEntry && other > r.entry ? other : kNoEntry;
}

// The records of every scored QSO, sorted into the index, and the calls.
void buildIndex(Contest& c) {
  const std::vector<CrossEntry>& entries = c.entries;
  int64_t first = INT64_MAX;
  for (const CrossEntry& e : entries) {
    first = std::min(first, minutesOf(e.result.entry.periodStart));
  }
  for (const CrossEntry& e : entries) {
    c.ownCall.push_back(c.calls.numberOf(crossCall(e.result.entry.call)));
  }
  c.entryOfCall.assign(c.calls.calls.size(), kNoEntry);
  for (uint32_t e = 0; e < entries.size(); ++e) {
    c.entryOfCall[c.ownCall[e]] = e;
  }
  // Each scored QSO's call number first, so that the records are then
  // written straight to their call's place: no second copy of them.
  std::vector<uint32_t> callOf;
  for (const CrossEntry& e : entries) {
    const ContestLog& log = *e.log;
    for (uint32_t q = 0; q < log.qsos.size(); ++q) {
      if (e.result.checked[q].flag != Flag::none) continue;
      callOf.push_back(
          c.calls.numberOf(crossCall(log.text(log.qsos[q], QsoText::call))));
    }
  }
  c.entryOfCall.resize(c.calls.calls.size(), kNoEntry);
  c.callStart.assign(c.calls.calls.size() + 1, 0);
  for (uint32_t call : callOf) ++c.callStart[call + 1];
  for (size_t i = 1; i < c.callStart.size(); ++i) {
    c.callStart[i] += c.callStart[i - 1];
  }
  std::vector<size_t> next(c.callStart.begin(), c.callStart.end() - 1);
  c.records.resize(callOf.size());
  size_t at = 0;
  for (uint32_t e = 0; e < entries.size(); ++e) {
    const ContestLog& log = *entries[e].log;
    const CheckResult& result = entries[e].result;
    for (uint32_t q = 0; q < log.qsos.size(); ++q) {
      if (result.checked[q].flag != Flag::none) continue;
      const LogQso& qso = log.qsos[q];
      Record r;
      r.call = callOf[at++];
      r.entry = e;
      r.qso = q & 0xFFFFFFu;
      r.minute = static_cast<int32_t>(minutesOf(qso.time) - first);
      r.sent = serialValue(log.text(qso, QsoText::sentSerial));
      r.rcvd = serialValue(log.text(qso, QsoText::rcvdSerial));
      r.band = static_cast<uint32_t>(result.checked[q].band) & 0xFFu;
      c.records[next[r.call]++] = r;
    }
  }
  callOf = {};
  next = {};
  c.partStart = callPartStarts(c);
  forCallParts(c, [&c](size_t, size_t begin, size_t end) {
    size_t call = static_cast<size_t>(
        std::upper_bound(c.callStart.begin(), c.callStart.end(), begin) -
        c.callStart.begin() - 1);
    for (; call + 1 < c.callStart.size() && c.callStart[call] < end; ++call) {
      std::sort(c.records.begin() + static_cast<long>(c.callStart[call]),
                c.records.begin() + static_cast<long>(c.callStart[call + 1]),
                keyBefore);
    }
  });
  c.byQso.resize(entries.size() + 1);
  for (uint32_t e = 0; e < entries.size(); ++e) {
    c.byQso[e + 1] = c.byQso[e] + entries[e].log->qsos.size();
  }
  c.place.assign(c.byQso.back(), kNone);
  for (uint32_t i = 0; i < c.records.size(); ++i) {
    const Record& r = c.records[i];
    c.place[c.byQso[r.entry] + r.qso] = i;
  }
  // How many entries log each call: the records of a call stand together,
  // by entry first.
  c.loggedBy.assign(c.calls.calls.size(), 0);
  for (size_t i = 0; i < c.records.size(); ++i) {
    const Record& r = c.records[i];
    if (i == 0 || c.records[i - 1].call != r.call ||
        c.records[i - 1].entry != r.entry) {
      ++c.loggedBy[r.call];
    }
  }
  c.offset.assign(entries.size(), 0);
  c.partner.assign(c.records.size(), kNone);
  c.verdict.assign(c.records.size(), Verdict::none);
}

/// The records of entry's QSOs that log call on band, logged from minute
/// from to minute to (both included), as indexes into records.
std::pair<size_t, size_t> recordsOf(const Contest& c, uint32_t entry,
                                    uint32_t call, int8_t band, int32_t from,
                                    int32_t to) {
  Record low{};
  low.call = call;
  low.entry = entry;
  low.band = static_cast<uint32_t>(band) & 0xFFu;
  low.minute = from;
  Record high = low;
  high.minute = to;
  auto last = c.records.begin() + static_cast<long>(c.callStart[call + 1]);
  auto begin =
      std::lower_bound(c.records.begin() + static_cast<long>(c.callStart[call]),
                       last, low, keyBefore);
  auto end = std::upper_bound(begin, last, high, keyBefore);
  return {static_cast<size_t>(begin - c.records.begin()),
          static_cast<size_t>(end - c.records.begin())};
}

/// The best record for r among the free records of entry `other` that log
/// r's entry on band within window minutes of r, each side's clock put
/// right: serials that agree both ways first (only those when strict), then
/// one way, then the nearest in time. kNone when there is none.
uint32_t bestPartner(const Contest& c, const Record& r, uint32_t other,
                     int8_t band, int window, bool strict) {
  int32_t at = r.minute - c.offset[r.entry] + c.offset[other];
  auto [begin, end] =
      recordsOf(c, other, c.ownCall[r.entry], band, at - window, at + window);
  uint32_t best = kNone;
  int bestAgree = -1;
  int bestGap = INT_MAX;
  for (size_t i = begin; i < end; ++i) {
    if (c.partner[i] != kNone) continue;
    const Record& o = c.records[i];
    int agree = sameSerial(r.rcvd, o.sent) + sameSerial(o.rcvd, r.sent);
    if (strict && agree < 2) continue;
    int gap = std::abs(o.minute - at);
    if (agree > bestAgree || (agree == bestAgree && gap < bestGap)) {
      best = static_cast<uint32_t>(i);
      bestAgree = agree;
      bestGap = gap;
    }
  }
  return best;
}

/// The median of values, which must not be empty; of the two middle ones
/// of an even count, the nearer to 0.
int medianOf(std::vector<int>& values) {
  std::sort(values.begin(), values.end());
  size_t n = values.size();
  int upper = values[n / 2];
  if (n % 2 == 1) return upper;
  int lower = values[n / 2 - 1];
  return std::abs(lower) <= std::abs(upper) ? lower : upper;
}

// Each log's clock offset from its sure matches: the same band, calls and
// serials agreeing both ways, within kSureWindow. Each offset is the median
// of what its matches say, given the partners' offsets, and of one 0 (a
// clock is right until its matches say otherwise), again a few times, so
// that a partner with a wrong clock of its own is put right first. A
// station whose only matches are with a wrong clock keeps its 0.
void estimateOffsets(Contest& c) {
  struct Gap {
    uint32_t a, b;  ///< the entries
    int minutes;    ///< a's time less b's
  };
  std::vector<std::vector<Gap>> gaps(c.partStart.size() - 1);
  forCallParts(c, [&](size_t part, size_t begin, size_t end) {
    std::vector<Gap>& found = gaps[part];
    for (size_t i = begin; i < end; ++i) {
      const Record& r = c.records[i];
      uint32_t other = matchedByLower(c, r);
      if (other == kNoEntry) continue;
      uint32_t best = bestPartner(c, r, other, bandOf(r), kSureWindow, true);
      if (best != kNone) {
        found.push_back({r.entry, other, r.minute - c.records[best].minute});
      }
    }
  });
  std::vector<std::vector<std::pair<uint32_t, int>>> byEntry(c.entries.size());
  for (const std::vector<Gap>& part : gaps) {
    for (const Gap& g : part) {
      byEntry[g.a].push_back({g.b, g.minutes});
      byEntry[g.b].push_back({g.a, -g.minutes});
    }
  }
  std::vector<int> values;
  for (int round = 0; round < 4; ++round) {
    std::vector<int> next(c.entries.size(), 0);
    for (size_t e = 0; e < byEntry.size(); ++e) {
      if (byEntry[e].empty()) continue;
      values.assign(1, 0);
      for (auto [other, minutes] : byEntry[e]) {
        values.push_back(minutes + c.offset[other]);
      }
      next[e] = medianOf(values);
    }
    c.offset = std::move(next);
  }
}

void pair(Contest& c, uint32_t a, uint32_t b, Verdict verdict) {
  c.partner[a] = b;
  c.partner[b] = a;
  c.verdict[a] = verdict;
  c.verdict[b] = verdict;
}

// The QSOs that the worked station's entry holds, strict pairs first.
void matchInEntries(Contest& c) {
  forCallParts(c, [&c](size_t, size_t begin, size_t end) {
    for (bool strict : {true, false}) {
      for (size_t i = begin; i < end; ++i) {
        if (c.partner[i] != kNone) continue;
        const Record& r = c.records[i];
        uint32_t other = matchedByLower(c, r);
        if (other == kNoEntry) continue;
        uint32_t best =
            bestPartner(c, r, other, bandOf(r), c.options.window, strict);
        if (best != kNone) {
          pair(c, static_cast<uint32_t>(i), best, Verdict::confirmed);
        }
      }
    }
  });
}

/// The entries' calls by their one-step neighbours: each call and every
/// call one character shorter, by hash. Two calls one step apart share
/// one of these (a replaced or swapped character left out of both, an
/// inserted one of the longer).
struct Neighbours {
  std::vector<std::pair<uint64_t, uint32_t>> keys;  ///< hash, entry; sorted
};

void shortenings(std::string_view call, std::vector<uint64_t>& hashes) {
  hashes.clear();
  hashes.push_back(textHash(call));
  std::string shorter;
  for (size_t i = 0; i < call.size(); ++i) {
    shorter.assign(call.substr(0, i));
    shorter.append(call.substr(i + 1));
    hashes.push_back(textHash(shorter));
  }
}

Neighbours neighboursOf(const Contest& c) {
  Neighbours n;
  std::vector<uint64_t> hashes;
  for (uint32_t e = 0; e < c.entries.size(); ++e) {
    shortenings(c.calls.calls[c.ownCall[e]], hashes);
    for (uint64_t h : hashes) n.keys.push_back({h, e});
  }
  std::sort(n.keys.begin(), n.keys.end());
  n.keys.erase(std::unique(n.keys.begin(), n.keys.end()), n.keys.end());
  return n;
}

// A QSO not held by the worked station's entry whose call is one step
// from that of an entry that holds the QSO, serials agreeing both ways:
// the call was copied wrong.
void matchBustedCalls(Contest& c) {
  Neighbours n = neighboursOf(c);
  std::vector<uint64_t> hashes;
  std::vector<uint32_t> candidates;
  for (uint32_t i = 0; i < c.records.size(); ++i) {
    if (c.partner[i] != kNone) continue;
    const Record& r = c.records[i];
    const std::string& logged = c.calls.calls[r.call];
    shortenings(logged, hashes);
    candidates.clear();
    for (uint64_t h : hashes) {
      auto it = std::lower_bound(n.keys.begin(), n.keys.end(),
                                 std::pair<uint64_t, uint32_t>{h, 0});
      for (; it != n.keys.end() && it->first == h; ++it) {
        candidates.push_back(it->second);
      }
    }
    std::sort(candidates.begin(), candidates.end());
    candidates.erase(std::unique(candidates.begin(), candidates.end()),
                     candidates.end());
    uint32_t best = kNone;
    int bestGap = INT_MAX;
    for (uint32_t y : candidates) {
      if (y == r.entry || !oneStepApart(logged, c.calls.calls[c.ownCall[y]])) {
        continue;
      }
      uint32_t found = bestPartner(c, r, y, bandOf(r), c.options.window, true);
      if (found == kNone) continue;
      const Record& o = c.records[found];
      int gap =
          std::abs((o.minute - c.offset[y]) - (r.minute - c.offset[r.entry]));
      if (gap < bestGap) {
        best = found;
        bestGap = gap;
      }
    }
    if (best == kNone) continue;
    c.partner[i] = best;
    c.partner[best] = i;
    c.verdict[i] = Verdict::bustedCall;
    c.verdict[best] = Verdict::confirmed;  // judged as matched
  }
}

// A QSO that the worked station's entry holds on another band.
void matchOtherBands(Contest& c) {
  forCallParts(c, [&c](size_t, size_t begin, size_t end) {
    for (size_t i = begin; i < end; ++i) {
      if (c.partner[i] != kNone) continue;
      const Record& r = c.records[i];
      uint32_t other = matchedByLower(c, r);
      if (other == kNoEntry) continue;
      uint32_t best = kNone;
      int bestGap = INT_MAX;
      int32_t at = r.minute - c.offset[r.entry];
      for (int8_t band = 0; band < kBands; ++band) {
        if (band == bandOf(r)) continue;
        uint32_t found =
            bestPartner(c, r, other, band, c.options.window, false);
        if (found == kNone) continue;
        int gap = std::abs(c.records[found].minute - c.offset[other] - at);
        if (gap < bestGap) {
          best = found;
          bestGap = gap;
        }
      }
      if (best != kNone) {
        pair(c, static_cast<uint32_t>(i), best, Verdict::bandMismatch);
      }
    }
  });
}

// What is left: not in the log of a station that sent one, else counted
// as others log it.
void judgeTheRest(Contest& c) {
  for (uint32_t i = 0; i < c.records.size(); ++i) {
    if (c.verdict[i] != Verdict::none) continue;
    const Record& r = c.records[i];
    if (c.entryOfCall[r.call] != kNoEntry) {
      c.verdict[i] = Verdict::nil;
    } else {
      c.verdict[i] =
          c.loggedBy[r.call] <= 1 ? Verdict::unique : Verdict::confirmed;
    }
  }
}

/// The verdict of a matched QSO by what its partner's log says.
Verdict matchedVerdict(const Contest& c, const Record& r, const Record& o) {
  const CrossEntry& own = c.entries[r.entry];
  const CrossEntry& other = c.entries[o.entry];
  std::string_view logged = own.log->text(own.log->qsos[r.qso], QsoText::call);
  if (isPortableCall(logged) != other.result.entry.portable) {
    return Verdict::portableMismatch;
  }
  if (!sameSerial(r.rcvd, o.sent)) return Verdict::badExchange;
  return Verdict::confirmed;
}

bool stands(Verdict v) {
  return v == Verdict::confirmed || v == Verdict::portableMismatch ||
         v == Verdict::unique;
}

// The judged QSOs and the score of entry e.
EntryCheck scoreEntry(const Contest& c, uint32_t e) {
  const CrossEntry& entry = c.entries[e];
  const CheckResult& result = entry.result;
  EntryCheck check;
  check.judged.resize(entry.log->qsos.size());
  check.clockOffset = std::abs(c.offset[e]) >= 2 ? c.offset[e] : 0;
  std::array<int, kBands> penalties{};
  std::array<std::vector<int32_t>, kBands> entities;
  for (uint32_t q = 0; q < check.judged.size(); ++q) {
    uint32_t at = c.place[c.byQso[e] + q];
    if (at == kNone) continue;
    const Record& r = c.records[at];
    const CheckedQso& checked = result.checked[q];
    JudgedQso& j = check.judged[q];
    j.verdict = c.verdict[at];
    j.points = checked.points;
    if (c.partner[at] != kNone) {
      const Record& o = c.records[c.partner[at]];
      j.other = {o.entry, o.qso};
      // A matched QSO (the other side of a busted call among them) is
      // judged by what its partner's log says.
      if (j.verdict == Verdict::confirmed) j.verdict = matchedVerdict(c, r, o);
    }
    if (j.verdict == Verdict::nil) j.other = {c.entryOfCall[r.call], kNoQso};
    if (j.verdict == Verdict::portableMismatch) {
      j.points = qsoPoints(result.entry.portable,
                           c.entries[j.other.entry].result.entry.portable,
                           checked.european);
    }
    ++check.qsos;
    ++check.counts[static_cast<size_t>(j.verdict)];
    auto band = static_cast<size_t>(checked.band);
    if (stands(j.verdict)) {
      check.bandPoints[band] += j.points;
      if (checked.countryKind == Country::known) {
        entities[band].push_back(checked.entity);
      }
    } else {
      if (j.verdict == Verdict::nil || j.verdict == Verdict::bustedCall) {
        penalties[band] += c.options.penalty * checked.points;
      }
      j.points = 0;
    }
  }
  for (size_t b = 0; b < kBands; ++b) {
    check.bandPoints[b] = std::max(0, check.bandPoints[b] - penalties[b]);
    std::sort(entities[b].begin(), entities[b].end());
    check.bandMultipliers[b] =
        static_cast<int>(std::unique(entities[b].begin(), entities[b].end()) -
                         entities[b].begin());
    check.points += check.bandPoints[b];
    check.multipliers += check.bandMultipliers[b];
  }
  check.score = int64_t{check.points} * check.multipliers;
  return check;
}

}  // namespace

const char* verdictName(Verdict verdict) {
  return kVerdictNames[static_cast<size_t>(verdict)];
}

std::string crossCall(std::string_view call) {
  std::string text = upperCase(trimmed(call));
  while (true) {
    size_t slash = text.rfind('/');
    if (slash == std::string::npos) return text;
    std::string_view part = std::string_view(text).substr(slash + 1);
    if (!isOneOf(part, kPlainSuffixes)) return text;
    text.resize(slash);
  }
}

bool oneStepApart(std::string_view a, std::string_view b) {
  if (a.size() > b.size()) std::swap(a, b);
  size_t head = 0;
  while (head < a.size() && a[head] == b[head]) ++head;
  if (a.size() == b.size()) {
    if (head == a.size()) return false;
    // One replaced, or the two at head swapped.
    if (a.substr(head + 1) == b.substr(head + 1)) return true;
    return head + 1 < a.size() && a[head] == b[head + 1] &&
           a[head + 1] == b[head] && a.substr(head + 2) == b.substr(head + 2);
  }
  if (a.size() + 1 != b.size()) return false;
  return a.substr(head) == b.substr(head + 1);
}

std::vector<EntryCheck> crossCheck(const std::vector<CrossEntry>& entries,
                                   const CrossOptions& options) {
  Contest c(entries, options);
  buildIndex(c);
  estimateOffsets(c);
  matchInEntries(c);
  matchBustedCalls(c);
  matchOtherBands(c);
  judgeTheRest(c);
  std::vector<EntryCheck> checks(entries.size());
  platform::runEach(entries.size(), platform::partsFor(entries.size(), 64),
                    [&](size_t e, size_t) {
                      checks[e] = scoreEntry(c, static_cast<uint32_t>(e));
                    });
  // What others copied wrong of each station: its call (busted, the likely
  // call its own) or its serial.
  for (uint32_t e = 0; e < entries.size(); ++e) {
    for (uint32_t q = 0; q < checks[e].judged.size(); ++q) {
      const JudgedQso& j = checks[e].judged[q];
      if ((j.verdict == Verdict::bustedCall ||
           j.verdict == Verdict::badExchange) &&
          j.other.entry != kNoEntry) {
        checks[j.other.entry].miscopied.push_back({e, q});
      }
    }
  }
  return checks;
}
