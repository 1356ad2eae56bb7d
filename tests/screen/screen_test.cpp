// The screen layer: composition in the off-screen buffer, the copy to the
// text page (through the CGA status port where there is one) and the
// monochrome mapping, through the virtual platform.
#include "screen/runtime/screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/virtual_control.h"
#include "screen/runtime/forms.h"
#include "tests/support/form_test.h"
#include "tests/support/support.h"

namespace {

namespace virt = platform::virt;

using Screen = FreshForms;

}  // namespace

TEST_F(Screen, PutTextWrapsAndPaintAttrKeepsCharacters) {
  openScreen(rt.screen, true);
  putText(rt.screen, 1, std::string(80, 'A'));
  putText(rt.screen, 121, std::string(80, 'B'));
  paintAttr(rt.screen, 161, 3, 31);
  paintAttr(rt.screen, 170, 0, 31);
  putText(rt.screen, 162, "x");
  showScreen(rt.screen);
  EXPECT_EQ(cells(1, 1, 80), std::string(80, 'A'));
  EXPECT_EQ(cells(41, 2, 40), std::string(40, 'B'));
  EXPECT_EQ(cells(1, 3, 41), "Bx" + std::string(38, 'B') + " ");
  EXPECT_EQ(virt::cellAttr(1, 3), 31);
  // putText after paintAttr leaves the cell white on black.
  EXPECT_EQ(virt::cellAttr(2, 3), 15);
  EXPECT_EQ(virt::cellChar(2, 3), 'x');
  EXPECT_EQ(virt::cellAttr(10, 3), 15);
  // Nothing outside the page is touched.
  openScreen(rt.screen, false);
  putText(rt.screen, 1990, std::string(30, 'Z'));
  paintAttr(rt.screen, 1995, 100, 31);
  showScreen(rt.screen);
  EXPECT_EQ(cells(70, 25, 11), std::string(11, 'Z'));
}

TEST_F(Screen, OpenWithoutBlankingKeepsTheScreen) {
  openScreen(rt.screen, true);
  putText(rt.screen, 85, "keep");
  paintAttr(rt.screen, 85, 4, 113);
  showScreen(rt.screen);
  std::vector<uint8_t> before(platform::textPage(),
                              platform::textPage() + 4000);
  openScreen(rt.screen, false);
  showScreen(rt.screen);
  EXPECT_EQ(
      std::vector<uint8_t>(platform::textPage(), platform::textPage() + 4000),
      before);
}

TEST_F(Screen, MonochromeMapping) {
  struct Case {
    uint8_t attr, mapped;
  } cases[] = {{112, 112}, {113, 7}, {31, 15}, {27, 15},
               {19, 7},    {8, 15},  {15, 15}, {7, 7}};
  rt.screen.monoMapping = true;
  openScreen(rt.screen, true);
  for (int i = 0; i < 8; ++i) paintAttr(rt.screen, 1 + i, 1, cases[i].attr);
  showScreen(rt.screen);
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(virt::cellAttr(1 + i, 1), cases[i].mapped) << int(cases[i].attr);
  }
  // A screen that is not shown at all.
  rt.screen.showEnabled = false;
  openScreen(rt.screen, true);
  putText(rt.screen, 1, "hidden");
  showScreen(rt.screen);
  EXPECT_NE(cells(1, 1, 6), "hidden");
}

TEST_F(Screen, CgaCopiesGoThroughTheStatusPort) {
  virt::setCga(true);
  openScreen(rt.screen, true);
  putText(rt.screen, 1, "CGA");
  showScreen(rt.screen);
  EXPECT_EQ(cells(1, 1, 3), "CGA");
  // Each of the 2000 words waits for a retrace, on the way out and back in.
  int reads = virt::cgaStatusReads();
  EXPECT_GE(reads, 2 * 2000);
  openScreen(rt.screen, false);
  EXPECT_GE(virt::cgaStatusReads(), reads + 2 * 2000);
  showScreen(rt.screen);
  EXPECT_EQ(cells(1, 1, 3), "CGA");
}
