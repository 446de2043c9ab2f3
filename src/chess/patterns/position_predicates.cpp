// Predicates over the position and its line: small counts and tests around
// the black king, the line that led to the position, and white figures stuck
// under guarded black pawns.

#include <algorithm>
#include <cstdlib>

#include "board/chessboard.h"
#include "board/record/figure_guards.h"
#include "board/record/material_counts.h"
#include "board/record/search_data.h"
#include "board/squares/geometry.h"
#include "problems/problem.h"

// Small counts and predicates over the position.

namespace {

// Relies on the numeric order of the kinds: whatever sorts below BISHOP is left out, so reordering
// those values changes the counts and guard tests here.
bool IsBlackOfficer(TFigureCode code) { return IsBlack(code) && KindOf(code) >= BISHOP; }

// Walks from square by the step; true at the first square that `near` accepts
// (tested before its content); stops after an occupied square or at the edge.
template <typename Near>
bool WalkUntil(const TFigureCode* board, int square, int fileStep, int rankStep, Near near) {
  // Starts one step away from the square. With both steps zero the walk would stay on its start
  // square, so callers pass a real direction.
  for (int file = FileOf(square) + fileStep, rank = RankOf(square) + rankStep; IsOnBoard(file, rank);
       file += fileStep, rank += rankStep) {
    if (near(file, rank)) return true;
    if (board[MakeSquare(file, rank)] != EMPTY) return false;
  }
  return false;
}

}  // namespace

uint8_t TChessboard::CountBlackPawnsOnSecondRank() const {
  // The range spans squares 0 to 15, but no pawn can stand on the lowest rank, so only squares 8
  // to 15 contribute.
  return static_cast<uint8_t>(std::count(m_Board.begin(), m_Board.begin() + 16, BLACK_PAWN));
}

uint8_t TChessboard::CountBlackPawnsUpToRank(int n) const {
  // Covers rank indexes 1 to n: n = 3 scans squares 8 to 31. n must lie in 0 to 7 to keep the
  // range on the board; 0 gives an empty range.
  return static_cast<uint8_t>(std::count(m_Board.begin() + 8, m_Board.begin() + 8 * (n + 1), BLACK_PAWN));
}

uint8_t TChessboard::CountBlackOfficersNearBlackKing() const {
  uint8_t count = 0;
  // The window reaches two squares each way and is clamped to the board: a king on file 0, rank 7
  // gives files 0 to 2 and ranks 5 to 7.
  for (int file = std::max(0, m_BlackKing.m_File - 2); file <= std::min(7, m_BlackKing.m_File + 2); ++file)
    for (int rank = std::max(0, m_BlackKing.m_Rank - 2); rank <= std::min(7, m_BlackKing.m_Rank + 2); ++rank)
      count += IsBlackOfficer(m_Board[MakeSquare(file, rank)]);
  return count;
}

uint8_t TChessboard::CountBlackOfficersMinusRootList() const {
  const int officers = CountBlackOfficers(*this);
  // Without search data nothing is subtracted and the full officer count comes back.
  const int listed = m_pSearchData ? m_pSearchData->m_AuxBlackOfficerSquares.m_nCount : 0;
  return static_cast<uint8_t>(officers - listed);
}

TSquare TChessboard::FindLastWhitePawnSquare() const {
  if (!m_aFigureCounts[FC_WHITE_PAWNS]) return NO_SQUARE;
  // Scanning down from 63 makes the highest rank win, and the highest file within that rank.
  for (int square = 63; square >= 0; --square)
    if (m_Board[square] == WHITE_PAWN) return static_cast<TSquare>(square);
  return NO_SQUARE;
}

uint8_t TChessboard::CountOrthogonalNeighboursNotOwn(int square) const {
  const uint8_t own = m_Board[square] & COLOUR_MASK;
  uint8_t count = 0;
  for (const auto& step : g_abOrthogonalSteps) {
    const int file = FileOf(square) + step[0], rank = RankOf(square) + step[1];
    // The board test comes first so that no square outside the array is read. Steps off the edge
    // add nothing, so a corner square yields at most 2.
    count += IsOnBoard(file, rank) && !(m_Board[MakeSquare(file, rank)] & own);
  }
  return count;
}

uint8_t TChessboard::CountDiagonalNeighboursNotOwn(int square) const {
  const uint8_t own = m_Board[square] & COLOUR_MASK;
  uint8_t count = 0;
  for (const auto& step : g_abDiagonalSteps) {
    const int file = FileOf(square) + step[0], rank = RankOf(square) + step[1];
    count += IsOnBoard(file, rank) && !(m_Board[MakeSquare(file, rank)] & own);
  }
  return count;
}

namespace {

bool AreAllSquaresBlack(const TChessboard& position, TBitboard squares, bool bKingCounts) {
  // When the king must not count, its square is taken out of the black set, so any target set that
  // contains the king's square fails.
  const TBitboard black = position.FiguresOf(BLACK) & ~(bKingCounts ? 0 : SquareBit(position.m_BlackKing.Square()));
  return (squares & black) == squares;
}

}  // namespace

bool TChessboard::AreAllKnightSquaresBlack(int file, int rank, bool bKingCounts) const {
  return AreAllSquaresBlack(*this, g_abbKnightAttacks[MakeSquare(file, rank)], bKingCounts);
}

bool TChessboard::AreAllNeighbourSquaresBlack(int file, int rank, bool bKingCounts) const {
  return AreAllSquaresBlack(*this, g_abbKingAttacks[MakeSquare(file, rank)], bKingCounts);
}

uint8_t TChessboard::GetRookLineReachToBlackKingZone(int square) const {
  const int file = FileOf(square), rank = RankOf(square);
  const int kingFile = m_BlackKing.m_File, kingRank = m_BlackKing.m_Rank;
  if (LineDistance(file, kingFile) <= 1) {
    // 2 is kept for a rook directly beside the king on its rank. Returning here also keeps the
    // rank step below from being zero.
    if (rank == kingRank) return 2;
    // The zone test runs before the content test, so a figure standing on the first zone square
    // does not matter. With the king on rank 7, a rook on rank 0 needs ranks 1 to 5 empty and is
    // accepted at rank 6.
    if (WalkUntil(m_Board, square, 0, Sign(kingRank - rank),
                  [&](int, int r) { return LineDistance(r, kingRank) <= 1; }))
      return 1;
  }
  if (LineDistance(rank, kingRank) > 1) return 0;
  return WalkUntil(m_Board, square, Sign(kingFile - file), 0,
                   [&](int f, int) { return LineDistance(f, kingFile) <= 1; })
             ? 1
             : 0;
}

bool TChessboard::DoesWhiteRookConfineBlackKing() {
  // Ten slots are enough: two original rooks plus eight promoted pawns.
  TSquare rooks[10];
  int count = 0;
  if (m_bFigureListsValid) {
    for (int slot = 0; slot < 2 && slot < m_aFigureCounts[FC_WHITE_ROOKS]; ++slot) rooks[count++] = m_aWhiteRooks[slot];
  } else {
    for (int square = 0; square < 64 && count < 10; ++square)
      if (m_Board[square] == WHITE_ROOK) rooks[count++] = static_cast<TSquare>(square);
  }
  const int king = m_BlackKing.Square();
  const int kingFile = m_BlackKing.m_File, kingRank = m_BlackKing.m_Rank;
  for (int index = 0; index < count; ++index) {
    const int rook = rooks[index];
    const int file = FileOf(rook), rank = RankOf(rook);
    if (SquareDistance(rook, king) == 1) {
      bool taken = false;
      // Only at an even move count can a rook touching the king be discounted because Black takes
      // it.
      if (!(m_nMoves & 1)) {
        // The king is lifted off so that it does not hide a white line running through its square
        // to the rook, such as a queen on file 2, king on 3 and rook on 4. It must be put back
        // before the attacker search below, which reads the board again.
        SetSquare(king, EMPTY);
        const bool guarded = IsSquareAttackedByWhiteByRays(file, rank);
        SetSquare(king, BLACK_KING);
        uint8_t taker;
        const bool otherCheck = m_BlackKingChecker != CHECKER_NONE && m_BlackKingChecker != rook;
        // The king can take an unguarded rook. Another unpinned figure can take it only if no
        // second checker remains, since that capture would leave the other check standing.
        taken = !guarded || (!otherCheck && FindBlackAttackerOfSquare<NoKing, SkipPinned>(file, rank, taker));
      }
      if (taken) continue;
      if (file == kingFile || rank == kingRank) return true;
    }
    // The rook holds the zone line beside the king up to one square beyond it.
    auto holdsLine = [&](int lineFile, int lineRank, int fileStep, int rankStep, int goal) {
      for (int f = lineFile + fileStep, r = lineRank + rankStep; IsOnBoard(f, r); f += fileStep, r += rankStep) {
        // The goal is tested before its content, so a figure on the goal square does not break the
        // line, while one on any earlier square does.
        if ((fileStep ? f : r) == goal) return true;
        if (m_Board[MakeSquare(f, r)] != EMPTY) return false;
      }
      return false;
    };
    if (LineDistance(file, kingFile) == 1 && rank != kingRank) {
      const int step = Sign(kingRank - rank);
      // The goal lies one square past the king, or level with it at the edge. A rook on file 3,
      // rank 0 against a king on file 4, rank 5 must reach rank 6; with the king on rank 7 the
      // goal stays 7.
      const int goal = IsOnBoard(kingFile, kingRank + step) ? kingRank + step : kingRank;
      if (holdsLine(file, rank, 0, step, goal)) return true;
    }
    if (LineDistance(rank, kingRank) == 1 && file != kingFile) {
      const int step = Sign(kingFile - file);
      const int goal = IsOnBoard(kingFile + step, kingRank) ? kingFile + step : kingFile;
      if (holdsLine(file, rank, step, 0, goal)) return true;
    }
  }
  return false;
}

bool TChessboard::CanBlackFigureReachBlackKingZone(int file, int rank) const {
  const int square = MakeSquare(file, rank);
  const TFigureCode figure = m_Board[square];
  const int kf = m_BlackKing.m_File, kr = m_BlackKing.m_Rank, king = m_BlackKing.Square();
  // Free means empty or holding a white figure, since Black could capture there.
  auto isFree = [&](int f, int r) { return IsOnBoard(f, r) && !IsBlack(m_Board[MakeSquare(f, r)]); };
  auto freeInZone = [&](int f, int r) { return AreAdjacentOrEqual(f, r, kf, kr) && isFree(f, r); };
  if (figure == BLACK_KNIGHT) {
    // Quick rejection: one jump covers two lines one way and one the other. From an offset of 3
    // and 2 it can land next to the king, from 3 and 3 it cannot.
    if (SquareDistance(square, king) > 3 || (FileDistance(square, king) > 2 && RankDistance(square, king) > 2))
      return false;
    for (const auto& jump : g_abKnightJumps) {
      const int f = file + jump[0], r = rank + jump[1];
      if (IsOnBoard(f, r) && isFree(f, r) && SquareDistance(MakeSquare(f, r), king) == 1) return true;
    }
    return false;
  }
  if (!IsBlack(figure)) return false;
  // This is a bit test, not an equality, so a figure carrying both bits tries the rook lines first
  // and then falls through to the diagonals.
  if (figure & ROOK) {
    if (LineDistance(file, kf) <= 1) {
      // Already in the zone. On the king's file or rank that is enough; diagonally beside it, one
      // of the two squares adjoining both must be free. For a rook on 3,4 and a king on 4,5 these
      // are 3,5 and 4,4.
      if (LineDistance(rank, kr) <= 1 && (file == kf || rank == kr || isFree(file, kr) || isFree(kf, rank)))
        return true;
      if (WalkUntil(m_Board, square, 0, Sign(kr - rank),
                    [&](int f, int r) { return LineDistance(r, kr) <= 1 && isFree(f, r); }))
        return true;
    }
    if (LineDistance(rank, kr) <= 1 &&
        WalkUntil(m_Board, square, Sign(kf - file), 0,
                  [&](int f, int r) { return LineDistance(f, kf) <= 1 && isFree(f, r); }))
      return true;
  }
  if (!(figure & BISHOP)) return false;
  if (file == kf) {
    // Leaving the king's file diagonally costs one file per step, so only the first step can still
    // touch the zone, and only from at most two ranks away.
    if (LineDistance(rank, kr) > 2) return false;
    const int step = Sign(kr - rank);
    return (file > 0 && isFree(file - 1, rank + step)) || (file < 7 && isFree(file + 1, rank + step));
  }
  if (rank == kr) {
    if (LineDistance(file, kf) > 2) return false;
    const int step = Sign(kf - file);
    return (rank > 0 && isFree(file + step, rank - 1)) || (rank < 7 && isFree(file + step, rank + 1));
  }
  return WalkUntil(m_Board, square, Sign(kf - file), Sign(kr - rank), freeInZone);
}

bool TChessboard::CanBlackFigureReachBlackKingZoneAfterMove(int file, int rank, const TMove& move) {
  // Must be constructed before the move is played: it is destroyed after the result has been
  // computed, so the reach is judged on the changed board. The file and rank name the square as it
  // stands after the move.
  TChessboardRestorer restorer(this);
  PlayMoveInPlace(move);
  return CanBlackFigureReachBlackKingZone(file, rank);
}

bool TChessboard::HasBlackPawnPairAheadOfSquare(int square) const {
  const int af = FileOf(square), ar = RankOf(square);
  const int white = CountFiguresBesidesKing(m_aFigureCounts, WHITE);
  // White figures beyond the first two form a budget that both pawns' file offsets draw on.
  const int allowance = std::max(0, white - 2);
  const int breakFile = af == 0 ? 1 : 6;
  for (int first = 8; first < 56; ++first) {
    if (m_Board[first] != BLACK_PAWN || RankOf(first) <= ar) continue;
    const int e = LineDistance(FileOf(first), af);
    if (RankOf(first) - ar < e) continue;
    // The first pawn costs its distance from the neighbouring file offset, so the same file and
    // two files away both cost 1. From square 0 with four white figures the budget is 2: a pawn on
    // file 2, rank 3 costs 1, and a second on file 2, rank 4 is one file from break file 1, using
    // up the rest.
    const int e1 = std::abs(e - 1);
    if (allowance < e1) continue;
    for (int second = 8; second < 56; ++second) {
      if (second == first || m_Board[second] != BLACK_PAWN || RankOf(second) < ar + 2) continue;
      const int h = LineDistance(FileOf(second), breakFile);
      if (RankOf(second) - ar - 2 >= h && allowance - e1 >= h) return true;
    }
  }
  return false;
}

// The line that led to the position.

const TChessboard* TChessboard::FindBlackPawnMoveOfFigure(int square) const {
  // At the root the trace goes on only when an auxiliary mate search has a parent line to follow.
  if (m_nMoves == m_nRootMoves && (!m_pParent || !m_pProblem || !m_pProblem->m_bAuxMateSearch)) return nullptr;
  // One position back along the line: the move that ended on the square, if
  // this position's last move did.
  auto traceBack = [&square](const TChessboard& position) {
    if (position.m_LastMove.m_To != square) return false;
    // The parent's board shows what stood on the origin square before the move, so a promoting
    // pawn is still recognised as a pawn.
    if (position.m_pParent && position.m_pParent->m_Board[position.m_LastMove.m_From] == BLACK_PAWN) return true;
    // Follow the figure back to its origin. After a pawn promotes from 11 to 3 and the new queen
    // goes to 30, the trace runs 30, 3 and then finds the pawn on 11.
    square = position.m_LastMove.m_From;
    return false;
  };
  if (m_pParent && traceBack(*this)) return this;
  for (const TChessboard* position = this; position->m_pParent && position->m_pParent->m_pParent;) {
    // Two positions at a time keeps the trace on moves of the same side.
    position = position->m_pParent->m_pParent;
    if (traceBack(*position)) return position;
  }
  return nullptr;
}

bool TChessboard::IsFigureFromBlackPawnMove(int square) const { return FindBlackPawnMoveOfFigure(square) != nullptr; }

bool TChessboard::HasWhitePromotedToQueenRecently() const {
  if (!m_aFigureCounts[FC_WHITE_QUEENS] || (m_pSearchData && m_pSearchData->m_bRootPositionFlag)) return false;
  // Checks the last moves one, three and five positions back. Those are White's only if Black made
  // the latest move, and the colour is not tested here.
  const TChessboard* position = m_pParent;
  for (int move = 0; move < 3 && position; ++move) {
    if (position->m_LastMove.PromotedKind() == QUEEN) return true;
    position = position->m_pParent ? position->m_pParent->m_pParent : nullptr;
  }
  return false;
}

// White figures stuck under guarded black pawns.

bool TChessboard::IsSquareGuardedByBlackOfficerThroughPawns(int file, int rank) const {
  uint8_t attackers[40];
  const uint8_t count = ListBlackAttackersOfSquare<King, SkipPinned, NoXRay>(file, rank, attackers);
  for (int i = 0; i < count; ++i) {
    const TFigureCode code = m_Board[attackers[i]];
    if (KindOf(code) >= BISHOP) return true;
    // A guarding pawn counts only if it is itself guarded in the same way. The recursion ends
    // because each black pawn stands one rank above the square it guards.
    if (code == BLACK_PAWN && IsSquareGuardedByBlackOfficerThroughPawns(FileOf(attackers[i]), RankOf(attackers[i])))
      return true;
  }
  return false;
}

bool TChessboard::AreWhiteFiguresBlockedByGuardedBlackPawns() const {
  const bool pawnsCount = m_aFigureCounts[FC_WHITE_QUEENS] != 0;
  for (int square = 0; square < 64; ++square) {
    const TFigureCode code = m_Board[square];
    // Queens are exempt, and white pawns need a blocker only while White has a queen. The white
    // king gets no exemption.
    if (!IsWhite(code) || code == WHITE_QUEEN || (code == WHITE_PAWN && !pawnsCount)) continue;
    // The rank test must come first: from rank 7 the index would leave the board, and from rank 6
    // the square ahead is on the last rank, where no pawn can stand.
    if (RankOf(square) > 5 || m_Board[square + 8] != BLACK_PAWN) return false;
    if (!IsSquareGuardedByBlackOfficerThroughPawns(FileOf(square + 8), RankOf(square + 8))) return false;
  }
  return true;
}

// With a single white figure besides the king the search runs in safe mode,
// unless a heuristic that keeps its own material watch is in force.
uint8_t TChessboard::SetSafeModeForSingleWhiteFigure() {
  if (m_SpecialHeuristics & (SH_DONTLETFIGUREUNBLOCK | SH_SINGLEQUEENMATE | SH_REDUCTIONTOGLOBREGPOS)) return 0;
  if (CountFiguresBesidesKing(m_aFigureCounts, WHITE) != 1) return 0;
  // The flag belongs to the problem, not to this position, and is never cleared here; a problem
  // must be attached. The return value tells whether this call set it.
  m_pProblem->m_bSafeMode = 1;
  return 1;
}
