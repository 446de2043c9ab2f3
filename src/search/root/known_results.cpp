#include "board/record/material_counts.h"
#include "board/record/search_data.h"
#include "problems/problem.h"
#include "registers/global/global_register.h"
#include "registers/temporary/temp_register_gate.h"
#include "registers/temporary/temporary_register.h"

namespace {

enum class TReplyAnswer : uint8_t { Mated, Defends, Unknown };

// The register keeps results of positions with more than two plies left
// (fewer only inside a probe that grants extra moves), in long searches.
bool MayAskTempRegister(const TChessboard& reply) {
  const TSearchData& data = *reply.m_pSearchData;
  return IsTempRegisterInUse(reply.m_nRootMoves) &&
         (reply.m_nMoves > 2 || (data.m_nProbeNesting != 0 && data.m_shProbeExtraMoves != 0));
}

TReplyAnswer AskTempRegister(TChessboard& reply, uint16_t depth) {
  if (!MayAskTempRegister(reply)) return TReplyAnswer::Unknown;
  switch (reply.LookupInTempRegister(depth, depth)) {
    case REGISTER_MATE: return TReplyAnswer::Mated;
    case REGISTER_NO_MATE: return TReplyAnswer::Defends;
    // A no-mate under special heuristics decides only while they are in force.
    case REGISTER_DOUBTFUL_NO_MATE:
      return reply.m_nPass == EXACT_PASS ? TReplyAnswer::Unknown : TReplyAnswer::Defends;
    default: return TReplyAnswer::Unknown;
  }
}

// The precalculated data of the reply's material are asked for a position
// marked for them or, in a deep quicker-mate search below the node analysis,
// for any position of at most six men.
bool MayAskPrecalculatedData(const TChessboard& reply) {
  if (reply.m_wFlags & F_GLOBAL_REGISTER_PROBE) return true;
  const TSearchData& data = *reply.m_pSearchData;
  return CountMen(reply) <= 6 && data.m_nNodeAnalysisNesting != 0 && data.m_pQuickerMateReference &&
         data.m_pQuickerMateReference->m_nMoves >= 16;
}

TGlobalRegister* FindPrecalculatedData(TChessboard& reply) {
  if (!g_pGlobalRegisterContainer) return nullptr;
  if (reply.m_wFlags & F_GLOBAL_REGISTER_PROBE) return g_pGlobalRegisterContainer->GetRegisterOfPositionForSearch(reply);
  return g_pGlobalRegisterContainer->GetRegisterOfPosition(reply);
}

TReplyAnswer AskPrecalculatedData(TChessboard& reply, uint16_t depth) {
  TGlobalRegister* data = FindPrecalculatedData(reply);
  if (!data) return TReplyAnswer::Unknown;
  TReplyAnswer answer = TReplyAnswer::Unknown;
  // The data know no castling or en-passant rights.
  if (reply.HasNoCastlingOrEnPassantRights()) {
    const int16_t mate = data->IsMateByIndex(reply);
    if (mate == 0 || mate > depth) answer = TReplyAnswer::Defends;
    if (mate >= 1 && mate <= depth) answer = TReplyAnswer::Mated;
  }
  TGlobalRegister::TouchLastUse(g_pGlobalRegisterContainer, data, false);
  return answer;
}

// What besides the stores may prove a reply mated: a mate in one and the
// registers' mating-move probe, a short mate test within the depth, or
// nothing (the stores alone, no search at all).
enum class TReplyProof : uint8_t { MateInOne, ShortMate, StoresOnly };

TReplyAnswer AnswerReply(TChessboard& reply, uint16_t depth, TReplyProof proof) {
  const TReplyAnswer stored = AskTempRegister(reply, depth);
  if (stored != TReplyAnswer::Unknown) return stored;
  if (proof == TReplyProof::ShortMate) {
    if (depth > 2 && reply.HasMateWithinThreePliesCapped()) return TReplyAnswer::Mated;
  } else if (proof == TReplyProof::MateInOne && reply.HasWhiteMateInOne()) {
    return TReplyAnswer::Mated;
  }
  if (MayAskPrecalculatedData(reply)) return AskPrecalculatedData(reply, depth);
  if (proof != TReplyProof::MateInOne) return TReplyAnswer::Unknown;
  TMove mating;
  reply.FindMatingMoveFromRegisters(mating, 0);
  return mating.m_From != mating.m_To ? TReplyAnswer::Mated : TReplyAnswer::Unknown;
}

// How far the replies are asked: all of them, so that a reply known not to
// be mated answers 0, or only until the answer can no longer be 1.
enum class TReplyScan : uint8_t { Whole, UntilUnknown };

uint8_t TestRepliesByKnownResults(TChessboard& position, uint16_t depth, TReplyProof proof,
                                  TReplyScan scan = TReplyScan::Whole) {
  // Black to move at the horizon: White has no move left, so only a mate on
  // the board counts, and no reply may be played below the last ply slot.
  if (position.m_nMoves == 0)
    return position.m_BlackKingChecker != CHECKER_NONE && !position.HasBlackLegalMove() ? KNOWN_MATE : KNOWN_NO_MATE;
  TMove replies[SIDE_MOVE_LIST_SIZE];
  const uint8_t count = GenerateBlackReplyList(position, replies);
  bool bReplied = false, bKnown = true;
  for (auto [reply, move, made] : PlayedBlackReplies(position, count, replies)) {
    if (made == MM_DEFENDS) return KNOWN_NO_MATE;
    bReplied = true;
    switch (AnswerReply(reply, depth, proof)) {
      case TReplyAnswer::Mated: break;
      case TReplyAnswer::Defends: return KNOWN_NO_MATE;
      case TReplyAnswer::Unknown:
        if (scan == TReplyScan::UntilUnknown) return KNOWN_UNDECIDED;
        bKnown = false;
        break;
    }
  }
  if (!bReplied) return position.m_BlackKingChecker != CHECKER_NONE ? KNOWN_MATE : KNOWN_NO_MATE;
  return bKnown ? KNOWN_MATE : KNOWN_UNDECIDED;
}

}  // namespace

uint8_t TChessboard::TestBlackRepliesByKnownResults() {
  return TestRepliesByKnownResults(*this, uint16_t(m_nMoves - 1), TReplyProof::MateInOne);
}

uint8_t TChessboard::TestBlackRepliesByKnownResultsToDepth(uint16_t depth) {
  return TestRepliesByKnownResults(*this, depth ? depth : uint16_t(m_nMoves - 1), TReplyProof::ShortMate);
}

uint8_t TChessboard::DoAllBlackMovesReachKnownMate() {
  return TestRepliesByKnownResults(*this, uint16_t(m_nMoves - 1), TReplyProof::StoresOnly);
}

bool TChessboard::IsEveryBlackReplyKnownMated() {
  return TestRepliesByKnownResults(*this, uint16_t(m_nMoves - 1), TReplyProof::MateInOne, TReplyScan::UntilUnknown) ==
         KNOWN_MATE;
}
