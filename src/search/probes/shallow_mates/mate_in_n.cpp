// The forced-mate searches with their own move loop, run wholly on the
// calling thread: the mate-in-N entry (N from 1 to 4), the single-thread
// forced-mate search, and the mate search of the candidate sub-search when
// two black replies escape. One body serves all three: shallow tests for the
// last moves, a quick probe, the forced-mate candidate lists, the defence
// screening, and a rescue search for replies after which Black is left
// without officers that can move. The mate in N reads the temporary register
// first and probes without any special heuristic; the other two probe with
// the heuristics that still hold, use the verified candidate lists and
// screening, and let the node analysis score deep lists. The candidate
// sub-search's form builds the checking lists and, after a capture cycle of
// White, gives a reply it cannot mate to the single-thread search as well.

#include <algorithm>
#include <optional>

#include "board/record/figure_guards.h"
#include "board/record/material_counts.h"
#include "board/record/search_data.h"
#include "platform/thread.h"
#include "problems/problem.h"
#include "registers/temporary/temp_register_gate.h"
#include "registers/temporary/temporary_register.h"
#include "search/current_line.h"
#include "search/nodes/node_control.h"
#include "search/threads/level_spawner.h"

namespace {

bool ProbeMateKeepingHeuristics(TChessboard& position, uint16_t bound, uint16_t& probePlies);
bool IsMatedByForcedMateAtLevelThree(TChessboard& position, uint16_t nMoves);

// Where the white-move list comes from.
enum class TListSource : uint8_t { Own, Preset, Shared };

// The white move took Black's last queen.
bool TookLastBlackQueen(const TChessboard& afterWhiteMove) {
  const TChessboard* parent = afterWhiteMove.m_pParent;
  return parent->m_Board[afterWhiteMove.m_LastMove.m_To] == BLACK_QUEEN &&
         afterWhiteMove.m_aFigureCounts[FC_BLACK_QUEENS] == 0;
}

// The material the rescue search needs on the reply position: a white queen
// or rook, three white officers (the kings near each other counting as one
// more), and no black officer that can move.
bool HasRescueMaterial(TChessboard& reply) {
  const uint8_t* counts = reply.m_aFigureCounts;
  if (!counts[FC_WHITE_QUEENS] && !counts[FC_WHITE_ROOKS]) return false;
  if (CountWhiteOfficers(reply) + (KingDistance(reply) <= 3) < 3) return false;
  const int blackOfficers = CountBlackOfficers(reply);
  return blackOfficers == 0 || (blackOfficers == 1 && !reply.HasMobileBlackOfficer());
}

int FirstBlackOfficerSquare(const TChessboard& position) {
  for (int square = 0; square < 64; ++square) {
    const TFigureCode code = position.m_Board[square];
    if (IsBlack(code) && KindOf(code) != KING && KindOf(code) != PAWN) return square;
  }
  return -1;
}

}  // namespace

bool TChessboard::FindMateInNMoves(uint16_t nMoves) {
  bool bBeyondBound = false;
  return ProveMateOnOwnLoop<TOwnLoopSearch::MateInN>(nMoves, bBeyondBound);
}

bool TChessboard::FindForcedMateSingleThreaded(uint16_t start) {
  bool bBeyondBound = false;
  return ProveMateOnOwnLoop<TOwnLoopSearch::SingleThreadForcedMate>(start, bBeyondBound);
}

template <int VerifyHeuristics>
bool TChessboard::FindMateInMoves(uint16_t nMoves) {
  static_assert(VerifyHeuristics == VERIFY_HEURISTICS_YES, "only the sub-search's verified form exists");
  bool bBeyondBound = false;
  return ProveMateOnOwnLoop<TOwnLoopSearch::CandidateMate>(nMoves, bBeyondBound);
}

template bool TChessboard::FindMateInMoves<1>(uint16_t);

template <TChessboard::TOwnLoopSearch S>
bool TChessboard::ProveMateOnOwnLoop(uint16_t nMoves, bool& bBeyondBound) {
  constexpr bool bVerified = S != TOwnLoopSearch::MateInN;
  TSearchData& data = *m_pSearchData;
  bBeyondBound = false;
  // The root-list hand-over belongs to the first entry of a level only.
  const uint8_t listMode = data.m_nRootListMode;
  data.m_nRootListMode = 0;
  if (nMoves < 1) return false;
  const uint16_t plies = m_nMoves, bound = uint16_t(2 * nMoves - 1), searched = std::min(plies, bound);

  if (plies < 4 || nMoves <= 2) {
    if (searched != 3) return HasWhiteMateInOne();
    return HasWhiteMateInOne() || HasMateWithinThreePliesCapped();
  }
  if (!bVerified && IsTempRegisterInUse(m_nRootMoves)) {
    const int8_t known = ReadForcedMateVerdictInTempRegister(searched);
    if (known != RESULT_NO_VERDICT) return known == RESULT_MATE;
  }
  ReportCurrentLineOfForcedMate();
  uint16_t probePlies = 0;
  if (bVerified ? ProbeMateKeepingHeuristics(*this, bound, probePlies)
                : ProbeMateWithoutHeuristicsWithin(bound, probePlies)) {
    StoreMateWithProbeExtraMoves(probePlies);
    return true;
  }
  const bool bRepetitionAfterCaptures = S == TOwnLoopSearch::CandidateMate && IsRepetitionAfterWhiteCaptures(8);

  TMove moves[CANDIDATE_LIST_SIZE];
  uint8_t count = 0, index = 0;
  const TListSource source = listMode == 0 ? TListSource::Own : listMode <= 2 ? TListSource::Preset : TListSource::Shared;
  std::optional<TSharedListWalk> sharedWalk;
  if (source == TListSource::Own) {
    count = BuildMateInNCandidates<S>(moves, bRepetitionAfterCaptures);
  } else if (source == TListSource::Preset) {
    count = data.m_nRootCandidates;
    std::copy(data.m_pRootCandidates, data.m_pRootCandidates + count, moves);
  } else {
    TSharedMoveList& shared = *data.m_pSharedMoveList;
    count = shared.m_nCount;
    std::copy(shared.m_aMoves, shared.m_aMoves + count, moves);
    index = sharedWalk.emplace(shared).First();
  }
  // A level's shared list was scored and cut by the node that spread it: a
  // worker plays it as handed out, or a second cut would drop moves it owns.
  if (bVerified && searched >= 13 && source != TListSource::Shared) {
    bool bAppliedDLFU = false;
    uint8_t leadCount = 0;
    count = ScoreAndFilterAttackerMoves(count, moves, leadCount, true, bAppliedDLFU);
  }
  data.m_aMoveCount[plies] = count;
  data.m_apMoveList[plies] = moves;

  // A worker whose shared list is used up looks at the solving state once
  // more after its last move: a redirect may bring that move back.
  while (index < count || (sharedWalk && sharedWalk->LastSearched())) {
    const TOwnMoveLoopControl control =
        sharedWalk ? ControlOwnMoveLoop(*this, *sharedWalk, index) : ControlOwnMoveLoop(*this, moves, count, index);
    if (index >= count) break;
    switch (control) {
      case TOwnMoveLoopControl::Search: break;
      // A redirect proves nothing to the candidate sub-search: its reply
      // stays undecided and nothing is stored.
      case TOwnMoveLoopControl::RedirectBelow: return S != TOwnLoopSearch::CandidateMate;
      case TOwnMoveLoopControl::Stop: return false;
    }
    bool bMoveBeyondBound = false;
    if (DoesWhiteMoveMateOnOwnLoop<S>(moves[index], index, nMoves, bRepetitionAfterCaptures, bMoveBeyondBound)) {
      bBeyondBound = bMoveBeyondBound;
      StoreMateWithProbeExtraMoves(uint16_t(bMoveBeyondBound ? plies : searched));
      return true;
    }
    index = sharedWalk ? sharedWalk->Next(index) : uint8_t(index + 1);
  }
  return false;
}

int8_t TChessboard::ReadForcedMateVerdictInTempRegister(uint16_t plies) {
  switch (LookupInTempRegister(plies, plies)) {
    case REGISTER_NO_MATE: return RESULT_NO_MATE;
    case REGISTER_MATE: return RESULT_MATE;
    // The heuristics' own no-mate settles the question only while the
    // forced-mate heuristic holds, and never in the exact pass.
    case REGISTER_DOUBTFUL_NO_MATE:
      return m_nPass < EXACT_PASS && (m_SpecialHeuristics & SH_FINDFORCEDMATE) ? RESULT_NO_MATE : RESULT_NO_VERDICT;
    default: return RESULT_NO_VERDICT;
  }
}

void TChessboard::ReportCurrentLineOfForcedMate() {
  if (m_nMoves % 32 != 11 || (m_nMoves != 11 && m_nRootMoves - m_nMoves < 11)) return;
  if (TCurrentLineHook hook = CurrentLineHook.load()) {
    hook(this, nullptr, m_pSearchData->m_pPlyStack);
    m_pSearchData->m_nLastCurrentLineTick = SystemClock().NowMs();
  }
}

bool TChessboard::ProbeMateWithoutHeuristicsWithin(uint16_t bound, uint16_t& probePlies) {
  const THeuristicsScope none(*this, 0);
  probePlies = std::min<uint16_t>(uint16_t(bound - 2), m_nMoves);
  return probePlies >= 5 ? FindMateByIterativeDeepeningUpTo5Plies() : FindMateByIterativeDeepeningUpTo3Plies();
}

bool TChessboard::FindMateByIterativeDeepeningWithin(uint16_t plies) {
  switch (plies) {
    case 0: return false;
    case 1:
    case 2: return HasWhiteMateInOneForwarder();
    case 3:
    case 4: return FindMateByIterativeDeepeningUpTo3Plies();
    case 5:
    case 6: return FindMateByIterativeDeepeningUpTo5Plies();
    case 7:
    case 8: return FindMateByIterativeDeepeningUpTo7Plies();
    case 9:
    case 10: return FindMateByIterativeDeepeningUpTo9Plies();
    case 11:
    case 12: return FindMateByIterativeDeepeningUpTo11Plies();
    case 13:
    case 14: return FindMateByIterativeDeepeningUpTo13Plies();
    case 15:
    case 16: return FindMateByIterativeDeepeningUpTo15Plies();
    case 17:
    case 18: return FindMateByIterativeDeepeningUpTo17Plies();
    default: return false;  // deeper than any probe
  }
}

void TChessboard::StoreMateWithProbeExtraMoves(uint16_t plies) {
  const TSearchData& data = *m_pSearchData;
  const uint16_t extra = data.m_bProbeExtraMovesUsed ? uint16_t(2 * data.m_shProbeExtraMoves) : 0;
  StoreInTempRegister(uint16_t(plies + extra), true);
}

namespace {

// The single-thread search's quick probe: SH_FINDFORCEDMATE off (and
// SH_ASSERTBLACKKINGSURROUNDED with verified heuristics), at most 11 plies,
// a fixed 7, 9 or 11 for deep searches; probePlies receives the depth.
bool ProbeMateKeepingHeuristics(TChessboard& position, uint16_t bound, uint16_t& probePlies) {
  TSpecialHeuristics kept = position.m_SpecialHeuristics & ~SH_FINDFORCEDMATE;
  if (position.m_pSearchData->m_chVerifyHeuristics > VERIFY_HEURISTICS_NO) kept &= ~SH_ASSERTBLACKKINGSURROUNDED;
  const THeuristicsScope keeping(position, kept);
  const uint16_t plies = position.m_nMoves;
  if (bound > 15) {
    // Deep searches probe a fixed depth; at 11 plies left the depth the root allows.
    probePlies = plies != 11 ? std::min<uint16_t>(7, plies) : position.m_nRootMoves <= 13 ? 9 : 11;
  } else {
    probePlies = std::min<uint16_t>({uint16_t(bound - 2), plies, 11});
  }
  return position.FindMateByIterativeDeepeningWithin(probePlies);
}

}  // namespace

// Near a stored position the lists grow by one threat kind: the candidate
// sub-search's form asks for checks and mate threats, the others for more.
template <TChessboard::TOwnLoopSearch S>
uint8_t TChessboard::BuildMateInNCandidates(TMove* moves, bool bRepetitionAfterCaptures) {
  constexpr int nVerifyHeuristics = S == TOwnLoopSearch::MateInN ? VERIFY_HEURISTICS_NO : VERIFY_HEURISTICS_YES;
  constexpr int nBaseType = S == TOwnLoopSearch::CandidateMate ? 2 : 3;
  if (m_nMoves >= 13) {
    if (MatchesStoredPositionOrAncestor())
      return BuildForcedMateCandidatesOfType<nVerifyHeuristics>(nBaseType + 2, moves, bRepetitionAfterCaptures);
    const TChessboard* grandparent = m_pParent ? m_pParent->m_pParent : nullptr;
    if (m_nRootMoves - m_nMoves >= 6 && grandparent && grandparent->MatchesStoredPositionOrAncestor())
      return BuildForcedMateCandidatesOfType<nVerifyHeuristics>(nBaseType + 1, moves, bRepetitionAfterCaptures);
  }
  return BuildForcedMateCandidates<nBaseType, nVerifyHeuristics, FFM_PLY_DEEPER>(moves, bRepetitionAfterCaptures);
}

template <TChessboard::TOwnLoopSearch S>
bool TChessboard::DoesWhiteMoveMateOnOwnLoop(TMove& move, uint8_t index, uint16_t nMoves,
                                             bool bRepetitionAfterCaptures, bool& bBeyondBound) {
  constexpr bool bVerified = S != TOwnLoopSearch::MateInN;
  TSearchData& data = *m_pSearchData;
  TChessboard& child = CopyToChildSlot(*this);
  if (child.MakeWhiteMove(move) != MM_MADE) return false;
  data.m_aCurMoveIndex[m_nMoves] = index;
  data.m_aCurMoveIndex2[m_nMoves] = index;
  if (child.FindRepeatedAncestor(m_pProblem->SearchPlies())) return false;
  if (child.m_BlackKingChecker != CHECKER_NONE && !child.HasBlackAnswerToCheck()) return true;

  TMove replies[SIDE_MOVE_LIST_SIZE];
  int count = GenerateBlackReplyList(child, replies);
  // Replies the screening dropped as losing were legal: Black is not stalemated.
  uint8_t dropped = 0;
  if (count >= 2 && m_nMoves >= 4) {
    count = bVerified ? child.ScreenDefences<0, 1, 0>(uint8_t(count), replies, &dropped)
                      : child.ScreenDefences<0, 0, 0>(uint8_t(count), replies, &dropped);
    if (count < 0) return false;
  }
  data.m_aMoveCount[child.m_nMoves] = uint8_t(count);
  data.m_apMoveList[child.m_nMoves] = replies;
  bool bPlayed = bVerified && dropped != 0;
  for (int i = 0; i < count; ++i) {
    TChessboard& reply = CopyToChildSlot(child);
    const uint8_t made = reply.MakeBlackMove(replies[i], false);
    if (made == MM_NOTMADE) continue;
    bPlayed = true;
    if (made != MM_MADE) return false;
    data.m_aCurMoveIndex[child.m_nMoves] = uint8_t(i);
    data.m_aCurMoveIndex2[child.m_nMoves] = uint8_t(i);
    if (reply.FindRepeatedAncestor(m_pProblem->SearchPlies())) return false;
    bool bReplyBeyondBound = false;
    bool bMated = reply.ProveMateOnOwnLoop<S>(uint16_t(nMoves - 1), bReplyBeyondBound);
    if (S == TOwnLoopSearch::CandidateMate && !bMated && bRepetitionAfterCaptures)
      bMated = IsMatedByForcedMateAtLevelThree(reply, uint16_t(nMoves - 1));
    RestoreStateAfterRedirectBelow(*this);
    if (bMated) {
      bBeyondBound |= bReplyBeyondBound;
      continue;
    }
    if (reply.m_nMoves <= 1 || !reply.IsMatedByRescueSearch(child)) return false;
    // The rescue proves a mate within the reply's plies left, not within N - 1 moves.
    bBeyondBound = true;
  }
  return bPlayed || child.m_BlackKingChecker != CHECKER_NONE;
}

namespace {

// The candidate sub-search's second try on a reply it could not mate: the
// single-thread forced-mate search at forced-mate level 3.
// White's captures came round in a cycle: the checking lists may have
// missed the quiet way on, which the single-thread search's lists of the
// mate-threat level see.
bool IsMatedByForcedMateAtLevelThree(TChessboard& position, uint16_t nMoves) {
  TSearchData& data = *position.m_pSearchData;
  const uint8_t savedLevel = data.m_nFFMLevel;
  data.m_nFFMLevel = 3;
  position.m_HeurParams = position.ComputeHeurParams();
  const bool bMated = position.FindForcedMateSingleThreaded(nMoves);
  data.m_nFFMLevel = savedLevel;
  return bMated;
}

}  // namespace

template <int bLogMoves>
bool TChessboard::IsMatedByRescueSearch(TChessboard& afterWhiteMove) {
  TChessboard& position = *this;
  if (!TookLastBlackQueen(afterWhiteMove) && !afterWhiteMove.DidCaptureLeaveBlackOfficersImmobile()) return false;
  if (!HasRescueMaterial(position)) return false;
  const uint16_t entryPlies = uint16_t(position.m_nMoves + 2);
  position.m_SpecialHeuristics &= ~SH_FINDFORCEDMATE;
  if (CountHeavyFigures(position.m_aFigureCounts, WHITE) > 1 && entryPlies > 13)
    position.m_SpecialHeuristics |= SH_SKIPWORSTWHITEMOVES;
  position.m_HeurParams = position.ComputeHeurParams();
  if (IsMate(position.FindMate<NODE_KIND_SOLVING, bLogMoves, 1>(true))) return true;

  constexpr TSpecialHeuristics EDGE = SH_KEEPKINGONTHEEDGE | SH_KEEPKINGWITHINEXTEDGE | SH_ASSERTBLACKKINGSURROUNDED;
  if (!(position.m_SpecialHeuristics & EDGE)) return false;
  position.m_SpecialHeuristics =
      (position.m_SpecialHeuristics & ~EDGE) | SH_SAVEQUEENROOK | SH_DONTLETPROMOTEDFIGUREMOVE;
  const int officer = FirstBlackOfficerSquare(position);
  const uint8_t entry = officer >= 0 ? position.AddDLFUSquare(uint8_t(officer)) : NO_SQUARE;
  position.m_HeurParams = position.ComputeHeurParams();
  const bool bMated = IsMate(position.FindMate<NODE_KIND_SOLVING, bLogMoves, 1>(true));
  if (entry != NO_SQUARE) position.RemoveDLFUSquareAt(entry);
  return bMated;
}

template bool TChessboard::IsMatedByRescueSearch<0>(TChessboard&);
template bool TChessboard::IsMatedByRescueSearch<1>(TChessboard&);
