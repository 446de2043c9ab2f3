/*
 * Puts the screening's judgements to sampled fixture positions and checks only their side effects;
 * the answers themselves are thrown away. The test picks the question set by the side to move, and
 * each question goes through Ask, which snapshots the position and its parent, runs the call and
 * compares afterwards. A judgement that leaves a change behind is reported by name and the
 * snapshots are put back, so the questions that follow do not inherit the change.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

#include "support/check_fixture.h"
#include "support/positions.h"

// The screening's judgements of a black reply lift figures, empty squares,
// play moves in place and on ply copies; asked of a sample of the checking-
// move fixture, every one leaves the position and its parent as they were.

namespace {

bool SameRecord(const TChessboard &a, const TChessboard &b) {
  // The tuple holds references, so p has to be taken by reference; a by-value parameter would
  // leave them dangling on return. m_pParent is compared as a pointer here, and the parent's
  // contents are compared separately in Ask.
  auto members = [](const TChessboard &p) {
    return std::tie(p.m_pParent, p.m_LastMove.m_From, p.m_LastMove.m_To, p.m_LastMove.m_Promotion, p.m_nMoves,
                    p.m_SpecialHeuristics, p.m_HeurParams, p.m_wFlags, p.m_wFlags2, p.m_WhiteKing.m_File,
                    p.m_WhiteKing.m_Rank, p.m_BlackKing.m_File, p.m_BlackKing.m_Rank, p.m_WhiteKingChecker,
                    p.m_BlackKingChecker, p.m_WhiteQueen, p.m_bFigureListsValid, p.m_bbOccupied);
  };
  // A lifted figure comes back at the end of its list (TLiftedFigure and the
  // black capture test with a figure lifted swap two listed figures of a
  // kind, as their rules say): the lists compare as sets.
  auto sameList = [](const TSquare *a, const TSquare *b, int count) {
    // With no figure listed the slots are ignored, and with one only the first must match. From
    // two on, the first two slots may be swapped: a1, d3 equals d3, a1.
    return count < 2 ? (count == 0 || a[0] == b[0]) : std::is_permutation(a, a + 2, b);
  };
  // The figure counts are compared before the lists, so by the time sameList runs, the count taken
  // from a holds for b as well.
  return members(a) == members(b) && std::ranges::equal(a.m_Board, b.m_Board) &&
         std::equal(a.m_aFigureCounts, a.m_aFigureCounts + FC_COUNT, b.m_aFigureCounts) &&
         sameList(a.m_aWhiteRooks, b.m_aWhiteRooks, a.m_aFigureCounts[FC_WHITE_ROOKS]) &&
         sameList(a.m_aWhiteBishops, b.m_aWhiteBishops, a.m_aFigureCounts[FC_WHITE_BISHOPS]) &&
         sameList(a.m_aWhiteKnights, b.m_aWhiteKnights, a.m_aFigureCounts[FC_WHITE_KNIGHTS]) &&
         std::equal(a.m_abbCodeBit, a.m_abbCodeBit + 8, b.m_abbCodeBit);
}

// Asks one judgement and reports it when the position or its parent changed.
template <typename TAsk>
void Ask(TChessboard &position, const char *name, TAsk &&ask) {
  // Both snapshots must be taken before ask runs. Without a parent, parentBefore keeps its default
  // state and is never read, because the comparison below tests m_pParent first.
  TChessboard before, parentBefore;
  before = position;
  if (position.m_pParent) parentBefore = *position.m_pParent;
  ask();
  const bool same =
      SameRecord(before, position) && (!position.m_pParent || SameRecord(parentBefore, *position.m_pParent));
  EXPECT_TRUE(same) << name << " changed the record";
  if (!same) {
    // Only a reported change is undone. A mere swap of two listed figures passes as the same
    // record, so later questions see the new list order.
    position = before;
    if (position.m_pParent) *position.m_pParent = parentBefore;
  }
}

// White to move: the judgements of the reply Black has just made.
void AskWhiteToMove(TChessboard &position, int sample) {
  uint8_t squares[64], flags[64];
  int listed = 0;
  for (int square = 0; square < 64; ++square) {
    const TFigureCode figure = position.m_Board[square];
    if (IsBlack(figure) && figure != BLACK_KING) {
      squares[listed] = uint8_t(square);
      // The flag is the parity of the square, so square 9 gives 1 and square 10 gives 0. The index
      // advances only here, after the square is stored, which keeps both arrays in step.
      flags[listed++] = uint8_t(square & 1);
      Ask(position, "FindPinnedBlackFigureOnRank", [&] { position.FindPinnedBlackFigureOnRank(square); });
      Ask(position, "DoesBlackFigureAttackWhiteFigureNearBlackKing",
          [&] { position.DoesBlackFigureAttackWhiteFigureNearBlackKing(square); });
      if (figure == BLACK_PAWN)
        Ask(position, "DidLastMoveSupportBlackPawnRun", [&] { position.DidLastMoveSupportBlackPawnRun(square); });
    }
    if (IsWhite(figure)) {
      Ask(position, "CanWhiteFigureMoveOneStep", [&] { position.CanWhiteFigureMoveOneStep(square); });
      Ask(position, "IsFigureNearBlackKing", [&] { position.IsFigureNearBlackKing(square); });
      // Ranks count from 0, so a pawn on the seventh rank has rank 6 and is still asked; only the
      // last rank is left out.
      if (figure == WHITE_PAWN && RankOf(square) < 7) {
        Ask(position, "HasWhitePawnSafeApproachToBlackKing",
            [&] { position.HasWhitePawnSafeApproachToBlackKing(square); });
        Ask(position, "CanWhitePawnPromoteUncaptured",
            [&] { position.CanWhitePawnPromoteUncaptured(FileOf(square), RankOf(square)); });
      }
    }
  }
  // Runs after the loop because it needs the finished list of black figures without the king. The
  // last argument alternates with the parity of the sample index.
  Ask(position, "GetMaxThreatScoreOnListedFigures",
      [&] { position.GetMaxThreatScoreOnListedFigures(listed, squares, flags, 0, sample & 1); });
  Ask(position, "HasWhiteBatteryAgainstSquare",
      [&] { position.HasWhiteBatteryAgainstSquare(position.m_BlackKing.Square()); });
  Ask(position, "HasWhiteSafeBatteryAgainstSquare",
      [&] { position.HasWhiteSafeBatteryAgainstSquare(position.m_BlackKing.Square()); });
  Ask(position, "HasWhiteKingForkingStep", [&] { position.HasWhiteKingForkingStep(); });
  Ask(position, "HasQueenBackedSquareAround",
      [&] { position.HasQueenBackedSquareAround(position.m_BlackKing.m_File, position.m_BlackKing.m_Rank); });
  Ask(position, "FindBlackFigureExposedByLastMove", [&] { position.FindBlackFigureExposedByLastMove(); });
  Ask(position, "CanBlackCaptureSingleWhiteOfficer", [&] { position.CanBlackCaptureSingleWhiteOfficer(); });
  Ask(position, "CanWhiteCaptureBlackOfficerBesideBlackKing",
      [&] { position.CanWhiteCaptureBlackOfficerBesideBlackKing(); });
  Ask(position, "GetBlackQueenAsSoleCentreControllingFigure",
      [&] { position.GetBlackQueenAsSoleCentreControllingFigure(); });
  Ask(position, "DoAllWhiteMovesAllowBlackMateInOne", [&] { position.DoAllWhiteMovesAllowBlackMateInOne(); });
  Ask(position, "HasWhiteMoveWithoutBlackMateInOne", [&] { position.HasWhiteMoveWithoutBlackMateInOne(); });
  // The index counts positions of both sides, so this is asked at 0, 5, 10 and so on, and only
  // where White is to move there.
  if (sample % 5 == 0)
    Ask(position, "HasWhiteMoveWithoutBlackMateInTwo", [&] { position.HasWhiteMoveWithoutBlackMateInTwo(); });
  // These questions concern the move that led here, so they need a parent position and a black
  // figure standing on that move's target square. The parent is tested first, which skips the rest
  // for a root position.
  if (position.m_pParent && IsBlack(position.m_Board[position.m_LastMove.m_To])) {
    Ask(position, "RateWhitePinByLastBlackMove",
        [&] { position.RateWhitePinByLastBlackMove<TChessboard::WithPawns>(); });
    Ask(position, "RateWhitePinByLastBlackMove", [&] { position.RateWhitePinByLastBlackMove<TChessboard::NoPawns>(); });
    Ask(position, "IsLastMovedBlackFigureCapturable", [&] { position.IsLastMovedBlackFigureCapturable(); });
    Ask(position, "CanWhiteRegainCapturedFigure", [&] { position.CanWhiteRegainCapturedFigure(); });
    const int king = position.m_BlackKing.Square(), from = position.m_LastMove.m_From;
    // Asked only when the square just left shares a line with the black king; the king's own
    // square is excluded before the line test.
    if (king != from && ShareLine(king, from))
      Ask(position, "FindSliderUncoveredByLastMove",
          [&] { position.FindSliderUncoveredByLastMove(FileOf(king), RankOf(king)); });
  }
}

// Black to move: the tests of Black's defence after White's move.
void AskBlackToMove(TChessboard &position) {
  for (int square = 0; square < 64; ++square) {
    const TFigureCode figure = position.m_Board[square];
    if (IsWhite(figure) && figure != WHITE_KING)
      Ask(position, "CanBlackCaptureOnSquare",
          [&] { position.CanBlackCaptureOnSquare(FileOf(square), RankOf(square)); });
    if (figure == BLACK_PAWN) Ask(position, "CanBlackPawnMove", [&] { position.CanBlackPawnMove(square); });
    if (IsBlack(figure) && figure != BLACK_KING) {
      Ask(position, "CanWhiteStillCaptureFigureAfterEveryBlackMove",
          [&] { position.CanWhiteStillCaptureFigureAfterEveryBlackMove(square); });
      Ask(position, "CanBlackFigureReachWhiteKingZone",
          [&] { position.CanBlackFigureReachWhiteKingZone(FileOf(square), RankOf(square)); });
    }
  }
  Ask(position, "DoesWhiteMoveLeaveBlackHelpless", [&] { position.DoesWhiteMoveLeaveBlackHelpless(); });
  Ask(position, "CanAnyBlackPawnCapture", [&] { position.CanAnyBlackPawnCapture(); });
  // Judging the last capture looks back at the move before, so a position without a parent is not
  // asked.
  if (position.m_pParent)
    Ask(position, "IsLastCaptureNearBlackKingUnanswerable", [&] { position.IsLastCaptureNearBlackKingUnanswerable(); });
}

}  // namespace

TEST(ScreeningJudgements, LeaveThePositionAsTheyFoundIt) {
  int asked = 0;
  // The index is passed on before it is incremented, so the first position gets 0 and, if White is
  // to move, also gets the mate-in-two question. An odd m_nMoves means White is to move.
  VisitCheckFixture(89, [&](TChessboard &position) {
    if (position.m_nMoves & 1)
      AskWhiteToMove(position, asked);
    else
      AskBlackToMove(position);
    ++asked;
  });
  // Without this floor, a fixture visit that yielded no positions would pass with nothing asked.
  EXPECT_GT(asked, 200);
}
