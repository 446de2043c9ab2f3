// The blocked-figure list of SH_DONTLETFIGUREUNBLOCK as the node analysis
// reads it, and the squares the white king should avoid on its walk: those
// Black still holds in the mating lines that follow a forced black king
// move. Lines are replayed on copies in the thread's ply stack; the position
// itself is left unchanged.

#include <algorithm>

#include "board/record/search_data.h"
#include "board/squares/geometry.h"
#include "search/analysis/analysis_utilities.h"

namespace {

void ReplayMoveLineNode(TChessboard& position, const TMoveLineNode& node, TSquareList64& list);
void AddSquaresBlackStillHolds(TChessboard& position, const TChessboard& before, TSquareList64& list);

constexpr int LISTED_SQUARES = 8;
constexpr uint16_t FORCED_KING_MOVE_MIN_PLIES = 17;
constexpr uint16_t LINE_TREE_DEPTH = 11;
// A black pawn this far from its king no longer defends it.
constexpr int PAWN_NEAR_KING_STEPS = 2;
// A square the black king's own figures reach counts only this far away.
constexpr int FAR_FROM_KING_STEPS = 3;
constexpr int MAX_GUARDING_MOVES = 256;

int ListedCount(const TSearchData& data) { return std::min<int>(data.m_nDLFUSquares, LISTED_SQUARES); }

bool IsOnBoardSquare(TSquare square) { return square < 64; }

}  // namespace

uint8_t TChessboard::CountBlackPawnsOnBlockedFigureSquares() const {
  const TSearchData& data = *m_pSearchData;
  const TChessboard* root = m_nMoves == m_nRootMoves || !data.m_pOwnerChessboard ? this : data.m_pOwnerChessboard;
  uint8_t pawns = 0;
  for (int i = 0; i < ListedCount(data); ++i) {
    const TSquare square = data.m_aDLFUOriginSquares[i];
    pawns += IsOnBoardSquare(square) && root->m_Board[square] == BLACK_PAWN;
  }
  return pawns;
}

TSquare TChessboard::FindMostValuableBlockedFigureSquare() const {
  if (!(m_SpecialHeuristics & SH_DONTLETFIGUREUNBLOCK)) return NO_SQUARE;
  TSquare best = NO_SQUARE;
  int bestValue = 0;
  for (int i = 0; i < ListedCount(*m_pSearchData); ++i) {
    const TSquare square = m_aDLFUSquares[i];
    if (!IsOnBoardSquare(square)) continue;
    const int value = FigureValue(m_Board[square]);
    if (value > bestValue) {
      best = square;
      bestValue = value;
    }
  }
  return best;
}

void TChessboard::CollectSquaresAfterForcedBlackKingMove() {
  TSquareList64& avoid = m_pSearchData->m_aQueenManoeuvreSquares;
  avoid.Clear();
  if (m_nMoves < FORCED_KING_MOVE_MIN_PLIES || m_aFigureCounts[FC_WHITE_QUEENS] == 0) return;
  // White passes (unless in check), then Black has exactly one king move.
  TChessboard& afterPass = CopyToNextPly();
  if (m_WhiteKingChecker == CHECKER_NONE) afterPass.MakeWhitePassInPlace();
  TMove kingMoves[MAX_FIGURE_MOVES];
  uint8_t count = afterPass.GenerateBlackFigureMoves(afterPass.m_BlackKing.Square(), kingMoves);
  count = afterPass.FilterLegalBlackMoves(kingMoves, count);
  if (count != 1) return;
  TChessboard& afterKingMove = afterPass.CopyToNextPly();
  if (afterKingMove.MakeBlackMove(kingMoves[0], true) != MM_MADE) return;
  std::vector<TMoveLineNode> lines;
  // The placement before the pass is the target the queen must force back.
  if (!afterKingMove.SearchQueenManoeuvre(LINE_TREE_DEPTH, lines, m_Board, true)) return;
  TSquareList64 found;
  afterKingMove.CollectSquaresFromMoveTree(lines, found);
  for (int i = 0; i < found.m_nCount; ++i) avoid.AddUnique(found.m_aSquares[i]);
}

void TChessboard::CollectSquaresFromMoveTree(const std::vector<TMoveLineNode>& nodes, TSquareList64& list) {
  for (const TMoveLineNode& node : nodes) ReplayMoveLineNode(*this, node, list);
}

namespace {

// A move-line tree node replayed from this position.
void ReplayMoveLineNode(TChessboard& position, const TMoveLineNode& node, TSquareList64& list) {
  const bool bWhiteToMove = position.m_nMoves % 2 == 1;
  TChessboard& child = position.CopyToNextPly();
  TMove move = node.m_Move;
  if (move.IsPass()) {
    if (bWhiteToMove ? !child.MakeWhiteNullMove() : !child.MakeBlackNullMove()) return;
  } else {
    const uint8_t made = bWhiteToMove ? child.MakeWhiteMove(move) : child.MakeBlackMove(move, false);
    if (made != MM_MADE) return;
  }
  if (bWhiteToMove && child.m_BlackKingChecker == CHECKER_NONE) AddSquaresBlackStillHolds(child, position, list);
  child.CollectSquaresFromMoveTree(node.m_Children, list);
}

// After White's move (Black to move, not in check): the squares a black
// figure still bears on, other than pawns far from their king, and the far
// squares Black's other figures can come to guard.
void AddSquaresBlackStillHolds(TChessboard& position, const TChessboard& before, TSquareList64& list) {
  const int king = position.m_BlackKing.Square();
  const auto isFarPawn = [&](int square) {
    return position.m_Board[square] == BLACK_PAWN && SquareDistance(square, king) > PAWN_NEAR_KING_STEPS;
  };
  for (int square = 0; square < 64; ++square) {
    if (list.Contains(TSquare(square)) || square == before.m_BlackKing.Square()) continue;
    uint8_t attackers[MAX_SAFE_CAPTURERS];
    const uint8_t count =
        position.ListBlackAttackersOfSquare<NoKing, MarkPinned, NoXRay>(FileOf(square), RankOf(square), attackers);
    const bool bHeld = std::any_of(attackers, attackers + count,
                                   [&](uint8_t entry) { return !isFarPawn(entry & ~ATTACKER_PINNED); });
    if (bHeld) {
      list.AddUnique(TSquare(square));
      continue;
    }
    if (SquareDistance(square, king) <= FAR_FROM_KING_STEPS) continue;
    TMove guards[MAX_GUARDING_MOVES];
    const uint8_t guarding = position.ListBlackMovesGuardingSquare(FileOf(square), RankOf(square), guards);
    if (std::any_of(guards, guards + guarding, [&](const TMove& guard) { return !isFarPawn(guard.m_From); }))
      list.AddUnique(TSquare(square));
  }
}

}  // namespace
