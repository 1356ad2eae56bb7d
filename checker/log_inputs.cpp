#include "checker/log_inputs.h"

#include <utility>

#include "checker/ct_reader.h"
#include "checker/fdcheck.h"
#include "checker/text.h"
#include "country/cty_dat.h"
#include "platform/platform.h"

namespace {

constexpr const char* kPackageCty = "/usr/share/hamradio-files/cty.dat";

}  // namespace

std::string defaultCtyPath() {
  bool packaged =
      platform::entryKind(kPackageCty) != platform::EntryKind::missing;
  return packaged ? kPackageCty : "cty.dat";
}

bool readLog(const std::string& path, int year, ContestLog& log,
             std::string& error) {
  if (platform::entryKind(path) == platform::EntryKind::directory) {
    return readCtDirectory(path, year, log, error);
  }
  FileView file;
  if (!platform::viewWholeFile(path, file, error, kMaxLogFileBytes)) {
    return false;
  }
  if (!readLogBytes(std::move(file), log)) {
    error = path + ": neither a Cabrillo log nor an ADIF file";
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
