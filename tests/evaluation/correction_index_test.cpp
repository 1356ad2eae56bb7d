// The correction lists from the converter's output lines and the two rules
// the band pass applies with them, looked up by key.
#include "evaluation/correction_index.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <random>
#include <string>

#include "tests/evaluation/evaluation_support.h"
#include "tests/support/support.h"

namespace {

// Checks how converter output lines become correction lists, and how those lists change the call
// and received exchange of a QSO. readCorrectionLine appends to run.corrections, indexCorrections
// turns the lists into an index, and applyLongCall, applyExchangeFix and completeRow answer from
// that index. The long call has to be settled before the fix, because a fix is matched against the
// full call. The last test compares the index with plain walks of the lists on random data.
class Corrections : public testing::Test {
 protected:
  void SetUp() override { startTestRun(run, forms); }
  RunContext run;
  FormRuntime forms;
};

TEST_F(Corrections, LinesAsBzkPrintsThem) {
  // The line of the converter's own description: record 12 on 80 m.
  EXPECT_EQ(converterLine(12, "80", "Q1ABC", "123"),
            "06/06/26 1512   12  80 Q1ABC          599 123  ______       702  "
            "      -5 0 0");
}

// A call counts as long from 11 characters on. It starts at column 24, so DL1ABCDEFG ends at
// column 33 and is left out, while DL1ABCDEFGH reaches column 34 and is stored, padded to 13. The
// same limit has to hold behind "(null)", which is wider than the band column and moves the call
// to the right. The last line stops at column 29 and still yields its call, without padding.
TEST_F(Corrections, LongCallsFromEveryLine) {
  struct Case {
    std::string line;
    const char* longCall;  // nullptr: no long call
  } cases[] = {
      {converterLine(1, "10", "DL1ABC", "12"), nullptr},
      {converterLine(2, "10", "DL1ABCDEFG", "12"), nullptr},  // 10 characters
      {converterLine(3, "20", "DL1ABCDEFGH", "12"), "DL1ABCDEFGH  "},
      {converterLine(4, "160", "OH0/DL1ABC/MM", "1234"), "OH0/DL1ABC/MM"},
      {converterLine(5, "ALL", "SV9/DL1ABC/P", "12"), "SV9/DL1ABC/P "},
      {converterLine(6, "(null)", "SV9/DL1ABC/MM", "12"), "SV9/DL1ABC/MM"},
      {converterLine(7, "(null)", "DL1ABCDEFG", "12"), nullptr},
      {converterLine(8, "(null)", "DL1ABCDEFGH", "12"), "DL1ABCDEFGH  "},
      {"06/06/26 1512    9  10 DL1ABC", "DL1ABC"},  // mark past the line end
  };
  for (const Case& c : cases) {
    // readCorrectionLine adds to the list, so without this the size of 1 expected below would fail
    // from the second long call on.
    run.corrections.longCalls.clear();
    readCorrectionLine(run.corrections, c.line);
    if (c.longCall == nullptr) {
      EXPECT_TRUE(run.corrections.longCalls.empty()) << c.line;
    } else {
      ASSERT_EQ(run.corrections.longCalls.size(), 1u) << c.line;
      EXPECT_EQ(run.corrections.longCalls[0].view(), c.longCall) << c.line;
    }
  }
}

// An entry needs one of the six bands and a received number that fills four columns: 123 gives
// none, and 12345 is kept as 1234. The lists follow the order 10, 15, 20, 40, 80, 160, so 20 m is
// index 2. The record number becomes the QSO number, right-aligned in four characters, and the
// call keeps its blanks up to 13.
TEST_F(Corrections, ExchangeFixesByBand) {
  struct Case {
    std::string line;
    int bandIndex;  // -1: no entry in any list
    const char* qsoNumber;
    const char* receivedNumber;
    const char* call;
  } cases[] = {
      {converterLine(12, "10", "DL1ABC", "1234"), 0, "  12", "1234",
       "DL1ABC       "},
      {converterLine(13, "15", "DL1ABC", "1234"), 1, "  13", "1234",
       "DL1ABC       "},
      {converterLine(14, "20", "W1AW", "9999"), 2, "  14", "9999",
       "W1AW         "},
      {converterLine(15, "40", "DL1ABC", "1234"), 3, "  15", "1234",
       "DL1ABC       "},
      {converterLine(16, "80", "DL1ABC", "1234"), 4, "  16", "1234",
       "DL1ABC       "},
      {converterLine(1234, "160", "OH0/DL1ABC/MM", "12345"), 5, "1234", "1234",
       "OH0/DL1ABC/MM"},
      {converterLine(17, "20", "DL1ABC", "123"), -1, "", "", ""},
      {converterLine(18, "ALL", "DL1ABC", "1234"), -1, "", "", ""},
      {converterLine(19, "(null)", "DL1ABC", "1234"), -1, "", "", ""},
      {converterLine(20, "30", "DL1ABC", "1234"), -1, "", "", ""},
  };
  for (const Case& c : cases) {
    for (ExchangeFixList& list : run.corrections.exchangeFixes) list.clear();
    readCorrectionLine(run.corrections, c.line);
    for (int i = 0; i < kBands; ++i) {
      const ExchangeFixList& list = run.corrections.exchangeFixes[i];
      if (i != c.bandIndex) {
        EXPECT_TRUE(list.empty()) << c.line << ", band " << i;
        continue;
      }
      ASSERT_EQ(list.size(), 1u) << c.line;
      EXPECT_EQ(list[0].qsoNumber.view(), c.qsoNumber) << c.line;
      EXPECT_EQ(list[0].receivedNumber.view(), c.receivedNumber) << c.line;
      EXPECT_EQ(list[0].call.view(), c.call) << c.line;
    }
  }
}

// "(null)" takes six columns where three are reserved, so all that follows stands 3 further right.
// The second line must bring the shift back to 0, or its fields would be read from the wrong
// columns.
TEST_F(Corrections, ColumnShiftFoundForEachLine) {
  readCorrectionLine(run.corrections,
                     converterLine(1, "(null)", "DL1ABC", "12"));
  EXPECT_EQ(run.corrections.columnShift, 3);
  readCorrectionLine(run.corrections, converterLine(2, "10", "DL1ABC", "12"));
  EXPECT_EQ(run.corrections.columnShift, 0);
}

// Entries are matched on their first ten characters. DL1ABCDEFG matches the first and the third
// entry, and the third wins. OH0/DL1ABX differs from OH0/DL1ABC only in the tenth character and
// stays as it is.
TEST_F(Corrections, LongCallTheLastMatchStays) {
  run.corrections.longCalls = {"DL1ABCDEFGH  ", "OH0/DL1ABC/P ",
                               "DL1ABCDEFGXY "};
  struct Case {
    const char* workingCall;
    const char* result;
  } cases[] = {
      {"DL1ABCDEFG   ", "DL1ABCDEFGXY "},  // two entries match, the later stays
      {"OH0/DL1ABC   ", "OH0/DL1ABC/P "},
      {"DL1ABC       ", "DL1ABC       "},  // fewer than 10 characters
      {"OH0/DL1ABX   ", "OH0/DL1ABX   "},
  };
  for (const Case& c : cases) {
    BoundedText<14> call = c.workingCall;
    applyLongCall(run, call);
    EXPECT_EQ(call.view(), c.result) << c.workingCall;
  }
  run.corrections.longCalls.clear();
  BoundedText<14> call = "DL1ABCDEFG   ";
  applyLongCall(run, call);
  EXPECT_EQ(call.view(), "DL1ABCDEFG   ");
}

// Band, QSO number and call must be equal as text, blanks included. The fix keeps the first four
// characters of the exchange and appends its own number: "599 123 " gives "599 " plus "1234". An
// exchange of three characters gets no blank put in, hence "5991234".
TEST_F(Corrections, ExchangeFixCompletesTheReceivedNumber) {
  run.corrections.exchangeFixes[2] = {{"  12", "1234", "DL1ABC       "},
                                      {"  13", "4321", "OH0/DL1ABC/P "},
                                      {"  14", "1111", "DL2XYZ       "},
                                      {"  14", "2222", "DL2XYZ       "}};
  struct Case {
    const char* name;
    int bandIndex;
    const char* sentNumber;
    const char* workingCall;
    const char* received;
    const char* result;
  } cases[] = {
      {"match", 2, "  12", "DL1ABC       ", "599 123 ", "599 1234"},
      {"long call", 2, "  13", "OH0/DL1ABC/P ", "599 432 ", "599 4321"},
      {"short exchange", 2, "  12", "DL1ABC       ", "599", "5991234"},
      {"the last match decides", 2, "  14", "DL2XYZ       ", "599 111 ",
       "599 2222"},
      {"number not right-aligned", 2, "12  ", "DL1ABC       ", "599 123 ",
       "599 123 "},
      {"other call", 2, "  12", "DL1ABD       ", "599 123 ", "599 123 "},
      {"call without its blanks", 2, "  12", "DL1ABC", "599 123 ", "599 123 "},
      {"other band", 3, "  12", "DL1ABC       ", "599 123 ", "599 123 "},
  };
  for (const Case& c : cases) {
    QsoRow row;
    row.sentNumber = c.sentNumber;
    row.call = c.workingCall;
    row.received = c.received;
    // This overload of applyExchangeFix takes the call from run.workingCall, not from row.call, so
    // it has to be set for each case.
    run.workingCall = c.workingCall;
    applyExchangeFix(run, c.bandIndex, row);
    EXPECT_EQ(row.received.view(), c.result) << c.name;
  }
}

// A listing line's row as the band pass and the checker's CT reader take
// it: the call column with three blanks or its long call, the QSO number,
// the received exchange completed for that call on the line's band only.
TEST_F(Corrections, CompleteRowFromAListingLine) {
  run.corrections.longCalls = {"OH0/DL1ABC/P "};
  run.corrections.exchangeFixes[2] = {{"  17", "1234", "OH0/DL1ABC/P "},
                                      {"  18", "5678", "DL2XYZ       "}};
  CorrectionIndex index = indexCorrections(run.corrections);
  // The fix for QSO 17 is stored under OH0/DL1ABC/P while the line has only OH0/DL1ABC, so it is
  // found only if the long call is put in first. In the first case QSO 18 has a fix, but for
  // DL2XYZ. The received field is cut eight characters wide, so "599" arrives with blanks and
  // becomes "599 5678", not "5995678". Band -1 leaves out the fixes but not the long call.
  struct Case {
    const char* what;
    Qso qso;
    int bandIndex;
    const char* call;
    const char* received;
  } cases[] = {
      {"short call",
       {.call = "DL1ABC", .sent = "  18", .received = "599 12"},
       2,
       "DL1ABC       ",
       "599 12  "},
      {"long call and its fix",
       {.call = "OH0/DL1ABC", .sent = "  17", .received = "599 123"},
       2,
       "OH0/DL1ABC/P ",
       "599 1234"},
      {"fix of another band",
       {.call = "OH0/DL1ABC", .sent = "  17"},
       3,
       "OH0/DL1ABC/P ",
       "599 001 "},
      {"band outside the six",
       {.call = "OH0/DL1ABC", .sent = "  17"},
       -1,
       "OH0/DL1ABC/P ",
       "599 001 "},
      {"layout 75, short exchange",
       {.call = "DL2XYZ", .sent = "  18", .received = "599", .layout = 75},
       2,
       "DL2XYZ       ",
       "599 5678"},
  };
  for (const Case& c : cases) {
    std::string line = qsoLine(c.qso);
    QsoRow row;
    row.time = "0000";  // not the completion's
    completeRow(index, c.bandIndex, line, chooseLayout(line), row);
    EXPECT_EQ(row.call.view(), c.call) << c.what;
    EXPECT_EQ(row.sentNumber.view(), c.qso.sent) << c.what;
    EXPECT_EQ(row.received.view(), c.received) << c.what;
    EXPECT_EQ(row.time.view(), "0000") << c.what;
  }
}

// The rules as they read, each walking its list from the first entry.
void walkLongCalls(const RunContext& run, BoundedText<14>& workingCall) {
  // A match leaves the first ten characters as they were, so later entries are compared with the
  // same key and the last match wins.
  for (const BoundedText<13>& longCall : run.corrections.longCalls) {
    if (workingCall.take(1, 10) == longCall.take(1, 10)) {
      workingCall = longCall;
    }
  }
}
void walkExchangeFixes(const RunContext& run, int bandIndex,
                       const BoundedText<14>& workingCall, QsoRow& row) {
  for (const ExchangeFix& fix :
       run.corrections.exchangeFixes[static_cast<size_t>(bandIndex)]) {
    if (fix.qsoNumber == row.sentNumber && fix.call == workingCall) {
      // Matches build on one another when the exchange has fewer than four characters. With "59"
      // and matching fixes 12 and 3456, the first gives "5912" and the second "59123456"; the last
      // alone would give "593456". From four characters on, the last match decides.
      row.received = row.received.take(1, 4) + fix.receivedNumber;
    }
  }
}

// The lookup by key gives what walking the lists gives, over lists whose
// entries share their keys often: long calls of a few stems, fixes of a few
// QSO numbers (also written otherwise than the converter writes them) and
// calls, received exchanges short and long, so that several
// entries match one QSO and each changes what the next one sees.
TEST_F(Corrections, LookupByKeyGivesTheAnswerOfTheWalk) {
  std::mt19937 random(5);
  auto pick = [&](std::initializer_list<const char*> texts) {
    return *(texts.begin() + random() % texts.size());
  };
  // Gives 0 to most digits, so a fix can have an empty number, which cuts the exchange to its
  // first four characters.
  auto digits = [&](int most) {
    std::string s;
    int length = static_cast<int>(random() % static_cast<unsigned>(most + 1));
    for (int i = 0; i < length; ++i)
      s += static_cast<char>('0' + random() % 10);
    return s;
  };
  int longCallHits = 0;
  int fixHits = 0;
  for (int round = 0; round < 300; ++round) {
    run.corrections.longCalls.clear();
    for (ExchangeFixList& list : run.corrections.exchangeFixes) list.clear();
    int longCalls = static_cast<int>(random() % 12);
    for (int i = 0; i < longCalls; ++i) {
      std::string call =
          pick({"DL1ABCDEFG", "OH0/DL1ABC", "SV9/DL1AB/", "DL1ABC"});
      call += pick({"", "H", "/P", "/MM"});
      call.resize(random() % 4 == 0 ? call.size() : 13, ' ');
      run.corrections.longCalls.emplace_back(call);
    }
    for (ExchangeFixList& list : run.corrections.exchangeFixes) {
      int fixes = static_cast<int>(random() % 10);
      for (int i = 0; i < fixes; ++i) {
        ExchangeFix fix;
        // Some of these are one number in several forms, such as "  12", "12  ", "0012" and "
        // 012". The walk compares text, so an index keyed by the numeric value alone would mix
        // them up.
        fix.qsoNumber = pick({"   1", "   2", "  12", "12  ", "0012", "   0",
                              "    ", " 0 1", "9999", " 012"});
        fix.call = pick({"DL1ABC       ", "OH0/DL1ABC/P ", "DL1ABC"});
        fix.receivedNumber = digits(4);
        list.push_back(fix);
      }
    }
    CorrectionIndex index = indexCorrections(run.corrections);
    for (int qso = 0; qso < 40; ++qso) {
      BoundedText<14> call =
          pick({"DL1ABCDEFG   ", "OH0/DL1ABC   ", "SV9/DL1AB/   ",
                "DL1ABC       ", "DL1ABC", "DL1ABCDEFGH  ", "DL2XYZ       "});
      BoundedText<14> walked = call;
      walkLongCalls(run, walked);
      if (walked.view() != call.view()) ++longCallHits;
      applyLongCall(index, call);
      ASSERT_EQ(call.view(), walked.view()) << "round " << round;

      int band = static_cast<int>(random() % kBands);
      QsoRow row;
      row.sentNumber = pick({"   1", "   2", "  12", "12  ", "   3", "0012",
                             "   0", "    ", " 0 1", "9999", " 012"});
      row.received = "599 " + digits(4);
      row.received = row.received.take(1, static_cast<int>(random() % 9));
      QsoRow walkedRow = row;
      BoundedText<14> fixCall =
          pick({"DL1ABC       ", "OH0/DL1ABC/P ", "DL1ABC", "DL2XYZ       "});
      walkExchangeFixes(run, band, fixCall, walkedRow);
      if (walkedRow.received.view() != row.received.view()) ++fixHits;
      applyExchangeFix(index, band, fixCall, row);
      ASSERT_EQ(row.received.view(), walkedRow.received.view())
          << "round " << round << ", band " << band;
    }
  }
  // Both rules change a good part of the QSOs, so the comparison means
  // something.
  EXPECT_GT(longCallHits, 1000);
  EXPECT_GT(fixHits, 1000);
}

}  // namespace
