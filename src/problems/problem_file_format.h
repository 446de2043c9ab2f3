#pragma once
// What the problem-file reader and writer share: the header options that are
// plain flags, in the order the writer writes them, and the rule that keeps
// every written text on its line.
//
// An entry of a problem file:
//   id [["s"] "#" n] {option}       header (no stipulation: moves only)
//   [//#TAGS and //#tag lines]
//   [//!VARIANTS, //!variant lines, //!ENDVARIANTS]
//   [//@SortIndications: text]
//   [//@tmpreg=moves,file name]
//   { [Description: text] FEN: placement | White: items Black: items
//     [Moves: played moves] [Answer: key moves] }

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// A header keyword that sets one flag of TProblem::m_nOptions.
struct TFlagOption {
  const char* m_sKeyword;  // in capitals; the reader compares without regard to case
  uint32_t m_nFlag;
  const char* m_sWritten;  // the writer's word
};

// Written right after the stipulation, in this order.
std::span<const TFlagOption> LeadingFlagOptions();
// Written after THREADS, in this order.
std::span<const TFlagOption> TrailingFlagOptions();
// Written after the Requires words.
std::span<const TFlagOption> FurtherFlagOptions();

// The flag option of a keyword in capitals, or null.
const TFlagOption* FindFlagOption(std::string_view keyword);

// A text as one line of a file: valid UTF-8, each line end (CR LF, LF or a
// lone CR) and every zero byte turned into a blank.
std::string ToFileLine(std::string_view text);

// Whether the text reads back as the one lexeme it is: an identifier, or a
// single character other than '/' and the blanks.
bool IsSingleLexeme(std::string_view text);
