// Times a whole evaluation of a generated contest, as TAVO's run does it
// after the presence checks: the listing header, the country file, the
// converter output read into the correction lists, the pre-check, the six
// band passes with their sheets, and the grand total with the summary sheet.
// The converter itself is not run; its output is generated with the listing,
// a line per QSO, a tenth of the calls longer than 10 characters and a third
// of the serials with four digits. Beside it the floor is timed: the
// listing's bytes read six times with plain reads and split at line ends,
// and as many bytes written as the sheets hold, into files of the same
// directory. Both write into a directory without earlier files of theirs, as
// the first run over a contest does: on ext4, replacing an earlier set of
// sheets also starts writing the new ones out to the disk at once, at a
// cost that varies with what the disk has to do. Prints one line
// with the best time of each, the peak memory of the evaluation and, last,
// "ratio X.X", the evaluation's time over the floor's.
//
// Usage: bench_evaluation QSOS [RUNS]
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/io_floor.h"
#include "context/run_context.h"
#include "evaluation/corrections.h"
#include "run/driver.h"
#include "screen/runtime/forms.h"
#include "tests/support/test_run.h"

namespace {

// Countries of a country file in the logger's layout: name, CQ zone, ITU
// zone, continent, then the prefixes. European zones 14 to 16 and 20,
// look-alike zones 17, 21 and 33, and the rest of the world.
struct Country {
  const char* name;
  const char* cqZone;
  const char* continent;
  std::vector<std::string> prefixes;
};

std::vector<Country> makeCountries(std::mt19937& random) {
  std::vector<Country> countries = {
      {"Germany",
       "14",
       "EU",
       {"DL", "DA", "DB", "DC", "DD", "DF", "DG", "DH", "DJ", "DK", "DM", "DN",
        "DO", "DP", "DQ", "DR"}},
      {"Austria", "15", "EU", {"OE"}},
      {"European Russia",
       "16",
       "EU",
       {"UA", "UA1", "UA3", "UA4", "UA6", "RA", "RK", "RN", "RU", "RV", "RW",
        "RX"}},
      {"Asiatic Russia",
       "17",
       "AS",
       {"UA9", "UA0", "RA9", "RA0", "RK9", "RW9", "RW0", "RZ9", "UI9", "UI0"}},
      {"Cyprus", "20", "EU", {"5B", "C4", "H2", "P3"}},
      {"Asiatic Turkey", "20", "AS", {"TA", "TB", "TC", "YM"}},
      {"Kazakhstan", "17", "AS", {"UN", "UO", "UP", "UQ"}},
      {"Israel", "20", "AS", {"4X", "4Z"}},
      {"Egypt", "34", "AF", {"SU", "SS"}},
      {"United States", "05", "NA", {"W", "K", "N", "AA", "AB", "AC", "AD"}},
      {"Japan", "25", "AS", {"JA", "JE", "JF", "JG", "JH", "JI", "JJ"}},
      {"Iraq", "21", "AS", {"YI"}},
      {"Thailand", "26", "AS", {"HS", "E2"}},
      {"Morocco", "33", "AF", {"CN", "5C", "5D"}},
  };
  // The rest of Europe, Asia, Africa and the world: prefixes of made-up
  // countries, about as many as a real country file holds.
  static constexpr const char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  static constexpr const char* kEuropeZones[] = {"14", "15", "16", "20"};
  static constexpr const char* kLookAlikeZones[] = {"17", "21", "33"};
  static constexpr const char* kOtherZones[] = {"03", "05", "08", "11", "13",
                                                "18", "24", "28", "30", "36"};
  static std::vector<std::string> names;
  names.reserve(400);
  for (int i = 0; i < 320; ++i) {
    bool europe = i < 60;
    bool lookAlike = i >= 60 && i < 110;
    Country c;
    names.push_back("Country " + std::to_string(i));
    c.name = names.back().c_str();
    c.cqZone = europe      ? kEuropeZones[i % 4]
               : lookAlike ? kLookAlikeZones[i % 3]
                           : kOtherZones[i % 10];
    c.continent = europe ? "EU" : (i % 3 == 0 ? "SA" : "OC");
    int count = 1 + static_cast<int>(random() % (europe || lookAlike ? 6 : 3));
    for (int k = 0; k < count; ++k) {
      std::string p;
      p += kChars[random() % 26];
      p += kChars[random() % 36];
      if (random() % 3 == 0) p += kChars[26 + random() % 10];
      c.prefixes.push_back(p);
    }
    countries.push_back(c);
  }
  return countries;
}

std::string countryFile(const std::vector<Country>& countries) {
  std::string file;
  for (const Country& c : countries) {
    std::string line = std::string(c.name) + ":";
    line.resize(26, ' ');
    line += std::string(c.cqZone) + ":  28:  " + c.continent + ":  ";
    for (size_t i = 0; i < c.prefixes.size(); ++i) {
      line += c.prefixes[i] + (i + 1 < c.prefixes.size() ? "," : ";");
    }
    file += line + "\r\n";
  }
  return file;
}

void putAt(std::string& line, size_t column, const std::string& text) {
  if (line.size() < column - 1 + text.size()) {
    line.resize(column - 1 + text.size(), ' ');
  }
  line.replace(column - 1, text.size(), text);
}

std::string rightAlign(int n, size_t width) {
  std::string s = std::to_string(n);
  return s.size() < width ? std::string(width - s.size(), ' ') + s : s;
}

// The listing and the converter output of one generated contest.
struct Contest {
  std::string listing;    // FDCW26.ALL
  std::string converted;  // FDCW26.RES, as the converter writes it
  int longCalls = 0;      // QSOs whose call has more than 10 characters
  int fourDigits = 0;     // QSOs whose received serial has four digits
};

// A converter output line for a QSO, in the converter's format.
std::string convertedLine(int number, const char* band, const std::string& call,
                          const std::string& serial, bool duplicate) {
  char line[160];
  std::snprintf(line, sizeof line,
                "%s %s %4d %3s %-14s %-3d %-4s %-6s %9ld %9ld %d %d\r\n",
                "06/06/26", "1500", number, band, call.c_str(), 599,
                serial.c_str(), "______", 0L, 0L, duplicate ? 1 : 0, 0);
  return line;
}

// A contest of qsos QSOs in stretches of one band, with duplicates,
// portable stations and multiplier marks. The QSO number runs from 1 to
// 9999 and starts again, so the columns stay where they are also beyond
// 9999 QSOs; the converter output numbers its lines the same way.
Contest generateContest(const std::vector<Country>& countries, int qsos,
                        std::mt19937& random) {
  static constexpr const char* kBands[] = {"10 ", "15 ", "20 ",
                                           "40 ", "80 ", "160"};
  static constexpr const char* kConverterBands[] = {"10", "15", "20",
                                                    "40", "80", "160"};
  Contest contest;
  contest.listing =
      "\r\nIARU Region 1 Field Day\r\nCALLSIGN: DL0ABC          MODE: CW"
      "\r\n\r\n\r\n\r\n\r\n";
  int band = 0;
  for (int n = 1; n <= qsos; ++n) {
    if (random() % 40 == 0) band = static_cast<int>(random() % 6);
    const Country& c = countries[random() % countries.size()];
    std::string call = c.prefixes[random() % c.prefixes.size()];
    call += std::to_string(random() % 10);
    for (int k = 0; k < 3; ++k) call += static_cast<char>('A' + random() % 26);
    if (random() % 10 == 0) {
      // A long call: a QRP suffix, or a portable station abroad.
      call = random() % 2 == 0 ? call + "/QRPP" : "OE/" + call + "/P";
      if (call.size() <= 10) call = "OE/" + call;
      call = call.substr(0, 13);
      ++contest.longCalls;
    } else if (random() % 8 == 0) {
      call += "/P";
    }
    int serialValue = random() % 3 == 0
                          ? 1000 + static_cast<int>(random() % 9000)
                          : 1 + static_cast<int>(random() % 999);
    char serial[8];
    std::snprintf(serial, sizeof serial, "%03d", serialValue);
    if (serialValue > 999) ++contest.fourDigits;
    bool duplicate = random() % 50 == 0;
    int number = (n - 1) % 9999 + 1;

    int minute = n % (24 * 60);
    std::string time = rightAlign(minute / 60 * 100 + minute % 60, 4);
    for (char& ch : time) ch = ch == ' ' ? '0' : ch;
    std::string line;
    putAt(line, 2, time);
    putAt(line, 7, call.substr(0, 10));
    putAt(line, 18, "599");
    putAt(line, 22, rightAlign(number, 4));
    // The listing shows three digits of a serial; the converter all.
    putAt(line, 29, "599 " + std::string(serial, 3));
    if (duplicate) putAt(line, 38, "Duplicate QSO");
    if (random() % 10 == 0) putAt(line, 61, c.prefixes[0]);
    putAt(line, 76, kBands[band]);
    contest.listing += line + "\r\n";
    contest.converted +=
        convertedLine(number, kConverterBands[band], call, serial, duplicate);
  }
  return contest;
}

void writeFile(const char* name, const std::string& bytes) {
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) {
    std::perror(name);
    std::exit(1);
  }
}

std::string readFile(const char* name) {
  std::ifstream in(name, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)),
                     std::istreambuf_iterator<char>());
}

// The sheet files a run leaves, in the run's order.
constexpr const char* kSheetFiles[] = {"FDCW26.10", "FDCW26.15", "FDCW26.20",
                                       "FDCW26.40", "FDCW26.80", "FDCW26.160",
                                       "FDCW26.SUM"};

// The floor of one evaluation: the listing read six times, split at its
// line ends, and the sheets' sizes written into files of their own, each
// flushed to the disk and the directory after them, as TAVO's sheets are.
// The line ends found must be six times lineEnds, so that the splitting is
// done and cannot be left out as work whose result is unused.
double timeFloor(const std::vector<std::size_t>& sheetSizes,
                 std::size_t lineEnds) {
  for (std::size_t i = 0; i < sheetSizes.size(); ++i) {
    std::filesystem::remove("FLOOR." + std::to_string(i));
  }
  auto start = std::chrono::steady_clock::now();
  std::size_t found = readPasses("FDCW26.ALL", 6, true);
  for (std::size_t i = 0; i < sheetSizes.size(); ++i) {
    writeBytes(("FLOOR." + std::to_string(i)).c_str(), sheetSizes[i], true);
  }
  flushDirectory(".");
  auto end = std::chrono::steady_clock::now();
  if (found != 6 * lineEnds) {
    std::fprintf(stderr,
                 "bench_evaluation: the floor found %zu line ends, not %zu\n",
                 found, 6 * lineEnds);
    std::exit(1);
  }
  return std::chrono::duration<double, std::milli>(end - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: bench_evaluation QSOS [RUNS]\n");
    return 2;
  }
  int qsos = std::atoi(argv[1]);
  int runs = argc > 2 ? std::atoi(argv[2]) : 5;

  std::string dir =
      (std::filesystem::temp_directory_path() / "tavo-bench-XXXXXX").string();
  if (mkdtemp(dir.data()) == nullptr || chdir(dir.c_str()) != 0) {
    std::perror("bench_evaluation");
    return 1;
  }
  // The contest is generated in a child process, so that its memory is not
  // counted in the peak memory of the evaluation.
  int info[2] = {0, 0};  // long calls and four-digit serials
  int pipeFds[2];
  if (pipe(pipeFds) != 0) {
    std::perror("pipe");
    return 1;
  }
  pid_t child = fork();
  if (child == 0) {
    std::mt19937 random(1);
    std::vector<Country> countries = makeCountries(random);
    writeFile("FD.CTY", countryFile(countries));
    Contest contest = generateContest(countries, qsos, random);
    writeFile("FDCW26.ALL", contest.listing);
    writeFile("CONVERTED", contest.converted);
    int counts[2] = {contest.longCalls, contest.fourDigits};
    _exit(write(pipeFds[1], counts, sizeof counts) == sizeof counts ? 0 : 1);
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child || status != 0 ||
      read(pipeFds[0], info, sizeof info) != sizeof info) {
    std::fprintf(stderr, "bench_evaluation: generating the contest failed\n");
    return 1;
  }

  // The listing's line ends, counted apart from the floor's reading.
  std::size_t lineEnds = 0;
  for (char c : readFile("FDCW26.ALL")) lineEnds += c == '\r' ? 1 : 0;

  double best = 0;
  double bestFloor = 0;
  std::vector<std::size_t> sheetSizes;
  std::unique_ptr<RunContext> last;
  for (int i = 0; i < runs; ++i) {
    // The converter's output, which the correction step reads and removes.
    std::filesystem::copy_file(
        "CONVERTED", "FDCW26.RES",
        std::filesystem::copy_options::overwrite_existing);
    for (const char* name : kSheetFiles) std::filesystem::remove(name);
    auto run = std::make_unique<RunContext>();
    auto forms = std::make_unique<FormRuntime>();
    startTestRun(*run, *forms);
    auto start = std::chrono::steady_clock::now();
    evaluateContest(*run, *forms, readCorrectionLists);
    auto end = std::chrono::steady_clock::now();
    double time =
        std::chrono::duration<double, std::milli>(end - start).count();
    if (i == 0 || time < best) best = time;
    last = std::move(run);

    if (sheetSizes.empty()) {
      for (const char* name : kSheetFiles) {
        sheetSizes.push_back(std::filesystem::file_size(name));
      }
    }
    double floor = timeFloor(sheetSizes, lineEnds);
    if (i == 0 || floor < bestFloor) bestFloor = floor;
  }
  // A checksum of the sheets' bytes (FNV-1a), so that the output of two
  // versions of the code can be compared.
  std::size_t sheetBytes = 0;
  uint64_t checksum = 14695981039346656037u;
  for (const char* name : kSheetFiles) {
    for (unsigned char c : readFile(name)) {
      checksum = (checksum ^ c) * 1099511628211u;
      ++sheetBytes;
    }
  }
  rusage usage;
  getrusage(RUSAGE_SELF, &usage);
  std::printf(
      "%d QSOs (%ju-byte listing, %d long calls, %d four-digit serials, "
      "%zu European and %zu look-alike prefixes; %zu bytes of sheets, "
      "checksum %016llx; score %s): evaluation %.1f ms, floor %.1f ms (best of "
      "%d); peak memory %ld "
      "KiB; ratio %.1f\n",
      qsos, static_cast<uintmax_t>(std::filesystem::file_size("FDCW26.ALL")),
      info[0], info[1], last->europePrefixes.size(),
      last->lookAlikePrefixes.size(), sheetBytes,
      static_cast<unsigned long long>(checksum),
      last->total.scoreText.str().c_str(), best, bestFloor, runs,
      usage.ru_maxrss, best / bestFloor);
  std::filesystem::remove_all(dir);
  return 0;
}
