// The queen-against-rook search: White, with a queen, tries within n moves
// to mate or to win a black rook while keeping the queen, following only
// forcing moves (checks, mate threats, rook captures), and the judgement of
// Black's replies that the small queen searches share: a reply that stops
// White's plan outright ends a black node at once, the others are ordered
// most dangerous first.

#include <algorithm>

#include "board/chessboard.h"
#include "board/record/figure_guards.h"
#include "board/record/search_data.h"
#include "board/squares/geometry.h"
#include "problems/problem.h"

namespace {

// Score of a reply that mates White (signed byte).
constexpr int8_t SCORE_BLACK_MATES = -128;
// ScoreAndSortBlackReplies: a reply holds, the node is Black's.
constexpr uint8_t REPLY_HOLDS = 255;

// A stop, pause or redirect meant for this thread ends the search with
// false; the answer is then no proof of anything.
bool IsHaltedForThread(const TChessboard& position) {
  const TSolvingState state = position.m_pProblem->GetSolvingState();
  return state.m_nState != SOLVING_RUN &&
         (state.m_shOwner == SOLVING_OWNER_ALL || state.m_shOwner == position.m_pSearchData->m_shWorkerId);
}

int FirstSquareHolding(const TChessboard& position, TFigureCode code) {
  for (int square = 0; square < 64; ++square)
    if (position.m_Board[square] == code) return square;
  return NO_SQUARE;
}

// The king of the side takes on the square: it stands next to it and the
// square is not guarded once the king has left its own.
bool CanWhiteKingTake(TChessboard& position, int square) {
  const int king = position.m_WhiteKing.Square();
  if (SquareDistance(king, square) != 1) return false;
  TEmptiedSquare lifted(position, king);
  return !position.IsSquareAttackedByBlack(FileOf(square), RankOf(square));
}

bool CanBlackKingTake(TChessboard& position, int square) {
  const int king = position.m_BlackKing.Square();
  if (SquareDistance(king, square) > 1) return false;
  return !position.IsSquareAttackedByWhiteWithSquareEmptied(FileOf(square), RankOf(square), king);
}

// White takes the black figure on the square at once: with the king, or,
// when the check allows (none, the figure gives it, or it stands in the
// line of a single check), with an unpinned figure.
bool CanWhiteTakeAtOnce(TChessboard& position, int square) {
  const uint8_t checker = position.m_WhiteKingChecker;
  const bool anyTaker = checker == CHECKER_NONE || checker == square ||
                        (checker != CHECKER_DOUBLE && IsSquareBetween(square, position.m_WhiteKing.Square(), checker));
  if (CanWhiteKingTake(position, square)) return true;
  uint8_t taker;
  return anyTaker && position.FindWhiteAttackerOfSquare<NoKing, SkipPinned>(FileOf(square), RankOf(square), taker);
}

// After White took a rook: Black cannot take White's single queen at once.
bool IsWhiteQueenSafe(TChessboard& position) {
  const int queen = FirstSquareHolding(position, WHITE_QUEEN);
  const uint8_t checker = position.m_BlackKingChecker;
  if (checker == CHECKER_NONE || checker == queen) {
    uint8_t taker;
    return !CanBlackKingTake(position, queen) &&
           !position.FindBlackAttackerOfSquare<NoKing, SkipPinned>(FileOf(queen), RankOf(queen), taker);
  }
  // Another figure gives check: only the king can answer by taking.
  return !CanBlackKingTake(position, queen);
}

// The move after the position is neither a pawn move nor a capture.
bool IsQuietMove(const TChessboard& position) {
  const TChessboard* before = position.m_pParent;
  if (!before) return false;
  const TMove& move = position.m_LastMove;
  if (KindOf(position.m_Board[move.m_To]) == PAWN) return false;
  return move.IsPass() || before->m_Board[move.m_To] == EMPTY;
}

// Black's castling rights of the position as its squares and line tell them.
int BlackCastlingRights(const TChessboard& position, const TChessboard* own) {
  auto lineEndsOn = [&](int square) {
    for (const TChessboard* p = &position; p->m_pParent; p = p->m_pParent)
      if (p->m_LastMove.m_To == square) return true;
    return false;
  };
  auto stands = [&](int square, TFigureCode code) {
    return position.m_Board[square] == code && own && own->m_Board[square] == code && !lineEndsOn(square);
  };
  if (!stands(60, BLACK_KING)) return 0;
  return (stands(56, BLACK_ROOK) ? 2 : 0) + (stands(63, BLACK_ROOK) ? 1 : 0);
}

// The position repeats one of the current search, four or more plies up,
// reached without pawn moves or captures; the earlier one lies within the
// problem's current search depth and has White to move like this one.
bool RepeatsEarlierPosition(const TChessboard& position) {
  const TChessboard* parent = position.m_pParent;
  if (!IsQuietMove(position) || !parent || !IsQuietMove(*parent)) return false;
  const TChessboard* grandparent = parent->m_pParent;
  if (!grandparent || !IsQuietMove(*grandparent)) return false;
  const TChessboard* third = grandparent->m_pParent;
  if (!third || !IsQuietMove(*third)) return false;
  const TChessboard* candidate = third->m_pParent;
  const TChessboard* own = position.m_pSearchData->m_pOwnerChessboard;
  const int rights = BlackCastlingRights(position, own);
  for (;;) {
    if (std::equal(position.m_Board.begin(), position.m_Board.end(), candidate->m_Board.begin()) &&
        BlackCastlingRights(*candidate, own) == rights)
      break;
    // Two plies further up, over two more quiet moves.
    if (!IsQuietMove(*candidate) || !IsQuietMove(*candidate->m_pParent) || !candidate->m_pParent->m_pParent)
      return false;
    candidate = candidate->m_pParent->m_pParent;
  }
  const uint16_t plies = candidate->m_nMoves;
  return plies != 0 && (plies & 1) == (position.m_nMoves & 1) && plies <= position.m_pProblem->SearchPlies();
}

template <bool bRoot>
bool SearchRookWin(TChessboard& position, uint16_t n) {
  if (position.m_aFigureCounts[FC_WHITE_QUEENS] == 0 || IsHaltedForThread(position)) return false;
  // The search stays inside the ply stack below the position.
  n = std::min<uint16_t>(n, uint16_t((position.m_nMoves + 1) / 2));
  if (n == 0) return false;
  if (n == 1) {
    if (position.m_aFigureCounts[FC_BLACK_QUEENS] != 0 || position.m_aFigureCounts[FC_BLACK_ROOKS] > 1) return false;
    if (position.m_aFigureCounts[FC_BLACK_ROOKS] == 0) return true;
    const int rook = FirstSquareHolding(position, BLACK_ROOK);
    return position.CanWhiteCaptureOnSquareSafely(FileOf(rook), RankOf(rook)) || position.HasWhiteMateInOne();
  }
  TMove moves[SIDE_MOVE_LIST_SIZE];
  uint8_t count = GenerateWhiteMoveList(position, moves);
  if (n >= 4) count = position.ScoreAndSortWhiteMovesByRookCapture(moves, count);
  for (uint8_t i = 0; i < count; ++i) {
    TChessboard& child = position.CopyToNextPly();
    TMove played = moves[i];
    if (child.MakeWhiteMove(played) != MM_MADE) continue;
    bool won = false;
    if (position.m_Board[moves[i].m_To] == BLACK_ROOK)
      won = child.m_aFigureCounts[FC_WHITE_QUEENS] > 1 ||
            (child.m_aFigureCounts[FC_WHITE_QUEENS] == 1 && IsWhiteQueenSafe(child));
    if (!won && (child.m_BlackKingChecker != CHECKER_NONE || child.DoesWhiteThreatenMateInOne2()))
      won = child.CanWhiteWinBlackRookAfterEveryBlackReply(n);
    if (won) {
      if constexpr (bRoot) position.m_pSearchData->m_RookWinMove = moves[i];
      return true;
    }
  }
  return false;
}

}  // namespace

bool TChessboard::CanWhiteWinBlackRookKeepingQueen(uint16_t n) { return SearchRookWin<false>(*this, n); }
bool TChessboard::FindWhiteWinOfBlackRookKeepingQueen(uint16_t n) { return SearchRookWin<true>(*this, n); }

bool TChessboard::CanWhiteWinBlackRookAfterEveryBlackReply(uint16_t n) {
  TMove replies[SIDE_MOVE_LIST_SIZE];
  uint8_t count = GenerateBlackReplyList(*this, replies);
  if (n > 2) {
    count = ScoreAndSortBlackReplies(count, replies);
    if (count == REPLY_HOLDS) return false;
  }
  bool replied = false;
  for (auto [child, reply, made] : PlayedBlackReplies(*this, count, replies)) {
    if (made != MM_MADE || (n <= 2 && child.IsStrongBlackReply()) || !child.CanWhiteWinBlackRookKeepingQueen(n - 1))
      return false;
    replied = true;
  }
  // No legal reply: mate wins, stalemate does not.
  return replied || m_BlackKingChecker != CHECKER_NONE;
}

uint16_t TChessboard::FindBlackRookWinByDeepening(TMove& out, uint16_t limit) {
  for (uint16_t depth = 1; depth <= limit; ++depth) {
    // A win in one move records no move: it reads as the empty move.
    m_pSearchData->m_RookWinMove = TMove{};
    if (FindWhiteWinOfBlackRookKeepingQueen(depth)) {
      out = m_pSearchData->m_RookWinMove;
      return depth;
    }
  }
  return 0;
}

// Black's replies.

template <TChessboard::TReplyForm Form>
uint8_t TChessboard::ScoreAndSortBlackRepliesAs(uint8_t count, TMove* moves) {
  uint8_t legal = 0;
  for (uint8_t i = 0; i < count; ++i) {
    TMove& reply = moves[i];
    TChessboard& child = CopyToNextPly();
    const uint8_t made = child.MakeBlackMove(reply, false);
    if (made == MM_NOTMADE) {
      reply.m_Priority = MOVE_DROPPED;
      continue;
    }
    if (made != MM_MADE || child.IsStrongBlackReplyAs<Form>()) return REPLY_HOLDS;
    ++legal;
    const bool check = child.m_WhiteKingChecker != CHECKER_NONE;
    if (check && !child.HasWhiteAnswerToCheck()) {
      reply.m_Priority = SCORE_BLACK_MATES;
      continue;
    }
    int score = (check ? -1 : 0) - FigureValue(m_Board[reply.m_To]);
    if (reply.PromotedKind()) score -= reply.PromotedKind() == QUEEN ? 2 : 1;
    const TFigureCode mover = m_Board[reply.m_From];
    if (mover == BLACK_KING) {
      if constexpr (Form == TReplyForm::QueenSearch)
        score += 8 * (BlackKingEdgeDistance() - child.BlackKingEdgeDistance());
    } else if (IsBlack(mover) && KindOf(mover) >= BISHOP) {
      // A figure left where White takes it comes late.
      uint8_t takers[32];
      if (child.CanUnpinnedWhitePawnCaptureOnSquare(reply.m_To) ||
          child.FindWhiteSafeCaptureOnSquare(FileOf(reply.m_To), RankOf(reply.m_To), takers))
        score += 1;
    }
    reply.m_Priority = int8_t(score);
  }
  StableSortMoves(moves, moves + count);
  return legal;
}

template <TChessboard::TReplyForm Form>
bool TChessboard::IsStrongBlackReplyAs() {
  const int to = m_LastMove.m_To;
  const bool kingMoved = m_Board[to] == BLACK_KING;
  if ((m_SpecialHeuristics & SH_KEEPKINGONTHEEDGE) && m_pSearchData->m_bKeepKingStrict && kingMoved &&
      !HasWhiteMateInOne())
    return true;
  uint8_t takers[32];
  if (m_LastMove.PromotedKind() == QUEEN && !FindWhiteSafeCaptureOnSquare(FileOf(to), RankOf(to), takers) &&
      !HasWhiteMateInOne())
    return true;
  const uint8_t checker = m_WhiteKingChecker;
  if (checker != CHECKER_NONE) {
    if (checker == CHECKER_DOUBLE) return true;
    if (m_Board[to] == BLACK_ROOK) {
      const bool rookChecks = checker == to || IsSquareBetween(to, m_WhiteKing.Square(), checker);
      return rookChecks ? !CanWhiteTakeAtOnce(*this, to) : !CanWhiteKingTake(*this, to);
    }
  }
  if (m_aFigureCounts[FC_WHITE_QUEENS] == 0) return true;
  // The figure the special heuristics watch has left its square: only a mate
  // in one makes that harmless.
  if constexpr (Form == TReplyForm::PatternWin)
    if (m_LastMove.m_From == m_pSearchData->m_sqKeySquareGuardPawn && !HasWhiteMateInOne()) return true;
  if (SquareDistance(m_WhiteKing.Square(), m_BlackKing.Square()) > 3) {
    const int heavy = m_aFigureCounts[FC_BLACK_ROOKS] + m_aFigureCounts[FC_BLACK_QUEENS];
    if (heavy >= 2) return true;
    if (heavy == 1) {
      const int figure = FirstSquareHolding(*this, m_aFigureCounts[FC_BLACK_ROOKS] ? BLACK_ROOK : BLACK_QUEEN);
      return !CanWhiteTakeAtOnce(*this, figure);
    }
  }
  return RepeatsEarlierPosition(*this);
}

uint8_t TChessboard::ScoreAndSortBlackReplies(uint8_t count, TMove* moves) {
  return ScoreAndSortBlackRepliesAs<TReplyForm::QueenSearch>(count, moves);
}
uint8_t TChessboard::ScoreAndSortBlackReplies2(uint8_t count, TMove* moves) {
  return ScoreAndSortBlackRepliesAs<TReplyForm::PatternWin>(count, moves);
}
bool TChessboard::IsStrongBlackReply() { return IsStrongBlackReplyAs<TReplyForm::QueenSearch>(); }
bool TChessboard::IsStrongBlackReply2() { return IsStrongBlackReplyAs<TReplyForm::PatternWin>(); }
