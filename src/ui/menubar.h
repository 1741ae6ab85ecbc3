// The pull-down menu bar on row 1: the menu table, one menu pulled down at a time, keyboard
// and mouse, and the hot keys handed back to the command loop.
#pragma once

#include <array>
#include <string>

#include "ui/ui.h"

namespace platrix {

inline constexpr int kMenuRows = 19;  // row 0 titles, rows 1..18 items
inline constexpr int kMenus = 9;      // menu 0 "COGO" and menus 1..8

// Actions of the bar.
enum MenuActionCode : int { kMenuRun = 0, kMenuClose = 5 };

struct MenuTable {
  // [row][menu]: row 0 holds the titles; an empty string ends a menu; "-" is a separator.
  // Strings start empty by themselves; an initializer here crashes clang 14.
  std::array<std::array<std::string, kMenus>, kMenuRows> MenuText;
  std::array<std::array<bool, kMenus>, kMenuRows> MenuDisabled{};

  // The program's menus, with the title of menu 0 "COGO" and nothing disabled.
  static MenuTable Standard();
  // Items before the first empty one.
  int Count(int menu) const;
  bool Selectable(int menu, int item) const;
  void ClearDisabled();
};

// The title column of each menu on the bar (menu 0 "COGO" at column 2).
int MenuTitleColumn(const MenuTable& table, int menu);

class PullDown {
 public:
  explicit PullDown(Ui& ui) : ui_(ui) {}

  // Action 0: runs until Enter, Esc or a hot key, returned in menuKey. Action 5: puts back the
  // screen under the bar and the menu left open by Esc.
  void Run(MenuTable& table, int& menuNo, int& itemNo, std::string& menuKey, int menuAction);

 private:
  void DrawBar(const MenuTable& table);
  void Display(const MenuTable& table, int menuNo, int& itemNo, bool autoHighlight);
  void Highlight(int itemNo);
  void PutBack();
  int BoxLeft(const MenuTable& table, int menu) const;
  int Width(const MenuTable& table, int menu) const;

  Ui& ui_;
  RectBuffer saved_;
  bool haveSaved_ = false;
  // What is on screen now, so that only the changes are repainted.
  int shownMenu_ = -1;
  int shownCount_ = 0;
  int shownLeft_ = 0;
  int shownWidth_ = 0;
  int titleFrom_ = 0, titleTo_ = 0;
  int highlighted_ = 0;
};

}  // namespace platrix
