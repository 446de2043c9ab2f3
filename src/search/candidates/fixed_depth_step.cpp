// The fixed-depth mate step of the deepening loops: a white and a black
// node that call each other down to a depth d, asked for d = a, a + 2, ...
// before a position is searched in full. The horizon is judged on the full
// plies left (stored results and the pattern evaluator speak about them),
// so that a no-mate answer proves that White cannot mate at all; the answer
// "mate not excluded" only says that the step found no escape within d.
// A position's repetition slot (m_ashPlyValue at its plies left) tells its
// parent how far up a repetition reached, as in the search nodes.

#include <algorithm>
#include <optional>

#include "board/record/material_counts.h"
#include "board/record/search_data.h"
#include "problems/problem.h"
#include "registers/global/global_register.h"
#include "registers/temporary/temp_register_gate.h"
#include "registers/temporary/temporary_register.h"
#include "search/nodes/node_control.h"

namespace {

std::optional<uint8_t> AskStepRegisters(TChessboard& position, uint16_t depth);
std::optional<uint8_t> ControlStepReplyLoop(TChessboard& position, TMove* replies, uint8_t count, int& index);

constexpr uint32_t PAUSE_SLEEP_MS = 100;

TAggregatedTemporaryChessboardRegister& TempRegisterOf(TChessboard& position) {
  return position.m_pProblem->m_tempRegister;
}

// Positions of the board tests run without a problem: nothing controls
// them from outside and no register serves them.
bool HasProblem(const TChessboard& position) { return position.m_pProblem != nullptr; }

uint16_t RepetitionLimitOf(const TChessboard& position) {
  return HasProblem(position) ? position.m_pProblem->SearchPlies() : position.m_nRootMoves;
}

bool ShouldStop(TChessboard& position) {
  return HasProblem(position) && PollSolvingState(position, PAUSE_SLEEP_MS) != TNodeControl::Search;
}

// A redirect meant for the thread aims above the outermost deepening.
bool IsRedirectAboveDeepening(const TChessboard& position) {
  if (!HasProblem(position)) return false;
  const TProblem& problem = *position.m_pProblem;
  const TSearchData& data = *position.m_pSearchData;
  const TSolvingState state = problem.GetSolvingState();
  if (state.m_nState != SOLVING_REDIRECT ||
      (state.m_shOwner != SOLVING_OWNER_ALL && state.m_shOwner != data.m_shWorkerId))
    return false;
  const uint16_t plies = data.m_pQuickDeepeningStart ? data.m_pQuickDeepeningStart->m_nMoves : position.m_nMoves;
  return plies < problem.m_shRedirectMoves;
}

// The step's marks go into the sub-register of the position's heuristics,
// under the gate of every register store, with the black pass marker.
void MarkInSubregister(TChessboard& position, uint16_t plies, bool bNoMate) {
  if (!position.MayStoreInTempRegister()) return;
  TBlackPassMarker marker(position);
  TempRegisterOf(position).InsertIntoSubregister(plies, position.m_Board, position.m_SpecialHeuristics,
                                                 position.m_HeurParams, bNoMate);
}

}  // namespace

uint8_t TChessboard::FindMateAtDepthWhiteToMove(uint16_t depth) {
  TSearchData& data = *m_pSearchData;
  data.m_ashPlyValue[m_nMoves] = 0;
  if (auto known = AskStepRegisters(*this, depth)) return *known;

  TMove moves[SIDE_MOVE_LIST_SIZE];
  uint8_t count = 0;
  bool bRestricted = false;
  if ((m_SpecialHeuristics & SH_FINDFORCEDMATE) && depth + 2 >= data.m_nFFMLevel) {
    count = BuildForcedMateCandidates(moves, IsRepetitionAfterWhiteCaptures(8));
    bRestricted = true;
  } else {
    count = GenerateWhiteMoveList(*this, moves);
  }
  if (depth >= 4) count = ScoreAndSortWhiteMoves(count, moves);
  TSquare keySquare = NO_SQUARE;
  if (m_SpecialHeuristics & SH_KEYWHITEFIGURE) {
    TSquareAndFlag slider;
    keySquare = FindWhiteSliderPinningOnKeyLine(slider).m_Square;
  }
  if (int8_t(data.m_sqKeyWhiteFigure) >= 0) data.m_sqKeySquare = keySquare;
  if (count == 0) return STEP_NO_MATE;

  bool bLegal = false, bCut = false;
  int16_t farthestRepetition = 0;
  for (uint8_t i = 0; i < count; ++i) {
    if (ShouldStop(*this)) return STEP_CUT;
    TChessboard& child = CopyToChildSlot(*this);
    if (child.MakeWhiteMove(moves[i]) != MM_MADE) continue;
    bLegal = true;
    if (const TChessboard* repeated = child.FindRepeatedAncestor(RepetitionLimitOf(*this))) {
      farthestRepetition = std::max<int16_t>(farthestRepetition, int16_t(repeated->m_nMoves));
      bCut = true;
      continue;
    }
    if (child.TestWhiteMoveAgainstSpecialHeuristics(keySquare) == WHITE_MOVE_REFUSED) {
      bRestricted = true;
      continue;
    }
    switch (child.FindMateAtDepthBlackToMove(uint16_t(depth - 1))) {
      case STEP_MATE_NOT_EXCLUDED:
        MarkInSubregister(*this, uint16_t(depth + 1), false);
        return STEP_MATE_NOT_EXCLUDED;
      case STEP_NO_MATE_DOUBTFUL: bRestricted = true; break;
      case STEP_CUT:
        if (IsRedirectAboveDeepening(*this)) return STEP_CUT;
        if (HasProblem(*this) && IsStopMeantForThread(*this)) {
          data.m_ashPlyValue[m_nMoves] = int16_t(m_nRootMoves);
          return STEP_CUT;
        }
        farthestRepetition = std::max(farthestRepetition, data.m_ashPlyValue[child.m_nMoves]);
        bCut = true;
        break;
      default: break;
    }
  }
  if (!bLegal) return STEP_NO_MATE;
  if (bCut && farthestRepetition > m_nMoves) {
    data.m_ashPlyValue[m_nMoves] = farthestRepetition;
    return STEP_CUT;
  }
  MarkInSubregister(*this, m_nMoves, true);
  return bCut || bRestricted ? STEP_NO_MATE_DOUBTFUL : STEP_NO_MATE;
}

namespace {

// Steps of the white and the black node: the registers on the white
// node's entry (a value when they decide), and the solving-state check
// before each black reply (a value when the step is cut).
// The precalculated data and the temporary register on the white node's
// entry: a value when they decide it.
std::optional<uint8_t> AskStepRegisters(TChessboard& position, uint16_t depth) {
  if (!HasProblem(position)) return std::nullopt;
  if ((position.m_wFlags & F_GLOBAL_REGISTER_PROBE) && !position.m_pProblem->m_bLookForBestDefences &&
      position.HasNoCastlingOrEnPassantRights()) {
    TGlobalRegisterContainer* container = g_pGlobalRegisterContainer;
    if (TGlobalRegister* reg = container ? container->GetRegisterOfPositionForSearch(position) : nullptr) {
      const int16_t mate = reg->IsMateByIndex(position);
      TGlobalRegister::TouchLastUse(container, reg, false);
      if (mate == 0 || mate > position.m_nMoves) return STEP_NO_MATE;
      if (mate > 0) return STEP_MATE_NOT_EXCLUDED;
    }
  }
  const TSearchData& data = *position.m_pSearchData;
  const bool bProbeGrants = data.m_nProbeNesting != 0 && data.m_shProbeExtraMoves != 0;
  if (!IsTempRegisterInUse(position.m_nRootMoves) || (position.m_nMoves < 3 && !bProbeGrants) ||
      !position.IsRegisterSafe())
    return std::nullopt;
  TBlackPassMarker marker(position);
  TAggregatedTemporaryChessboardRegister& reg = TempRegisterOf(position);
  switch (reg.Lookup(position.m_nMoves, position.m_Board, position.m_SpecialHeuristics, position.m_HeurParams)) {
    case REGISTER_MATE: return STEP_MATE_NOT_EXCLUDED;
    case REGISTER_NO_MATE: return STEP_NO_MATE_DOUBTFUL;
    case REGISTER_DOUBTFUL_NO_MATE:
      if (position.m_nPass != EXACT_PASS) return STEP_NO_MATE_DOUBTFUL;
      break;
    default: break;
  }
  const uint8_t marked = reg.LookupInSubregister(position.m_nMoves, uint16_t(depth + 1), position.m_Board,
                                                 position.m_SpecialHeuristics, position.m_HeurParams);
  // A mark made with the black king held strictly on the edge does not bind
  // a node where the king may leave it.
  const bool bEdgeLoose = (position.m_SpecialHeuristics & SH_KEEPKINGONTHEEDGE) && !data.m_bKeepKingStrict &&
                          position.BlackKingEdgeDistance() != 0;
  if (marked != REGISTER_DOUBTFUL_NO_MATE && marked > 0 && !bEdgeLoose) return STEP_MATE_NOT_EXCLUDED;
  return std::nullopt;
}

}  // namespace

uint8_t TChessboard::FindMateAtDepthBlackToMove(uint16_t depth) {
  TSearchData& data = *m_pSearchData;
  data.m_ashPlyValue[m_nMoves] = 0;
  const bool bSingle = m_pParent && (m_pParent->m_wFlags2 & F2_PASS_ROOT_MARK) && !(m_wFlags2 & F2_PASS_ROOT_MARK);
  if (HasProblem(*this) && !WaitWhileSuspendedByScheduler(*this))
    return STEP_MATE_NOT_EXCLUDED;

  TMove replies[SIDE_MOVE_LIST_SIZE];
  int count = GenerateBlackReplyList(*this, replies);
  const bool bInCheck = m_BlackKingChecker != CHECKER_NONE;
  bool bAnswered = false;
  if (bSingle && bInCheck) {
    count = FilterLegalBlackMoves(replies, uint8_t(count));
    bAnswered = count > 0;
  }
  uint8_t dropped = 0;
  if (depth >= 2) {
    count = ScreenDefences<0, 1, 0>(uint8_t(count), replies, &dropped);
    bAnswered |= dropped != 0;
    // The screening raised this node's own repetition slot.
    if (count < 0)
      return IsRepetitionCode(count) && data.m_ashPlyValue[m_nMoves] > m_nMoves ? STEP_CUT : STEP_NO_MATE_DOUBTFUL;
  }
  if (bSingle && count + dropped == 1) m_wFlags2 |= F2_PASS_ROOT_MARK;
  data.m_aMoveCount[m_nMoves] = uint8_t(count);
  data.m_apMoveList[m_nMoves] = replies;

  for (int i = 0; i < count; ++i) {
    if (auto cut = ControlStepReplyLoop(*this, replies, uint8_t(count), i)) return *cut;
    TChessboard& child = CopyToChildSlot(*this);
    const uint8_t made = child.MakeBlackMove(replies[i], false);
    if (made == MM_NOTMADE) continue;
    if (made == MM_DEFENDS) return STEP_NO_MATE;
    bAnswered = true;
    if (child.HasWhiteMateInOne()) continue;
    if (depth <= 1) {
      if (const TChessboard* repeated = child.FindRepeatedAncestor(RepetitionLimitOf(*this))) {
        data.m_ashPlyValue[m_nMoves] = int16_t(repeated->m_nMoves);
        return STEP_CUT;
      }
      const int8_t verdict = child.EvaluateMatePatterns<0>(nullptr);
      if (verdict > 0) return uint8_t(verdict);
      continue;
    }
    const int8_t known = child.LookupStepPositionInTemporaryRegister(uint16_t(depth - 1));
    if (known == 1) continue;
    uint8_t escape = STEP_NO_MATE_DOUBTFUL;
    if (known != 0) {
      escape = child.FindMateAtDepthWhiteToMove(uint16_t(depth - 1));
      if (escape == STEP_MATE_NOT_EXCLUDED) continue;
      if (escape == STEP_CUT) {
        if (IsRedirectAboveDeepening(*this)) return STEP_CUT;
        const int16_t reached = data.m_ashPlyValue[child.m_nMoves];
        if (reached <= m_nMoves) return STEP_NO_MATE_DOUBTFUL;
        data.m_ashPlyValue[m_nMoves] = reached;
        return STEP_CUT;
      }
    }
    if (child.MayStoreInTempRegister()) {
      TBlackPassMarker marker(child);
      TempRegisterOf(child).InsertNoMateIntoSubregister(child.m_nMoves, child.m_Board, child.m_SpecialHeuristics,
                                                        child.m_HeurParams);
    }
    return escape;
  }
  if (bAnswered || bInCheck) return STEP_MATE_NOT_EXCLUDED;
  return STEP_NO_MATE;
}

namespace {

// Before each reply: a stop, or a redirect aimed above this node, cuts the
// step; a redirect aimed here reorders the replies (index moves back to the
// reply given up) and is acknowledged.
std::optional<uint8_t> ControlStepReplyLoop(TChessboard& position, TMove* replies, uint8_t count, int& index) {
  if (!HasProblem(position)) return std::nullopt;
  for (;;) {
    switch (PollSolvingState(position, PAUSE_SLEEP_MS)) {
      case TNodeControl::Search: return std::nullopt;
      case TNodeControl::Stop: return STEP_CUT;
      case TNodeControl::Redirect: break;
    }
    const TProblem& problem = *position.m_pProblem;
    if (position.m_nMoves < problem.m_shRedirectMoves) return STEP_CUT;
    if (problem.m_nRedirectParam != 0 && index > 0) {
      ApplyRedirectListOperation(replies, count, uint8_t(index - 1), problem.m_nRedirectParam);
      --index;
      position.m_pSearchData->m_apMoveList[position.m_nMoves] = replies;
    }
    if (!RestoreStateAfterRedirect(position)) return STEP_CUT;
  }
}

}  // namespace

int8_t TChessboard::LookupStepPositionInTemporaryRegister(uint16_t depth) {
  const TSearchData& data = *m_pSearchData;
  const bool bProbeGrants = data.m_nProbeNesting != 0 && data.m_shProbeExtraMoves != 0;
  int8_t known = -2;
  if (IsTempRegisterInUse(m_nRootMoves) && (m_nMoves >= 3 || bProbeGrants)) {
    // The register's own table only: a sub-register mark is no proof here.
    switch (LookupInTempRegister(m_nMoves, m_nMoves)) {
      case REGISTER_MATE: known = 1; break;
      case REGISTER_NO_MATE: known = 0; break;
      default: break;
    }
  }
  if (known != -2 || depth <= 5) return known;
  return HasMateWithinThreePliesCapped() ? 1 : -2;
}
