// The report printer: a file to append to, or a command to pipe into.
#pragma once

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
  static constexpr const char* kVariable = "PLATRIX_PRINTER";
  static std::string DefaultDestination();

  // Ready when the destination can be written (opened on first use and kept open). After a
  // failed write the printer is ready only once the text that did not go out has been sent:
  // each call tries it again, so the printer-wait loop resends it when room has been made.
  bool Ready();
  // Write report text (code page 437; sent as UTF-8). False when any of it could not be
  // written (a full disk, a broken pipe, no destination); what did not go out is kept for
  // Ready to send, or for Drop to throw away.
  bool Write(std::string_view cp437);
  // Writes bytes as they are (a PDF for a printer command), with the same keeping of what did
  // not go out.
  bool WriteRaw(std::string_view bytes);
  // A destination that is a command ("|lp") rather than a file.
  bool IsCommand() const { return !dest_.empty() && dest_[0] == '|'; }
  // Forgets the text a failed write left behind (the user gave the printer up); a printer
  // command that had ended is started again by the next write.
  void Drop() {
    pending_.clear();
    commandEnded_ = false;
  }
  void Flush() {}
  const std::string& Destination() const { return dest_; }

  // How long closing waits for a printer command to finish before leaving it running.
  static constexpr int kCloseWaitMs = 3000;

 private:
  bool Open();
  bool StartCommand();
  // Sends pending_ as far as it goes; true when all of it went out.
  bool SendPending();
  void Close(bool broken);
  std::string dest_;
  int fd_ = -1;
  int pipePid_ = -1;
  std::string pending_;  // UTF-8 not yet written after a failure
  // A printer command ended before its input was closed: what was sent to it since may be
  // lost, so the printer is not ready until the user gives it up (Drop).
  bool commandEnded_ = false;
};

}  // namespace platrix
