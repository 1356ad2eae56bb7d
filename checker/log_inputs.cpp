#include "checker/log_inputs.h"

#include <utility>

#include "checker/ct_reader.h"
#include "checker/fdcheck.h"
#include "checker/text.h"
#include "country/cty_dat.h"
#include "platform/platform.h"

namespace {

constexpr const char* kPackageCty = "/usr/share/hamradio-files/cty.dat";

/// What a file that is no log is, as a refusal's code and its words.
struct NotALog {
  TextKind kind;
  const char* code;
  const char* words;
};
constexpr NotALog kNotALog[] = {
    {TextKind::text, "not-a-log", "neither a Cabrillo log nor an ADIF file"},
    {TextKind::empty, "empty", "the file is empty"},
    {TextKind::utf16, "utf-16",
     "a UTF-16 text file, neither a Cabrillo log nor an ADIF file; save it "
     "as UTF-8 or Latin-1"},
    {TextKind::binary, "binary",
     "a binary file (an image, a program or an archive), not a log"},
};

}  // namespace

std::string defaultCtyPath() {
  bool packaged =
      platform::entryKind(kPackageCty) != platform::EntryKind::missing;
  return packaged ? kPackageCty : "cty.dat";
}

std::string noCountryFileText() {
  return std::string("no cty.dat, neither ") + kPackageCty +
         " nor one here: install the package hamradio-files, or give the "
         "file (--cty CTY.DAT)";
}

bool readLog(const std::string& path, int year, ContestLog& log,
             std::string& error, const char*& code) {
  if (platform::entryKind(path) == platform::EntryKind::directory) {
    code = "ct-directory";
    return readCtDirectory(path, year, log, error);
  }
  FileView file;
  code = "unreadable";
  if (!platform::viewWholeFile(path, file, error, kMaxLogFileBytes)) {
    return false;
  }
  // The view shares the bytes with the log's: what they are is looked at
  // only where they are no log.
  const FileView bytes = file;
  if (!readLogBytes(std::move(file), log)) {
    TextKind kind = textKindOf(bytes.bytes);
    for (const NotALog& n : kNotALog) {
      if (n.kind != kind) continue;
      code = n.code;
      error = path + ": " + n.words;
    }
    return false;
  }
  return true;
}

bool readCountries(const std::string& path, CountryTable& table,
                   std::string& error) {
  // The table keeps the file's bytes as its aliases' texts, mapped where
  // the file is large enough, without a copy.
  FileView file;
  if (!platform::viewWholeFile(path, file, error, kMaxCtyDatBytes)) {
    return false;
  }
  dropByteOrderMark(file.bytes);
  table = countryTableOf(std::move(file));
  // Another file in cty.dat's place would give a score without a word.
  if (!table.cty.fault.empty()) {
    error = path + ": " + table.cty.fault;
    return false;
  }
  return true;
}
