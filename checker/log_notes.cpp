/*
 * Starts from a copy of the notes the log already carries, tallies the QSO flags in one pass, and
 * appends up to two notes drawn from those tallies.
 */
#include "checker/log_notes.h"

#include <string>

#include "common/counted.h"
#include "common/qso_time.h"

std::vector<LogNote> logNotes(const CheckResult& result) {
  std::vector<LogNote> notes = result.log->notes;
  long long wellFormed = 0, outside = 0, malformed = 0;
  for (const CheckedQso& q : result.checked) {
    // Each comparison adds 0 or 1; a QSO outside the period also counts as well-formed, so outside
    // never exceeds wellFormed.
    malformed += q.flag == Flag::malformed;
    wellFormed += q.flag != Flag::malformed;
    outside += q.flag == Flag::outsidePeriod;
  }
  // Doubling avoids a rounded half: 3 of 5 gives 6 > 5 and a note, 2 of 4 gives none, nor does an
  // empty log.
  if (2 * outside > wellFormed) {
    const Entry& e = result.entry;
    // The count of -1 makes resultJson omit "count" for this note.
    notes.push_back(
        {"period",
         "Of " + counted(wellFormed, "well-formed QSO", "well-formed QSOs") +
             ", " + std::to_string(outside) +
             (outside == 1 ? " lies" : " lie") +
             " outside the contest period " + timeText(e.periodStart) + " to " +
             timeText(e.periodEnd) +
             " UTC: check the part and year (--part, --year) and the log's "
             "clock.",
         -1,
         {{"qsos", std::to_string(wellFormed), true},
          {"outside", std::to_string(outside), true},
          {"start", timeText(e.periodStart)},
          {"end", timeText(e.periodEnd)}}});
  }
  if (malformed > 0) {
    notes.push_back({"dropped",
                     "A written Cabrillo entry leaves out " +
                         counted(malformed, "malformed QSO", "malformed QSOs") +
                         ", which the flagged list names.",
                     static_cast<int>(malformed),
                     {{"count", std::to_string(malformed), true}}});
  }
  return notes;
}
