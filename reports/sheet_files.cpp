// Temporary files are named ".<name>.<process id>" beside their final
// names, so renaming them never crosses a file system.
#include "reports/sheet_files.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

#include "platform/platform.h"
#include "reports/band_sheet.h"
#include "reports/summary_sheet.h"

namespace {

// The temporary files of the set being saved, which an end-of-run hook
// removes when a signal ends the process meanwhile. The paths are complete
// before count includes them, and stay unchanged while it does.
struct PendingFiles {
  std::vector<std::string> paths;
  volatile sig_atomic_t count = 0;
  bool hookAdded = false;
};
PendingFiles pending;

void removePending(void*) {
  for (int i = 0; i < pending.count; ++i) {
    platform::removeFile(pending.paths[static_cast<size_t>(i)]);
  }
}

void forgetPending() {
  removePending(nullptr);
  pending.count = 0;
}

std::string failure(const std::string& path, int errnoValue) {
  return "cannot write " + path + ": " + std::strerror(errnoValue);
}

/// Writes text to the new file path; 0 or the errno value of the failure,
/// after which no file is left.
int writeNewFile(const std::string& path, const std::string& text) {
  errno = 0;
  std::FILE* file = std::fopen(path.c_str(), "wbx");
  if (file == nullptr) return errno != 0 ? errno : EIO;
  int failed = 0;
  if (std::fwrite(text.data(), 1, text.size(), file) != text.size())
    failed = errno != 0 ? errno : EIO;
  if (std::fclose(file) != 0 && failed == 0) failed = errno != 0 ? errno : EIO;
  if (failed != 0) std::remove(path.c_str());
  return failed;
}

}  // namespace

std::vector<SheetFile> contestSheets(
    const ContestData& contest, const std::array<BandTable, kBands>& tables,
    const std::array<BandSummary, kBands>& summaries) {
  std::vector<SheetFile> files;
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
  const std::string base = dir.empty() || dir.back() == '/' ? dir : dir + "/";
  const std::string tag = "." + std::to_string(getpid());
  std::vector<std::string> paths;
  for (const SheetFile& file : files) paths.push_back(base + file.name);
  if (!pending.hookAdded) {
    platform::addExitHook(removePending, nullptr);
    pending.hookAdded = true;
  }
  pending.paths.clear();
  for (const SheetFile& file : files) {
    pending.paths.push_back(base + "." + file.name + tag);
  }
  for (size_t i = 0; i < files.size(); ++i) {
    std::atomic_signal_fence(std::memory_order_release);
    pending.count = static_cast<sig_atomic_t>(i + 1);
    if (int failed = writeNewFile(pending.paths[i], files[i].text);
        failed != 0) {
      forgetPending();
      return failure(paths[i], failed);
    }
  }
  int failed = platform::renameAll(pending.paths, paths);
  std::string result =
      failed < 0 ? "" : failure(paths[static_cast<size_t>(failed)], errno);
  forgetPending();
  return result;
}
