#include "run/stops.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "common/calendar.h"
#include "common/conversions.h"
#include "common/cp437.h"
#include "platform/platform.h"

namespace {

// A field text without the blanks and filler characters around it, as
// UTF-8 (a box hands its field texts back so).
std::string shown(std::string_view bytes) {
  size_t first = bytes.find_first_not_of(" \xFF");
  if (first == std::string_view::npos) return "";
  size_t last = bytes.find_last_not_of(" \xFF");
  return cp437ToUtf8(bytes.substr(first, last - first + 1));
}

// Names joined as a list: "A", "A und B", "A, B und C".
std::string listed(const std::vector<std::string>& names) {
  std::string text;
  for (size_t i = 0; i < names.size(); ++i) {
    if (i > 0) text += i + 1 < names.size() ? ", " : " und ";
    text += names[i];
  }
  return text;
}

// The option that selects the contest part of mode ("CW" or "PH") and the
// year: its first day.
std::string dateOption(const std::string& mode, int fullYear) {
  int month = mode == "PH" ? 9 : 6;
  std::string year = std::to_string(fullYear);
  year.insert(0, year.size() < 4 ? 4 - year.size() : 0, '0');
  return "--date=" + year + "-" + twoDigits(month) + "-" +
         twoDigits(firstSaturday(fullYear, month));
}

std::string asciiUpper(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

// The contest files of one part and year that lie in the directory.
struct OtherPart {
  std::string mode;  ///< "CW" or "PH"
  int fullYear = 0;
  std::vector<std::string> names;  ///< as they stand, .ALL before .BIN
};

// The year ending in the two digits yy that lies nearest to fullYear (the
// earlier of two as near).
int nearestYear(int yy, int fullYear) {
  int before = fullYear - (((fullYear - yy) % 100) + 100) % 100;
  return fullYear - before <= before + 100 - fullYear ? before : before + 100;
}

// The files FD<mode><yy>.ALL and .BIN (any case) among names that are not
// of the run's own part and year, by part in the order of the calendar.
std::vector<OtherPart> otherParts(const RunContext& run,
                                  const std::vector<std::string>& names) {
  const std::string own = "FD" + shown(run.contest.mode.view()) +
                          std::string(run.contest.year.view());
  std::vector<std::string> sorted = names;
  std::sort(sorted.begin(), sorted.end());
  std::vector<OtherPart> parts;
  for (const char* extension : {".ALL", ".BIN"}) {
    for (const std::string& name : sorted) {
      if (!isContestFileName(name, extension)) continue;
      std::string upper = asciiUpper(name);
      if (upper.substr(0, 6) == own) continue;
      std::string mode = upper.substr(2, 2);
      int year = nearestYear((upper[4] - '0') * 10 + (upper[5] - '0'),
                             run.contest.fullYear);
      auto part = std::find_if(parts.begin(), parts.end(), [&](auto& p) {
        return p.mode == mode && p.fullYear == year;
      });
      if (part == parts.end()) {
        part = parts.insert(parts.end(), {mode, year, {}});
      }
      part->names.push_back(name);
    }
  }
  std::sort(parts.begin(), parts.end(), [](auto& a, auto& b) {
    return a.fullYear != b.fullYear ? a.fullYear < b.fullYear : a.mode < b.mode;
  });
  return parts;
}

// The contest files of other parts and years that lie here, each part with
// the date that selects it; "" when there are none.
std::string otherPartsHere(const RunContext& run,
                           const std::vector<std::string>& names) {
  std::vector<OtherPart> parts = otherParts(run, names);
  if (parts.empty()) return "";
  size_t files = 0;
  std::vector<std::string> each;
  for (const OtherPart& part : parts) {
    files += part.names.size();
    each.push_back(listed(part.names) + " (" +
                   dateOption(part.mode, part.fullYear) + " wählt den " +
                   part.mode + "-Teil " + std::to_string(part.fullYear) + ")");
  }
  return std::string(files == 1 ? "; hier liegt aber "
                                : "; hier liegen aber ") +
         listed(each);
}

// What to copy into the directory for a missing input file; "" for the
// country file, which fdcty makes.
std::string copyIn(const std::string& name,
                   const std::string& installedConverter) {
  std::string_view extension;
  if (name.size() >= 4) {
    extension = std::string_view(name).substr(name.size() - 4);
  }
  if (extension == ".ALL") return "die WAE-Ergebnis-Datei von CT als " + name;
  if (extension == ".BIN") return "die WAE-.BIN-Datei von CT als " + name;
  if (name == "BZK.EXE") {
    return installedConverter.empty() ? "die mitgelieferte Version von BZK.EXE"
                                      : installedConverter;
  }
  return "";
}

// The files missing, in the order of the checks, then what to copy in and,
// for the country file, that fdcty makes it; where the listing or the
// binary log is missing, the contest files of other parts and years among
// the directory's entries, with the dates that select them.
std::string filesMissing(const RunContext& run,
                         const std::string& installedConverter,
                         const std::vector<std::string>& entries) {
  const std::vector<std::string>& names = run.missingFiles;
  std::string text = names.size() == 1
                         ? "Die Datei " + names[0] + " fehlt"
                         : "Die Dateien " + listed(names) + " fehlen";
  text += " in diesem Directory";
  std::vector<std::string> copies;
  std::string made;
  for (const std::string& name : names) {
    std::string copy = copyIn(name, installedConverter);
    if (copy.empty()) {
      made = "; fdcty macht " + name + " aus cty.dat";
    } else {
      copies.push_back(copy);
    }
  }
  if (!copies.empty()) text += "; bitte hierher kopieren: " + listed(copies);
  text += made;
  // A listing or binary log missing where those of another part or year
  // lie: most likely the date is not the contest's.
  for (const std::string& name : names) {
    if (name.ends_with(".ALL") || name.ends_with(".BIN")) {
      return text + otherPartsHere(run, entries);
    }
  }
  return text;
}

// The part the date selects, the mode the listing has, and the date that
// selects the listing's part where it is the other one.
std::string otherMode(const RunContext& run) {
  const ContestData& c = run.contest;
  std::string part = shown(c.mode.view());
  std::string listing = shown(c.listingMode.view());
  std::string year = numberToText(c.fullYear);
  std::string text = "Das Datum wählt den " + part + "-Teil " + year + ", " +
                     run.listingFileName.str() + " ist aber ";
  if (listing != "CW" && listing != "PH") {
    return text + "kein " + part + "-Log (" +
           (listing.empty() ? "ohne MODE" : "MODE: " + listing) +
           "); --date=JJJJ-MM-TT wählt einen anderen Teil";
  }
  std::string base = "FD" + listing + std::string(c.year.view());
  return text + "ein " + listing + "-Log; den " + listing + "-Teil wählt " +
         dateOption(listing, c.fullYear) + ", seine Dateien heißen " + base +
         ".ALL und " + base + ".BIN";
}

}  // namespace

RunStatus runStatus(const RunContext& run) {
  if (run.dateMissing) return kNoSystemDate;
  if (!run.filesPresent) return kInputMissing;
  if (run.modeMismatch) return kOtherModeListing;
  if (run.listingFaulty) return kListingFaulty;
  return kRunComplete;
}

std::string stopMessage(const RunContext& run,
                        const std::string& installedConverter,
                        const std::vector<std::string>& entries) {
  switch (runStatus(run)) {
    case kRunComplete:
      return "";
    case kNoSystemDate:
      return "Das System-Datum ist nicht vorhanden; bitte die Uhr des "
             "Systems stellen oder den Tag mit --date=JJJJ-MM-TT angeben";
    case kInputMissing:
      return filesMissing(run, installedConverter, entries);
    case kOtherModeListing:
      return otherMode(run);
    case kListingFaulty:
      return "Die Datei " + run.listingFileName.str() +
             " ist fehlerhaft: \"NOT EUROPE\" bei QSO-Nr. " +
             shown(run.faultyQsoNumber.view()) +
             "; der Prefix fehlt wohl in den CTY-Files von CT, bitte dort "
             "nachtragen und die Liste neu ausgeben";
  }
  return "";
}

std::string installedConverter() {
  std::string directory = platform::programDirectory();
  if (directory.empty()) return "";
  std::string path = directory == "/" ? "/BZK.EXE" : directory + "/BZK.EXE";
  return platform::entryKind(path) == platform::EntryKind::file ? path : "";
}

std::vector<std::string> filesHere() {
  std::vector<std::string> names;
  std::vector<std::string> files;
  if (!platform::directoryEntries(".", names)) return files;
  for (const std::string& name : names) {
    if (platform::entryKind(name) == platform::EntryKind::file) {
      files.push_back(name);
    }
  }
  return files;
}
