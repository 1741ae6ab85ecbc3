#include "ui/picklist.h"

#include <algorithm>

#include "core/keys.h"

namespace platrix {
namespace {

// The lowest row a box may reach: the status line below it stays visible.
constexpr int kLowestBottom = kRows - 1;

// Auto-repeat of the scroll bar arrows, in clock ticks (0.2 s, then 0.05 s).
constexpr long kFirstRepeat = 4;
constexpr long kNextRepeat = 1;

constexpr unsigned char kSeparatorChar = 196;
constexpr char kUpArrow = 24;
constexpr char kDownArrow = 25;
constexpr char kThumb = 8;
constexpr char kShade = '\xB2';
constexpr int kShadowAttr = 8;

// F10 ends the list with this one-character key, the scan code without its NUL.

unsigned char Upper(unsigned char c) {
  return c >= 'a' && c <= 'z' ? c - ('a' - 'A') : c;
}

std::string Fit(const std::string& s, int width) {
  std::string out = s.substr(0, static_cast<size_t>(width));
  out.resize(static_cast<size_t>(width), ' ');
  return out;
}

// Trailing empty entries are room the caller keeps, not lines.
int CountLines(const std::vector<std::string>& items) {
  int n = static_cast<int>(items.size());
  while (n > 0 && items[static_cast<size_t>(n - 1)].empty()) --n;
  return n;
}

// Hides the pointer while the box is written and puts it back as it was.
class PointerHidden {
 public:
  explicit PointerHidden(Console& con) : con_(con), shown_(con.MouseShown()) { con_.MouseHide(); }
  ~PointerHidden() {
    if (shown_) con_.MouseShow();
  }
  PointerHidden(const PointerHidden&) = delete;
  PointerHidden& operator=(const PointerHidden&) = delete;

 private:
  Console& con_;
  bool shown_;
};

}  // namespace

void PickList::Run(const std::vector<std::string>& items, int& choice, int width, int& bottom,
                   std::string& key, int& action) {
  items_ = &items;
  if (action == kPickClose) {
    Close();
    return;
  }
  if (action != kPickModal && action != kPickDraw && action != kPickPoll && action != kPickDone)
    return;

  // A poll with no box up (never drawn, or closed since) draws one rather than steering nothing.
  const bool fresh = action != kPickPoll || !open_;
  if (fresh) {
    if (bottom <= 0 || bottom > kLowestBottom) bottom = kLowestBottom;
    width_ = std::max(width, 0);
    choice_ = choice;
    modal_ = action == kPickModal;
    Draw(bottom);
  } else if (choice != choice_) {
    // The caller moved the highlight between polls: show it where the caller put it.
    choice_ = choice;
    Moved();
  }

  key_.clear();
  ended_ = false;
  if (modal_) {
    while (!ended_) Step();
  } else if (!(fresh && choice_ == 0)) {
    // A box with nothing highlighted is only shown: the caller reads the keyboard itself.
    Step();
  }

  choice = choice_;
  key = key_;
  if (!modal_)
    action = ended_ ? kPickDone : kPickPoll;
  else if (key_ == kListF10Key)
    action = kPickDone;
}

void PickList::Draw(int bottom) {
  Console& con = ui_.con;
  const ColourSet& cs = ui_.colours;
  const int edge = con.CursorRow();
  left_ = con.CursorCol();
  top_ = edge + 1;
  count_ = CountLines(*items_);
  if (choice_ > count_ || choice_ < 0) choice_ = count_ > 0 ? 1 : 0;

  last_ = top_ + count_ - 1;
  scrolls_ = false;
  if (count_ > 0 && last_ >= bottom) {
    // With the cursor at or below the limit one line still shows, so there is always a line
    // to choose and the scroll bar has a row to stand on.
    last_ = std::max(bottom - 1, top_);
    scrolls_ = last_ - top_ + 1 < count_;
  }
  rows_ = last_ - top_ + 1;
  first_ = std::max(0, choice_ - rows_);
  const int right = Right();

  savedTop_ = edge;
  savedLeft_ = left_;
  savedBottom_ = last_ + 2;
  savedRight_ = right + 2;
  saved_ = con.SaveRect(savedTop_, savedLeft_, savedBottom_, savedRight_);
  open_ = true;

  PointerHidden hidden(con);
  const std::string across(static_cast<size_t>(width_ + 2), '\xCD');
  con.PutTextAt("\xC9" + across + "\xBB", edge, left_, cs.BoxColour);
  for (int r = top_; r <= last_; ++r) {
    const int line = first_ + r - top_;  // 0-based
    con.PutTextAt("\xBA ", r, left_, cs.BoxColour);
    con.PutTextAt(Fit((*items_)[static_cast<size_t>(line)], width_ + 1), r, left_ + 2,
                  cs.ItemColour);
    if (!scrolls_) con.PutTextAt("\xBA", r, right, cs.BoxColour);
  }
  con.PutTextAt("\xC8" + across + "\xBC", last_ + 1, left_, cs.BoxColour);

  thumbRow_ = 0;
  if (scrolls_) {
    const int sc = ScrollColour();
    for (int r = top_ + 1; r < last_; ++r) con.PutTextAt(std::string(1, kShade), r, right, sc);
    con.PutTextAt(std::string(1, kDownArrow), last_, right, sc);
    con.PutTextAt(std::string(1, kUpArrow), top_, right, sc);
    DrawThumb();
  }

  con.PaintRect(top_, right + 1, last_ + 1, right + 2, kShadowAttr);
  con.PaintRect(last_ + 2, left_ + 2, last_ + 2, right + 2, kShadowAttr);

  highlightRow_ = 0;
  DrawHighlight();

  // A press counted before the box was up belongs to whatever was on the screen then.
  FreeMouse();
  if (cs.MousePresent) con.MousePresses(1);
}

void PickList::Close() {
  FreeMouse();
  if (!open_) return;
  ui_.con.RestoreRect(savedTop_, savedLeft_, savedBottom_, savedRight_, saved_);
  saved_.clear();
  saved_.shrink_to_fit();
  open_ = false;
}

void PickList::Step() {
  // Only a held button counts ticks (its repeat); otherwise the list sleeps until input comes.
  const bool held = ui_.colours.MousePresent && ui_.con.MouseState().buttons != 0;
  std::string k = held ? ui_.con.ReadKey() : ui_.con.WaitForInput();
  if (!k.empty()) {
    key_ = k;
    HandleKey(k);
  }
  if (!ended_ && ui_.colours.MousePresent) MouseStep();
}

void PickList::End(const std::string& k) {
  key_ = k;
  ended_ = true;
  FreeMouse();
  if (modal_ && k != kListF10Key) Close();
}

// ---- Keys

void PickList::HandleKey(const std::string& k) {
  if (k == keys::kEnter || k == keys::kEsc) {
    End(k);
    return;
  }
  const int scan = keys::ScanOf(k);
  if (scan == keys::kF10) {
    End(kListF10Key);
    return;
  }
  if (count_ == 0) return;
  if (k.size() == 1) {
    const auto c = static_cast<unsigned char>(k[0]);
    if (c < 33 || c > 122) return;
    Search(c);
  } else {
    switch (scan) {
      case keys::kUp:
        StepUp();
        break;
      case keys::kDown:
        StepDown();
        break;
      case keys::kPgUp:
        PageUp();
        break;
      case keys::kPgDn:
        PageDown();
        break;
      case keys::kHome:
        choice_ = 1;
        first_ = 0;
        break;
      case keys::kEnd:
        choice_ = count_;
        first_ = count_ - rows_;
        break;
      default:
        return;
    }
  }
  Moved();
}

bool PickList::SeparatorAtRow(int row) const {
  const int line = first_ + row - top_ + 1;
  return line >= 1 && line <= count_ && IsSeparator(line);
}

bool PickList::IsSeparator(int line) const {
  const std::string& s = (*items_)[static_cast<size_t>(line - 1)];
  return !s.empty() && static_cast<unsigned char>(s[0]) == kSeparatorChar;
}

void PickList::Search(unsigned char c) {
  // From the line after the highlight round to the highlight itself, so that a lone match
  // keeps the highlight where it is.
  const unsigned char want = Upper(c);
  for (int i = 1; i <= count_; ++i) {
    const int line = (choice_ + i - 1) % count_ + 1;
    const std::string& s = (*items_)[static_cast<size_t>(line - 1)];
    if (!s.empty() && Upper(static_cast<unsigned char>(s[0])) == want) {
      choice_ = line;
      return;
    }
  }
}

// A scrolling list does not wrap: the jump would throw the window to the other end.
void PickList::StepUp() {
  int line = choice_;
  for (int n = 0; n < count_; ++n) {
    if (--line < 1) {
      if (scrolls_) return;
      line = count_;
    }
    if (!IsSeparator(line)) {
      choice_ = line;
      return;
    }
  }
}

void PickList::StepDown() {
  int line = choice_;
  for (int n = 0; n < count_; ++n) {
    if (++line > count_) {
      if (scrolls_) return;
      line = 1;
    }
    if (!IsSeparator(line)) {
      choice_ = line;
      return;
    }
  }
}

void PickList::PageUp() {
  if (first_ <= 0) return;
  const int first = std::max(0, first_ - rows_);
  choice_ -= first_ - first;
  first_ = first;
}

void PickList::PageDown() {
  const int first = std::min(first_ + rows_, count_ - rows_);
  if (first <= first_) return;
  choice_ += first - first_;
  first_ = first;
}

void PickList::Moved() {
  if (!open_ || count_ == 0) return;
  choice_ = std::clamp(choice_, 1, count_);
  if (first_ >= choice_) first_ = choice_ - 1;
  if (choice_ > first_ + rows_) first_ = choice_ - rows_;
  first_ = std::clamp(first_, 0, std::max(0, count_ - rows_));
  PointerHidden hidden(ui_.con);
  DrawLines();
  DrawThumb();
  DrawHighlight();
}

void PickList::DrawLines() {
  Console& con = ui_.con;
  const int row = con.CursorRow(), col = con.CursorCol();
  con.Locate(top_, left_ + 2);
  con.PutList(*items_, first_, rows_, 1, width_);
  con.Locate(row, col);
}

void PickList::DrawThumb() {
  // Below three rows there is no cell between the arrows for a thumb.
  if (!scrolls_ || rows_ < 3) return;
  Console& con = ui_.con;
  const int right = Right();
  int row = top_ + 1 + (rows_ - 3) * choice_ / (count_ - 1);
  row = std::clamp(row, top_ + 1, last_ - 1);
  if (thumbRow_ != 0 && thumbRow_ != row)
    con.PutTextAt(std::string(1, kShade), thumbRow_, right, ScrollColour());
  con.PutTextAt(std::string(1, kThumb), row, right, ui_.colours.BoxColour);
  thumbRow_ = row;
}

void PickList::DrawHighlight() {
  Console& con = ui_.con;
  const ColourSet& cs = ui_.colours;
  const int from = left_ + 1, to = left_ + width_ + 2;
  if (highlightRow_ != 0) con.PaintRect(highlightRow_, from, highlightRow_, to, cs.ItemColour);
  highlightRow_ = 0;
  if (choice_ <= 0) return;
  const int row = top_ + choice_ - first_ - 1;
  if (row < top_ || row > last_) return;
  con.PaintRect(row, from, row, to, cs.HighlightColour);
  con.Locate(row, left_ + 2);
  highlightRow_ = row;
}

// The frame's colours exchanged, without the blink the old foreground would bring.
int PickList::ScrollColour() const {
  const int box = ui_.colours.BoxColour & 0xFF;
  int sc = box / 16 + (box % 16) * 16;
  if (box % 16 >= 8) sc -= 128;
  return sc;
}

// ---- Mouse

void PickList::MouseStep() {
  Console& con = ui_.con;
  const MousePress p = con.MousePresses(1);
  if (p.count > 0) Press(p.Row(), p.Col());
  if (!pressed_ || ended_) return;
  const MouseStatus s = con.MouseState();
  if (s.buttons & 1)
    Held(s.Row(), s.Col());
  else
    Release(s.Row(), s.Col());
}

PickList::Zone PickList::ZoneAt(int row, int col) const {
  const int right = Right();
  if (row < top_ - 1 || row > last_ + 1 || col < left_ || col > right) return Zone::Outside;
  if (scrolls_) {
    if (col == right && row >= top_ && row <= last_) {
      if (row == top_) return Zone::UpArrow;
      if (row == last_) return Zone::DownArrow;
      if (row < thumbRow_) return Zone::BarAbove;
      if (row > thumbRow_) return Zone::BarBelow;
      return Zone::Thumb;
    }
    if (row < top_) return Zone::Above;
    if (row > last_) return Zone::Below;
  }
  if (row >= top_ && row <= last_ && col > left_ && col < right) return Zone::List;
  return Zone::Frame;
}

void PickList::Press(int row, int col) {
  FreeMouse();
  pressed_ = true;
  const Zone z = ZoneAt(row, col);
  pressInside_ = z != Zone::Outside;
  if (!pressInside_) return;
  // The frame rows belong to the area, so that holding above or below the list scrolls it.
  ui_.con.MouseArea(top_ - 1, left_, last_ + 1, Right());
  confined_ = true;
  if (const std::string key = RepeatKeyFor(z); !key.empty()) {
    Repeat(key);
    return;
  }
  switch (z) {
    case Zone::List:
      separatorClick_ = SeparatorAtRow(row);
      PointAt(row);
      break;
    case Zone::BarAbove:
      HandleKey(keys::Ext(keys::kPgUp));
      break;
    case Zone::BarBelow:
      HandleKey(keys::Ext(keys::kPgDn));
      break;
    case Zone::Thumb:
      dragging_ = true;
      dragRow_ = row;
      break;
    default:
      break;
  }
}

void PickList::Held(int row, int col) {
  if (!pressInside_) return;
  if (dragging_) {
    if (row != dragRow_ && row > top_ && row < last_) {
      dragRow_ = row;
      DragTo(row);
    }
    return;
  }
  const Zone z = ZoneAt(row, col);
  if (const std::string key = RepeatKeyFor(z); !key.empty()) {
    Repeat(key);
    return;
  }
  repeatKey_.clear();
  if (z == Zone::List) PointAt(row);
}

void PickList::Release(int row, int col) {
  const Zone z = ZoneAt(row, col);
  const bool inside = pressInside_;
  const bool onSeparator = separatorClick_ && SeparatorAtRow(row);
  FreeMouse();
  if (onSeparator) return;
  if (inside && z == Zone::List)
    End(keys::kEnter);
  else if (!inside && z == Zone::Outside)
    End(keys::kEsc);
}

void PickList::PointAt(int row) {
  const int line = first_ + row - top_ + 1;
  if (line == choice_ || line < 1 || line > count_ || IsSeparator(line)) return;
  separatorClick_ = false;
  choice_ = line;
  Moved();
}

std::string PickList::RepeatKeyFor(Zone z) {
  switch (z) {
    case Zone::UpArrow:
    case Zone::Above:
      return keys::Ext(keys::kUp);
    case Zone::DownArrow:
    case Zone::Below:
      return keys::Ext(keys::kDown);
    default:
      return "";
  }
}

void PickList::Repeat(const std::string& k) {
  const long now = ui_.con.Ticks();
  if (repeatKey_ != k) {
    repeatKey_ = k;
    nextRepeat_ = now + kFirstRepeat;
  } else if (now >= nextRepeat_) {
    nextRepeat_ = now + kNextRepeat;
  } else {
    return;
  }
  HandleKey(k);
}

void PickList::DragTo(int row) {
  if (rows_ <= 3) return;  // the thumb has one cell to stand on and cannot travel
  int line = 1 + (row - top_ - 1) * (count_ - 1) / (rows_ - 3);
  line = std::clamp(line, 1, count_);
  // The mouse never highlights a separator: take the nearest line after it, else before it.
  int pick = line;
  while (pick <= count_ && IsSeparator(pick)) ++pick;
  if (pick > count_) {
    pick = line;
    while (pick >= 1 && IsSeparator(pick)) --pick;
    if (pick < 1) return;
  }
  choice_ = pick;
  first_ = std::min(pick - 1, count_ - rows_);
  Moved();
}

void PickList::FreeMouse() {
  pressed_ = false;
  pressInside_ = false;
  separatorClick_ = false;
  dragging_ = false;
  repeatKey_.clear();
  if (confined_) {
    ui_.con.MouseArea(1, 1, kRows, kCols);
    confined_ = false;
  }
}

std::string RunPickList(Ui& ui, const std::vector<std::string>& items, int& choice, int width,
                        int bottom) {
  PickList list(ui);
  std::string key;
  int action = kPickModal;
  list.Run(items, choice, width, bottom, key, action);
  if (action == kPickDone) {
    std::string ignored;
    action = kPickClose;
    list.Run(items, choice, width, bottom, ignored, action);
  }
  return key;
}

}  // namespace platrix
