// The checked entry as a Cabrillo 3.0 log for the organiser's upload: the
// header as checker/entry_header.h makes it, then every well-formed QSO in
// log order in the usual fixed columns. Read back, it gives the same band
// table and score.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "checker/log.h"
#include "checker/rules.h"

/// The Cabrillo text, lines ended by CR LF: START-OF-LOG 3.0, the lines of
/// header (the entry's header as written, cabrilloHeader), the well-formed
/// QSOs and among them the log's X-QSO lines as they stand, each where it
/// stood among the QSO lines, and END-OF-LOG.
std::string cabrilloText(const ContestLog& log, const CheckResult& result,
                         const std::vector<HeaderTag>& header);

/// A QSO of log as a line of the Cabrillo log, without its line end: a
/// field that is not one field or holds a control character stands as
/// "-", a sent call that is no call as ownCall.
std::string cabrilloQsoLine(const ContestLog& log, const LogQso& qso,
                            std::string_view ownCall);

/// The frequency in whole kHz that stands for frequencyHz in the log: the
/// nearest, but kept inside or outside the six bands as frequencyHz is.
int64_t cabrilloKilohertz(int64_t frequencyHz);
