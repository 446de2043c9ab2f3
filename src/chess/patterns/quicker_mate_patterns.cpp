// The board tests of the quicker-mate probe's endgame patterns: a white move
// after which every black reply is mated within 13 plies, the kings'
// opposition, the white moves that keep a mate threat, captures that
// threaten mate, and the queen promotions of a seventh-rank pawn.

#include <algorithm>

#include "board/chessboard.h"
#include "board/record/figure_guards.h"
#include "board/record/material_counts.h"
#include "board/record/search_data.h"
#include "board/squares/geometry.h"

namespace {

bool KeepsMateThreat(const TChessboard& position, const TMove& move, TChessboard& child);
bool CouldWhiteTakeBlackQueen(const TChessboard& board);

}  // namespace

bool TChessboard::DoesWhiteMoveForceMateWithin13Plies(const TMove& move) {
  TMove played = move;
  TChessboard& child = CopyToChildSlot(*this);
  if (child.MakeWhiteMove(played) != MM_MADE) return false;
  return SweepBlackReplies(
      child, [](TChessboard& reply, const TMove&) { return reply.FindMateByIterativeDeepeningUpTo13Plies(); });
}

uint8_t TChessboard::GetSquareBetweenKingsInOpposition() const {
  const int white = m_WhiteKing.Square(), black = m_BlackKing.Square();
  const bool bFile = FileDistance(white, black) == 0 && RankDistance(white, black) == 2;
  const bool bRank = RankDistance(white, black) == 0 && FileDistance(white, black) == 2;
  return bFile || bRank ? uint8_t((white + black) / 2) : 0;
}

bool TChessboard::HasWhiteKingOppositionMoveForcingMate() {
  const int king = m_WhiteKing.Square(), black = m_BlackKing.Square();
  if (SquareDistance(king, black) > 3) return false;
  TMove steps[MAX_FIGURE_MOVES];
  const uint8_t count = GenerateWhiteFigureMoves(king, steps);
  for (uint8_t i = 0; i < count; ++i) {
    const int to = steps[i].m_To;
    const bool bOpposition = (FileDistance(to, black) == 0 && RankDistance(to, black) == 2) ||
                             (RankDistance(to, black) == 0 && FileDistance(to, black) == 2);
    if (bOpposition && DoesWhiteMoveForceMateWithin13Plies(steps[i])) return true;
  }
  return false;
}

uint8_t TChessboard::ListWhiteMovesKeepingMateThreat(TMove* list) {
  TMove moves[SIDE_MOVE_LIST_SIZE];
  const uint8_t count = GenerateWhiteMoveList(*this, moves);
  uint8_t written = 0;
  for (uint8_t i = 0; i < count; ++i) {
    TChessboard& child = CopyToChildSlot(*this);
    if (child.MakeWhiteMove(moves[i]) != MM_MADE) continue;
    if (child.m_BlackKingChecker != CHECKER_NONE || KeepsMateThreat(*this, moves[i], child) ||
        (child.m_nMoves > 2 && child.PassesMaterialGate(moves[i], *this)))
      list[written++] = moves[i];
  }
  return written;
}

namespace {

// Steps of the quicker-mate patterns and the forcing moves.
// After the white move (child, Black to move): the threat that fits the
// capture. A quiet move, or one while Black has many figures or White no
// heavy one, must threaten mate in one; a capture that Black can answer by
// taking back, or a small capture that let a black queen go, too; any other
// capture may threaten mate within three plies.
bool KeepsMateThreat(const TChessboard& position, const TMove& move, TChessboard& child) {
  const TFigureCode captured = move.IsPass() ? EMPTY : position.m_Board[move.m_To];
  const bool bPlain = captured == EMPTY || CountHeavyFigures(position.m_aFigureCounts, WHITE) == 0 ||
                      CountOfficers(position.m_aFigureCounts, BLACK) > 4;
  if (bPlain) return child.DoesWhiteThreatenMateInOne2();
  if (FigureValue(captured) <= 3 && position.m_aFigureCounts[FC_BLACK_QUEENS] && CouldWhiteTakeBlackQueen(position))
    return child.DoesWhiteThreatenMateInOne2();
  if (child.CanBlackTakeOnSquare(move.m_To)) return child.DoesWhiteThreatenMateInOne2();
  return child.DoesWhiteThreatenMateAfterBlackPass();
}

bool CouldWhiteTakeBlackQueen(const TChessboard& board) {
  TChessboard& position = const_cast<TChessboard&>(board);
  for (int square = 0; square < 64; ++square)
    if (board.m_Board[square] == BLACK_QUEEN && position.CanWhiteTakeOnSquare(square)) return true;
  return false;
}

}  // namespace

// The material fall-back of a quiet candidate (this: Black to move after the
// move, before: the position it was played in): White ahead on material, the
// black king with no more flights than the move's capture earns, no white
// figure hanging, and Black with a safe move after a White pass exactly when
// its king has a flight.
bool TChessboard::PassesMaterialGate(const TMove& move, const TChessboard& before) {
  if (CountMaterialPoints(m_aFigureCounts, WHITE) <= CountMaterialPoints(m_aFigureCounts, BLACK)) return false;
  const int flights = CountBlackKingFlightSquaresKingLifted();
  const TFigureCode captured = move.IsPass() ? EMPTY : before.m_Board[move.m_To];
  const int credit = captured == EMPTY ? 0
                     : captured != BLACK_PAWN ? 1
                                              : DoesWhiteFigureStopBlackPromotion(move.m_To) ? 1 : 0;
  if (flights > credit || FindHangingWhiteFigure() >= 0) return false;
  return HasBlackSafeMoveAfterWhitePass() == (flights != 0);
}

uint8_t TChessboard::AppendWhiteCapturesOnSquareThreateningMate(int target, uint8_t count, TMove* list) {
  if (m_WhiteKingChecker != CHECKER_NONE && m_WhiteKingChecker != target) return count;
  uint8_t attackers[32];
  const uint8_t found = ListWhiteAttackersOfSquare<King, SkipPinned, NoXRay>(FileOf(target), RankOf(target), attackers);
  const uint8_t given = count;
  for (uint8_t i = 0; i < found; ++i) {
    const int from = attackers[i];
    const TFigureCode capturer = m_Board[from];
    const uint8_t promotion = capturer == WHITE_PAWN && RankOf(target) == 7 ? QUEEN : 0;
    TMove move{TSquare(from), TSquare(target), promotion, 0};
    if (std::any_of(list, list + given, [&](const TMove& listed) { return listed.IsSameMove(move); })) continue;
    TChessboard& child = CopyToChildSlot(*this);
    if (child.MakeWhiteMove(move) != MM_MADE) continue;
    // The king and the pawns take without a look at the recapture.
    const bool bOfficer = capturer != WHITE_KING && capturer != WHITE_PAWN;
    if (bOfficer && child.CanBlackTakeOnSquare(target)) continue;
    if (child.DoesWhiteThreatenMateAfterBlackPass()) list[count++] = move;
  }
  return count;
}

uint8_t TChessboard::GenerateWhitePawnQueenPromotions(TMove* list, int pawn) const {
  const uint8_t checker = m_WhiteKingChecker;
  const bool bSingleCheck = checker < 64;
  uint8_t count = 0;
  auto add = [&](int to) { list[count++] = TMove{TSquare(pawn), TSquare(to), QUEEN, 0}; };
  const int push = pawn + 8;
  if (m_Board[push] == EMPTY && !IsFigurePinnedForMove<WHITE>(pawn, push) &&
      (checker == CHECKER_NONE || (bSingleCheck && IsSquareBetween(push, m_WhiteKing.Square(), checker))))
    add(push);
  for (const int to : {pawn + 7, pawn + 9}) {
    if (FileDistance(pawn, to) != 1 || !IsBlack(m_Board[to]) || IsFigurePinnedForMove<WHITE>(pawn, to)) continue;
    if (checker == CHECKER_NONE || checker == to) add(to);
  }
  return count;
}
