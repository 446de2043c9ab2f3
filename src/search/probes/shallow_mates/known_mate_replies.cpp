#include "board/record/material_counts.h"
#include "board/record/search_data.h"
#include "registers/global/global_register.h"
#include "registers/move_list.h"
#include "registers/temporary/temp_register_gate.h"
#include "registers/temporary/temporary_register.h"

namespace {

// What the precalculated data say of a reply position within plies:
// RESULT_MATE, RESULT_NO_MATE for a longer mate or none, RESULT_DOUBTFUL when
// they know nothing. They know no castling or en-passant rights, so positions
// keeping any are not asked.
int8_t KnownMateInPrecalculatedData(TChessboard& position, uint16_t plies) {
  if (!g_pGlobalRegisterContainer || !position.HasNoCastlingOrEnPassantRights()) return RESULT_DOUBTFUL;
  TGlobalRegister* reg = nullptr;
  if (position.m_wFlags & F_GLOBAL_REGISTER_PROBE) {
    reg = g_pGlobalRegisterContainer->GetRegisterOfPositionForSearch(position);
  } else if (CountMen(position) <= 6) {
    reg = g_pGlobalRegisterContainer->GetRegisterOfPosition(position);
  }
  if (!reg) return RESULT_DOUBTFUL;
  const int16_t mate = reg->IsMateByIndex(position);
  TGlobalRegister::TouchLastUse(g_pGlobalRegisterContainer, reg, false);
  if (mate < 0) return RESULT_DOUBTFUL;
  return mate != 0 && mate <= plies ? RESULT_MATE : RESULT_NO_MATE;
}

}  // namespace

int8_t TChessboard::AreAllBlackRepliesKnownMates(uint16_t plies) {
  const uint16_t limit = plies ? plies : uint16_t(m_nMoves - 1);
  TMove replies[SIDE_MOVE_LIST_SIZE];
  const uint8_t count = GenerateBlackReplyList(*this, replies);
  bool bReplied = false;
  for (auto [child, reply, made] : PlayedBlackReplies(*this, count, replies)) {
    if (made != MM_MADE) return RESULT_NO_MATE;
    bReplied = true;
    if (child.MayReadTempRegisterInShallowTest()) {
      const uint8_t known = child.LookupInTempRegister(limit, limit);
      if (known == REGISTER_MATE) continue;
      if (known == REGISTER_NO_MATE) return RESULT_NO_MATE;
      // A no-mate under the special heuristics holds while they are in force.
      if (known == REGISTER_DOUBTFUL_NO_MATE && child.m_nPass != EXACT_PASS) return RESULT_NO_MATE;
    }
    if (child.HasWhiteMateInOne()) continue;
    const int8_t precalculated = KnownMateInPrecalculatedData(child, limit);
    // Past an open reply the answer can no longer be a mate.
    if (precalculated != RESULT_MATE) return precalculated;
  }
  if (!bReplied) return m_BlackKingChecker != CHECKER_NONE ? RESULT_MATE : RESULT_NO_MATE;
  return RESULT_MATE;
}

namespace {

// The registers answer for the position: deep enough in a long search (or
// in a probe that grants extra moves), and its squares identify it.
bool MayAskRegistersAbout(const TChessboard& position, uint16_t plies) {
  const TSearchData& data = *position.m_pSearchData;
  const bool bDeepEnough = plies > 2 || (data.m_nProbeNesting != 0 && data.m_shProbeExtraMoves != 0);
  return IsTempRegisterInUse(position.m_nRootMoves) && bDeepEnough && position.IsDeterminedBySquares();
}

// The white moves of the position after which Black is checkmated or every
// reply is a known mate within plies - 2, given to found() in list order
// until it answers false.
template <class TFound>
void ForEachMoveToKnownMate(TChessboard& position, uint16_t plies, TFound&& found) {
  TMove moves[SIDE_MOVE_LIST_SIZE];
  const uint8_t count = GenerateWhiteMoveList(position, moves);
  for (uint8_t i = 0; i < count; ++i) {
    TChessboard& child = CopyToChildSlot(position);
    if (child.MakeWhiteMove(moves[i]) != MM_MADE) continue;
    const bool bMated = child.m_BlackKingChecker != CHECKER_NONE && !child.HasBlackAnswerToCheck();
    if ((bMated || (plies >= 2 && IsMate(child.AreAllBlackRepliesKnownMates(uint16_t(plies - 2))))) && !found(moves[i]))
      return;
  }
}

}  // namespace

void TChessboard::FindMatingMoveFromRegisters(TMove& out, uint16_t plies) {
  out = TMove{};
  const uint16_t limit = plies ? plies : m_nMoves;
  if (!MayAskRegistersAbout(*this, limit)) return;
  ForEachMoveToKnownMate(*this, limit, [&](const TMove& move) {
    out = move;
    return false;
  });
}

void TChessboard::FindWhiteMoveWithKnownMate(TMove& out) {
  out = TMove{};
  if (!MayAskRegistersAbout(*this, m_nMoves)) return;
  TMove moves[SIDE_MOVE_LIST_SIZE];
  const uint8_t count = GenerateWhiteMoveList(*this, moves);
  for (uint8_t i = 0; i < count; ++i) {
    TChessboard& child = CopyToChildSlot(*this);
    if (child.MakeWhiteMove(moves[i]) != MM_MADE) continue;
    const bool bMated = child.m_BlackKingChecker != CHECKER_NONE && !child.HasBlackAnswerToCheck();
    // Below 3 plies (a probe with extra moves) only the mate itself proves.
    const bool bRepliesMated =
        m_nMoves >= 3 && child.TestBlackRepliesByKnownResultsToDepth(uint16_t(m_nMoves - 2)) == KNOWN_MATE;
    if (bMated || bRepliesMated) {
      out = moves[i];
      return;
    }
  }
}

void TChessboard::FindMatingMovesFromTemporaryRegister(TMove& out, TMoveList* pList, int& count) {
  out = TMove{};
  count = 0;
  if (!MayAskRegistersAbout(*this, m_nMoves) || LookupInTempRegister(m_nMoves, m_nMoves) != REGISTER_MATE) return;
  ForEachMoveToKnownMate(*this, m_nMoves, [&](const TMove& move) {
    if (count == 0) out = move;
    ++count;
    if (pList) pList->push_back(move);
    return pList != nullptr;
  });
}
