// What the terminal sends, turned into the key strings the program reads (one character, or NUL
// and a PC scan code), and the few terminal replies the front end asks for. Pure functions over
// tables, so they are tested without a terminal.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platrix::termkeys {

// Keys a terminal description may carry under an extended capability name (kLFT5 for
// Ctrl-Left); ncurses gives them codes only at run time.
struct NamedKey {
  const char* capability;
  int scan;
};
std::span<const NamedKey> NamedKeys();

// Run-time ncurses codes of the named keys: (code, scan code).
using NamedCodes = std::vector<std::pair<int, int>>;

// The key string for an ncurses key code (KEY_F(1), KEY_LEFT, ...); "" for a key the program
// has no use for.
std::string FromKeyCode(int code, const NamedCodes& named = {});

// The key string for a typed character (a Unicode code point): controls as they come, Enter and
// Backspace in their one PC form, the rest in code page 437; "" when code page 437 has no such
// character.
std::string FromChar(char32_t ch);

// Reading what follows an Esc: a CSI or SS3 key sequence, Alt with a letter, or Esc alone.
struct EscapeResult {
  bool needMore = false;  // the bytes so far are the start of a longer sequence
  size_t length = 0;      // bytes taken (the rest are read as keys of their own)
  std::string key;        // "" when the sequence means nothing to the program
};
// bytes starts with Esc. final: no more bytes are coming at once, so whatever is unfinished is
// settled now.
EscapeResult ParseEscape(std::string_view bytes, bool final);

// One thing read from the terminal, and when it came (milliseconds on any one clock).
struct TimedInput {
  bool isCode = false;  // an ncurses key code, else a character
  char32_t value = 0;
  long ms = 0;
};

// How far apart the bytes of one key may come. A terminal sends Alt with a letter, or a key's
// sequence, in one burst; a person typing Esc and then a letter takes far longer.
inline constexpr int kEscDelayMs = 25;

// The key an Esc that came at escMs starts, read from what has come after it so far. Only a
// burst can continue it: the first input that came more than kEscDelayMs after the one before
// it, an ncurses key code or a character beyond ASCII ends the sequence there and is read as a
// key of its own. final: nothing more is coming at once. The length counts the Esc.
EscapeResult ParseTimedEscape(long escMs, std::span<const TimedInput> after, bool final);

// The buttons held (1 left, 2 right) after an ncurses mouse event, given those held before.
int MouseButtonsAfter(uint64_t bstate, int held);

// True when a primary device attributes reply ("\x1b[?62;4;22c") lists sixel graphics (4).
bool RepliesSixel(std::string_view reply);

// The id of the kitty graphics query the front end sends, and whether a reply says the terminal
// has the protocol ("\x1b_Gi=<id>;OK\x1b\\").
inline constexpr std::string_view kKittyQueryId = "31";
bool RepliesKittyGraphics(std::string_view reply);

// The cell size in pixels from a reply to "\x1b[16t" ("\x1b[6;H;Wt"); false when there is none.
bool RepliesCellSize(std::string_view reply, int& width, int& height);

// reply with the terminal's answers (device attributes, cell size) cut out: what is left was
// typed while the front end waited for them.
std::string StripReplies(std::string_view reply);

}  // namespace platrix::termkeys
