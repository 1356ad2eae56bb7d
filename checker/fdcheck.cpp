#include "checker/fdcheck.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <stdexcept>
#include <utility>

#include "checker/adif_reader.h"
#include "checker/cabrillo_reader.h"
#include "checker/cabrillo_writer.h"
#include "checker/ct_reader.h"
#include "checker/entry_header.h"
#include "checker/options.h"
#include "checker/report.h"
#include "checker/rules.h"
#include "checker/sheets.h"
#include "checker/text.h"
#include "common/command_line.h"
#include "country/cty_dat.h"
#include "platform/platform.h"

namespace {

constexpr const char* kPackageCty = "/usr/share/hamradio-files/cty.dat";

constexpr const char* kProgram = "fdcheck";

/// The largest --header file, far above any real header of a few lines.
constexpr size_t kMaxHeaderFileBytes = size_t{1} << 20;

// A message as one line: a control character that an argument or a file
// name brings along (a line break above all) is shown as an escape.
std::string oneLine(const std::string& message) {
  std::string line;
  for (char c : message) {
    auto u = static_cast<unsigned char>(c);
    if (c == '\n') {
      line += "\\n";
    } else if (c == '\r') {
      line += "\\r";
    } else if (c == '\t') {
      line += "\\t";
    } else if (u < 0x20 || u == 0x7F) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\x%02X", u);
      line += escape;
    } else {
      line += c;
    }
  }
  return line;
}

/// The message as one line on standard error; gives the status of a
/// failure.
int fail(const std::string& message) {
  return ::fail(kProgram, oneLine(message));
}

/// The message as one line on standard error; gives the status of a usage
/// error.
int usageError(const std::string& message) {
  return reportUsageError(kProgram, oneLine(message));
}

bool isDirectory(const std::string& path) {
  return platform::entryKind(path) == platform::EntryKind::directory;
}

// The log at path: a CT directory, or a Cabrillo or ADIF file.
bool readLog(const std::string& path, int year, ContestLog& log,
             std::string& error) {
  if (isDirectory(path)) return readCtDirectory(path, year, log, error);
  std::string text;
  if (!platform::readWholeFile(path, text, error, kMaxLogFileBytes)) {
    return false;
  }
  if (!readLogText(std::move(text), log)) {
    error = path + ": neither a Cabrillo log nor an ADIF file";
    return false;
  }
  return true;
}

bool readCountries(const std::string& path, CountryTable& table,
                   std::string& error) {
  std::string text;
  if (!platform::readWholeFile(path, text, error, kMaxCtyDatBytes)) {
    return false;
  }
  dropByteOrderMark(text);
  CtyDatFile cty = readCtyDat(text);
  // Another file in cty.dat's place would give a score without a word.
  if (!cty.fault.empty()) {
    error = path + ": " + cty.fault;
    return false;
  }
  table = buildCountryTable(std::move(cty));
  return true;
}

std::string createdBy() {
  return std::string(kProgram) + " " + packageVersion();
}

/// The tags that stand instead of the log's in the written entry: the lines
/// of the --header file, and over them the class options.
bool replacedTags(const Options& options, std::vector<HeaderTag>& replace,
                  std::string& error) {
  if (!options.header.empty()) {
    std::string text;
    if (!platform::readWholeFile(options.header, text, error,
                                 kMaxHeaderFileBytes)) {
      return false;
    }
    dropByteOrderMark(text);
    if (!readHeaderTags(text, replace, error)) {
      error = options.header + ": " + error;
      return false;
    }
  }
  const HeaderTag classes[] = {{"CATEGORY-OPERATOR", options.operatorClass},
                               {"CATEGORY-POWER", options.powerClass}};
  for (const HeaderTag& given : classes) {
    if (given.value.empty()) continue;
    std::erase_if(replace,
                  [&](const HeaderTag& h) { return h.tag == given.tag; });
    replace.push_back(given);
  }
  return true;
}

bool writeOutputs(const Options& options, const ContestLog& log,
                  const CheckResult& result,
                  const std::vector<HeaderTag>& replace,
                  const CountryTable& countries, std::string& error) {
  if (!options.cabrillo.empty()) {
    std::string cabrillo = cabrilloText(log, result, replace, createdBy());
    if (std::string why = platform::writeWholeFile(options.cabrillo, cabrillo);
        !why.empty()) {
      error = options.cabrillo + ": " + why;
      return false;
    }
  }
  if (!options.sheets.empty()) {
    std::string why;
    if (!isDirectory(options.sheets) &&
        !platform::makeDirectory(options.sheets, why)) {
      error = options.sheets + ": " + why;
      return false;
    }
    if (!writeSheets(options.sheets, result, countries, error)) return false;
  }
  return true;
}

}  // namespace

bool readLogText(std::string text, ContestLog& log) {
  dropByteOrderMark(text);
  if (isCabrillo(text)) {
    log = readCabrillo(std::move(text));
  } else if (looksLikeAdif(text)) {
    log = readAdif(std::move(text));
  } else {
    return false;
  }
  return true;
}

namespace {

int runChecks(const std::vector<std::string>& args) {
  Options options;
  std::string error;
  if (!parseOptions(args, options, error)) return usageError(error);
  if (options.help) return printText(kProgram, usageText());
  if (options.version) return printText(kProgram, versionText(kProgram));
  const std::pair<const std::string*, const char*> forTheEntry[] = {
      {&options.header, "--header"},
      {&options.operatorClass, "--operator"},
      {&options.powerClass, "--power"}};
  for (const auto& [value, name] : forTheEntry) {
    if (!value->empty() && options.cabrillo.empty()) {
      return usageError(std::string(name) + " goes with --cabrillo");
    }
  }

  std::string ctyPath = options.cty;
  if (ctyPath.empty()) {
    bool packaged =
        platform::entryKind(kPackageCty) != platform::EntryKind::missing;
    ctyPath = packaged ? kPackageCty : "cty.dat";
  }
  // The entry written over a file that the run reads would lose that file:
  // the log's malformed QSOs, or its whole ADIF.
  const std::pair<const std::string*, const char*> inputs[] = {
      {&options.log, "the log"},
      {&ctyPath, "the country file"},
      {&options.header, "the header file"}};
  for (const auto& [path, what] : inputs) {
    if (!options.cabrillo.empty() &&
        platform::sameFile(options.cabrillo, *path)) {
      return usageError("--cabrillo " + options.cabrillo + " would overwrite " +
                        what);
    }
  }

  ContestLog log;
  if (!readLog(options.log, options.overrides.year, log, error)) {
    return fail(error);
  }
  // Malformed QSOs are QSOs: such a log is scored, with its flags.
  if (log.qsos.empty()) return fail(options.log + ": no QSO in the log");
  CountryTable countries;
  if (!readCountries(ctyPath, countries, error)) return fail(error);

  Entry entry;
  if (!settleEntry(log, options.overrides, entry)) {
    return usageError(options.log + " names no own call; give it with --call");
  }
  CheckResult result = checkLog(log, entry, countries);
  std::vector<HeaderTag> replace;
  if (!replacedTags(options, replace, error) ||
      !writeOutputs(options, log, result, replace, countries, error)) {
    return fail(error);
  }

  std::vector<HeaderNote> notes =
      headerNotes(log, cabrilloHeader(log, result, replace, createdBy()));
  std::string out =
      options.json ? resultJson(result, notes) : resultText(result, notes);
  if (int failed = writeStandardOutput(out); failed != 0) {
    return fail(std::string("standard output: ") + std::strerror(failed));
  }
  return 0;
}

}  // namespace

int runFdcheck(const std::vector<std::string>& args) {
  // A log too large for the memory at hand ends as any failed input does;
  // nothing of fdcheck throws otherwise.
  try {
    return runChecks(args);
  } catch (const std::bad_alloc&) {
    return fail("out of memory");
  } catch (const std::length_error&) {
    return fail("out of memory");
  }
}
