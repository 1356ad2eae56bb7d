/*
 * Checks the entries of one contest against each other and reports the outcome. runCross drives
 * it: the arguments become a list of paths, each path is read and scored on its own in parallel,
 * and settleContest then picks the part and year and keeps one entry for each call. Only after
 * that does crossCheck compare the entries, and the results go to the --out directory and to
 * standard output. An entry that fails does not stop the run: its message travels with it and ends
 * in the contest's refused list. The run fails if no entry is left.
 */
#include "checker/fdcross.h"

#include <getopt.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <new>
#include <stdexcept>
#include <utility>

#include "checker/cross_report.h"
#include "checker/ct_reader.h"
#include "checker/entry_header.h"
#include "checker/log_inputs.h"
#include "checker/text.h"
#include "common/command_line.h"
#include "common/conversions.h"
#include "platform/platform.h"
#include "platform/threads.h"

namespace {

constexpr const char* kProgram = "fdcross";

/// The widest --window and the largest --penalty taken.
constexpr int kMostWindow = 24 * 60;
constexpr int kMostPenalty = 10;

// What parseArgs makes of the command line. The part and year stay unset, an empty optional and 0,
// when they are not given, and settleContest then takes them from the entries; --year accepts
// nothing below 1900, so 0 cannot be mistaken for a year asked for.
struct CrossArgs {
  std::vector<std::string> entries;  ///< as given
  std::string cty;                   ///< empty for the default
  std::optional<ContestPart> part;
  int year = 0;
  CrossOptions options;
  std::string out;  ///< directory for the results; empty for none
  bool json = false;
  bool help = false;
  bool version = false;
};

// Control characters are escaped first, so a file name with a line break in it still gives one
// line.
int fail(const std::string& message) {
  return ::fail(kProgram, escapedControls(message));
}

int usageError(const std::string& message) {
  return reportUsageError(kProgram, escapedControls(message));
}

/// A whole number from low to high, or false.
bool readNumber(const char* text, int low, int high, int& value) {
  std::string_view t = text;
  // At most four digits are let through, so the sum below ends at 9999 or less and cannot
  // overflow. "1440" is built as 1, 14, 144, 1440; "00005" is refused for its length, though its
  // value may be in range.
  if (t.empty() || t.size() > 4 || !allDigits(t)) return false;
  value = 0;
  for (char c : t) value = value * 10 + (c - '0');
  // value has been overwritten by now even if it is out of range, so a caller must not use it
  // after false.
  return value >= low && value <= high;
}

// The values begin above any character code, so a long option cannot be confused with 'h' or with
// the ':' and '?' that getopt_long returns for errors.
enum OptionValue : int {
  kCty = 256,
  kPart,
  kYear,
  kWindow,
  kPenalty,
  kOut,
  kJson,
  kHelp,
  kVersion
};

// Fills parsed option by option; an option given twice keeps its last value. On false, error holds
// the message and parsed may be half filled. A bad option is an error even beside --help, because
// the loop runs through the options before help is looked at.
bool parseArgs(const std::vector<std::string>& args, CrossArgs& parsed,
               std::string& error) {
  static const option kLong[] = {
      {"cty", required_argument, nullptr, kCty},
      {"part", required_argument, nullptr, kPart},
      {"year", required_argument, nullptr, kYear},
      {"window", required_argument, nullptr, kWindow},
      {"penalty", required_argument, nullptr, kPenalty},
      {"out", required_argument, nullptr, kOut},
      {"json", no_argument, nullptr, kJson},
      {"help", no_argument, nullptr, kHelp},
      {"version", no_argument, nullptr, kVersion},
      {nullptr, 0, nullptr, 0}};
  GetoptArguments getopt;
  prepareGetopt(kProgram, args, getopt);
  std::vector<char*>& argv = getopt.argv;
  const int argc = getopt.argc();
  int c;
  // The leading ':' keeps getopt_long from printing messages of its own and makes it return ':'
  // for a missing argument, '?' for an unknown option. Both reach the default case, where
  // optionProblem words them.
  while ((c = getopt_long(argc, argv.data(), ":h", kLong, nullptr)) != -1) {
    // optarg is null for an option without an argument, and a std::string must not be made from a
    // null pointer.
    std::string value = optarg != nullptr ? optarg : "";
    switch (c) {
      case kCty:
      case kOut:
        if (value.empty()) {
          error = std::string(c == kCty ? "--cty needs the name of a file"
                                        : "--out needs the name of a "
                                          "directory");
          return false;
        }
        (c == kCty ? parsed.cty : parsed.out) = value;
        break;
      case kPart:
        parsed.part = partNamed(value);
        if (!parsed.part) {
          error = "--part takes CW or SSB, not '" + value + "'";
          return false;
        }
        break;
      case kYear:
        if (value.size() != 4 || !readNumber(optarg, 1900, 9999, parsed.year)) {
          error = "--year takes a year such as 2026, not '" + value + "'";
          return false;
        }
        break;
      case kWindow:
        if (!readNumber(optarg, 0, kMostWindow, parsed.options.window)) {
          error = "--window takes minutes from 0 to 1440, not '" + value + "'";
          return false;
        }
        break;
      case kPenalty:
        if (!readNumber(optarg, 0, kMostPenalty, parsed.options.penalty)) {
          error = "--penalty takes a whole number from 0 to 10, not '" + value +
                  "'";
          return false;
        }
        break;
      case kJson:
        parsed.json = true;
        break;
      case 'h':
      case kHelp:
        parsed.help = true;
        break;
      case kVersion:
        parsed.version = true;
        break;
      default:
        error = optionProblem(c, argv.data());
        return false;
    }
  }
  // Help and version need no entry, so they leave before the check for one.
  if (parsed.help || parsed.version) return true;
  for (int i = optind; i < argc; ++i) parsed.entries.push_back(argv[i]);
  if (parsed.entries.empty()) {
    error = "no entry given";
    return false;
  }
  return true;
}

bool isDirectory(const std::string& path) {
  return platform::entryKind(path) == platform::EntryKind::directory;
}

// The listings alone decide: a directory that holds only binary logs is no CT directory here and
// is searched like any other.
bool isCtDirectory(const std::string& path) {
  return !ctDirectoryInputs(path).listings.empty();
}

// The entries that the arguments name: a file or a CT directory as it
// stands, and of any other directory every regular file and every CT
// directory in it, in name order.
void expandEntries(const std::vector<std::string>& given,
                   std::vector<std::string>& paths,
                   std::vector<RefusedFile>& refused) {
  for (const std::string& path : given) {
    // A path that does not exist is no directory either, so it stays in the list and readEntry
    // deals with it.
    if (!isDirectory(path) || isCtDirectory(path)) {
      paths.push_back(path);
      continue;
    }
    std::vector<std::string> names;
    if (!platform::directoryEntries(path, names)) {
      // An unreadable directory is noted as refused, and the remaining arguments are still
      // expanded.
      refused.push_back({path, path + ": the directory cannot be read"});
      continue;
    }
    // The system gives directory names in no fixed order; sorting makes the list the same from run
    // to run.
    std::sort(names.begin(), names.end());
    std::string dir = path.ends_with('/') ? path : path + "/";
    for (const std::string& name : names) {
      // ".." could itself be a CT directory and would then bring in an entry from outside the
      // directory named.
      if (name == "." || name == "..") continue;
      std::string inner = dir + name;
      platform::EntryKind kind = platform::entryKind(inner);
      // The search goes one level deep: a subdirectory that is no CT directory is passed over
      // without a refusal.
      if (kind == platform::EntryKind::file ||
          (kind == platform::EntryKind::directory && isCtDirectory(inner))) {
        paths.push_back(inner);
      }
    }
  }
}

/// An entry as one task reads it.
struct ReadEntry {
  CrossEntry entry;
  // Also the mark that settleContest goes by: with a message here, the entry's result was never
  // filled and must not be read.
  std::string message;   ///< why it is refused; empty when it is not
  int64_t modified = 0;  ///< when its file (or CT listing) last changed
};

/// The first value of tag in the header that is not empty, in upper case.
std::string classOf(const ContestLog& log, std::string_view tag) {
  for (const HeaderTag& h : log.header) {
    // An empty line does not end the search: after "CATEGORY-POWER:" a later "CATEGORY-POWER: low"
    // still gives "LOW".
    if (h.tag == tag && !h.value.empty()) return upperCase(h.value);
  }
  return "";
}

// The score of the first CLAIMED-SCORE line that is a plain whole number; nullopt when there is
// none, which differs from a claimed 0.
std::optional<int64_t> claimedOf(const ContestLog& log) {
  for (const HeaderTag& h : log.header) {
    if (h.tag != "CLAIMED-SCORE") continue;
    std::string_view value = trimmed(h.value);
    // Fifteen digits stay below 10^15, far within int64_t, so the sum cannot overflow. A value
    // such as "12,345" or "-5" is passed over and the next line is tried.
    if (value.empty() || value.size() > 15 || !allDigits(value)) continue;
    int64_t score = 0;
    for (char c : value) score = score * 10 + (c - '0');
    return score;
  }
  return std::nullopt;
}

// A CT directory is as new as the newest of its listings and binary logs; the time of the
// directory itself is not used. settleContest compares these times when a call has sent more than
// one entry.
int64_t modifiedOf(const std::string& path) {
  if (!isDirectory(path)) return platform::modifiedTime(path);
  // The lowest value, so that the first file's time replaces it whatever that time is.
  int64_t latest = INT64_MIN;
  CtInputs ct = ctDirectoryInputs(path);
  for (const auto* list : {&ct.listings, &ct.binaryLogs}) {
    for (const std::string& file : *list) {
      latest = std::max(latest, platform::modifiedTime(file));
    }
  }
  return latest;
}

// Reads, settles and checks one entry as fdcheck does.
void readEntry(const std::string& path, int year, const CountryTable& countries,
               ReadEntry& read) {
  CrossEntry& e = read.entry;
  e.file = path;
  e.log = std::make_unique<ContestLog>();
  read.modified = modifiedOf(path);
  ContestLog& log = *e.log;
  const char* code = nullptr;
  if (!readLog(path, year, log, read.message, code)) return;
  if (log.qsos.empty()) {
    read.message = path + ": no QSO in the log";
    return;
  }
  // A reader grows the QSOs as it reads them; a contest keeps them all.
  log.qsos.shrink_to_fit();
  // There is no --header file here, so the list of tags is empty. The step still comes before
  // settleEntry, in the same order as in fdcheck.
  takeEntryTags({}, log);
  Entry entry;
  if (!settleEntry(log, EntryOverrides{}, entry)) {
    read.message = path + " names no own call";
    return;
  }
  if (!isCall(entry.call)) {
    read.message = path + ": the own call '" + entry.call + "' is no call";
    return;
  }
  // Reached only past every refusal above, so an entry that was turned down keeps an unfilled
  // result.
  e.result = checkLog(log, entry, countries);
  e.operatorClass = classOf(log, "CATEGORY-OPERATOR");
  e.powerClass = classOf(log, "CATEGORY-POWER");
  e.claimed = claimedOf(log);
}

// Every entry at once, one entry per task, on the cores the process may
// use; a progress line on a terminal.
std::vector<ReadEntry> readEntries(const std::vector<std::string>& paths,
                                   int year, const CountryTable& countries) {
  // The vector has its full size before the tasks start and does not grow while they run. Each
  // task writes only its own slot, so no lock is needed, and the results stand in the order of
  // paths however the tasks finish.
  std::vector<ReadEntry> read(paths.size());
  std::atomic<size_t> done{0};
  bool progress = platform::standardErrorIsTerminal() && paths.size() >= 100;
  size_t parts = platform::partsFor(paths.size(), 1);
  platform::runEach(paths.size(), parts, [&](size_t i, size_t part) {
    readEntry(paths[i], year, countries, read[i]);
    size_t finished = ++done;
    // Only one part prints, so that lines of several threads do not mix, but the count is that of
    // all parts. Its last line may therefore fall short of the total, and the line after the loop
    // gives the full number.
    if (progress && part == 0) {
      std::fprintf(stderr, "\rfdcross: %zu of %zu entries read", finished,
                   paths.size());
    }
  });
  if (progress) {
    std::fprintf(stderr, "\rfdcross: %zu of %zu entries read\n", paths.size(),
                 paths.size());
  }
  return read;
}

// The contest from what was read: the part and year asked for or that
// most entries have, the entries of another left out, and of two entries
// of one call the one changed last.
void settleContest(const CrossArgs& args, std::vector<ReadEntry>& read,
                   CrossContest& contest) {
  // Counts the readable entries by part and year together; refused ones have no say.
  std::map<std::pair<int, int>, size_t> seen;
  for (const ReadEntry& r : read) {
    if (!r.message.empty()) continue;
    const Entry& e = r.entry.result.entry;
    ++seen[{static_cast<int>(e.part), e.year}];
  }
  std::pair<int, int> most{0, 0};
  size_t count = 0;
  for (const auto& [key, n] : seen) {
    // Only a larger count wins, so a tie stays with the lower key, the map being in key order.
    // With three entries for 2024 and three for 2025 of the same part, 2024 is taken.
    if (n > count) {
      most = key;
      count = n;
    }
  }
  contest.part = args.part ? *args.part : static_cast<ContestPart>(most.first);
  contest.year = args.year != 0 ? args.year : most.second;
  contest.options = args.options;
  // By call, the entry that counts: the one changed last, of a tie the
  // last in name order.
  std::map<std::string, size_t> byCall;
  // byCall holds indices into read, so read must keep its order and size until the winners are
  // moved out below.
  for (size_t i = 0; i < read.size(); ++i) {
    ReadEntry& r = read[i];
    if (!r.message.empty()) {
      contest.refused.push_back({r.entry.file, r.message});
      continue;
    }
    const Entry& e = r.entry.result.entry;
    if (e.part != contest.part || e.year != contest.year) {
      contest.otherContest.push_back(r.entry.file);
      continue;
    }
    std::string call = crossCall(e.call);
    // try_emplace leaves an index that is already there alone; at then leads to the entry leading
    // so far for this call.
    auto [at, added] = byCall.try_emplace(call, i);
    if (added) continue;
    ReadEntry& other = read[at->second];
    bool newer =
        r.modified > other.modified ||
        (r.modified == other.modified && r.entry.file > other.entry.file);
    // The loser of each comparison goes to replaced at once. Three entries of one call changed at
    // 100, 300 and 200 give: the second takes over from the first, the third loses to the second,
    // and replaced holds the first and the third.
    if (newer) {
      contest.replaced.push_back(other.entry.file);
      at->second = i;
    } else {
      contest.replaced.push_back(r.entry.file);
    }
  }
  // The map runs in order of the calls, so the contest's entries end up sorted by call and not by
  // file.
  for (auto& [call, i] : byCall) {
    contest.entries.push_back(std::move(read[i].entry));
  }
  // The losers were collected in the order of the comparisons; sorted, they come out by file name.
  std::sort(contest.replaced.begin(), contest.replaced.end());
}

/// The names of the files --out writes.
std::vector<std::string> outNames(const CrossContest& contest) {
  // These names must agree with the list that writeOut builds: a file written there but missing
  // here would escape the check in outConflict.
  std::vector<std::string> names = {"results.txt", "results.csv"};
  for (const CrossEntry& e : contest.entries) {
    names.push_back(reportName(e.result.entry.call));
  }
  return names;
}

// Why --out dir cannot take its files: one of them would be written over
// an input (a log named as an entry's report, say). Empty when none would.
std::string outConflict(const std::string& dir,
                        const std::vector<std::string>& names,
                        const std::vector<std::string>& inputs) {
  // A directory that does not exist yet holds no input that could be overwritten.
  if (platform::entryKind(dir) != platform::EntryKind::directory) return "";
  // The inputs that lie directly in dir, by their bare file name; the pointers lead into inputs
  // and serve the message.
  std::map<std::string, const std::string*> here;
  for (const std::string& input : inputs) {
    // "logs/a.log" is split into "logs/" and "a.log", a bare "a.log" into "." and itself. Keeping
    // the slash in the parent lets "/a.log" give "/" and not an empty name.
    size_t slash = input.rfind('/');
    std::string parent =
        slash == std::string::npos ? "." : input.substr(0, slash + 1);
    // The directories are compared as files and not as text, since "out" and "./out" are spellings
    // of the same one.
    if (platform::sameFile(parent, dir)) {
      here[input.substr(slash == std::string::npos ? 0 : slash + 1)] = &input;
    }
  }
  for (const std::string& name : names) {
    if (auto it = here.find(name); it != here.end()) {
      return "--out " + dir + " would overwrite " + *it->second;
    }
  }
  return "";
}

bool writeOut(const std::string& dir, const CrossContest& contest,
              std::string& error) {
  platform::EntryKind kind = platform::entryKind(dir);
  if (kind != platform::EntryKind::missing &&
      kind != platform::EntryKind::directory) {
    error = dir + ": not a directory";
    return false;
  }
  std::string why;
  if (kind == platform::EntryKind::missing &&
      !platform::makeDirectory(dir, why)) {
    error = dir + ": " + why;
    return false;
  }
  std::string base = dir.ends_with('/') ? dir : dir + "/";
  // Every text is made before the first file is written, so running out of memory while making
  // them leaves no partial set of results.
  std::vector<std::pair<std::string, std::string>> files = {
      {"results.txt", resultsText(contest)},
      {"results.csv", resultsCsv(contest)}};
  for (size_t e = 0; e < contest.entries.size(); ++e) {
    files.push_back({reportName(contest.entries[e].result.entry.call),
                     entryReport(contest, e)});
  }
  for (const auto& [name, text] : files) {
    // The first failure ends the writing; files already written stay where they are.
    if (std::string failed = platform::writeWholeFile(base + name, text);
        !failed.empty()) {
      error = base + name + ": " + failed;
      return false;
    }
  }
  return true;
}

int runCross(const std::vector<std::string>& argList) {
  auto started = std::chrono::steady_clock::now();
  CrossArgs args;
  std::string error;
  if (!parseArgs(argList, args, error)) return usageError(error);
  if (args.help) return printText(kProgram, fdcrossUsageText());
  if (args.version) return printText(kProgram, versionText(kProgram));
  std::string ctyPath = args.cty.empty() ? defaultCtyPath() : args.cty;
  CountryTable countries;
  // The country table is needed to score each entry, so a bad country file ends the run before any
  // log is read.
  if (!readCountries(ctyPath, countries, error)) return fail(error);

  CrossContest contest;
  std::vector<std::string> paths;
  // Directories that cannot be read go straight into contest.refused; settleContest later appends
  // to that list and must not replace it.
  expandEntries(args.entries, paths, contest.refused);
  // A --out inside the directory given is written after the entries are
  // read, and is no entry of the contest.
  std::vector<ReadEntry> read = readEntries(paths, args.year, countries);
  settleContest(args, read, contest);
  // The entries that count have been moved into contest. This frees the logs of the others before
  // the cross-check.
  read.clear();
  if (contest.entries.empty()) {
    // With no result to print, the reasons go to standard error one by one; the fail after them
    // gives the exit status.
    for (const RefusedFile& r : contest.refused) fail(r.message);
    return fail("no entry of the contest to check");
  }
  contest.checks = crossCheck(contest.entries, contest.options);
  // Measured here, the time covers reading and checking but not writing the results.
  contest.seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started)
          .count();
  // The country file is an input that --out must not overwrite either. It joins paths only now,
  // since readEntries would have taken it for an entry.
  paths.push_back(ctyPath);
  if (std::string why = outConflict(args.out, outNames(contest), paths);
      !args.out.empty() && !why.empty()) {
    return usageError(why);
  }
  // The files come before standard output, so a failure to write them ends the run without a
  // printed result.
  if (!args.out.empty() && !writeOut(args.out, contest, error)) {
    return fail(error);
  }
  std::string out = args.json ? crossJson(contest) : crossSummaryText(contest);
  if (int failed = writeStandardOutput(out); failed != 0) {
    return fail(std::string("standard output: ") + std::strerror(failed));
  }
  return 0;
}

}  // namespace

// The limits and defaults stand here as plain text, while the code takes them from CrossOptions
// and the constants above; a change there has to be repeated here.
const char* fdcrossUsageText() {
  return "Usage: fdcross [OPTIONS] ENTRY...\n"
         "Cross-checks every entry of a Field Day part: each QSO that fdcheck\n"
         "scores is looked for in the other station's entry and judged, and\n"
         "every entry is scored again from the QSOs that stand. An ENTRY is a\n"
         "log (Cabrillo or ADIF), a CT contest directory, or a directory of\n"
         "entries.\n"
         "\n"
         "  --cty FILE     country file cty.dat (default\n"
         "                 /usr/share/hamradio-files/cty.dat, else cty.dat)\n"
         "  --part PART    CW or SSB (default: the part most entries have)\n"
         "  --year YYYY    the contest's year (default: the year most\n"
         "                 entries have)\n"
         "  --window MIN   minutes between the two sides of a QSO (default 5)\n"
         "  --penalty K    also take K times the points of each nil and\n"
         "                 busted call (default 0)\n"
         "  --out DIR      write results.txt, results.csv and one report per\n"
         "                 entry into DIR\n"
         "  --json         print only the result as JSON\n"
         "  -h, --help     print this help\n"
         "  --version      print the version\n"
         "\n"
         "Exit status: 0 when the contest was checked, 1 for an input or\n"
         "output that fails, 2 for a usage error. See fdcross(1).\n";
}

// Strings and vectors throw length_error when asked for more than they can ever hold, so it is
// reported as lack of memory too. Other exceptions are not caught here.
int runFdcross(const std::vector<std::string>& args) {
  try {
    return runCross(args);
  } catch (const std::bad_alloc&) {
    return fail("out of memory");
  } catch (const std::length_error&) {
    return fail("out of memory");
  }
}
