// Temporary files are named ".<name>.<process id>" beside their final
// names, so renaming them never crosses a file system.
#include "reports/sheet_files.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "reports/band_sheet.h"
#include "reports/summary_sheet.h"

namespace {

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
  std::vector<std::string> temporaries;
  auto removeTemporaries = [&temporaries] {
    for (const std::string& path : temporaries) std::remove(path.c_str());
  };
  for (const SheetFile& file : files) {
    std::string temporary = base + "." + file.name + tag;
    if (int failed = writeNewFile(temporary, file.text); failed != 0) {
      removeTemporaries();
      return failure(base + file.name, failed);
    }
    temporaries.push_back(temporary);
  }
  for (size_t i = 0; i < files.size(); ++i) {
    std::string path = base + files[i].name;
    if (std::rename(temporaries[i].c_str(), path.c_str()) != 0) {
      std::string failed = failure(path, errno);
      removeTemporaries();
      return failed;
    }
  }
  return "";
}
