// Small pawn predicates and measures the node analysis combines into its
// scores: Black's safe pawn moves (its tempo moves), a white officer
// catching a black pawn, the most promising white pawn, an unstoppable pawn
// on the seventh rank, the kings' distances to unprotected pawns, and the
// black king's distance to a set of its pawns. None of them searches; the
// last one walks king routes.

#include <optional>

#include "board/record/figure_guards.h"
#include "board/record/material_counts.h"
#include "board/squares/geometry.h"
#include "search/analysis/analysis_utilities.h"

namespace {

// The obstacle weights of a square ahead of a white pawn.
constexpr int HELD_BY_BLACK = 4;
constexpr int BLACK_FIGURE_AHEAD = 2;
constexpr int WHITE_FIGURE_AHEAD = 1;
constexpr int SEVENTH_RANK = 6, EIGHTH_RANK = 7;
// The black king walks too far to its pawns: an average route above this,
// or one step less with a longest route above LONG_ROUTE.
constexpr int FAR_AVERAGE_ROUTE = 5;
constexpr int LONG_ROUTE = 7;

bool IsPinnedOffLine(const TChessboard& position, int from, int to) {
  return position.IsFigurePinnedForMove<BLACK>(from, to);
}

TSquare FirstWhiteOfficer(const TChessboard& position) {
  for (int square = 0; square < 64; ++square)
    if (IsWhite(position.m_Board[square]) && IsOfficerKind(KindOf(position.m_Board[square]))) return TSquare(square);
  return NO_SQUARE;
}

// The obstacles ahead of the white pawn on its file.
int ScoreWhitePawnObstacles(const TChessboard& position, int pawn) {
  const TKingSquare& king = position.m_BlackKing;
  int score = 0;
  // For a pawn on 35 the squares are 43, 51 and 59. A black figure on 51 that another one guards
  // gives 4 + 2, a white figure on 59 that Black does not attack gives 1, so the score is 7 if 43
  // is empty and not held.
  for (int square = pawn + 8; square < 64; square += 8) {
    const int file = FileOf(square), rank = RankOf(square);
    // The king holds a square only when White does not attack it, as it could not capture there.
    // Standing on the square itself, at distance 0, it counts as a black figure ahead instead.
    const bool bKingHolds = SquareDistance(king.m_File, king.m_Rank, file, rank) == 1 &&
                            !position.IsSquareAttackedByWhite(file, rank);
    if (position.IsSquareAttackedByBlackExceptKing(file, rank) || bKingHolds) score += HELD_BY_BLACK;
    const TFigureCode code = position.m_Board[square];
    if (IsBlack(code)) score += BLACK_FIGURE_AHEAD;
    else if (IsWhite(code)) score += WHITE_FIGURE_AHEAD;
  }
  return score;
}

// The white knight on `knight` reaches the empty or black square in one
// jump, or for a path square below the pawn in two by a square Black does
// not attack.
bool CanKnightReachSquare(const TChessboard& position, int knight, int target, bool bTwoJumps) {
  if (knight == target || IsKnightJump(knight, target)) return true;
  if (!bTwoJumps) return false;
  // The class tables must list only jumps that stay on the board, since `via` indexes m_Board with
  // no range test. From 1 to 35 the way over 18 counts if 18 holds no white figure and Black does
  // not attack it.
  const int jumpClass = g_abKnightSquareClass[knight];
  for (int i = 0; i < g_abKnightJumpCount[jumpClass]; ++i) {
    const int via = knight + g_anKnightJumpOffsets[jumpClass][i];
    if (IsKnightJump(via, target) && !IsWhite(position.m_Board[via]) &&
        !position.IsSquareAttackedByBlack(FileOf(via), RankOf(via)))
      return true;
  }
  return false;
}

}  // namespace

// The order of the arguments matters. On one file, a on rank 1 and b on rank 6 are in contact, but
// a on 6 and b on 1 are not, as from above the reach is two ranks.
bool ArePawnSquaresInContact(int a, int b) {
  const int files = FileDistance(a, b), ra = RankOf(a), rb = RankOf(b);
  const bool bAboveByOne = ra == rb + 1 && rb >= 2, bAboveByTwo = ra == rb + 2 && rb >= 1;
  switch (files) {
    case 0: return ra < rb || bAboveByOne || bAboveByTwo;
    // The first term matters only for ra below 2: with ra 1 contact starts at rb 4, with ra 3 at
    // rb 2.
    case 1: return ra + 2 < rb || (ra >= 2 && ra - 2 < rb);
    case 2: return ra + 1 < rb || (ra >= 1 && ra - 1 < rb) || bAboveByOne || bAboveByTwo;
    default: return false;
  }
}

bool TChessboard::HasSafeBlackPawnMove() {
  for (int pawn = 8; pawn < 64; ++pawn) {
    if (m_Board[pawn] != BLACK_PAWN) continue;
    const int file = FileOf(pawn), rank = RankOf(pawn), front = pawn - 8;
    if (m_Board[front] == EMPTY && !IsPinnedOffLine(*this, pawn, front)) {
      // The pin is tested while the pawn still stands. It is then lifted, so that a rook behind it
      // on the file bears on the square ahead, as it will after the step. An attacked square still
      // passes when Black defends it.
      TLiftedFigure lifted(*this, TSquare(pawn));
      if (!IsSquareAttackedByWhiteByRays(file, rank - 1) || IsSquareAttackedByBlack(file, rank - 1)) return true;
    }
    for (const int captureFile : {file - 1, file + 1}) {
      if (!IsOnBoard(captureFile, rank - 1)) continue;
      const int target = MakeSquare(captureFile, rank - 1);
      if (IsWhite(m_Board[target]) && !IsPinnedOffLine(*this, pawn, target)) return true;
    }
  }
  return false;
}

bool TChessboard::CanWhiteOfficerReachBlackPawnPath(int square) {
  if (CountWhiteOfficers(*this) == 0) return false;
  const int file = FileOf(square), rank = RankOf(square);
  for (int officer = 0; officer < 64; ++officer) {
    const TFigureCode code = m_Board[officer];
    if (!IsWhite(code) || !IsOfficerKind(KindOf(code))) continue;
    switch (KindOf(code)) {
      case BISHOP:
      case ROOK:
        // k moves for the k-th square from the pawn's own square down.
        for (int k = 1; k <= rank + 1; ++k) {
          const bool bReaches = KindOf(code) == BISHOP ? CanWhiteBishopReachSquareSafely(officer, file, rank + 1 - k, k)
                                                      : CanWhiteRookReachSquareSafely(officer, file, rank + 1 - k, k);
          if (bReaches) return true;
        }
        break;
      case QUEEN:
        for (int j = 0; j <= rank; ++j) {
          const int target = MakeSquare(file, rank - j);
          if (IsSquareAttackedByBlack(file, rank - j)) continue;
          // Below the pawn, one path square that Black does not attack is enough, wherever the
          // queen stands. For the pawn's own square, j = 0, she must share a line with it that can
          // be cleared.
          if (j >= 1 || officer == target) return true;
          if (ShareLine(officer, target) &&
              CanLineBeClearedForWhite(FileOf(officer), RankOf(officer), file, rank - j))
            return true;
        }
        break;
      case KNIGHT:
        for (int j = 0; j <= rank; ++j)
          if (CanKnightReachSquare(*this, officer, MakeSquare(file, rank - j), j >= 1)) return true;
        break;
    }
  }
  return false;
}

TSquare TChessboard::FindLeastBlockedMostAdvancedWhitePawn() {
  TSquare last = NO_SQUARE;
  for (int square = 0; square < 64; ++square)
    if (m_Board[square] == WHITE_PAWN) last = TSquare(square);
  if (last == NO_SQUARE) return NO_SQUARE;
  const int rank = RankOf(last);
  TSquare best = NO_SQUARE;
  int bestScore = 0;
  int onRank = 0;
  // The upward scan ended on the most advanced rank with a white pawn, so going from there down to
  // 8 * rank sees all pawns of that rank. An equal score keeps the earlier find, which is on the
  // higher file.
  for (int square = last; square >= 8 * rank; --square) {
    if (m_Board[square] != WHITE_PAWN) continue;
    ++onRank;
    const int score = ScoreWhitePawnObstacles(*this, square);
    if (best == NO_SQUARE || score < bestScore) {
      best = TSquare(square);
      bestScore = score;
    }
  }
  return onRank == 1 ? last : best;
}

bool TChessboard::HasUnstoppableWhitePawnOnSeventh() {
  for (int pawn = 8 * SEVENTH_RANK; pawn < 8 * EIGHTH_RANK; ++pawn) {
    if (m_Board[pawn] != WHITE_PAWN || m_Board[pawn + 8] != EMPTY) continue;
    const int file = FileOf(pawn);
    const int distance = SquareDistance(m_BlackKing.m_File, m_BlackKing.m_Rank, file, EIGHTH_RANK);
    const bool bPawnDefended = IsSquareAttackedByWhite(file, SEVENTH_RANK);
    if (distance > 2) return true;
    // With the pawn on 52, a king on 50 is two steps from both 60 and the pawn, so the pawn gets
    // through. A king on 43 is also two steps from 60 but beside the pawn, which then needs a
    // defender.
    if (distance == 2) {
      if (SquareDistance(m_BlackKing.Square(), pawn) > 1 || bPawnDefended) return true;
      continue;
    }
    if (distance != 1 || !bPawnDefended) continue;
    uint8_t guards[32];
    const uint8_t count = ListWhiteAttackersOfSquare<King, MarkPinned, NoXRay>(file, EIGHTH_RANK, guards);
    if (count >= 2) return true;
    if (count == 1) {
      // The entry may carry the pinned flag, which must be masked off before it serves as a
      // square. A single guard of the promotion square is enough only if White defends it in turn.
      const int guard = guards[0] & ~ATTACKER_PINNED;
      if (IsSquareAttackedByWhite(FileOf(guard), RankOf(guard))) return true;
    }
  }
  return false;
}

// Adds to the list without clearing it. With no fitting pawn it returns NO_PAWN_KEY and leaves
// *pBlackKingKey untouched; otherwise that key belongs to the pawn nearest the white king, not to
// the one nearest the black king.
uint8_t TChessboard::FindNearestUnprotectedBlackPawn(TSquareList64& list, uint8_t* pBlackKingKey) {
  uint8_t nearest = NO_PAWN_KEY;
  for (int pawn = 0; pawn < 64; ++pawn) {
    if (m_Board[pawn] != BLACK_PAWN || IsDefendedByFreeBlackPawn(*this, pawn)) continue;
    const int file = FileOf(pawn), rank = RankOf(pawn);
    if (SquareDistance(m_BlackKing.m_File, m_BlackKing.m_Rank, file, rank) == 1) continue;
    list.AddUnique(TSquare(pawn));
    const uint8_t key = GetSquareDistanceKey(m_WhiteKing.m_File, m_WhiteKing.m_Rank, file, rank);
    if (key >= nearest) continue;
    nearest = key;
    if (pBlackKingKey) *pBlackKingKey = GetSquareDistanceKey(m_BlackKing.m_File, m_BlackKing.m_Rank, file, rank);
  }
  return nearest;
}

// Returns the largest key, or -1 when there is no such pawn. Unlike in the search for black pawns
// above, pawns beside their own king are kept.
int8_t TChessboard::FindFarthestUnprotectedWhitePawn(TSquareList64& list) {
  int8_t farthest = -1;
  for (int pawn = 0; pawn < 64; ++pawn) {
    if (m_Board[pawn] != WHITE_PAWN || IsSquareAttackedByUnpinnedWhitePawn(FileOf(pawn), RankOf(pawn))) continue;
    list.AddUnique(TSquare(pawn));
    farthest = std::max<int8_t>(
        farthest, int8_t(GetSquareDistanceKey(m_WhiteKing.m_File, m_WhiteKing.m_Rank, FileOf(pawn), RankOf(pawn))));
  }
  return farthest;
}

uint8_t JudgeBlackKingRoutesToPawns(int total, int count, int longest) {
  if (count == 0) return PAWNS_UNMEASURED;
  // The division drops the remainder: routes of 3 and 8 average 5 and are far because of the 8,
  // while 5 and 6 also average 5 but are near. Two routes of 6 are far by the average alone.
  const int average = total / count;
  return average > FAR_AVERAGE_ROUTE || (average > FAR_AVERAGE_ROUTE - 1 && longest > LONG_ROUTE) ? PAWNS_FAR_FROM_KING
                                                                                                  : PAWNS_NEAR_KING;
}

uint8_t TChessboard::AreBlackPawnsFarFromBlackKingWithRoute(const TSquareSet& pawns, TSquare* pRoute) {
  // White's only officer is taken off: the question is whether the king
  // alone walks too far, not what the officer holds.
  const TSquare officer = CountWhiteOfficers(*this) == 1 ? FirstWhiteOfficer(*this) : NO_SQUARE;
  // Declared at function level so that the officer stays off while the routes are measured and
  // comes back at whichever return is taken.
  std::optional<TLiftedFigure> lifted;
  if (officer != NO_SQUARE) lifted.emplace(*this, officer);
  if (CountBlackOfficers(*this) > 0 || CountWhiteOfficers(*this) >= 2) return PAWNS_NEAR_KING;
  int total = 0, count = 0, longest = 0;
  for (int i = 0; i < pawns.m_nCount; ++i) {
    const TSquare pawn = pawns.m_aSquares[i];
    if (m_Board[pawn] != BLACK_PAWN) continue;
    const uint8_t length = FindSafeBlackKingRouteFromSquare(m_BlackKing.Square(), pawn, pRoute);
    // One pawn without a route leaves the whole set unmeasured, whatever the others gave.
    if (length == BLACK_KING_ROUTE_NONE) return PAWNS_UNMEASURED;
    total += length;
    ++count;
    longest = std::max<int>(longest, length);
  }
  return JudgeBlackKingRoutesToPawns(total, count, longest);
}

uint8_t TChessboard::AreBlackPawnsFarFromBlackKing(const TSquareSet& pawns) {
  return AreBlackPawnsFarFromBlackKingWithRoute(pawns, nullptr);
}

// One empty square ahead of a black pawn that lies on a line with the black king and is not
// attacked by White makes the result false. Figures between the two squares are not looked at.
// Blocked pawns are passed over, so with no pawn free to step the result is true.
bool TChessboard::IsRookPawnPairHeld() const {
  const int king = m_BlackKing.Square();
  for (int pawn = 8; pawn < 56; ++pawn) {
    if (m_Board[pawn] != BLACK_PAWN || m_Board[pawn - 8] != EMPTY) continue;
    const int front = pawn - 8;
    if (ShareLine(front, king) && !IsSquareAttackedByWhite(FileOf(front), RankOf(front))) return false;
  }
  return true;
}
