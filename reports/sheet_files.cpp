/*
 * Composes a contest's sheets in memory and writes a list of sheets to a directory as one set.
 * Texts go to temporary files first, which take their real names only once all are written and
 * closed. Failures come back as text, with "" for success.
 */
#include "reports/sheet_files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "platform/platform.h"
#include "reports/band_sheet.h"
#include "reports/sheet_set.h"
#include "reports/summary_sheet.h"

namespace {

std::string failure(const std::string& path, int errnoValue) {
  return "cannot write " + path + ": " + std::strerror(errnoValue);
}

/// Writes text to file and closes it; 0 or the errno value of the failure.
int writeAndClose(std::FILE* file, const std::string& text) {
  // A failing stdio call need not set errno, so a value still 0 becomes EIO; returning 0 would
  // pass for success.
  errno = 0;
  int failed = 0;
  if (std::fwrite(text.data(), 1, text.size(), file) != text.size())
    failed = errno != 0 ? errno : EIO;
  // Buffered bytes may be written only at the close, so this can fail after a good fwrite; an
  // earlier error is kept.
  if (std::fclose(file) != 0 && failed == 0) failed = errno != 0 ? errno : EIO;
  return failed;
}

/// Writes every file into set and gives them their names; "" or the
/// failure.
std::string writeSet(SheetSet& set, const std::vector<SheetFile>& files) {
  for (const SheetFile& file : files) {
    std::FILE* out = nullptr;
    SheetResult result = createSheetFile(set, file.name, out);
    if (result.error == 0) result.error = writeAndClose(out, file.text);
    if (result.error != 0) {
      return failure(set.names[static_cast<size_t>(result.sheet)],
                     result.error);
    }
  }
  SheetResult result = commitSheetSet(set);
  if (result.error == 0) return "";
  return failure(set.names[static_cast<size_t>(result.sheet)], result.error);
}

}  // namespace

std::vector<SheetFile> contestSheets(
    const ContestData& contest, const std::array<BandTable, kBands>& tables,
    const std::array<BandSummary, kBands>& summaries) {
  std::vector<SheetFile> files;
  // Shared by all bands: an undated row with hour 27 prints the preceding row's date, even from
  // the band before.
  BoundedText<8> rowDate;
  for (int i = 0; i < kBands; ++i) {
    std::string_view band = kBandList[i].sheet;
    files.push_back({contestFileName(contest, "." + std::string(band)),
                     bandSheetText(contest, tables[static_cast<size_t>(i)],
                                   band, rowDate)});
  }
  files.push_back({contestFileName(contest, ".SUM"),
                   summarySheetText(summaries, grandTotal(summaries))});
  return files;
}

std::string saveSheets(const std::string& dir,
                       const std::vector<SheetFile>& files) {
  // A running TAVO's temporary files look like a killed run's: they are
  // swept only under the directory's lock.
  if (!platform::lockDirectory(dir.empty() ? "." : dir)) {
    return dir + ": another run is working in this directory";
  }
  removeStraySheets(dir);
  SheetSet set;
  startSheetSet(set, dir);
  std::string result = writeSet(set, files);
  // Runs after failures too: it removes leftover temporaries and unhooks set, a local whose
  // address the exit hook holds.
  endSheetSet(set);
  platform::unlockDirectory();
  return result;
}
