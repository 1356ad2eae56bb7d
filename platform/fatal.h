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

/// Exit statuses of the refusals that end a run before it touches a file.
enum RefusalStatus {
  kDirectoryInUse = 20,  ///< another run holds the contest directory
  kCaseVariants = 21,    ///< an input name exists in more than one case
};

/// Ends the process: "TAVO: run-time error N (TEXT) on NAME", exit code N.
[[noreturn]] void fatalIoError(int code, std::string_view name);

/// Ends the process with "TAVO: " and message on standard error and the exit
/// status given; the end-of-run hooks run first, as for a failed operation.
[[noreturn]] void refuseRun(int status, std::string_view message);

/// The run-time error number of a failed open of path, from its errno
/// value: a missing folder on the way is "path not found".
int openErrorCode(int errnoValue, const std::string& path);
