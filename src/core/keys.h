// Key strings as the program reads them: one character, or NUL followed by a scan code.
#pragma once

#include <string>
#include <string_view>

namespace platrix::keys {

inline std::string Ext(int scan) { return std::string(1, '\0') + static_cast<char>(scan); }
inline bool IsExt(std::string_view k) { return k.size() == 2 && k[0] == '\0'; }
inline int ScanOf(std::string_view k) { return IsExt(k) ? static_cast<unsigned char>(k[1]) : -1; }

// Scan codes.
enum Scan : int {
  kShiftTab = 15,
  kAltQ = 16, kAltW, kAltE, kAltR, kAltT, kAltY, kAltU, kAltI, kAltO, kAltP,
  kAltA = 30, kAltS, kAltD, kAltF, kAltG, kAltH, kAltJ, kAltK, kAltL,
  kAltZ = 44, kAltX, kAltC, kAltV, kAltB, kAltN, kAltM,
  kF1 = 59, kF2, kF3, kF4, kF5, kF6, kF7, kF8, kF9, kF10,
  kHome = 71, kUp = 72, kPgUp = 73, kLeft = 75, kRight = 77, kEnd = 79, kDown = 80,
  kPgDn = 81, kIns = 82, kDel = 83,
  kCtrlLeft = 115, kCtrlRight = 116, kCtrlEnd = 117,
};

// The Alt scan code for a letter a-z (either case), or -1.
int AltScanForLetter(char letter);

inline const std::string kEnter = "\r";
inline const std::string kEsc = "\x1b";
inline const std::string kBackspace = "\b";
inline const std::string kTab = "\t";
// Ctrl-C as the terminal sends it in raw mode, where it is a key and no interrupt.
inline const std::string kCtrlC = "\x03";

}  // namespace platrix::keys
