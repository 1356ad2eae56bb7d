#include "converter/file_names.h"

#include <dirent.h>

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

std::string resolveCaseVariant(const std::string& formed) {
  std::size_t slash = formed.rfind('/');
  std::string directory =
      slash == std::string::npos ? "." : formed.substr(0, slash + 1);
  std::string prefix =
      slash == std::string::npos ? "" : formed.substr(0, slash + 1);
  std::string_view name = std::string_view(formed).substr(prefix.size());
  if (name.empty()) return formed;

  DIR* dir = opendir(directory.c_str());
  if (dir == nullptr) return formed;
  std::string best;
  bool found = false;
  while (const dirent* entry = readdir(dir)) {
    std::string_view candidate = entry->d_name;
    if (!equalsIgnoringAsciiCase(candidate, name)) continue;
    if (candidate == name) {
      best = candidate;
      found = true;
      break;
    }
    // Plain byte order: std::string compares its chars as unsigned.
    if (!found || candidate < std::string_view(best)) {
      best = candidate;
      found = true;
    }
  }
  closedir(dir);
  return found ? prefix + best : formed;
}
