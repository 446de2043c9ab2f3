// Small mate tests of the sea-snake candidate stages: the bind holds while
// every black move but the key figure's loses at once, so the candidate
// generator settles many positions with short dedicated searches before it
// lists candidates. Here: a short win in which a queen promotion Black cannot
// take counts as won, and whether a white king step off the first rank
// forces mate.

#include <algorithm>

#include "board/record/figure_guards.h"
#include "board/record/search_data.h"
#include "board/squares/geometry.h"

template <int N>
bool TChessboard::HasMateOrSafeQueenPromotion() {
  if constexpr (N == 1) {
    return HasWhiteMateInOneOrSafeQueenPromotion();
  } else {
    if (HasWhiteMateInOne()) return true;
    TMove moves[SIDE_MOVE_LIST_SIZE];
    const uint8_t count = GenerateWhiteMoveList(*this, moves);
    for (uint8_t i = 0; i < count; ++i) {
      TChessboard& child = CopyToNextPly();
      if (child.MakeWhiteMove(moves[i]) != MM_MADE) continue;
      // A new queen Black cannot take decides the ending at once.
      if (moves[i].PromotedKind() == QUEEN && !child.CanBlackTakeNewWhiteFigure(moves[i].m_To)) return true;
      if (m_nMoves <= 1) continue;
      const bool bWins = SweepBlackReplies(
          child, [](TChessboard& reply, const TMove&) { return reply.HasMateOrSafeQueenPromotion<N - 1>(); });
      if (bWins) return true;
    }
    return false;
  }
}

template bool TChessboard::HasMateOrSafeQueenPromotion<1>();
template bool TChessboard::HasMateOrSafeQueenPromotion<2>();
template bool TChessboard::HasMateOrSafeQueenPromotion<3>();
template bool TChessboard::HasMateOrSafeQueenPromotion<4>();

bool TChessboard::CanWhiteKingStepForceMate() {
  // The sea-snake bind is what the king step would break: judge it without.
  const TSpecialHeuristics savedWord = m_SpecialHeuristics;
  const uint32_t savedParams = m_HeurParams;
  m_SpecialHeuristics &= ~SH_SEASNAKE;
  TMove moves[8 + 2];
  const uint8_t count = GenerateWhiteKingMovesUnfiltered(m_WhiteKing.m_File, m_WhiteKing.m_Rank, moves);
  bool bMate = false;
  for (uint8_t i = 0; i < count && !bMate; ++i)
    bMate = moves[i].m_To >= 8 && DoesWhiteMoveForceMateWithin13Plies(moves[i]);
  m_SpecialHeuristics = savedWord;
  m_HeurParams = savedParams;
  return bMate;
}

// After a black promotion: a full mate search of seven plies whose mating
// move the generator plays as its only candidate. The answer goes into the
// temporary register, but a failure only when no screening cut a move short.
bool TChessboard::FindMatingMoveWithinSevenPlies() {
  if (m_nMoves < 7) return FindMateWithShortcutBelow5Plies();
  const uint32_t refusalsBefore = m_pSearchData->m_nHeuristicRefusals;
  TMove moves[SIDE_MOVE_LIST_SIZE];
  const uint8_t count = GenerateWhiteMoveList(*this, moves);
  bool bCut = false;
  for (uint8_t i = 0; i < count; ++i) {
    TChessboard& child = CopyToNextPly();
    if (child.MakeWhiteMove(moves[i]) != MM_MADE) continue;
    TMove replies[SIDE_MOVE_LIST_SIZE];
    uint8_t bScreened = 0;
    const int kept = child.ScreenDefencesReduced<0, 0>(GenerateBlackReplyList(child, replies), replies, &bScreened);
    if (kept < 0) {
      bCut = true;
      continue;
    }
    bool bFailed = false, bTested = false;
    for (int r = 0; r < kept && !bFailed; ++r) {
      TChessboard& reply = child.CopyToNextPly();
      const uint8_t made = reply.MakeBlackMove(replies[r], false);
      if (made == MM_NOTMADE) continue;
      bTested = true;
      bFailed = made != MM_MADE || !reply.FindMateWithShortcutBelow5Plies();
    }
    const bool bMates = bTested || bScreened ? !bFailed : child.m_BlackKingChecker != CHECKER_NONE;
    if (!bMates) continue;
    StoreShortSearchResult(7, true, refusalsBefore);
    m_pSearchData->m_KeyMove = moves[i];
    return true;
  }
  if (!bCut) StoreShortSearchResult(7, false, refusalsBefore);
  return false;
}

bool TChessboard::DoesWhiteMoveForceMateWithin13Plies2(TMove move) {
  TChessboard& child = CopyToNextPly();
  if (child.MakeWhiteMove(move) != MM_MADE) return false;
  TMove replies[SIDE_MOVE_LIST_SIZE];
  const uint8_t count = GenerateBlackReplyList(child, replies);
  bool bPlayed = false;
  for (auto [reply, played, made] : PlayedBlackReplies(child, count, replies)) {
    if (made != MM_MADE) return false;
    bPlayed = true;
    bool bMate;
    if (played.PromotedKind()) {
      // Against a fresh black figure the edge and promotion rules would
      // prune the very lines that win: search with the king held surrounded.
      const TSpecialHeuristics surrounded =
          (reply.m_SpecialHeuristics &
           ~(SH_KEEPKINGONTHEEDGE | SH_DONTLETPROMOTEDQUEENMOVE | SH_DONTLETPROMOTEDFIGUREMOVE)) |
          SH_ASSERTBLACKKINGSURROUNDED;
      const THeuristicsScope held(reply, surrounded);
      bMate = reply.FindMateByIterativeDeepeningUpTo13Plies();
    } else {
      bMate = reply.FindMateByIterativeDeepeningUpTo13Plies();
    }
    if (!bMate) return false;
  }
  return bPlayed || child.m_BlackKingChecker != CHECKER_NONE;
}

uint8_t TChessboard::AppendQuietThreatMovesOfWhiteFigure(int square, uint8_t count, TMove* pMoves) {
  TMove moves[MAX_SIDE_MOVES];
  const uint8_t generated = GenerateWhiteFigureMoves(square, moves);
  for (uint8_t i = 0; i < generated; ++i) {
    TChessboard& child = CopyToNextPly();
    TMove move = moves[i];
    if (child.MakeWhiteMove(move) != MM_MADE || child.m_BlackKingChecker != CHECKER_NONE) continue;
    if (child.CanBlackTakeMovedWhiteFigure(moves[i])) continue;
    TChessboard& pass = child.CopyToNextPly();
    if (!pass.MakeBlackNullMove() || !pass.HasMateWithinThreePliesCapped()) continue;
    const bool bListed =
        std::any_of(pMoves, pMoves + count, [&](const TMove& listed) { return listed.IsSameMove(moves[i]); });
    if (!bListed) pMoves[count++] = moves[i];
  }
  return count;
}

// Black to move after the white move: the moved figure can be taken, by the
// king, by another black figure, or en passant after a pawn's double step.
bool TChessboard::CanBlackTakeMovedWhiteFigure(const TMove& move) {
  const int to = move.m_To;
  const int file = FileOf(to), rank = RankOf(to);
  if (SquareDistance(to, m_BlackKing.Square()) <= 1) {
    TEmptiedSquare lifted(*this, m_BlackKing.Square());
    if (!IsSquareAttackedByWhiteByRays(file, rank)) return true;
  }
  uint8_t taker;
  if (FindBlackAttackerOfSquare<NoKing, SkipPinned>(file, rank, taker)) return true;
  if (m_Board[to] != WHITE_PAWN || rank != 3 || move.m_From != to - 16) return false;
  for (int side : {-1, +1}) {
    if (file + side < 0 || file + side > 7 || m_Board[to + side] != BLACK_PAWN) continue;
    if (!IsBlackEnPassantIllegal(TMove{TSquare(to + side), TSquare(to - 8), 0, 0})) return true;
  }
  return false;
}

bool TChessboard::CanBlackControlFileAboveRank(int file, int rank, int allowedSquare) {
  const TSquareSet& seaSnakeSquares = m_pSearchData->m_SeaSnakeSquares;
  for (int r = rank + 1; r <= 7; ++r) {
    const int square = MakeSquare(file, r);
    if (r > rank + 1 && IsBlack(m_Board[square])) return true;
    uint8_t attackers[32];
    const uint8_t count = IsSquareAttackedByWhite(file, r)
                              ? ListBlackAttackersOfSquare<NoKing, SkipPinned, NoXRay>(file, r, attackers)
                              : ListBlackAttackersOfSquare<King, SkipPinned, NoXRay>(file, r, attackers);
    for (uint8_t i = 0; i < count; ++i) {
      const TSquare attacker = TSquare(attackers[i] & 63);
      if (!seaSnakeSquares.Contains(attacker) && attacker != allowedSquare) return true;
    }
  }
  return false;
}
