// Helpers of the evaluation tests. Lines of a CT listing are built at the
// columns of the QSO-line layouts: time 2-5, call 7-16, report from 18, sent
// number 22-25; received, multiplier mark and band from the columns of the
// layout (76: 29, 61, 76; 74: 27, 59, 74 with "1" in column 71; 75: 27, 60, 75
// with "0" in column 72); "Duplicate QSO" from column 38, clear of the received
// exchange and the multiplier mark in every layout.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "context/run_context.h"
#include "evaluation/band_pass.h"
#include "evaluation/correction_index.h"
#include "platform/virtual_control.h"
#include "screen/runtime/forms.h"
#include "tests/support/support.h"
#include "tests/support/test_run.h"

struct Qso {
  std::string time = "1512";
  std::string call = "DL1ABC";
  std::string report = "599";
  std::string sent = "   1";
  std::string received = "599 001";
  std::string multiplier = "";
  std::string band = "10 ";
  bool duplicate = false;
  int layout = 76;
};

inline std::string qsoLine(const Qso& q) {
  struct Columns {
    int received, multiplier, band;
  };
  Columns c = q.layout == 74   ? Columns{27, 59, 74}
              : q.layout == 75 ? Columns{27, 60, 75}
                               : Columns{29, 61, 76};
  std::string line;
  putAt(line, 2, q.time);
  putAt(line, 7, q.call);
  putAt(line, 18, q.report);
  putAt(line, 22, q.sent);
  putAt(line, c.received, q.received);
  if (q.duplicate) putAt(line, 38, "Duplicate QSO");
  putAt(line, c.multiplier, q.multiplier);
  if (q.layout == 74) putAt(line, 71, "1");
  if (q.layout == 75) putAt(line, 72, "0");
  putAt(line, c.band, q.band);
  return line;
}

/// The seven header lines of a CW listing of DL0XYZ.
inline std::vector<std::string> listingHeader() {
  return {"CT WAE listing",
          "",
          "   CALLSIGN: DL0XYZ         MODE: CW",
          "",
          "  TIME  CALL",
          "",
          ""};
}

/// A converter output line as BZK prints it: "%s %s %4d %3s %-14s %-3d %-4s
/// %-6s %9ld %9ld %d %d", date, time, record number, band name, call,
/// leading word, received number, "______", two longs and two flag bits.
inline std::string converterLine(int record, const char* band, const char* call,
                                 const char* received) {
  char buffer[200];
  std::snprintf(buffer, sizeof buffer,
                "%s %s %4d %3s %-14s %-3d %-4s %-6s %9ld %9ld %d %d",
                "06/06/26", "1512", record, band, call, 599, received, "______",
                702L, -5L, 0, 0);
  return buffer;
}

/// The status text as the status screen shows it: 64 cells of row 21 from
/// column 9.
inline std::string shownStatusText() { return shownText(9, 21, 64); }

/// applyLongCall on the run's lists, indexed for this one call.
inline void applyLongCall(const RunContext& run, BoundedText<14>& workingCall) {
  applyLongCall(indexCorrections(run.corrections), workingCall);
}

/// applyExchangeFix on the run's lists with run.workingCall, indexed for
/// this one call.
inline void applyExchangeFix(const RunContext& run, int bandIndex,
                             QsoRow& row) {
  applyExchangeFix(indexCorrections(run.corrections), bandIndex,
                   run.workingCall, row);
}

/// evaluateBand with an input prepared for this one pass.
inline void evaluateBand(RunContext& run, FormRuntime& forms,
                         std::string_view band) {
  PassInput input;
  preparePasses(run, input);
  evaluateBand(run, forms, band, input);
}
