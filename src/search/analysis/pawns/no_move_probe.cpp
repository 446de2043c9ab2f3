// The probe of the precalculated no-move data: in a position with Black to
// move whose pawns cannot take part, how long White needs to mate after
// each black reply, read from a custom register file loaded once per
// process.

#include <atomic>
#include <memory>
#include <mutex>

#include "board/record/figure_guards.h"
#include "board/record/material_counts.h"
#include "board/record/search_data.h"
#include "registers/global/global_register.h"
#include "search/analysis/node_analysis.h"

namespace {

constexpr const char* NO_MOVE_DATA_FILE = "CustomPrecalc/P_no_move.precalc.lz4";
constexpr int LOCKED_CHECK_FIGURES = 6;
constexpr uint16_t LOCKED_CHECK_MIN_PLIES = 8;
constexpr uint16_t NO_ANSWER = 0;
constexpr uint16_t EVERY_REPLY_REFUSED = 1;

std::atomic<uint32_t> g_nNoMoveRegisterLoads{0};

}  // namespace

TGlobalRegister* GetNoMoveRegister(TPositionTypeCode code) {
  static std::once_flag loaded;
  static TGlobalRegister* s_pRegister = nullptr;
  std::call_once(loaded, [code] {
    g_nNoMoveRegisterLoads.fetch_add(1);
    auto reg = std::make_unique<TGlobalRegister>();
    reg->m_nTypeCode = code;
    reg->m_sDataFileName = NO_MOVE_DATA_FILE;
    if (reg->LoadSubregister(0, 0)) s_pRegister = reg.release();
  });
  return s_pRegister;
}

namespace {

bool DidReplyCapture(const TChessboard& child) {
  const TMove& reply = child.m_LastMove;
  return !reply.IsPass() && child.m_pParent->m_Board[reply.m_To] != EMPTY;
}

// Black's figures and White's besides the queen cannot move: the position
// is locked, so the data's mate lengths hold for it.
bool IsLockedForNoMoveData(TChessboard& child) {
  if (child.m_nMoves > LOCKED_CHECK_MIN_PLIES && CountBlackOfficers(child) > 1 &&
      child.m_aFigureCounts[FC_WHITE_QUEENS] == 1) {
    TChessboard::TLiftedWhiteQueen lifted(child);
    TSquareSet squares;
    if (child.AreBlackFiguresBlocked(squares) && child.AreWhiteFiguresBlockedByGuardedBlackPawns()) return true;
  }
  return child.IsLockedExceptWhiteQueen(1);
}

// With six figures or more the data hold only for locked positions, and
// below the root only with White's queen and a capture on the fixed squares.
bool MayUseNoMoveData(TChessboard& child) {
  const bool bCapture = DidReplyCapture(child);
  const bool bAtRoot = child.m_nMoves == child.m_nRootMoves;
  if (!(child.m_SpecialHeuristics & SH_SINGLEQUEENMATE) &&
      !((bAtRoot || bCapture || child.m_LastMove.PromotedKind() != 0) && IsLockedForNoMoveData(child)))
    return false;
  if (bAtRoot) return true;
  if (child.m_aFigureCounts[FC_WHITE_QUEENS] == 0) return false;
  const TSearchData& data = *child.m_pSearchData;
  const TSquare target = child.m_LastMove.m_To;
  return !bCapture || (data.m_aFigureSquares.Contains(target) && data.m_aPawnSquares.Contains(target));
}

}  // namespace

uint32_t CountNoMoveRegisterLoads() { return g_nNoMoveRegisterLoads.load(); }

uint16_t TChessboard::ProbeNoMovePrecalculatedData() {
  TChessboardRestorer restore(this);
  // The scratch state: White's first rook and Black's pawns off the board.
  TSquare rook = m_bFigureListsValid && m_aFigureCounts[FC_WHITE_ROOKS] ? m_aWhiteRooks[0] : NO_SQUARE;
  for (int square = 0; rook == NO_SQUARE && square < 64; ++square)
    if (m_Board[square] == WHITE_ROOK) rook = TSquare(square);
  if (rook != NO_SQUARE) {
    SetSquare(rook, EMPTY);
    --m_aFigureCounts[FC_WHITE_ROOKS];
  }
  for (int square = 8; square < 56; ++square) {
    if (m_Board[square] != BLACK_PAWN) continue;
    SetSquare(square, EMPTY);
    --m_aFigureCounts[FC_BLACK_PAWNS];
  }

  uint16_t result = EVERY_REPLY_REFUSED;
  TMove replies[SIDE_MOVE_LIST_SIZE];
  const uint8_t count = GenerateBlackReplyList(*this, replies);
  for (auto [child, reply, made] : PlayedBlackReplies(*this, count, replies)) {
    if (made != MM_MADE) return NO_ANSWER;
    const int figures = CountFiguresBesidesKings(child.m_aFigureCounts);
    if (figures == 0 || (figures >= LOCKED_CHECK_FIGURES && !MayUseNoMoveData(child))) {
      child.SetGlobalRegisterFlag(false);
      return NO_ANSWER;
    }
    TGlobalRegisterContainer* container = g_pGlobalRegisterContainer;
    TGlobalRegister* covering = container ? container->GetRegisterOfPosition(child) : nullptr;
    if (!covering) {
      child.SetGlobalRegisterFlag(false);
      return NO_ANSWER;
    }
    child.SetGlobalRegisterFlag(true);
    TGlobalRegister::TouchLastUse(container, covering, false);
    if (!child.HasNoCastlingOrEnPassantRights()) continue;
    // The register's material is that of the first probe; another material
    // would be read with an index of the wrong kind.
    const TPositionTypeCode code = child.GetPositionTypeCode();
    TGlobalRegister* noMove = GetNoMoveRegister(code);
    if (!noMove || noMove->m_nTypeCode != code) return NO_ANSWER;
    const int16_t plies = noMove->IsMateByIndex(child);
    if (plies == 0 || plies > m_nMoves + 2) return NO_ANSWER;
    if (plies > int16_t(result)) result = uint16_t(plies);
  }
  return result;
}
