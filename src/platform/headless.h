// The headless front end: a key script for the keyboard and mouse, a virtual clock, and
// snapshots of the screen written on request.
#pragma once

#include <ctime>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/frontend.h"

namespace platrix {

struct ScriptItem {
  enum class Kind { Key, Mouse, Wait, Snap } kind = Kind::Key;
  std::string key;                    // Key: the key string
  int row = 1, col = 1, buttons = 0;  // Mouse
  int ticks = 0;                      // Wait
  std::string name;                   // Snap
};

// Parses a whole key script (UTF-8). On failure returns false with a message naming the token
// and its line.
bool ParseKeyScript(std::string_view text, std::vector<ScriptItem>& items, std::string& error);

// Thrown when the script has run out while the program wants input.
struct ScriptEnded : std::runtime_error {
  ScriptEnded() : std::runtime_error("key script ended") {}
};

// Writes NAME.txt and NAME.attr (and NAME.png while a picture is shown) into dir.
bool WriteSnapshot(const Screen& screen, const std::string& dir, const std::string& name);

class HeadlessFrontend : public Frontend {
 public:
  struct Options {
    std::string snapDir = ".";
    std::tm start{};  // the clock's start
    int displayKind = 7;
    bool mouse = true;
  };
  HeadlessFrontend(std::vector<ScriptItem> items, Options options);

  InputEvent Poll(Screen& screen) override { return Next(screen, false); }
  // A wait of the script passes in one go: nothing on the screen depends on the clock.
  InputEvent WaitInput(Screen& screen) override { return Next(screen, true); }
  void Pause(Screen& screen, int ticks) override;
  bool KeyWaiting() override {
    return !queue_.empty() && queue_.front().kind == ScriptItem::Kind::Key;
  }
  long Ticks() override { return ticks_; }
  std::tm Now() override;
  void Tone(const std::string&) override {}
  int DisplayKind() override { return options_.displayKind; }
  bool MousePresent() override { return options_.mouse; }
  void Present(Screen&) override {}
  void Shutdown(Screen& screen) override;
  // No terminal to give away; the suspensions are counted, for the tests.
  void Suspend(Screen&, bool) override { ++suspends_; }
  void Resume(Screen&) override { ++resumes_; }
  int WaitChild(int pid) override;
  bool Headless() const override { return true; }
  int Suspends() const { return suspends_; }
  int Resumes() const { return resumes_; }

  // Writes the "final" snapshot once.
  void Finish(const Screen& screen);
  bool QueueEmpty() const { return queue_.empty(); }
  // How often the program woke up to find no input while the script waited.
  long IdleWakeups() const { return idleWakeups_; }

 private:
  // Takes a snapshot waiting at the head of the queue; true when one was taken.
  bool TakeSnap(const Screen& screen);
  InputEvent Next(Screen& screen, bool sleep);

  // The script's items in order. The head moves on rather than the items, so that a long script
  // is held once and each step costs nothing.
  class Queue {
   public:
    explicit Queue(std::vector<ScriptItem> items) : items_(std::move(items)) {}
    bool empty() const { return head_ >= items_.size(); }
    ScriptItem& front() { return items_[head_]; }
    void pop_front() { items_[head_++] = ScriptItem{}; }

   private:
    std::vector<ScriptItem> items_;
    size_t head_ = 0;
  };
  Queue queue_;
  Options options_;
  long ticks_ = 0;
  long idleWakeups_ = 0;
  bool finished_ = false;
  int suspends_ = 0;
  int resumes_ = 0;
};

}  // namespace platrix
