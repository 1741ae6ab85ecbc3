#include "ui/textfield.h"

#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "core/keys.h"
#include "ui/dialogs.h"
#include "ui/picklist.h"

namespace platrix {
namespace {

// ---- Help boxes (F1)

constexpr unsigned Ctx(int n) {
  return 1u << n;
}

// A help line is its text, followed by extra when the field's context is one of extraCtx;
// a line that stays empty is left out.
struct HelpLine {
  const char* text;
  const char* extra;
  unsigned extraCtx;
};

constexpr HelpLine kAngleCodeLines[] = {
    {"<1> = North East or North Azimuth", "", 0},
    {"<2> = South East", "    <6> = Angle Left", Ctx(1) | Ctx(2) | Ctx(4)},
    {"<3> = South West", "    <7> = Angle Right", Ctx(1) | Ctx(2) | Ctx(4)},
    {"<4> = North West", "    <8> = Defl. Left", Ctx(1) | Ctx(2)},
    {"<5> = Recall Brg", "    <9> = Defl. Right", Ctx(1) | Ctx(2)},
    {"", "<-> = Curve         <0> = Cur. Bearing", Ctx(1)},
    {"", "<0> = Cur. Bearing", Ctx(5)},
};

constexpr HelpLine kSearchLines[] = {
    {" XYZ  means Description is XYZ", "", 0},
    {",XYZ, means Desc. contains XYZ", "", 0},
    {" XYZ, means Desc. begins with XYZ", "", 0},
    {",XYZ  means Desc. ends with XYZ", "", 0},
};

struct HelpBox {
  int firstCtx, lastCtx;
  int row, col, width;
  int titleCol;
  const char* title;
  std::span<const HelpLine> lines;
};

constexpr HelpBox kHelpBoxes[] = {
    {1, 5, 6, 18, 37, 28, " ANGLE CODES ", kAngleCodeLines},
    {10, 10, 13, 28, 33, 38, " SEARCH SYNTAX ", kSearchLines},
};

const HelpBox* FindHelp(int ctx) {
  for (const auto& box : kHelpBoxes)
    if (ctx >= box.firstCtx && ctx <= box.lastCtx) return &box;
  return nullptr;
}

std::vector<std::string> HelpItems(const HelpBox& box, int ctx) {
  std::vector<std::string> items;
  for (const auto& line : box.lines) {
    std::string text = line.text;
    if (line.extraCtx & Ctx(ctx)) text += line.extra;
    if (!text.empty()) items.push_back(text);
  }
  return items;
}

// ---- The field

struct AltToggle {
  int scan;
  char letter;
};
constexpr AltToggle kAltToggles[] = {
    {keys::kAltP, 'P'}, {keys::kAltA, 'A'}, {keys::kAltD, 'D'},
    {keys::kAltL, 'L'}, {keys::kAltZ, 'Z'},
};

class Field {
 public:
  Field(Ui& ui, int helpCtx, std::string& fieldText, int maxLen, bool numOnly, bool capsOn,
        std::string_view allowedChars, std::string_view forbiddenChars, int fieldColour,
        const FieldShape& shape)
      : ui_(ui),
        con_(ui.con),
        helpCtx_(helpCtx),
        fieldText_(fieldText),
        // A field with no cells would leave the cursor nowhere to stand.
        maxLen_(std::max(maxLen, 1)),
        numOnly_(numOnly),
        capsOn_(capsOn),
        allowed_(allowedChars),
        forbidden_(forbiddenChars),
        colour_(fieldColour),
        shape_(shape),
        row_(ui.con.CursorRow()),
        col_(ui.con.CursorCol()),
        default_(fieldText.substr(0, static_cast<size_t>(maxLen_))) {}

  Exit Run() {
    // Only a press of the right button while the field waits is its Enter; one left over
    // from an earlier screen would accept a default nobody has seen.
    if (con_.MousePresent()) con_.MousePresses(2);
    Restore();
    SetInsert(false);
    PlaceCursor();
    bool firstKey = true;
    for (;;) {
      if (insert_ && (pos_ > len_ || len_ >= maxLen_)) SetInsert(false);
      if (con_.MousePresent() && con_.MousePresses(2).count > 0) return Finish(Exit::Accept);
      std::string key = con_.WaitForInput();
      if (key.empty()) continue;
      if (key == keys::kCtrlC) {
        ShowError(ui_, kCtrlCHint);
        PlaceCursor();
        continue;
      }
      if (firstKey) {
        firstKey = false;
        // Typing replaces the default; the length is left alone on purpose (see the
        // trailing-blank rule callers rely on).
        if (key.size() == 1 && key != keys::kBackspace && key != keys::kEnter) {
          work_.assign(static_cast<size_t>(maxLen_), ' ');
          pos_ = 1;
          Redraw(1);
          PlaceCursor();
        }
      }
      if (key == keys::kEnter) return Finish(Exit::Accept);
      if (key == keys::kEsc) return Finish(Exit::Esc);
      if (key == keys::kBackspace) {
        if (pos_ > 1) {
          --pos_;
          Delete();
        }
      } else if (key.size() == 1) {
        if (Type(static_cast<unsigned char>(key[0]))) return Finish(Exit::Accept);
      } else if (keys::IsExt(key)) {
        Extended(keys::ScanOf(key));
      }
      PlaceCursor();
    }
  }

 private:
  struct Cell {
    int row, col;
  };
  // Where position pos of the field lies; the place after the last cell is beside it.
  Cell At(int pos) const {
    if (pos > maxLen_) {
      const Cell last = At(maxLen_);
      return {last.row, last.col + pos - maxLen_};
    }
    const int first = shape_.firstRowCells;
    if (first <= 0 || pos <= first) return {row_, col_ + pos - 1};
    const int wrap = std::max(shape_.wrapCells, 1);
    const int k = pos - first - 1;
    return {row_ + 1 + k / wrap, shape_.wrapCol + k % wrap};
  }
  // The cells from position from on the field's row that holds it.
  int CellsOnRow(int from) const {
    const int first = shape_.firstRowCells;
    if (first <= 0) return maxLen_ - from + 1;
    if (from <= first) return first - from + 1;
    const int wrap = std::max(shape_.wrapCells, 1);
    return wrap - (from - first - 1) % wrap;
  }
  // The text written into the field from position from, row by row.
  void Paint(int from, std::string_view text, int attr) {
    while (!text.empty()) {
      const size_t n = std::min(text.size(), static_cast<size_t>(CellsOnRow(from)));
      const Cell at = At(from);
      con_.PutTextAt(text.substr(0, n), at.row, at.col, attr);
      text.remove_prefix(n);
      from += static_cast<int>(n);
    }
  }
  // The last place the cursor may stand.
  int LastPos() const { return maxLen_ + (shape_.refuseWhenFull ? 1 : 0); }

  void PlaceCursor() {
    const Cell at = At(pos_);
    con_.Locate(at.row, at.col, true);
  }

  void SetInsert(bool on) {
    insert_ = on;
    con_.SetCursorShape(on ? CursorShape::Block : CursorShape::Underline);
  }

  // The work text from position from to the end of the field, in the field colour.
  void Redraw(int from) { Paint(from, std::string_view(work_).substr(from - 1), colour_); }

  void Restore() {
    work_ = default_;
    len_ = static_cast<int>(work_.size());
    work_.resize(static_cast<size_t>(maxLen_), ' ');
    pos_ = 1;
    Redraw(1);
  }

  void Delete() {
    if (pos_ > len_) return;
    work_.erase(static_cast<size_t>(pos_ - 1), 1);
    work_ += ' ';
    --len_;
    Redraw(pos_);
  }

  // Filters and types one character; true when it completed the field (the "+" shortcut).
  bool Type(unsigned char ch) {
    if (ch < 32 || ch == 127) return false;  // control characters are ignored
    if (capsOn_ && ch >= 'a' && ch <= 'z') ch = static_cast<unsigned char>(ch - 'a' + 'A');
    char c = static_cast<char>(ch);
    if (numOnly_ && !(c >= '0' && c <= '9') && allowed_.find(c) == std::string_view::npos) {
      con_.ErrorTone();
      return false;
    }
    if (!forbidden_.empty() && forbidden_.find(c) != std::string_view::npos) {
      con_.Play("L64o4EC");
      return false;
    }
    if (pos_ > maxLen_) {  // after the last cell of a field that refuses to overwrite it
      con_.ErrorTone();
      return false;
    }
    int old = pos_++;
    if (insert_) {
      ++len_;
      work_.insert(static_cast<size_t>(old - 1), 1, c);
      work_.resize(static_cast<size_t>(maxLen_));
      Redraw(old);
      if (len_ >= maxLen_) SetInsert(false);
      return false;
    }
    work_[static_cast<size_t>(old - 1)] = c;
    Paint(old, std::string_view(&c, 1), colour_);
    if (numOnly_ && work_[0] == '+' && ui_.curPt) {
      work_ = std::to_string(ui_.curPt() + 1);
      len_ = static_cast<int>(work_.size());
      return true;
    }
    pos_ = std::min(pos_, LastPos());
    len_ = std::max(len_, std::min(pos_, maxLen_));
    return false;
  }

  void Extended(int scan) {
    switch (scan) {
      case keys::kDel:
        Delete();
        return;
      case keys::kLeft:
        pos_ = std::max(pos_ - 1, 1);
        return;
      case keys::kRight:
        pos_ = std::min(pos_ + 1, LastPos());
        return;
      case keys::kHome:
        pos_ = 1;
        return;
      case keys::kEnd:
        pos_ = std::min(len_ + 1, LastPos());
        return;
      case keys::kIns:
        SetInsert(!insert_ && pos_ <= len_ && len_ < maxLen_);
        return;
      case keys::kAltC:
        work_.assign(static_cast<size_t>(maxLen_), ' ');
        len_ = 0;
        pos_ = 1;
        SetInsert(false);
        Redraw(1);
        return;
      case keys::kAltR:
        Restore();
        return;
      case keys::kF1:
        Help();
        return;
      case keys::kF4:
        CallHook(ui_.area);
        return;
      case keys::kF10:
        CallHook(ui_.viewPlot);
        return;
      default:
        break;
    }
    for (const auto& t : kAltToggles)
      if (scan == t.scan && ui_.flipToggle) {
        ui_.flipToggle(t.letter);
        Resume();
      }
  }

  void CallHook(const std::function<void()>& hook) {
    if (!hook) return;
    hook();
    Resume();
  }

  // A hook may have drawn anywhere and moved the cursor; the field picks up where it was.
  void Resume() {
    Redraw(1);
    SetInsert(insert_);
    PlaceCursor();
  }

  void Help() {
    const HelpBox* box = FindHelp(helpCtx_);
    if (!box) return;
    std::vector<std::string> items = HelpItems(*box, helpCtx_);
    PickList list(ui_);
    int choice = 0, bottom = 0, action = kPickDraw;
    std::string key;
    con_.Locate(box->row, box->col, false);
    list.Run(items, choice, box->width, bottom, key, action);
    con_.PutTextAt(box->title, box->row, box->titleCol, ui_.colours.BoxColour);
    while (con_.WaitForInput().empty()) {
    }
    action = kPickClose;
    list.Run(items, choice, box->width, bottom, key, action);
    SetInsert(insert_);
  }

  Exit Finish(Exit code) {
    SetInsert(false);
    fieldText_ = work_.substr(0, static_cast<size_t>(len_));
    con_.Locate(row_, col_, false);
    std::string shown = fieldText_.substr(0, static_cast<size_t>(maxLen_));
    shown.resize(static_cast<size_t>(maxLen_), ' ');
    Paint(1, shown, ui_.colours.TextColour);
    return code;
  }

  Ui& ui_;
  Console& con_;
  int helpCtx_;
  std::string& fieldText_;
  int maxLen_;
  bool numOnly_, capsOn_;
  std::string_view allowed_, forbidden_;
  int colour_;
  FieldShape shape_;
  int row_, col_;        // the field start
  std::string default_;  // the default text, already cut to the field
  std::string work_;     // always maxLen_ characters
  int pos_ = 1;          // cursor position in work_, 1 to maxLen_
  int len_ = 0;          // leading characters of work_ that are the entered text
  bool insert_ = false;
};

}  // namespace

Exit EditField(Ui& ui, int helpCtx, std::string& fieldText, int maxLen, bool numOnly, bool capsOn,
               std::string_view allowedChars, std::string_view forbiddenChars, int fieldColour) {
  return EditField(ui, helpCtx, fieldText, maxLen, numOnly, capsOn, allowedChars, forbiddenChars,
                   fieldColour, FieldShape{});
}

Exit EditField(Ui& ui, int helpCtx, std::string& fieldText, int maxLen, bool numOnly, bool capsOn,
               std::string_view allowedChars, std::string_view forbiddenChars, int fieldColour,
               const FieldShape& shape) {
  return Field(ui, helpCtx, fieldText, maxLen, numOnly, capsOn, allowedChars, forbiddenChars,
               fieldColour, shape)
      .Run();
}

}  // namespace platrix
