/*
 * Answers of the check and capture predicates are taken first, then the same move is played on a
 * child position and the attackers of the enemy king are listed there. CrossCheckCheckingQueries
 * drives the loop, PlayAndLook handles one move, and CanTakeOn asks for the reply on its target.
 * What single moves show is also gathered into position-wide facts, so the existence tests can be
 * judged only after the loop. With Black to move the work ends there; with White it goes on to
 * figure, pawn and king-exposure queries.
 */
#include "chess/threats/checking_crosscheck_support.h"

#include <gtest/gtest.h>

#include <string>

#include "support/positions.h"

namespace {

// The side to move in the child has a legal move onto the square, not by
// en passant (the capture tests of the in-place probe count en passant only
// for the record's own side to move).
bool CanTakeOn(TChessboard& child, int square) {
  TMove replies[MAX_SIDE_MOVES];
  const int count = LegalMoves(child, child.m_nMoves & 1, replies);
  for (int i = 0; i < count; ++i)
    if (replies[i].m_To == square) return true;
  return false;
}

// All fields are false when the move maker refuses the move. In a double check by the moved figure
// and an unmasked one, both "by" fields are true.
struct TPlayedMove {
  bool m_bMade;
  bool m_bCheck;
  bool m_bCheckByOtherFigure;
  bool m_bCheckByMovedFigure;
  bool m_bTakenBack;  // the other side can take on the target at once
};

TPlayedMove PlayAndLook(TChessboard& position, const TMove& move) {
  const bool white = position.m_nMoves & 1;
  const bool castling = KindOf(position.m_Board[move.m_From]) == KING && FileDistance(move.m_From, move.m_To) == 2;
  TChessboard& child = PlyCopy(position);
  // The maker gets its own copy, so the target tests below still read the move as it was asked.
  TMove played = move;
  const bool made = white ? child.MakeWhiteMove_Ctl(played) == MM_MADE : child.MakeBlackMove_Ctl(played, false);
  if (!made) return {false, false, false, false, false};
  const TKingSquare& king = white ? child.m_BlackKing : child.m_WhiteKing;
  uint8_t checkers[40];
  const uint8_t count =
      white ? child.ListWhiteAttackersOfSquare<NoKing, MarkPinned, NoXRay>(king.m_File, king.m_Rank, checkers)
            : child.ListBlackAttackersOfSquare<NoKing, MarkPinned, NoXRay>(king.m_File, king.m_Rank, checkers);
  bool other = false, moved = false;
  for (int i = 0; i < count; ++i) {
    // The low six bits are the square; anything set above them would spoil the comparison with the
    // target.
    const int square = checkers[i] & 63;
    // In castling the rook counts as moved too. It lands midway between the king's two squares:
    // for e1g1 that is f1, so its check is not taken for a discovered one.
    const bool byMoved = square == move.m_To || (castling && square == (move.m_From + move.m_To) / 2);
    other |= !byMoved;
    moved |= byMoved;
  }
  return {true, count > 0, other, moved, CanTakeOn(child, move.m_To)};
}

// The white pawns with a legal single step or capture of a figure (double
// steps and en passant are not looked at).
int MobileWhitePawns(const TChessboard& position, const TMove* moves, int count) {
  // A set of squares, not a counter: a pawn that can both step and capture, or promote in several
  // ways, counts once.
  TBitboard pawns = 0;
  for (int i = 0; i < count; ++i) {
    const TMove& move = moves[i];
    if (position.m_Board[move.m_From] != WHITE_PAWN || move.m_To == move.m_From + 16) continue;
    // A change of file onto an empty square is en passant.
    if (FileOf(move.m_From) != FileOf(move.m_To) && position.m_Board[move.m_To] == EMPTY) continue;
    pawns |= SquareBit(move.m_From);
  }
  return CountSquares(pawns);
}

void Report(TCheckTally& tally, const char* query, TChessboard& position, const TMove* move, bool said, bool found) {
  // The count rises on every difference, but only the first twelve in a tally are printed.
  if (tally.m_nDifferences++ >= 12) return;
  ADD_FAILURE() << query << (move ? " " + MoveText(*move) : std::string()) << " answered " << said
                << ", the move maker " << found << " in " << position.GetFEN(false);
}

}  // namespace

void CrossCheckCheckingQueries(TChessboard& position, TCheckTally& tally) {
  const bool white = position.m_nMoves & 1;
  ++tally.m_nPositions;
  TMove moves[MAX_SIDE_MOVES];
  const int count = LegalMoves(position, white, moves);
  bool anyCheck = false, anyOfficerCheck = false;
  TBitboard checkingFigures = 0;
  for (int i = 0; i < count; ++i) {
    const TMove& move = moves[i];
    const bool gives = white ? position.DoesWhiteMoveGiveCheck(move) : position.DoesBlackMoveGiveCheck(move);
    const bool discovers = white && position.DoesWhiteMoveDiscoverCheck(move);
    // Read before the move, so a promoting pawn is still a pawn here and its new queen's check is
    // no officer check.
    const uint8_t kind = KindOf(position.m_Board[move.m_From]);
    const bool takenBack = white ? position.CanBlackCaptureOnSquareAfterMove(move.m_To, move)
                                 : position.CanWhiteCaptureOnSquareAfterMove(move.m_To, move);
    const TPlayedMove played = PlayAndLook(position, move);
    if (!played.m_bMade) continue;
    ++tally.m_nMoves;
    tally.m_nChecks += played.m_bCheck;
    anyCheck |= played.m_bCheck;
    if (played.m_bCheck) checkingFigures |= SquareBit(move.m_From);
    anyOfficerCheck |= played.m_bCheckByMovedFigure && kind != KING && kind != PAWN;
    if (gives != played.m_bCheck)
      Report(tally, white ? "DoesWhiteMoveGiveCheck" : "DoesBlackMoveGiveCheck", position, &move, gives,
             played.m_bCheck);
    if (takenBack != played.m_bTakenBack)
      Report(tally, white ? "CanBlackCaptureOnSquareAfterMove" : "CanWhiteCaptureOnSquareAfterMove", position, &move,
             takenBack, played.m_bTakenBack);
    if (white && discovers != played.m_bCheckByOtherFigure)
      Report(tally, "DoesWhiteMoveDiscoverCheck", position, &move, discovers, played.m_bCheckByOtherFigure);
  }
  const bool has = white ? position.HasWhiteCheckingMove() : position.HasBlackCheckingMove();
  if (has != anyCheck)
    Report(tally, white ? "HasWhiteCheckingMove" : "HasBlackCheckingMove", position, nullptr, has, anyCheck);
  if (!white && position.m_BlackKingChecker == CHECKER_NONE) {
    const bool officer = position.HasBlackOfficerCheckingMove();
    if (officer != anyOfficerCheck)
      Report(tally, "HasBlackOfficerCheckingMove", position, nullptr, officer, anyOfficerCheck);
  }
  if (!white) return;
  // A figure with a checking move can take part in a check.
  for (TBitboard figures = checkingFigures; figures;) {
    const int square = PopLowestSquare(figures);
    if (!position.CanWhiteFigureGiveCheck(square))
      Report(tally, "CanWhiteFigureGiveCheck", position, nullptr, false, true);
  }
  if (position.m_WhiteKingChecker == CHECKER_NONE) {
    const int mobile = MobileWhitePawns(position, moves, count);
    if (position.CountMobileWhitePawns() != mobile)
      Report(tally, "CountMobileWhitePawns", position, nullptr, position.CountMobileWhitePawns(), mobile);
  }

  // Every generated white move, legal or not, against the move maker's refusal.
  for (int square = 0; square < 64; ++square) {
    TMove figureMoves[MAX_SIDE_MOVES];
    const uint8_t generated = position.GenerateWhiteFigureMoves(square, figureMoves);
    for (int i = 0; i < generated; ++i) {
      const bool exposes = position.DoesWhiteMoveExposeKing(figureMoves[i]);
      const bool refused = !PlayAndLook(position, figureMoves[i]).m_bMade;
      if (exposes != refused) Report(tally, "DoesWhiteMoveExposeKing", position, &figureMoves[i], exposes, refused);
    }
  }
}
