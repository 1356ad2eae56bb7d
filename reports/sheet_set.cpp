#include "reports/sheet_set.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/fatal.h"
#include "platform/platform.h"

namespace {

constexpr std::string_view kTemporarySuffix = ".tavo-new";

// The extensions of the seven sheets.
constexpr std::string_view kSheetExtensions[] = {"10", "15",  "20", "40",
                                                 "80", "160", "SUM"};

std::string temporaryName(std::string_view name) {
  return "." + std::string(name) + std::string(kTemporarySuffix);
}

// True for the temporary name of a sheet of any contest part and year:
// "." + "FD" + "CW" or "PH" + two characters + "." + extension + suffix.
bool isTemporarySheet(std::string_view entry) {
  if (entry.size() <= kTemporarySuffix.size() + 8) return false;
  if (entry.substr(entry.size() - kTemporarySuffix.size()) != kTemporarySuffix)
    return false;
  entry.remove_suffix(kTemporarySuffix.size());
  std::string_view mode = entry.substr(3, 2);
  if (entry.substr(0, 3) != ".FD" || (mode != "CW" && mode != "PH") ||
      entry[7] != '.') {
    return false;
  }
  for (std::string_view extension : kSheetExtensions) {
    if (entry.substr(8) == extension) return true;
  }
  return false;
}

// At every end of the run, a signal's included: the temporary files written
// so far go. After the set took its names there are none left to remove.
void removeTemporaries(void* data) {
  const SheetSet& set = *static_cast<const SheetSet*>(data);
  for (int i = 0; i < set.count; ++i) {
    platform::removeFile(set.temporaries[static_cast<size_t>(i)]);
  }
}

// The entry of run.sheets for name, added when it is not there yet.
size_t entryFor(SheetSet& set, std::string_view name) {
  for (int i = 0; i < set.count; ++i) {
    if (set.names[static_cast<size_t>(i)] == name)
      return static_cast<size_t>(i);
  }
  // Only the seven sheets are ever added.
  if (set.count >= SheetSet::kCapacity) std::abort();
  size_t i = static_cast<size_t>(set.count);
  set.names[i] = std::string(name);
  set.temporaries[i] = temporaryName(name);
  std::atomic_signal_fence(std::memory_order_release);
  set.count = set.count + 1;
  return i;
}

bool isDirectory(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

void createSheet(RunContext& run, TextOutput& out, std::string_view name) {
  SheetSet& set = run.sheets;
  if (!set.hookAdded) {
    platform::addExitHook(removeTemporaries, &set);
    set.hookAdded = true;
  }
  out.name = std::string(name);
  // Checked now, so that the set does not find it only when renaming.
  if (isDirectory(out.name)) fatalIoError(kFileAccessDenied, out.name);
  out.path = set.temporaries[entryFor(set, name)];
  platform::removeFile(out.path);
  // A new file of the run's own: never one that a link leads to.
  int fd = open(out.path.c_str(),
                O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) fatalIoError(openErrorCode(errno, out.path), out.name);
  out.file = fdopen(fd, "wb");
  if (out.file == nullptr) {
    int error = errno;
    close(fd);
    fatalIoError(openErrorCode(error, out.path), out.name);
  }
}

void commitSheets(RunContext& run) {
  SheetSet& set = run.sheets;
  std::vector<std::string> from;
  std::vector<std::string> to;
  for (int i = 0; i < set.count; ++i) {
    const std::string& name = set.names[static_cast<size_t>(i)];
    // A directory that took a sheet's name meanwhile fails before any
    // sheet is renamed.
    if (isDirectory(name)) fatalIoError(kFileAccessDenied, name);
    from.push_back(set.temporaries[static_cast<size_t>(i)]);
    to.push_back(name);
  }
  int failed = platform::renameAll(from, to);
  if (failed >= 0) {
    fatalIoError(kFileAccessDenied, to[static_cast<size_t>(failed)]);
  }
  set.count = 0;
}

void removeStraySheets() {
  DIR* dir = opendir(".");
  if (dir == nullptr) return;
  std::vector<std::string> strays;
  while (const dirent* entry = readdir(dir)) {
    if (isTemporarySheet(entry->d_name)) strays.emplace_back(entry->d_name);
  }
  closedir(dir);
  for (const std::string& stray : strays) {
    if (!isDirectory(stray)) platform::removeFile(stray);
  }
}
