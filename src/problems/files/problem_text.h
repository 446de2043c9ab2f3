#pragma once
// The bracketed problem text: the compact text of one problem that the window
// copies to the clipboard, reads back on paste and hands to a second
// instance of the program:
//
//   #n
//   [//#TAGS and //#tag lines] [//!VARIANTS ... //!ENDVARIANTS]
//   [//@SortIndications: text] [//@tmpreg=moves,file]
//   {  Description: text
//     FEN: placement
//     [Answer: key moves]
//   }
//
// With an id and a blank in front it is an entry of a problem file. The
// answer is written for the start position of a problem whose flag Answer
// is set; a text read with one gives the problem its key moves.

#include <cstdint>
#include <string>

class TChessboard;

// Reads the text into the position and its problem (which may be null; then
// the special lines are comments) and returns the description. On failure the
// position, the problem's tags, variants, sort indications and register
// reference are as before, and the error is thrown on. pbKeyMovesRead, when
// given, tells whether the text gave the problem its answer (or expected
// moves).
std::string ParseProblemText(TChessboard& position, const char* text, bool* pbKeyMovesRead = nullptr);

// What the problem text holds besides the position and its description.
struct TProblemTextOptions {
  bool bWithVariants = false;        // variants and sort indications, for the start position only
  bool bEnglishMainVariant = false;  // a main variant under its English name
  bool bWithTags = false;
};

// The text of the position and its problem. For a position after moves the
// description says how many moves were played ("After 2* move(s): ..."; "*"
// when Black is to move).
std::string WriteProblemText(const TChessboard& position, const TProblemTextOptions& options = {});

// The text of a new problem whose start position is the board shown in the
// window (or the squares given), pliesPlayed into its line with pliesLeft to
// go; "" on any error.
std::string MakeProblemFromPosition(uint16_t pliesPlayed, uint16_t pliesLeft, const std::string& description,
                                    const uint8_t* squares = nullptr);
