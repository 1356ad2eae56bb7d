// An arbitrary text through the Cabrillo reader. Every QSO is one QSO line
// of the text, in order; a header tag is in upper case and never one of
// the log's structure; each well-formed QSO written as a QSO line reads
// back with the same fields.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "checker/cabrillo_reader.h"
#include "checker/cabrillo_writer.h"
#include "checker/text.h"
#include "fuzz/fuzz_checker.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  isCabrillo(text);
  ContestLog log = readCabrillo(std::string(text));
  fuzz::checkReadLog(log);
  // A line ends at CR LF, LF or a lone CR.
  size_t lines = 1;
  for (size_t i = 0; i < text.size(); ++i) {
    lines += text[i] == '\n' ||
             (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'));
  }
  FUZZ_REQUIRE(log.qsos.size() <= lines);
  int previous = 0;
  for (const LogQso& q : log.qsos) {
    FUZZ_REQUIRE(q.line > previous);  // one QSO per line
    FUZZ_REQUIRE(static_cast<size_t>(q.line) <= lines);
    previous = q.line;
  }
  for (const HeaderTag& h : log.header) {
    FUZZ_REQUIRE(upperCase(h.tag) == h.tag);
    FUZZ_REQUIRE(h.tag != "QSO" && h.tag != "X-QSO" &&
                 h.tag != "START-OF-LOG" && h.tag != "END-OF-LOG");
  }
  for (const LogQso& q : log.qsos) {
    if (q.malformed) continue;
    std::string line = cabrilloQsoLine(log, q, "DL0FUZ");
    ContestLog again = readCabrillo("START-OF-LOG: 3.0\n" + line + "\n");
    FUZZ_REQUIRE(again.qsos.size() == 1);
    const LogQso& r = again.qsos[0];
    FUZZ_REQUIRE(!r.malformed);
    // A field the organiser's terminal or printer could take for a command
    // (a control character) or that is no one field goes out as "-", and a
    // transmitter field of that kind is left out.
    auto written = [](std::string_view text, std::string_view instead) {
      bool writable =
          isOneField(text) && firstControlAt(text) == std::string_view::npos;
      return writable ? text : instead;
    };
    auto same = [&](QsoText which, std::string_view instead = "-") {
      return written(log.text(q, which), instead) == again.text(r, which);
    };
    FUZZ_REQUIRE(same(QsoText::call) && same(QsoText::sentCall));
    FUZZ_REQUIRE(same(QsoText::rcvdRst) && same(QsoText::sentRst));
    // A frequency that is no number of kHz goes out as the log wrote it, or
    // as 0 where that holds a control character; either way the line
    // written again from what was read back is the same line.
    if (q.hasFrequency) {
      FUZZ_REQUIRE(r.hasFrequency && r.frequencyHz == q.frequencyHz);
    }
    FUZZ_REQUIRE(cabrilloQsoLine(again, r, "DL0FUZ") == line);
    FUZZ_REQUIRE(r.mode == q.mode && same(QsoText::transmitter, ""));
    const QsoTime &a = q.time, &b = r.time;
    FUZZ_REQUIRE(a.year == b.year && a.month == b.month && a.day == b.day &&
                 a.hour == b.hour && a.minute == b.minute);
  }
  return 0;
}
