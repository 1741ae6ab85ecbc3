#include "app/options.h"

#include <array>
#include <cstdio>

#include "core/version.h"

namespace platrix {
namespace {

constexpr size_t kHelpColumn = 21;

constexpr std::array<OptionSpec, 2> kCommonOptions = {{
    {kHelpOption, "-h, --help", "", "show this help and exit"},
    {kVersionOption, "-V, --version", "", "show the version and exit"},
}};

}  // namespace

bool OptionSpec::Named(std::string_view word) const {
  for (std::string_view rest = names; !rest.empty();) {
    const size_t comma = rest.find(", ");
    if (rest.substr(0, comma) == word) return true;
    rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 2);
  }
  return false;
}

std::string_view OptionSpec::LongName() const {
  const size_t comma = names.rfind(", ");
  return comma == std::string_view::npos ? names : names.substr(comma + 2);
}

int OptionSpec::Values() const {
  int n = 0;
  for (size_t i = 0; i < args.size(); ++i)
    if (args[i] != ' ' && (i == 0 || args[i - 1] == ' ')) ++n;
  return n;
}

std::span<const OptionSpec> CommonOptionTable() {
  return kCommonOptions;
}

std::string OptionUsage(std::span<const OptionSpec> table) {
  std::string out;
  for (const OptionSpec& o : table) {
    std::string left = "  " + std::string(o.names);
    if (!o.args.empty()) left += " " + std::string(o.args);
    left += left.size() + 2 <= kHelpColumn ? std::string(kHelpColumn - left.size(), ' ') : "  ";
    // A help of more than one line goes on under the first.
    std::string help(o.help);
    for (size_t nl = 0; (nl = help.find('\n', nl)) != std::string::npos; nl += kHelpColumn + 1)
      help.insert(nl + 1, std::string(kHelpColumn, ' '));
    out += left + help + "\n";
  }
  return out;
}

OptionTaken TakeOption(const std::vector<std::string>& args, size_t& i,
                       std::span<const OptionSpec> table, const OptionSpec*& found,
                       std::vector<std::string>& values, std::string& error) {
  found = nullptr;
  values.clear();
  for (const OptionSpec& o : table)
    if (o.Named(args[i])) found = &o;
  if (found == nullptr) return OptionTaken::No;
  const size_t want = static_cast<size_t>(found->Values());
  if (args.size() - i - 1 < want) {
    error = "option " + args[i] + " needs " +
            (want == 1 ? std::string("a value") : std::string(found->args));
    return OptionTaken::Error;
  }
  for (size_t k = 0; k < want; ++k) values.push_back(args[++i]);
  return OptionTaken::Yes;
}

bool UnknownOption(std::string_view word) {
  return word.size() > 2 && word.substr(0, 2) == "--";
}

bool AnswerHelpOrVersion(bool help, bool version, const std::string& usage,
                         std::string_view title) {
  if (help) {
    std::fputs(usage.c_str(), stdout);
  } else if (version) {
    const std::string line = "PLATRIX" +
                             (title.empty() ? std::string() : " " + std::string(title)) + " " +
                             std::string(kVersion) + "\n";
    std::fputs(line.c_str(), stdout);
  }
  return help || version;
}

std::string BadCommandLine(std::string_view program, std::string_view error) {
  return std::string(program) + ": " + std::string(error) + "\nTry '" + std::string(program) +
         " --help'\n";
}

}  // namespace platrix
