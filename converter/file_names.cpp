#include "converter/file_names.h"

#include <dirent.h>

#include <algorithm>
#include <string_view>

namespace {

char asciiLower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (asciiLower(a[i]) != asciiLower(b[i])) return false;
  }
  return true;
}

}  // namespace

// The twin of caseVariants in platform/files.cpp, kept apart on purpose: BZK
// is a program of its own and links nothing of TAVO's. Both must compare
// names alike (ASCII letters without regard to case) and sort the variants
// in byte order, or TAVO and the converter could take different files.
std::vector<std::string> caseVariants(const std::string& formed) {
  std::vector<std::string> found;
  std::size_t slash = formed.rfind('/');
  std::string prefix =
      slash == std::string::npos ? "" : formed.substr(0, slash + 1);
  std::string_view name = std::string_view(formed).substr(prefix.size());
  if (name.empty()) return found;

  DIR* dir = opendir(prefix.empty() ? "." : prefix.c_str());
  if (dir == nullptr) return found;
  while (const dirent* entry = readdir(dir)) {
    if (equalsIgnoringAsciiCase(entry->d_name, name)) {
      found.push_back(prefix + entry->d_name);
    }
  }
  closedir(dir);
  // Plain byte order: std::string compares its chars as unsigned.
  std::sort(found.begin(), found.end());
  return found;
}
