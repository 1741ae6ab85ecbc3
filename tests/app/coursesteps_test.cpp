// The course steps the traverse, the sideshot and radial topography share, walked through the
// menus: what the command tests do not show, that a course is read as its vertical was asked
// even when the zenith toggle (Alt-Z) is flipped in a later field.
#include "app/coursesteps.h"

#include <gtest/gtest.h>

#include <string>

#include "cases.h"
#include "walk_fixture.h"

namespace platrix {
namespace {

using test::Walk;

// Each command up to its first angle code, from point 1 keyed in at N 5000, E 5000.
const std::string kTraverse = "<Esc>CT<Enter>1<Enter>5000<Enter>5000<Enter>";
const std::string kSideshot = "<Esc>CS<Enter>1<Enter>5000<Enter>5000<Enter>";
// The setup on ground 100 with HI 5, sighting north.
const std::string kRadial =
    "<Esc>TR<Enter>1<Enter>5000<Enter>5000<Enter><Enter>100<Enter>5<Enter>1<Enter>0<Enter>";

TEST(CourseSteps, TheZenithToggleFlippedAfterTheVerticalLeavesTheCourseAsAsked) {
  struct Given {
    // the toggle when the course starts; Alt-Z flips it in the distance field
    bool zenith;
    std::string keys;
  };
  const test::Case<Given> cases[] = {
      // Asked for a horizontal distance: no zenith line and no reduction.
      {"traverse, horizontal", {false, kTraverse + "1<Enter>0<Enter><A-z>100<Enter><Enter>"}},
      {"sideshot, horizontal", {false, kSideshot + "1<Enter>0<Enter><A-z>100<Enter><Enter>"}},
      {"radial, horizontal",
       {false, kRadial + "1<Enter>0<Enter><Enter><A-z>100<Enter><Enter><Enter>"}},
      // Asked for a slope distance after zenith 60: reduced, and the zenith line says why.
      {"traverse, slope", {true, kTraverse + "1<Enter>0<Enter>60<Enter><A-z>100<Enter><Enter>"}},
      {"sideshot, slope", {true, kSideshot + "1<Enter>0<Enter>60<Enter><A-z>100<Enter><Enter>"}},
      {"radial, slope",
       {true, kRadial + "1<Enter>0<Enter>60<Enter><A-z>100<Enter>5<Enter><Enter><Enter>"}},
  };
  test::ForEachCase(cases, [&](const auto& c) {
    Walk w(c.input.keys, [&c](App& a) {
      a.settings.PrToggle = true;
      a.settings.ZenToggle = c.input.zenith;
    });
    ASSERT_TRUE(w.store().PointExists(2));
    EXPECT_EQ(w.app().settings.ZenToggle, !c.input.zenith) << "the toggle was flipped";
    EXPECT_NEAR(w.pt(2).Northing(), c.input.zenith ? 5086.602540378 : 5100, 1e-6);
    const std::string printed = w.printed();
    EXPECT_EQ(printed.find("\n     ZA  60.0000    100.0") != std::string::npos, c.input.zenith)
        << printed;
    EXPECT_EQ(printed.find(" ZA ") != std::string::npos, c.input.zenith) << printed;
  });
}

}  // namespace
}  // namespace platrix
