#pragma once
// Moves: the four-byte TMove and its lists, square names, moves as text in
// full notation, the figure letters, the writers of generated moves, and the
// forms of the move makers.

#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "board/types.h"

// TMove: four bytes, from square, to square, promotion byte and priority.
// A move whose from and to squares are equal is a pass; the search writes a
// pass as the passing side's king square twice. Castling is the king's move of
// two files; an en-passant capture is a pawn's diagonal move onto an empty
// square. Move lists are plain arrays of TMove owned by the caller.
//
// The promotion byte:
//   bits 0-4  the promoted kind (0 none, 12 queen, 8 rook, 4 bishop, 16 knight)
//   bit 5     the pattern evaluator's mark on a black reply, read by
//             MakeBlackMove when the reply is played
//   bit 6     on a white first move: the root preparation's mark of an
//             interference move (a square where black lines cross)
//   bit 7     on a black reply: the pattern evaluator's mark, read by the
//             special-heuristic cuts of the white node; on a white first
//             move: the root preparation's mark of a move that leaves Black
//             at most one answer
// Move identity (IsSameMove, the duplicate tests of every candidate list)
// compares from, to and the promoted kind only: marks and priority take no
// part.
constexpr uint8_t PROMOTION_KIND_MASK = 0x1F;
constexpr uint8_t PROMOTION_MARK_EVALUATED = 0x20;
constexpr uint8_t PROMOTION_MARK_REPLY = 0x80;  // on a black reply
constexpr uint8_t PROMOTION_MARK_ROOT = 0x80;   // on a white first move
constexpr uint8_t PROMOTION_MARK_INTERFERENCE = 0x40;  // on a white first move

// TMove::m_Priority of a move dropped from its list.
constexpr int8_t MOVE_DROPPED = 127;

// The most moves a list of a whole side holds; the legality filters stage
// their result in a buffer of this size.
constexpr int MAX_SIDE_MOVES = 248;
// Room of a candidate list of the forced-mate search: its appenders stop
// when it is full.
constexpr int CANDIDATE_LIST_SIZE = 255;
// The most moves one figure has: a queen in the centre of an empty board.
constexpr int MAX_FIGURE_MOVES = 27;
// The most checking moves one figure is given: its direct checks and its
// discovered checks are both among its moves, and the two lists may repeat a move.
constexpr int MAX_FIGURE_CHECKS = 2 * MAX_FIGURE_MOVES;

// The most moves of one side that end on one square: eight knight squares,
// eight lines (a pawn capturing along one with its four promotions), the king.
constexpr int MAX_WHITE_MOVES_ONTO_SQUARE = 25;

struct TMove {
  TSquare m_From;
  TSquare m_To;
  uint8_t m_Promotion;  // promoted kind in the low five bits, marks above
  int8_t m_Priority;    // written by the move filters; 0 for a parsed move

  uint8_t PromotedKind() const { return m_Promotion & PROMOTION_KIND_MASK; }
  bool IsPass() const { return m_From == m_To; }
  bool IsSameMove(const TMove& other) const {
    return m_From == other.m_From && m_To == other.m_To && PromotedKind() == other.PromotedKind();
  }
};
static_assert(sizeof(TMove) == 4);

// The index of the move among the first count moves of the list (move
// identity), -1 when it is not there.
inline int IndexOfSameMove(const TMove* pMoves, int count, const TMove& move) {
  for (int i = 0; i < count; ++i)
    if (pMoves[i].IsSameMove(move)) return i;
  return -1;
}

inline bool IsMoveAmong(const TMove* pMoves, int count, const TMove& move) {
  return IndexOfSameMove(pMoves, count, move) >= 0;
}

// A move with a mark, as node analysis and the defence screens keep them: the
// four move bytes and one flag byte. The pair read back from it is the move's
// from square and the flag (a key-line slider's square and its mark; the
// record of the move with every byte 255 and flag 0 reads as no square).
struct TMoveWithFlag {
  TMove m_Move;
  uint8_t m_Flag;
};
static_assert(sizeof(TMoveWithFlag) == 5);
struct TSquareAndFlag {
  TSquare m_Square;
  uint8_t m_Flag;
};
constexpr TMoveWithFlag MakeMoveWithFlag(const TMove& move, uint8_t flag) { return {move, flag}; }
constexpr TSquareAndFlag GetFromSquareAndFlag(const TMoveWithFlag& record) {
  return {record.m_Move.m_From, record.m_Flag};
}

// Comparators for the C library sort over TMove arrays. By score: rising by
// the priority read without sign, so 0..127 come first and the negative
// scores (-128..-1) after them. By signed score: rising by the signed priority.
int CompareMovesByScore(const void* first, const void* second);
int CompareMovesBySignedScore(const void* first, const void* second);

// Ordering predicate for the standard algorithms: rising signed priority.
inline bool MoveScoreLess(const TMove& first, const TMove& second) {
  return first.m_Priority < second.m_Priority;
}

// Sorts moves by `less` keeping equal ones in list order, as std::stable_sort
// does, but without its heap buffer: the searches sort short lists at every
// node, where taking and giving back that buffer costs more than the sort.
// Short lists are sorted by insertion, long ones by the standard sort.
template <class TLess>
void StableSortMoves(TMove* first, TMove* last, TLess less) {
  constexpr std::ptrdiff_t INSERTION_MAX = 64;
  if (last - first > INSERTION_MAX) {
    std::stable_sort(first, last, less);
    return;
  }
  for (TMove* next = first; next != last; ++next) {
    const TMove move = *next;
    TMove* hole = next;
    for (; hole != first && less(move, hole[-1]); --hole) *hole = hole[-1];
    *hole = move;
  }
}
// The comparison passed as a lambda, not as the function's address, so that
// the sort's instance compares inline.
inline void StableSortMoves(TMove* first, TMove* last) {
  StableSortMoves(first, last, [](const TMove& a, const TMove& b) { return MoveScoreLess(a, b); });
}

// Square names: "e4" and "E4" name square 28 (file + 8 * rank, a1 = 0).
// The square named by the first two characters (a letter a-h in either case,
// a digit 1-8; the rest is ignored). Throws the std::string
// "Error in String2Square() " followed by the whole text otherwise.
int String2Square(std::string_view text);
// "A1" .. "H8" for a square 0..63; the fallback (or "" without one) for any
// value with bit 6 or 7 set.
std::string Square2String(unsigned square, const char* fallback = nullptr);

// Moves in full notation: an optional figure letter, the from square, '-' for
// a move or ':' for a capture, the to square and, for a promotion, the letter
// of the new figure ("Ng1-f3", "e4:d5", "e7-e8Q"); castling is "0-0" or
// "0-0-0" and a pass is "-".

// Room for the longest move text and its terminating zero.
constexpr int MOVE_TEXT_SIZE = 7;

struct TMoveWithText {
  TMove m_Move;
  std::string m_Text;
};

// Writes the text of a move made by `figure` into buffer (MOVE_TEXT_SIZE
// characters) and returns it; a square off the board gives "".
char* Move2String(const TMove& move, char* buffer, TFigureCode figure, bool bCapture);

// Reads a move in full notation for the given side; the priority byte is 0.
// Throws ChessException "Empty string", "Improper string length" or "Improper
// full description of move", and the text of FigureLetterToKind for an
// unknown promotion letter.
TMove String2Move(std::string_view text, bool bWhite);

// Figure letters: the English letters of the precalculated data and the
// regression tests, and the letters of both languages that problem texts, move
// notation and sort indications read.

namespace figure_letters_detail {

inline constexpr char kLetters[] = "KQRBNP";
inline constexpr TFigureCode kKinds[] = {KING, QUEEN, ROOK, BISHOP, KNIGHT, PAWN};

constexpr char ToLower(char letter) { return static_cast<char>(letter - 'A' + 'a'); }

}  // namespace figure_letters_detail

// Letter to figure code: K Q R B N P to the white codes, k q r b n p to the
// black ones, every other byte to 0.
inline constexpr std::array<TFigureCode, 256> g_abLetterToFigure = [] {
  using namespace figure_letters_detail;
  std::array<TFigureCode, 256> codes{};
  for (int i = 0; i < 6; ++i) {
    codes[static_cast<uint8_t>(kLetters[i])] = WHITE | kKinds[i];
    codes[static_cast<uint8_t>(ToLower(kLetters[i]))] = BLACK | kKinds[i];
  }
  return codes;
}();

// Figure code to letter: the lower-case letter of the kind (code & 0x3f) when
// bit 7 is set, else the capital; 'e' or 'E' when the kind is none of the six.
inline constexpr std::array<char, 256> g_abFigureToLetter = [] {
  using namespace figure_letters_detail;
  std::array<char, 256> letters{};
  for (int code = 0; code < 256; ++code) {
    char letter = 'E';
    for (int i = 0; i < 6; ++i)
      if ((code & 0x3F) == kKinds[i]) letter = kLetters[i];
    letters[code] = (code & BLACK) ? ToLower(letter) : letter;
  }
  return letters;
}();

// The letter of a figure kind in the move texts of the board, the pass lists
// and the sort indications: K Q R B N, a blank for a pawn, 'E' for anything
// else.
constexpr char FigureKindLetter(uint8_t kind) {
  switch (kind) {
    case KING: return 'K';
    case QUEEN: return 'Q';
    case ROOK: return 'R';
    case BISHOP: return 'B';
    case KNIGHT: return 'N';
    case PAWN: return ' ';
    default: return 'E';
  }
}

// The figure kind of an English or Polish figure letter, either case:
// K king; P pawn; B or G bishop; R or W rook; Q or H queen; N or S knight.
// Throws the text "Unknown figure letter: " followed by the character (a
// std::string, as the problem-text readers expect) for any other character.
uint8_t FigureLetterToKind(char letter);

// Writing generated moves: from, to and promotion; the priority byte belongs
// to the filters and is left as found.
inline void WriteMove(TMove*& out, int from, int to, uint8_t promotion = 0) {
  out->m_From = static_cast<TSquare>(from);
  out->m_To = static_cast<TSquare>(to);
  out->m_Promotion = promotion;
  ++out;
}

// A pawn move, or its four promotions in the order queen, rook, bishop, knight.
inline void WritePawnMove(TMove*& out, int from, int to, bool promotes) {
  if (!promotes) return WriteMove(out, from, to);
  for (uint8_t kind : {QUEEN, ROOK, BISHOP, KNIGHT}) WriteMove(out, from, to, kind);
}

// The forms of the move makers. Each caller gets the rules of its form; the
// forms share one body per side, the rules a form leaves out switched off at
// compile time.
enum class TWhiteMoveForm : uint8_t {
  Search,      // the searches, board tests, move notation and problem operations
  Control,     // engine control threads and the main window
  NoRegister,  // the mate-in-one tests and a few pattern tests
  ForText,     // solution texts on the last ply
  ForVariant,  // the replay check of a stored variant
};

// Each rule is off unless a form names it.
struct TWhiteMoveRules {
  bool m_bRemoveSeparatedBishop = false;       // one-colour mode 3: the black bishop leaves at the root
  bool m_bSingleQueenMateKingSquare = false;   // SH_SINGLEQUEENMATE keeps the white king on a fixed square
  bool m_bCountPromotedBlackFigures = false;   // m_wFlags2 bits 0-1 follow captures of promoted figures
  bool m_bRefuseBishopsOnlyMaterial = false;   // bishops of one colour cannot mate a bare king
  bool m_bWrongBishopFlag = false;             // m_wFlags2 0x800 after captures
  bool m_bKeepWrongBishopOnPromotion = false;  // a promotion keeps 0x800 only with one bishop and pawns
  bool m_bClearPassRootMark = false;           // an unmarked move clears m_wFlags2 0x4
  bool m_bMaterialRules = false;               // capture rules 1, 2, 4 and the promotion rules
  bool m_bKnightsOnlyEndings = false;          // capture rule 3
  bool m_bClearCutDepth = false;               // the slot's forced-mate cut depth is cleared
};

constexpr TWhiteMoveRules RulesOf(TWhiteMoveForm form) {
  switch (form) {
    case TWhiteMoveForm::Search:
      return {.m_bRemoveSeparatedBishop = true,
              .m_bSingleQueenMateKingSquare = true,
              .m_bCountPromotedBlackFigures = true,
              .m_bRefuseBishopsOnlyMaterial = true,
              .m_bWrongBishopFlag = true,
              .m_bKeepWrongBishopOnPromotion = true,
              .m_bClearPassRootMark = true,
              .m_bMaterialRules = true,
              .m_bKnightsOnlyEndings = true,
              .m_bClearCutDepth = true};
    case TWhiteMoveForm::Control:
      return {.m_bCountPromotedBlackFigures = true,
              .m_bWrongBishopFlag = true,
              .m_bKeepWrongBishopOnPromotion = true,
              .m_bClearPassRootMark = true,
              .m_bMaterialRules = true,
              .m_bClearCutDepth = true};
    case TWhiteMoveForm::NoRegister:
      return {.m_bRemoveSeparatedBishop = true,
              .m_bSingleQueenMateKingSquare = true,
              .m_bRefuseBishopsOnlyMaterial = true};
    case TWhiteMoveForm::ForText:
      return {};
    case TWhiteMoveForm::ForVariant:
      return {.m_bCountPromotedBlackFigures = true, .m_bWrongBishopFlag = true};
  }
  return {};
}

enum class TBlackMoveForm : uint8_t {
  Search,      // the search: honours bKnownLegal, may answer MM_DEFENDS
  Control,     // engine control threads and the main window
  ForVariant,  // the replay check of a stored variant
};

// Each rule is off unless a form names it.
struct TBlackMoveRules {
  bool m_bTrustKnownLegal = false;  // bKnownLegal skips the tests of the king's safety
  bool m_bVerdicts = false;         // MM_DEFENDS: bare-king pawn endings, material cut-offs, fortress
  bool m_bMaterialFlags = false;    // the wrong-bishop and global-register flags
  bool m_bClearCutDepth = false;    // the slot's forced-mate cut depth is cleared
};

constexpr TBlackMoveRules RulesOf(TBlackMoveForm form) {
  switch (form) {
    case TBlackMoveForm::Search:
      return {.m_bTrustKnownLegal = true, .m_bVerdicts = true, .m_bMaterialFlags = true, .m_bClearCutDepth = true};
    case TBlackMoveForm::Control:
      return {.m_bMaterialFlags = true};
    case TBlackMoveForm::ForVariant:
      return {};
  }
  return {};
}
