/*
 * Streams the country file line by line through readCountryLine, which sorts prefixes into the
 * run's two lists, between two status displays.
 */
#include "country/country_file.h"

#include "context/text_file.h"
#include "country/country_line.h"
#include "screen/screens/screens.h"

// Both lists are cleared before the loop because readCountryLine only appends; otherwise a second
// call would duplicate entries.
void readCountryFile(RunContext& run, FormRuntime& forms) {
  for (BandSummary& summary : run.summaries) summary.statusLine.clear();
  run.statusText = "Reading CQWW.CTY........";
  showStatus(forms, run, run.contest.firstDay, true);
  run.europePrefixes.clear();
  run.lookAlikePrefixes.clear();
  TextInput in;
  openInput(in, run.countryFileName.view());
  while (!atEnd(in)) {
    Line line = readLine(in);
    readCountryLine(run.europePrefixes, run.lookAlikePrefixes, line.view());
  }
  closeInput(in);
  run.statusText.clear();
  showStatus(forms, run, run.contest.firstDay, false);
}
