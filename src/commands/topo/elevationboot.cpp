#include "commands/topo/elevationboot.h"

#include <optional>
#include <string>

#include "app/app.h"
#include "app/prompts.h"
#include "app/report.h"
#include "commands/topo/topocalc.h"
#include "core/numtext.h"

namespace platrix {
namespace {

constexpr const char* kTitle = "ELEV BOOT";

enum class Step { First, Last, Amount, Leave };

class BootRun {
 public:
  explicit BootRun(App& app) : app_(app), store_(app.store) {}

  void Run() {
    app_.loop.ModeTitle = kTitle;
    app_.loop.KeyHint = " <F10=ViewPlot>";
    const bool mouseShown = app_.con.MouseShown();
    app_.con.MouseHide();
    app_.ShowStatus();
    const int enteredAt = store_.CurPt;
    ShowTitle(app_, kTitle);
    Step step = Step::First;
    while (step != Step::Leave) {
      switch (step) {
        case Step::First:
          step = First();
          break;
        case Step::Last:
          step = Last();
          break;
        case Step::Amount:
          step = Amount();
          break;
        case Step::Leave:
          break;
      }
    }
    app_.con.FillRect(21, 1, 22, kCols, 0);
    if (mouseShown) app_.con.MouseShow();
    store_.CurPt = enteredAt;
    app_.report.PointNote = kRestingNote;
  }

 private:
  Step First() {
    ShowExitHint(app_);
    ClearRow(app_, 21);
    firstText_ = store_.CurPt > 0 ? std::to_string(store_.CurPt) : std::string();
    if (EnterNonZero(app_, 21, 1, "FIRST Point # to boot: ", firstText_, 4, "") == Exit::Esc)
      return Step::Leave;
    ClearRow(app_, 22);
    first_ = ReadPointNumber(firstText_);
    if (first_ > store_.MaxPts) {
      app_.con.Beep();
      return Step::First;
    }
    return Step::Last;
  }

  Step Last() {
    for (;;) {
      std::string text = firstText_;
      if (EnterNonZero(app_, 21, 29, "LAST Point #: ", text, 5, "") == Exit::Esc)
        return Step::First;
      last_ = ReadPointNumber(text);
      if (last_ <= store_.MaxPts) return Step::Amount;
      app_.con.Beep();
    }
  }

  Step Amount() {
    std::string text = amount_ ? SingleText(*amount_) : std::string();
    if (EnterNonZero(app_, 22, 1, "Amount of Elevation Boot: ", text, 8, ".-") == Exit::Esc) {
      ClearRow(app_, 22);
      return Step::Last;
    }
    amount_ = static_cast<float>(ReadNumber(text));
    const std::string note = "Booted " + Trimmed(text);
    for (int i = first_; i <= last_; ++i) {
      if (!store_.PointExists(i)) continue;
      PointRecord& p = store_.PointTable[static_cast<size_t>(i)];
      const std::optional<float> booted = BootedElevation(p.Elevation, *amount_);
      if (!booted) continue;
      p.Elevation = *booted;
      store_.CurPt = i;
      ShowPointWithNote(app_, note);
    }
    ClearRow(app_, 22);
    return Step::First;
  }

  static std::string Trimmed(const std::string& text) {
    const size_t a = text.find_first_not_of(' ');
    if (a == std::string::npos) return {};
    return text.substr(a, text.find_last_not_of(' ') - a + 1);
  }

  App& app_;
  Store& store_;
  std::string firstText_;
  int first_ = 0, last_ = 0;
  std::optional<float> amount_;  // the previous range's, offered for the next
};

}  // namespace

void ElevBoot(App& app) {
  BootRun(app).Run();
}

}  // namespace platrix
