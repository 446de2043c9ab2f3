#pragma once
// Saved variants: named lines of moves that the user keeps with a problem,
// each move with an optional comment. The first move of a variant is White's;
// the moves alternate from there.
//
// Beside the variant itself: the main-variant names of the three languages,
// the variant texts, and how far a variant follows a line of moves.

#include <array>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "board/moves/move.h"

class TChessboard;

// Where a transform of the start position takes the figure of each square;
// NO_SQUARE where the figure leaves the board.
using TSquareMap = std::array<TSquare, 64>;
// The mirror left to right: files a-h exchanged.
TSquareMap FileMirrorMap();

struct TVariantMove {
  TMove m_Move;             // promotion kind in the low five bits of the third byte
  std::string m_sText;      // as written, without trailing check or mate signs
  std::string m_wsComment;  // empty when none
};

// Name mode of TVariant::ToText: bit 0x80 leaves the name out; any other
// non-zero value writes a main-variant name in English.
constexpr uint8_t VARIANT_NAME_AS_STORED = 0;
constexpr uint8_t VARIANT_NAME_ENGLISH_MAIN = 1;
constexpr uint8_t VARIANT_NAME_NONE = 0x80;

class TVariant;

// How TVariant::ToText writes a variant.
struct TVariantTextOptions {
  bool bWithComments = false;
  uint8_t nameMode = VARIANT_NAME_NONE;
  bool bNumbered = false;
  // Moves at the start that diffA or diffB share with the variant are left out.
  const TVariant* diffA = nullptr;
  const TVariant* diffB = nullptr;
  // With a position the moves are played from it and each is followed by
  // its mate, check or stalemate sign; bNotationFromPosition then writes
  // each move in short notation.
  TChessboard* position = nullptr;
  bool bNotationFromPosition = false;
};

class TVariant {
 public:
  std::string m_wsName;  // also the key under which the problem keeps it
  std::vector<TVariantMove> m_vMoves;

  // Fills the variant from its text form: "{name}" then the moves, each
  // optionally followed by "[comment]". With bTranslateName a main-variant
  // name of any language becomes the current language's. Throws the
  // ChessException of a move it cannot read; the variant is then unchanged.
  void Parse(const std::string& text, bool bTranslateName);

  // The text form.
  std::string ToText(const TVariantTextOptions& options) const;

  // Takes the moves with the figures of a transform of the start position,
  // their texts keeping figure letter, capture sign and promotion. Castling
  // has no image, nor has a move whose figure or target leaves the board: the
  // variant is cut before the first of them, and false says so.
  bool MoveSquares(const TSquareMap& map);
  // Mirrors the moves left to right (files a-h exchanged), for the mirror
  // image of a problem; cut before the first castling, as MoveSquares.
  bool MirrorFiles();
  // How many of the moves, from the first, still fit the start position:
  // each made by a figure of the side to move of the kind its text names,
  // and played from the position the moves before it reached. Moves beyond
  // the stipulation's plies are taken as they stand. A start position that
  // cannot be played from (bPlayable false: an impossible position while it
  // is being set up) has only the first move looked at, on the board alone
  // (CouldBeMadeOnItsBoard). With
  // reached: the position after the last move when every move was played
  // from the start, else null.
  size_t CountFittingMoves(TChessboard& start, bool bPlayable, TChessboard** reached = nullptr) const;
  // Equal names (with bCompareName), and move by move the same texts and
  // comments.
  bool EqualTexts(const TVariant& other, bool bCompareName) const;
};

// A stored move judged in a position that cannot be played from (one being
// set up, one a transform left impossible): a move its figure could make on
// that board, checks left aside, onto no figure of its own colour.
bool CouldBeMadeOnItsBoard(const TChessboard& position, const TMove& move);

// The English main-variant name, which the problem files carry.
extern const std::string ENGLISH_MAIN_VARIANT;
// The main-variant name in the current language.
const std::string& MainVariantName();
// The main-variant name in a language: 0 Polish, 2 Ukrainian, else English.
const std::string& MainVariantNameIn(int language);
// True when the name is the main-variant name of any language.
bool IsMainVariantName(const std::string& name);

// Reads the next move token of a variant text from cursor (advanced past
// it): the token up to the next blank, and the comment when a "[" ends the
// token. False at the end of the text or of its line.
bool ReadVariantToken(const char*& cursor, std::string& token, std::string& comment);

// The variants block of the bracketed problem text, empty without variants.
std::string WriteVariantsSection(const std::map<std::string, TVariant>& variants, uint8_t nameMode);

// How many of the variant's moves, from its first, agree with the line that
// led from the start position to the position and then with the moves that
// follow it in the window's history (history is walked from its last entry
// to its first).
uint16_t CountVariantMatch(const TChessboard* position, std::span<const TMove> history, const TVariant& variant);

// The main variant of a problem read from a file carries the name of the
// language the file was written in; the window shows it under the current
// language's name.

// When the variants hold none under the current language's main-variant name,
// the first found under the Polish, English or Ukrainian name moves there.
void TranslateMainVariantName(std::map<std::string, TVariant>& variants);
