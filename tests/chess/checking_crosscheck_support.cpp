/*
 * Compares the position's quick answers about checking moves with what really happens when the
 * moves are played. For each legal move the queries are asked first, then PlayAndLook makes the
 * move on a ply copy and lists who attacks the enemy king. The differences go through Report into
 * the caller's tally. With White to move, the generated moves are also compared with the move
 * maker's refusals.
 */
#include "checking_crosscheck_support.h"

#include <gtest/gtest.h>

#include <string>

#include "support/positions.h"

namespace {

// When the move was refused the three check flags are false as well; in a double check both of the
// last two can be true.
struct TPlayedMove {
  bool m_bMade;
  bool m_bCheck;
  bool m_bCheckByOtherFigure;
  bool m_bCheckByMovedFigure;
};

TPlayedMove PlayAndLook(TChessboard& position, const TMove& move) {
  const bool white = position.m_nMoves & 1;
  // Read before the move is made, while the king still stands on its from-square.
  const bool castling = KindOf(position.m_Board[move.m_From]) == KING && FileDistance(move.m_From, move.m_To) == 2;
  TChessboard& child = PlyCopy(position);
  TMove played = move;
  const bool made = white ? child.MakeWhiteMove_Ctl(played) == MM_MADE : child.MakeBlackMove_Ctl(played, false);
  if (!made) return {false, false, false, false};
  const TKingSquare& king = white ? child.m_BlackKing : child.m_WhiteKing;
  uint8_t checkers[40];
  const uint8_t count =
      white ? child.ListWhiteAttackersOfSquare<NoKing, MarkPinned, NoXRay>(king.m_File, king.m_Rank, checkers)
            : child.ListBlackAttackersOfSquare<NoKing, MarkPinned, NoXRay>(king.m_File, king.m_Rank, checkers);
  bool other = false, moved = false;
  for (int i = 0; i < count; ++i) {
    const int square = checkers[i] & 63;
    // Castling counts the rook as the moved figure too: after e1g1 the midpoint is f1, where the
    // rook lands. The mask in the line above keeps only the square, 0 to 63.
    const bool byMoved = square == move.m_To || (castling && square == (move.m_From + move.m_To) / 2);
    other |= !byMoved;
    moved |= byMoved;
  }
  return {true, count > 0, other, moved};
}

void Report(TCheckTally& tally, const char* query, TChessboard& position, const TMove* move, bool said, bool found) {
  // Every difference is counted, but only the first 12 are printed.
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
  for (int i = 0; i < count; ++i) {
    const TMove& move = moves[i];
    const bool gives = white ? position.DoesWhiteMoveGiveCheck(move) : position.DoesBlackMoveGiveCheck(move);
    const bool discovers = white && position.DoesWhiteMoveDiscoverCheck(move);
    const uint8_t kind = KindOf(position.m_Board[move.m_From]);
    const TPlayedMove played = PlayAndLook(position, move);
    if (!played.m_bMade) continue;
    ++tally.m_nMoves;
    tally.m_nChecks += played.m_bCheck;
    anyCheck |= played.m_bCheck;
    // The kind was read on the from-square, so a promoting pawn still counts as a pawn, and a
    // castling rook's check as the king's; neither is an officer check.
    anyOfficerCheck |= played.m_bCheckByMovedFigure && kind != KING && kind != PAWN;
    if (gives != played.m_bCheck)
      Report(tally, white ? "DoesWhiteMoveGiveCheck" : "DoesBlackMoveGiveCheck", position, &move, gives,
             played.m_bCheck);
    if (white && discovers != played.m_bCheckByOtherFigure)
      Report(tally, "DoesWhiteMoveDiscoverCheck", position, &move, discovers, played.m_bCheckByOtherFigure);
  }
  const bool has = white ? position.HasWhiteCheckingMove() : position.HasBlackCheckingMove();
  if (has != anyCheck)
    Report(tally, white ? "HasWhiteCheckingMove" : "HasBlackCheckingMove", position, nullptr, has, anyCheck);
  // The officer query is compared only while the black king is not in check itself.
  if (!white && position.m_BlackKingChecker == CHECKER_NONE) {
    const bool officer = position.HasBlackOfficerCheckingMove();
    if (officer != anyOfficerCheck)
      Report(tally, "HasBlackOfficerCheckingMove", position, nullptr, officer, anyOfficerCheck);
  }
  if (!white) return;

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
