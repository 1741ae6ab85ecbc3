// Signals ignored for a while and put back as they were when the object goes.
#pragma once

#include <array>
#include <csignal>
#include <cstddef>
#include <initializer_list>

namespace platrix {

class SignalsIgnored {
 public:
  SignalsIgnored(std::initializer_list<int> signals) {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    for (int sig : signals) {
      if (count_ == kMost) break;
      signal_[count_] = sig;
      sigaction(sig, &ignore, &previous_[count_++]);
    }
  }
  ~SignalsIgnored() {
    while (count_ > 0) {
      --count_;
      sigaction(signal_[count_], &previous_[count_], nullptr);
    }
  }
  SignalsIgnored(const SignalsIgnored&) = delete;
  SignalsIgnored& operator=(const SignalsIgnored&) = delete;

 private:
  static constexpr size_t kMost = 4;
  std::array<int, kMost> signal_{};
  std::array<struct sigaction, kMost> previous_{};
  size_t count_ = 0;
};

}  // namespace platrix
