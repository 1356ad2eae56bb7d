#include "checker/fdcheck.h"

#include <algorithm>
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
#include "checker/log_inputs.h"
#include "checker/options.h"
#include "checker/report.h"
#include "checker/rules.h"
#include "checker/sheets.h"
#include "checker/text.h"
#include "common/command_line.h"
#include "country/cty_dat.h"
#include "platform/platform.h"

namespace {

constexpr const char* kProgram = "fdcheck";

/// The largest --header file, far above any real header of a few lines.
constexpr size_t kMaxHeaderFileBytes = size_t{1} << 20;

/// The message as one line on standard error; gives the status of a
/// failure.
int fail(const std::string& message) {
  return ::fail(kProgram, escapedControls(message));
}

/// The message as one line on standard error; gives the status of a usage
/// error.
int usageError(const std::string& message) {
  return reportUsageError(kProgram, escapedControls(message));
}

/// Why a run ends without a result, for a program that reads --json and
/// words it itself: a code and the values the line names ("file" ...).
struct Refusal {
  const char* code;
  std::vector<NoteValue> values{};
};

/// The refusal {"error": ...} on standard output where json asks for it,
/// with "text", the line on standard error, among its values.
void printRefusal(bool json, const Refusal& why, const std::string& message) {
  if (!json) return;
  std::vector<NoteValue> values = why.values;
  values.push_back({"text", escapedControls(message)});
  // The line on standard error says it as well, whether or not this fails.
  (void)writeStandardOutput(refusalJson(why.code, values));
}

/// fail, and the refusal on standard output where json asks for it.
int fail(bool json, const Refusal& why, const std::string& message) {
  printRefusal(json, why, message);
  return fail(message);
}

/// usageError, and the refusal on standard output where json asks for it.
int usageError(bool json, const Refusal& why, const std::string& message) {
  printRefusal(json, why, message);
  return usageError(message);
}

bool isDirectory(const std::string& path) {
  return platform::entryKind(path) == platform::EntryKind::directory;
}

// A file the run reads, and what it is to the run.
struct Input {
  std::string path;  ///< as given, or as found in the CT directory
  std::string what;  ///< "the log", "the listing", ...
};

std::vector<Input> runInputs(const Options& options,
                             const std::string& ctyPath) {
  std::vector<Input> inputs = {{options.log, "the log"},
                               {ctyPath, "the country file"}};
  if (!options.header.empty()) {
    inputs.push_back({options.header, "the header file"});
  }
  if (isDirectory(options.log)) {
    CtInputs ct = ctDirectoryInputs(options.log);
    for (const std::string& path : ct.listings) {
      inputs.push_back({path, "the listing"});
    }
    for (const std::string& path : ct.binaryLogs) {
      inputs.push_back({path, "the binary log"});
    }
  }
  return inputs;
}

// Why the outputs of the settled entry cannot go where they are asked to:
// a sheet that --sheets would write in place of an input, or the entry
// written as one of the sheets (which then takes its place, or it the
// entry's). The sheets need not exist yet: they are compared by the
// directory and the name. Empty when nothing collides.
std::string sheetConflict(const Options& options,
                          const std::vector<Input>& inputs,
                          const Entry& entry) {
  if (options.sheets.empty()) return "";
  for (const std::string& name : entrySheetNames(entry)) {
    if (!options.cabrillo.empty() &&
        platform::leadsToEntry(options.cabrillo, options.sheets, name)) {
      return "--cabrillo " + options.cabrillo + " would overwrite the sheet " +
             name + " of --sheets";
    }
    for (const Input& input : inputs) {
      if (platform::leadsToEntry(input.path, options.sheets, name)) {
        return "--sheets " + options.sheets + " would overwrite " + input.what;
      }
    }
  }
  return "";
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
    std::string_view tags = text;
    dropByteOrderMark(tags);
    if (!readHeaderTags(tags, replace, error)) {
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

bool writeFiles(const Options& options, const ContestLog& log,
                const CheckResult& result, const std::vector<HeaderTag>& header,
                const CountryTable& countries, std::string& error) {
  if (!options.cabrillo.empty()) {
    std::string cabrillo = cabrilloText(log, result, header);
    if (std::string why = platform::writeWholeFile(options.cabrillo, cabrillo);
        !why.empty()) {
      error = options.cabrillo + ": " + why;
      return false;
    }
  }
  if (!options.sheets.empty()) {
    std::string why;
    platform::EntryKind kind = platform::entryKind(options.sheets);
    if (kind != platform::EntryKind::missing &&
        kind != platform::EntryKind::directory) {
      error = options.sheets + ": not a directory";
      return false;
    }
    if (kind == platform::EntryKind::missing &&
        !platform::makeDirectory(options.sheets, why)) {
      error = options.sheets + ": " + why;
      return false;
    }
    if (!writeSheets(options.sheets, result, countries, error)) return false;
  }
  return true;
}

}  // namespace

bool readLogBytes(FileView bytes, ContestLog& log) {
  dropByteOrderMark(bytes.bytes);
  std::string_view text = bytes.bytes;
  if (isCabrillo(text)) {
    log = readCabrillo(std::move(bytes));
  } else if (looksLikeAdif(text)) {
    log = readAdif(std::move(bytes));
  } else {
    return false;
  }
  return true;
}

namespace {

/// What a run works on, step by step.
struct Run {
  Options options;
  std::string ctyPath;        ///< the country file read
  std::vector<Input> inputs;  ///< every file the run reads
  ContestLog log;
  CountryTable countries;
  /// The --header file's tags and the class options over them.
  std::vector<HeaderTag> replace;
  Entry entry;
  CheckResult result;
  std::vector<HeaderTag> header;  ///< the entry's header as written
};

/// What a step gives when the run goes on; any other value is the exit
/// status the run ends with.
constexpr int kGoOn = -1;

// The options, and --help or --version where asked for.
int takeOptions(const std::vector<std::string>& args, Options& options) {
  std::string error;
  if (!parseOptions(args, options, error)) {
    return usageError(options.json, {"usage"}, error);
  }
  if (options.help) return printText(kProgram, usageText());
  if (options.version) return printText(kProgram, versionText(kProgram));
  const std::pair<const std::string*, const char*> forTheEntry[] = {
      {&options.header, "--header"},
      {&options.operatorClass, "--operator"},
      {&options.powerClass, "--power"}};
  for (const auto& [value, name] : forTheEntry) {
    if (!value->empty() && options.cabrillo.empty()) {
      return usageError(options.json, {"usage"},
                        std::string(name) + " goes with --cabrillo");
    }
  }
  return kGoOn;
}

// The files the run reads; an output written over one of them would lose
// it: the log's malformed QSOs, its whole ADIF, or a CT directory's binary
// log that nothing else holds.
int findFiles(Run& run) {
  const Options& options = run.options;
  run.ctyPath = options.cty;
  if (run.ctyPath.empty()) run.ctyPath = defaultCtyPath();
  run.inputs = runInputs(options, run.ctyPath);
  for (const Input& input : run.inputs) {
    if (!options.cabrillo.empty() &&
        platform::sameFile(options.cabrillo, input.path)) {
      return usageError(
          options.json, {"overwrite", {{"file", options.cabrillo}}},
          "--cabrillo " + options.cabrillo + " would overwrite " + input.what);
    }
  }
  return kGoOn;
}

// The log, the country file and the header file, in that order.
int readInputs(Run& run) {
  const Options& options = run.options;
  std::string error;
  const char* code = "";
  const bool json = options.json;
  const std::vector<NoteValue> log = {{"file", options.log}};
  if (!readLog(options.log, options.overrides.year, run.log, error, code)) {
    return fail(json, {code, log}, error);
  }
  // Malformed QSOs are QSOs: such a log is scored, with its flags.
  if (run.log.qsos.empty()) {
    return fail(json, {"no-qso", log}, options.log + ": no QSO in the log");
  }
  if (!readCountries(run.ctyPath, run.countries, error)) {
    bool noneFound = options.cty.empty() && platform::entryKind(run.ctyPath) ==
                                                platform::EntryKind::missing;
    return fail(json, {"country-file", {{"file", run.ctyPath}}},
                noneFound ? noCountryFileText() : error);
  }
  if (!replacedTags(options, run.replace, error)) {
    return fail(json, {"header-file", {{"file", options.header}}}, error);
  }
  return kGoOn;
}

// The entry the log is checked as: the header file's tags that decide it
// are the log's first, so that the claimed score is that of the entry as
// written, and the options over them.
int settle(Run& run) {
  const Options& options = run.options;
  takeEntryTags(run.replace, run.log);
  const bool json = options.json;
  if (!settleEntry(run.log, options.overrides, run.entry)) {
    return usageError(json, {"no-call", {{"file", options.log}}},
                      options.log + " names no own call; give it with --call");
  }
  // The own call stands in the report, on the sheets and in the entry.
  if (!isCall(run.entry.call)) {
    return usageError(
        json, {"not-a-call", {{"file", options.log}, {"call", run.entry.call}}},
        options.log + ": the own call '" + run.entry.call +
            "' is no call; give it with --call");
  }
  if (std::string why = sheetConflict(options, run.inputs, run.entry);
      !why.empty()) {
    return usageError(json, {"overwrite"}, why);
  }
  return kGoOn;
}

int check(Run& run) {
  run.result = checkLog(run.log, run.entry, run.countries);
  run.header = cabrilloHeader(run.log, run.result, run.replace, createdBy());
  return kGoOn;
}

int writeOutputs(Run& run) {
  std::string error;
  if (!writeFiles(run.options, run.log, run.result, run.header, run.countries,
                  error)) {
    return fail(run.options.json, {"write"}, error);
  }
  return kGoOn;
}

int report(Run& run) {
  std::vector<HeaderNote> notes = headerNotes(run.log, run.header);
  std::string out = run.options.json ? resultJson(run.result, notes)
                                     : resultText(run.result, notes);
  if (int failed = writeStandardOutput(out); failed != 0) {
    return fail(std::string("standard output: ") + std::strerror(failed));
  }
  return 0;
}

int runChecks(const std::vector<std::string>& args) {
  Run run;
  if (int status = takeOptions(args, run.options); status != kGoOn) {
    return status;
  }
  for (int (*step)(Run&) :
       {findFiles, readInputs, settle, check, writeOutputs, report}) {
    if (int status = step(run); status != kGoOn) return status;
  }
  return 0;
}

}  // namespace

int runFdcheck(const std::vector<std::string>& args) {
  // A log too large for the memory at hand ends as any failed input does;
  // nothing of fdcheck throws otherwise. The run's options are gone by
  // then: --json is looked for among the arguments before "--".
  auto end = std::find(args.begin(), args.end(), "--");
  bool json = std::find(args.begin(), end, "--json") != end;
  try {
    return runChecks(args);
  } catch (const std::bad_alloc&) {
    return fail(json, {"out-of-memory"}, "out of memory");
  } catch (const std::length_error&) {
    return fail(json, {"out-of-memory"}, "out of memory");
  }
}
