/*
 * Checks that UTF-8 characters become single bytes of code page 437 and can be turned back.
 */
#include "common/cp437.h"

#include <gtest/gtest.h>

#include <string>

TEST(Cp437, SystemTextsBecomeSingleBytes) {
  EXPECT_EQ(cp437("ü"), std::string(1, static_cast<char>(129)));
  EXPECT_EQ(cp437("ä ß Ä"), "\x84 \xE1 \x8E");
  EXPECT_EQ(cp437("╒═│┌─█▌▐"), "\xD5\xCD\xB3\xDA\xC4\xDB\xDD\xDE");
  EXPECT_EQ(cp437ToUtf8("\x81\xFF\xC4"), "ü ─");
}
