// Black pawns in the defence screening. The listed pawns White could take
// are looked at again after every reply: one the reply made safe moves the
// reply forward, one it exposed moves it back. A reply that moves a pawn is
// scored by its race to the 1st rank, its advance to the 2nd rank (a knight
// fork on the promotion square, a pawn White can no longer win under the
// save-queen heuristic), a step away from its king, a double step, the long
// diagonal and an answer to a white king move.

#include <optional>

#include "board/record/material_counts.h"
#include "board/record/search_data.h"
#include "board/squares/geometry.h"
#include "search/screening/scores/reply_score_stages.h"

namespace screening {
namespace {

constexpr uint8_t SECOND_RANK = 1;
constexpr uint8_t PROMOTION_RANK = 0;
constexpr int DOUBLE_STEP = 16;
constexpr uint16_t LATE_LINE_PLIES = 25;
constexpr int FEW_OFFICERS = 3;
constexpr uint8_t ROOMY_FLIGHTS = 3;
constexpr uint8_t ANSWER_OFFICERS = 3;
constexpr int SAVED_PAWN_BONUS = 7;

enum TCaptureValue : uint8_t { NOT_CAPTURABLE = 0, CAPTURABLE = 1, CAPTURABLE_SAFELY = 2 };

// How well White can take on the pawn's square after the reply.
uint8_t CaptureValue(const TScreeningState& state, TChessboard& child, int square) {
  if (!CanWhiteCaptureOnSquareByRuleW(child, square)) return NOT_CAPTURABLE;
  if (child.CanWhiteCaptureOnSquareSafely(FileOf(square), RankOf(square))) return CAPTURABLE_SAFELY;
  return state.values.bBlackCounterplay ? NOT_CAPTURABLE : CAPTURABLE;
}

bool HasWhiteFigureBesidePromotionSquare(const TChessboard& position, int promotion) {
  const int file = FileOf(promotion);
  for (const int side : {file - 1, file + 1})
    if (IsOnBoard(side, PROMOTION_RANK) && IsWhite(position.m_Board[MakeSquare(side, PROMOTION_RANK)])) return true;
  return false;
}

// Step 6: a 2nd-rank pawn White cannot take whose promotion square the reply
// brings under Black's guard, while White would take a queen there.
bool DoesReplyGuardPromotionSquare(const TScreeningState& state, TChessboard& child, int pawn) {
  TChessboard& node = state.node;
  if (RankOf(pawn) != SECOND_RANK) return false;
  const int promotion = pawn - 8, file = FileOf(promotion);
  if (HasWhiteFigureBesidePromotionSquare(node, promotion)) return false;
  if (node.m_Board[promotion] != EMPTY || child.m_Board[promotion] != EMPTY) return false;
  return node.CanWhiteTakeOnSquareWithFigureLifted(file, PROMOTION_RANK, pawn) &&
         !node.CanBlackCaptureOnSquareAfterLiftingFigure(file, PROMOTION_RANK, pawn) &&
         child.CanBlackCaptureOnSquareAfterLiftingFigure(file, PROMOTION_RANK, pawn);
}

void ScoreListedPawn(const TScreeningState& state, TScreenedReply& reply, int index) {
  TChessboard& child = reply.child;
  const TScreenedNode& values = state.values;
  int pawn = values.BlackPawnsA.m_aSquares[index];
  if (reply.move.m_From == pawn) {
    if (RankOf(reply.move.m_To) == PROMOTION_RANK) return;
    pawn = reply.move.m_To;
  }
  const uint8_t value = CaptureValue(state, child, pawn);
  reply.nScoreMinor += int16_t(2 * (int(value) - int(values.BlackPawnFlags[index])));
  if (reply.nMovingFigure == BLACK_PAWN) return;
  const int front = pawn - 8;
  const bool bBlockedBefore = state.node.m_Board[front] != EMPTY, bBlockedAfter = child.m_Board[front] != EMPTY;
  reply.nScoreMinor += int16_t(2 * (int(bBlockedAfter) - int(bBlockedBefore)));
  if (value != NOT_CAPTURABLE) return;
  if (child.m_nMoves < LATE_LINE_PLIES && Material(child, WHITE) <= Material(child, BLACK)) return;
  if (DoesReplyGuardPromotionSquare(state, child, pawn)) reply.nScoreMinor -= 2;
}

// --- Pawn replies ----------------------------------------------------------

// A white figure or a black pawn below the destination stops the pawn's run.
bool IsPawnPathBlocked(const TChessboard& child, int to) {
  for (int square = to - 8; square >= 0; square -= 8) {
    const TFigureCode code = child.m_Board[square];
    if (IsWhite(code) || code == BLACK_PAWN) return true;
  }
  return false;
}

bool HasListedPawnBelowRank(const TScreenedNode& values, int rank) {
  const TSquareSet& pawns = values.BlackPawnsB.m_nCount != 0 ? values.BlackPawnsB : values.BlackPawnsA;
  for (int i = 0; i < pawns.m_nCount; ++i)
    if (RankOf(pawns.m_aSquares[i]) < rank) return true;
  return false;
}

// The save-queen heuristic: a 2nd-rank pawn White cannot win, guarded, whose
// promotion square a guarded black figure covers, is a strong defence.
void ScoreSavedPawn(const TScreeningState& state, TScreenedReply& reply, std::optional<bool> bDefended) {
  if (!(state.node.m_SpecialHeuristics & SH_SAVEQUEENROOK)) return;
  TChessboard& child = reply.child;
  const int to = reply.move.m_To, promotion = to - 8;
  if (child.CanWhiteWinFigureOnSquare(to) != NO_SQUARE) return;
  if (!bDefended) bDefended = child.IsSquareAttackedByBlack(FileOf(to), RankOf(to));
  if (!*bDefended && child.CanSoleWhiteQueenAttackKingLineAndSquare(FileOf(to), RankOf(to))) return;
  uint8_t guards[16];
  const uint8_t count =
      child.ListBlackAttackersOfSquare<NoKing, MarkPinned, NoXRay>(FileOf(promotion), RankOf(promotion), guards);
  for (int i = 0; i < count; ++i) {
    const int guard = guards[i] & ~(ATTACKER_PINNED | ATTACKER_XRAY);
    if (child.IsSquareAttackedByBlack(FileOf(guard), RankOf(guard))) {
      reply.nScoreMajor -= SAVED_PAWN_BONUS;
      return;
    }
  }
}

// The advance to the 2nd rank when the quick searches are not deepened.
void ScoreAdvanceToSecondRank(const TScreeningState& state, TScreenedReply& reply) {
  const TChessboard& node = state.node;
  TChessboard& child = reply.child;
  const TScreenedNode& values = state.values;
  const int to = reply.move.m_To, promotion = to - 8;
  const int file = FileOf(to);
  const bool bPawnAttacked = child.IsSquareAttackedByWhite(file, SECOND_RANK);
  std::optional<bool> bDefended;
  bool bLost = false;
  if (bPawnAttacked) {
    bDefended = child.IsSquareAttackedByBlack(file, SECOND_RANK);
    bLost = !*bDefended;
  }
  const bool bPromotionAttacked = child.IsSquareAttackedByWhiteWithSquareEmptied(file, PROMOTION_RANK, to);
  bLost = bLost || (bPromotionAttacked && !child.IsSquareAttackedByBlackWithSquareEmptied(file, PROMOTION_RANK, to));
  if (!bLost) {
    const bool bEdgeHeld = CountWhiteOfficers(child) <= 1 &&
                           (node.m_SpecialHeuristics & (SH_KEEPKINGONTHEEDGE | SH_KEEPKINGWITHINEXTEDGE));
    const uint8_t fork = !values.bHorizonWithin14 && !HasWhiteFigureBesidePromotionSquare(node, promotion) && !bEdgeHeld
                             ? child.TestKnightForkFromSquare(promotion)
                             : 0;
    if (fork != 0) {
      reply.nScoreMajor += int16_t(fork - 1);
    } else {
      reply.nScoreMinor -= node.m_aFigureCounts[FC_BLACK_QUEENS] != 0 ? 3 : 6;
      if (bPawnAttacked || bPromotionAttacked) reply.nScoreMinor += 1;
    }
  }
  if (!values.bHorizonWithin14) ScoreSavedPawn(state, reply, bDefended);
}

// Step 1: the pawn's race to the 1st rank, when it can get there in time.
void ScorePawnRace(const TScreeningState& state, TScreenedReply& reply) {
  const TChessboard& node = state.node;
  TChessboard& child = reply.child;
  const TScreenedNode& values = state.values;
  const int from = reply.move.m_From, to = reply.move.m_To, file = FileOf(to), rank = RankOf(to);
  if (rank == PROMOTION_RANK || rank + 1 > child.m_nMoves / 2) return;
  if (!values.bBlackPawnPlay && IsPawnPathBlocked(child, to)) {
    if (values.nBlackOfficers + values.nWhiteOfficers < FEW_OFFICERS) reply.nScoreMinor += 4;
    return;
  }
  const int promotion = to - 8;
  if (node.m_wFlags & F_QUICK_SEARCH_DEEPER) {
    if (!values.bHorizonWithin14 && values.bBlackPawnPlay && HasListedPawnBelowRank(values, rank))
      reply.nScoreMinor -= 3;
    else
      reply.nScoreMajor -= 1;
    if (from - to == DOUBLE_STEP) reply.nScoreMinor -= 1;
    if (rank != SECOND_RANK) return;
    reply.nScoreMinor -= 2;
    if (!values.bHorizonWithin14 && node.m_Board[promotion] == EMPTY && child.IsSquareAttackedByBlack(file, rank) &&
        child.IsSquareAttackedByBlack(file, PROMOTION_RANK))
      reply.nScoreMajor -= 4;
    return;
  }
  reply.nScoreMinor -= rank <= 2 ? 2 : 1;
  if (rank == SECOND_RANK && node.m_Board[promotion] == EMPTY)
    ScoreAdvanceToSecondRank(state, reply);
  else if (!values.bHorizonWithin14 && child.EvaluateBlackPawnThreat(file, rank) != 0)
    reply.nScoreMinor -= 1;
}

// Step 3: a pawn that leaves its king's side gives the king air, or loses
// the king a guard.
void ScoreStepFromKing(const TScreeningState& state, TScreenedReply& reply) {
  TChessboard& node = state.node;
  TChessboard& child = reply.child;
  const TScreenedNode& values = state.values;
  const int from = reply.move.m_From, to = reply.move.m_To, king = node.m_BlackKing.Square();
  if (SquareDistance(from, king) != 1 || SquareDistance(to, king) == 1) return;
  if (child.IsSquareAttackedByWhite(FileOf(from), RankOf(from))) return;
  if (!values.bHorizonWithin8 && Material(child, BLACK) > Material(child, WHITE) &&
      int(child.IsBlackMaterialAboveFourThirdsOfWhite()) + values.nBlackKingFlights >= ROOMY_FLIGHTS) {
    reply.nScoreMinor -= 1;
    return;
  }
  reply.nScoreMajor -= 1;
  if (!node.HasBlackKingFlightSquareFrom(node.m_BlackKing.m_File, node.m_BlackKing.m_Rank)) reply.nScoreMajor -= 1;
}

}  // namespace

void ScoreListedPawns(TScreeningState& state, TScreenedReply& reply) {
  const TScreenedNode& values = state.values;
  if (values.BlackPawnsA.m_nCount == 0 || !values.bPawnListsByCapture) return;
  for (int index = 0; index < values.BlackPawnsA.m_nCount; ++index) ScoreListedPawn(state, reply, index);
}

void ScorePawnReply(TScreeningState& state, TScreenedReply& reply) {
  TChessboard& node = state.node;
  const TScreenedNode& values = state.values;
  const int from = reply.move.m_From, to = reply.move.m_To;
  ScorePawnRace(state, reply);
  ScoreStepFromKing(state, reply);
  if (from - to == DOUBLE_STEP && !values.bBlackPawnPlay && node.IsInQuickMode()) reply.nScoreMinor += 2;
  if ((node.m_wFlags & F_ROOT_PREPARATION_MARK) && FileOf(to) == RankOf(to)) reply.nScoreMajor -= 1;
  const uint8_t* counts = node.m_aFigureCounts;
  if (node.m_LastMove.m_To == node.m_WhiteKing.Square() && CountOfficers(counts, WHITE) >= ANSWER_OFFICERS &&
      CountOfficers(counts, BLACK) >= ANSWER_OFFICERS)
    reply.nScoreMinor += 1;
}

}  // namespace screening
