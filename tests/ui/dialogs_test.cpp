#include "ui/dialogs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "cases.h"
#include "platform/headless.h"
#include "scenario.h"

namespace platrix {
namespace {

namespace fs = std::filesystem;

const std::string kMarker = "STATUS LINE";

// A console on a key script with the colour set, and a status line that notes what row 25
// showed, and when, each time it is redrawn.
struct Dialogs : ::testing::Test {
  test::TempDir tmp;
  std::unique_ptr<HeadlessFrontend> fe;
  std::unique_ptr<Console> con;
  std::unique_ptr<Ui> ui;
  struct StatusCall {
    std::string row25;
    int attr;
    long ticks;
    int tones;
  };
  std::vector<StatusCall> status;
  std::function<void()> onStatus;  // something a test lets happen while the status is drawn

  void Start(const std::string& keys, std::string printer = "") {
    HeadlessFrontend::Options opt;
    opt.snapDir = tmp.path();
    fe = std::make_unique<HeadlessFrontend>(test::ScriptItems(keys), opt);
    if (printer.empty()) printer = tmp.file("REPORT.PRN");
    con = std::make_unique<Console>(*fe, ConsoleOptions{printer, 100000});
    con->MouseInit();
    ui = std::make_unique<Ui>(*con);
    ui->colours = ColourSet::Colour();
    ui->showStatus = [this] {
      status.push_back({con->RowText(25), con->At(25, 1).attr, con->Ticks(), con->ToneCount()});
      con->PutTextAt(kMarker, 25, 1, 7);
      if (onStatus) onStatus();
    };
    status.clear();
  }
  std::string Row(int r) const { return con->RowText(r); }
};

TEST_F(Dialogs, AskYesNoAnswersAndResults) {
  struct Given {
    const char* keys;
    const char* before;
  };
  struct Want {
    const char* after;
    Exit result;
    bool keysLeft;
  };
  const test::Row<Given, Want> cases[] = {
      {{"y", "N"}, {"Y", Exit::Accept, false}},
      {{"n", "Y"}, {"N", Exit::Accept, false}},
      {{"Y", "N"}, {"Y", Exit::Accept, false}},
      {{"N", "Y"}, {"N", Exit::Accept, false}},
      {{"<enter>", "N"}, {"N", Exit::Accept, false}},
      {{"<tab>", "N"}, {"N", Exit::Accept, false}},
      {{"<enter>", ""}, {" ", Exit::Accept, false}},
      {{"<esc>", "N"}, {"N", Exit::Esc, false}},
      {{"<up>", "N"}, {"N", Exit::Back, false}},
      {{"<left>", "Y"}, {"Y", Exit::Back, false}},
      {{"<s-tab>", "Y"}, {"Y", Exit::Back, false}},
      {{"<down>", "N"}, {"N", Exit::Accept, false}},
      {{"<right>", "N"}, {"N", Exit::Accept, false}},
      {{"x1 <f1><home><pgdn><bs>n", "Y"}, {"N", Exit::Accept, false}},  // other keys are ignored
      {{"y<esc>", "N"}, {"Y", Exit::Accept, true}},          // the field reads no further
      {{"<mouse 3 3 2>", "N"}, {"N", Exit::Accept, false}},  // the right button is Enter
      {{"<mouse 3 3 1><mouse 3 3 0>y", "N"}, {"Y", Exit::Accept, false}},
  };
  test::ForEachCase(cases, [&](const auto& c) {
    Start(c.input.keys);
    con->Locate(10, 30, false);
    std::string answer = c.input.before;
    EXPECT_EQ(AskYesNo(*ui, answer, ui->colours.BarColour), c.want.result) << c.input.keys;
    EXPECT_EQ(answer, c.want.after) << c.input.keys;
    EXPECT_EQ(Row(10)[29], c.want.after[0]) << c.input.keys << ": the answer is shown in place";
    EXPECT_EQ(con->At(10, 30).attr, ui->colours.BarColour) << c.input.keys;
    EXPECT_EQ(con->CursorRow(), 10);
    EXPECT_EQ(con->CursorCol(), 30);
    EXPECT_FALSE(con->CursorVisible()) << c.input.keys << ": the cursor is hidden on return";
    EXPECT_EQ(!fe->QueueEmpty(), c.want.keysLeft) << c.input.keys;
    EXPECT_TRUE(status.empty());
  });
}

TEST_F(Dialogs, AskYesNoShowsTheCursorWhileItWaits) {
  Start("");
  con->Locate(4, 7, false);
  std::string answer = "Y";
  EXPECT_THROW(AskYesNo(*ui, answer, 0x70), ScriptEnded);
  EXPECT_TRUE(con->CursorVisible());
}

TEST_F(Dialogs, ShowErrorHoldsTheMessageForEighteenTicks) {
  Start("");  // no keys: the message does not wait for one
  const std::string text = " POINT DOES NOT EXIST ";
  ShowError(*ui, text);
  ASSERT_EQ(status.size(), 1u);
  EXPECT_EQ(status[0].row25.substr(0, text.size()), text);
  EXPECT_EQ(status[0].attr, ui->colours.HighlightColour);
  EXPECT_EQ(status[0].ticks, 18);
  EXPECT_EQ(status[0].tones, 1) << "one tone, before the status line comes back";
  EXPECT_EQ(con->LastTone(), "L32O4E");
  EXPECT_EQ(con->Ticks(), 18);
  EXPECT_EQ(Row(25).substr(0, kMarker.size()), kMarker);
}

TEST_F(Dialogs, ShowNoticeWaitsForAKey) {
  Start("k<esc>");
  const std::string text = " NO QPF FILES ARE PRESENT ";
  ShowNotice(*ui, text);
  EXPECT_EQ(Row(21), "Press any key to continue" + std::string(55, ' '));
  EXPECT_EQ(con->At(21, 1).attr, ui->colours.TextColour);
  EXPECT_EQ(con->At(21, 80).attr, ui->colours.TextColour);
  ASSERT_EQ(status.size(), 1u);
  EXPECT_EQ(status[0].row25.substr(0, text.size()), text);
  EXPECT_EQ(status[0].attr, ui->colours.HighlightColour);
  EXPECT_EQ(status[0].ticks, 9);
  EXPECT_EQ(status[0].tones, 1);
  EXPECT_FALSE(fe->QueueEmpty()) << "one key ends the notice";

  // Without a key the notice keeps waiting, the message still up.
  Start("");
  EXPECT_THROW(ShowNotice(*ui, text), ScriptEnded);
  EXPECT_TRUE(status.empty());
  EXPECT_EQ(Row(25).substr(0, text.size()), text);
  EXPECT_EQ(con->Ticks(), 9);

  // A held mouse button ends it as well.
  Start("<mouse 5 5 1>");
  ShowNotice(*ui, text);
  EXPECT_EQ(status.size(), 1u);
}

TEST_F(Dialogs, WaitPrinterReturnsAtOnceWhenReady) {
  Start("");
  EXPECT_EQ(WaitPrinter(*ui), Exit::Accept);
  EXPECT_EQ(con->ToneCount(), 0);
  EXPECT_EQ(con->Ticks(), 0);
  EXPECT_TRUE(status.empty());
}

TEST_F(Dialogs, WaitPrinterFlashesUntilEsc) {
  const std::string message = " PRINTER NOT READY, <ESC> TO CANCEL ";
  struct Want {
    int flashes;
    bool keysLeft;
  };
  const test::Row<const char*, Want> cases[] = {
      {"<esc>", {1, false}},  // the first key is read after one flash
      {"x<esc>", {2, false}},
      {"ab<enter><esc>", {4, false}},
      {"<esc>y", {1, true}},
  };
  test::ForEachCase(cases, [&](const auto& c) {
    Start(c.input, tmp.file("missing/REPORT.PRN"));
    EXPECT_EQ(WaitPrinter(*ui), Exit::Esc) << c.input;
    EXPECT_EQ(con->ToneCount(), c.want.flashes) << c.input;
    ASSERT_EQ(status.size(), static_cast<size_t>(c.want.flashes)) << c.input;
    for (int i = 0; i < c.want.flashes; ++i) {
      EXPECT_EQ(status[i].row25.substr(0, message.size()), message) << c.input;
      EXPECT_EQ(status[i].attr, ui->colours.HighlightColour);
      EXPECT_EQ(status[i].ticks, 4 * i + 2) << c.input;
      EXPECT_EQ(status[i].tones, i + 1);
    }
    EXPECT_EQ(con->Ticks(), 4 * c.want.flashes) << c.input;
    EXPECT_EQ(!fe->QueueEmpty(), c.want.keysLeft) << c.input;
  });
}

TEST_F(Dialogs, WaitPrinterEndsWhenThePrinterComesBack) {
  Start("x", tmp.file("later/REPORT.PRN"));
  onStatus = [this] { fs::create_directories(tmp.file("later")); };
  EXPECT_EQ(WaitPrinter(*ui), Exit::Accept);
  EXPECT_EQ(con->ToneCount(), 1);
  EXPECT_TRUE(fe->QueueEmpty());
}

TEST_F(Dialogs, CheckPath) {
  const std::string d = tmp.file("d");
  fs::create_directories(d + "/JOBS");
  struct Given {
    const char* path;
    const char* directory;
  };
  struct Want {
    bool bad;
    const char* pathDrive;
    // "" when none
    const char* notice;
  };
  const test::Row<Given, Want> cases[] = {
      {{"D", "Q:\\NOPE\\"}, {false, "", ""}},  // one character: nothing is tested
      {{"", "Q:\\NOPE\\"}, {false, "", ""}},
      {{"Q:\\FOO", "Q:\\FOO\\"}, {true, "Q", " PATH Q:\\FOO HAS ILLEGAL DRIVE NAME "}},
      {{"e:\\FOO", "e:\\FOO\\"}, {true, "E", " DRIVE E NOT READY "}},
      {{"D:\\NOPE", "D:\\NOPE\\"}, {true, "D", " PATH D:\\NOPE\\ DOES NOT EXIST "}},
      {{"D:\\JOBS", "D:\\JOBS\\"}, {false, "D", ""}},
      {{"d:\\jobs", "d:\\jobs\\"}, {false, "D", ""}},
  };
  test::ForEachCase(cases, [&](const auto& c) {
    Start("k");
    con->Files() = HostFs({{'D', d}, {'E', tmp.file("unmounted")}});
    std::string pathDrive = "X";
    EXPECT_EQ(CheckPath(*ui, c.input.path, c.input.directory, pathDrive), c.want.bad)
        << c.input.path;
    EXPECT_EQ(pathDrive, c.want.pathDrive) << c.input.path;
    std::string notice = c.want.notice;
    if (notice.empty()) {
      EXPECT_TRUE(status.empty()) << c.input.path;
      EXPECT_EQ(con->ToneCount(), 0) << c.input.path;
      EXPECT_FALSE(fe->QueueEmpty()) << c.input.path << ": no key was waited for";
    } else {
      ASSERT_EQ(status.size(), 1u) << c.input.path;
      EXPECT_EQ(status[0].row25.substr(0, notice.size()), notice) << c.input.path;
      EXPECT_EQ(Row(21).substr(0, 25), "Press any key to continue") << c.input.path;
      EXPECT_TRUE(fe->QueueEmpty()) << c.input.path;
    }
    // The probe goes again, and nothing else appears.
    std::vector<std::string> left;
    for (const auto& e : fs::recursive_directory_iterator(d))
      left.push_back(e.path().lexically_relative(d).string());
    EXPECT_EQ(left, std::vector<std::string>{"JOBS"}) << c.input.path;
  });
}

}  // namespace
}  // namespace platrix
