// The move selection of the king-walk search: White's candidates for its
// deeper steps, and Black's single reply worth playing.

#include <initializer_list>

#include "board/chessboard.h"
#include "board/moves/move.h"
#include "board/record/figure_guards.h"
#include "board/record/material_counts.h"
#include "board/record/search_data.h"
#include "board/squares/geometry.h"

namespace {

// Counts of both sides alternate, so firstIndex 1 reads the black entry after each white one.
// Queen and pawn give 9 + 1 = 10.
int MaterialOf(const uint8_t* counts, int firstIndex) {
  return 9 * counts[firstIndex + FC_WHITE_QUEENS] + 5 * counts[firstIndex + FC_WHITE_ROOKS] +
         3 * counts[firstIndex + FC_WHITE_BISHOPS] + 3 * counts[firstIndex + FC_WHITE_KNIGHTS] +
         counts[firstIndex + FC_WHITE_PAWNS];
}

int CountMaterialBalance(const TChessboard& position) {
  return MaterialOf(position.m_aFigureCounts, 0) - MaterialOf(position.m_aFigureCounts, 1);
}

// Stops at the first black queen White could take, by his king or by an unpinned figure.
bool CouldWhiteHaveTakenABlackQueen(TChessboard& position) {
  const int king = position.m_WhiteKing.Square();
  const uint8_t checker = position.m_WhiteKingChecker;
  for (int queen = 0; queen < 64; ++queen) {
    if (position.m_Board[queen] != BLACK_QUEEN) continue;
    // Protection is judged with the white king lifted.
    position.SetSquare(king, EMPTY);
    const bool adjacentUnprotected =
        AreAdjacentOrEqual(queen, king) && !position.IsSquareAttackedByBlack(FileOf(queen), RankOf(queen));
    position.SetSquare(king, WHITE_KING);
    uint8_t attacker;
    // Under a double check this is false for each queen, which leaves only the king's own capture
    // below.
    const bool reachable = checker == CHECKER_NONE || checker == queen ||
                           (checker < CHECKER_DOUBLE && IsSquareBetween(queen, king, checker));
    if (reachable && (adjacentUnprotected ||
                      position.FindWhiteAttackerOfSquare<NoKing, SkipPinned>(FileOf(queen), RankOf(queen), attacker)))
      return true;
    // The king may take an adjacent queen while another figure checks him: he leaves his square,
    // and the queen's was found unattacked with him lifted.
    if (checker != CHECKER_NONE && checker != queen && adjacentUnprotected) return true;
  }
  return false;
}

}  // namespace

// Runs on the position after the white move. The black king's square is emptied for his own
// capture, so that he cannot hide a white line piece that protects the figure from behind him.
bool TChessboard::CanBlackTakeMovedWhiteFigure(const TMove& move, TFigureCode moved) {
  const int to = move.m_To, file = FileOf(to), rank = RankOf(to);
  uint8_t taker;
  if (AreAdjacentOrEqual(to, m_BlackKing.Square()) &&
      !IsSquareAttackedByWhiteWithSquareEmptied(file, rank, m_BlackKing.Square()))
    return true;
  // Against a discovered check only the king's capture answers.
  if (m_BlackKingChecker != CHECKER_NONE && m_BlackKingChecker != to) return false;
  if (FindBlackAttackerOfSquare<NoKing, SkipPinned>(file, rank, taker)) return true;
  // Only a double step allows en passant: after 12 to 28, black pawns on 27 and 29 are tried,
  // capturing onto 28 - 8 = 20. The file test keeps the neighbour on the same rank.
  if (moved != WHITE_PAWN || to != move.m_From + 16) return false;
  for (int side : {-1, +1}) {
    if (file + side < 0 || file + side > 7 || m_Board[to + side] != BLACK_PAWN) continue;
    const TMove capture{static_cast<TSquare>(to + side), static_cast<TSquare>(to - 8), 0, 0};
    if (!IsBlackEnPassantIllegal(capture)) return true;
  }
  return false;
}

// Tries each move in the next-ply slot and keeps it if it checks, leaves one legal reply, passes
// its mate-threat test, or nearly boxes in the black king with White ahead in material.
uint8_t TChessboard::GenerateWhiteKingWalkCandidates(TMove* pMoves) {
  TMove moves[MAX_SIDE_MOVES];
  uint8_t count = 0;
  if (m_WhiteKingChecker != CHECKER_NONE) {
    count = GenerateWhiteCheckEvasions(moves);
  } else {
    for (int square = 0; square < 64; ++square) count += GenerateWhiteFigureMoves(square, moves + count);
  }
  const uint8_t* counts = m_aFigureCounts;
  const int blackOfficers = CountOfficers(counts, BLACK);
  const bool queenCaptureTest = counts[FC_BLACK_QUEENS] && blackOfficers <= 4 &&
                                (counts[FC_WHITE_ROOKS] || counts[FC_WHITE_QUEENS]) &&
                                CouldWhiteHaveTakenABlackQueen(*this);
  TMove* out = pMoves;
  for (int i = 0; i < count; ++i) {
    TMove move = moves[i];
    const TFigureCode moved = m_Board[move.m_From];
    const TFigureCode captured = m_Board[move.m_To];
    TChessboard& child = CopyToNextPly();
    if (child.MakeWhiteMove(move) != MM_MADE) continue;
    bool candidate = child.m_BlackKingChecker != CHECKER_NONE || child.HasBlackExactlyOneLegalMove();
    if (!candidate) {
      // A cheap capture while a black queen could be taken, or a figure Black can take, must
      // threaten mate in one; other moves are judged by the mate after a black pass.
      const bool cheapCapture = captured != EMPTY && g_abFigureValue[KindOf(captured)] <= 3;
      if (cheapCapture && queenCaptureTest) candidate = child.DoesWhiteThreatenMateInOne2();
      else if (child.CanBlackTakeMovedWhiteFigure(move, moved)) candidate = child.DoesWhiteThreatenMateInOne2();
      else candidate = child.DoesWhiteThreatenMateAfterBlackPass();
    }
    if (!candidate && child.m_nMoves > 2 && CountMaterialBalance(child) > 0) {
      // The king is lifted so that he does not shield squares behind him from white line pieces,
      // and is put back before the later tests.
      const int king = child.m_BlackKing.Square();
      child.SetSquare(king, EMPTY);
      const int flights = child.CountBlackKingFlightSquares();
      child.SetSquare(king, BLACK_KING);
      const bool gain = (captured != EMPTY && captured != BLACK_PAWN) ||
                        (captured == BLACK_PAWN && child.DoesWhiteFigureStopBlackPromotion(move.m_To));
      // A gaining move may leave one flight, another move none: a quiet move with one flight fails
      // at 1 <= 0. With no flight Black must have no safe move, with one he must have one.
      candidate = flights <= (gain ? 1 : 0) && child.FindHangingWhiteFigure() < 0 &&
                  child.HasBlackSafeMoveAfterWhitePass() == (flights != 0);
    }
    if (candidate) *out++ = moves[i];
  }
  return static_cast<uint8_t>(out - pMoves);
}

uint8_t TChessboard::GenerateBlackReplies(TMove* pMoves) const {
  if (m_BlackKingChecker != CHECKER_NONE) return GenerateBlackCheckEvasions(pMoves);
  uint8_t count = 0;
  for (int square = 0; square < 64; ++square) count += GenerateBlackFigureMoves(square, pMoves + count);
  // A king move onto its own square stands for a black pass; the return above keeps it out when
  // Black is in check.
  if (m_OneColorPlayMode) {
    TMove* out = pMoves + count;
    WriteMove(out, m_BlackKing.Square(), m_BlackKing.Square());
    ++count;
  }
  return count;
}

// True when exactly one legal reply escapes the mate searches. The first escape is written to
// reply before a second can turn the result false, so use reply only on true.
bool TChessboard::FindSingleBlackSavingReply(TMove& reply) {
  TMove replies[MAX_SIDE_MOVES];
  const uint8_t count = GenerateBlackReplies(replies);
  int saving = 0;
  for (int i = 0; i < count; ++i) {
    TMove move = replies[i];
    TChessboard& child = CopyToNextPly();
    const uint8_t made = child.MakeBlackMove(move, false);
    if (made == MM_NOTMADE) continue;
    if (made == MM_DEFENDS) return false;
    if (child.HasWhiteMateInOne()) continue;
    bool mated = false;
    const int plies = child.m_nMoves;
    // The child's m_nMoves picks the depth; below 2, the mate in one above is the only test.
    if (plies == 2 || plies == 3) {
      mated = child.HasMateWithinThreePlies();
    } else if (plies == 4 || plies == 5) {
      mated = child.HasMateWithinFivePlies();
    } else if (plies > 5) {
      // The count is cut to 5 in a further copy, so child keeps its own.
      TChessboard& probe = child.CopyToNextPly();
      probe.m_nMoves = 5;
      mated = probe.HasMateWithinFivePlies();
    }
    if (mated) continue;
    if (++saving > 1) return false;
    reply = replies[i];
  }
  return saving == 1;
}

// Cheaper than FindSingleBlackSavingReply: two flights reject at once, and no search goes beyond
// mate in one. Here too reply holds only on true.
bool TChessboard::FindSingleBlackReplyNearMate(TMove& reply) {
  const int king = m_BlackKing.Square();
  SetSquare(king, EMPTY);
  const int flights = CountBlackKingFlightSquares();
  SetSquare(king, BLACK_KING);
  if (flights > 1) return false;
  TMove replies[MAX_SIDE_MOVES];
  const uint8_t count = GenerateBlackReplies(replies);
  const uint8_t checker = m_BlackKingChecker;
  int counted = 0;
  for (int i = 0; i < count; ++i) {
    TMove move = replies[i];
    TChessboard& child = CopyToNextPly();
    const uint8_t made = child.MakeBlackMove(move, false);
    if (made == MM_NOTMADE) continue;
    if (made == MM_DEFENDS) return false;
    // Without check each legal reply counts. In check, king moves and captures of the checker
    // count outright; another answer, such as an interposition, counts only if no mate in one
    // follows.
    const bool counts = checker == CHECKER_NONE || move.m_To == checker || move.m_From == king || !child.HasWhiteMateInOne();
    if (!counts) continue;
    if (++counted > 1) return false;
    reply = replies[i];
  }
  return counted == 1;
}
