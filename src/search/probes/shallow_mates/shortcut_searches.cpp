// Exact shallow mate searches with their own move loops over every legal
// move: the shortcut searches below 5 and 7 plies, the mate within three
// plies, and the quick pass, which judges a first move by known results and
// these searches alone; beside them the screened short probes of the scoring
// of White's candidate moves, on the same body, and their test over every
// black reply.

#include <cassert>
#include <optional>

#include "board/record/search_data.h"
#include "registers/temporary/temp_register_gate.h"
#include "registers/temporary/temporary_register.h"
#include "search/nodes/node_control.h"
#include "search/screening/reply_stages.h"

namespace {

bool SearchMateWithinThreePlies(TChessboard& position);
bool IsEveryReplyMatedInOne(TChessboard& position);
bool IsReplyMatedInQuickPass(TChessboard& position);

}  // namespace

// The shortcut searches and the screened probes: every white move, Black's
// replies thinned by the reduced screening, and each kept reply mated within
// K - 2 plies.

bool TChessboard::HasMateWithinThreePliesCapped() {
  if (m_nMoves == 0) return false;
  if (m_nMoves == 1) return HasWhiteMateInOne();
  if (m_nMoves <= 3) return HasMateWithinThreePlies();
  TChessboard& copy = CopyToChildSlot(*this);
  copy.m_pParent = m_pParent;
  copy.m_nMoves = 3;
  return copy.HasMateWithinThreePlies();
}

template <int K, TChessboard::TShortMateSearch kind>
bool TChessboard::AreKeptRepliesMated(uint8_t count, TMove* replies, bool bLostReplyDropped) {
  const TReplySweep sweep = SweepListedBlackReplies(*this, count, replies, [](TChessboard& child, const TMove&) {
    if constexpr (K == 5) return child.HasMateWithinThreePliesCapped();
    return child.FindShortMateWithin<5, kind>();
  });
  if (sweep != TReplySweep::NoLegalReply) return sweep == TReplySweep::AllMet;
  // No reply left: a mate, or for the probe a reply the screening dropped as
  // lost; a plain stalemate never counts.
  return (kind == TShortMateSearch::ScreenedProbe && bLostReplyDropped) || m_BlackKingChecker != CHECKER_NONE;
}

template <int K, TChessboard::TShortMateSearch kind>
std::optional<bool> TChessboard::KnownShortMate() {
  constexpr bool bProbe = kind == TShortMateSearch::ScreenedProbe;
  if (!IsTempRegisterInUse(m_nRootMoves) || (bProbe && !m_pParent)) return std::nullopt;
  const uint8_t known = LookupInTempRegister(K, K);
  if (known == REGISTER_MATE) return true;
  if (known == REGISTER_NO_MATE) return false;
  // The probe believes a no-mate that held only under the special
  // heuristics of a pruning pass there; the exact pass searches again.
  if (bProbe && known == REGISTER_DOUBTFUL_NO_MATE && m_nPass < EXACT_PASS) return false;
  return std::nullopt;
}

template <int K, TChessboard::TShortMateSearch kind>
TChessboard::TShortMateStep TChessboard::JudgeShortMateMove(const TMove& move) {
  constexpr bool bProbe = kind == TShortMateSearch::ScreenedProbe;
  TChessboard& child = CopyToChildSlot(*this);
  TMove played = move;
  if (child.MakeWhiteMove(played) != MM_MADE) return TShortMateStep::NotPlayed;
  TMove replies[SIDE_MOVE_LIST_SIZE];
  uint8_t bLostReplyDropped = 0;
  const int kept =
      child.ScreenDefencesReduced<0, bProbe>(GenerateBlackReplyList(child, replies), replies, &bLostReplyDropped);
  if (kept < 0) return TShortMateStep::Inconclusive;
  return child.AreKeptRepliesMated<K, kind>(uint8_t(kept), replies, bLostReplyDropped != 0) ? TShortMateStep::Mate
                                                                                           : TShortMateStep::NoMate;
}

template <int K, TChessboard::TShortMateSearch kind>
bool TChessboard::FindShortMateWithin() {
  if constexpr (K == 7) {
    if (m_nMoves < 7) return FindShortMateWithin<5, kind>();
  } else {
    if (m_nMoves < 5) return HasMateWithinThreePliesCapped();
  }
  if (const std::optional<bool> known = KnownShortMate<K, kind>()) return *known;
  const uint32_t refusalsBefore = m_pSearchData->m_nHeuristicRefusals;
  TMove moves[SIDE_MOVE_LIST_SIZE];
  const uint8_t count = GenerateWhiteMoveList(*this, moves);
  bool bInconclusive = false;
  for (uint8_t i = 0; i < count; ++i) {
    if (m_pSearchData->AreShortMatesAbandoned()) return false;
    const TShortMateStep step = JudgeShortMateMove<K, kind>(moves[i]);
    if (step == TShortMateStep::Mate) {
      StoreShortMateResult<kind>(K, true, refusalsBefore);
      return true;
    }
    bInconclusive = bInconclusive || step == TShortMateStep::Inconclusive;
  }
  // A screening that could not judge some move leaves the no-mate unproved;
  // so does a search below that was given up.
  if (!bInconclusive && !m_pSearchData->AreShortMatesAbandoned()) StoreShortMateResult<kind>(K, false, refusalsBefore);
  return false;
}

std::optional<bool> TChessboard::KnownShortcutMateBelow7Plies() {
  return KnownShortMate<7, TShortMateSearch::Shortcut>();
}

TChessboard::TShortMateStep TChessboard::JudgeShortcutMoveBelow7Plies(const TMove& move) {
  return JudgeShortMateMove<7, TShortMateSearch::Shortcut>(move);
}

void TChessboard::StoreShortcutMateBelow7Plies(bool bMate, uint32_t refusalsBefore) {
  StoreShortMateResult<TShortMateSearch::Shortcut>(7, bMate, refusalsBefore);
}

template <TChessboard::TShortMateSearch kind>
void TChessboard::StoreShortMateResult(uint16_t plies, bool bMate, uint32_t refusalsBefore) {
  // A verdict resting on the heuristics in force goes to their sub-register,
  // which the exact pass never takes for proven: a probe's outside the exact
  // pass (the doubtful no-mates it believed, the replies its screening's
  // patterns dropped as lost), and any verdict reached past a move a special
  // heuristic refused.
  const bool bProbeUnderHeuristics = kind == TShortMateSearch::ScreenedProbe && m_nPass < EXACT_PASS;
  if (bProbeUnderHeuristics || m_pSearchData->m_nHeuristicRefusals != refusalsBefore)
    StoreDoubtfulInTempRegister(plies, bMate);
  else
    StoreInTempRegister(plies, bMate);
}

bool TChessboard::FindMateWithShortcutBelow5Plies() { return FindShortMateWithin<5, TShortMateSearch::Shortcut>(); }
bool TChessboard::FindMateWithShortcutBelow7Plies() { return FindShortMateWithin<7, TShortMateSearch::Shortcut>(); }
bool TChessboard::HasScreenedMateWithinFivePlies() { return FindShortMateWithin<5, TShortMateSearch::ScreenedProbe>(); }
bool TChessboard::HasScreenedMateWithinSevenPlies() { return FindShortMateWithin<7, TShortMateSearch::ScreenedProbe>(); }

// The mate within three plies: a white move after which every reply allows a
// mate in one.

bool TChessboard::MayReadTempRegisterInShallowTest() const {
  const TSearchData& data = *m_pSearchData;
  return IsTempRegisterInUse(m_nRootMoves) &&
         (m_nMoves >= 3 || (data.m_nProbeNesting != 0 && data.m_shProbeExtraMoves > 0));
}

bool TChessboard::HasMateWithinThreePlies() {
  // The search below always looks three plies deep, so a record is read and
  // written for 3 plies, whatever the plies left.
  if (MayReadTempRegisterInShallowTest()) {
    const uint8_t known = LookupInTempRegister(3, 3);
    if (known == REGISTER_MATE) return true;
    if (known == REGISTER_NO_MATE) return false;
  }
  const uint32_t refusals = m_pSearchData->m_nHeuristicRefusals;
  const bool bMate = SearchMateWithinThreePlies(*this);
  StoreShortSearchResult(3, bMate, refusals);
  return bMate;
}

// The material rules settle endings without any register: the same tests,
// never reading or storing one.
bool TChessboard::HasWhiteMateInOneForGlobalRegister() { return HasWhiteMateInOne(); }
bool TChessboard::HasMateWithinThreePliesForGlobalRegister() { return SearchMateWithinThreePlies(*this); }

namespace {

// The search of the test without the register.
bool SearchMateWithinThreePlies(TChessboard& position) {
  assert(position.m_nMoves >= 2);
  TMove moves[SIDE_MOVE_LIST_SIZE];
  const uint8_t count = GenerateWhiteMoveList(position, moves);
  for (uint8_t i = 0; i < count; ++i) {
    TChessboard& child = CopyToChildSlot(position);
    if (child.MakeWhiteMove(moves[i]) == MM_MADE && IsEveryReplyMatedInOne(child)) return true;
  }
  return false;
}

// Black to move after White's move: every legal reply allows a mate in one,
// or Black is checkmated. A reply the move maker judges hopeless for White
// fails the move.
bool IsEveryReplyMatedInOne(TChessboard& position) {
  TMove replies[SIDE_MOVE_LIST_SIZE];
  const uint8_t count = GenerateBlackReplyList(position, replies);
  bool bReplied = false;
  for (auto [child, reply, made] : PlayedBlackReplies(position, count, replies)) {
    if (made != MM_MADE || !child.HasWhiteMateInOne()) return false;
    bReplied = true;
  }
  return bReplied || position.m_BlackKingChecker != CHECKER_NONE;
}

}  // namespace

bool TChessboard::DoesEveryBlackReplyAllowQuickMate() {
  TMove replies[SIDE_MOVE_LIST_SIZE];
  const uint8_t count = GenerateBlackReplyList(*this, replies);
  // Below five plies the five-ply probe is the capped three-ply test itself.
  return SweepListedBlackReplies(*this, count, replies, [](TChessboard& child, const TMove&) {
           return child.HasWhiteMateInOne() || (child.m_nMoves > 1 && child.HasMateWithinThreePliesCapped()) ||
                  (child.m_nMoves >= 5 && child.HasScreenedMateWithinFivePlies());
         }) != TReplySweep::Failed;
}

// The quick pass: a first move is a key when every reply is known, or shown
// by the shallow searches, to be mated.

namespace {

bool IsNullEntry(const TMove& move) { return move.m_From == 0 && move.m_To == 0 && move.m_Promotion == 0; }

}  // namespace

int8_t TChessboard::JudgeFirstMoveInQuickPass() {
  TMove replies[SIDE_MOVE_LIST_SIZE];
  const uint8_t count = GenerateBlackReplyList(*this, replies);
  bool bReplied = false;
  for (auto [child, reply, made] : PlayedBlackReplies(*this, count, replies)) {
    if (made != MM_MADE) return ROOT_MOVE_OPEN;
    bReplied = true;
    if (IsStopMeantForThread(*this)) return ROOT_MOVE_STOPPED;
    if (!IsReplyMatedInQuickPass(child)) return ROOT_MOVE_OPEN;
  }
  if (bReplied) return RESULT_MATE;
  return m_BlackKingChecker != CHECKER_NONE ? RESULT_MATE : RESULT_NO_MATE;
}

namespace {

// The quick pass on the position after a black reply (White to move).
bool IsReplyMatedInQuickPass(TChessboard& position) {
  if (position.MayReadTempRegisterInShallowTest() &&
      position.LookupInTempRegister(position.m_nMoves, position.m_nMoves) == REGISTER_MATE)
    return true;
  TMove known;
  position.FindWhiteMoveWithKnownMate(known);
  if (!IsNullEntry(known) || position.HasWhiteMateInOne()) return true;
  if (position.m_nMoves < 2) return false;
  if (position.HasMateWithinThreePliesCapped()) return true;
  // With 4 plies the shortcut search is the capped test above.
  return position.m_nMoves > 4 && position.FindMateWithShortcutBelow5Plies();
}

}  // namespace

// The mate after a Black pass: a white move that gives no check survives
// beside the black king only when White, given a free move, mates.
bool TChessboard::HasWhiteMateAfterBlackPass() {
  if (m_BlackKingChecker != CHECKER_NONE) return false;
  return PlayBlackPassOnNextPly().FindMateWithShortcutBelow7Plies();
}
