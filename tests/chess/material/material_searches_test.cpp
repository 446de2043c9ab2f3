#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "board/record/search_data.h"
#include "platform/scoped_value.h"
#include "support/check_fixture.h"
#include "support/legal_moves.h"
#include "support/positions.h"

// The small material searches and the promise of every material test: the
// record is the same afterwards.

namespace {

bool AcceptEveryLeaf(const TChessboard&) { return true; }

using TLeafTest = bool (*)(const TChessboard&);

}  // namespace

TEST(BlackWinsMaterial, WhitePromotionAnswersTheQueenCapture) {
  // Rxd1 wins the queen (9), but a8=Q answers with 8: 9 - 8 is below 5, and
  // one ply leaves no deeper search.
  TOwnedChessboard answered = FENPosition("7k/P7/8/8/3r4/8/7K/3Q4 b - -");
  TMove found[MAX_SIDE_MOVES];
  EXPECT_EQ(answered->CanBlackWinMaterialWithinPlies(1, 5, 0, found), 0);
  TOwnedChessboard unanswered = FENPosition("7k/8/8/8/3r4/8/7K/3Q4 b - -");
  ASSERT_EQ(unanswered->CanBlackWinMaterialWithinPlies(1, 5, 0, found), 1);
  EXPECT_EQ(MoveText(found[0]), "d4d1");
  EXPECT_EQ(unanswered->CanBlackWinMaterialWithinPlies(1, 5, 0, nullptr), 1);
  // Without a legal move: stalemate counts for Black, mate does not.
  EXPECT_EQ(FENPosition("7k/8/6QK/8/8/8/8/8 b - -")->CanBlackWinMaterialWithinPlies(1, 5, 0, nullptr), 1);
  EXPECT_EQ(FENPosition("7k/6Q1/7K/8/8/8/8/8 b - -")->CanBlackWinMaterialWithinPlies(1, 5, 0, nullptr), 0);
}

TEST(BlackReplies, OrderedByCapture) {
  // Nxe5 (queen), Rxd1+ (rook with check), Bxh3 (rook).
  TOwnedChessboard position = FENPosition("k2r4/8/2n5/4Qb2/8/7R/8/3R2K1 b - -");
  TMove moves[MAX_SIDE_MOVES];
  uint8_t count = 0;
  for (int square = 0; square < 64; ++square) count += position->GenerateBlackFigureMoves(square, moves + count);
  count = position->FilterAndOrderBlackMovesByCapture(count, moves);
  ASSERT_GE(count, 3);
  EXPECT_EQ(MoveTexts(moves, 3), (std::vector<std::string>{"c6e5", "d8d1", "f5h3"}));
}

TEST(WhiteWinsMaterial, NetGainOfTwoPawns) {
  // a8=Q counts 9 - 2 = 7 for White.
  TOwnedChessboard promotion = FENPosition("8/P7/8/8/8/2K5/8/7k w - -");
  TScopedValue<TLeafTest, TLeafTest> leaf(promotion->m_pSearchData->m_pfnWinMaterialTest, &AcceptEveryLeaf);
  EXPECT_TRUE(promotion->CanWhiteWinMaterialWithinPlies(1, -5));
  EXPECT_FALSE(promotion->CanWhiteWinMaterialWithinPlies(1, -6));
  // Black's b1=Q counts 9 - 1 = 8 against White, and Rxb1 wins 9 back: a net
  // two pawns only from a balance of one.
  TOwnedChessboard black = FENPosition("7k/1R3K2/5N2/8/8/8/1p6/8 b - -");
  TScopedValue<TLeafTest, TLeafTest> blackLeaf(black->m_pSearchData->m_pfnWinMaterialTest, &AcceptEveryLeaf);
  EXPECT_TRUE(black->CanWhiteWinMaterialWithinPlies(2, 1));
  EXPECT_FALSE(black->CanWhiteWinMaterialWithinPlies(2, 0));
  // Taking a pawn wins one pawn: never enough by itself.
  TOwnedChessboard pawn = FENPosition("7k/8/8/3p4/8/8/8/3RK3 w - -");
  TScopedValue<TLeafTest, TLeafTest> pawnLeaf(pawn->m_pSearchData->m_pfnWinMaterialTest, &AcceptEveryLeaf);
  EXPECT_FALSE(pawn->CanWhiteWinMaterialWithinPlies(1, 0));
  EXPECT_TRUE(pawn->CanWhiteWinMaterialWithinPlies(1, 1));
  // Black without a legal reply: mated is White's win, stalemate is not.
  for (auto [fen, won] : {std::pair{"7k/6Q1/7K/8/8/8/8/8 b - -", true}, {"7k/8/6QK/8/8/8/8/8 b - -", false}}) {
    TOwnedChessboard position = FENPosition(fen);
    TScopedValue<TLeafTest, TLeafTest> any(position->m_pSearchData->m_pfnWinMaterialTest, &AcceptEveryLeaf);
    EXPECT_EQ(position->CanWhiteWinMaterialWithinPlies(2, 0), won) << fen;
  }
}

TEST(WhiteWinsMaterial, HeldKingZoneNeedsFivePliesAndRestoresTheLeafTest) {
  TOwnedChessboard position = FENPosition("7k/8/8/3p4/8/8/8/3RK3 w - -", 3);
  position->m_pSearchData->m_pfnWinMaterialTest = &AcceptEveryLeaf;
  EXPECT_FALSE(position->CanWhiteWinMaterialIntoHeldKingZone(0));
  TOwnedChessboard deeper = FENPosition("7k/8/8/3p4/8/8/8/3RK3 w - -", 7);
  deeper->m_pSearchData->m_pfnWinMaterialTest = &AcceptEveryLeaf;
  deeper->CanWhiteWinMaterialIntoHeldKingZone(0);
  EXPECT_EQ(deeper->m_pSearchData->m_pfnWinMaterialTest, &AcceptEveryLeaf);
}

TEST(SmallPatternTests, KingPathObstaclesAndQueenRoom) {
  int8_t attacks[64], lengths[64];
  std::memset(attacks, -1, sizeof attacks);
  std::memset(lengths, -1, sizeof lengths);
  TOwnedChessboard open = FENPosition("7k/8/8/8/8/8/8/K7 w - -");
  EXPECT_EQ(open->FindBlackKingPathLengthToCentre(SquareOf("d4"), attacks, lengths, 1), 0);
  EXPECT_EQ(open->FindBlackKingPathLengthToCentre(SquareOf("b2"), attacks, lengths, 1), 64);  // the white king's reach
  EXPECT_EQ(open->FindBlackKingPathLengthToCentre(SquareOf("g7"), attacks, lengths, 1), 1);

  // From h6 toward the king e8 along the sixth rank: a guarded knight on g6 counts 8.
  EXPECT_EQ(FENPosition("4k3/5p2/6n1/8/8/8/8/K7 w - -")->CountObstaclesTowardBlackKing(7, 5), 8);
  EXPECT_EQ(FENPosition("4k3/8/6n1/8/8/8/8/K7 w - -")->CountObstaclesTowardBlackKing(7, 5), 1);
  // h7, a rank below the king c8 and five files away: near only by an open way.
  EXPECT_FALSE(FENPosition("2k2r2/5n2/8/8/8/8/8/K7 w - -")->IsSquareNearBlackKing(7, 6));
  EXPECT_TRUE(FENPosition("2k5/8/8/8/8/8/8/K7 w - -")->IsSquareNearBlackKing(7, 6));
  EXPECT_FALSE(FENPosition("2k5/8/8/8/8/8/8/K7 w - -")->IsSquareNearBlackKing(7, 4));

  // A cornered queen with one free square and a white knight to take.
  TOwnedChessboard queen = FENPosition("qN6/pp6/8/8/8/8/8/K3k3 b - -");
  EXPECT_TRUE(queen->HasBlackQueenFewerThanThreeSquares(SquareOf("a8")));
  EXPECT_FALSE(queen->HasBlackQueenFewerThanThreeSquares(SquareOf("b7")));
}

TEST(SmallPatternTests, OfficerCountsAndListsSeen) {
  TOwnedChessboard position = FENPosition("4k3/3n4/8/3R4/8/8/8/4K3 w - -");
  // The knight d7 beside the king, but White attacks it: excepted, it no longer counts.
  EXPECT_EQ(position->CountBlackOfficersNearBlackKingExcept(-1), 1);
  EXPECT_EQ(position->CountBlackOfficersNearBlackKingExcept(SquareOf("d7")), 0);
  uint8_t seen[16];
  ASSERT_EQ(position->ListBlackOfficersSeenByFigure(SquareOf("d5"), seen), 1);
  EXPECT_EQ(seen[0], SquareOf("d7"));
  // A white pawn pinned along its file marks its capture targets.
  TOwnedChessboard pinned = FENPosition("4r1k1/8/8/3n1n2/4P3/8/8/4K3 w - -");
  ASSERT_EQ(pinned->ListBlackOfficersSeenByFigure(SquareOf("e4"), seen), 2);
  EXPECT_EQ(seen[0], SquareOf("d5") + ATTACKER_PINNED);
  EXPECT_EQ(seen[1], SquareOf("f5") + ATTACKER_PINNED);
}

TEST(SmallPatternTests, MateAfterABlackPass) {
  // Qg7 would mate after a pass; in check Black cannot pass.
  EXPECT_TRUE(FENPosition("7k/8/6K1/8/8/8/8/6Q1 b - -", 4)->HasWhiteMateAfterBlackPass());
  EXPECT_FALSE(FENPosition("7k/8/8/8/8/8/8/K6R b - -", 4)->HasWhiteMateAfterBlackPass());
}

// Every material test leaves the record as it found it.
TEST(MaterialTests, RecordUnchangedOnFixturePositions) {
  std::mt19937 random(20);
  auto sameRecord = [](const TChessboard& a, const TChessboard& b) {
    return std::memcmp(&a.m_Board, &b.m_Board, sizeof a.m_Board) == 0 &&
           std::memcmp(a.m_aFigureCounts, b.m_aFigureCounts, sizeof a.m_aFigureCounts) == 0 &&
           std::memcmp(a.m_abbCodeBit, b.m_abbCodeBit, sizeof a.m_abbCodeBit) == 0 &&
           a.m_bbOccupied == b.m_bbOccupied && a.m_WhiteKingChecker == b.m_WhiteKingChecker &&
           a.m_BlackKingChecker == b.m_BlackKingChecker && a.m_LastMove.IsSameMove(b.m_LastMove) &&
           a.m_nMoves == b.m_nMoves && a.m_WhiteQueen == b.m_WhiteQueen &&
           std::memcmp(a.m_aWhiteRooks, b.m_aWhiteRooks, 2) == 0 && a.m_wFlags2 == b.m_wFlags2 &&
           a.m_WhiteKing.Square() == b.m_WhiteKing.Square() && a.m_BlackKing.Square() == b.m_BlackKing.Square();
  };
  int positions = 0;
  VisitCheckFixture(43, [&](TChessboard& position) {
    ++positions;
    const TChessboard before = PlainCopyOf(position);
    const int square = static_cast<int>(random() % 64);
    const int file = FileOf(square), rank = RankOf(square);
    uint8_t list[64];
    position.FindWinningCaptureOfFigure(square);
    position.FindBlackFigureWhiteCanWin();
    position.CanWhiteWinBlackOfficerCleanly();
    position.FindQueenCaptureOnBlackKingLinesScanning();
    position.GetBestMaterialGainOfSideToMove();
    position.FindWhiteFigureWonByBlack();
    position.FindBestBlackCaptureInPlace();
    position.FindBestBlackCapture();
    position.GetBestBlackPromotionGain();
    position.GetBestSafeBlackPromotionGain();
    position.CanWhiteWinLastMovedBlackFigure();
    position.IsLastMovedWhiteFigureEnPrise();
    position.CanWhiteCaptureLastMovedChecker();
    position.CountBlackOfficersNearBlackKingExcept(square);
    position.ListBlackOfficersSeenByFigure(square, list);
    position.HasBlackQueenFewerThanThreeSquares(square);
    position.IsSquareNearBlackKing(file, rank);
    if (position.m_Board[square] == WHITE_PAWN && rank < 7) {
      position.EvaluateWhitePawnExchangeOnSquare(file, rank, file, rank + 1);
      position.IsWhitePromotionSafe(square, square + 8);
    }
    if (position.m_Board[square] == BLACK_PAWN && rank == 1) position.EvaluateBlackPromotionSquare(file, rank, file, 0);
    if (position.m_pParent) {
      position.GetSquareGuardedOnlyByCapturedFigure();
      position.IsCaptureOfPinnedWhiteFigureUnanswered();
      position.CanMovedBlackSliderEscapeOrCapture();
      position.CanWhiteWinQueenOnLastTarget();
    }
    if (!(position.m_nMoves & 1) && position.m_nMoves >= 2) {
      position.GetBlackGainAfterWhiteMove(true);
      position.GetValueLeftHangingByBlackKingStepToEdge(file, rank);
      position.DoesEveryBlackReplyLetWhiteWinOfficer();
      if (position.m_Board[position.m_LastMove.m_To] == WHITE_PAWN) position.CanBlackWinLastMovedWhitePawn();
    }
    if (position.m_nMoves >= 3) {
      TMove moves[MAX_SIDE_MOVES];
      position.CanBlackWinMaterialWithinPlies(position.m_nMoves & 1 ? 2 : 1, 3, 0, moves);
      TScopedValue<TLeafTest, TLeafTest> leaf(position.m_pSearchData->m_pfnWinMaterialTest, &AcceptEveryLeaf);
      position.CanWhiteWinMaterialWithinPlies(position.m_nMoves & 1 ? 1 : 2, 0);
    }
    EXPECT_TRUE(sameRecord(before, position)) << positions;
  });
  EXPECT_GT(positions, 100);
}

// Without a pawn one step from promotion, the side to move's immediate gain
// is the most valuable figure a legal move takes (en passant a pawn).
TEST(MaterialTests, ImmediateGainIsTheBestLegalCapture) {
  int compared = 0, captures = 0;
  VisitCheckFixture(7, [&](TChessboard& position) {
    const bool white = position.m_nMoves & 1;
    const TFigureCode pawn = white ? WHITE_PAWN : BLACK_PAWN;
    for (int file = 0; file < 8; ++file)
      if (position.m_Board[MakeSquare(file, white ? 6 : 1)] == pawn) return;
    TMove moves[MAX_SIDE_MOVES];
    const int count = LegalMoves(position, white, moves);
    int best = 0;
    for (int i = 0; i < count; ++i) {
      const TMove& move = moves[i];
      const TFigureCode taken = position.m_Board[move.m_To];
      const bool enPassant = KindOf(position.m_Board[move.m_From]) == PAWN && taken == EMPTY &&
                             FileOf(move.m_From) != FileOf(move.m_To);
      if (taken != EMPTY && KindOf(taken) != KING) best = std::max<int>(best, FigureValue(taken));
      if (enPassant) best = std::max(best, 1);
    }
    ++compared;
    captures += best > 0;
    EXPECT_EQ(position.GetBestMaterialGainOfSideToMove(), best) << compared;
  });
  EXPECT_GT(compared, 1000);
  EXPECT_GT(captures, 100);
}
