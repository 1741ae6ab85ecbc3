#include "platform/headless.h"

#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <map>

#include "core/cp437.h"
#include "core/keys.h"

namespace platrix {
namespace {

std::string Lower(std::string_view s) {
  std::string out(s);
  // The cast matters because tolower is undefined for negative values, which bytes above 127 can
  // be when char is signed.
  for (auto& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Names are in lower case because the parser looks them up that way. Enter needs a name since line
// ends in a script are skipped, and "lt" since a plain "<" opens a token.
const std::map<std::string, std::string>& NamedKeys() {
  using namespace keys;
  static const std::map<std::string, std::string> table = {
      {"enter", kEnter},
      {"esc", kEsc},
      {"tab", kTab},
      {"s-tab", Ext(kShiftTab)},
      {"bs", kBackspace},
      {"del", Ext(kDel)},
      {"ins", Ext(kIns)},
      {"home", Ext(kHome)},
      {"end", Ext(kEnd)},
      {"pgup", Ext(kPgUp)},
      {"pgdn", Ext(kPgDn)},
      {"up", Ext(kUp)},
      {"down", Ext(kDown)},
      {"left", Ext(kLeft)},
      {"right", Ext(kRight)},
      {"c-left", Ext(kCtrlLeft)},
      {"c-right", Ext(kCtrlRight)},
      {"c-end", Ext(kCtrlEnd)},
      {"f1", Ext(kF1)},
      {"f2", Ext(kF2)},
      {"f3", Ext(kF3)},
      {"f4", Ext(kF4)},
      {"f5", Ext(kF5)},
      {"f6", Ext(kF6)},
      {"f7", Ext(kF7)},
      {"f8", Ext(kF8)},
      {"f9", Ext(kF9)},
      {"f10", Ext(kF10)},
      {"space", " "},
      {"lt", "<"},
  };
  return table;
}

bool ParseInts(std::string_view text, std::vector<long>& out) {
  out.clear();
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && text[i] == ' ') ++i;
    if (i >= text.size()) break;
    size_t j = i;
    while (j < text.size() && text[j] != ' ') ++j;
    std::string word(text.substr(i, j - i));
    // Nine digits at most keep stol from overflowing and fit an int. A minus sign is no digit, so
    // the numbers are never negative; empty text succeeds with no numbers, and callers check the
    // count.
    if (word.empty() || word.size() > 9 ||
        !std::all_of(word.begin(), word.end(), [](char c) { return std::isdigit(c); }))
      return false;
    out.push_back(std::stol(word));
    i = j;
  }
  return true;
}

bool ValidSnapName(std::string_view name) {
  // The name becomes part of a file path, so a slash is refused along with everything else outside
  // the set.
  if (name.empty() || name == "." || name == "..") return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.';
  });
}

ScriptItem KeyItem(std::string key) {
  ScriptItem it;
  it.key = std::move(key);
  return it;
}

std::string Hex2(int v) {
  // One digit for each half of the byte: 31 gives "1F", and 7 gives "07".
  static const char* d = "0123456789ABCDEF";
  return {d[(v >> 4) & 15], d[v & 15]};
}

}  // namespace

bool ParseKeyScript(std::string_view text, std::vector<ScriptItem>& items, std::string& error) {
  items.clear();
  int line = 1;
  // Editors that save UTF-8 with a byte-order mark put it first; it is not a key.
  size_t pos = text.starts_with("\xEF\xBB\xBF") ? 3 : 0;
  auto fail = [&](const std::string& what) {
    error = "key script line " + std::to_string(line) + ": " + what;
    return false;
  };
  while (pos < text.size()) {
    char c = text[pos];
    if (c == '\n') {
      ++line;
      ++pos;
      continue;
    }
    // Skipped without counting, so a line ending in CR LF counts once.
    if (c == '\r') {
      ++pos;
      continue;
    }
    if (c != '<') {
      // DecodeUtf8 moves pos past the character itself. Malformed bytes come back as U+FFFD, which
      // has no place in the code page and so ends in the error below.
      char32_t cp = DecodeUtf8(text, pos);
      int code = UnicodeToCp437(cp);
      if (code < 0) {
        char name[16];
        std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(cp));
        return fail(std::string("character ") + name + " has no code page 437 form");
      }
      items.push_back(KeyItem(std::string(1, static_cast<char>(code))));
      continue;
    }
    size_t close = text.find('>', pos);
    // A token must close on its own line; this also keeps the line count right, as no newline is
    // skipped inside one.
    size_t nl = text.find('\n', pos);
    if (close == std::string_view::npos || (nl != std::string_view::npos && nl < close))
      return fail("unclosed token \"" + std::string(text.substr(pos, 20)) + "\"");
    std::string body(text.substr(pos + 1, close - pos - 1));
    std::string token = "<" + body + ">";
    pos = close + 1;
    if (!body.empty() && body[0] == '#') continue;  // comment
    std::string lower = Lower(body);
    auto named = NamedKeys().find(lower);
    if (named != NamedKeys().end()) {
      items.push_back(KeyItem(named->second));
      continue;
    }
    if (lower.size() == 3 && lower.compare(0, 2, "a-") == 0) {
      int scan = keys::AltScanForLetter(lower[2]);
      if (scan < 0) return fail("unknown token " + token);
      items.push_back(KeyItem(keys::Ext(scan)));
      continue;
    }
    auto space = lower.find(' ');
    std::string word = lower.substr(0, space);
    // Cut from body, not lower, so that snapshot names keep their capitals. Both have the same
    // length, so the position fits either.
    std::string rest = space == std::string::npos ? "" : body.substr(space + 1);
    std::vector<long> nums;
    if (word == "mouse") {
      // The button value needs no lower check because ParseInts gives no negative numbers. <Mouse
      // 3 10 1> passes and later becomes pixel x = 72, y = 16.
      if (!ParseInts(rest, nums) || nums.size() != 3 || nums[0] < 1 || nums[0] > kRows ||
          nums[1] < 1 || nums[1] > kCols || nums[2] > 3)
        return fail("bad mouse token " + token + " (want <Mouse ROW COL BUTTONS>)");
      ScriptItem it;
      it.kind = ScriptItem::Kind::Mouse;
      it.row = static_cast<int>(nums[0]);
      it.col = static_cast<int>(nums[1]);
      it.buttons = static_cast<int>(nums[2]);
      items.push_back(it);
      continue;
    }
    if (word == "wait") {
      if (!ParseInts(rest, nums) || nums.size() != 1)
        return fail("bad wait token " + token + " (want <Wait TICKS>)");
      ScriptItem it;
      it.kind = ScriptItem::Kind::Wait;
      it.ticks = static_cast<int>(nums[0]);
      // A wait of zero is dropped, so a queued wait has at least one tick to count down.
      if (it.ticks > 0) items.push_back(it);
      continue;
    }
    if (word == "snap") {
      while (!rest.empty() && rest.back() == ' ') rest.pop_back();
      while (!rest.empty() && rest.front() == ' ') rest.erase(0, 1);
      if (!ValidSnapName(rest))
        return fail("bad snapshot name in " + token + " (letters, digits, '_', '-', '.')");
      ScriptItem it;
      it.kind = ScriptItem::Kind::Snap;
      it.name = rest;
      items.push_back(it);
      continue;
    }
    return fail("unknown token " + token);
  }
  return true;
}

bool WriteSnapshot(const Screen& screen, const std::string& dir, const std::string& name) {
  std::string base = (dir.empty() ? std::string(".") : dir) + "/" + name;
  std::ofstream txt(base + ".txt", std::ios::binary);
  std::ofstream attr(base + ".attr", std::ios::binary);
  // Neither stream creates a missing directory, so a wrong dir ends here.
  if (!txt || !attr) return false;
  if (screen.graphics) {
    const GraphicsView& g = *screen.graphics;
    for (int r = 1; r <= g.TextRowCount(); ++r) {
      std::string row = g.TextRow(r);
      // Each row is brought to exactly 80 columns, so that the text and attribute files line up.
      row.resize(kCols, ' ');
      for (char& ch : row)
        if (ch == '\0') ch = ' ';
      txt << Cp437ToUtf8(row) << '\n';
      std::string a = g.AttrRow(r);
      a.resize(kCols, '\0');
      for (unsigned char v : a) attr << Hex2(v);
      attr << '\n';
    }
    if (!g.WritePng(base + ".png")) return false;
  } else {
    for (int r = 1; r <= kRows; ++r) {
      std::string row;
      for (int c = 1; c <= kCols; ++c) AppendUtf8(row, Cp437ToUnicode(screen.at(r, c).ch));
      txt << row << '\n';
      for (int c = 1; c <= kCols; ++c) attr << Hex2(screen.at(r, c).attr);
      attr << '\n';
    }
  }
  return static_cast<bool>(txt) && static_cast<bool>(attr);
}

HeadlessFrontend::HeadlessFrontend(std::vector<ScriptItem> items, Options options)
    : queue_(std::move(items)), options_(std::move(options)) {}

bool HeadlessFrontend::TakeSnap(const Screen& screen) {
  if (queue_.empty() || queue_.front().kind != ScriptItem::Kind::Snap) return false;
  // Copied because pop_front destroys the item that holds the name.
  std::string name = queue_.front().name;
  queue_.pop_front();
  // The item is already gone, so a failed write is reported but not tried again, and the script
  // goes on.
  if (!WriteSnapshot(screen, options_.snapDir, name))
    std::fprintf(stderr, "platrix: cannot write snapshot %s in %s\n", name.c_str(),
                 options_.snapDir.c_str());
  return true;
}

InputEvent HeadlessFrontend::Next(Screen& screen, bool sleep) {
  // Done before the next item is taken, when the program has finished with the previous key and
  // its result is on the screen. A snapshot at the very end of the script is thus still written
  // before ScriptEnded.
  bool snapped = TakeSnap(screen);
  if (queue_.empty()) {
    Finish(screen);
    throw ScriptEnded();
  }
  ScriptItem& head = queue_.front();
  InputEvent ev;
  switch (head.kind) {
    case ScriptItem::Kind::Key:
      ev.kind = InputEvent::Kind::Key;
      ev.key = head.key;
      queue_.pop_front();
      break;
    case ScriptItem::Kind::Mouse:
      ev.kind = InputEvent::Kind::Mouse;
      ev.pixelX = (head.col - 1) * 8;
      ev.pixelY = (head.row - 1) * 8;
      ev.buttons = head.buttons;
      queue_.pop_front();
      break;
    case ScriptItem::Kind::Wait:
      // <Wait 3> takes three polls of one tick each and counts three wakeups; with sleep set it
      // passes in one call and counts one. Either way the caller gets an event of kind None.
      ++idleWakeups_;
      if (sleep) {
        ticks_ += std::max(head.ticks, 0);
        queue_.pop_front();
        break;
      }
      ++ticks_;
      if (--head.ticks <= 0) queue_.pop_front();
      break;
    case ScriptItem::Kind::Snap:
      // A second snapshot waits for the next poll: one wait takes at most one.
      (void)snapped;
      break;
  }
  return ev;
}

void HeadlessFrontend::Pause(Screen& screen, int ticks) {
  TakeSnap(screen);
  // The clock jumps ahead at once. Waits in the script are left in the queue, as they belong to
  // input polls.
  if (ticks > 0) ticks_ += ticks;
}

std::tm HeadlessFrontend::Now() {
  std::tm t = options_.start;
  // 200 ticks / 18.2 = 10.98, which adds 10 whole seconds.
  t.tm_sec += static_cast<int>(ticks_ / 18.2);
  t.tm_isdst = -1;
  // timegm carries surplus seconds into minutes, hours and days, and works in UTC, so the host's
  // time zone cannot shift the result.
  std::time_t tt = timegm(&t);
  std::tm out{};
  gmtime_r(&tt, &out);
  return out;
}

void HeadlessFrontend::Finish(const Screen& screen) {
  if (finished_) return;
  // Set before the write, so that a later Shutdown neither retries a failure nor overwrites the
  // screen kept at the script's end.
  finished_ = true;
  if (!WriteSnapshot(screen, options_.snapDir, "final"))
    std::fprintf(stderr, "platrix: cannot write the final snapshot in %s\n",
                 options_.snapDir.c_str());
}

int HeadlessFrontend::WaitChild(int pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return status;
}

void HeadlessFrontend::Shutdown(Screen& screen) {
  // Covers a program that quits before its script runs out; otherwise Next has already written the
  // snapshot and this does nothing.
  Finish(screen);
}

}  // namespace platrix
