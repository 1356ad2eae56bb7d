// The checked entry as a Cabrillo 3.0 log for the organiser's upload: the
// header with the entry's own tags, the log's other tags and the claimed
// score, then every well-formed QSO in log order in the usual fixed
// columns. Read back, it gives the same band table and score.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "checker/log.h"
#include "checker/rules.h"

/// Reads the lines "TAG: value" of a header file; blank lines are passed
/// over. False, with error naming the line, for a line that holds a
/// control character (firstControlAt), that is no such tag, that is a line
/// of the log's structure (START-OF-LOG, END-OF-LOG, QSO, X-QSO), that sets
/// a tag the writer works out (CLAIMED-SCORE, CREATED-BY), a CALLSIGN
/// that is no call (isCall), as --call refuses it, or a second line of a
/// tag that decides the entry (kEntryTags).
bool readHeaderTags(std::string_view text, std::vector<HeaderTag>& tags,
                    std::string& error);

/// The header lines of the Cabrillo text after START-OF-LOG: CONTEST (the
/// log's own when it is a Field Day name of no part or of the part scored,
/// keptContest; else IARU-FD-R1-DARC-CW or -SSB), CALLSIGN, CATEGORY-MODE,
/// CATEGORY-STATION, the log's other header tags, CLAIMED-SCORE and
/// CREATED-BY; each tag of replace stands instead of the lines of that tag
/// (or is added before CLAIMED-SCORE), but for the tags that decide the
/// entry (kEntryTags), which are written as it was scored, once each.
/// Control characters of the log's lines are dropped from them.
std::vector<HeaderTag> cabrilloHeader(const ContestLog& log,
                                      const CheckResult& result,
                                      const std::vector<HeaderTag>& replace,
                                      std::string_view createdBy);

/// The Cabrillo text, lines ended by CR LF: START-OF-LOG 3.0, the lines of
/// cabrilloHeader, the well-formed QSOs and among them the log's X-QSO
/// lines as they stand, each where it stood among the QSO lines, and
/// END-OF-LOG.
std::string cabrilloText(const ContestLog& log, const CheckResult& result,
                         const std::vector<HeaderTag>& replace,
                         std::string_view createdBy);

/// A QSO of log as a line of the Cabrillo log, without its line end: a
/// field that is not one field or holds a control character stands as
/// "-", a sent call that is no call as ownCall.
std::string cabrilloQsoLine(const ContestLog& log, const LogQso& qso,
                            std::string_view ownCall);

/// The frequency in whole kHz that stands for frequencyHz in the log: the
/// nearest, but kept inside or outside the six bands as frequencyHz is.
int64_t cabrilloKilohertz(int64_t frequencyHz);
