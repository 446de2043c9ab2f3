/*
 * Checks the answers about moves, captures and attacks on a square against a second way of getting
 * them: White's legal moves, a copied board with the square really emptied, or a list of
 * attackers. CrossCheckSquareCaptures runs the four groups on one position and adds to the
 * caller's tally, so one tally can span many positions. Mismatches go through Differ, which lets
 * the run continue. A snapshot taken beforehand shows whether the questions left the record as it
 * was.
 */
#include "chess/material/square_captures_crosscheck_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "support/positions.h"

namespace {

// Every member of the record a question may touch, bitboards included.
bool SameRecord(const TChessboard& a, const TChessboard& b) {
  // The memcmp calls cover whole arrays, so a figure list put back in another order counts as a
  // change even when the board is equal.
  return std::equal(a.m_Board.begin(), a.m_Board.end(), b.m_Board.begin()) &&
         std::memcmp(a.m_aFigureCounts, b.m_aFigureCounts, sizeof a.m_aFigureCounts) == 0 &&
         std::memcmp(a.m_aWhiteRooks, b.m_aWhiteRooks, sizeof a.m_aWhiteRooks) == 0 &&
         std::memcmp(a.m_aWhiteBishops, b.m_aWhiteBishops, sizeof a.m_aWhiteBishops) == 0 &&
         std::memcmp(a.m_aWhiteKnights, b.m_aWhiteKnights, sizeof a.m_aWhiteKnights) == 0 &&
         std::memcmp(a.m_abbCodeBit, b.m_abbCodeBit, sizeof a.m_abbCodeBit) == 0 &&
         a.m_bbOccupied == b.m_bbOccupied && a.m_WhiteQueen == b.m_WhiteQueen &&
         a.m_bFigureListsValid == b.m_bFigureListsValid && a.m_WhiteKing.Square() == b.m_WhiteKing.Square() &&
         a.m_BlackKing.Square() == b.m_BlackKing.Square() && a.m_wFlags == b.m_wFlags &&
         a.m_wFlags2 == b.m_wFlags2 && a.m_WhiteKingChecker == b.m_WhiteKingChecker &&
         a.m_BlackKingChecker == b.m_BlackKingChecker && a.m_nMoves == b.m_nMoves &&
         std::memcmp(&a.m_LastMove, &b.m_LastMove, sizeof a.m_LastMove) == 0;
}

// Packs each move into one number, so from 12 to 28 gives 12 + 28 * 256 = 7180, with the promoted
// kind above that to keep promotions apart. Sorting makes the comparison independent of generation
// order, and duplicates stay in, so a move generated twice shows as a difference.
std::vector<uint32_t> Keys(const TMove* moves, int count) {
  std::vector<uint32_t> keys;
  for (int i = 0; i < count; ++i)
    keys.push_back(moves[i].m_From | moves[i].m_To << 8 | moves[i].PromotedKind() << 16);
  std::sort(keys.begin(), keys.end());
  return keys;
}
std::vector<uint32_t> Keys(const std::vector<TMove>& moves) { return Keys(moves.data(), int(moves.size())); }

constexpr uint64_t kReportedDifferences = 5;

// Counts a difference and reports the first few.
void Differ(TSquareCapturesTally& tally, const std::string& what, const TChessboard& position) {
  // The counter rises on every call, but only the first five differences of a tally print a
  // position.
  if (tally.m_nDifferences++ < kReportedDifferences) ADD_FAILURE() << what << " in " << position.GetFEN(false);
}

bool IsCastling(const TChessboard& position, const TMove& move) {
  return position.m_Board[move.m_From] == WHITE_KING && FileDistance(move.m_From, move.m_To) == 2;
}

// Here target is the square of the captured pawn, not the landing square: exd6 en passant belongs
// to target d5, and the pawn lands one rank higher, at target + 8.
bool IsEnPassantOf(const TChessboard& position, const TMove& move, int target) {
  return position.m_Board[move.m_From] == WHITE_PAWN && position.m_Board[move.m_To] == EMPTY &&
         FileOf(move.m_From) != FileOf(move.m_To) && move.m_To == target + 8;
}

// White's moves and captures onto each square against White's legal moves.
void CrossCheckMovesOntoSquares(TChessboard& position, TSquareCapturesTally& tally) {
  TMove legal[MAX_SIDE_MOVES];
  const int legalCount = LegalMoves(position, true, legal);
  for (int target = 0; target < 64; ++target) {
    // No white move can end on a white figure's square.
    if (IsWhite(position.m_Board[target])) continue;
    std::vector<TMove> onto, captures, checks;
    for (int i = 0; i < legalCount; ++i) {
      const TMove& move = legal[i];
      // Castling is left out of the expected moves, so a generator that listed it as a king move
      // onto the square would count as different.
      if (IsCastling(position, move)) continue;
      if (move.m_To == target) onto.push_back(move);
      // An en passant capture is expected twice: among the moves onto its empty landing square,
      // and among the captures on the pawn's own square. It is not expected among the checking
      // captures below.
      if ((move.m_To == target && IsBlack(position.m_Board[target])) || IsEnPassantOf(position, move, target))
        captures.push_back(move);
      if (move.m_To == target && IsBlack(position.m_Board[target]) && position.DoesWhiteMoveGiveCheck(move))
        checks.push_back(move);
    }
    TMove moves[MAX_WHITE_MOVES_ONTO_SQUARE];
    int count = position.GenerateLegalWhiteMovesToSquare(target, moves);
    tally.m_nMovesOntoSquares += count;
    if (Keys(moves, count) != Keys(onto)) Differ(tally, "moves onto " + Square2String(target), position);
    // Empty squares and the black king's square have only their moves onto the square compared,
    // since nothing there can be captured.
    if (!IsBlack(position.m_Board[target]) || position.m_Board[target] == BLACK_KING) continue;

    count = position.ListWhiteCheckingCapturesOnSquare(target, moves);
    tally.m_nCheckingCaptures += count;
    if (Keys(moves, count) != Keys(checks)) Differ(tally, "checking captures on " + Square2String(target), position);

    count = position.GenerateWhiteCapturesOnSquare<TCaptureSource::Legal>(moves, target);
    const std::vector<uint32_t> legalCaptures = Keys(moves, count);
    if (legalCaptures != Keys(captures)) Differ(tally, "legal captures on " + Square2String(target), position);
    // The unchecked generators find the same moves both ways, the legal ones among them.
    count = position.GenerateWhiteCapturesOnSquare<TCaptureSource::RayScan>(moves, target);
    // These captures may include illegal ones, so the legal ones need only be a subset.
    // std::includes relies on both key lists being sorted.
    const std::vector<uint32_t> unchecked = Keys(moves, count);
    if (!std::includes(unchecked.begin(), unchecked.end(), legalCaptures.begin(), legalCaptures.end()))
      Differ(tally, "unchecked captures on " + Square2String(target), position);
    // The list-based generator is asked only while the figure lists are valid, and must then match
    // the ray scan exactly.
    if (position.m_bFigureListsValid) {
      count = position.GenerateWhiteCapturesOnSquare<TCaptureSource::PieceLists>(moves, target);
      if (Keys(moves, count) != unchecked) Differ(tally, "list captures on " + Square2String(target), position);
    }
  }
}

// The stride must be positive, as zero would never leave the outer loop; 1 would try all 64
// squares.
void CrossCheckEmptiedSquareAttacks(TChessboard& position, int emptiedStride, TSquareCapturesTally& tally) {
  for (int emptied = 0; emptied < 64; emptied += emptiedStride) {
    TChessboard empty = PlainCopyOf(position);
    empty.SetSquare(emptied, EMPTY);
    for (int target = 0; target < 64; ++target) {
      const int file = FileOf(target), rank = RankOf(target);
      uint8_t got[MAX_FIGURES_OF_A_SIDE], expected[MAX_FIGURES_OF_A_SIDE];
      // Slot 0 receives the single attacker and the list starts at slot 1.
      const bool found =
          position.FindBlackAttackerOfSquareWithSquareEmptied<King, MarkPinned>(file, rank, got[0], emptied);
      const bool foundInCopy = empty.FindBlackAttackerOfSquare<King, MarkPinned>(file, rank, expected[0]);
      const int count =
          position.ListBlackAttackersOfSquareWithSquareEmptied<NoKing, MarkPinned, XRay>(file, rank, got + 1, emptied);
      const int countInCopy = empty.ListBlackAttackersOfSquare<NoKing, MarkPinned, XRay>(file, rank, expected + 1);
      // The order of the tests matters: slot 0 is read only if an attacker was found, and the
      // lists are compared only once their counts agree. Their entries must also come in the same
      // order.
      const bool same =
          position.IsSquareAttackedByBlackWithSquareEmptied(file, rank, emptied) ==
              empty.IsSquareAttackedByBlack(file, rank) &&
          position.IsSquareAttackedByBlackExceptKingWithSquareEmptied(file, rank, emptied) ==
              empty.IsSquareAttackedByBlackExceptKing(file, rank) &&
          position.IsSquareAttackedByWhiteWithSquareEmptied(file, rank, emptied) ==
              empty.IsSquareAttackedByWhiteByRays(file, rank) &&
          position.IsSquareAttackedByWhiteExceptKingWithSquareEmptied(file, rank, emptied) ==
              empty.IsSquareAttackedByWhiteExceptKingByRays(file, rank) &&
          found == foundInCopy && (!found || got[0] == expected[0]) && count == countInCopy &&
          std::equal(got + 1, got + 1 + count, expected + 1);
      if (!same) Differ(tally, "attacks on " + Square2String(target) + " emptied " + Square2String(emptied), position);
    }
  }
}

void CrossCheckWhiteAttackersExceptKing(TChessboard& position, TSquareCapturesTally& tally) {
  for (int target = 0; target < 64; ++target) {
    const int file = FileOf(target), rank = RankOf(target);
    uint8_t attackers[MAX_FIGURES_OF_A_SIDE];
    // A non-empty list is the expected answer for both yes-or-no forms, the ray scan and the plain
    // one.
    const bool expected = position.ListWhiteAttackersOfSquare<NoKing, MarkPinned, NoXRay>(file, rank, attackers) > 0;
    if (position.IsSquareAttackedByWhiteExceptKingByRays(file, rank) != expected ||
        position.IsSquareAttackedByWhiteExceptKing(file, rank) != expected)
      Differ(tally, "white attackers except the king of " + Square2String(target), position);
  }
}

// The probes' answers are ignored; only the record afterwards counts.
void CrossCheckProbesRestore(TChessboard& position, TSquareCapturesTally& tally) {
  const bool white = position.m_nMoves & 1;
  TMove legal[MAX_SIDE_MOVES];
  const int count = LegalMoves(position, white, legal);
  const TChessboard before = PlainCopyOf(position);
  const int blackKing = position.m_BlackKing.Square();
  TSquareSet zone;
  for (int square = 0; square < 64; ++square)
    if (SquareDistance(square, blackKing) == 1) zone.AddUnique(static_cast<TSquare>(square));
  for (int i = 0; i < count; ++i) {
    const TMove& move = legal[i];
    const int to = move.m_To;
    uint8_t squares[MAX_FIGURES_OF_A_SIDE];
    position.IsSquareAttackedByBlackAfterMoveWithFigureLifted(FileOf(to), RankOf(to), move, blackKing);
    position.AreSquaresAttackedByWhiteAfterMove(zone, move);
    position.CanWhiteWinOnSquareAfterMoveOf(FileOf(to), RankOf(to), move);
    position.CanWhiteWinOnSquareAfterMove(FileOf(to), RankOf(to), move.m_From, to);
    // The second move is the next legal one, wrapping to the first at the end; with a single legal
    // move it is the same move twice.
    position.CanWhiteWinOnSquareAfterTwoMoves(FileOf(blackKing), RankOf(blackKing), move, legal[(i + 1) % count]);
    position.ListBlackAttackersOfEighthRankSquareAfterMove(FileOf(to), move, squares);
    position.CanBlackTakeFigureAfterMove(to, move);
    position.CanBlackCaptureOnSquareAfterMoveByRef(to, move);
    position.IsSquareAttackedByWhiteAfterMoveAndRemoval(blackKing, move, to);
    // One comparison follows all the probes of a move, so the message names the move but not the
    // probe. A change that stays in the record is counted again for each later move.
    if (!SameRecord(before, position)) Differ(tally, "a probe of " + MoveText(move) + " changed the record", position);
  }
  if (white) {
    TMove moves[MAX_SIDE_MOVES];
    position.ListWhiteMovesAfterWhichSquareIsAttacked(moves, blackKing);
    if (!SameRecord(before, position)) Differ(tally, "the attack-after-move list changed the record", position);
  }
}

}  // namespace

void CrossCheckSquareCaptures(TChessboard& position, int emptiedStride, TSquareCapturesTally& tally) {
  ++tally.m_nPositions;
  const TChessboard before = PlainCopyOf(position);
  // The expected moves are White's legal ones, so this part needs White to move, which is an odd
  // m_nMoves.
  if (position.m_nMoves & 1) CrossCheckMovesOntoSquares(position, tally);
  CrossCheckEmptiedSquareAttacks(position, emptiedStride, tally);
  CrossCheckWhiteAttackersExceptKing(position, tally);
  CrossCheckProbesRestore(position, tally);
  // The first three groups do not compare the record themselves, so a change they leave behind is
  // caught here.
  if (!SameRecord(before, position)) Differ(tally, "the questions changed the record", position);
}
