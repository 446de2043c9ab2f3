#include <gtest/gtest.h>

#include <vector>

#include "board/record/search_data.h"
#include "chess/patterns/candidate_analysis.h"
#include "support/positions.h"

namespace {

struct TClassified {
  bool m_bLoss;
  bool m_bCompensation;
};

TClassified Classify(const char* fen, const char* candidate) {
  TOwnedChessboard before = FENPosition(fen, 9);
  TCandidateMoveAnalysis record;
  TChessboard::InitCandidateRecord(record, MakeMove(candidate));
  TChessboard& after = PlayVariantLine(*before, {candidate});
  record.m_pChild = &after;
  before->ClassifyMaterialLossOfCandidate(record, after);
  return {record.m_bGivesMaterialAway, record.m_bHasCompensation};
}

int CountImagesWith(const std::vector<TBoardImage>& images, const char* square, TFigureCode figure) {
  int count = 0;
  for (const TBoardImage& image : images) count += image[SquareOf(square)] == figure;
  return count;
}

}  // namespace

TEST(CandidateSacrifices, RecordForARootMove) {
  TCandidateMoveAnalysis record;
  record.m_bGivesMaterialAway = record.m_bHasCompensation = true;
  record.m_chCallerTag = 1;
  TChessboard::InitCandidateRecord(record, MakeMove("e2e4"));
  EXPECT_EQ(MoveText(record.m_move), "e2e4");
  EXPECT_FALSE(record.m_bGivesMaterialAway || record.m_bHasCompensation || record.m_chCallerTag);
  EXPECT_EQ(record.m_shMinPressure, 32767);
  EXPECT_EQ(record.m_shMinPressureOnRecapture, 32767);
}

TEST(CandidateSacrifices, BlackCaptureOfTheCandidate) {
  // The rook e6 could take the knight c6, but it is pinned on the e-file.
  TOwnedChessboard pinned = FENPosition("4k3/8/2N1r3/8/8/8/8/4RK2 b - -", 10);
  EXPECT_EQ(pinned->ClassifyBlackCaptureOfCandidate(SquareOf("c6"), SquareOf("e6")), 2) << "refused by the move maker";
  TOwnedChessboard free = FENPosition("4k3/8/2N1r3/8/8/8/8/5K2 b - -", 10);
  EXPECT_EQ(free->ClassifyBlackCaptureOfCandidate(SquareOf("c6"), SquareOf("e6")), 0) << "a plain capture";
  // Rxa1+ checks along the first rank, and the bishop d2 stands pinned by the
  // queen a5 on the diagonal to the king e1.
  TOwnedChessboard pin = FENPosition("r3k3/8/8/q7/7Q/7R/3B4/N3K3 b - -", 10);
  EXPECT_EQ(pin->ClassifyBlackCaptureOfCandidate(SquareOf("a1"), SquareOf("a8")), 1);
}

TEST(CandidateSacrifices, RookSacrificeBesideTheKing) {
  // Rxg7: Kxg7 wins the rook, but White bears on g7, g8 and h7 with five
  // figures and after the capture has the safe check Qg4+.
  const TClassified five = Classify("7k/4N1p1/5N2/8/2Q5/8/8/KB4R1 w - -", "g1g7");
  EXPECT_FALSE(five.m_bLoss);
  EXPECT_TRUE(five.m_bCompensation);
  // With three figures on the zone and too few officers to keep a bind the
  // sacrifice stays a loss.
  const TClassified three = Classify("7k/6p1/5N2/8/2Q5/8/8/K5R1 w - -", "g1g7");
  EXPECT_TRUE(three.m_bLoss);
  EXPECT_FALSE(three.m_bCompensation);
}

TEST(CandidateSacrifices, FarCandidateTakenOnlyByAPinnedFigure) {
  // Na5 far from the king h1; only the knight b7, pinned by the bishop a8 on
  // the long diagonal, attacks a5: nothing changes beyond the loss test.
  const TClassified far = Classify("B7/1n6/8/8/2N5/8/8/K6k w - -", "c4a5");
  EXPECT_FALSE(far.m_bCompensation);
}

TEST(CandidateSacrifices, SingleEscapeImagesRespectCastling) {
  // Black's only move is Kb8, and White has no quick mate after it; the
  // images with Ke1 and Rh1 stand for a position with castling only while
  // the rook has not moved.
  TOwnedChessboard fresh = FENPosition("k7/p7/P7/8/8/8/3B4/4K2R w K -", 5);
  std::vector<TBoardImage> freshImages;
  fresh->CollectSingleEscapePositions(freshImages, false);
  EXPECT_GT(CountImagesWith(freshImages, "h1", WHITE_ROOK) * CountImagesWith(freshImages, "e1", WHITE_KING), 0);

  TOwnedChessboard root = FENPosition("k7/p7/P7/8/8/8/3B4/4K2R w K -", 9);
  TChessboard& returned = PlayVariantLine(*root, {"h1h2", "a8b8", "h2h1", "b8a8"});
  std::vector<TBoardImage> returnedImages;
  returned.CollectSingleEscapePositions(returnedImages, false);
  for (const TBoardImage& image : returnedImages)
    EXPECT_FALSE(image[SquareOf("e1")] == WHITE_KING && image[SquareOf("h1")] == WHITE_ROOK)
        << "the castling right is gone once the rook has moved";
  EXPECT_FALSE(returnedImages.empty()) << "king moves still leave images";

  TOwnedChessboard last = FENPosition("k7/p7/P7/8/8/8/3B4/4K2R w K -", 1);
  std::vector<TBoardImage> none;
  last->CollectSingleEscapePositions(none, false);
  EXPECT_TRUE(none.empty()) << "one ply left";
}
