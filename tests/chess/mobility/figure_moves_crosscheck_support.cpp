/*
 * Holds the answers of the per-square move queries against the full legal move list and reports
 * differences through gtest. CrossCheckFigureMoves builds that list once and passes it to the
 * checks for the side to move, which take it as the truth. Moves onto a square and mirrored moves
 * are compared as complete sorted key lists; the other checks go one way, so a legal move that a
 * query does not report is no failure.
 */
#include "chess/mobility/figure_moves_crosscheck_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "board/squares/geometry.h"
#include "support/positions.h"

namespace {

// Packs a move into one number that can be sorted: from-square in the low byte, to-square from bit
// 8, promoted kind from bit 16. From 12 to 28 with promotion byte 0 gives 12 + 28 * 256 = 7180.
uint32_t Key(const TMove& move) { return move.m_From | move.m_To << 8 | move.PromotedKind() << 16; }

// Needs the position before the move, because it reads the figure on the from-square. A king step
// covers at most one file, so two files mean castling.
bool IsCastling(const TChessboard& position, const TMove& move) {
  return KindOf(position.m_Board[move.m_From]) == KING && FileDistance(move.m_From, move.m_To) == 2;
}

// Entries from m_nCount on are unset, so the count has to be stored before Contains is asked.
struct TLegal {
  TMove m_aMoves[MAX_SIDE_MOVES];
  int m_nCount;
  bool Contains(const TMove& move) const {
    return std::any_of(m_aMoves, m_aMoves + m_nCount, [&](const TMove& legal) { return legal.IsSameMove(move); });
  }
};

// The legal moves ending on the target, castling left out; a pawn's push
// onto the first rank as the one move with promotion byte 0 that the
// generator writes for it.
std::vector<uint32_t> LegalKeysOnto(const TChessboard& position, const TLegal& legal, int target) {
  std::vector<uint32_t> keys;
  for (int i = 0; i < legal.m_nCount; ++i) {
    const TMove& move = legal.m_aMoves[i];
    if (move.m_To != target || IsCastling(position, move)) continue;
    // A pawn captures onto a neighbouring file, so staying on the file means a push.
    const bool push = position.m_Board[move.m_From] == BLACK_PAWN && FileOf(move.m_From) == FileOf(target);
    if (push && RankOf(target) == 0) {
      // The queen's move stands for all four promotions of the push, and its key leaves the kind
      // out: from 12 to 4 gives 12 + 4 * 256 = 1036 once. Promoting captures keep their four keys.
      if (move.PromotedKind() == QUEEN) keys.push_back(move.m_From | move.m_To << 8);
      continue;
    }
    keys.push_back(Key(move));
  }
  std::sort(keys.begin(), keys.end());
  return keys;
}

void CheckBlackMovesOntoSquares(TChessboard& position, const TLegal& legal) {
  for (int target = 0; target < 64; ++target) {
    if (IsBlack(position.m_Board[target])) continue;
    TMove moves[32];
    const int count = position.GenerateLegalBlackMovesToSquare(target, moves);
    std::vector<uint32_t> keys;
    for (int i = 0; i < count; ++i) keys.push_back(Key(moves[i]));
    // A promoting capture comes as queen, rook, bishop, knight.
    for (int i = 0; i + 3 < count; ++i)
      if (moves[i].PromotedKind() == QUEEN && moves[i + 1].m_From == moves[i].m_From) {
        // The order is tested on the moves as generated, since the sorted keys no longer show it.
        // The bound i + 3 < count keeps the look-ahead within the moves written.
        EXPECT_EQ(moves[i + 1].PromotedKind(), ROOK);
        EXPECT_EQ(moves[i + 3].PromotedKind(), KNIGHT);
      }
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(keys, LegalKeysOnto(position, legal, target)) << position.GetFEN(false) << " onto " << target;
  }
}

// Black not in check: whatever a per-kind test allows is a legal move.
void CheckBlackKindTests(TChessboard& position, const TLegal& legal) {
  auto hasLegalMoveOfKind = [&](int target, uint8_t kind) {
    for (int i = 0; i < legal.m_nCount; ++i)
      if (legal.m_aMoves[i].m_To == target && KindOf(position.m_Board[legal.m_aMoves[i].m_From]) == kind) return true;
    return false;
  };
  for (int target = 0; target < 64; ++target) {
    if (IsBlack(position.m_Board[target])) continue;
    const int file = FileOf(target), rank = RankOf(target);
    // Fails only if the test allows a move that no figure of the kind legally has; a refusal
    // passes even where a legal move exists.
    EXPECT_FALSE(position.CanBlackKnightMoveToSquare(file, rank) && !hasLegalMoveOfKind(target, KNIGHT))
        << position.GetFEN(false);
    EXPECT_FALSE(position.CanBlackBishopMoveToSquare(file, rank) && !hasLegalMoveOfKind(target, BISHOP))
        << position.GetFEN(false);
    EXPECT_FALSE(position.CanBlackRookMoveToSquare(file, rank) && !hasLegalMoveOfKind(target, ROOK))
        << position.GetFEN(false);
    EXPECT_FALSE(position.CanBlackQueenMoveToSquare(file, rank) && !hasLegalMoveOfKind(target, QUEEN))
        << position.GetFEN(false);
    // Captures are asked for only where a white figure other than the king stands, so en-passant
    // captures, which end on an empty square, do not come up here.
    if (!IsWhite(position.m_Board[target]) || position.m_Board[target] == WHITE_KING) continue;
    TMove captures[32];
    const int count = position.ListBlackCapturesOnSquare(target, captures);
    for (int i = 0; i < count; ++i) EXPECT_TRUE(legal.Contains(captures[i])) << position.GetFEN(false);
  }
}

void CheckWhiteMoves(TChessboard& position, const TLegal& legal) {
  const bool inCheck = position.m_WhiteKingChecker != CHECKER_NONE;
  for (int square = 0; square < 64; ++square) {
    TMove captures[32];
    const bool enemy = IsBlack(position.m_Board[square]) && position.m_Board[square] != BLACK_KING;
    const int count = enemy ? position.ListWhiteCapturesOnSquare(square, captures) : 0;
    for (int i = 0; i < count; ++i) EXPECT_TRUE(legal.Contains(captures[i])) << position.GetFEN(false);
    if (!inCheck) {
      const TMove pawnMove = position.FindWhitePawnMoveOntoSquare(square);
      // A pass means that no move was found, which is accepted; the same holds for the first move
      // of a figure below.
      EXPECT_TRUE(pawnMove.IsPass() || legal.Contains(pawnMove)) << position.GetFEN(false) << " onto " << square;
    }
    if (!IsWhite(position.m_Board[square]) || position.m_Board[square] == WHITE_KING) continue;
    const TMove first = position.FindFirstLegalMoveOfWhiteFigure(square);
    EXPECT_TRUE(first.IsPass() || legal.Contains(first)) << position.GetFEN(false) << " from " << square;
  }
}

std::vector<uint32_t> KeysWithoutCastling(const TChessboard& position, const TLegal& legal, bool mirrored) {
  std::vector<uint32_t> keys;
  for (int i = 0; i < legal.m_nCount; ++i) {
    TMove move = legal.m_aMoves[i];
    if (IsCastling(position, move)) continue;
    // XOR 56 flips the rank and keeps the file: square 12 (rank 1, file 4) becomes 52 (rank 6,
    // file 4). The castling test comes first because it looks up the unflipped from-square.
    if (mirrored) move.m_From ^= 56, move.m_To ^= 56;
    keys.push_back(Key(move));
  }
  std::sort(keys.begin(), keys.end());
  return keys;
}

// The mirror turns Black's legal moves into White's.
void CheckMirror(TChessboard& position, const TLegal& legal) {
  TOwnedChessboard mirror;
  mirror->SetSquares(position.m_Board);
  mirror->MirrorBoardSwappingColours();
  mirror->MirrorBoardSwappingColours();
  ASSERT_TRUE(std::equal(position.m_Board.begin(), position.m_Board.end(), mirror->m_Board.begin()));
  // The mirror is given the squares alone, so a position with such rights stops here, after the
  // round trip.
  if (!position.HasNoCastlingOrEnPassantRights()) return;
  mirror->MirrorBoardSwappingColours();
  // Black is to move here, so m_nMoves is even; adding one makes it odd, which means White to
  // move.
  mirror->m_nMoves = position.m_nMoves + 1;
  ASSERT_TRUE(mirror->TryRecalculateFromSquares(false));
  TLegal white;
  white.m_nCount = LegalMoves(*mirror, true, white.m_aMoves);
  // Only Black's moves are flipped, as the mirror's white moves already stand on flipped squares.
  EXPECT_EQ(KeysWithoutCastling(*mirror, white, false), KeysWithoutCastling(position, legal, true))
      << position.GetFEN(false);
}

}  // namespace

void CrossCheckFigureMoves(TChessboard& position, TFigureMovesTally& tally) {
  TLegal legal;
  // An odd m_nMoves means White to move. The one list serves every check of that side, so the
  // queries have to leave the position as it was.
  const bool white = position.m_nMoves & 1;
  legal.m_nCount = LegalMoves(position, white, legal.m_aMoves);
  if (white) {
    ++tally.m_nWhitePositions;
    CheckWhiteMoves(position, legal);
    return;
  }
  ++tally.m_nBlackPositions;
  CheckBlackMovesOntoSquares(position, legal);
  if (position.m_BlackKingChecker == CHECKER_NONE) CheckBlackKindTests(position, legal);
  CheckMirror(position, legal);
}
