#include "platform/termkeys.h"

#include <curses.h>

#include <array>

#include "core/cp437.h"
#include "core/keys.h"

namespace platrix::termkeys {
namespace {

using namespace platrix::keys;

// PC scan codes that have no name in keys.h: the program does not use them, but a key that
// arrives as itself is better than a key that arrives as another.
constexpr int kF11 = 133, kF12 = 134;
constexpr int kShiftF1 = 84;  // to 93 for Shift-F10
constexpr int kCtrlHome = 119, kCtrlPgUp = 132, kCtrlPgDn = 118;

struct CodeKey {
  int code;
  int scan;  // -1: the key is a character, below
  char ch;
};

// ncurses key codes. The keypad's corner keys (A1, A3, C1, C3) and Find/Select stand for
// Home, PgUp, End and PgDn on terminals that send them so.
const std::array kCodeKeys = {
    CodeKey{KEY_F(1), kF1, 0},      CodeKey{KEY_F(2), kF2, 0},        CodeKey{KEY_F(3), kF3, 0},
    CodeKey{KEY_F(4), kF4, 0},      CodeKey{KEY_F(5), kF5, 0},        CodeKey{KEY_F(6), kF6, 0},
    CodeKey{KEY_F(7), kF7, 0},      CodeKey{KEY_F(8), kF8, 0},        CodeKey{KEY_F(9), kF9, 0},
    CodeKey{KEY_F(10), kF10, 0},    CodeKey{KEY_F(11), kF11, 0},      CodeKey{KEY_F(12), kF12, 0},
    CodeKey{KEY_UP, kUp, 0},        CodeKey{KEY_DOWN, kDown, 0},      CodeKey{KEY_LEFT, kLeft, 0},
    CodeKey{KEY_RIGHT, kRight, 0},  CodeKey{KEY_HOME, kHome, 0},      CodeKey{KEY_END, kEnd, 0},
    CodeKey{KEY_PPAGE, kPgUp, 0},   CodeKey{KEY_NPAGE, kPgDn, 0},     CodeKey{KEY_IC, kIns, 0},
    CodeKey{KEY_DC, kDel, 0},       CodeKey{KEY_BTAB, kShiftTab, 0},  CodeKey{KEY_A1, kHome, 0},
    CodeKey{KEY_A3, kPgUp, 0},      CodeKey{KEY_C1, kEnd, 0},         CodeKey{KEY_C3, kPgDn, 0},
    CodeKey{KEY_FIND, kHome, 0},    CodeKey{KEY_SELECT, kEnd, 0},     CodeKey{KEY_SLEFT, kLeft, 0},
    CodeKey{KEY_SRIGHT, kRight, 0}, CodeKey{KEY_SHOME, kHome, 0},     CodeKey{KEY_SEND, kEnd, 0},
    CodeKey{KEY_ENTER, -1, '\r'},   CodeKey{KEY_BACKSPACE, -1, '\b'},
};

constexpr std::array kNamedKeys = {
    NamedKey{"kLFT5", kCtrlLeft}, NamedKey{"kRIT5", kCtrlRight}, NamedKey{"kEND5", kCtrlEnd},
    NamedKey{"kHOM5", kCtrlHome}, NamedKey{"kPRV5", kCtrlPgUp},  NamedKey{"kNXT5", kCtrlPgDn},
};

// CSI sequences ending in a letter: ESC [ 1 ; mod X. Columns: plain (and Shift), Ctrl; 0 means
// no key.
struct LetterKey {
  char final;
  int plain;
  int ctrl;
};
constexpr std::array kCsiLetters = {
    LetterKey{'A', kUp, 0},
    LetterKey{'B', kDown, 0},
    LetterKey{'C', kRight, kCtrlRight},
    LetterKey{'D', kLeft, kCtrlLeft},
    LetterKey{'H', kHome, kCtrlHome},
    LetterKey{'F', kEnd, kCtrlEnd},
    LetterKey{'P', kF1, 0},
    LetterKey{'Q', kF2, 0},
    LetterKey{'R', kF3, 0},
    LetterKey{'S', kF4, 0},
    LetterKey{'Z', kShiftTab, 0},
};

// CSI sequences ending in '~': ESC [ n ; mod ~.
struct TildeKey {
  int number;
  int plain;
  int ctrl;
};
constexpr std::array kCsiTildes = {
    TildeKey{1, kHome, kCtrlHome}, TildeKey{7, kHome, kCtrlHome}, TildeKey{4, kEnd, kCtrlEnd},
    TildeKey{8, kEnd, kCtrlEnd},   TildeKey{2, kIns, 0},          TildeKey{3, kDel, 0},
    TildeKey{5, kPgUp, kCtrlPgUp}, TildeKey{6, kPgDn, kCtrlPgDn}, TildeKey{11, kF1, 0},
    TildeKey{12, kF2, 0},          TildeKey{13, kF3, 0},          TildeKey{14, kF4, 0},
    TildeKey{15, kF5, 0},          TildeKey{17, kF6, 0},          TildeKey{18, kF7, 0},
    TildeKey{19, kF8, 0},          TildeKey{20, kF9, 0},          TildeKey{21, kF10, 0},
    TildeKey{23, kF11, 0},         TildeKey{24, kF12, 0},
};

// SS3 sequences: ESC O X (application cursor and keypad modes, F1 to F4 on xterm).
struct Ss3Key {
  char final;
  int scan;  // -1: Enter
};
constexpr std::array kSs3Keys = {
    Ss3Key{'P', kF1},
    Ss3Key{'Q', kF2},
    Ss3Key{'R', kF3},
    Ss3Key{'S', kF4},
    Ss3Key{'A', kUp},
    Ss3Key{'B', kDown},
    Ss3Key{'C', kRight},
    Ss3Key{'D', kLeft},
    Ss3Key{'H', kHome},
    Ss3Key{'F', kEnd},
    Ss3Key{'M', -1},
    // rxvt's Ctrl-Left and Ctrl-Right.
    Ss3Key{'d', kCtrlLeft},
    Ss3Key{'c', kCtrlRight},
};

// The Linux console's F1 to F5: ESC [ [ A to ESC [ [ E.
constexpr std::array kLinuxF = {kF1, kF2, kF3, kF4, kF5};

// xterm modifier parameters: 1 + (Shift 1, Alt 2, Ctrl 4).
constexpr int kModNone = 1, kModShift = 2, kModCtrl = 5;

bool IsLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

std::vector<int> Params(std::string_view text) {
  std::vector<int> out;
  int value = -1;
  for (char c : text) {
    if (c >= '0' && c <= '9') {
      value = (value < 0 ? 0 : value * 10) + (c - '0');
      if (value > 9999) value = 9999;
    } else if (c == ';') {
      out.push_back(value);
      value = -1;
    }
  }
  out.push_back(value);
  return out;
}

std::string CsiKey(std::string_view params, char final) {
  if (!params.empty() && params[0] >= '<' && params[0] <= '?') return "";  // private replies
  std::vector<int> p = Params(params);
  int mod = p.size() > 1 && p[1] > 0 ? p[1] : kModNone;
  int number = p[0] > 0 ? p[0] : 1;
  auto pick = [&mod](int plain, int ctrl) -> int {
    if (mod == kModNone || mod == kModShift) return plain;
    if (mod == kModCtrl) return ctrl;
    return 0;
  };
  int scan = 0;
  // rxvt ends Ctrl combinations with '^' instead of a modifier parameter.
  if (final == '^') {
    final = '~';
    mod = kModCtrl;
  }
  if (final == '~') {
    for (const auto& k : kCsiTildes)
      if (k.number == number) {
        scan = pick(k.plain, k.ctrl);
        if (mod == kModShift && k.plain >= kF1 && k.plain <= kF10)
          scan = kShiftF1 + (k.plain - kF1);
      }
  } else {
    if (number != 1) return "";  // a report (cursor position and the like), not a key
    for (const auto& k : kCsiLetters)
      if (k.final == final) {
        scan = pick(k.plain, k.ctrl);
        if (mod == kModShift && k.plain >= kF1 && k.plain <= kF4) scan = kShiftF1 + (k.plain - kF1);
      }
  }
  return scan > 0 ? Ext(scan) : "";
}

}  // namespace

std::span<const NamedKey> NamedKeys() {
  return kNamedKeys;
}

std::string FromKeyCode(int code, const NamedCodes& named) {
  for (const auto& k : kCodeKeys)
    if (k.code == code) return k.scan < 0 ? std::string(1, k.ch) : Ext(k.scan);
  for (const auto& [c, scan] : named)
    if (c == code) return Ext(scan);
  if (code >= KEY_F(13) && code <= KEY_F(22)) return Ext(kShiftF1 + (code - KEY_F(13)));
  return "";
}

std::string FromChar(char32_t ch) {
  if (ch == '\n' || ch == '\r') return kEnter;
  if (ch == 127 || ch == 8) return kBackspace;
  if (ch == 0) return "";  // a lone NUL would read as the start of an extended key
  if (ch < 128) return std::string(1, static_cast<char>(ch));
  int code = UnicodeToCp437(ch);
  // A symbol typed as itself must not act as a control key (the smiley is code 1).
  if (code < 32 || code == 127) return "";
  return std::string(1, static_cast<char>(code));
}

EscapeResult ParseEscape(std::string_view b, bool final) {
  auto more = [&](EscapeResult settled) { return final ? settled : EscapeResult{true, 0, ""}; };
  const EscapeResult esc{false, 1, kEsc};
  if (b.size() < 2) return more(esc);
  char c = b[1];
  if (c == '[') {
    if (b.size() == 2) return more(esc);
    if (b[2] == '[') {
      if (b.size() == 3) return more({false, 3, ""});
      char f = b[3];
      if (f >= 'A' && f <= 'E') return {false, 4, Ext(kLinuxF[f - 'A'])};
      return {false, 4, ""};
    }
    size_t i = 2;
    while (i < b.size() && b[i] >= 0x30 && b[i] <= 0x3F) ++i;
    size_t paramsEnd = i;
    while (i < b.size() && b[i] >= 0x20 && b[i] <= 0x2F) ++i;
    if (i == b.size()) return more({false, b.size(), ""});
    char f = b[i];
    if (f < 0x40 || f > 0x7E) return {false, i, ""};  // broken: drop what came so far
    if (paramsEnd != i) return {false, i + 1, ""};    // intermediates: not a key
    return {false, i + 1, CsiKey(b.substr(2, paramsEnd - 2), f)};
  }
  if (c == 'O') {
    if (b.size() == 2) return more({false, 2, Ext(AltScanForLetter('O'))});
    for (const auto& k : kSs3Keys)
      if (k.final == b[2]) return {false, 3, k.scan < 0 ? kEnter : Ext(k.scan)};
    return {false, 3, ""};
  }
  if (IsLetter(c)) return {false, 2, Ext(AltScanForLetter(c))};
  return esc;
}

EscapeResult ParseTimedEscape(long escMs, std::span<const TimedInput> after, bool final) {
  std::string seq = kEsc;
  long last = escMs;
  for (const TimedInput& in : after) {
    if (in.isCode || in.value >= 128 || in.ms - last > kEscDelayMs) return ParseEscape(seq, true);
    seq += static_cast<char>(in.value);
    last = in.ms;
  }
  return ParseEscape(seq, final);
}

int MouseButtonsAfter(uint64_t bstate, int held) {
  const auto s = static_cast<mmask_t>(bstate);
  constexpr mmask_t kLeftDown =
      BUTTON1_PRESSED | BUTTON1_CLICKED | BUTTON1_DOUBLE_CLICKED | BUTTON1_TRIPLE_CLICKED;
  constexpr mmask_t kRightDown =
      BUTTON3_PRESSED | BUTTON3_CLICKED | BUTTON3_DOUBLE_CLICKED | BUTTON3_TRIPLE_CLICKED;
  if (s & BUTTON1_PRESSED) held |= 1;
  if (s & BUTTON3_PRESSED) held |= 2;
  if (s & BUTTON1_RELEASED) held &= ~1;
  if (s & BUTTON3_RELEASED) held &= ~2;
  // A click is a press and a release in one report: the press counts, the button is up after.
  if ((s & kLeftDown) && !(s & BUTTON1_PRESSED)) held &= ~1;
  if ((s & kRightDown) && !(s & BUTTON3_PRESSED)) held &= ~2;
  return held;
}

namespace {

// Finds the next reply at or after from: "ESC [ ... final" (final c or t), or a graphics reply
// "ESC _ G ... ESC \\" (final G, params what stands between); npos when none.
struct Reply {
  size_t begin = std::string_view::npos, end = 0;
  std::string_view params;
  char final = 0;
};
Reply NextReply(std::string_view s, size_t from) {
  Reply found;
  for (size_t i = s.find("\x1b[", from); i != std::string_view::npos; i = s.find("\x1b[", i + 1)) {
    size_t j = i + 2;
    while (j < s.size() && ((s[j] >= '0' && s[j] <= '9') || s[j] == ';' || s[j] == '?')) ++j;
    if (j < s.size() && (s[j] == 'c' || s[j] == 't')) {
      found = {i, j + 1, s.substr(i + 2, j - i - 2), s[j]};
      break;
    }
  }
  const size_t apc = s.find("\x1b_G", from);
  if (apc != std::string_view::npos && apc < found.begin) {
    const size_t st = s.find("\x1b\\", apc + 3);
    if (st != std::string_view::npos) found = {apc, st + 2, s.substr(apc + 3, st - apc - 3), 'G'};
  }
  return found;
}

}  // namespace

bool RepliesSixel(std::string_view reply) {
  for (Reply r = NextReply(reply, 0); r.begin != std::string_view::npos;
       r = NextReply(reply, r.end)) {
    if (r.final != 'c' || r.params.empty() || r.params[0] != '?') continue;
    std::vector<int> p = Params(r.params.substr(1));
    // The first number is the terminal's class; the features follow.
    for (size_t k = 1; k < p.size(); ++k)
      if (p[k] == 4) return true;
  }
  return false;
}

bool RepliesKittyGraphics(std::string_view reply) {
  for (Reply r = NextReply(reply, 0); r.begin != std::string_view::npos;
       r = NextReply(reply, r.end)) {
    if (r.final != 'G') continue;
    const size_t semi = r.params.find(';');
    if (semi == std::string_view::npos || r.params.substr(semi + 1) != "OK") continue;
    const std::string_view keys = r.params.substr(0, semi);
    if (("," + std::string(keys) + ",").find(",i=" + std::string(kKittyQueryId) + ",") !=
        std::string::npos)
      return true;
  }
  return false;
}

bool RepliesCellSize(std::string_view reply, int& width, int& height) {
  for (Reply r = NextReply(reply, 0); r.begin != std::string_view::npos;
       r = NextReply(reply, r.end)) {
    if (r.final != 't') continue;
    std::vector<int> p = Params(r.params);
    if (p.size() == 3 && p[0] == 6 && p[1] > 0 && p[2] > 0) {
      height = p[1];
      width = p[2];
      return true;
    }
  }
  return false;
}

std::string StripReplies(std::string_view reply) {
  std::string out;
  size_t at = 0;
  for (Reply r = NextReply(reply, 0); r.begin != std::string_view::npos;
       r = NextReply(reply, r.end)) {
    out.append(reply.substr(at, r.begin - at));
    at = r.end;
  }
  out.append(reply.substr(at));
  return out;
}

}  // namespace platrix::termkeys
