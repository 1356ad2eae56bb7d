#include "evaluation/band_pass.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "common/bands.h"
#include "common/conversions.h"
#include "common/cp437.h"
#include "country/classifier.h"
#include "evaluation/correction_index.h"
#include "evaluation/listing_format.h"
#include "screen/screens/screens.h"

namespace {

/// Field Day points of a QSO that is no duplicate, by [european][portable];
/// a duplicate scores "0".
constexpr std::string_view kPoints[2][2] = {{"3", "6"}, {"2", "4"}};

// Portable or maritime: "/P ", "/M " or "/MM" at one of the positions 1 to
// 12 of the call followed by one blank.
bool isPortable(const BoundedText<14>& call) {
  std::string_view c = call.view();
  // The character at index i of the call with the blank behind it; none
  // (0, which none of the three holds) beyond.
  auto at = [c](std::size_t i) {
    return i < c.size() ? c[i] : i == c.size() ? ' ' : '\0';
  };
  std::size_t end = std::min<std::size_t>(c.size(), 12);
  for (std::size_t i = 0; i < end; ++i) {
    if (c[i] != '/') continue;  // each of the three begins with it
    char next = at(i + 1);
    char after = at(i + 2);
    if ((next == 'P' || next == 'M') && after == ' ') return true;
    if (next == 'M' && after == 'M') return true;
  }
  return false;
}

bool hasMark(const BoundedText<6>& multiplier) {
  for (int i = 1; i <= 5; ++i) {
    int c = multiplier.at(i);
    if (c >= 0 && c != ' ') return true;
  }
  return false;
}

void addQso(RunContext& run, const PassInput& input, int bandIndex,
            std::string_view line, const QsoLineLayout& layout,
            std::string_view band) {
  run.bandChangeWatch = band;
  BandTable& table = run.bandTable;
  table.rows.emplace_back();
  QsoRow& row = table.rows.back();

  row.time = timeField(line);
  completeRow(input.corrections, bandIndex, line, layout, row);
  run.workingCall = row.call;
  run.isEuropean = classifyCall(input.prefixes, run.workingCall.view());
  row.multiplier = multiplierField(line, layout);
  row.duplicate = isDuplicateLine(line);
  bool portable = isPortable(run.workingCall);
  row.points =
      row.duplicate ? std::string_view("0") : kPoints[run.isEuropean][portable];
}

// A QSO line of another of the six bands ends the stretch of the band in
// work: its band is noted on the stretch's last row.
void noteBandChange(RunContext& run, std::string_view line,
                    const QsoLineLayout& layout, std::string_view band) {
  if (run.bandChangeWatch != band || run.bandTable.rows.empty() ||
      !isQsoLine(line)) {
    return;
  }
  std::string_view field = bandField(line, layout);
  if (bandOfListing(field) < 0) return;
  run.bandChangeWatch.clear();
  run.bandTable.rows.back().bandChangeTo = field;
}

void summarise(RunContext& run, int bandIndex) {
  const BandTable& table = run.bandTable;
  int valid = 0;
  int multipliers = 0;
  int32_t points = 0;
  for (const QsoRow& row : table.rows) {
    if (!row.duplicate) ++valid;
    if (hasMark(row.multiplier)) ++multipliers;
    points += row.points.at(1) - '0';
  }
  static const std::string kValidWords = cp437(" gültige QSOs, ");
  static const std::string kCountryWords = cp437(" Länder");
  BandSummary& summary = run.summaries[static_cast<size_t>(bandIndex)];
  summary.validText = rightAligned(valid, 4);
  summary.multText = rightAligned(multipliers, 3);
  summary.pointSum = points;
  summary.pointsText = rightAligned(points, 4);
  summary.statusLine = std::string(kBandList[bandIndex].sheet) +
                       " Meter:" + summary.validText + kValidWords +
                       summary.pointsText + " Punkte," + summary.multText +
                       kCountryWords;
}

}  // namespace

void preparePasses(const RunContext& run, PassInput& input) {
  readAllLines(input.listing, run.listingFileName.view());
  // A QSO line of another of the six bands ends the stretch of the QSO
  // line before it; lines that are no such QSO lines change nothing.
  // Each line's band is found first, so that every band's list is made at
  // its full size at once rather than grown and moved, page by new page.
  const std::vector<std::string_view>& lines = input.listing.lines;
  std::vector<int8_t> bandOf(lines.size(), -1);
  std::array<std::size_t, kBands> counts{};
  for (std::size_t i = 0; i < lines.size(); ++i) {
    int band = bandOfListing(bandField(lines[i], chooseLayout(lines[i])));
    if (band < 0 || !isQsoLine(lines[i])) continue;
    bandOf[i] = static_cast<int8_t>(band);
    ++counts[static_cast<std::size_t>(band)];
  }
  for (std::size_t band = 0; band < kBands; ++band) {
    input.qsoLines[band].clear();
    input.qsoLines[band].reserve(counts[band]);
  }
  int lastBand = -1;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    int band = bandOf[i];
    if (band < 0) continue;
    if (lastBand >= 0 && lastBand != band) {
      input.qsoLines[static_cast<size_t>(lastBand)].back().changeTo = band;
    }
    input.qsoLines[static_cast<size_t>(band)].push_back(
        {static_cast<uint32_t>(i), -1});
    lastBand = band;
  }
  input.prefixes = indexPrefixes(run.europePrefixes, run.lookAlikePrefixes);
  input.corrections = indexCorrections(run.corrections);
}

void evaluateBand(RunContext& run, FormRuntime& forms, std::string_view band,
                  const PassInput& input) {
  ContestData& contest = run.contest;
  run.statusText.clear();
  showStatus(forms, run, contest.firstDay, false);
  run.statusText = "Reading " + run.listingFileName + " : " +
                   std::string(band) + " Meter ...... ";
  showStatus(forms, run, contest.firstDay, false);

  // The rows vector keeps its storage from the previous band.
  run.bandTable.rows.clear();
  run.bandChangeWatch.clear();
  int bandIndex = bandOfListing(band);

  if (bandIndex >= 0) {
    const std::vector<PassLine>& qsos =
        input.qsoLines[static_cast<size_t>(bandIndex)];
    run.bandTable.rows.reserve(qsos.size());
    const std::vector<std::string_view>& lines = input.listing.lines;
    for (std::size_t k = 0; k < qsos.size(); ++k) {
      const PassLine& qso = qsos[k];
      std::string_view line = lines[qso.index];
      addQso(run, input, bandIndex, line, chooseLayout(line), band);
      if (qso.changeTo >= 0) {
        run.bandTable.rows.back().bandChangeTo =
            kBandList[qso.changeTo].listing;
        run.bandChangeWatch.clear();
      }
    }
  } else {
    // A band outside the six: every line is looked at.
    for (std::string_view line : input.listing.lines) {
      QsoLineLayout layout = chooseLayout(line);
      if (bandField(line, layout) == band && isQsoLine(line)) {
        addQso(run, input, bandIndex, line, layout, band);
      } else {
        noteBandChange(run, line, layout, band);
      }
    }
  }

  if (bandIndex >= 0) summarise(run, bandIndex);
}
