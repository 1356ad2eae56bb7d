#include "run/stops.h"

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
// for the country file, that fdcty makes it.
std::string filesMissing(const RunContext& run,
                         const std::string& installedConverter) {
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
  return text + made;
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
  int month = listing == "PH" ? 9 : 6;
  std::string day = std::to_string(c.fullYear);
  day.insert(0, day.size() < 4 ? 4 - day.size() : 0, '0');
  day += "-" + twoDigits(month) + "-" +
         twoDigits(firstSaturday(c.fullYear, month));
  std::string base = "FD" + listing + std::string(c.year.view());
  return text + "ein " + listing + "-Log; den " + listing +
         "-Teil wählt --date=" + day + ", seine Dateien heißen " + base +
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
                        const std::string& installedConverter) {
  switch (runStatus(run)) {
    case kRunComplete:
      return "";
    case kNoSystemDate:
      return "Das System-Datum ist nicht vorhanden; bitte die Uhr des "
             "Systems stellen oder den Tag mit --date=JJJJ-MM-TT angeben";
    case kInputMissing:
      return filesMissing(run, installedConverter);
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
