// SH_SEASNAKE: the king walk that ends White's sea-snake candidates. The
// king-walk map of the position (where the white king may stand while Black
// stays bound, and its routes to the approach square) is brought up to date
// when the line changed what it depends on, found, or borrowed from an
// ancestor; the king's steps toward the target, with the pawn moves and
// captures the special rules kept, are then ordered by the walk's plan.
// Without any map the heuristic no longer describes the position and is
// given up for the subtree, a bounded mate search judging the node.

#include <algorithm>
#include <cstring>

#include "board/chessboard.h"
#include "board/record/search_data.h"
#include "board/squares/geometry.h"
#include "problems/problem.h"
#include "search/candidates/sea_snake/sea_snake_candidates.h"
#include "search/screening/board_pattern_cache.h"

using namespace sea_snake;

namespace {

// The most saved pawn moves the walk hands on when it waits for a tempo.
constexpr int SAVED_PAWN_MOVES_OFFERED = 16;
// Below this many plies left the give-up answers with every White move.
constexpr int GIVE_UP_PROBE_MIN_PLIES = 14;
constexpr int TRACKED_FIGURE_MIN_PLIES = 14;

bool IsPawnMove(const TChessboard& node) {
  return node.m_pParent && !node.m_LastMove.IsPass() && node.m_Board[node.m_LastMove.m_To] == BLACK_PAWN;
}

bool IsReversal(const TMove& later, const TMove& earlier) {
  return later.m_From == earlier.m_To && later.m_To == earlier.m_From && !IsPromotion(later) && !IsPromotion(earlier);
}

// Both sides' last two moves went back and forth.
bool AreBothSidesShuffling(const TChessboard& node) {
  const TChessboard* parent = Ancestor(node, 1);
  const TChessboard* grandparent = Ancestor(node, 2);
  const TChessboard* previous = Ancestor(node, 3);
  if (!Ancestor(node, 4)) return false;
  return IsReversal(node.m_LastMove, grandparent->m_LastMove) && IsReversal(parent->m_LastMove, previous->m_LastMove);
}

TBoardPatternEntryRef FindMapOf(const TChessboard& position) {
  TBoardPatternCache* cache = BoardPatternCacheOf(position);
  const TSeaSnakeRecord& record = position.m_pSearchData->m_SeaSnakeRecord;
  return cache ? FindInBoardPatternCache(*cache, position, record.m_nPendulumSquare, record.m_nPendulumOtherSquare)
               : nullptr;
}

TBoardPatternEntryRef FindOrBuildMapOf(TChessboard& position) {
  TBoardPatternCache* cache = BoardPatternCacheOf(position);
  const TSeaSnakeRecord& record = position.m_pSearchData->m_SeaSnakeRecord;
  return cache ? FindOrBuildBoardPatternEntry(*cache, position, record.m_nPendulumSquare, record.m_nPendulumOtherSquare)
               : nullptr;
}

// The figure White moved last started, on this line, on a square the
// problem's tracked-figure map follows.
bool DidTrackedFigureMove(const TChessboard& node) {
  if (!node.m_pProblem || !Ancestor(node, 2)) return false;
  const TProblem& problem = *node.m_pProblem;
  if (problem.m_mapSeaSnakeFigureSquares.empty()) return false;
  // With root moves of its own the line is followed from after its first move.
  const bool bStopBelowRoot = !problem.m_setSeaSnakeMoves.empty();
  TSquare square = node.m_pParent->m_LastMove.m_To;
  for (const TChessboard* position = node.m_pParent; position && position->m_pParent;
       position = position->m_pParent) {
    if (bStopBelowRoot && !position->m_pParent->m_pParent) break;
    if (!position->m_LastMove.IsPass() && position->m_LastMove.m_To == square) square = position->m_LastMove.m_From;
  }
  return problem.m_mapSeaSnakeFigureSquares.count(square) != 0;
}

// Whether the line since the grandparent changed what the map rests on.
bool IsMapStale(TChessboard& node) {
  const TSeaSnakeRecord& record = node.m_pSearchData->m_SeaSnakeRecord;
  const TChessboard& parent = *node.m_pParent;
  const TChessboard* grandparent = parent.m_pParent;
  const bool bGrandparentSeaSnake = !grandparent || (grandparent->m_SpecialHeuristics & SH_SEASNAKE);
  const bool bGrandparentMarked = grandparent && (grandparent->m_wFlags & F_CANDIDATE_SEASNAKE_MARK);
  const bool bWhiteCaptured = (node.m_wFlags & F_CANDIDATE_CAPTURE_RECORDED) && LastMoveCaptured(parent);
  const int to = node.m_LastMove.m_To;
  const bool bPawnOffPendulum =
      IsPawnMove(node) && to != record.m_nPendulumSquare && to != record.m_nPendulumOtherSquare;
  if (bPawnOffPendulum || bGrandparentMarked) {
    if (bGrandparentMarked) {
      node.m_wFlags2 &= ~F2_CANDIDATE_MARK;
      node.m_HeurParams = node.ComputeHeurParams();
    }
    return true;
  }
  if (!bGrandparentSeaSnake || bWhiteCaptured) return true;
  if (grandparent) {
    const TMove& white = parent.m_LastMove;
    if (!white.IsPass() && (grandparent->m_Board[white.m_From] == WHITE_PAWN || grandparent->m_Board[white.m_To] == BLACK_PAWN))
      return true;
  }
  return DidTrackedFigureMove(node);
}

void RebuildMap(TChessboard& node) {
  TSeaSnakeRecord& record = node.m_pSearchData->m_SeaSnakeRecord;
  uint8_t placement[64];
  TKingStepMap steps;
  node.FillSeaSnakePlacementTable(placement, record, steps);
  if (record.m_nTurnBackSquare != NO_SQUARE) node.StoreSeaSnakePatternInCache(placement, record, steps);
}

// Where the walk finds its map: none, and the walk still runs (at the root,
// or after a check a quick mate answers), or none at all (give up).
struct TWalkMap {
  bool m_bWalk = false;
  TBoardPatternEntryRef m_Map;
};

TWalkMap FindWalkMap(TChessboard& node) {
  const TSeaSnakeRecord& record = node.m_pSearchData->m_SeaSnakeRecord;
  const bool bOfficerTaken = LastMoveCaptured(node) && IsWhiteOfficer(node.m_pParent->m_Board[node.m_LastMove.m_To]);
  const bool bBuild = bOfficerTaken || (record.m_nOnlyAfterMoves != 0 && AreBothSidesShuffling(node));
  TBoardPatternEntryRef map = bBuild ? FindOrBuildMapOf(node) : FindMapOf(node);
  if (map || !node.m_pParent) return {true, map};

  const TChessboard* grandparent = Ancestor(node, 2);
  const int to = node.m_LastMove.m_To;
  if (grandparent && IsPawnMove(node)) {
    const bool bOntoPendulum = to == record.m_nPendulumSquare || to == record.m_nPendulumOtherSquare;
    const int square1 = record.m_nPendulumOtherSquare;
    const bool bKingOnSquare1 = square1 < 64 && node.m_Board[square1] == WHITE_KING &&
                                node.m_pParent->m_LastMove.m_To == square1;
    if (bOntoPendulum || bKingOnSquare1)
      if (TBoardPatternEntryRef borrowed = FindMapOf(*grandparent)) return {true, borrowed};
  }
  if (node.m_WhiteKingChecker == CHECKER_NONE) return {};

  if (record.m_nOnlyAfterMoves != 0) {
    const TChessboard& parent = *node.m_pParent;
    const bool bReturned = parent.m_LastMove.m_To == TSquare(record.m_nReturnSquare) &&
                           node.m_Board[parent.m_LastMove.m_To] == record.m_nReturnFigure &&
                           CapturedFreshPromotion(Ancestor(node, 3));
    if ((CapturedFreshPromotion(&parent) || bReturned) && !LastMoveCaptured(node) && node.HasQuickMateOrPendulumBlock())
      return {true, nullptr};
  }
  return {};
}

// In check with the parent's map still allowing the king's square: the
// evasions that keep Black's replies in hand, ordered toward the target the
// walk chose two plies up.
std::optional<TSeaSnakeCandidates> EvadeWithParentMap(TChessboard& node, int pendulum, TMove* moves) {
  if (node.m_WhiteKingChecker == CHECKER_NONE) return std::nullopt;
  const TBoardPatternEntryRef map = FindMapOf(*node.m_pParent);
  const int king = node.m_WhiteKing.Square();
  if (!map || map->m_aPlacement[king] == 0) return std::nullopt;
  if (LastMoveCaptured(node)) node.m_wFlags |= F_CANDIDATE_SEASNAKE_MARK;
  const uint8_t count = node.FilterWhiteMovesByBlackReplies(moves);
  if (node.m_nMoves < GIVE_UP_PROBE_MIN_PLIES) return TSeaSnakeCandidates{count, false};
  const TSearchData& data = *node.m_pSearchData;
  const int approach = data.m_SeaSnakeRecord.m_nApproachSquare;
  int target = data.m_aKingWalkTargets[(node.m_nMoves + 2) / 2];
  if (king == target) target = approach;
  return TSeaSnakeCandidates{node.OrderKingWalkMovesFreeApproach(count, moves, target, approach, NO_SQUARE,
                                                                 map->m_aPlacement, pendulum, false),
                             false};
}

bool IsStopOrRedirectMeantForThread(const TChessboard& node) {
  if (!node.m_pProblem) return false;
  const TSolvingState state = node.m_pProblem->GetSolvingState();
  if (state.m_nState != SOLVING_REDIRECT && state.m_nState != SOLVING_STOP) return false;
  return state.m_shOwner == SOLVING_OWNER_ALL || state.m_shOwner == node.m_pSearchData->m_shWorkerId;
}

// The white pawn on the square, or the first one above it on its file.
int FindFreedPawn(const TChessboard& node, int square) {
  for (; square < 64; square += 8)
    if (node.m_Board[square] == WHITE_PAWN) return square;
  return NO_SQUARE;
}

// The square in the box between the king and the approach square where the
// king turns back when the turn-back square is too far off.
int FindTurnBackInBox(const TChessboard& node, int approach, const int8_t* placement) {
  const int king = node.m_WhiteKing.Square();
  const auto span = [](int a, int b) {
    if (a != b) return std::pair<int, int>{std::min(a, b), std::max(a, b)};
    if (a == 0) return std::pair<int, int>{0, 1};
    if (a == 7) return std::pair<int, int>{6, 7};
    return std::pair<int, int>{a - 1, a + 1};
  };
  const auto [fileLow, fileHigh] = span(FileOf(king), FileOf(approach));
  const auto [rankLow, rankHigh] = span(RankOf(king), RankOf(approach));
  for (int file = fileLow; file <= fileHigh; ++file)
    for (int rank = rankLow; rank <= rankHigh; ++rank) {
      const int square = MakeSquare(file, rank);
      if (square != king && square != approach && placement[square] > 0) return square;
    }
  return NO_SQUARE;
}

// A saved pawn move joins the walk when it runs into a black pawn, or the
// pawn can run home unhindered within the plies left.
bool DoesSavedPawnMoveJoin(const TChessboard& node, const TMove& move, bool bPawnOnRoute) {
  if (bPawnOnRoute) return true;
  for (int square = move.m_To + 8; square < 64 && RankOf(square) <= SEVENTH_RANK; square += 8) {
    if (node.m_Board[square] == EMPTY) continue;
    if (node.m_Board[square] == BLACK_PAWN) return true;
    break;
  }
  if ((node.m_nMoves + 1) / 2 < 6 - RankOf(move.m_From)) return false;
  const int blackKing = node.m_BlackKing.Square();
  for (int square = move.m_From + 8; square < 64; square += 8) {
    const int file = FileOf(square), rank = RankOf(square);
    uint8_t attacker = 0;
    if (node.m_Board[square] != EMPTY || node.FindBlackAttackerOfSquare<NoKing, SkipPinned>(file, rank, attacker))
      return false;
    if (SquareDistance(square, blackKing) == 1 && !node.FindWhiteAttackerOfSquare<King, MarkPinned>(file, rank, attacker))
      return false;
  }
  return true;
}

// The rook moves of the only-after rules: a first-rank rook's mate threats,
// and the rook's way back to the return square.
void AppendRookMoves(TChessboard& node, TSeaSnakeMoveList& list) {
  const TSeaSnakeRecord& record = node.m_pSearchData->m_SeaSnakeRecord;
  const TFigureCode* begin = node.m_Board.begin();
  const TFigureCode* found = std::find(begin, node.m_Board.end(), WHITE_ROOK);
  if (found == node.m_Board.end()) return;
  const int rook = int(found - begin);
  if (RankOf(rook) == 0 && FileOf(rook) < 7) {
    TMove threats[CANDIDATE_LIST_SIZE + 1];
    const uint8_t count = node.AppendSafeMateThreatMovesOfFigure(rook, 0, threats);
    list.Append(threats, count);
  }
  const int back = record.m_nReturnSquare;
  if (back < 0 || record.m_nReturnFigure != WHITE_ROOK || rook == back || IsWhite(node.m_Board[back])) return;
  if (!ShareRankOrFile(rook, back) || (Between(rook, back) & node.m_bbOccupied) != 0) return;
  if (node.IsFigurePinnedForMove<WHITE>(rook, back)) return;
  const TMove move{TSquare(rook), TSquare(back), 0, 0};
  if (!IsMoveAmong(list.Moves(), list.Count(), move)) list.Append(move);
}

// The stand-in placement table without a map: the squares Black leaves
// unguarded where the white king keeps Black bound.
void FillLocalPlacement(TChessboard& node, int8_t* placement) {
  const TSeaSnakeRecord& record = node.m_pSearchData->m_SeaSnakeRecord;
  for (int square = 0; square < 64; ++square) {
    const int file = FileOf(square), rank = RankOf(square);
    placement[square] = !node.IsSquareAttackedByBlack(file, rank) &&
                                node.CanWhiteKingStandOnSeaSnakeSquare<0>(file, rank, record, nullptr, nullptr) != 0
                            ? 1
                            : 0;
  }
}

// The king walk proper, over the map found (or none).
TSeaSnakeCandidates WalkOverMap(TChessboard& node, int pendulum, const TSeaSnakeCollections& kept,
                                const TBoardPatternEntry* map, TMove* moves) {
  TSearchData& data = *node.m_pSearchData;
  const TSeaSnakeRecord& record = data.m_SeaSnakeRecord;
  const int king = node.m_WhiteKing.Square(), approach = record.m_nApproachSquare;
  const int square1 = record.m_nPendulumOtherSquare, square2 = record.m_nPendulumSquare;
  const bool bInCheck = node.m_WhiteKingChecker != CHECKER_NONE;
  const bool bCaptureRecorded = node.m_wFlags & F_CANDIDATE_CAPTURE_RECORDED;

  TSeaSnakeMoveList list(moves);
  list.AppendGenerated([&](TMove* staged) { return node.GenerateWhiteFigureMoves(king, staged); });
  const TSquareSet& freed = data.m_aFreedPawnSquares;
  for (int i = 0; i < freed.m_nCount; ++i) {
    const int pawn = FindFreedPawn(node, freed.m_aSquares[i]);
    if (pawn != NO_SQUARE) list.AppendGenerated([&](TMove* staged) { return node.GenerateWhiteFigureMoves(pawn, staged); });
  }

  bool bTempo = false, bPawnOnRoute = false;
  TSquare nextStep = NO_SQUARE;
  if (bCaptureRecorded)
    nextStep = map ? map->m_aRouteSteps[king] : NO_SQUARE;
  else
    bTempo = node.PlanWhiteKingWalkToKeySquare(map, pendulum, bPawnOnRoute, &nextStep);

  if (IsStopOrRedirectMeantForThread(node)) return {0, false};

  const TSeaSnakeSavedMoves& pawnMoves = kept.m_SavedPawnMoves;
  const TSeaSnakeSavedMoves& captures = kept.m_SavedCaptures;
  const bool bWaitsOnApproach = king == approach && pendulum == square2 && SquareDistance(king, pendulum) > 1;
  if ((bTempo || bWaitsOnApproach) && pawnMoves.m_nCount > 0 && !bInCheck && map && map->m_aPlacement[king] != 0 &&
      !node.CanBlackFigureCheckWhiteKing(pendulum)) {
    list.Clear();
    list.Append(pawnMoves.m_aMoves, std::min<int>(pawnMoves.m_nCount, SAVED_PAWN_MOVES_OFFERED));
    list.Append(captures.m_aMoves, captures.m_nCount);
    return {list.Count(), false};
  }

  const bool bStalled = king == approach || (map && int8_t(map->m_aRouteLengths[king]) == -1) ||
                        (SquareDistance(king, approach) == 1 && node.IsSquareAttackedByBlack(FileOf(approach), RankOf(approach)));
  if (bCaptureRecorded && !bInCheck && bStalled) {
    TSquare located = node.FindSeaSnakeKeySquare(record);
    if (located == NO_SQUARE) located = square2;
    if (located < 64 && SquareDistance(located, king) > 1) {
      TSeaSnakeMoveList recorded(moves);
      recorded.AppendGenerated([&](TMove* staged) { return node.GenerateRecordedFigureMoves(staged); });
      if (recorded.Count() > 0) {
        node.m_wFlags |= F_CANDIDATE_SEASNAKE_MARK;
        recorded.Append(captures.m_aMoves, captures.m_nCount);
        return {recorded.Count(), false};
      }
    }
  }

  int target = approach;
  if (bTempo) {
    target = record.m_nTurnBackSquare != NO_SQUARE ? record.m_nTurnBackSquare : approach;
    if (SquareDistance(target, approach) > 1 && SquareDistance(king, approach) == 1 && map) {
      const int inBox = FindTurnBackInBox(node, approach, map->m_aPlacement);
      if (inBox != NO_SQUARE) target = inBox;
    }
  }
  data.m_aKingWalkTargets[node.m_nMoves / 2] = TSquare(target);

  int orderStep = nextStep;
  if (king == square1)
    orderStep = approach;
  else if (king == approach && square2 < 64 && node.m_Board[square2] == EMPTY)
    orderStep = square1;

  if (IsPawnMove(node)) list = TSeaSnakeMoveList(moves, node.AppendCheckingPawnCapturesWithReturn(list.Count(), moves));
  if (node.m_pProblem && !node.m_pProblem->m_mapSeaSnakeFigureSquares.empty() &&
      node.m_nMoves >= TRACKED_FIGURE_MIN_PLIES)
    list = TSeaSnakeMoveList(moves, node.AppendTrackedFigureMovesKeepingGuard(list.Count(), moves));
  list.Append(captures.m_aMoves, captures.m_nCount);
  list.Append(kept.m_OfficerCaptures.m_aMoves, kept.m_OfficerCaptures.m_nCount);
  if (kept.m_BishopRouteMove) list.Append(*kept.m_BishopRouteMove);
  for (int i = 0; i < pawnMoves.m_nCount; ++i)
    if (DoesSavedPawnMoveJoin(node, pawnMoves.m_aMoves[i], bPawnOnRoute)) list.Append(pawnMoves.m_aMoves[i]);
  if (record.m_nOnlyAfterMoves != 0 && !bInCheck) AppendRookMoves(node, list);

  int8_t local[64];
  const int8_t* placement = map ? map->m_aPlacement : local;
  if (!map) FillLocalPlacement(node, local);
  const uint8_t count =
      node.IsPendulumSquareOneUnguarded()
          ? node.OrderKingWalkMovesFreeApproach(list.Count(), moves, target, approach, orderStep, placement, pendulum, bTempo)
          : node.OrderKingWalkMovesGuardedApproach(list.Count(), moves, target, approach, orderStep, placement, pendulum,
                                                   bTempo);
  return {count, false};
}

// No map: the sea-snake rules are off for the subtree. Near the horizon
// every move is searched; farther off a bounded mate search judges the node.
TSeaSnakeCandidates GiveUpSeaSnake(TChessboard& node, TMove* moves) {
  DropSeaSnakeForGood(node);
  if (node.m_nMoves < GIVE_UP_PROBE_MIN_PLIES) return {node.GenerateWhiteMovesOrEvasions(moves), false};
  const int steps = CountBlackPawnFreeSteps(node);
  const bool bEscapes = steps >= 6 && node.HasBlackFigureMoveAvoidingMateInOne() > 0;
  bool bMate = false;
  switch (GiveUpProbePlies(steps, bEscapes)) {
    case 13: bMate = node.FindMateByIterativeDeepeningUpTo13Plies(); break;
    case 15: bMate = node.FindMateByIterativeDeepeningUpTo15Plies(); break;
    case 17: bMate = node.FindMateByIterativeDeepeningUpTo17Plies(); break;
    default: bMate = node.FindMateByIterativeDeepeningUpTo19Plies(); break;
  }
  return {0, bMate};
}

}  // namespace

int sea_snake::CountBlackPawnFreeSteps(const TChessboard& node) {
  TFigureCode squares[64];
  std::copy(node.m_Board.begin(), node.m_Board.end(), squares);
  int steps = 0;
  for (int square = 8; square < 56; ++square) {
    if (squares[square] != BLACK_PAWN) continue;
    int at = square;
    while (at >= 8 && squares[at - 8] == EMPTY) {
      squares[at] = EMPTY;
      at -= 8;
      squares[at] = BLACK_PAWN;
      ++steps;
    }
  }
  return steps;
}

int sea_snake::GiveUpProbePlies(int freeSteps, bool bBlackFigureEscapes) {
  if (freeSteps < 6 || bBlackFigureEscapes) return 13;
  if (freeSteps == 6) return 15;
  if (freeSteps == 7) return 17;
  return 19;
}

TSeaSnakeCandidates TChessboard::WalkSeaSnakeKing(int pendulum, const TSeaSnakeCollections& kept, TMove* moves) {
  if (m_pParent && IsMapStale(*this)) RebuildMap(*this);
  const TWalkMap found = FindWalkMap(*this);
  if (found.m_bWalk) return WalkOverMap(*this, pendulum, kept, found.m_Map.get(), moves);
  if (m_pParent)
    if (auto evasions = EvadeWithParentMap(*this, pendulum, moves)) return *evasions;
  return GiveUpSeaSnake(*this, moves);
}
