// Square, list and move utilities of the node analysis, and the two walks
// back along the line of a position that look for shuffling white rooks and
// for the black officer that moved last.

#include "search/analysis/analysis_utilities.h"

#include <algorithm>

#include "board/chessboard.h"
#include "board/squares/geometry.h"

namespace {

// A missing square of a difference counts as these fixed values.
constexpr uint8_t DIFFERENCE_ONLY_SECOND = 6;
constexpr uint8_t DIFFERENCE_ONLY_FIRST = 250;

bool IsBlackOfficerCode(TFigureCode code) { return IsBlack(code) && KindOf(code) > PAWN; }

// Black pawns advance toward rank 0, so the squares below are the ones still ahead of the pawn. A
// white pawn beside it on the same rank does not count.
bool HasWhitePawnBelowNear(const TFigureCode* pSquares, int square) {
  for (int file = std::max(0, FileOf(square) - 1); file <= std::min(7, FileOf(square) + 1); ++file)
    for (int rank = 0; rank < RankOf(square); ++rank)
      if (pSquares[MakeSquare(file, rank)] == WHITE_PAWN) return true;
  return false;
}

}  // namespace

uint8_t GetSquareDifference(TSquare a, TSquare b) {
  // The difference wraps to a byte: a = 10 and b = 12 give 254, not -2.
  if (a != NO_SQUARE && b != NO_SQUARE) return uint8_t(a - b);
  if (b != NO_SQUARE) return DIFFERENCE_ONLY_SECOND;
  if (a != NO_SQUARE) return DIFFERENCE_ONLY_FIRST;
  return 0;
}

uint8_t GetSquareDistanceKey(int fileA, int rankA, int fileB, int rankB) {
  // The two line distances add up to at most 14, less than the 16 of one king step, so they can
  // only break ties. Two files and one rank apart give 16 * 2 + 3 = 35.
  const int dx = LineDistance(fileA, fileB), dy = LineDistance(rankA, rankB);
  return uint8_t(16 * SquareDistance(fileA, rankA, fileB, rankB) + dx + dy);
}

uint8_t FindPawnBelowOnFile(const TFigureCode* pSquares, int file, int rank, uint8_t& bPassedFigure) {
  // The flag is also set when the walk reaches the first rank without meeting a pawn, so a result
  // of 0 can come with it.
  for (int r = rank - 1; r >= 0; --r) {
    const TFigureCode code = pSquares[MakeSquare(file, r)];
    if (KindOf(code) == PAWN) return uint8_t(r);
    if (code != EMPTY) bPassedFigure = 1;
  }
  return 0;
}

void GetOtherOfficerKinds(uint8_t kind, TSquareSet& kinds) {
  kinds.Clear();
  constexpr uint8_t officers[] = {BISHOP, ROOK, QUEEN, KNIGHT};
  const uint8_t given = kind & KIND_MASK;
  // Without this return a king or a pawn would match none of the officers and the loop below would
  // add all four.
  if (std::find(std::begin(officers), std::end(officers), given) == std::end(officers)) return;
  for (uint8_t officer : officers)
    if (officer != given) kinds.AddUnique(officer);
}

int8_t IsBlackOfficerNextToSquare(const TFigureCode* pSquares, int file, int rank) {
  bool found = false;
  ForEachNeighbour(MakeSquare(file, rank), [&](int square) { found |= IsBlackOfficerCode(pSquares[square]); });
  return found ? 1 : -1;
}

uint8_t CountBlackFiguresAroundSquare(const TFigureCode* pSquares, int file, int rank) {
  uint8_t count = 0;
  ForEachNeighbour(MakeSquare(file, rank), [&](int square) { count += IsBlack(pSquares[square]) ? 1 : 0; });
  return count;
}

bool IsFileBelowSquareEmpty(const TFigureCode* pSquares, int square) {
  // From square 20 the walk visits 12 and 4 and ends at -4.
  for (int below = square - 8; below >= 0; below -= 8)
    if (pSquares[below] != EMPTY) return false;
  return true;
}

void CollectListedAndPassedBlackPawns(const TFigureCode* pSquares, const TSquareSet& source, TSquareSet& target) {
  // A listed pawn is taken over without the passed-pawn test; the scan below then skips it.
  for (int i = 0; i < source.m_nCount; ++i)
    if (pSquares[source.m_aSquares[i]] == BLACK_PAWN) target.AddUnique(source.m_aSquares[i]);
  for (int square = 0; square < 64; ++square)
    if (pSquares[square] == BLACK_PAWN && !source.Contains(TSquare(square)) && !HasWhitePawnBelowNear(pSquares, square))
      target.AddUnique(TSquare(square));
}

uint8_t RemoveMovesOfFigureNearSquare(TMove* pMoves, uint8_t count, TSquare from, TSquare b) {
  // The list is compacted in place and entries from the new count on are leftovers, so the caller
  // must go on with the returned count.
  const TMove* kept = std::remove_if(pMoves, pMoves + count, [&](const TMove& move) {
    return move.m_From == from && SquareDistance(move.m_To, b) <= 1;
  });
  return uint8_t(kept - pMoves);
}

TMoveLineNode& TMoveLineNode::AppendChild(std::vector<TMoveLineNode>& nodes, const TMove& move) {
  // Growing the vector can move its nodes: references to its elements, including one returned
  // earlier, must not be used after another append.
  nodes.push_back(TMoveLineNode{move, {}});
  return nodes.back();
}

void TMoveLineNode::RemoveChildrenWithMove(std::vector<TMoveLineNode>& nodes, const TMove& move) {
  std::erase_if(nodes, [&](const TMoveLineNode& node) {
    return node.m_Move.m_From == move.m_From && node.m_Move.m_To == move.m_To;
  });
}

// Walks back along the line.

uint16_t TChessboard::GetRepeatedWhiteRookMoveSquares() const {
  // The two moves compared are two plies apart and so belong to the same side; the older one needs
  // three boards above this one.
  if (!m_pParent || !m_pParent->m_pParent || !m_pParent->m_pParent->m_pParent) return 0;
  const TMove later = m_pParent->m_LastMove;
  const TMove earlier = m_pParent->m_pParent->m_pParent->m_LastMove;
  // Both targets must hold a rook on the present board. One rook that went out and came back has
  // left its earlier target, so it does not match by itself.
  if (m_Board[later.m_To] != WHITE_ROOK || m_Board[earlier.m_To] != WHITE_ROOK) return 0;
  const bool laterVertical = FileOf(later.m_From) == FileOf(later.m_To);
  const bool earlierVertical = FileOf(earlier.m_From) == FileOf(earlier.m_To);
  if (laterVertical != earlierVertical) return 0;
  // Only the lines the rooks move along are compared: two rooks shuffling
  // between the same two ranks (files) in turn match too.
  const auto line = laterVertical ? RankOf : FileOf;
  // A rook going a1-a5 and then another going h5-h1 match: ranks 0 to 4, then 4 to 0.
  if (line(earlier.m_To) != line(later.m_From) || line(earlier.m_From) != line(later.m_To)) return 0;
  return uint16_t(earlier.m_To << 8 | later.m_To);
}

TSquare TChessboard::FindLastBlackOfficerMoveSquare(int) const {
  if (m_nMoves >= m_nRootMoves) return NO_SQUARE;
  constexpr int BOARDS_EXAMINED = 9;
  const TChessboard* board = this;
  for (int examined = 0; examined < BOARDS_EXAMINED && board; ++examined) {
    const TSquare target = board->m_LastMove.m_To;
    const TFigureCode moved = board->m_Board[target];
    // The first black officer found settles the answer: if its square no longer holds the same
    // figure code here, older moves are not tried.
    if (IsBlackOfficerCode(moved)) return m_Board[target] == moved ? target : NO_SQUARE;
    // Steps of two plies stay with the moves of one side; nine boards reach back sixteen plies.
    board = board->m_pParent ? board->m_pParent->m_pParent : nullptr;
    if (board && board->m_nMoves == m_nRootMoves) return NO_SQUARE;
  }
  return NO_SQUARE;
}

uint8_t TChessboard::CountEmptySquaresOnLineToBlackKing(int square) const {
  // The signs only give a direction, which leads to the king when the square shares a file, rank
  // or diagonal with it.
  const int fileStep = Sign(m_BlackKing.m_File - FileOf(square));
  const int rankStep = Sign(m_BlackKing.m_Rank - RankOf(square));
  if (!fileStep && !rankStep) return 0;
  uint8_t count = 0;
  // Both ways are counted, toward the king and away from it, but not the square itself. On an
  // otherwise empty file, d4 with the king on d7 gives 2 + 3 = 5.
  for (int direction : {1, -1}) {
    for (int file = FileOf(square) + direction * fileStep, rank = RankOf(square) + direction * rankStep;
         IsOnBoard(file, rank) && m_Board[MakeSquare(file, rank)] == EMPTY;
         file += direction * fileStep, rank += direction * rankStep)
      ++count;
  }
  return count;
}
