#include "reports/sheet_set.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <vector>

#include "common/bands.h"
#include "platform/platform.h"

namespace {

constexpr std::string_view kTemporarySuffix = ".tavo-new";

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
  std::string_view extension = entry.substr(8);
  if (extension == "SUM") return true;
  for (const Band& band : kBandList) {
    if (extension == band.sheet) return true;
  }
  return false;
}

// At every end of the process, a signal's included: the temporary files
// written so far go. After the set took its names there are none left.
void removeTemporaries(void* data) {
  const SheetSet& set = *static_cast<const SheetSet*>(data);
  for (int i = 0; i < set.count; ++i) {
    platform::removeFile(set.temporaries[static_cast<size_t>(i)]);
  }
}

// The entry of set for name, added when it is not there yet.
int entryFor(SheetSet& set, std::string_view name) {
  const std::string path = set.dir + std::string(name);
  for (int i = 0; i < set.count; ++i) {
    if (set.names[static_cast<size_t>(i)] == path) return i;
  }
  // Only the seven sheets are ever added.
  if (set.count >= SheetSet::kCapacity) std::abort();
  size_t i = static_cast<size_t>(set.count);
  set.names[i] = path;
  set.temporaries[i] =
      set.dir + "." + std::string(name) + std::string(kTemporarySuffix);
  std::atomic_signal_fence(std::memory_order_release);
  set.count = set.count + 1;
  return static_cast<int>(i);
}

bool isDirectory(const std::string& path) {
  return platform::entryKindNoFollow(path) == platform::EntryKind::directory;
}

}  // namespace

void startSheetSet(SheetSet& set, const std::string& dir) {
  set.count = 0;
  set.dir = dir.empty() || dir.back() == '/' ? dir : dir + "/";
}

SheetResult createSheetFile(SheetSet& set, std::string_view name,
                            std::FILE*& file) {
  file = nullptr;
  if (!set.hookAdded) {
    platform::addExitHook(removeTemporaries, &set);
    set.hookAdded = true;
  }
  SheetResult result;
  result.sheet = entryFor(set, name);
  const size_t i = static_cast<size_t>(result.sheet);
  // Checked now, so that the set does not find it only when renaming.
  if (isDirectory(set.names[i])) {
    result.error = EISDIR;
    return result;
  }
  platform::removeFile(set.temporaries[i]);
  result.error = platform::createNewFile(set.temporaries[i], file);
  return result;
}

SheetResult commitSheetSet(SheetSet& set) {
  std::vector<std::string> from;
  std::vector<std::string> to;
  for (int i = 0; i < set.count; ++i) {
    const std::string& name = set.names[static_cast<size_t>(i)];
    if (isDirectory(name)) return {EISDIR, i};
    // Each sheet reaches the disk before its name is taken, so that a
    // crash of the machine never leaves a name on an empty file.
    const std::string& temporary = set.temporaries[static_cast<size_t>(i)];
    if (int failed = platform::flushToDisk(temporary); failed != 0) {
      return {failed, i};
    }
    from.push_back(temporary);
    to.push_back(name);
  }
  int failed = platform::renameAll(from, to);
  if (failed >= 0) return {errno, failed};
  set.count = 0;
  // The new names last once the directory is on the disk; one that cannot
  // be flushed (some file systems refuse it) still holds the set.
  platform::flushToDisk(set.dir.empty() ? "." : set.dir);
  return {};
}

void endSheetSet(SheetSet& set) {
  removeTemporaries(&set);
  set.count = 0;
  if (set.hookAdded) platform::removeExitHook(removeTemporaries, &set);
  set.hookAdded = false;
}

void removeStraySheets(const std::string& dir) {
  const std::string base = dir.empty() || dir.back() == '/' ? dir : dir + "/";
  std::vector<std::string> entries;
  platform::directoryEntries(dir.empty() ? "." : dir, entries);
  for (const std::string& entry : entries) {
    if (!isTemporarySheet(entry)) continue;
    if (!isDirectory(base + entry)) platform::removeFile(base + entry);
  }
}
