// White pawn promotion races: whether a white pawn runs through to promote
// past the black king (the rule of the square), a lone black bishop, black
// knights, blockers and black pawns that could take it; and the pawn tests
// of the node analysis built on that.

#include <algorithm>

#include "board/chessboard.h"
#include "board/record/figure_guards.h"
#include "board/record/material_counts.h"
#include "board/squares/geometry.h"
#include "search/analysis/analysis_utilities.h"

namespace {

// Ranks and files count from 0, so 7 is the eighth rank; one rank up adds 8 to a square's number.
constexpr int PROMOTION_RANK = 7;

// An even m_nMoves means Black is to move, an odd one White.
bool IsBlackToMove(const TChessboard& position) { return !(position.m_nMoves & 1); }

// Scans upward from square 0 and returns the lowest match, or NO_SQUARE when there is none;
// callers here check the figure count first.
TSquare FindFirstOf(const TChessboard& position, TFigureCode code) {
  for (int square = 0; square < 64; ++square)
    if (position.m_Board[square] == code) return TSquare(square);
  return NO_SQUARE;
}

// The way from the rank above the pawn to the eighth: no black figure or
// white pawn on the file, no black pawn beside it on the ranks passed.
bool IsWhitePawnPathFree(const TChessboard& position, int file, int rank) {
  // Starting one rank up leaves the pawn itself out of the test. From the eighth rank the loop
  // does not run and the path counts as free.
  for (int r = rank + 1; r <= PROMOTION_RANK; ++r) {
    const TFigureCode code = position.m_Board[MakeSquare(file, r)];
    // White figures other than pawns do not shut the way.
    if (IsBlack(code) || code == WHITE_PAWN) return false;
    // A black pawn on rank r takes downward, so from a neighbouring file it hits this file on rank
    // r - 1. Starting at rank + 1 therefore also covers the square the white pawn stands on now.
    for (int f : {file - 1, file + 1})
      if (IsOnBoard(f, r) && position.m_Board[MakeSquare(f, r)] == BLACK_PAWN) return false;
  }
  return true;
}

// The black king's distance to the promotion square of the file.
int BlackKingDistanceToPromotion(const TChessboard& position, int file) {
  return SquareDistance(position.m_BlackKing.m_File, position.m_BlackKing.m_Rank, file, PROMOTION_RANK);
}

// Expects the king and the promotion square to share a diagonal. True means the blocking pawn
// cannot usefully clear it, or that no black pawn stands there at all and the blocker is some
// other figure.
bool CanWhiteHoldBlockingBlackPawn(const TChessboard& position, int king, int promotion) {
  // The first black pawn on the king's diagonal with a free square below:
  // it steps off the diagonal unless it stands on the sixth rank where a
  // white pawn takes on its file and White holds the square before it.
  const int step = StepTowards(king, promotion);
  for (int square = king + step; square != promotion; square += step) {
    if (position.m_Board[square] != BLACK_PAWN) continue;
    // A black figure directly below the pawn keeps it from stepping forward, so the diagonal stays
    // shut.
    if (IsBlack(position.m_Board[square - 8])) return true;
    const int file = FileOf(square);
    // Rank 5 is the sixth rank; the pawn's single step would land on rank 4, where an unpinned
    // white pawn must be able to take it.
    if (RankOf(square) != 5 || !position.IsSquareAttackedByUnpinnedWhitePawn(file, 4)) return false;
    return position.m_Board[MakeSquare(file, 6)] == BLACK_PAWN || position.IsSquareAttackedByWhite(file, 5);
  }
  return true;
}

}  // namespace

// Three tests in turn: black officers, the black king, then the path. Any officer besides a single
// bishop makes the answer false at once, since only the bishop race is worked out here.
bool TChessboard::IsWhitePawnFreeToPromote(int file, int rank) {
  if (CountBlackOfficers(*this) > 0) {
    if (CountBlackOfficers(*this) != 1 || !m_aFigureCounts[FC_BLACK_BISHOPS]) return false;
    if (CanBlackBishopStopWhitePawn(FindFirstOf(*this, BLACK_BISHOP), file, rank)) return false;
  }
  // The rule of the square: a pawn on rank 3 needs 4 moves, so a king at distance 4 is inside and
  // one at distance 5 is too late. The side to move is not considered here.
  if (BlackKingDistanceToPromotion(*this, file) <= PROMOTION_RANK - rank) {
    // Being inside the square is not enough for a king two or more files away: it stops the pawn
    // only if its collected region touches the pawn's file.
    if (LineDistance(m_BlackKing.m_File, file) <= 1) return false;
    TSquareList64 region;
    CollectBlackKingRegion(region);
    for (int i = 0; i < region.m_nCount; ++i)
      if (FileOf(region.m_aSquares[i]) == file) return false;
  }
  return IsWhitePawnPathFree(*this, file, rank);
}

// With White to move, pawns one or two steps from promotion are settled by direct tests; the
// remaining cases compare the bishop's shortest route with the pawn's steps.
bool TChessboard::CanBlackBishopStopWhitePawn(int bishop, int file, int rank) {
  const int pawn = MakeSquare(file, rank);
  const int promotion = MakeSquare(file, PROMOTION_RANK);
  if (!IsBlackToMove(*this)) {
    // The pawn escapes the bishop by taking what Black leaves unguarded in front of it.
    for (int f : {file - 1, file + 1}) {
      if (!IsOnBoard(f, rank + 1)) continue;
      const int capture = MakeSquare(f, rank + 1);
      // The capture counts only if the pawn is not pinned against it and no black figure attacks
      // the square it lands on.
      if (IsBlack(m_Board[capture]) && !IsFigurePinnedForMove<WHITE>(pawn, capture) &&
          !IsSquareAttackedByBlack(f, rank + 1))
        return false;
    }
    // One step remains, so Black must already block or cover the promotion square.
    if (rank == 6) {
      if (m_Board[promotion] != EMPTY || IsSquareAttackedByBlack(file, PROMOTION_RANK)) return true;
      if (!ShareDiagonal(bishop, promotion) || (Between(bishop, promotion) & m_bbOccupied)) return false;
      return !IsFigurePinnedForMove<BLACK>(bishop, promotion);
    }
    // Two steps remain, which gives Black one move in between. Hence the last test asks whether
    // some black figure can come to guard the promotion square, not just whether one does now.
    if (rank == 5) {
      if (m_Board[promotion] != EMPTY || m_Board[promotion - 8] != EMPTY) return true;
      if (IsSquareAttackedByBlackExceptKing(file, PROMOTION_RANK)) return true;
      if (SquareDistance(m_BlackKing.Square(), promotion) == 1 && !IsSquareAttackedByWhite(file, PROMOTION_RANK))
        return true;
      return CanAnyBlackFigureGuardSquare(file, PROMOTION_RANK);
    }
  }
  // A bishop ahead of the pawn on its own file already blocks it.
  if (FileOf(bishop) == file && RankOf(bishop) > rank) return true;
  // The bishop heads for the promotion square when it has the bishop's
  // colour, else for the square in front of it on the seventh rank.
  const int target = SquareColour(promotion) == SquareColour(bishop) ? promotion : promotion - 8;
  int moves = 0;
  if (target != bishop) {
    int8_t distances[64];
    // -1 marks a square not reached yet. The search runs backwards from the target, which works
    // because bishop moves are reversible.
    std::fill(std::begin(distances), std::end(distances), int8_t(-1));
    distances[target] = 0;
    TSquareList64 frontier;
    frontier.AddUnique(TSquare(target));
    BuildBishopDistanceMap(distances, frontier, bishop);
    // 255 stands for no route and exceeds any number of pawn steps.
    moves = distances[bishop] < 0 ? 255 : distances[bishop];
  }
  // With the pawn on rank 3 and the target on rank 7, the bishop has 4 moves when White is to
  // move, the last one taking the pawn on the target, and 5 when Black is to move.
  return moves <= RankOf(target) - rank + (IsBlackToMove(*this) ? 1 : 0);
}

// Breadth-first search, one bishop move per round. The caller must set the target to 0, the other
// squares to -1, and put the target in the frontier, which is overwritten here.
void TChessboard::BuildBishopDistanceMap(int8_t* pDistances, TSquareList64& frontier, int bishop) const {
  // Rounds go by number of moves, so the first distance the bishop's square gets is the shortest.
  // An empty frontier means it cannot be reached.
  while (frontier.m_nCount && pDistances[bishop] < 0) {
    TSquareList64 next;
    for (int i = 0; i < frontier.m_nCount; ++i) {
      const int from = frontier.m_aSquares[i];
      for (int fileStep : {-1, 1})
        for (int rankStep : {-1, 1})
          for (int file = FileOf(from) + fileStep, rank = RankOf(from) + rankStep; IsOnBoard(file, rank);
               file += fileStep, rank += rankStep) {
            const int square = MakeSquare(file, rank);
            // The bishop's own square ends the walk; it is reached, not passed.
            if (square != bishop && m_Board[square] != EMPTY) break;
            // A square reached earlier keeps its smaller distance, but the slide goes on past it,
            // since new squares may lie beyond.
            if (pDistances[square] < 0) {
              pDistances[square] = int8_t(pDistances[from] + 1);
              if (square != bishop) next.AddUnique(TSquare(square));
            }
            if (square == bishop) break;
          }
    }
    frontier = next;
  }
}

// Judges a pawn that now stands on rank after coming from previousRank, with Black to reply.
// Officers are tested first, then the king's race, and the path last, whichever way the earlier
// tests went.
bool TChessboard::IsMovedWhitePawnUnstoppable(int previousRank, int file, int rank) {
  // A double step counts from the square it passed.
  const int start = rank - previousRank >= 2 ? previousRank + 1 : previousRank;
  const int officers = CountBlackOfficers(*this);
  // Holds only when all black officers are knights; a knight together with another kind falls to
  // the branch below and fails there.
  if (officers > 0 && officers == m_aFigureCounts[FC_BLACK_KNIGHTS]) {
    const int front = MakeSquare(file, rank + 1);
    if (rank >= PROMOTION_RANK || m_Board[front] != EMPTY) return false;
    // Each knight is tested against the square in front of the pawn; one that catches it is
    // enough. If none does, the king still has to be tested.
    for (int square = 0; square < 64; ++square)
      if (m_Board[square] == BLACK_KNIGHT && CanBlackKnightCatchWhitePawn(square, file, rank + 1)) return false;
  } else if (officers > 0) {
    if (officers != 1 || !m_aFigureCounts[FC_BLACK_BISHOPS]) return false;
    if (CanBlackBishopStopWhitePawn(FindFirstOf(*this, BLACK_BISHOP), file, rank)) return false;
  }
  const int promotion = MakeSquare(file, PROMOTION_RANK);
  const int king = m_BlackKing.Square();
  int distance = BlackKingDistanceToPromotion(*this, file);
  // Counting from start includes the move just made, which gives Black the tempo. After a step
  // from rank 3 to 4 the value is 4: three steps remain, and a king at distance 4 takes the new
  // queen on its fourth move.
  const int pawnMoves = PROMOTION_RANK - start;
  if (distance <= pawnMoves) {
    // True when the king is as many files as ranks away from the promotion square, so its shortest
    // way is the single diagonal between them.
    if (FileDistance(king, promotion) == PROMOTION_RANK - RankOf(king)) {
      // The king's diagonal to the promotion square: its own figures there slow it.
      const int step = StepTowards(king, promotion);
      int blockers = 0;
      for (int square = king + step; square != promotion; square += step) blockers += IsBlack(m_Board[square]);
      // Each black figure on the diagonal costs the king one move. With the king on c5, promotion
      // on f8 and a black pawn on e7, the distance 3 becomes 4: still in time against 5 pawn
      // moves, while against 4 the helper decides whether that pawn can clear the way.
      distance += blockers;
      if (distance < pawnMoves) return false;
      if (blockers == 1 && distance == pawnMoves && !CanWhiteHoldBlockingBlackPawn(*this, king, promotion)) return false;
    } else if ((FileDistance(king, promotion) < 3 || (!m_aFigureCounts[FC_WHITE_ROOKS] && !m_aFigureCounts[FC_WHITE_QUEENS])) &&
               !m_aFigureCounts[FC_WHITE_QUEENS]) {
      // Off the diagonal, a king inside the square stops the pawn unless White has a queen, or has
      // a rook while the king is at least three files away.
      return false;
    }
  }
  return IsWhitePawnPathFree(*this, file, rank);
}

// Looks at white pawns on the same rank as the given one or higher. A one-square push or a capture
// counts when Black does not attack the square it lands on.
uint8_t TChessboard::HasOtherWhitePawnSafeMove(int square) {
  for (int pawn = 8 * RankOf(square); pawn < 56; ++pawn) {
    if (pawn == square || m_Board[pawn] != WHITE_PAWN) continue;
    const int front = pawn + 8;
    if (m_Board[front] == EMPTY && !IsSquareAttackedByBlack(FileOf(front), RankOf(front))) return 1;
    for (int file : {FileOf(pawn) - 1, FileOf(pawn) + 1}) {
      if (!IsOnBoard(file, RankOf(pawn) + 1)) continue;
      const int capture = MakeSquare(file, RankOf(pawn) + 1);
      if (IsBlack(m_Board[capture]) && !IsSquareAttackedByBlack(file, RankOf(capture))) return 1;
    }
  }
  return 0;
}

// Walks down the file from the square. A black pawn ends the search, other figures are passed
// over, and a white pawn that is not passed lets it go on.
bool HasPassedWhitePawnBelowOnFile(const TFigureCode* pSquares, int square) {
  auto hasBlackPawnAhead = [&](int pawn) {
    for (int file = std::max(0, FileOf(pawn) - 1); file <= std::min(7, FileOf(pawn) + 1); ++file)
      for (int rank = RankOf(pawn) + 1; rank <= 6; ++rank)
        if (pSquares[MakeSquare(file, rank)] == BLACK_PAWN) return true;
    return false;
  };
  // Stops at rank 1, as no pawn can stand on the first rank.
  for (int below = square - 8; below >= 8; below -= 8) {
    if (pSquares[below] == BLACK_PAWN) return false;
    if (pSquares[below] == WHITE_PAWN && !hasBlackPawnAhead(below)) return true;
  }
  return false;
}

// Only the nearest figure below counts: anything but a white pawn gives false. The path test also
// covers the given square, so a black figure or white pawn standing there makes the answer false.
bool TChessboard::IsFirstFigureBelowUnstoppableWhitePawn(int file, int rank) {
  for (int r = rank - 1; r >= 0; --r) {
    const TFigureCode code = m_Board[MakeSquare(file, r)];
    if (code == EMPTY) continue;
    return code == WHITE_PAWN && IsWhitePawnFreeToPromote(file, r);
  }
  return false;
}

bool TChessboard::HasUnstoppableWhitePawnAboveRank(int square) {
  // Starts on the rank above the square, so pawns beside it are not considered.
  for (int pawn = 8 * (RankOf(square) + 1); pawn < 56; ++pawn)
    if (m_Board[pawn] == WHITE_PAWN && IsWhitePawnFreeToPromote(FileOf(pawn), RankOf(pawn))) return true;
  return false;
}

// Adds to the set without clearing it. Only accepted pawns with a nonzero status that are not
// flagged count, and of those just the ones on the lowest rank; with none, the set stays as it
// was.
void TChessboard::CollectLowestCapturableBlackPawns(TSquareSet& set) {
  TSquareSet accepted{}, flagged{};
  uint8_t status[TSquareSet::CAPACITY] = {};
  ListBlackPawnsCapturableByWhite(accepted, flagged, status);
  TSquareSet capturable{};
  for (int i = 0; i < accepted.m_nCount; ++i)
    if (status[i] && !flagged.Contains(accepted.m_aSquares[i])) capturable.AddUnique(accepted.m_aSquares[i]);
  // 8 lies above every rank, so the first pawn always replaces it.
  int lowest = 8;
  for (int i = 0; i < capturable.m_nCount; ++i) lowest = std::min(lowest, RankOf(capturable.m_aSquares[i]));
  for (int i = 0; i < capturable.m_nCount; ++i)
    if (RankOf(capturable.m_aSquares[i]) == lowest) set.AddUnique(capturable.m_aSquares[i]);
}

bool TChessboard::IsCapturableBlackPawnBelowOnTargetFile(int from, int to) {
  const int file = FileOf(to), rank = RankOf(from);
  TSquareSet lowest{};
  CollectLowestCapturableBlackPawns(lowest);
  if (IsEdgeLine(file)) {
    // For a move from rank 4 to the a-file this looks at file 7, rank 3, which is square 31.
    const int mirrored = MakeSquare(7 - file, 7 - rank);
    if (m_Board[mirrored] == BLACK_PAWN && lowest.Contains(TSquare(mirrored))) return true;
  }
  for (int r = 1; r < rank; ++r) {
    const int pawn = MakeSquare(file, r);
    if (m_Board[pawn] != BLACK_PAWN || !lowest.Contains(TSquare(pawn))) continue;
    bool open = true;
    // Only the squares strictly between the black pawn and the rank the mover comes from must be
    // empty; a pawn on the rank just below has none and is open.
    for (int between = r + 1; between < rank; ++between) open &= m_Board[MakeSquare(file, between)] == EMPTY;
    if (open) return true;
  }
  return false;
}

// False as soon as a free white pawn refutes the black one, either by being ahead or by a tie that
// White can turn; true when no white pawn does.
bool TChessboard::CheckWhitePawnRaceAgainstBlackPawn(int square) {
  // The rank from which a white pawn needs as many steps as the black one: a black pawn on rank 2
  // has 2 to go, and so has a white pawn on rank 5.
  const int rank = PROMOTION_RANK - RankOf(square);
  for (int pawn = 8 * rank; pawn < 56; ++pawn) {
    if (m_Board[pawn] != WHITE_PAWN || !IsWhitePawnFreeToPromote(FileOf(pawn), RankOf(pawn))) continue;
    if (RankOf(pawn) > rank) return false;
    int next = -1;
    // Captures come before the push, and next stays -1 if none is possible. The file checks
    // prevent wrapping: 40 + 7 = 47 would jump from the a-file to the h-file on the same rank.
    if (FileOf(pawn) > 0 && IsBlack(m_Board[pawn + 7])) next = pawn + 7;
    else if (FileOf(pawn) < 7 && IsBlack(m_Board[pawn + 9])) next = pawn + 9;
    else if (m_Board[pawn + 8] == EMPTY) next = pawn + 8;
    if (next >= 0 && IsCapturableBlackPawnBelowOnTargetFile(pawn, next)) return false;
    if (CountWhiteOfficers(*this) > 0 && CanWhiteOfficerReachBlackPawnPath(square)) return false;
  }
  return true;
}

// Pawns on one rank have equally far to go, so only the black king's distance to their promotion
// squares separates them. The other pawn must be strictly farther from the king and free to
// promote.
bool TChessboard::HasFartherUnstoppableWhitePawnOnRank(int square) {
  if (m_aFigureCounts[FC_WHITE_PAWNS] == 1) return false;
  const int rank = RankOf(square);
  const int near = BlackKingDistanceToPromotion(*this, FileOf(square));
  for (int file = 0; file < 8; ++file) {
    if (file == FileOf(square) || m_Board[MakeSquare(file, rank)] != WHITE_PAWN) continue;
    if (near < BlackKingDistanceToPromotion(*this, file) &&
        IsWhitePawnFreeToPromote(file, rank))
      return true;
  }
  return false;
}

uint8_t TChessboard::IsPromotionSquareHeldBySingleBlackGuard(int square) {
  if (RankOf(square) != PROMOTION_RANK || m_Board[square] != EMPTY || m_Board[square - 8] != WHITE_PAWN) return 0;
  // The pawn's square is emptied first, so that it does not block lines along the file to the
  // promotion square.
  TEmptiedSquare pawn(*this, square - 8);
  uint8_t attacker;
  // A white attacker other than the king already contests the square, so the answer is 0.
  if (FindWhiteAttackerOfSquare<NoKing, SkipPinned>(FileOf(square), PROMOTION_RANK, attacker)) return 0;
  uint8_t guards[MAX_SAFE_CAPTURERS];
  return ListBlackAttackersOfSquare<King, MarkPinned, XRay>(FileOf(square), PROMOTION_RANK, guards) == 1 ? 1 : 0;
}

uint8_t TChessboard::DidLastMoveFreeWhitePawnPath() {
  if (!m_pParent) return 0;
  const TChessboard& parent = *m_pParent;
  // This is the square the last move went to. Read on the parent's board, it shows what stood
  // there before the move arrived, such as a captured figure.
  const int moved = m_LastMove.m_To;
  for (int pawn = 8; pawn < 56; ++pawn) {
    if (m_Board[pawn] != WHITE_PAWN) continue;
    // For the pawn that moved, the old path is judged from the square it left.
    const int start = pawn == moved ? m_LastMove.m_From : pawn;
    if (RankOf(start) == PROMOTION_RANK) continue;
    // Before the move: the way was shut only by the figure that moved.
    bool marked = false, shut = false;
    const int file = FileOf(start);
    for (int rank = RankOf(start) + 1; rank <= PROMOTION_RANK && !shut; ++rank) {
      const int square = MakeSquare(file, rank);
      const TFigureCode code = parent.m_Board[square];
      auto blockedUnlessMoved = [&](int at) {
        if (at == moved) marked = true;
        else shut = true;
      };
      if (IsBlack(code) || code == WHITE_PAWN) blockedUnlessMoved(square);
      for (int f : {file - 1, file + 1})
        if (IsOnBoard(f, rank) && parent.m_Board[MakeSquare(f, rank)] == BLACK_PAWN) blockedUnlessMoved(MakeSquare(f, rank));
      uint8_t guards[MAX_SAFE_CAPTURERS];
      // A black attacker of a path square is an obstacle too. Two or more shut the way for good,
      // because one move can remove only one; a single one must have stood on the move's target
      // square.
      const uint8_t count = parent.ListBlackAttackersOfSquare<King, SkipPinned, NoXRay>(file, rank, guards);
      if (count > 1) shut = true;
      else if (count == 1) blockedUnlessMoved(guards[0]);
    }
    // Skips a pawn whose way had another obstacle, and one whose way the move did not affect.
    if (shut || !marked) continue;
    // A pawn that stayed in place needs no further test, while the one that moved has a new way
    // ahead to check.
    if (pawn != moved) return 1;
    // The pawn that moved: its way on must now be open and unguarded.
    bool free = true;
    for (int square = pawn + 8; square < 64 && free; square += 8) {
      const int rank = RankOf(square);
      free = !IsBlack(m_Board[square]) && m_Board[square] != WHITE_PAWN && !IsSquareAttackedByBlack(file, rank);
      for (int f : {file - 1, file + 1})
        free = free && !(IsOnBoard(f, rank) && m_Board[MakeSquare(f, rank)] == BLACK_PAWN);
    }
    if (free) return 1;
  }
  return 0;
}
