// The report printer: a file to append to, or a command to pipe into.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace platrix {

class Printer {
 public:
  // dest: a file name, or "|command args" (split at blanks, started once without a shell).
  explicit Printer(std::string dest);
  ~Printer();
  Printer(const Printer&) = delete;
  Printer& operator=(const Printer&) = delete;

  // The destination from --printer, else PLATRIX_PRINTER, else REPORT.PRN here.
  static std::string DefaultDestination();

  // Ready when the destination can be written (opened on first use and kept open).
  bool Ready();
  // Write report text (code page 437; sent as UTF-8). False when it could not be written.
  bool Write(std::string_view cp437);
  void Flush();
  const std::string& Destination() const { return dest_; }

 private:
  bool Open();
  bool StartCommand();
  void Close(bool broken);
  std::string dest_;
  std::FILE* out_ = nullptr;
  int pipePid_ = -1;
};

}  // namespace platrix
