// The command-line options of the programs as tables: each program's help and the manual page's
// OPTIONS are both read off them (the page is checked against them), and every program parses
// its words by them, so an option is described once.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platrix {

struct OptionSpec {
  int id;                  // the program's own name for it
  std::string_view names;  // "--keys", or "-h, --help"
  std::string_view args;   // the words it takes, as the help shows them; "" for none
  std::string_view help;   // its line in the help

  // True when `word` is one of the names.
  bool Named(std::string_view word) const;
  // The long name ("--help" of "-h, --help").
  std::string_view LongName() const;
  // How many words follow it.
  int Values() const;
};

// The options every program takes besides the front-end ones.
enum CommonOption { kHelpOption = 100, kVersionOption };
std::span<const OptionSpec> CommonOptionTable();

// The help lines of a table: the names and the words they take, then the line of help from
// column 22, or after two blanks when the names run past it.
std::string OptionUsage(std::span<const OptionSpec> table);

enum class OptionTaken { No, Yes, Error };

// When args[i] is an option of the table: `found` set, its words in `values` and i moved past
// them (Yes), or Error with the reason when they are missing. No when it is none of them.
OptionTaken TakeOption(const std::vector<std::string>& args, size_t& i,
                       std::span<const OptionSpec> table, const OptionSpec*& found,
                       std::vector<std::string>& values, std::string& error);

// A word that looks like an option ("--" and more) but is none.
bool UnknownOption(std::string_view word);

// -h/--help and -V/--version answered on standard output: the help, or "PLATRIX", the
// program's name when it is a companion (`title`, as "BAL") and the version. True when one was
// asked, and the program ends there with status 0.
bool AnswerHelpOrVersion(bool help, bool version, const std::string& usage, std::string_view title);

// What a program says about a bad command line: one line naming the fault, and where the help
// is ("Try 'platrix --help'").
std::string BadCommandLine(std::string_view program, std::string_view error);

}  // namespace platrix
