// Black pawns that threaten to promote: the passed pawn White cannot catch,
// free and unguarded paths, whether a white move keeps the promotion squares
// of the pawns on the second rank covered, blocked and free undefended
// pawns, officers that protect a column of pawns, and how a white figure
// stands against the black pawns. Figures moved or lifted for a test are
// put back before returning.

#include <algorithm>

#include "board/chessboard.h"
#include "board/record/figure_guards.h"
#include "board/squares/geometry.h"
#include "search/analysis/analysis_utilities.h"

namespace {

// Answers narrow questions about black pawns, mostly yes or no, straight from the board array and
// the attack queries, without generating moves. Black pawns run towards lower square numbers, so a
// path is walked by subtracting 8 and a pawn's rank index is also the number of single steps it
// needs to promote. The free functions read a position or bare square array and change nothing.
// Several TChessboard methods lift a figure or play a trial move on the live board through scoped
// objects, so the board is in its test state until those objects leave scope.
constexpr int SECOND_RANK_FIRST = 8, SECOND_RANK_END = 16;
// Lies above both results of IsSquareInBlackPawnReach, so as a starting minimum it survives only
// when no black pawn was weighed.
constexpr uint8_t NO_REACH_LIMIT = 2;

// The black pawn on the square attacks the target diagonally below it and
// no pin forbids the capture.
bool DoesBlackPawnTakeFreely(const TChessboard& position, int pawn, int target) {
  return position.m_Board[pawn] == BLACK_PAWN && !position.IsFigurePinnedForMove<BLACK>(pawn, target);
}

}  // namespace

bool IsDefendedByFreeBlackPawn(const TChessboard& position, int square) {
  // A guard stands one rank higher, which here would be the eighth rank or off the board, where no
  // black pawn can be.
  if (RankOf(square) >= 6) return false;
  for (int file : {FileOf(square) - 1, FileOf(square) + 1})
    if (IsOnBoard(file, RankOf(square) + 1) && DoesBlackPawnTakeFreely(position, MakeSquare(file, RankOf(square) + 1), square))
      return true;
  return false;
}


// The reach of a black pawn, read as the rule table of the pawn's advance:
// whether a figure on the square is in the way of the pawn or its captures.
uint8_t IsSquareInBlackPawnReach(int square, int pawn) {
  const int files = FileDistance(square, pawn);
  const int rank = RankOf(square), pawnRank = RankOf(pawn);
  if (files > 2) return 0;
  if (files == 0 && rank < pawnRank) return 1;
  if (files == 1) {
    // For a pawn on e4, a figure on d1 is three ranks below and counts, one on d2 falls to the
    // next test and does not, and one on d3 counts again through the last test.
    if (pawnRank - rank > 2) return 1;
    if (rank <= 1) return 0;
    if (rank - 2 < pawnRank) return 1;
  }
  if (files == 2 && (pawnRank - rank > 1 || (rank > 0 && rank - 1 < pawnRank))) return 1;
  // Squares one or two ranks above the pawn also count, up to two files away: for a pawn on e4, e6
  // gives 1 and e7 gives 0.
  return (rank == pawnRank + 1 && pawnRank > 1) || (rank == pawnRank + 2 && pawnRank > 0) ? 1 : 0;
}

bool HasBlockedBlackPawnOnFile(const TFigureCode* pSquares, int file) {
  for (int rank = 1; rank <= 6; ++rank) {
    // The pawn stands on rank + 1 and its blocker, of either colour, on rank. A pawn on the second
    // rank is therefore not examined.
    if (pSquares[MakeSquare(file, rank + 1)] != BLACK_PAWN || pSquares[MakeSquare(file, rank)] == EMPTY) continue;
    bool whiteBeside = false;
    for (int f : {file - 1, file + 1})
      whiteBeside |= IsOnBoard(f, rank) && IsWhite(pSquares[MakeSquare(f, rank)]);
    // A white figure beside the blocker is one the pawn could capture, so that pawn is not counted
    // as blocked and the walk goes on up the file.
    if (!whiteBeside) return true;
  }
  return false;
}

uint8_t IsBlackPawnColumnGuardedByOfficer(const TFigureCode* pSquares, int square) {
  // Climbs the unbroken chain of black pawns that starts directly above the square. The first
  // other content ends it, so without a pawn there the answer is 0.
  for (int pawn = square + 8; pawn < 56 && pSquares[pawn] == BLACK_PAWN; pawn += 8) {
    const int file = FileOf(pawn), rank = RankOf(pawn);
    auto holds = [&](int df, int dr, auto test) {
      return IsOnBoard(file + df, rank + dr) && test(pSquares[MakeSquare(file + df, rank + dr)]);
    };
    // The bit tests also accept a code that carries further bits, while the knight below must
    // match exactly. Bishop and rook patterns are tried on adjacent squares alone, not along whole
    // lines.
    auto diagonalGuard = [](TFigureCode c) { return HasAllBits(c, BLACK | BISHOP); };
    auto straightGuard = [](TFigureCode c) { return HasAllBits(c, BLACK | ROOK); };
    for (int df : {-1, 1})
      for (int dr : {-1, 1})
        if (holds(df, dr, diagonalGuard)) return 1;
    for (const auto& [df, dr] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}})
      if (holds(df, dr, straightGuard)) return 1;
    const auto& offsets = g_anKnightJumpOffsets[g_abKnightSquareClass[pawn]];
    // The offsets are added without a board test, so the count for each square class must admit
    // just the jumps that stay on the board.
    for (int i = 0; i < g_abKnightJumpCount[g_abKnightSquareClass[pawn]]; ++i)
      if (pSquares[pawn + offsets[i]] == BLACK_KNIGHT) return 1;
  }
  return 0;
}

TSquare TChessboard::FindUnstoppableAdvancedBlackPawn() {
  TSquare result = NO_SQUARE;
  for (int pawn = 8; pawn < 32; ++pawn) {
    if (m_Board[pawn] != BLACK_PAWN) continue;
    const int file = FileOf(pawn), rank = RankOf(pawn);
    const TFigureCode below = m_Board[pawn - 8];
    // This ends the whole search, even if an earlier pawn was already found. Any other white
    // figure directly below merely rules out this pawn.
    if (below == WHITE_QUEEN) return NO_SQUARE;
    if (IsWhite(below)) continue;
    // The scan rises rank by rank, so a found pawn is returned once a higher rank begins. Pawns on
    // its own rank are still read and can cancel it.
    if (result != NO_SQUARE && RankOf(result) < rank) return result;
    // A white pawn ahead on the same or a neighbouring file disqualifies this pawn; one that
    // already attacks it ends the search with no result.
    if (HasWhitePawnInRectangle(std::max(0, file - 1), 0, std::min(7, file + 1), rank - 1)) {
      for (int f : {file - 1, file + 1})
        if (IsOnBoard(f, rank - 1) && m_Board[MakeSquare(f, rank - 1)] == WHITE_PAWN) return NO_SQUARE;
      continue;
    }
    // The distance is taken to the pawn, not to its promotion square: for a pawn on e3 the rank
    // index is 2, so the king must be at least four steps away.
    if (SquareDistance(m_WhiteKing.Square(), pawn) > rank + 1) {
      if (IsSquareAttackedByBlack(file, rank - 1)) return NO_SQUARE;
      if (result == NO_SQUARE) result = TSquare(pawn);
    }
  }
  return result;
}

bool TChessboard::IsBlackPawnPathFreeAndUnguarded(int square) const {
  // The pawn stays on its square during the walk, so white lines through it remain closed. From
  // the first rank the loop does not run and the answer is true.
  for (int below = square - 8; below >= 0; below -= 8)
    if (m_Board[below] != EMPTY || IsSquareAttackedByWhite(FileOf(below), RankOf(below))) return false;
  return true;
}

bool TChessboard::DoesWhiteMoveKeepSoleGuardsOfPromotionSquares(int from, int to) {
  for (int pawn = SECOND_RANK_FIRST; pawn < SECOND_RANK_END; ++pawn) {
    const int push = pawn - 8;
    if (m_Board[pawn] != BLACK_PAWN || pawn == to || m_Board[push] != EMPTY) continue;
    uint8_t guards[MAX_SAFE_CAPTURERS];
    // Only a square whose single unpinned guard is the moving figure can lose its cover here. The
    // count is tested first, so guards[0] is read only when it has been filled.
    if (ListWhiteAttackersOfSquare<King, SkipPinned, NoXRay>(FileOf(push), RankOf(push), guards) != 1 ||
        guards[0] != from)
      continue;
    TTrialMove move(*this, TSquare(from), TSquare(to), 0);
    const bool stillGuarded = ListWhiteAttackersOfSquare<King, SkipPinned, NoXRay>(FileOf(push), RankOf(push), guards) > 0;
    // A move that gives check is accepted even if it drops the guard. With a rook on a1 alone
    // guarding e1 against a pawn on e2, Ra1-a2 without check returns false.
    if (!stillGuarded && !IsSquareAttackedByWhite(m_BlackKing.m_File, m_BlackKing.m_Rank)) return false;
  }
  return true;
}

// Stricter than the sole-guard test: capture promotions count too, and a square that White did not
// cover before the move also yields false. The census asks this for a lone attacker about to take
// a pawn.
bool TChessboard::DoesWhiteMoveStillCoverBlackPromotions(int from, int to) {
  for (int pawn = SECOND_RANK_FIRST; pawn < SECOND_RANK_END; ++pawn) {
    if (m_Board[pawn] != BLACK_PAWN || pawn == to) continue;
    // The promotion moves as the position before the move offers them.
    TSquare promotions[3];
    int count = 0;
    const int file = FileOf(pawn);
    if (file > 0 && IsWhite(m_Board[pawn - 9])) promotions[count++] = TSquare(pawn - 9);
    if (m_Board[pawn - 8] == EMPTY) promotions[count++] = TSquare(pawn - 8);
    if (file < 7 && IsWhite(m_Board[pawn - 7])) promotions[count++] = TSquare(pawn - 7);
    for (int i = 0; i < count; ++i) {
      TTrialMove move(*this, TSquare(from), TSquare(to), 0);
      // Lifting the pawn opens lines through its square, so a rook on e8 with a clear file covers
      // e1 behind a pawn on e2. It is declared after the trial move and so is undone before it.
      TEmptiedSquare lifted(*this, pawn);
      if (!IsSquareAttackedByWhiteByRays(FileOf(promotions[i]), RankOf(promotions[i])) &&
          !IsSquareAttackedByWhite(m_BlackKing.m_File, m_BlackKing.m_Rank))
        return false;
    }
  }
  return true;
}

void TChessboard::ClassifyUndefendedBlackPawns(TSquareSet& stopped, TSquareSet& free) {
  for (int pawn = 8; pawn < 56; ++pawn) {
    // Defended pawns go into neither set.
    if (m_Board[pawn] != BLACK_PAWN || IsSquareAttackedByBlack(FileOf(pawn), RankOf(pawn))) continue;
    const int file = FileOf(pawn);
    bool bStopped = false;
    for (int square = pawn - 8; square >= 0 && !bStopped; square -= 8) {
      const TFigureCode code = m_Board[square];
      // The white king and other black pawns on the path do not stop the pawn; any other figure
      // does.
      if (code != EMPTY && code != WHITE_KING && code != BLACK_PAWN) {
        bStopped = true;
        break;
      }
      uint8_t attacker;
      // A white pawn beside a path square attacks the black pawn while it is still one step above
      // that square.
      for (int f : {file - 1, file + 1})
        bStopped |= IsOnBoard(f, RankOf(square)) && m_Board[MakeSquare(f, RankOf(square))] == WHITE_PAWN;
      bStopped = bStopped || FindWhiteAttackerOfSquare<NoKing, SkipPinned>(file, RankOf(square), attacker);
    }
    (bStopped ? stopped : free).AddUnique(TSquare(pawn));
  }
}

uint8_t TChessboard::IsFileBelowSquareControlledByWhite(int square) {
  // With the figure lifted, a white rook above it on the file reaches the squares below. Occupied
  // squares do not end the walk.
  TEmptiedSquare lifted(*this, square);
  for (int below = square - 8; below >= 0; below -= 8)
    if (IsSquareAttackedByWhiteByRays(FileOf(below), RankOf(below))) return 1;
  return 0;
}

bool TChessboard::HasSupportedBlackPromotionThreat(int square) {
  // The lowest black pawn, or the next one when the lowest stands on the square's file.
  int lowest = -1;
  bool skipped = false;
  for (int pawn = 8; pawn < 56 && lowest < 0; ++pawn) {
    if (m_Board[pawn] != BLACK_PAWN) continue;
    if (!skipped && FileOf(pawn) == FileOf(square)) {
      skipped = true;
      continue;
    }
    lowest = pawn;
  }
  // The lowest pawn merely opens the test by standing on the second or third rank; the pawn found
  // below may be another one, even the skipped one.
  if (lowest < 0 || RankOf(lowest) >= 3) return false;
  for (int file = 0; file < 8; ++file) {
    bool pawnBeside = false;
    for (int f : {file - 1, file + 1})
      pawnBeside |= IsOnBoard(f, 2) && m_Board[MakeSquare(f, 2)] == BLACK_PAWN;
    uint8_t attacker;
    // With a pawn on d3 and a rook on e8 above an empty e-file, file e passes: the pawn stands
    // beside it and the rook attacks e1.
    if (pawnBeside && FindBlackAttackerOfSquare<NoKing, SkipPinned>(file, 0, attacker)) return true;
  }
  return false;
}

uint8_t TChessboard::RateWhiteFigureAgainstBlackPawns(int a, int b, const TSquareSet& first, const TSquareSet& second) {
  const int file = FileOf(a), rank = RankOf(a);
  if (IsDefendedByFreeBlackPawn(*this, a)) return 0;
  // Next to the black king the figure needs white protection, or the king could take it.
  if (SquareDistance(a, m_BlackKing.Square()) <= 1 && !IsSquareAttackedByWhite(file, rank)) return 0;
  if (IsSquareAttackedByBlackExceptKing(file, rank)) return 0;
  uint8_t value = NO_REACH_LIMIT;
  auto weigh = [&](int pawn) {
    // Entries where no black pawn stands any more are passed over. The minimum lets one pawn out
    // of reach decide: 0 for that, 1 when each weighed pawn is in reach, 2 when there was none.
    if (pawn < 64 && m_Board[pawn] == BLACK_PAWN) value = std::min(value, IsSquareInBlackPawnReach(a, pawn));
    return value == 0;
  };
  if (b < 128 && m_Board[b] == BLACK_PAWN) {
    value = IsSquareInBlackPawnReach(a, b);
    if (value == 0) return 0;
  }
  for (const TSquareSet* set : {&first, &second})
    for (int i = 0; i < set->m_nCount; ++i)
      if (weigh(set->m_aSquares[i])) return 0;
  return value;
}
