// The black king's surroundings: how firmly White holds the squares around
// it, how crowded it is by its own figures, whether Black's officers are
// frozen, and which white officers pawn walls shut in. The special
// heuristics choose and relax on these measures; node analysis scores by them.

#include <algorithm>

#include "board/chessboard.h"
#include "board/squares/geometry.h"

namespace {

bool IsCorner(int square) { return IsEdgeLine(FileOf(square)) && IsEdgeLine(RankOf(square)); }

// The black figures on the squares next to the black king.
int CountBlackNeighboursOfBlackKing(const TChessboard& position) {
  const int king = position.m_BlackKing.Square();
  int count = 0;
  for (int square = 0; square < 64; ++square)
    count += SquareDistance(square, king) == 1 && IsBlack(position.m_Board[square]);
  return count;
}

// A white attacker of a square beside the black king weighs 2, a pinned or
// x-ray one 1, an unmarked queen 3.
int WeighWhiteAttacker(const TChessboard& position, uint8_t entry) {
  if (entry & (ATTACKER_PINNED | ATTACKER_XRAY)) return 1;
  return position.m_Board[entry] == WHITE_QUEEN ? 3 : 2;
}

}  // namespace

int16_t TChessboard::ScoreWhitePressureOnBlackKingZone() {
  // Black in check cannot pass: White's checks are not asked then.
  const bool blackInCheck = !(m_nMoves & 1) && m_BlackKingChecker != CHECKER_NONE;
  int score = blackInCheck ? 0 : CountSafeWhiteChecks();
  const int kingFile = m_BlackKing.m_File, kingRank = m_BlackKing.m_Rank;
  uint8_t white[32], black[32];
  for (int fileOffset = -2; fileOffset <= 2; ++fileOffset)
    for (int rankOffset = -2; rankOffset <= 2; ++rankOffset) {
      const int file = kingFile + fileOffset, rank = kingRank + rankOffset;
      const int distance = SquareDistance(file, rank, kingFile, kingRank);
      if (distance == 0 || !IsOnBoard(file, rank)) continue;
      if (distance == 2) {
        score += ListWhiteAttackersOfSquare<King, SkipPinned, NoXRay>(file, rank, white);
        score -= ListBlackAttackersOfSquare<NoKing, SkipPinned, NoXRay>(file, rank, black);
        continue;
      }
      const int whiteCount = ListWhiteAttackersOfSquare<King, MarkPinned, XRay>(file, rank, white);
      const int blackCount = ListBlackAttackersOfSquare<NoKing, MarkPinned, XRay>(file, rank, black);
      for (int i = 0; i < whiteCount; ++i) score += WeighWhiteAttacker(*this, white[i]);
      // A black figure beside the king attacked twice is a target.
      if (IsBlack(m_Board[MakeSquare(file, rank)]) && whiteCount > 1) ++score;
      for (int i = 0; i < blackCount; ++i) score -= black[i] & (ATTACKER_PINNED | ATTACKER_XRAY) ? 1 : 2;
    }
  return static_cast<int16_t>(score);
}

uint8_t TChessboard::RemoveMovesNotTakingOfficerNearBlackKing(TMove* pMoves, uint8_t count) {
  uint8_t kept = 0;
  for (int i = 0; i < count; ++i) {
    const TFigureCode target = m_Board[pMoves[i].m_To];
    const bool officer = target != EMPTY && KindOf(target) != KING && KindOf(target) != PAWN;
    if (officer && IsFigureNearBlackKingZone(pMoves[i].m_To)) pMoves[kept++] = pMoves[i];
  }
  return kept;
}

uint8_t TChessboard::CountSquareNeighbours(int square) {
  const int edges = IsEdgeLine(FileOf(square)) + IsEdgeLine(RankOf(square));
  return edges == 0 ? 8 : edges == 1 ? 5 : 3;
}

bool TChessboard::HasFewBlackFiguresAroundBlackKing() const {
  const int king = m_BlackKing.Square(), neighbours = CountBlackNeighboursOfBlackKing(*this);
  if (IsCorner(king)) return neighbours == 0;
  return neighbours < (BlackKingEdgeDistance() == 0 ? 2 : 4);
}

bool TChessboard::IsBlackKingWalledInByOwnFigures() const {
  return CountBlackNeighboursOfBlackKing(*this) == CountSquareNeighbours(m_BlackKing.Square());
}

bool TChessboard::AreBlackOfficersFrozen() {
  if (CanBlackOfficerMove() > 0) return false;
  uint8_t guards[32];
  const int king = m_BlackKing.Square();
  const uint8_t count = ListBlackAttackersOfSquare<NoKing, SkipPinned, NoXRay>(FileOf(king), RankOf(king), guards);
  for (int i = 0; i < count; ++i)
    if (m_Board[guards[i]] != BLACK_PAWN) return false;
  return !HasMobileOfficerDefendedBlackPawn();
}

bool TChessboard::HasMobileOfficerDefendedBlackPawn() const {
  uint8_t defenders[32];
  for (int square = 8; square < 64; ++square) {
    if (m_Board[square] != BLACK_PAWN) continue;
    const uint8_t count = ListBlackAttackersOfSquare<NoKing, SkipPinned, NoXRay>(FileOf(square), RankOf(square), defenders);
    const bool officerDefends =
        std::any_of(defenders, defenders + count, [&](uint8_t entry) { return m_Board[entry] != BLACK_PAWN; });
    if (!officerDefends) continue;
    const int below = square - 8, file = FileOf(square);
    const bool canMove = m_Board[below] == EMPTY || m_Board[below] == BLACK_KING ||
                         (file > 0 && IsWhite(m_Board[below - 1])) || (file < 7 && IsWhite(m_Board[below + 1]));
    if (canMove) return true;
  }
  return false;
}

uint8_t TChessboard::CollectWhiteFiguresShutInByPawns(TSquareList64* pSquares) {
  uint8_t count = 0;
  for (int square = 0; square < 64; ++square) {
    bool shutIn;
    switch (m_Board[square]) {
      case WHITE_BISHOP: shutIn = TestLinesAroundSquare(square); break;
      case WHITE_ROOK: shutIn = IsSquareSealedByPawnWalls(square); break;
      case WHITE_QUEEN: shutIn = AreRaysFromSquareClosedByPawns(square); break;
      case WHITE_KNIGHT: shutIn = AreKnightSquaresClosedByPawns(square); break;
      default: continue;
    }
    if (!shutIn) continue;
    ++count;
    if (pSquares) pSquares->AddUnique(static_cast<TSquare>(square));
  }
  return count;
}
