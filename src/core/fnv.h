// FNV-1a over the bytes of each value in turn: the content hashes of the job.
#pragma once

#include <cstdint>
#include <string>

namespace platrix {

class Fnv {
 public:
  template <typename T>
  void Add(const T& value) {
    const auto* p = reinterpret_cast<const unsigned char*>(&value);
    for (size_t i = 0; i < sizeof value; ++i) Byte(p[i]);
  }
  void Add(const std::string& text) {
    Add(text.size());
    for (unsigned char c : text) Byte(c);
  }
  uint64_t Value() const { return h_; }

 private:
  void Byte(unsigned char c) {
    h_ ^= c;
    h_ *= 1099511628211ull;
  }
  uint64_t h_ = 14695981039346656037ull;
};

}  // namespace platrix
