/*
 * Reports a failed file operation by number, text and name, then ends the process with that
 * number; openErrorCode turns the errno of a failed open into such a number.
 */
#include "common/fatal.h"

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
  const char* text = "input/output error";
  for (const ErrorText& e : kErrorTexts) {
    if (e.code == code) text = e.text;
  }
  // Pushes out buffered output first, so that it comes before the message.
  std::fflush(stdout);
  // The precision bounds the read, since a string_view need not end in a null byte.
  std::fprintf(stderr, "TAVO: run-time error %d (%s) on %.*s\n", code, text,
               static_cast<int>(name.size()), name.data());
  platform::endProcess(code);
}

int openErrorCode(int errnoValue) {
  switch (errnoValue) {
    case ENOENT:
      return kFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
      return kPathNotFound;
    case EMFILE:
    case ENFILE:
      return kTooManyOpenFiles;
    // Takes every errno value without a case above, not only EACCES.
    default:
      return kFileAccessDenied;
  }
}
