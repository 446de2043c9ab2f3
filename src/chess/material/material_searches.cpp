// The small material searches: whether Black wins material White cannot
// win back within a few plies, whether White wins material into a position
// a leaf test accepts (the held king zone among them), whether every black
// reply lets White win an officer cleanly, and the ordering of black replies
// by what they capture. Children go into the ply slots below the position.

#include <algorithm>
#include <cassert>

#include "board/chessboard.h"
#include "board/record/material_counts.h"
#include "board/record/search_data.h"
#include "board/squares/geometry.h"
#include "platform/scoped_value.h"

namespace {

// What a move of either side gains in the searches' reckoning: the figure
// taken (an en-passant capture takes nothing on the target square) plus the
// promotion figure less the promotionCost.
int MoveGain(const TChessboard& position, const TMove& move, int promotionCost) {
  const int kind = move.PromotedKind();
  return FigureValue(position.m_Board[move.m_To]) + (kind ? g_abFigureValue[kind] - promotionCost : 0);
}

// White's best answer by promotion in the position after Black's move: a
// seventh-rank pawn taking onto the eighth rank (its net gain plus the figure
// taken), or pushing while nothing better has been found.
int GetBestWhitePromotionGain(TChessboard& position) {
  int best = 0;
  for (int square = 48; square < 56; ++square) {
    if (position.m_Board[square] != WHITE_PAWN) continue;
    const int file = FileOf(square);
    for (int side : {-1, +1}) {
      const int target = square + 8 + side;
      const TFigureCode taken = position.m_Board[target];
      if (!IsOnBoard(file + side, 7) || !IsBlack(taken) || taken == BLACK_KING) continue;
      const TPromotionOutcome outcome = position.EvaluateWhitePromotionMove(file, 6, file + side, 7);
      if (outcome.m_bPossible) best = std::max(best, outcome.m_nGain + FigureValue(taken));
    }
    if (position.m_Board[square + 8] == EMPTY && best < 8) {
      const TPromotionOutcome outcome = position.EvaluateWhitePromotionMove(file, 6, file, 7);
      if (outcome.m_bPossible) best = std::max<int>(best, outcome.m_nGain);
    }
  }
  return best;
}

// The leaf test of CanWhiteWinMaterialIntoHeldKingZone. The leaf is a ply
// slot the search owns; the test lifts nothing it does not put back.
bool IsHeldKingZoneLeaf(const TChessboard& position) {
  return const_cast<TChessboard&>(position).IsBlackKingZoneHeldWithOfficersStuck();
}

}  // namespace

uint8_t TChessboard::CanBlackWinMaterialWithinPlies(int plies, int16_t threshold, int16_t balance, TMove* pMoves) {
  assert(plies >= 1 && plies <= m_nMoves);
  TMove moves[MAX_SIDE_MOVES];
  if (!(plies & 1)) {
    // White to move: every white move must leave Black its gain.
    const uint8_t count = GenerateWhiteMovesOrEvasions(moves);
    for (int i = 0; i < count; ++i) {
      TChessboard& child = CopyToNextPly();
      const int gain = MoveGain(*this, moves[i], 1);
      if (child.MakeWhiteMove(moves[i]) != MM_MADE) continue;
      if (!child.CanBlackWinMaterialWithinPlies(plies - 1, threshold, balance - gain, nullptr)) return 0;
    }
    return 1;
  }

  const uint8_t count = GenerateBlackMovesOrEvasions(moves);
  uint8_t written = 0;
  bool anyLegal = false;
  for (int i = 0; i < count; ++i) {
    TMove move = moves[i];
    const int gain = MoveGain(*this, move, 2);
    TChessboard& child = CopyToNextPly();
    const uint8_t made = child.MakeBlackMove(move, false);
    if (made == MM_NOTMADE) continue;
    anyLegal = true;
    if (made == MM_DEFENDS) {
      // The line is lost for White: that is Black's best material answer.
      if (pMoves) pMoves[0] = moves[i];
      return 1;
    }
    bool wins = false;
    if (balance + gain >= threshold) {
      const int counter = std::max<int>(GetBestWhitePromotionGain(child), child.GetBestWhiteCaptureValue());
      wins = balance + gain - counter >= threshold && !child.HasWhiteMatingCheck();
    }
    if (!wins && plies > 1)
      wins = child.CanBlackWinMaterialWithinPlies(plies - 1, threshold, static_cast<int16_t>(balance + gain), nullptr);
    if (!wins) continue;
    if (!pMoves) return 1;
    pMoves[written++] = moves[i];
  }
  if (anyLegal) return written;
  // Mate ends Black's hopes; stalemate counts for Black.
  return m_BlackKingChecker == CHECKER_NONE ? 1 : 0;
}

bool TChessboard::CanWhiteWinMaterialWithinPlies(int plies, int16_t balance) {
  assert(plies >= 1 && plies <= m_nMoves && m_pSearchData->m_pfnWinMaterialTest);
  TMove moves[MAX_SIDE_MOVES];
  if (plies & 1) {
    const uint8_t count = GenerateWhiteMovesOrEvasions(moves);
    for (int i = 0; i < count; ++i) {
      const int gain = MoveGain(*this, moves[i], 2);
      TChessboard& child = CopyToNextPly();
      if (child.MakeWhiteMove(moves[i]) != MM_MADE) continue;
      // A net gain of two pawns after Black's best immediate answer.
      if (balance + gain >= 2) {
        const int answer = std::max<int>(child.GetBestBlackPromotionGain(), child.FindBestBlackCapture().m_nValue);
        if (balance + gain - answer >= 2 && m_pSearchData->m_pfnWinMaterialTest(child)) return true;
      }
      if (plies >= 2 && child.CanWhiteWinMaterialWithinPlies(plies - 1, static_cast<int16_t>(balance + gain)))
        return true;
    }
    return false;
  }

  const uint8_t count = FilterAndOrderBlackMovesByCapture(GenerateBlackMovesOrEvasions(moves), moves);
  bool played = false;
  for (int i = 0; i < count; ++i) {
    const TMove& move = moves[i];
    // Taking a seventh-rank pawn also stops its promotion.
    const bool stopsPawn = RankOf(move.m_To) == 6 && m_Board[move.m_To] == WHITE_PAWN;
    const int loss = stopsPawn ? 2 : FigureValue(m_Board[move.m_To]);
    const int promotion = move.PromotedKind() ? g_abFigureValue[move.PromotedKind()] - 1 : 0;
    TChessboard& child = CopyToNextPly();
    TMove trial = move;
    const uint8_t made = child.MakeBlackMove(trial, false);
    if (made == MM_NOTMADE) continue;
    if (made == MM_DEFENDS) return false;
    played = true;
    if (!child.CanWhiteWinMaterialWithinPlies(plies - 1, static_cast<int16_t>(balance - promotion - loss)))
      return false;
  }
  return played || m_BlackKingChecker != CHECKER_NONE;
}

bool TChessboard::IsBlackKingZoneHeldWithOfficersStuck() {
  return CountWhiteNonPawnFiguresControllingBlackKingZone<NoKing>() >= 3 && !CanBlackOfficerMove();
}

bool TChessboard::CanWhiteWinMaterialIntoHeldKingZone(int16_t balance) {
  if (m_nMoves < 5) return false;
  TScopedValue<bool (*)(const TChessboard&), bool (*)(const TChessboard&)> leafTest(m_pSearchData->m_pfnWinMaterialTest,
                                                                                    &IsHeldKingZoneLeaf);
  return CanWhiteWinMaterialWithinPlies(3, balance);
}

bool TChessboard::DoesEveryBlackReplyLetWhiteWinOfficer() {
  TMove moves[MAX_SIDE_MOVES];
  const uint8_t count = GenerateBlackMovesOrEvasions(moves);
  const int king = m_BlackKing.Square();
  const int whiteFigures = CountFiguresBesidesKing(m_aFigureCounts, WHITE);
  for (int i = 0; i < count; ++i) {
    TMove move = moves[i];
    // A king step toward the edge only helps White.
    if (move.m_From == king && EdgeDistance(move.m_To) < EdgeDistance(king)) continue;
    TChessboard& child = CopyToNextPly();
    const uint8_t made = child.MakeBlackMove(move, false);
    if (made == MM_NOTMADE) continue;
    if (made == MM_DEFENDS || CountFiguresBesidesKing(child.m_aFigureCounts, WHITE) < whiteFigures) return false;
    if (!CountOfficers(child.m_aFigureCounts, BLACK) || !child.CanWhiteWinBlackOfficerCleanly()) return false;
  }
  return true;
}

uint8_t TChessboard::FilterAndOrderBlackMovesByCapture(uint8_t count, TMove* pMoves) {
  count = FilterLegalBlackMoves(pMoves, count);
  for (int i = 0; i < count; ++i) {
    TMove& move = pMoves[i];
    const int score = -FigureValue(m_Board[move.m_To]) - (DoesBlackMoveGiveCheck(move) ? 2 : 0);
    move.m_Priority = static_cast<int8_t>(score);
  }
  StableSortMoves(pMoves, pMoves + count);
  return count;
}
