// The sea-snake root tests: a sea-snake position often arises only after
// White's first move, or after that move and Black's single good reply. The
// tests look one and two moves ahead for such a move and leave the pattern of
// the best one in the search data and the move in the problem's sea-snake
// moves, which the white node then plays first.

#include <algorithm>
#include <vector>

#include "board/chessboard.h"
#include "board/record/figure_guards.h"
#include "board/record/search_data.h"
#include "board/results.h"
#include "board/squares/geometry.h"
#include "problems/problem.h"

namespace {

// The root tests look for a walk that needs more plies than this.
constexpr uint16_t MAX_PLIES_WITHOUT_SEA_SNAKE = 14;
// Above this the single good reply is looked for with the deep test.
constexpr uint16_t DEEP_REPLY_PLIES = 15;

bool IsStoppedForAll(const TChessboard& position) {
  return position.m_pProblem && position.m_pProblem->IsStoppedForAllConfirmed();
}

template <int N>
bool HoldSameSquares(const TSquareArraySet<N>& a, const TSquareArraySet<N>& b) {
  if (a.m_nCount != b.m_nCount) return false;
  for (int i = 0; i < a.m_nCount; ++i)
    if (!b.Contains(a.m_aSquares[i])) return false;
  return true;
}

bool HoldSameFigureSquares(const TSeaSnakeFigureSquares& a, const TSeaSnakeFigureSquares& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto& white, const auto& otherWhite) {
    return white.first == otherWhite.first &&
           std::equal(white.second.begin(), white.second.end(), otherWhite.second.begin(), otherWhite.second.end(),
                      [](const auto& black, const auto& otherBlack) {
                        return black.first == otherBlack.first && black.second.Equals(otherBlack.second);
                      });
  });
}

// The lists an analysis leaves in the search data and the problem, kept for
// the accepted pattern: later analyses of other moves overwrite them.
struct TSeaSnakeLists {
  TSquareList64 m_TiedBlackFigures{};
  TSquareSet m_KeyWhiteFigures{};
  TSquareSet m_PawnRaceSquares{};
  TSquareSet m_PawnMateSquares{};
  TSeaSnakeFigureSquares m_FigureSquares;

  static TSeaSnakeLists Of(const TChessboard& position) {
    const TSearchData& data = *position.m_pSearchData;
    return {data.m_TiedBlackFigures, data.m_SeaSnakeKeyWhiteFigures, data.m_SeaSnakePawnRaceSquares,
            data.m_SeaSnakePawnMateSquares,
            position.m_pProblem ? position.m_pProblem->m_mapSeaSnakeFigureSquares : TSeaSnakeFigureSquares{}};
  }
  void WriteTo(TChessboard& position) const {
    TSearchData& data = *position.m_pSearchData;
    data.m_TiedBlackFigures = m_TiedBlackFigures;
    data.m_SeaSnakeKeyWhiteFigures = m_KeyWhiteFigures;
    data.m_SeaSnakePawnRaceSquares = m_PawnRaceSquares;
    data.m_SeaSnakePawnMateSquares = m_PawnMateSquares;
    if (position.m_pProblem) position.m_pProblem->m_mapSeaSnakeFigureSquares = m_FigureSquares;
  }
  // Tied black figures, key white figures and sole-guard squares alike.
  bool IsSamePattern(const TSeaSnakeLists& other) const {
    return HoldSameSquares(m_TiedBlackFigures, other.m_TiedBlackFigures) &&
           m_KeyWhiteFigures.Equals(other.m_KeyWhiteFigures) &&
           HoldSameFigureSquares(m_FigureSquares, other.m_FigureSquares);
  }
};

// A sea-snake position one move (and a reply) after the root.
struct TFoundPattern {
  const TChessboard* m_pPosition;
  TSeaSnakeRecord m_Record;
  std::vector<TSeaSnakeRouteStep> m_Route;
};

// The move undoes White's previous quiet move, with no capture by Black in
// between: the position it leads to was seen two plies ago.
bool TakesBackPreviousWhiteMove(const TChessboard& position, const TMove& move) {
  const TChessboard* blackToMove = position.m_pParent;
  if (!blackToMove || !blackToMove->m_pParent) return false;
  const TChessboard& whiteToMove = *blackToMove->m_pParent;
  const TMove& white = blackToMove->m_LastMove;
  const TMove& black = position.m_LastMove;
  if (move.m_From != white.m_To || move.m_To != white.m_From || white.PromotedKind() != 0) return false;
  if (whiteToMove.m_Board[white.m_To] != EMPTY) return false;
  return black.IsPass() || blackToMove->m_Board[black.m_To] == EMPTY;
}

// Where the figure on the square of the position stood before the root move.
TSquare TraceBackToRoot(const TChessboard& root, const TChessboard& position, TSquare square) {
  for (const TChessboard* p = &position; p && p != &root; p = p->m_pParent)
    if (!p->m_LastMove.IsPass() && p->m_LastMove.m_To == square) square = p->m_LastMove.m_From;
  return square;
}

// The leading steps of the route during which the pinning bishop may stand
// on the square.
uint8_t CountRouteStepsAllowing(const std::vector<TSeaSnakeRouteStep>& route, TSquare bishop) {
  uint8_t count = 0;
  for (const TSeaSnakeRouteStep& step : route) {
    if (step.m_BishopSquares.m_nCount != 0 && !step.m_BishopSquares.Contains(bishop)) break;
    ++count;
  }
  return count;
}

// The best pattern found so far over the moves of the list.
class TSeaSnakeMoveChoice {
 public:
  explicit TSeaSnakeMoveChoice(TChessboard& root) : m_Root(root) {}

  bool HasAccepted() const { return m_bAccepted; }

  void Consider(const TMove& move, const TFoundPattern& found) {
    TSearchData& data = *m_Root.m_pSearchData;
    const bool bPinningBishop = found.m_Record.m_nPinnedRookSquare >= 0;
    const uint8_t bishopSteps =
        bPinningBishop ? CountRouteStepsAllowing(found.m_Route, TraceBackToRoot(m_Root, *found.m_pPosition,
                                                                                found.m_Record.m_nPinningBishopSquare))
                       : 0;
    const TSeaSnakeLists lists = TSeaSnakeLists::Of(m_Root);
    TMoveSet& moves = m_Root.m_pProblem->m_setSeaSnakeMoves;
    if (m_bAccepted) {
      if (bPinningBishop) {
        if (bishopSteps <= m_nBestBishopSteps) return;
        moves.clear();
      } else if (!lists.IsSamePattern(m_Lists)) {
        const int king = m_Root.m_WhiteKing.Square();
        if (!moves.empty() && SquareDistance(king, move.m_To) < SquareDistance(king, moves.begin()->m_To)) return;
        moves.clear();
      }
    }
    m_bAccepted = true;
    m_nBestBishopSteps = bishopSteps;
    InsertMoveIntoSet(moves, move);
    data.m_SeaSnakeRecord = found.m_Record;
    data.m_SeaSnakeRoute = found.m_Route;
    m_Lists = lists;
  }

  void WriteBack() {
    m_Lists.WriteTo(m_Root);
    m_Root.CollectPawnsBesideEntombedBlackBishop();
  }

 private:
  TChessboard& m_Root;
  bool m_bAccepted = false;
  uint8_t m_nBestBishopSteps = 0;
  TSeaSnakeLists m_Lists;
};

// The analysis of one position; true when its record names a pendulum.
bool AnalysePosition(TChessboard& position, TFoundPattern& found) {
  found.m_pPosition = &position;
  found.m_Record = TSeaSnakeRecord{};
  found.m_Route.clear();
  position.AnalyseSeaSnake(found.m_Record, position.m_pSearchData->m_SeaSnakePattern, found.m_Route);
  return found.m_Record.m_nPendulumSquare != NO_SQUARE;
}

// The position after the white move and Black's single good reply (the
// reply keeping its figure), two ply slots down; null when there is none.
TChessboard* PlayMoveAndSingleGoodReply(TChessboard& position, TMove move) {
  TChessboard& child = position.CopyToNextPly();
  TMove reply{};
  if (child.MakeWhiteMove(move) != MM_MADE || !child.HasSingleBlackGoodReply(reply)) return nullptr;
  TChessboard& answered = child.CopyToNextPly();
  return answered.MakeBlackMove(reply, false) == MM_MADE ? &answered : nullptr;
}

}  // namespace

bool TChessboard::FindSeaSnakeAfterRootMove(const TMove* pMoves, uint8_t count) {
  if (!m_pProblem || IsSeaSnakeBarredByBruteForce() || m_nMoves <= MAX_PLIES_WITHOUT_SEA_SNAKE ||
      HasOnlyQueensAndRooksBesideKings())
    return false;
  if (!(m_nMoves & 1) && !IsBlackKingShortOfRoom()) return false;
  if (HasBlackRunningPawn() || !FindMobileBlackOfficer() || IsWhiteKingWalkBlocked()) return false;

  // Figures blocked for the position before the move may move after it.
  THeuristicsScope unblocked(*this, m_SpecialHeuristics & ~SH_DONTLETFIGUREUNBLOCK);
  TSeaSnakeMoveChoice choice(*this);
  TFoundPattern found;
  for (uint8_t i = 0; i < count && !IsStoppedForAll(*this); ++i) {
    TMove move = pMoves[i];
    if (TakesBackPreviousWhiteMove(*this, move)) continue;
    TChessboard& child = CopyToNextPly();
    if (child.MakeWhiteMove(move) != MM_MADE || child.CanBlackMateWhiteInOne()) continue;
    if (child.m_BlackKingChecker == CHECKER_NONE) {
      if (AnalysePosition(child, found)) {
        choice.Consider(pMoves[i], found);
        continue;
      }
      if (!child.HasWhiteMateInOneAfterBlackPass()) continue;
    }
    TMove reply{};
    const TSingleGoodReply single = m_nMoves > DEEP_REPLY_PLIES ? child.FindSingleBlackGoodReplyDeep(reply)
                                                                : child.FindSingleBlackGoodReply(reply);
    if (single != SINGLE_GOOD_REPLY_FOUND) continue;
    TChessboard& answered = child.CopyToNextPly();
    if (answered.MakeBlackMove(reply, false) != MM_MADE) continue;
    if (AnalysePosition(answered, found)) choice.Consider(pMoves[i], found);
  }
  if (choice.HasAccepted()) choice.WriteBack();
  return choice.HasAccepted();
}

bool TChessboard::FindSeaSnakeAfterTwoMoves() {
  // The one-move test after the first move and the reply needs its plies.
  if (!m_pProblem || IsSeaSnakeBarredByBruteForce() || m_nMoves <= MAX_PLIES_WITHOUT_SEA_SNAKE + 2) return false;
  TMove firstMoves[SIDE_MOVE_LIST_SIZE];
  const uint8_t count = ListWhiteMovesForcingSingleReply(firstMoves);
  for (uint8_t i = 0; i < count && !IsStoppedForAll(*this); ++i) {
    TChessboard* answered = PlayMoveAndSingleGoodReply(*this, firstMoves[i]);
    if (!answered) continue;
    TMove secondMoves[SIDE_MOVE_LIST_SIZE];
    const uint8_t secondCount = GenerateWhiteMoveList(*answered, secondMoves);
    if (!answered->FindSeaSnakeAfterRootMove(secondMoves, secondCount)) continue;
    TProblem& problem = *m_pProblem;
    problem.m_setSeaSnakeSecondMoves = problem.m_setSeaSnakeMoves;
    problem.m_setSeaSnakeMoves.clear();
    InsertMoveIntoSet(problem.m_setSeaSnakeMoves, firstMoves[i]);
    return true;
  }
  return false;
}

uint8_t TChessboard::ListWhiteMovesForcingSingleReply(TMove* pMoves) {
  TMove moves[SIDE_MOVE_LIST_SIZE];
  const uint8_t count = GenerateWhiteMoveList(*this, moves);
  uint8_t kept = 0;
  for (uint8_t i = 0; i < count && !IsStoppedForAll(*this); ++i) {
    TChessboard* answered = PlayMoveAndSingleGoodReply(*this, moves[i]);
    if (answered && answered->CountFreeBlackFiguresUpToTwo() == 1) pMoves[kept++] = moves[i];
  }
  return kept;
}
