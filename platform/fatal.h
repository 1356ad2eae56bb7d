// The one stop for a failed file or device operation: the end-of-run hooks
// restore the terminal, one line names the error on standard error, and the
// process ends with the error's number as its exit code.
#pragma once

#include <string>
#include <string_view>

/// Run-time error numbers of failed file and device operations.
enum IoErrorCode {
  kFileNotFound = 2,
  kPathNotFound = 3,
  kTooManyOpenFiles = 4,
  kFileAccessDenied = 5,
  kDiskReadError = 100,
  kDiskWriteError = 101,
  kDeviceWriteFault = 160,
};

/// Ends the process: "TAVO: run-time error N (TEXT) on NAME", exit code N.
[[noreturn]] void fatalIoError(int code, std::string_view name);

/// The run-time error number of a failed open of path, from its errno
/// value: a missing folder on the way is "path not found".
int openErrorCode(int errnoValue, const std::string& path);
