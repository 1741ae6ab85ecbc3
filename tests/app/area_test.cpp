// The Area command: the area line in square feet and acres, its printed block and page rule,
// and the accumulator cleared after it.
#include "app/area.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "app_fixture.h"
#include "cases.h"
#include "core/inversegeometry.h"
#include "main/shell.h"
#include "platform/headless.h"

namespace platrix {
namespace {

TEST(AreaLine, SquareFeetAndAcres) {
  const test::Row<double, const char*> cases[] = {
      {10000, "AREA =    10000.0 S.F.,    0.230 ACRES"},  // 0.22957 acres
      {43560, "AREA =    43560.0 S.F.,    1.000 ACRES"},
      {0, "AREA =        0.0 S.F.,    0.000 ACRES"},
      {1234567.89, "AREA =  1234567.9 S.F.,   28.342 ACRES"},  // 28.34178
  };
  test::ForEachCase(cases, [&](const auto& c) { EXPECT_EQ(AreaLine(c.input), c.want) << c.input; });
}

// An App on a headless console with no keys, its printer a file in a scratch directory.
struct AreaCommand : ::testing::Test, test::AppOnScript<> {
  void SetUp() override { StartApp("", test::AppSetup::Sized(4000, 212000)); }
  std::string Work(int r) const { return con->RowText(r).substr(1, 78); }
  static std::string Pad78(const std::string& s) { return s + std::string(78 - s.size(), ' '); }
  std::string Printed() {
    con->PrinterPort().Flush();
    return tmp.Read("REPORT.PRN");
  }
};

TEST_F(AreaCommand, ClosedSquareWalkedEitherWay) {
  for (double sum : {10000.0, -10000.0}) {
    app->cogo.AreaSum = sum;
    Area(*app);
    EXPECT_EQ(Work(19), Pad78("AREA =    10000.0 S.F.,    0.230 ACRES")) << sum;
    EXPECT_EQ(app->cogo.AreaSum, 0) << sum;
  }
  EXPECT_EQ(Work(18), Work(19)) << "each showing scrolls the work area by one line";
}

TEST_F(AreaCommand, FromTheMenu) {
  app->cogo.AreaSum = -43560;
  Dispatch(*app, 3, 3);
  EXPECT_EQ(Work(19), Pad78("AREA =    43560.0 S.F.,    1.000 ACRES"));
  EXPECT_EQ(app->cogo.AreaSum, 0);
}

TEST_F(AreaCommand, PrintedBlockAndItsPageRule) {
  const std::string block = "\n AREA =    10000.0 S.F.,    0.230 ACRES\n\n";
  struct Want {
    bool newPage;
    int after;
  };
  const test::Row<int, Want> cases[] = {
      {10, {false, 13}}, {59, {false, 62}}, {60, {true, 5}},  // header (2 lines) and the block
  };
  test::ForEachCase(cases, [&](const auto& c) {
    SetUp();
    app->settings.PrToggle = true;
    app->report.LineCount = static_cast<int16_t>(c.input);
    app->cogo.AreaSum = -10000;
    Area(*app);
    const std::string printed = Printed();
    if (c.want.newPage) {
      EXPECT_EQ(printed.substr(0, 2), "\f\n") << c.input;
      EXPECT_EQ(printed.substr(printed.size() - block.size()), block) << c.input;
    } else {
      EXPECT_EQ(printed, block) << c.input;
    }
    EXPECT_EQ(app->report.LineCount, c.want.after) << c.input;
  });
}

TEST_F(AreaCommand, NothingPrintedWithThePrinterOff) {
  app->cogo.AreaSum = 5;
  Area(*app);
  EXPECT_EQ(Printed(), "");
  EXPECT_EQ(app->report.LineCount, 0);
}

}  // namespace
}  // namespace platrix
