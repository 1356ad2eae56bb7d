#include "checker/log.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace {

/// The texts of qso in log, in QsoText order.
std::vector<std::string> textsOf(const ContestLog& log, const LogQso& qso) {
  std::vector<std::string> texts;
  for (size_t i = 0; i < kQsoTexts; ++i) {
    texts.emplace_back(log.text(qso, static_cast<QsoText>(i)));
  }
  return texts;
}

// However a reader hands a QSO's texts over, each reads back as handed:
// texts of the file near each other (with or without the line that holds
// them), far apart, longer than a place can tell, texts of the reader's own
// beside those of the file, and a line given that does not hold them all.
// Only the texts that fit nowhere else make the QSO wide.
TEST(ContestLog, EveryTextReadsBackAsHanded) {
  const std::string far(300, ' ');
  const std::string longCall = "DL" + std::string(300, 'A');
  const std::string file = "QSO: 7010 CW DK1ABC/P 599 1 DL1ABC 599 2" + far +
                           "OK1AB" + " " + longCall + "\n";
  ContestLog log;
  log.setFile(viewOfText(file));
  // Views of the log's own bytes, as a reader has them.
  const std::string_view bytes = log.fileBytes();
  auto at = [bytes](const std::string& text, size_t from = 0) {
    return bytes.substr(bytes.find(text, from), text.size());
  };
  const std::string_view line = bytes.substr(5, 35);
  const std::string own = "DK9OWN";
  using T = QsoText;
  auto with =
      [](std::initializer_list<std::pair<QsoText, std::string_view>> given) {
        QsoTexts texts{};
        for (const auto& [which, text] : given) {
          texts[static_cast<size_t>(which)] = text;
        }
        return texts;
      };
  const QsoTexts fields = with({{T::mode, at("CW")},
                                {T::sentCall, at("DK1ABC/P")},
                                {T::sentRst, at("599")},
                                {T::sentSerial, at("1")},
                                {T::call, at("DL1ABC")},
                                {T::rcvdRst, at("599", 30)},
                                {T::rcvdSerial, at("2")}});
  struct Case {
    const char* what;
    QsoTexts texts;
    std::string_view within;
    bool wide;
  };
  const Case cases[] = {
      {"a line's fields with their line", fields, line, false},
      {"the same without their line", fields, {}, false},
      {"a field far from the others",
       with({{T::mode, at("CW")}, {T::call, at("OK1AB")}}),
       {},
       false},
      {"a field far from the line given",
       with({{T::mode, at("CW")}, {T::call, at("OK1AB")}}), line, false},
      {"a text of the reader's own beside the file's",
       with({{T::mode, at("CW")}, {T::sentCall, own}, {T::call, at("DL1ABC")}}),
       {},
       false},
      {"a text longer than a place",
       with({{T::mode, at("CW")}, {T::call, at(longCall)}}),
       {},
       true},
      {"no text at all", with({}), {}, false},
  };
  std::vector<LogQso> qsos;
  for (const Case& c : cases) {
    LogQso& qso = qsos.emplace_back();
    log.setTexts(qso, c.texts, c.within);
    EXPECT_EQ(qso.wide, c.wide) << c.what;
  }
  // Read once all are placed: a later QSO's copies move no earlier text.
  for (size_t k = 0; k < std::size(cases); ++k) {
    std::vector<std::string> want;
    for (std::string_view t : cases[k].texts) want.emplace_back(t);
    EXPECT_EQ(textsOf(log, qsos[k]), want) << cases[k].what;
  }
}

}  // namespace
