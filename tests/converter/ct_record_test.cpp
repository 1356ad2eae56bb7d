// Decoding of the 37-byte record from bytes written out by hand,
// little-endian, so the result does not depend on the host.
#include "converter/ct_record.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(BzkRecord, DecodesEveryFieldLittleEndian) {
  const unsigned char bytes[37] = {
      0x57, 0x02,              // leadingWord 599
      0xBE, 0x02, 0x00, 0x00,  // firstLong 702
      0xFB, 0xFF, 0xFF, 0xFF,  // secondLong -5
      0x73, 0x06, 0xEC, 0x2F,  // timeStamp 803997299
      0x01,                    // flagBits
      0x02,                    // bandIndex 2
      'Q',  '1',  'A',  'B',  'C', 0, 'X', 'Y', 0, 0, 0, 0, 0, 0,  // call
      '1',  '2',  '3',  0,    '9', 0, 0,  // receivedText
  };
  CtBinRecord r = decodeRecord(bytes);
  EXPECT_EQ(r.leadingWord, 599);
  EXPECT_EQ(r.firstLong, 702);
  EXPECT_EQ(r.secondLong, -5);
  EXPECT_EQ(r.timeStamp, 803997299);
  EXPECT_EQ(r.flagBits, 1);
  EXPECT_EQ(r.bandIndex, 2);
  EXPECT_EQ(fieldText(r.call, sizeof r.call), "Q1ABC");
  EXPECT_EQ(fieldText(r.receivedText, sizeof r.receivedText), "123");
}

TEST(BzkRecord, DecodesExtremeValuesAndFullFields) {
  const unsigned char bytes[37] = {
      0x00, 0x80,              // leadingWord -32768
      0x00, 0x00, 0x00, 0x80,  // firstLong -2147483648
      0xFF, 0xFF, 0xFF, 0x7F,  // secondLong 2147483647
      0x00, 0x00, 0x00, 0x80,  // timeStamp -2147483648
      0xFE,                    // flagBits
      0xFF,                    // bandIndex -1
      'A',  'B',  'C',  'D',  'E', 'F', 'G',
      'H',  'I',  'J',  'K',  'L', 'M', 'N',  // call, no NUL
      '1',  '2',  '3',  '4',  '5', '6', '7',  // receivedText, no NUL
  };
  CtBinRecord r = decodeRecord(bytes);
  EXPECT_EQ(r.leadingWord, -32768);
  EXPECT_EQ(r.firstLong, -2147483647 - 1);
  EXPECT_EQ(r.secondLong, 2147483647);
  EXPECT_EQ(r.timeStamp, -2147483647 - 1);
  EXPECT_EQ(r.flagBits, 0xFE);
  EXPECT_EQ(r.bandIndex, -1);
  EXPECT_EQ(fieldText(r.call, sizeof r.call), "ABCDEFGHIJKLMN");
  EXPECT_EQ(fieldText(r.receivedText, sizeof r.receivedText), "1234567");
}

TEST(BzkRecord, FieldTextEndsAtFirstNul) {
  EXPECT_EQ(fieldText("\0BC", 3), "");
  EXPECT_EQ(fieldText("A\0C", 3), "A");
  EXPECT_EQ(fieldText("ABC", 3), "ABC");
  EXPECT_EQ(fieldText("ABCD", 2), "AB");
}

}  // namespace
