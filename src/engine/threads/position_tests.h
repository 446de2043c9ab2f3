#pragma once
// What the engine threads ask of positions and move lists outside a search:
// quick checks of a position's squares, white moves given as text, White's
// moves as the engine threads list them, and the lists of Black's-defence
// analysis.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "board/chessboard.h"
#include "board/moves/move.h"
#include "board/types.h"
#include "registers/move_list.h"

// Quick checks of a position's squares.

// A black pawn on the first rank or a white pawn on the eighth: its square,
// 64 when there are several, 255 when there is none.
TSquare FindPawnOnPromotionRank(const TFigureCode* squares);

// White moves given as text in full notation, separated by blanks
// ("Bd1-b3 Bd1-h5").

// The moves of the text in their order; with bRefuseDuplicates a move named
// twice is listed once. Throws the ChessException of a word that is no move.
TMoveList ParseWhiteMoveList(std::string_view text, bool bRefuseDuplicates = false);

// White's moves as the engine threads list them: the check evasions while
// White is in check, else every move of every white figure from a1 to h8.
// Not filtered: the move makers refuse the illegal ones.

// Room for the longest list.
constexpr int WHITE_MOVE_LIST_SIZE = 256;

inline int ListWhiteMoves(const TChessboard& position, TMove* moves) {
  if (position.m_WhiteKingChecker != CHECKER_NONE) return position.GenerateWhiteCheckEvasions(moves);
  int count = 0;
  for (int square = 0; square < 64; ++square) count += position.GenerateWhiteFigureMoves(square, moves + count);
  return count;
}

// The lists that Black's-defence analysis and the mate search from the shown
// position keep: the defences found, each with its text and a flag, and the
// set of ply counts searched.
struct TDefenceEntry {
  TMove m_Move;
  std::string m_Text;
  uint8_t m_nFlag;

  TDefenceEntry(const TMoveWithText& move, uint8_t flag) : m_Move(move.m_Move), m_Text(move.m_Text), m_nFlag(flag) {}
  std::pair<TMove, uint8_t> ToMoveAndFlag() const { return {m_Move, m_nFlag}; }
};

using TDefenceList = std::vector<TDefenceEntry>;

// The first entry with the same move (squares and promotion kind) and flag.
TDefenceList::const_iterator FindDefence(const TDefenceList& list, const TDefenceEntry& entry);
size_t CountUnflaggedDefences(const TDefenceList& list);

// Ply counts that the mate search from the shown position went through.
using TSearchedDepths = std::set<uint16_t>;
// How many of them are deeper than the four shortcut depths 1, 3, 5 and 7.
size_t CountDepthsBeyondShortcuts(const TSearchedDepths& depths);

// A best-looking defence that under-promotes gives way to the same move
// promoting to a queen further down the list (with the same threat flag,
// unless the first follows the threat); the first entry afterwards
// (defence_selection.cpp).
const TChessboard::TDefenceCandidate& PreferQueenPromotion(std::vector<TChessboard::TDefenceCandidate>& candidates);

// Among the best-looking defences that do not follow the threat, the first
// with the most positions searched after it (effort by DefenceKey) changes
// place with the front entry; defences without an effort are not weighed.
// The front entry afterwards (defence_selection.cpp).
const TChessboard::TDefenceCandidate& PreferMostSearchedDefence(std::vector<TChessboard::TDefenceCandidate>& candidates,
                                                                const std::map<uint32_t, int64_t>& effort);

// The answer of the precalculated data for every legal reply
// (defence_selection.cpp), as TChessboard::FindDefenceByGlobalRegister reads
// it: mateLengthAfter gives the stored mate length in plies of the position
// after a reply (0 none, REGISTER_LENGTH_UNKNOWN unknown, NO_REGISTER_ANSWER
// without data for it). REGISTER_LENGTH_UNKNOWN undecided, 0 a reply escapes,
// else the longest mate.
constexpr uint16_t NO_REGISTER_ANSWER = 0xFFFE;
uint16_t FindDefenceByRegisterAnswers(TChessboard& position, std::vector<TMoveWithText>& moves, bool bThorough,
                                      const std::function<uint16_t(const TChessboard& after)>& mateLengthAfter);
