// Whether the moves of a line match the sort indications of their move
// numbers: the test that chained indications and indications made from
// saved variants need before they order a move.

#include "board/figure_guards.h"
#include "problems/pin_tests.h"
#include "problems/move_notation.h"
#include "problems/sort_indications.h"
#include "registers/placement_pattern.h"

namespace {

uint8_t ChecksGiven(const TChessboard& after) {
  if (after.m_BlackKingChecker == CHECKER_NONE) return 0;
  return after.m_BlackKingChecker == CHECKER_DOUBLE ? 2 : 1;
}

bool IsCapture(const TChessboard& before, const TMove& move) {
  const TFigureCode figure = before.m_Board[move.m_From];
  return before.m_Board[move.m_To] != EMPTY || (KindOf(figure) == PAWN && FileOf(move.m_From) != FileOf(move.m_To));
}

// Whether the black king can take on the square: it stands next to it and
// White does not guard it once the king is off the board.
bool CanBlackKingTake(const TChessboard& after, int square) {
  const int king = after.m_BlackKing.Square();
  if (!AreAdjacentOrEqual(king, square)) return false;
  TChessboard board;
  board = after;
  TLiftedFigure lifted(board, static_cast<TSquare>(king));
  return !board.IsSquareAttackedByWhiteByRays(FileOf(square), RankOf(square));
}

// Whether a black pawn beside a white pawn that just made its double step
// may take it in passing.
bool CanBlackTakeInPassing(const TChessboard& after, const TMove& move) {
  const int to = move.m_To;
  for (int side : {-1, 1}) {
    const int file = FileOf(to) + side;
    if (file < 0 || file > 7 || after.m_Board[MakeSquare(file, RankOf(to))] != BLACK_PAWN) continue;
    const TMove capture{static_cast<TSquare>(MakeSquare(file, RankOf(to))), static_cast<TSquare>(to - 8), 0, 0};
    if (!after.IsBlackEnPassantIllegal(capture)) return true;
  }
  return false;
}

// The figure the move put on its square cannot be taken at once.
bool IsGuarded(const TChessboard& before, const TChessboard& after, const TMove& move) {
  const int to = move.m_To;
  const uint8_t checker = after.m_BlackKingChecker;
  if (checker != CHECKER_NONE && checker != to) return !CanBlackKingTake(after, to);
  if (CanBlackKingTake(after, to) || HasUnpinnedBlackAttacker(after, to)) return false;
  const bool bDoubleStep = before.m_Board[move.m_From] == WHITE_PAWN && RankOf(move.m_From) == 1 && RankOf(to) == 3;
  return !(bDoubleStep && CanBlackTakeInPassing(after, move));
}

}  // namespace

bool TSortIndications::VariantAgreesWithLine(const TVariant& variant, const TChessboard* position, int k) {
  if (k > static_cast<int>(variant.m_vMoves.size())) return false;
  for (int i = k - 1; i >= 0; --i, position = position->m_pParent) {
    if (!position || !position->m_pParent) return false;
    if (!variant.m_vMoves[i].m_Move.IsSameMove(position->m_LastMove)) return false;
  }
  return true;
}

bool TSortIndications::MatchesIndication(const TSortIndication& indication, int number,
                                         const TChessboard& after) const {
  const TChessboard& before = *after.m_pParent;
  const TMove& move = after.m_LastMove;
  if (indication.m_To != move.m_To) return false;
  if (indication.m_From != NO_SQUARE && indication.m_From != move.m_From) return false;
  if (indication.m_Capture != SORT_ANY_CAPTURE && indication.m_Capture != IsCapture(before, move)) return false;
  if (indication.m_Figure != 0 && indication.m_Figure != before.m_Board[move.m_From]) return false;
  if (ChecksGiven(after) < indication.m_Checks) return false;
  if (indication.m_Promotion != 0 && indication.m_Promotion != move.PromotedKind()) return false;
  if (indication.m_bChained && !Match(number, &after)) return false;
  if (indication.m_pSourceVariant && number > 1 &&
      !VariantAgreesWithLine(*indication.m_pSourceVariant, &before, 2 * number - 2))
    return false;
  if (!indication.m_sPattern.empty() && !MatchesFENPlacementPattern(before, indication.m_sPattern)) return false;
  return !indication.m_bGuarded || IsGuarded(before, after, move);
}

bool TSortIndications::Match(int n, const TChessboard* position) const {
  int current = n;
  // Only the numbers below n speak of moves already played.
  for (auto key = m_mapIndications.lower_bound(static_cast<int16_t>(n)); key != m_mapIndications.begin();) {
    --key;
    const int number = key->first;
    if (number == 0) return true;
    for (int ply = 0; ply < 2 * (current - number); ++ply) {
      if (!position) return false;
      position = position->m_pParent;
    }
    current = number;
    if (!position || !position->m_pParent) return false;

    const TSortIndication* matched = nullptr;
    for (int group : {number, 0}) {
      auto indications = m_mapIndications.find(static_cast<int16_t>(group));
      if (indications == m_mapIndications.end()) continue;
      for (const TSortIndication& indication : indications->second)
        if (MatchesIndication(indication, number, *position)) {
          matched = &indication;
          break;
        }
      if (matched) break;
    }
    if (!matched) return false;
    // A pattern without a figure matches every position: only a strong
    // indication may rely on it.
    if (!matched->m_bStrong && !matched->m_sPattern.empty() && CountLetters(matched->m_sPattern) == 0) return false;
  }
  return true;
}
