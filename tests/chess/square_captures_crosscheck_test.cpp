/*
 * Walks many positions and checks each fast square query against a slower, simpler answer worked
 * out beside it. VisitPositions feeds the boards to a callback in each test, thinned by a stride
 * that is larger where the work per board is heavier. Move lists are turned into sorted keys by
 * Keys before they are compared, so the order of generation does not matter. Queries that alter
 * the board while they work are bracketed by Copy and SameRecord, and the copy has to be taken
 * before the first query.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <vector>

#include "board/perft_cases_support.h"
#include "board/query_crosscheck_support.h"
#include "support/positions.h"
#include "support/public_problems.h"

// The square-level questions against brute force over the positions of the
// perft trees and of the public problems (their first plies): moves onto a
// square against the legal moves of the side, attack tests with a square
// emptied against a copy with that square empty, and the probes' promise to
// leave the record as they found it.

namespace {

// Every member of the record a question may touch, bitboards included.
bool SameRecord(const TChessboard& a, const TChessboard& b) {
  // The figure counts, lists and bitboards are compared beside the squares because a probe could
  // put the squares back and still leave these stale. Whole arrays are compared byte by byte, so
  // entries that come back in another order count as a difference.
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

// Serves both as the picture taken before the probes and as a scratch board on which a square can
// be emptied without touching the visited position.
TChessboard Copy(const TChessboard& position) {
  TChessboard copy;
  copy = position;
  return copy;
}

// Packs a move into one number: the start square in the low 8 bits, the target in the next 8, the
// promotion above them. A move from 12 to 28 has 12 + 28 * 256 = 7180 in its low 16 bits.
// Promotions of one pawn to different figures stay distinct, and a move listed twice still shows
// as a difference, since duplicates are kept.
std::vector<uint32_t> Keys(const TMove* moves, int count) {
  std::vector<uint32_t> keys;
  for (int i = 0; i < count; ++i)
    keys.push_back(moves[i].m_From | moves[i].m_To << 8 | moves[i].PromotedKind() << 16);
  std::sort(keys.begin(), keys.end());
  return keys;
}

// An ordinary king step changes the file by at most one, so two files can only be castling.
bool IsCastling(const TChessboard& position, const TMove& move) {
  return position.m_Board[move.m_From] == WHITE_KING && FileDistance(move.m_From, move.m_To) == 2;
}

// Every stride-th position of the perft trees and of the trees of a sample of
// the public problems, down to two plies below the start.
void VisitPositions(int stride, const std::function<void(TChessboard&)>& visit) {
  // The counter runs on across all trees, so a stride of 37 takes positions 0, 37, 74 and so on,
  // wherever one tree ends and the next begins.
  int seen = 0;
  auto sample = [&](TChessboard& position) {
    if (seen++ % stride == 0) visit(position);
  };
  for (const TPerftCase& perft : g_aQuickPerftCases) {
    TOwnedChessboard start = FENPosition(perft.m_pFEN, 0);
    VisitTree(*start, 2, sample);
  }
  int index = 0;
  for (const TPublicProblem& problem : LoadPublicProblems()) {
    if (index++ % 3 != 0) continue;
    // A problem in n moves lasts 2n - 1 plies, 5 for three moves. The number is odd at the start,
    // which is how the tests below recognise White to move.
    TOwnedChessboard start = FENPosition(problem.m_sFEN, uint16_t(2 * problem.m_nMoves - 1));
    VisitTree(*start, 2, sample);
  }
}

}  // namespace

TEST(SquareCapturesCrossCheck, MovesOntoASquareAreTheLegalMovesEndingThere) {
  int positions = 0;
  // A failed ASSERT inside the callback leaves only this call of it; the walk goes on with the
  // next position.
  VisitPositions(1, [&](TChessboard& position) {
    if (!(position.m_nMoves & 1)) return;
    ++positions;
    TMove legal[MAX_SIDE_MOVES];
    const int legalCount = LegalMoves(position, true, legal);
    const TChessboard before = Copy(position);
    for (int target = 0; target < 64; ++target) {
      if (IsWhite(position.m_Board[target])) continue;
      std::vector<TMove> onto, captures;
      for (int i = 0; i < legalCount; ++i) {
        const TMove& move = legal[i];
        // The generator for moves onto a square does not list castling, so the expected moves must
        // leave it out as well.
        if (IsCastling(position, move)) continue;
        if (move.m_To == target) onto.push_back(move);
        // En passant lands on an empty square one rank above the pawn it removes. When e5 takes on
        // d6, the move ends on 43 and the pawn stands on d5, 35 = 43 - 8. The move is therefore
        // expected among the moves onto d6 and among the captures of d5.
        const bool enPassantOfTarget = position.m_Board[move.m_From] == WHITE_PAWN &&
                                       position.m_Board[move.m_To] == EMPTY &&
                                       FileOf(move.m_From) != FileOf(move.m_To) && move.m_To == target + 8;
        if ((move.m_To == target && IsBlack(position.m_Board[target])) || enPassantOfTarget) captures.push_back(move);
      }
      TMove moves[MAX_WHITE_MOVES_ONTO_SQUARE];
      int count = position.GenerateLegalWhiteMovesToSquare(target, moves);
      ASSERT_EQ(Keys(moves, count), Keys(onto.data(), int(onto.size())))
          << "moves onto " << target << " in " << position.GetFEN(false);
      if (!IsBlack(position.m_Board[target]) || position.m_Board[target] == BLACK_KING) continue;
      count = position.GenerateWhiteCapturesOnSquare<TCaptureSource::Legal>(moves, target);
      const std::vector<uint32_t> legalCaptures = Keys(moves, count);
      ASSERT_EQ(legalCaptures, Keys(captures.data(), int(captures.size())))
          << "captures on " << target << " in " << position.GetFEN(false);
      // The unchecked generators find the same moves both ways, the legal ones among them.
      TMove rays[MAX_WHITE_MOVES_ONTO_SQUARE];
      // The ray scan does not test legality, so it may list more than the legal captures and only
      // has to contain them. std::includes needs both ranges sorted, which Keys has done.
      const int rayCount = position.GenerateWhiteCapturesOnSquare<TCaptureSource::RayScan>(rays, target);
      const std::vector<uint32_t> unchecked = Keys(rays, rayCount);
      EXPECT_TRUE(std::includes(unchecked.begin(), unchecked.end(), legalCaptures.begin(), legalCaptures.end()));
      // The figure lists may be read only while this flag is set; then they must yield exactly
      // what the ray scan found.
      if (position.m_bFigureListsValid) {
        TMove lists[MAX_WHITE_MOVES_ONTO_SQUARE];
        const int listCount = position.GenerateWhiteCapturesOnSquare<TCaptureSource::PieceLists>(lists, target);
        EXPECT_EQ(Keys(lists, listCount), unchecked) << position.GetFEN(false);
      }
    }
    EXPECT_TRUE(SameRecord(before, position));
  });
  // Without a lower bound the test would also pass if the walk delivered no positions at all.
  EXPECT_GT(positions, 1000);
}

TEST(SquareCapturesCrossCheck, CheckingCapturesAreTheLegalCapturesThatCheck) {
  int listed = 0;
  VisitPositions(1, [&](TChessboard& position) {
    if (!(position.m_nMoves & 1)) return;
    TMove legal[MAX_SIDE_MOVES];
    const int legalCount = LegalMoves(position, true, legal);
    for (int target = 0; target < 64; ++target) {
      if (!IsBlack(position.m_Board[target]) || position.m_Board[target] == BLACK_KING) continue;
      std::vector<TMove> checks;
      // Only moves that end on the target itself are expected, so en passant, which ends on
      // another square, is not among them.
      for (int i = 0; i < legalCount; ++i)
        if (legal[i].m_To == target && position.DoesWhiteMoveGiveCheck(legal[i])) checks.push_back(legal[i]);
      TMove moves[MAX_WHITE_MOVES_ONTO_SQUARE];
      const int count = position.ListWhiteCheckingCapturesOnSquare(target, moves);
      listed += count;
      ASSERT_EQ(Keys(moves, count), Keys(checks.data(), int(checks.size())))
          << "checking captures on " << target << " in " << position.GetFEN(false);
    }
  });
  EXPECT_GT(listed, 50);
}

TEST(SquareCapturesCrossCheck, AttackTestsWithASquareEmptiedAskACopyWithItEmpty) {
  // Each position costs 22 emptied squares times 64 targets, 1408 rounds of queries, hence the
  // wide stride.
  VisitPositions(37, [&](TChessboard& position) {
    const TChessboard before = Copy(position);
    for (int emptied = 0; emptied < 64; emptied += 3) {
      TChessboard empty = Copy(position);
      // The emptied square may already be empty, be the target itself or hold a king; the query
      // and the copy must agree in these cases too.
      empty.SetSquare(emptied, EMPTY);
      for (int target = 0; target < 64; ++target) {
        const int file = FileOf(target), rank = RankOf(target);
        ASSERT_EQ(position.IsSquareAttackedByBlackWithSquareEmptied(file, rank, emptied),
                  empty.IsSquareAttackedByBlack(file, rank));
        ASSERT_EQ(position.IsSquareAttackedByBlackExceptKingWithSquareEmptied(file, rank, emptied),
                  empty.IsSquareAttackedByBlackExceptKing(file, rank));
        ASSERT_EQ(position.IsSquareAttackedByWhiteWithSquareEmptied(file, rank, emptied),
                  empty.IsSquareAttackedByWhiteByRays(file, rank));
        ASSERT_EQ(position.IsSquareAttackedByWhiteExceptKingWithSquareEmptied(file, rank, emptied),
                  empty.IsSquareAttackedByWhiteExceptKingByRays(file, rank));
        uint8_t got[16], expected[16];
        const bool found =
            position.FindBlackAttackerOfSquareWithSquareEmptied<King, MarkPinned>(file, rank, got[0], emptied);
        // The extra parentheses keep the comma between the template arguments from splitting the
        // macro's argument.
        ASSERT_EQ(found, (empty.FindBlackAttackerOfSquare<King, MarkPinned>(file, rank, expected[0])));
        const int count = position.ListBlackAttackersOfSquareWithSquareEmptied<NoKing, MarkPinned, XRay>(
            file, rank, got, emptied);
        const int expectedCount = empty.ListBlackAttackersOfSquare<NoKing, MarkPinned, XRay>(file, rank, expected);
        ASSERT_EQ(count, expectedCount);
        // The attackers must also come in the same order. The counts were found equal just before,
        // so both arrays are filled this far.
        ASSERT_TRUE(std::equal(got, got + count, expected));
      }
    }
    ASSERT_TRUE(SameRecord(before, position));
  });
}

TEST(SquareCapturesCrossCheck, WhiteAttackersExceptTheKing) {
  VisitPositions(5, [&](TChessboard& position) {
    for (int target = 0; target < 64; ++target) {
      const int file = FileOf(target), rank = RankOf(target);
      uint8_t attackers[16];
      // The full attacker list, without king and x-ray, gives the expected answer: attacked if it
      // is not empty. Both yes/no queries have to agree with it.
      const bool expected = position.ListWhiteAttackersOfSquare<NoKing, MarkPinned, NoXRay>(file, rank, attackers) > 0;
      ASSERT_EQ(position.IsSquareAttackedByWhiteExceptKingByRays(file, rank), expected);
      ASSERT_EQ(position.IsSquareAttackedByWhiteExceptKing(file, rank), expected);
    }
  });
}

TEST(SquareCapturesCrossCheck, ProbesLeaveTheRecordAsTheyFoundIt) {
  VisitPositions(7, [&](TChessboard& position) {
    const bool white = position.m_nMoves & 1;
    TMove legal[MAX_SIDE_MOVES];
    const int count = LegalMoves(position, white, legal);
    const TChessboard before = Copy(position);
    const int blackKing = position.m_BlackKing.Square();
    for (int i = 0; i < count; i += 2) {
      const TMove& move = legal[i];
      const int to = move.m_To;
      // Holds the squares next to the black king, three for a king in the corner and up to eight
      // elsewhere.
      TSquareSet zone;
      for (int square = 0; square < 64; ++square)
        if (SquareDistance(square, blackKing) == 1) zone.AddUnique(static_cast<TSquare>(square));
      uint8_t squares[16];
      // The answers of these probes are dropped on purpose; what counts is that the record is
      // unchanged once all of them have run.
      position.IsSquareAttackedByBlackAfterMoveWithFigureLifted(FileOf(to), RankOf(to), move, blackKing);
      position.AreSquaresAttackedByWhiteAfterMove(zone, move);
      position.CanWhiteWinOnSquareAfterMoveOf(FileOf(to), RankOf(to), move);
      position.CanWhiteWinOnSquareAfterMove(FileOf(to), RankOf(to), move.m_From, to);
      // The modulo wraps to the first move when i is the last one, and with a single legal move
      // both arguments are the same move. With no legal moves the loop is not entered, so there is
      // no division by zero.
      position.CanWhiteWinOnSquareAfterTwoMoves(FileOf(blackKing), RankOf(blackKing), move, legal[(i + 1) % count]);
      position.ListBlackAttackersOfEighthRankSquareAfterMove(FileOf(to), move, squares);
      position.CanBlackTakeFigureAfterMove(to, move);
      position.CanBlackCaptureOnSquareAfterMoveByRef(to, move);
      position.IsSquareAttackedByWhiteAfterMoveAndRemoval(blackKing, move, to);
      ASSERT_TRUE(SameRecord(before, position)) << MoveText(move) << " in " << position.GetFEN(false);
    }
    if (white) {
      TMove moves[MAX_SIDE_MOVES];
      position.ListWhiteMovesAfterWhichSquareIsAttacked(moves, blackKing);
      ASSERT_TRUE(SameRecord(before, position));
    }
  });
}
