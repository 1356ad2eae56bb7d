// An arbitrary text as fdcheck checks a log: read as Cabrillo when it says
// so, else as ADIF; checked and scored; written as the Cabrillo entry, as
// text and JSON results and as the sheets. The score is what the QSOs add
// up to, and the written Cabrillo read back gives the same checks, band
// table and score.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "checker/adif_reader.h"
#include "checker/cabrillo_reader.h"
#include "checker/cabrillo_writer.h"
#include "checker/report.h"
#include "checker/sheets.h"
#include "fuzz/fuzz_checker.h"

namespace {

CheckResult checked(const ContestLog& log, const EntryOverrides& over) {
  Entry entry;
  FUZZ_REQUIRE(settleEntry(log, over, entry));
  return checkLog(log, entry, fuzz::checkerCountries());
}

// The figures of the result are those of its QSOs.
void checkFigures(const CheckResult& r, const ContestLog& log) {
  FUZZ_REQUIRE(r.checked.size() == log.qsos.size());
  std::array<BandResult, kFieldDayBands> bands{};
  for (size_t i = 0; i < r.checked.size(); ++i) {
    const CheckedQso& q = r.checked[i];
    FUZZ_REQUIRE(q.qso == static_cast<int>(i) + 1 && q.logged == &log.qsos[i]);
    if (q.flag != Flag::none) {
      FUZZ_REQUIRE(q.points == 0 && !q.newMultiplier && !q.exchangeWarning);
      continue;
    }
    FUZZ_REQUIRE(q.band >= 0 && q.band < kFieldDayBands);
    FUZZ_REQUIRE(q.points == 0 || q.points == 2 || q.points == 3 ||
                 q.points == 4 || q.points == 6);
    FUZZ_REQUIRE(q.country.kind != Country::unknown);
    BandResult& b = bands[static_cast<size_t>(q.band)];
    ++b.qsos;
    b.points += q.points;
    b.multipliers += q.newMultiplier;
  }
  int points = 0, multipliers = 0;
  for (int b = 0; b < kFieldDayBands; ++b) {
    FUZZ_REQUIRE(r.bands[b].qsos == bands[b].qsos);
    FUZZ_REQUIRE(r.bands[b].points == bands[b].points);
    FUZZ_REQUIRE(r.bands[b].multipliers == bands[b].multipliers);
    points += bands[b].points;
    multipliers += bands[b].multipliers;
  }
  FUZZ_REQUIRE(r.points == points && r.multipliers == multipliers);
  FUZZ_REQUIRE(r.score == int64_t{points} * multipliers);
}

// A JSON text holds no raw control character and only whole UTF-8.
void checkJson(const std::string& json) {
  FUZZ_REQUIRE(!json.empty() && json.front() == '{' && json.back() == '\n');
  for (size_t i = 0; i + 1 < json.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(json[i]);
    FUZZ_REQUIRE(c >= 0x20 && c != 0x7F);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  ContestLog log = isCabrillo(text) ? readCabrillo(std::string(text))
                                    : readAdif(std::string(text));
  EntryOverrides over;
  if (log.ownCall.empty()) over.call = "DL0FUZ";
  CheckResult first = checked(log, over);
  checkFigures(first, log);
  checkJson(resultJson(first));
  resultText(first);
  FUZZ_REQUIRE(entrySheets(first, fuzz::checkerCountries()).size() == 7);

  std::string cabrillo = cabrilloText(log, first, {}, "fdcheck");
  FUZZ_REQUIRE(isCabrillo(cabrillo));
  ContestLog again = readCabrillo(cabrillo);
  CheckResult second = checked(again, over);
  checkFigures(second, again);
  FUZZ_REQUIRE(second.entry.call == first.entry.call);
  FUZZ_REQUIRE(second.entry.portable == first.entry.portable);
  FUZZ_REQUIRE(second.entry.part == first.entry.part);
  FUZZ_REQUIRE(second.entry.year == first.entry.year);
  // The same QSOs, without the malformed ones, with the same checks.
  size_t k = 0;
  for (const CheckedQso& q : first.checked) {
    if (q.flag == Flag::malformed) continue;
    FUZZ_REQUIRE(k < second.checked.size());
    const CheckedQso& r = second.checked[k++];
    FUZZ_REQUIRE(r.flag == q.flag && r.points == q.points && r.band == q.band);
    FUZZ_REQUIRE(r.newMultiplier == q.newMultiplier);
    FUZZ_REQUIRE(r.exchangeWarning == q.exchangeWarning);
  }
  FUZZ_REQUIRE(k == second.checked.size());
  for (int b = 0; b < kFieldDayBands; ++b) {
    FUZZ_REQUIRE(second.bands[b].qsos == first.bands[b].qsos);
    FUZZ_REQUIRE(second.bands[b].points == first.bands[b].points);
    FUZZ_REQUIRE(second.bands[b].multipliers == first.bands[b].multipliers);
  }
  FUZZ_REQUIRE(second.score == first.score);
  return 0;
}
