/*
 * Ends a run after a failed operation or a refusal, with one line on standard error and the given
 * number as exit status, and turns the errno of a failed open into such a number.
 */
#include "platform/fatal.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>

#include "platform/platform.h"

namespace {

struct ErrorText {
  int code;
  const char* text;
};

constexpr ErrorText kErrorTexts[] = {
    {kFileNotFound, "file not found"},
    {kPathNotFound, "path not found"},
    {kTooManyOpenFiles, "too many open files"},
    {kFileAccessDenied, "file access denied"},
    {kDiskReadError, "disk read error"},
    {kDiskWriteError, "disk write error"},
    {kDeviceWriteFault, "device write fault"},
};

}  // namespace

void fatalIoError(int code, std::string_view name) {
  platform::runExitHooks();
  // Stays as it is for a code that the table lacks, so the line still carries a text.
  const char* text = "input/output error";
  for (const ErrorText& e : kErrorTexts) {
    if (e.code == code) text = e.text;
  }
  std::fflush(stdout);
  std::fprintf(stderr, "TAVO: run-time error %d (%s) on %.*s\n", code, text,
               static_cast<int>(name.size()), name.data());
  // The hooks have run by now, so endProcess does not run them again.
  platform::endProcess(code);
}

void refuseRun(int status, std::string_view message) {
  platform::runExitHooks();
  std::fflush(stdout);
  std::fprintf(stderr, "TAVO: %.*s\n", static_cast<int>(message.size()),
               message.data());
  platform::endProcess(status);
}

int openErrorCode(int errnoValue, const std::string& path) {
  switch (errnoValue) {
    case ENOENT: {
      size_t slash = path.rfind('/');
      // No folder needs a look: "A.TXT" is in the current directory, "/A.TXT" in the root. For
      // "LOGS/A.TXT" the folder "LOGS" decides: 2 when stat finds it, else 3.
      if (slash == std::string::npos || slash == 0) return kFileNotFound;
      struct stat st;
      bool folderThere = stat(path.substr(0, slash).c_str(), &st) == 0;
      return folderThere ? kFileNotFound : kPathNotFound;
    }
    case ENOTDIR:
    case ENAMETOOLONG:
      return kPathNotFound;
    case EMFILE:
    case ENFILE:
      return kTooManyOpenFiles;
    default:
      return kFileAccessDenied;
  }
}
