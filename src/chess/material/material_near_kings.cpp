// Material around the kings without searching: which figures a figure sees,
// black officers near the black king, a black queen hemmed in, a black pawn
// that alone attacks a square; and the black king's ways: its path to the
// centre and the obstacles between its zone and a square.

#include <algorithm>
#include <utility>

#include "board/chessboard.h"
#include "board/squares/geometry.h"
#include "chess/material/exchange_rules.h"

using namespace exchange;

namespace {

bool IsBlackOfficer(TFigureCode code) { return IsBlack(code) && KindOf(code) >= BISHOP; }
bool IsCentre(int file, int rank) { return file >= 2 && file <= 5 && rank >= 2 && rank <= 5; }

// The squares the figure on the square attacks (or protects) in the order of
// its kind, the first figure on each line, passed to `accept`: knight jumps by
// rising offset, king steps file by file, pawn captures left first; lines
// along the rank, the file, then the diagonals.
template <class TAccept>
void VisitSquaresSeen(const TChessboard& position, int square, TAccept accept) {
  const TFigureCode figure = position.m_Board[square];
  const int file = FileOf(square), rank = RankOf(square);
  auto at = [&](int fileStep, int rankStep) {
    if (IsOnBoard(file + fileStep, rank + rankStep)) accept(MakeSquare(file + fileStep, rank + rankStep));
  };
  auto line = [&](int fileStep, int rankStep) {
    const TSquare first = position.FirstFigureOnRay(file, rank, fileStep, rankStep);
    if (first != NO_SQUARE) accept(first);
  };
  switch (KindOf(figure)) {
    case PAWN: {
      const int forward = IsWhite(figure) ? 1 : -1;
      at(-1, forward);
      at(+1, forward);
      return;
    }
    case KNIGHT:
      for (const auto& jump : {std::pair{-1, -2}, {1, -2}, {-2, -1}, {2, -1}, {-2, 1}, {2, 1}, {-1, 2}, {1, 2}})
        at(jump.first, jump.second);
      return;
    case KING:
      for (int fileStep = -1; fileStep <= 1; ++fileStep)
        for (int rankStep = -1; rankStep <= 1; ++rankStep)
          if (fileStep || rankStep) at(fileStep, rankStep);
      return;
    default:
      if (figure & ROOK) {
        line(-1, 0), line(+1, 0), line(0, -1), line(0, +1);
      }
      if (figure & BISHOP) {
        line(-1, -1), line(-1, +1), line(+1, -1), line(+1, +1);
      }
  }
}

// The squares seen by the figure on the square that `wanted` accepts, each
// marked where the figure is pinned for a move there.
template <class TWanted>
uint8_t ListSquaresSeen(const TChessboard& position, int square, uint8_t* pSquares, TWanted wanted) {
  const TFigureCode figure = position.m_Board[square];
  uint8_t count = 0;
  VisitSquaresSeen(position, square, [&](int seen) {
    if (!wanted(position.m_Board[seen])) return;
    const bool pinned =
        KindOf(figure) != KING && (IsWhite(figure) ? position.IsFigurePinnedForMove<WHITE>(square, seen)
                                                   : position.IsFigurePinnedForMove<BLACK>(square, seen));
    pSquares[count++] = static_cast<uint8_t>(seen + (pinned ? ATTACKER_PINNED : 0));
  });
  return count;
}

}  // namespace

uint8_t TChessboard::ListBlackOfficersSeenByFigure(int square, uint8_t* pSquares) const {
  return ListSquaresSeen(*this, square, pSquares, IsBlackOfficer);
}

uint8_t TChessboard::ListWhiteFiguresReachedBy(int square, uint8_t* pSquares) const {
  if (m_Board[square] != EMPTY) return ListSquaresSeen(*this, square, pSquares, IsWhite);
  // An empty square (nothing was taken there): the white figures next to it.
  uint8_t count = 0;
  for (int fileStep = -1; fileStep <= 1; ++fileStep)
    for (int rankStep = -1; rankStep <= 1; ++rankStep) {
      const int file = FileOf(square) + fileStep, rank = RankOf(square) + rankStep;
      if ((fileStep || rankStep) && IsOnBoard(file, rank) && IsWhite(m_Board[MakeSquare(file, rank)]))
        pSquares[count++] = static_cast<uint8_t>(MakeSquare(file, rank));
    }
  return count;
}

uint8_t TChessboard::CountBlackOfficersNearBlackKingExcept(int square) const {
  const int kingFile = m_BlackKing.m_File, kingRank = m_BlackKing.m_Rank;
  uint8_t count = 0;
  for (int file = std::max(0, kingFile - 2); file <= std::min(7, kingFile + 2); ++file)
    for (int rank = std::max(0, kingRank - 2); rank <= std::min(7, kingRank + 2); ++rank) {
      const int near = MakeSquare(file, rank);
      if (!IsBlackOfficer(m_Board[near])) continue;
      // A figure White attacks there is as good as gone.
      count += near != square || !IsSquareAttackedByWhite(file, rank);
    }
  return count;
}

TSquare TChessboard::FindUndefendedBlackPawnSoleAttacker(int square) const {
  uint8_t attackers[MAX_ATTACKERS];
  if (ListAttackers<BLACK, King, SkipPinned, XRay>(*this, square, attackers) != 1) return 0;
  const int pawn = EntrySquare(attackers[0]);
  if (m_Board[pawn] != BLACK_PAWN || IsSquareAttackedByBlack(FileOf(pawn), RankOf(pawn))) return 0;
  return static_cast<TSquare>(pawn);
}

bool TChessboard::HasListedFigureBelowValue(int count, const uint8_t* pSquares, int value) const {
  return std::any_of(pSquares, pSquares + count,
                     [&](uint8_t square) { return square < 64 && FigureValue(m_Board[square]) < value; });
}

bool TChessboard::HasBlackQueenFewerThanThreeSquares(int square) const {
  if (m_Board[square] != BLACK_QUEEN) return false;
  // The empty squares up to the first figure of each line, that one too when White's.
  return CountSquares(QueenAttacks(square, m_bbOccupied) & ~FiguresOf(BLACK)) <= 2;
}

// The black king's ways.

int8_t TChessboard::FindBlackKingPathLengthToCentre(int square, int8_t* pAttackCache, int8_t* pLengthCache,
                                                    int depth) const {
  constexpr int8_t UNREACHABLE = 64, ON_PATH = -2;
  if (pLengthCache[square] >= 0) return pLengthCache[square];
  if (pAttackCache[square] < 0) pAttackCache[square] = IsSquareAttackedByWhite(FileOf(square), RankOf(square));
  if (depth >= 1 && pAttackCache[square]) return UNREACHABLE;
  // The king's first step may take a white figure; later steps go over empty squares.
  auto passable = [&](int next) { return m_Board[next] == EMPTY || (depth == 1 && IsWhite(m_Board[next])); };
  if (IsCentre(FileOf(square), RankOf(square)) && passable(square)) return 0;
  pLengthCache[square] = ON_PATH;
  int best = UNREACHABLE;
  for (int fileStep = -1; fileStep <= 1; ++fileStep)
    for (int rankStep = -1; rankStep <= 1; ++rankStep) {
      const int file = FileOf(square) + fileStep, rank = RankOf(square) + rankStep;
      if ((!fileStep && !rankStep) || !IsOnBoard(file, rank)) continue;
      const int next = MakeSquare(file, rank);
      if (pLengthCache[next] == ON_PATH || !passable(next)) continue;
      best = std::min(best, FindBlackKingPathLengthToCentre(next, pAttackCache, pLengthCache, depth + 1) + 1);
    }
  pLengthCache[square] = static_cast<int8_t>(best);
  return pLengthCache[square];
}

uint8_t TChessboard::CountObstaclesOnStraightPath(int fromFile, int fromRank, int toFile, int toRank) const {
  uint8_t count = 0;
  for (int file = fromFile, rank = fromRank; file != toFile || rank != toRank;
       file += Sign(toFile - file), rank += Sign(toRank - rank)) {
    const TFigureCode code = m_Board[MakeSquare(file, rank)];
    if (code == EMPTY) continue;
    // A defended black figure or a white pawn stuck without a capture is hard to clear.
    const bool hard = (IsBlack(code) && IsSquareAttackedByBlack(file, rank)) || IsBlockedWhitePawn(file, rank);
    count += hard ? 8 : 1;
  }
  return count;
}

uint8_t TChessboard::CountObstaclesTowardBlackKing(int file, int rank) const {
  const int kingFile = m_BlackKing.m_File, kingRank = m_BlackKing.m_Rank;
  if (SquareDistance(file, rank, kingFile, kingRank) <= 2) return 0;
  if (LineDistance(file, kingFile) <= 1)
    return CountObstaclesOnStraightPath(file, kingRank + 2 * Sign(rank - kingRank), file, rank);
  return CountObstaclesOnStraightPath(kingFile + 2 * Sign(file - kingFile), rank, file, rank);
}

bool TChessboard::IsSquareNearBlackKing(int file, int rank) const {
  const int kingFile = m_BlackKing.m_File, kingRank = m_BlackKing.m_Rank;
  if (LineDistance(file, kingFile) > 1 && LineDistance(rank, kingRank) > 1) return false;
  return SquareDistance(file, rank, kingFile, kingRank) <= 3 || CountObstaclesTowardBlackKing(file, rank) < 3;
}
