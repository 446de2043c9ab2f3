/*
 * Turns the argument list into a TCliCommand or into the first usage error met, without printing
 * or opening anything. The verb is read first, because it decides which options are allowed; the
 * remaining arguments are then taken from left to right, as an option with its value or as the one
 * file name. NUMERIC_OPTIONS drives the lookup, the bounds and the wording of a range error, and
 * StoreOption puts the checked value into its field.
 */
#include "cli/cli_arguments.h"

#include <bitset>
#include <charconv>
#include <iterator>
#include <limits>
#include <string_view>

namespace {

constexpr int MAX_CLI_THREADS = std::numeric_limits<int8_t>::max();  // a problem's own thread count is a signed byte
constexpr int MAX_CLI_LEVELS = 9;

// The whole text as a decimal number within the bounds, or nothing.
std::optional<int64_t> ParseBoundedNumber(std::string_view text, int64_t minimum, int64_t maximum) {
  int64_t value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  // from_chars takes no leading blank or plus sign and reports overflow as an error; stop must
  // reach the end, so "4x" is refused although 4 was read.
  if (text.empty() || error != std::errc() || stop != end || value < minimum || value > maximum) return std::nullopt;
  return value;
}

struct TNumericOption {
  std::string_view m_sName;
  int64_t m_nMinimum;
  int64_t m_nMaximum;
  bool m_bSolveOnly;
};

constexpr TNumericOption NUMERIC_OPTIONS[] = {
    {"--id", std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(), true},
    {"--threads", 1, MAX_CLI_THREADS, false},
    {"--levels", 1, MAX_CLI_LEVELS, false},
    // All bits set mean "no limit" to the watchdog, so the largest limit is one below.
    {"--time-limit", 1, std::numeric_limits<uint32_t>::max() - 1, false},
};

const TNumericOption* FindNumericOption(std::string_view name) {
  for (const TNumericOption& option : NUMERIC_OPTIONS)
    if (option.m_sName == name) return &option;
  return nullptr;
}

// The value must already lie within the option's bounds, which fit each field's type, so the casts
// lose nothing. The last branch takes whatever name remains: a new row in NUMERIC_OPTIONS needs
// its own branch here, or its value lands in the time limit.
void StoreOption(TCliCommand& command, std::string_view name, int64_t value) {
  if (name == "--id")
    command.m_nId = static_cast<int32_t>(value);
  else if (name == "--threads")
    command.m_nThreads = static_cast<int>(value);
  else if (name == "--levels")
    command.m_nLevels = static_cast<int>(value);
  else
    command.m_nTimeLimitSeconds = static_cast<uint32_t>(value);
}

std::string RangeText(const TNumericOption& option) {
  return std::to_string(option.m_nMinimum) + " to " + std::to_string(option.m_nMaximum);
}

}  // namespace

const char* CliUsageText() {
  return "Usage: corvanel-cli solve FILE [--id N] [--threads T] [--levels L] [--time-limit S]\n"
         "       corvanel-cli regress FILE [--threads T] [--levels L] [--time-limit S]\n"
         "       corvanel-cli --help\n"
         "\n"
         "  solve         solves every problem of the problem file FILE, or the one with id N,\n"
         "                and judges each result against the problem's answer\n"
         "  regress       runs the regression test over the problems of FILE, each problem\n"
         "                also mirrored left to right\n"
         "  --threads T   solves with T threads (1 to 127) instead of the problem's own count\n"
         "  --levels L    splits the first L plies (1 to 9) between the threads\n"
         "  --time-limit S  stops every run after S seconds and reports it as failed\n"
         "\n"
         "Settings are read from options.ini in the current directory; the options above\n"
         "take precedence for this run. Exit status: 0 all judged problems ok, 1 a problem\n"
         "failed or a run was interrupted (Ctrl-C), 2 a usage, file or engine error or a\n"
         "result that could not be written; a closed output pipe ends it by SIGPIPE.\n";
}

std::variant<TCliCommand, TUsageError> ParseCliArguments(int argc, const char* const* argv) {
  // Help is looked for before anything else, so it wins over an error elsewhere on the line, even
  // where it stands as an option's value.
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--help" || argument == "-h") return TCliCommand{};
  }
  if (argc < 2) return TUsageError{"no command given"};
  TCliCommand command;
  const std::string_view verb = argv[1];
  if (verb == "solve")
    command.m_Verb = TCliVerb::Solve;
  else if (verb == "regress")
    command.m_Verb = TCliVerb::Regress;
  else
    return TUsageError{"unknown command \"" + std::string(verb) + "\""};

  bool bFileGiven = false;
  // Each option once: of "--threads 4 --threads 8" neither is surely meant.
  std::bitset<std::size(NUMERIC_OPTIONS)> given;
  for (int i = 2; i < argc; ++i) {
    const std::string_view argument = argv[i];
    // The dash alone decides, so a file whose name starts with one has to be given with a path, as
    // in ./-x.
    if (argument.starts_with("-")) {
      const TNumericOption* option = FindNumericOption(argument);
      if (!option || (option->m_bSolveOnly && command.m_Verb != TCliVerb::Solve))
        return TUsageError{"unknown option \"" + std::string(argument) + "\" for " + std::string(verb)};
      // The option points into NUMERIC_OPTIONS, so the difference is its row: --levels gives 2,
      // the bit that marks it as given.
      const size_t index = size_t(option - NUMERIC_OPTIONS);
      if (given[index]) return TUsageError{"option " + std::string(argument) + " given more than once"};
      given[index] = true;
      if (i + 1 == argc) return TUsageError{"option " + std::string(argument) + " needs a value"};
      // The next argument is consumed here whatever it looks like, so "--id -5" reads -5 as the id
      // and not as another option.
      const std::string_view text = argv[++i];
      const std::optional<int64_t> value = ParseBoundedNumber(text, option->m_nMinimum, option->m_nMaximum);
      if (!value)
        return TUsageError{"option " + std::string(argument) + " takes a whole number from " + RangeText(*option) +
                           ", not \"" + std::string(text) + "\""};
      StoreOption(command, argument, *value);
    } else if (bFileGiven) {
      return TUsageError{"more than one problem file given (\"" + std::string(argument) + "\")"};
    } else {
      command.m_sFile = argument;
      bFileGiven = true;
    }
  }
  if (!bFileGiven) return TUsageError{"no problem file given"};
  return command;
}
