// The single-queen mate search of SH_SINGLEQUEENMATE: White has a lone queen
// (or pawns) against a king whose other figures are frozen. White's queen
// moves are ordered toward a target square where the queen mates, or toward
// a corner; Black may only move the king (and, in corner mode, pawns), and
// any other black move ends the search for Black. Proved mates are sound:
// every legal black reply is searched or the node gives no mate. What the
// search cannot prove (a stop, a restriction of Black's moves) is never
// stored as a fact. The root of the single-queen mate mode shares the white
// node's rules and collects the mating first moves as key moves.

#include <algorithm>
#include <cassert>
#include <cstdlib>
#include <optional>

#include "board/chessboard.h"
#include "board/record/figure_guards.h"
#include "board/record/search_data.h"
#include "board/squares/geometry.h"
#include "platform/clock.h"
#include "problems/problem.h"
#include "registers/global/global_register.h"
#include "registers/temporary/temp_register_gate.h"
#include "search/current_line.h"
#include "search/nodes/node_control.h"

namespace {

constexpr uint32_t PAUSE_SLEEP_MS = 100;
constexpr int8_t QUEEN_MATE_TARGET_MODE = 0;
constexpr int8_t QUEEN_MATE_CORNER_MODE = 1;
constexpr uint8_t NO_TARGET = NO_SQUARE;

// Corner-mode scores of White's moves (signed bytes, smaller first).
constexpr int8_t SCORE_ILLEGAL = MOVE_DROPPED;
constexpr int8_t SCORE_QUEEN_OFFERED = 126;  // beside the king and unguarded
constexpr int8_t SCORE_KING_HAS_NO_SQUARE = -128;

uint8_t CurrentTarget(const TSearchData& data) {
  return data.m_aSingleQueenMateSquares[std::min<int>(data.m_nSingleQueenTargetIndex, 3)];
}

// The single-queen block at rest: no target, index 0, corner mode.
void ResetSingleQueenBlock(TSearchData& data) {
  std::fill(std::begin(data.m_aSingleQueenMateSquares), std::end(data.m_aSingleQueenMateSquares), 0);
  data.m_aSingleQueenMateSquares[0] = NO_TARGET;
  data.m_nSingleQueenTargetIndex = 0;
  data.m_chSingleQueenChooseTargets = QUEEN_MATE_CORNER_MODE;
}

// The lookup of the precalculated data, its register given back on every exit.
class TGlobalRegisterUse {
 public:
  explicit TGlobalRegisterUse(const TChessboard& position)
      : m_pContainer(g_pGlobalRegisterContainer),
        m_pRegister(m_pContainer ? m_pContainer->GetRegisterOfPositionForSearch(position) : nullptr) {}
  ~TGlobalRegisterUse() {
    if (m_pRegister) TGlobalRegister::TouchLastUse(m_pContainer, m_pRegister, false);
  }
  TGlobalRegisterUse(const TGlobalRegisterUse&) = delete;
  TGlobalRegisterUse& operator=(const TGlobalRegisterUse&) = delete;
  TGlobalRegister* operator->() const { return m_pRegister; }
  explicit operator bool() const { return m_pRegister != nullptr; }

 private:
  TGlobalRegisterContainer* m_pContainer;
  TGlobalRegister* m_pRegister;
};

// What the precalculated data know: RESULT_MATE, RESULT_NO_MATE, or nothing.
std::optional<int8_t> AskPrecalculatedData(TChessboard& position) {
  if (!(position.m_wFlags & F_GLOBAL_REGISTER_PROBE) || position.m_pProblem->m_bLookForBestDefences ||
      !position.HasNoCastlingOrEnPassantRights())
    return std::nullopt;
  TGlobalRegisterUse reg(position);
  if (!reg) return std::nullopt;
  const int16_t plies = reg->IsMateByIndex(position);
  if (plies < 0) return std::nullopt;
  if (plies == 0) return RESULT_NO_MATE;
  if (plies <= position.m_nMoves) return RESULT_MATE;
  TSearchData& data = *position.m_pSearchData;
  const int extra = data.m_nProbeNesting ? data.m_shProbeExtraMoves : 0;
  if (extra && plies <= position.m_nMoves + 2 * extra) {
    data.m_bProbeExtraMovesUsed = 1;
    return RESULT_MATE;
  }
  return RESULT_NO_MATE;
}

// What the temporary register knows of the position.
std::optional<int8_t> AskTempRegister(TChessboard& position) {
  const TSearchData& data = *position.m_pSearchData;
  const bool deepening = data.m_nProbeNesting != 0 && data.m_shProbeExtraMoves != 0;
  if (position.m_nRootMoves == position.m_nMoves || !IsTempRegisterInUse(position.m_nRootMoves) ||
      !(position.m_nMoves > 2 || deepening) || !position.IsRegisterSafe())
    return std::nullopt;
  switch (position.LookupInTempRegister(position.m_nMoves, position.m_nMoves)) {
    case REGISTER_MATE: return RESULT_MATE;
    case REGISTER_NO_MATE: return RESULT_NO_MATE;
    case REGISTER_DOUBTFUL_NO_MATE:
      if (position.m_nPass != EXACT_PASS) return RESULT_DOUBTFUL;
      return std::nullopt;
    default: return std::nullopt;
  }
}

// A no-mate of this search rests on Black's moves being restricted, so it is
// kept only for the special heuristics in force.
void StoreNoMate(TChessboard& position) {
  if (position.IsRegisterSafe()) position.StoreDoubtfulNoMateInTempRegister(position.m_nMoves);
}

// A mate rests on every legal black reply, unless the move makers refused
// one under a special heuristic meanwhile: then it is not kept as a fact.
void StoreMate(TChessboard& position, uint32_t refusalsBefore) {
  if (!position.IsRegisterSafe()) return;
  const TSearchData& data = *position.m_pSearchData;
  const int extra = data.m_bProbeExtraMovesUsed ? 2 * data.m_shProbeExtraMoves : 0;
  position.StoreShortSearchResult(uint16_t(position.m_nMoves + extra), true, refusalsBefore);
}

// The white queen's square, from the list while it is valid.
TSquare WhiteQueenSquare(const TChessboard& position) {
  if (position.m_bFigureListsValid) return position.m_WhiteQueen;
  for (int square = 0; square < 64; ++square)
    if (position.m_Board[square] == WHITE_QUEEN) return TSquare(square);
  return NO_SQUARE;
}

// Black repeats a position four or more plies up with no pawn move or
// capture between, within the problem's repetition limit.
bool RepeatsEarlierPosition(const TChessboard& position) {
  auto quiet = [](const TChessboard* p) {
    const TChessboard* before = p ? p->m_pParent : nullptr;
    return before && KindOf(p->m_Board[p->m_LastMove.m_To]) != PAWN &&
           (p->m_LastMove.IsPass() || before->m_Board[p->m_LastMove.m_To] == EMPTY);
  };
  const TChessboard* current = &position;
  for (int plies = 0;; plies += 2) {
    if (!quiet(current) || !quiet(current->m_pParent)) return false;
    current = current->m_pParent->m_pParent;
    if (!current) return false;
    if (plies + 2 < 4) continue;
    if (std::equal(position.m_Board.begin(), position.m_Board.end(), current->m_Board.begin()) &&
        (position.m_Board[60] == BLACK_KING) == (current->m_Board[60] == BLACK_KING) &&
        (current->m_nMoves & 1) == (position.m_nMoves & 1) && current->m_nMoves != 0 &&
        current->m_nMoves <= position.m_pProblem->SearchPlies())
      return true;
  }
}

// Target mode: White's moves scored toward the square P beyond the black
// king away from the target, where the queen stands to drive it on.
bool OrderTowardTarget(TChessboard& position, uint8_t count, TMove* moves, uint8_t target) {
  const int kingFile = position.m_BlackKing.m_File, kingRank = position.m_BlackKing.m_Rank;
  const int targetFile = target == NO_TARGET ? 7 : FileOf(target),
            targetRank = target == NO_TARGET ? 31 : RankOf(target);
  const int sx = Sign(kingFile - targetFile), sy = Sign(kingRank - targetRank);
  const int adf = std::abs(kingFile - targetFile), adr = std::abs(kingRank - targetRank);
  if (sx == 0 && sy == 0 && position.HasWhiteMateInOne()) return true;
  const int rawX = kingFile + sx, rawY = kingRank + sy;
  const int px = std::clamp(rawX, 0, 7), py = std::clamp(rawY, 0, 7);
  const bool fileClamped = px != rawX, rankClamped = py != rawY;
  bool attacked;
  {
    TLiftedFigure queen(position, WhiteQueenSquare(position));
    attacked = position.IsSquareAttackedByWhite(px, py);
  }
  for (uint8_t i = 0; i < count; ++i) {
    const int tf = FileOf(moves[i].m_To), tr = RankOf(moves[i].m_To);
    const int dx = std::abs(tf - px), dy = std::abs(tr - py);
    int score = 4 * SquareDistance(tf, tr, px, py) + dy * (adr <= adf ? 1 : 2) + dx * (adr <= adf ? 2 : 1);
    if (score == 0 && !attacked) score = 30;
    if (!(fileClamped && tf == kingFile) && Sign(tf - kingFile) != sx) score += sx == 0 ? 1 : 15;
    if (!(rankClamped && tr == kingRank) && Sign(tr - kingRank) != sy) score += sy == 0 ? 1 : 15;
    if ((tf == kingFile && !fileClamped) || (tr == kingRank && !rankClamped)) score += 15;
    moves[i].m_Priority = int8_t(score);
  }
  return false;
}

// Corner mode: the corner nearest the black king that Black cannot defend
// around; each move scored by how far the king's free squares lie from it.
void OrderTowardCorner(TChessboard& position, uint8_t count, TMove* moves) {
  static constexpr int kCorners[4] = {0, 56, 63, 7};
  int corner = -1, best = 99;
  for (int candidate : kCorners) {
    bool defended = false;
    for (int f = FileOf(candidate) - 2; f <= FileOf(candidate) + 2 && !defended; ++f)
      for (int r = RankOf(candidate) - 2; r <= RankOf(candidate) + 2 && !defended; ++r)
        defended = IsOnBoard(f, r) && position.CanBlackTakeOnSquare(MakeSquare(f, r));
    const int distance = SquareDistance(candidate, position.m_BlackKing.Square());
    if (!defended && distance < best) corner = candidate, best = distance;
  }
  const int cornerFile = corner < 0 ? 7 : FileOf(corner), cornerRank = corner < 0 ? -1 : RankOf(corner);
  for (uint8_t i = 0; i < count; ++i) {
    TChessboard& child = position.CopyToNextPly();
    TMove played = moves[i];
    if (child.MakeWhiteMove(played) != MM_MADE) {
      moves[i].m_Priority = SCORE_ILLEGAL;
      continue;
    }
    const int to = moves[i].m_To, king = child.m_BlackKing.Square();
    if (SquareDistance(to, king) <= 1 && !child.IsSquareAttackedByWhite(FileOf(to), RankOf(to))) {
      moves[i].m_Priority = SCORE_QUEEN_OFFERED;
      continue;
    }
    int farthest = SCORE_KING_HAS_NO_SQUARE;
    for (const auto& step : g_abKingSteps) {
      const int f = FileOf(king) + step[0], r = RankOf(king) + step[1];
      if (!IsOnBoard(f, r) || child.IsSquareAttackedByWhite(f, r)) continue;
      farthest = std::max(farthest, std::abs(f - cornerFile) + std::abs(r - cornerRank));
    }
    moves[i].m_Priority = int8_t(farthest);
  }
}

// The first moves proved mating at the root so far.
bool IsFoundMove(const TSearchData& data, const TMove& move) {
  return std::any_of(data.m_vecFoundMoves.begin(), data.m_vecFoundMoves.end(),
                     [&](const TMove& found) { return found.IsSameMove(move); });
}

// The root tries the next target square of the list (255 ends it).
bool HasFurtherTarget(const TSearchData& data, uint8_t targetIndex) {
  return targetIndex < 3 && data.m_aSingleQueenMateSquares[targetIndex] != NO_TARGET &&
         data.m_aSingleQueenMateSquares[targetIndex + 1] != NO_TARGET;
}

bool HasQueenOrPawn(const TChessboard& position) {
  return position.m_aFigureCounts[FC_WHITE_QUEENS] != 0 || position.m_aFigureCounts[FC_WHITE_PAWNS] != 0;
}

// The last ply: the mate in one, counted as an analysed position.
int8_t CountedMateInOne(TChessboard& position) {
  TProblem& problem = *position.m_pProblem;
  problem.m_nAnalysedPositionsRun.fetch_add(1, std::memory_order_relaxed);
  problem.m_nAnalysedPositions.fetch_add(1, std::memory_order_relaxed);
  return position.HasWhiteMateInOne() ? RESULT_MATE : RESULT_NO_MATE;
}

// With 9, 25, 41, ... plies left the progress display sees the line.
void ShowCurrentLineNow(TChessboard& position) {
  if (position.m_nMoves % 16 != 9) return;
  if (TCurrentLineHook hook = CurrentLineHook.load()) {
    hook(&position, nullptr, nullptr);
    position.m_pSearchData->m_nLastCurrentLineTick = SystemClock().NowMs();
  }
}

// With a white queen only its moves, else every white move.
uint8_t GenerateQueenMateWhiteMoves(const TChessboard& position, TMove* moves) {
  return position.m_aFigureCounts[FC_WHITE_QUEENS] ? position.GenerateWhiteFigureMoves(WhiteQueenSquare(position), moves)
                                                   : GenerateWhiteMoveList(position, moves);
}

// The solving state before the move at index: false when the node is to
// answer "no mate" at once (a stop, or a redirect that aims above it); a
// redirect below the bound rotates the rest of the list, and index then
// names the move to search.
bool ObeySolvingStateBeforeMove(TChessboard& position, TMove* moves, uint8_t count, uint8_t& index) {
  const TProblem& problem = *position.m_pProblem;
  switch (PollSolvingState(position, PAUSE_SLEEP_MS)) {
    case TNodeControl::Stop: return false;
    case TNodeControl::Redirect:
      if (position.m_nMoves < problem.m_shRedirectMoves) return false;
      if (problem.m_nRedirectParam != 0 && index > 0) {
        ApplyRedirectListOperation(moves, count, uint8_t(index - 1), problem.m_nRedirectParam);
        --index;
      }
      return RestoreStateAfterRedirect(position);
    case TNodeControl::Search: return true;
  }
  return true;
}

// The white move at index played on the next ply and answered by the black
// node; an illegal move answers "no mate".
int8_t SearchQueenMateAfterWhiteMove(TChessboard& position, const TMove& move, uint8_t index) {
  TChessboard& child = position.CopyToNextPly();
  TMove played = move;
  if (child.MakeWhiteMove(played) != MM_MADE) return RESULT_NO_MATE;
  TSearchData& data = *position.m_pSearchData;
  data.m_aCurMoveIndex[position.m_nMoves] = index;
  data.m_aCurMoveIndex2[position.m_nMoves] = index;
  return child.SearchQueenMateBlackToMove();
}

// Corner mode turns to the target squares once no black pawn can move: the
// position is searched for each square in turn (search: this position under
// the current index). Nothing while Black's pawns can still move.
template <class TSearchTarget>
std::optional<int8_t> SearchChosenTargets(TChessboard& position, TSearchTarget&& search) {
  TSearchData& data = *position.m_pSearchData;
  // Black's last move went with an officer: the figures are not all frozen.
  if (position.m_pParent) {
    const TFigureCode moved = position.m_Board[position.m_LastMove.m_To];
    if (IsBlack(moved) && moved > BLACK_PAWN) return RESULT_NO_MATE;
  }
  if (!position.AreBlackPawnsFrozen()) return std::nullopt;
  const uint32_t packed = position.PackSquaresWithUnattackedNeighbourhood();
  for (int i = 0; i < 4; ++i) data.m_aSingleQueenMateSquares[i] = TSquare((packed >> (8 * i)) & 0xFF);
  if (packed == NO_TARGET) {
    ResetSingleQueenBlock(data);
    return RESULT_NO_MATE;
  }
  data.m_chSingleQueenChooseTargets = QUEEN_MATE_TARGET_MODE;
  bool undecided = false;
  for (uint8_t index = 0; index < 4 && data.m_aSingleQueenMateSquares[index] != NO_TARGET; ++index) {
    data.m_nSingleQueenTargetIndex = index;
    position.m_HeurParams = position.ComputeHeurParams();
    const int8_t result = search();
    if (result == RESULT_MATE) {
      ResetSingleQueenBlock(data);
      position.m_HeurParams = position.ComputeHeurParams();
      return RESULT_MATE;
    }
    undecided |= result < 0;
  }
  ResetSingleQueenBlock(data);
  return undecided ? RESULT_DOUBTFUL : RESULT_NO_MATE;
}

}  // namespace

bool TChessboard::AreBlackPawnsFrozen() const {
  for (int square = 8; square < 64; ++square) {
    if (m_Board[square] != BLACK_PAWN) continue;
    if (m_Board[square - 8] == EMPTY) return false;
    if (RankOf(square) >= 2) {
      if (FileOf(square) > 0 && m_Board[square - 9] == WHITE_PAWN) return false;
      if (FileOf(square) < 7 && m_Board[square - 7] == WHITE_PAWN) return false;
    }
  }
  return true;
}

bool TChessboard::OrderWhiteMovesForQueenMate(uint8_t count, TMove* moves, uint8_t target) {
  if (m_aFigureCounts[FC_WHITE_QUEENS] != 1) {
    if (m_aFigureCounts[FC_WHITE_PAWNS] == 0) return false;
    for (uint8_t i = 0; i < count; ++i) {
      const bool pawn = m_Board[moves[i].m_From] == WHITE_PAWN;
      moves[i].m_Priority = int8_t(!pawn ? 32 : moves[i].m_To - moves[i].m_From < 15 ? 1 : 0);
    }
  } else if (m_pSearchData->m_chSingleQueenChooseTargets == QUEEN_MATE_TARGET_MODE) {
    if (OrderTowardTarget(*this, count, moves, target)) return true;
  } else {
    OrderTowardCorner(*this, count, moves);
  }
  StableSortMoves(moves, moves + count);
  return false;
}

int TChessboard::FilterBlackMovesForQueenMate(uint8_t count, TMove* moves, uint8_t target) {
  if (m_aFigureCounts[FC_WHITE_QUEENS] != 1 && m_aFigureCounts[FC_WHITE_PAWNS] == 0) return -1;
  const bool cornerMode = m_pSearchData->m_chSingleQueenChooseTargets != QUEEN_MATE_TARGET_MODE;
  const int targetFile = target == NO_TARGET ? 7 : FileOf(target),
            targetRank = target == NO_TARGET ? 31 : RankOf(target);
  int legal = 0;
  for (uint8_t i = 0; i < count; ++i) {
    TChessboard& child = CopyToNextPly();
    const uint8_t made = child.MakeBlackMove(moves[i], false);
    if (made == MM_NOTMADE) {
      moves[i].m_Priority = int8_t(uint8_t(255));
      continue;
    }
    if (made != MM_MADE || RepeatsEarlierPosition(child)) return -1;
    const TFigureCode mover = m_Board[moves[i].m_From];
    if (mover != BLACK_KING && !(cornerMode && mover == BLACK_PAWN)) return -1;
    const int toFile = FileOf(moves[i].m_To), toRank = RankOf(moves[i].m_To);
    const int df = std::abs(toFile - targetFile), dr = std::abs(toRank - targetRank);
    const int m = target == NO_TARGET ? dr : SquareDistance(toFile, toRank, targetFile, targetRank);
    moves[i].m_Priority = int8_t(uint8_t((254 - (8 * (df + dr) + m)) & 0xFF));
    ++legal;
  }
  // Unsigned order: the king's steps farthest from the target first.
  StableSortMoves(moves, moves + count,
                  [](const TMove& a, const TMove& b) { return uint8_t(a.m_Priority) < uint8_t(b.m_Priority); });
  return legal;
}

int8_t TChessboard::SearchQueenMateWhiteToMove() {
  TSearchData& data = *m_pSearchData;
  TProblem& problem = *m_pProblem;
  if (auto known = AskPrecalculatedData(*this)) return *known;
  if (data.m_chSingleQueenChooseTargets == QUEEN_MATE_CORNER_MODE)
    if (auto chosen = SearchChosenTargets(*this, [this] { return SearchQueenMateWhiteToMove(); })) return *chosen;
  if (auto known = AskTempRegister(*this)) return *known;
  if (m_nMoves <= 1) return CountedMateInOne(*this);
  if (!HasQueenOrPawn(*this)) return RESULT_DOUBTFUL;
  ShowCurrentLineNow(*this);

  const bool root = m_nRootMoves == m_nMoves;
  const uint32_t refusals = data.m_nHeuristicRefusals;
  bool undecided = false;
  // At the root the moves are tried again for each further target square;
  // the black nodes keep the target of the stored index.
  for (uint8_t targetIndex = data.m_nSingleQueenTargetIndex;; ++targetIndex) {
    TMove moves[SIDE_MOVE_LIST_SIZE];
    const uint8_t count = GenerateQueenMateWhiteMoves(*this, moves);
    if (OrderWhiteMovesForQueenMate(count, moves, data.m_aSingleQueenMateSquares[targetIndex])) return RESULT_MATE;
    data.m_aMoveCount[m_nMoves] = count;
    data.m_apMoveList[m_nMoves] = moves;
    for (uint8_t index = 0; index < count; ++index) {
      if (!ObeySolvingStateBeforeMove(*this, moves, count, index)) return RESULT_NO_MATE;
      const int8_t result = SearchQueenMateAfterWhiteMove(*this, moves[index], index);
      if (result == RESULT_MATE) {
        StoreMate(*this, refusals);
        if (!root) return RESULT_MATE;
        if (!data.m_bFoundMovesFlag || !IsFoundMove(data, moves[index])) data.m_vecFoundMoves.push_back(moves[index]);
        if (problem.m_nSolveMode & SOLVE_SINGLE_SOLUTION) return RESULT_MATE;
      } else if (result < 0) {
        undecided = true;
      }
    }
    if (!root || !HasFurtherTarget(data, targetIndex)) break;
  }
  if (root && !data.m_vecFoundMoves.empty()) return RESULT_MATE;
  StoreNoMate(*this);
  return undecided ? RESULT_DOUBTFUL : RESULT_NO_MATE;
}

int8_t TChessboard::FindSingleQueenMate() {
  assert(m_nRootMoves == m_nMoves);
  TSearchData& data = *m_pSearchData;
  TProblem& problem = *m_pProblem;
  if (auto known = AskPrecalculatedData(*this)) return *known;
  if (data.m_chSingleQueenChooseTargets != QUEEN_MATE_TARGET_MODE)
    if (auto chosen = SearchChosenTargets(*this, [this] { return FindSingleQueenMate(); })) return *chosen;
  if (m_nMoves <= 1) return CountedMateInOne(*this);
  if (!HasQueenOrPawn(*this)) return RESULT_DOUBTFUL;
  ShowCurrentLineNow(*this);

  // The pass threads share the first moves by their place in the list.
  const int workers = std::max<int>(data.m_nRootWorkers, 1);
  const int worker = data.m_shWorkerId;
  bool undecided = false;
  for (uint8_t targetIndex = data.m_nSingleQueenTargetIndex;; ++targetIndex) {
    TMove moves[SIDE_MOVE_LIST_SIZE];
    const uint8_t count = GenerateQueenMateWhiteMoves(*this, moves);
    // The ordering's "mate at once" names no first move: at the root it
    // leaves this target without a key.
    if (!OrderWhiteMovesForQueenMate(count, moves, data.m_aSingleQueenMateSquares[targetIndex])) {
      data.m_aMoveCount[m_nMoves] = count;
      data.m_apMoveList[m_nMoves] = moves;
      for (uint8_t index = 0; index < count; ++index) {
        // A key found for an earlier target is not searched again; the
        // list is ordered anew for each target, so the move itself is asked.
        if (index % workers != worker || IsFoundMove(data, moves[index])) continue;
        if (!ObeySolvingStateBeforeMove(*this, moves, count, index)) return RESULT_NO_MATE;
        const int8_t result = SearchQueenMateAfterWhiteMove(*this, moves[index], index);
        if (result == RESULT_MATE) {
          data.m_vecFoundMoves.push_back(moves[index]);
          if (problem.m_nSolveMode & SOLVE_SINGLE_SOLUTION) return RESULT_MATE;
        } else if (result < 0) {
          undecided = true;
        }
      }
    }
    if (!HasFurtherTarget(data, targetIndex)) break;
  }
  if (!data.m_vecFoundMoves.empty()) return RESULT_MATE;
  return undecided ? RESULT_DOUBTFUL : RESULT_NO_MATE;
}

int8_t TChessboard::SearchQueenMateBlackToMove() {
  TSearchData& data = *m_pSearchData;
  TMove moves[SIDE_MOVE_LIST_SIZE];
  uint8_t count = GenerateBlackReplyList(*this, moves);
  const uint8_t target = CurrentTarget(data);
  if (m_nMoves >= 4) {
    const int kept = FilterBlackMovesForQueenMate(count, moves, target);
    if (kept < 0) return RESULT_NO_MATE;
    count = uint8_t(kept);
  }
  data.m_aMoveCount[m_nMoves] = count;
  data.m_apMoveList[m_nMoves] = moves;
  bool searched = false;
  for (uint8_t index = 0; index < count; ++index) {
    TChessboard& child = CopyToNextPly();
    const uint8_t made = child.MakeBlackMove(moves[index], false);
    if (made == MM_NOTMADE) continue;
    if (made != MM_MADE) return RESULT_NO_MATE;
    data.m_aCurMoveIndex[m_nMoves] = index;
    data.m_aCurMoveIndex2[m_nMoves] = index;
    // The king out of the queen's reach in the moves left: no verdict.
    if ((target != NO_TARGET || data.m_chSingleQueenChooseTargets == QUEEN_MATE_TARGET_MODE) &&
        child.m_nMoves / 2 < SquareDistance(child.m_BlackKing.Square(), target == NO_TARGET ? 0 : target))
      return RESULT_DOUBTFUL;
    const int8_t result = child.SearchQueenMateWhiteToMove();
    if (result < RESULT_MATE) return result;
    searched = true;
  }
  if (searched) return RESULT_MATE;
  return m_BlackKingChecker != CHECKER_NONE ? RESULT_MATE : RESULT_NO_MATE;
}
