#include "ui/menubar.h"

#include <algorithm>
#include <cctype>

#include "core/keys.h"
#include "ui/dialogs.h"

namespace platrix {
namespace {

// The menus as columns: title first, then the items in order.
const char* const kMenuColumns[kMenus][17] = {
    {"COGO"},
    {"File", "Open qpf file", "Save qpf file", "Merge qpf file", "set qpf Path", "-", "Import file",
     "Export file", "imp/exp Path", "-", "Dos command", "Reset program", "Capacity", "Quit"},
    {"Edit", "View plot <F10>", "-", "Draw lines", "Erase lines", "-", "edit/enter Points",
     "Delete points", "reNumber points", "Rotate/translate", "-", "list Avail points",
     "list Used points"},
    {"Cogo", "Traverse", "Inverse", "Area", "-", "Sideshot", "Radial inverse", "-", "3 pt circle",
     "inscribe Curve", "-", "Brg-brg", "brG-dist", "Dist-dist", "taN to curve", "90 offsets",
     "Offset inters"},
    {"Road/lot", "area/Rotate", "area/Slide", "-", "Tee inter", "Cross inter", "-", "cul De sac",
     "Knuckle", "right of Way", "-", "Lot summary"},
    {"Topo", "Traverse/elev", "Stadia", "Radial topo", "Elev boot"},
    {"Utility", "Triangles", "Curve solution", "-", "Grades", "tangent Inters", "Vertical curve",
     "-", "Station line", "Station curve", "Curve stakeout", "Radial stakeout", "-", "Linefeed",
     "print Note", "page Up"},
    {"Modules", "Balance", "coNtour", "Plot"},
    {"Settings", "qpf Path", "Imp/exp path", "-", "Layer display", "Change layer", "Set cur layer",
     "reName layers", "linetYpes", "-", "Angle prec", "Distance prec", "-", "Toggles", "-",
     "View/save"},
};

// Frame characters of the pulled-down box.
constexpr char kTopLeft = '\xD5', kTopRight = '\xB8', kDoubleH = '\xCD';
constexpr char kSingleV = '\xB3', kSingleH = '\xC4', kTeeLeft = '\xC3', kTeeRight = '\xB4';
constexpr char kBottomLeft = '\xC0', kBottomRight = '\xD9';

bool IsHotKey(const std::string& key) {
  switch (keys::ScanOf(key)) {
    case keys::kAltP:
    case keys::kAltA:
    case keys::kAltD:
    case keys::kAltL:
    case keys::kAltZ:
    case keys::kF10:
      return true;
    default:
      return false;
  }
}

}  // namespace

MenuTable MenuTable::Standard() {
  MenuTable t;
  for (int m = 0; m < kMenus; ++m)
    for (int r = 0; r < 17 && kMenuColumns[m][r]; ++r) t.MenuText[r][m] = kMenuColumns[m][r];
  return t;
}

int MenuTable::Count(int menu) const {
  if (menu < 0 || menu >= kMenus) return 0;
  int n = 0;
  while (n + 1 < kMenuRows && !MenuText[n + 1][menu].empty()) ++n;
  return n;
}

bool MenuTable::Selectable(int menu, int item) const {
  if (menu < 0 || menu >= kMenus || item < 1 || item > Count(menu)) return false;
  return !MenuDisabled[item][menu] && MenuText[item][menu] != "-";
}

void MenuTable::ClearDisabled() {
  for (auto& row : MenuDisabled) row.fill(false);
}

int MenuTitleColumn(const MenuTable& table, int menu) {
  int col = 2;
  for (int m = 0; m < menu && m < kMenus; ++m)
    col += static_cast<int>(table.MenuText[0][m].size()) + 2;
  return col;
}

int PullDown::BoxLeft(const MenuTable& table, int menu) const {
  return MenuTitleColumn(table, menu) - 1;
}

int PullDown::Width(const MenuTable& table, int menu) const {
  int w = 0;
  for (int r = 1; r <= table.Count(menu); ++r)
    w = std::max(w, static_cast<int>(table.MenuText[r][menu].size()));
  return w;
}

void PullDown::DrawBar(const MenuTable& table) {
  std::string bar(kCols, ' ');
  for (int m = 0; m < kMenus; ++m) {
    int col = MenuTitleColumn(table, m);
    const std::string& title = table.MenuText[0][m];
    for (size_t i = 0; i < title.size() && col - 1 + i < bar.size(); ++i)
      bar[col - 1 + i] = title[i];
  }
  ui_.con.PutTextAt(bar, 1, 1, ui_.colours.BarColour);
}

void PullDown::PutBack() {
  if (haveSaved_) ui_.con.RestoreRect(1, 1, 22, kCols, saved_);
  saved_.clear();
  haveSaved_ = false;
  shownMenu_ = -1;
  shownCount_ = 0;
  highlighted_ = 0;
}

void PullDown::Highlight(int itemNo) {
  Console& con = ui_.con;
  int from = shownLeft_ + 1, to = shownLeft_ + shownWidth_ + 2;
  if (highlighted_ > 0)
    con.PaintRect(highlighted_ + 2, from, highlighted_ + 2, to, ui_.colours.ItemColour);
  highlighted_ = itemNo;
  if (itemNo > 0) {
    con.PaintRect(itemNo + 2, from, itemNo + 2, to, ui_.colours.HighlightColour);
    con.Locate(itemNo + 2, shownLeft_ + 1, false);
  }
}

void PullDown::Display(const MenuTable& table, int menuNo, int& itemNo, bool autoHighlight) {
  Console& con = ui_.con;
  const ColourSet& cs = ui_.colours;
  // Take away the previous menu and its shadow, and the previous title's brightening.
  if (haveSaved_ && shownMenu_ >= 0) {
    int lastRow = std::min(shownCount_ + 4, 22);
    RectBuffer rows(saved_.begin() + kCols, saved_.begin() + lastRow * kCols);
    con.RestoreRect(2, 1, lastRow, kCols, rows);
    con.PaintRect(1, titleFrom_, 1, titleTo_, cs.BarColour);
  }
  highlighted_ = 0;
  shownMenu_ = menuNo;
  int count = table.Count(menuNo);
  int left = BoxLeft(table, menuNo);
  int width = Width(table, menuNo);
  shownCount_ = count;
  shownLeft_ = left;
  shownWidth_ = width;
  titleFrom_ = left;
  titleTo_ = MenuTitleColumn(table, menuNo) + static_cast<int>(table.MenuText[0][menuNo].size());
  con.PaintRect(1, titleFrom_, 1, titleTo_, cs.BarColour / 16 + 8);

  if (itemNo < 0 || itemNo > count || (itemNo > 0 && !table.Selectable(menuNo, itemNo))) itemNo = 0;
  int firstSelectable = 0;
  for (int k = 1; k <= count && !firstSelectable; ++k)
    if (table.Selectable(menuNo, k)) firstSelectable = k;
  if (itemNo == 0 && autoHighlight) itemNo = firstSelectable;

  if (count > 0) {
    bool shown = con.MouseShown();
    con.MouseHide();
    std::string across(static_cast<size_t>(width + 2), kDoubleH);
    con.PutTextAt(std::string(1, kTopLeft) + across + kTopRight, 2, left, cs.BoxColour);
    for (int k = 1; k <= count; ++k) {
      const std::string& text = table.MenuText[k][menuNo];
      if (text == "-") {
        std::string line(1, kTeeLeft);
        line.append(static_cast<size_t>(width + 2), kSingleH);
        line += kTeeRight;
        con.PutTextAt(line, k + 2, left, cs.BoxColour);
      } else {
        std::string line(1, kSingleV);
        line.append(static_cast<size_t>(width + 2), ' ');
        line += kSingleV;
        con.PutTextAt(line, k + 2, left, cs.BoxColour);
        con.PutTextAt(text, k + 2, left + 2,
                      table.MenuDisabled[k][menuNo] ? cs.InactiveColour : cs.ItemColour);
      }
    }
    std::string bottom(1, kBottomLeft);
    bottom.append(static_cast<size_t>(width + 2), kSingleH);
    bottom += kBottomRight;
    con.PutTextAt(bottom, count + 3, left, cs.BoxColour);
    if (shown) con.MouseShow();
    con.PaintRect(3, left + width + 4, count + 3, left + width + 5, 8);
    con.PaintRect(count + 4, left + 2, count + 4, left + width + 5, 8);
  }
  if (firstSelectable && itemNo > 0) Highlight(itemNo);
}

void PullDown::Run(MenuTable& table, int& menuNo, int& itemNo, std::string& menuKey,
                   int menuAction) {
  Console& con = ui_.con;
  if (menuAction == kMenuClose) {
    PutBack();
    return;
  }
  menuNo = std::clamp(menuNo, 0, kMenus - 1);
  con.ShowCursor(false);
  saved_ = con.SaveRect(1, 1, 22, kCols);
  haveSaved_ = true;
  shownMenu_ = -1;
  DrawBar(table);
  Display(table, menuNo, itemNo, true);

  auto selectableList = [&](int menu) {
    std::vector<int> items;
    for (int k = 1; k <= table.Count(menu); ++k)
      if (table.Selectable(menu, k)) items.push_back(k);
    return items;
  };
  auto inItems = [&](int row, int col) {
    int count = table.Count(menuNo);
    int left = BoxLeft(table, menuNo);
    return count > 0 && row >= 3 && row <= count + 2 && col >= left + 1 &&
           col <= left + Width(table, menuNo) + 1;
  };
  auto titleAt = [&](int col) {
    int start = 1;
    for (int m = 0; m < kMenus; ++m) {
      int end = start + static_cast<int>(table.MenuText[0][m].size()) + 1;
      if (col >= start && col <= end) return m;
      start = end + 1;
    }
    return -1;
  };
  auto finish = [&](const std::string& key) {
    PutBack();
    menuKey = key;
  };

  // A press counted while a command had the screen was meant for that command's screen; the
  // bar only answers presses made while it is up.
  if (ui_.colours.MousePresent) con.MousePresses(1);
  bool tracking = false;
  int lastRow = 0, lastCol = 0;
  // What a held left button does at a cell.
  auto pressAt = [&](int row, int col, bool fresh) {
    if (!fresh && row == lastRow && col == lastCol) return;
    lastRow = row;
    lastCol = col;
    if (inItems(row, col)) {
      int k = row - 2;
      itemNo = table.Selectable(menuNo, k) ? k : 0;
      Highlight(itemNo);
    } else if (row == 1) {
      int m = titleAt(col);
      if (m >= 0 && (m != menuNo || fresh)) {
        menuNo = m;
        itemNo = 0;
        Display(table, menuNo, itemNo, false);
      }
    } else {
      itemNo = 0;
      Highlight(0);
    }
  };
  // What releasing it does; true when the bar returns.
  auto releaseAt = [&](int row, int col) {
    if (inItems(row, col)) {
      finish(keys::kEnter);
      return true;
    }
    if (row == 1) {
      auto items = selectableList(menuNo);
      if (!items.empty()) {
        itemNo = items.front();
        Highlight(itemNo);
        return false;
      }
      finish(keys::kEnter);
      return true;
    }
    menuKey = keys::kEsc;
    return true;
  };

  for (;;) {
    std::string key = con.WaitForInput();
    if (key.empty()) {
      if (!ui_.colours.MousePresent) continue;
      MousePress press = con.MousePresses(1);
      MouseStatus st = con.MouseState();
      bool down = (st.buttons & 1) != 0;
      if (press.count > 0) {
        pressAt(press.Row(), press.Col(), true);
        tracking = true;
      }
      if (down && tracking) {
        pressAt(st.Row(), st.Col(), false);
      } else if (!down && tracking) {
        tracking = false;
        if (releaseAt(st.Row(), st.Col())) return;
      }
      continue;
    }
    if (key == keys::kEnter) {
      finish(key);
      return;
    }
    if (key == keys::kEsc) {
      menuKey = key;
      return;
    }
    if (IsHotKey(key)) {
      finish(key);
      return;
    }
    if (key == keys::kCtrlC) {
      ShowError(ui_, kCtrlCHint);
      continue;
    }
    auto items = selectableList(menuNo);
    if (keys::IsExt(key)) {
      int scan = keys::ScanOf(key);
      if ((scan == keys::kUp || scan == keys::kDown) && !items.empty()) {
        auto it = std::find(items.begin(), items.end(), itemNo);
        int idx = it == items.end() ? -1 : static_cast<int>(it - items.begin());
        int n = static_cast<int>(items.size());
        if (scan == keys::kDown)
          idx = idx < 0 ? 0 : (idx + 1) % n;
        else
          idx = idx < 0 ? n - 1 : (idx + n - 1) % n;
        itemNo = items[idx];
        Highlight(itemNo);
      } else if ((scan == keys::kHome || scan == keys::kEnd) && !items.empty()) {
        itemNo = scan == keys::kHome ? items.front() : items.back();
        Highlight(itemNo);
      } else if (scan == keys::kLeft || scan == keys::kRight) {
        menuNo = (menuNo + (scan == keys::kLeft ? kMenus - 1 : 1)) % kMenus;
        itemNo = 0;
        Display(table, menuNo, itemNo, true);
      }
      continue;
    }
    char c = static_cast<char>(std::toupper(static_cast<unsigned char>(key[0])));
    if (menuNo != 0 && !items.empty()) {
      int count = table.Count(menuNo);
      for (int step = 1; step <= count; ++step) {
        int k = (itemNo + step - 1) % count + 1;
        if (table.Selectable(menuNo, k) && table.MenuText[k][menuNo].find(c) != std::string::npos) {
          itemNo = k;
          Highlight(itemNo);
          break;
        }
      }
    } else {
      int found = 0;
      for (int m = 1; m < kMenus && !found; ++m)
        if (!table.MenuText[0][m].empty() && table.MenuText[0][m][0] == c) found = m;
      menuNo = found;
      itemNo = 0;
      Display(table, menuNo, itemNo, true);
    }
  }
}

}  // namespace platrix
