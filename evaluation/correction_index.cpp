#include "evaluation/correction_index.h"

namespace {

/// The band field of a converter line (columns 20 to 22) for each band,
/// packed as packedText3 does.
constexpr std::array<uint32_t, kBands> kConverterBands = [] {
  std::array<uint32_t, kBands> packed{};
  for (int i = 0; i < kBands; ++i)
    packed[i] = packedText3(kBandList[i].converter);
  return packed;
}();

// A mark counts as set unless it is exactly one blank; a column beyond the
// end of the line counts as set.
bool markSet(std::string_view line, int column) {
  return takeText(line, column, 1) != " ";
}

// The numbers 0 to 9999 as the converter writes a record number.
constexpr int kNumberValues = 10000;

// The value of a QSO number written right-aligned in 4 characters, as the
// converter writes the numbers 0 to 9999; -1 for any other text. Each such
// text stands for one value and each value for one text.
int numberValue(std::string_view text) {
  if (text.size() != 4) return -1;
  // Called for every QSO: the four places are read at once, and the first
  // that is no digit, from the right, says how many blanks must lead; the
  // first digit must not be a leading zero (but "   0" is 0).
  const auto* t = reinterpret_cast<const unsigned char*>(text.data());
  unsigned d0 = t[0] - unsigned{'0'}, d1 = t[1] - unsigned{'0'};
  unsigned d2 = t[2] - unsigned{'0'}, d3 = t[3] - unsigned{'0'};
  if (d3 > 9) return -1;
  if (d2 > 9) {
    return t[0] == ' ' && t[1] == ' ' && t[2] == ' ' ? static_cast<int>(d3)
                                                     : -1;
  }
  if (d1 > 9) {
    return t[0] == ' ' && t[1] == ' ' && d2 != 0
               ? static_cast<int>(d2 * 10 + d3)
               : -1;
  }
  if (d0 > 9) {
    return t[0] == ' ' && d1 != 0 ? static_cast<int>(d1 * 100 + d2 * 10 + d3)
                                  : -1;
  }
  return d0 != 0 ? static_cast<int>(d0 * 1000 + d1 * 100 + d2 * 10 + d3) : -1;
}

}  // namespace

void readCorrectionLine(CorrectionLists& lists, std::string_view line) {
  // The band field "(null)" moves the fields from the call on three
  // columns to the right.
  lists.columnShift = takeText(line, 21, 4) == "null" ? 3 : 0;
  int shift = lists.columnShift;

  if (markSet(line, 34 + shift)) {
    lists.longCalls.emplace_back(takeText(line, 24 + shift, 13));
  }
  // At most one band text matches; the mark is tested only then.
  std::string_view band = takeText(line, 20, 3);
  uint32_t packed = band.size() == 3 ? packedText3(band) : 0;
  for (int i = 0; i < kBands; ++i) {
    if (packed != kConverterBands[i]) continue;
    if (markSet(line, 46 + shift)) {
      ExchangeFix fix;
      fix.qsoNumber = takeText(line, 15, 4);
      fix.call = takeText(line, 24 + shift, 13);
      fix.receivedNumber = takeText(line, 43 + shift, 4);
      lists.exchangeFixes[static_cast<size_t>(i)].push_back(fix);
    }
    break;
  }
}

CorrectionIndex indexCorrections(const CorrectionLists& lists) {
  CorrectionIndex index;
  index.lists = &lists;
  // A later entry replaces an earlier one of the same first 10 characters.
  index.longCalls = ShortTextTable(lists.longCalls.size());
  for (std::size_t i = 0; i < lists.longCalls.size(); ++i) {
    uint32_t entry = static_cast<uint32_t>(i);
    std::string_view key = lists.longCalls[i].take(1, 10);
    index.longCalls.insert(key, entry) = entry;
    if (key.size() < 10 || key[9] == ' ') index.shortLongCalls = true;
  }
  for (std::size_t band = 0; band < kBands; ++band) {
    // From the last entry to the first, so that each number's chain runs in
    // list order.
    const ExchangeFixList& list = lists.exchangeFixes[band];
    ShortTextTable& first = index.firstFix[band];
    std::vector<uint32_t>& byValue = index.firstByValue[band];
    std::vector<uint32_t>& next = index.nextFix[band];
    first = ShortTextTable();
    byValue.assign(list.empty() ? 0 : kNumberValues, kNoFix);
    next.assign(list.size(), kNoFix);
    for (std::size_t i = list.size(); i-- > 0;) {
      uint32_t entry = static_cast<uint32_t>(i);
      int value = numberValue(list[i].qsoNumber.view());
      uint32_t& head = value >= 0
                           ? byValue[static_cast<std::size_t>(value)]
                           : first.insert(list[i].qsoNumber.view(), kNoFix);
      next[i] = head;
      head = entry;
    }
  }
  return index;
}

void applyLongCall(const CorrectionIndex& index, BoundedText<14>& workingCall) {
  // Most calls are shorter than the call column: their blank in position 10
  // rules out every long call that has 10 characters there.
  if (workingCall.at(10) == ' ' && !index.shortLongCalls) return;
  const uint32_t* entry = index.longCalls.find(workingCall.take(1, 10));
  if (entry != nullptr) workingCall = index.lists->longCalls[*entry];
}

void applyExchangeFix(const CorrectionIndex& index, int bandIndex,
                      const BoundedText<14>& workingCall, QsoRow& row) {
  if (bandIndex < 0 || bandIndex >= kBands) return;
  std::size_t band = static_cast<std::size_t>(bandIndex);
  if (index.nextFix[band].empty()) return;
  uint32_t first = kNoFix;
  int value = numberValue(row.sentNumber.view());
  if (value >= 0) {
    first = index.firstByValue[band][static_cast<std::size_t>(value)];
  } else if (const uint32_t* found =
                 index.firstFix[band].find(row.sentNumber.view())) {
    first = *found;
  }
  const ExchangeFixList& list = index.lists->exchangeFixes[band];
  for (uint32_t i = first; i != kNoFix; i = index.nextFix[band][i]) {
    if (list[i].call == workingCall) {
      BoundedText<8> received = row.received.take(1, 4);
      received += list[i].receivedNumber;
      row.received = received;
    }
  }
}

void completeRow(const CorrectionIndex& index, int bandIndex,
                 std::string_view line, const QsoLineLayout& layout,
                 QsoRow& row) {
  BoundedText<14> call = callField(line);
  call += "   ";
  applyLongCall(index, call);
  row.call = call;
  row.sentNumber = qsoNumberField(line);
  row.received = receivedField(line, layout);
  applyExchangeFix(index, bandIndex, call, row);
}
