/*
 * Feeds word lists to the command-line parser and checks which alternative of the returned variant
 * comes back: a filled command or a usage error with its text. The cases cover accepted lines,
 * help overriding other faults, and refusals for bad commands, files, options, values and repeats.
 */
#include "cli/cli_arguments.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The program name goes in front because the parser takes argc and argv as main does. The list is
// passed by value, so the insertion touches only this copy.
std::variant<TCliCommand, TUsageError> Parse(std::vector<const char*> words) {
  words.insert(words.begin(), "corvanel-cli");
  return ParseCliArguments(static_cast<int>(words.size()), words.data());
}

TEST(CliArguments, ReadsEveryOptionInAnyPlace) {
  // The file name stands between options and holds a space, yet stays one word. The -7 after --id
  // must be read as its value, not as another option.
  const auto parsed = Parse({"solve", "--threads", "4", "a b.cp", "--id", "-7", "--levels", "2", "--time-limit", "30"});
  const TCliCommand& command = std::get<TCliCommand>(parsed);
  EXPECT_EQ(command.m_Verb, TCliVerb::Solve);
  EXPECT_EQ(command.m_sFile, "a b.cp");
  EXPECT_EQ(command.m_nId, -7);
  EXPECT_EQ(command.m_nThreads, 4);
  EXPECT_EQ(command.m_nLevels, 2);
  EXPECT_EQ(command.m_nTimeLimitSeconds, 30u);

  const auto parsedRegress = Parse({"regress", "x.cp"});
  const TCliCommand& regress = std::get<TCliCommand>(parsedRegress);
  EXPECT_EQ(regress.m_Verb, TCliVerb::Regress);
  EXPECT_FALSE(regress.m_nThreads || regress.m_nLevels || regress.m_nTimeLimitSeconds || regress.m_nId);
}

TEST(CliArguments, HelpWinsAnywhere) {
  // The last line holds an unknown option before -h, so an error met early must not hide the
  // request for help.
  for (const auto& words : std::vector<std::vector<const char*>>{{"--help"}, {"-h"}, {"solve", "--bogus", "-h"}})
    EXPECT_EQ(std::get<TCliCommand>(Parse(words)).m_Verb, TCliVerb::Help);
}

TEST(CliArguments, RefusesBadLinesWithTheReason) {
  struct TCase {
    std::vector<const char*> m_Words;
    const char* m_sReason;
  };
  // Each reason is a fragment of the message. Range cases sit just past a limit: 128 threads
  // against 127, 10 levels against 9, and 2147483648, one more than a 32-bit signed integer holds.
  const TCase cases[] = {
      {{}, "no command given"},
      {{"sovle", "x.cp"}, "unknown command \"sovle\""},
      {{"solve"}, "no problem file given"},
      {{"solve", "a.cp", "b.cp"}, "more than one problem file given"},
      {{"solve", "x.cp", "--fast"}, "unknown option \"--fast\""},
      {{"regress", "x.cp", "--id", "3"}, "unknown option \"--id\" for regress"},
      {{"solve", "x.cp", "--id"}, "option --id needs a value"},
      {{"solve", "x.cp", "--id", "2147483648"}, "--id takes a whole number"},
      {{"solve", "x.cp", "--id", "abc"}, "not \"abc\""},
      {{"solve", "x.cp", "--id", "0x10"}, "not \"0x10\""},
      {{"solve", "x.cp", "--threads", "0"}, "from 1 to 127, not \"0\""},
      {{"solve", "x.cp", "--threads", "128"}, "from 1 to 127"},
      {{"solve", "x.cp", "--threads", "4x"}, "not \"4x\""},
      {{"solve", "x.cp", "--threads", ""}, "not \"\""},
      {{"solve", "x.cp", "--levels", "10"}, "from 1 to 9"},
      {{"solve", "x.cp", "--time-limit", "0"}, "--time-limit takes"},
      {{"solve", "x.cp", "--time-limit", "4294967295"}, "to 4294967294"},
      // An option given twice is refused, whatever its values.
      {{"solve", "x.cp", "--threads", "4", "--threads", "8"}, "option --threads given more than once"},
      {{"solve", "--levels", "2", "x.cp", "--levels", "2"}, "option --levels given more than once"},
      {{"solve", "x.cp", "--id", "1", "--threads", "2", "--id", "1"}, "option --id given more than once"},
      {{"regress", "x.cp", "--time-limit", "5", "--time-limit", "9"}, "option --time-limit given more than once"},
  };
  for (const TCase& c : cases) {
    const auto parsed = Parse(c.m_Words);
    // The assertion ends the test on a wrongly accepted line, before std::get would throw for the
    // missing alternative.
    ASSERT_TRUE(std::holds_alternative<TUsageError>(parsed)) << c.m_sReason;
    EXPECT_NE(std::get<TUsageError>(parsed).m_sText.find(c.m_sReason), std::string::npos)
        << std::get<TUsageError>(parsed).m_sText;
  }
}

}  // namespace
