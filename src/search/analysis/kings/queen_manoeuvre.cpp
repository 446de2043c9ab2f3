// The queen manoeuvre search: a small exhaustive search in which White moves
// only its queen (and passes after forced replies) and Black answers, asking
// whether White can force a given placement of the 64 squares to come back,
// or win the black queen. The node analysis reads the proof tree it leaves
// behind for the squares the white king must avoid. Two forms that differ
// only in Black's replies: after a white pass Black may move only its king,
// after a queen move any figure.

#include <algorithm>

#include "board/record/figure_guards.h"
#include "board/squares/geometry.h"
#include "search/analysis/analysis_utilities.h"

namespace {

// Beyond this budget White's queen moves are first thinned by the node analysis.
constexpr int ANALYSED_PLIES = 10;
// Replies that leave White a mate this short need no answer.
constexpr int SHORT_MATE_PLIES = 3;

enum class TReplies : uint8_t { KingOnly, All };

bool IsWhiteNode(int plies) { return plies % 2 == 1; }

bool HasTargetSquares(const TChessboard& position, const TFigureCode* pTarget) {
  return std::equal(position.m_Board.begin(), position.m_Board.end(), pTarget);
}

// Black can take the white queen on the square: the king beside it where
// White does not defend it, or (unless another white figure checks) an
// unpinned black figure.
bool CanBlackTakeQueen(TChessboard& position, int queen) {
  const int file = FileOf(queen), rank = RankOf(queen), king = position.m_BlackKing.Square();
  const bool bKingBeside = SquareDistance(king, queen) == 1;
  const uint8_t checker = position.m_BlackKingChecker;
  if (checker != CHECKER_NONE && checker != queen) return bKingBeside && !position.IsSquareAttackedByWhite(file, rank);
  if (bKingBeside) {
    TEmptiedSquare lifted(position, king);
    if (!position.IsSquareAttackedByWhiteByRays(file, rank)) return true;
  }
  uint8_t attacker;
  return position.FindBlackAttackerOfSquare<NoKing, SkipPinned>(file, rank, attacker);
}

TSquare FindWhiteQueen(const TChessboard& position) {
  for (int square = 0; square < 64; ++square)
    if (position.m_Board[square] == WHITE_QUEEN) return TSquare(square);
  return NO_SQUARE;
}

// Black's replies of the form, legal ones only.
template <TReplies Form>
uint8_t GenerateReplies(TChessboard& position, TMove* pMoves) {
  uint8_t count = 0;
  if constexpr (Form == TReplies::KingOnly) {
    count = position.GenerateBlackKingMoves(position.m_BlackKing.m_File, position.m_BlackKing.m_Rank, pMoves);
  } else if (position.m_WhiteKingChecker != CHECKER_NONE || position.m_BlackKingChecker != CHECKER_NONE) {
    count = position.GenerateBlackCheckEvasions(pMoves);
  } else {
    for (int square = 0; square < 64; ++square)
      if (IsBlack(position.m_Board[square])) count += position.GenerateBlackFigureMoves(square, pMoves + count);
    if (position.m_OneColorPlayMode) {
      const TSquare king = TSquare(position.m_BlackKing.Square());
      pMoves[count++] = TMove{king, king, 0, 0};
    }
  }
  return position.FilterLegalBlackMoves(pMoves, count);
}

// Replies not worth an answer: a figure in front of a white pawn on the last
// rank, and (any-figure form, not in check) a pawn move far from the king.
template <TReplies Form>
bool IsReplySkipped(const TChessboard& position, const TMove& reply, bool bInCheck) {
  if (RankOf(reply.m_From) == 7 && position.m_Board[reply.m_From - 8] == WHITE_PAWN) return true;
  if constexpr (Form == TReplies::All) {
    const int king = position.m_BlackKing.Square();
    return !bInCheck && position.m_Board[reply.m_From] == BLACK_PAWN && SquareDistance(reply.m_From, king) > 2 &&
           SquareDistance(reply.m_To, king) > 2;
  }
  return false;
}

// The white node: the target reached, a pass after forced replies, or a
// queen move that wins the black queen or leads on. The same in both forms.
bool SearchWhiteNode(TChessboard& position, int plies, std::vector<TMoveLineNode>& nodes, const TFigureCode* pTarget,
                     bool bForced) {
  if (HasTargetSquares(position, pTarget)) return true;
  const TSquare queen = FindWhiteQueen(position);
  if (queen == NO_SQUARE) return false;
  if (bForced && position.m_WhiteKingChecker == CHECKER_NONE && !CanBlackTakeQueen(position, queen)) {
    TChessboard& passed = position.PlayWhitePassOnNextPly();
    const TMove pass{0, 0, 0, 0};
    TMoveLineNode& node = TMoveLineNode::AppendChild(nodes, pass);
    TBoardImage target;
    std::copy(passed.m_Board.begin(), passed.m_Board.end(), target.begin());
    if (passed.SearchQueenManoeuvre(plies - 1, node.m_Children, target.data(), false)) return true;
    TMoveLineNode::RemoveChildrenWithMove(nodes, pass);
  }
  TMove moves[MAX_FIGURE_MOVES];
  uint8_t count = position.GenerateWhiteFigureMoves(queen, moves);
  if (plies > ANALYSED_PLIES) {
    count = position.ScoreAndFilterAttackerMoves(count, moves);
  }
  for (uint8_t i = 0; i < count; ++i) {
    TMove& move = moves[i];
    const bool bTakesQueen = position.m_Board[move.m_To] == BLACK_QUEEN;
    TChessboard& child = position.CopyToNextPly();
    if (child.MakeWhiteMove(move) == MM_NOTMADE) continue;
    TMoveLineNode& node = TMoveLineNode::AppendChild(nodes, move);
    if (bTakesQueen && !CanBlackTakeQueen(child, move.m_To)) return true;
    if (plies == 1 && child.m_BlackKingChecker != CHECKER_NONE) {
      TMove evasions[MAX_SIDE_MOVES];
      const uint8_t evasionCount = child.FilterLegalBlackMoves(evasions, child.GenerateBlackCheckEvasions(evasions));
      if (evasionCount == 1) {
        TChessboard& reply = child.CopyToNextPly();
        if (reply.MakeBlackMove(evasions[0], true) != MM_NOTMADE && HasTargetSquares(reply, pTarget)) {
          TMoveLineNode::AppendChild(node.m_Children, evasions[0]);
          return true;
        }
      }
    }
    if (child.SearchQueenManoeuvreAllReplies(plies - 1, node.m_Children, pTarget, bForced)) return true;
    TMoveLineNode::RemoveChildrenWithMove(nodes, move);
  }
  return false;
}

// The black node: every reply that does not allow a short mate must be
// answered; one that ends the attempt fails the node.
template <TReplies Form>
bool SearchBlackNode(TChessboard& position, int plies, std::vector<TMoveLineNode>& nodes, const TFigureCode* pTarget,
                     bool bForced) {
  if (plies == 0) return false;
  TMove replies[MAX_SIDE_MOVES];
  const uint8_t count = GenerateReplies<Form>(position, replies);
  if (count == 0) return true;
  const bool bForcedBelow = bForced && count == 1;
  const bool bInCheck = position.m_BlackKingChecker != CHECKER_NONE;
  for (uint8_t i = 0; i < count; ++i) {
    TMove& reply = replies[i];
    if (IsReplySkipped<Form>(position, reply, bInCheck)) continue;
    TChessboard& child = position.CopyToNextPly();
    const uint8_t made = child.MakeBlackMove(reply, true);
    if (made == MM_DEFENDS) return false;
    if (made == MM_NOTMADE) continue;
    if (child.EvaluateMatePatterns<0>(nullptr) > 0) return false;
    if (child.HasWhiteMateInOne() || (plies > SHORT_MATE_PLIES && child.HasMateWithinThreePliesCapped())) continue;
    TMoveLineNode& node = TMoveLineNode::AppendChild(nodes, reply);
    if (!SearchWhiteNode(child, plies - 1, node.m_Children, pTarget, bForcedBelow)) {
      TMoveLineNode::RemoveChildrenWithMove(nodes, reply);
      return false;
    }
  }
  return true;
}

}  // namespace

bool TChessboard::SearchQueenManoeuvre(int plies, std::vector<TMoveLineNode>& nodes, const TFigureCode* pTarget,
                                       bool bForced) {
  return IsWhiteNode(plies) ? SearchWhiteNode(*this, plies, nodes, pTarget, bForced)
                            : SearchBlackNode<TReplies::KingOnly>(*this, plies, nodes, pTarget, bForced);
}

bool TChessboard::SearchQueenManoeuvreAllReplies(int plies, std::vector<TMoveLineNode>& nodes,
                                                 const TFigureCode* pTarget, bool bForced) {
  return IsWhiteNode(plies) ? SearchWhiteNode(*this, plies, nodes, pTarget, bForced)
                            : SearchBlackNode<TReplies::All>(*this, plies, nodes, pTarget, bForced);
}
