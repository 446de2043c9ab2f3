// The knight hunt of SH_CAPTUREKNIGHT in the main analysis: the black knight
// White is to win, the square from which the first white rook should attack
// it, and at the root of a small ending a short iterative mate search whose
// first move the loop then prefers strongly. Precalculated data that cover
// the position make that search useless, so the global register is asked
// first.

#include "app/settings.h"
#include "board/geometry.h"
#include "board/material.h"
#include "board/search_data.h"
#include "problems/problem.h"
#include "registers/aggregated_temporary_register.h"
#include "registers/global_register.h"
#include "registers/temp_register_capacity.h"
#include "search/analysis/main_analysis.h"
#include "search/analysis/node_analysis.h"

namespace {

// Only with this many plies left may the global register's data make the
// pre-search useless, and data read from disk only from the second number on.
constexpr int GLOBAL_REGISTER_MIN_PLIES = 11;
constexpr int DISK_REGISTER_MIN_PLIES = 13;
// With this many figures besides the kings the register is asked only for
// the positions its data are made for.
constexpr int MANY_FIGURES = 6;

bool IsValidLine(int line) { return line >= 0 && line <= 7; }

}  // namespace

void TChessboard::ComputeKnightCaptureValues(TMainAnalysis& values) {
  if (!(m_SpecialHeuristics & SH_CAPTUREKNIGHT) || !m_aFigureCounts[FC_BLACK_KNIGHTS]) return;
  const int knight = LowestSquare(FiguresWithBits(BLACK, KNIGHT));
  values.m_nCaptureKnightSquare = TSquare(knight);
  values.m_nCaptureKnightFile = uint8_t(FileOf(knight));
  values.m_nCaptureKnightRank = uint8_t(RankOf(knight));
  values.m_bCaptureKnightDefended = IsSquareAttackedByBlack(FileOf(knight), RankOf(knight));
  values.m_nRookTargetSquare = FindRookTargetAgainstKnight(knight);
  if (MayRunKnightPreSearch() && DecidePreSearchByGlobalRegister() == TPreSearchGate::Run)
    RunKnightPreSearch(values);
}

// The square two steps beyond the knight, away from the black king, on the
// rook's file or rank where it can; -1 when none.
int8_t TChessboard::FindRookTargetAgainstKnight(int knight) const {
  if (!m_aFigureCounts[FC_WHITE_ROOKS]) return -1;
  const TBitboard rooks = FiguresWithBits(WHITE, ROOK) & ~FiguresWithBits(WHITE, BISHOP);
  const int rook = m_bFigureListsValid && m_aWhiteRooks[0] != NO_SQUARE ? m_aWhiteRooks[0] : LowestSquare(rooks);
  const int rf = FileOf(rook), rr = RankOf(rook), kf = FileOf(knight), kr = RankOf(knight);
  const int tf = kf + 2 * Sign(kf - m_BlackKing.m_File), tr = kr + 2 * Sign(kr - m_BlackKing.m_Rank);
  const bool bFile = IsValidLine(tf), bRank = IsValidLine(tr);
  if (rf == tf && bRank) return int8_t(MakeSquare(rf, tr));
  if (rr == tr && bFile) return int8_t(MakeSquare(tf, rr));
  if (LineDistance(rf, kf) == 2 && bRank) return int8_t(MakeSquare(rf, tr));
  if (bFile) return int8_t(MakeSquare(tf, rr));
  if (bRank) return int8_t(MakeSquare(rf, tr));
  return -1;
}

// The pre-search pays only at the root of a pawnless ending of one white
// officer, and not while the problem search prepares its root lists.
bool TChessboard::MayRunKnightPreSearch() const {
  return !m_aFigureCounts[FC_BLACK_PAWNS] && CountWhiteOfficers(*this) == 1 && m_nMoves == m_nRootMoves &&
         !m_pSearchData->m_bNoPreSearch;
}

TChessboard::TPreSearchGate TChessboard::DecidePreSearchByGlobalRegister() {
  if (m_nMoves >= GLOBAL_REGISTER_MIN_PLIES && g_nMaxMemRatioForPrecalculatedData.load() != 0) {
    const int figures = CountFiguresBesidesKings(m_aFigureCounts);
    if (figures == 0) return TPreSearchGate::Run;
    const bool bAskRegister = figures < MANY_FIGURES || (m_SpecialHeuristics & SH_SINGLEQUEENMATE) ||
                              IsLockedExceptWhiteQueen(0) || IsLockedExceptWhiteQueen(1);
    if (bAskRegister) {
      if (TGlobalRegister* reg = FindGlobalRegister(false)) {
        TGlobalRegister::TouchLastUse(g_pGlobalRegisterContainer, reg, false);
        if (reg->IsServedFromDisk() && m_nMoves < DISK_REGISTER_MIN_PLIES) return TPreSearchGate::Run;
        SetGlobalRegisterFlag(true);
        return TPreSearchGate::Skip;
      }
    }
  }
  SetGlobalRegisterFlagFromMemory();
  return (m_wFlags & F_GLOBAL_REGISTER_PROBE) ? TPreSearchGate::Skip : TPreSearchGate::Run;
}

// Odd depths up to half the plies left. After a failed depth the temporary
// register loses what the shallow search stored under the pre-search's
// keys, so that no doubtful entry outlives it.
void TChessboard::RunKnightPreSearch(TMainAnalysis& values) {
  TSearchData& data = *m_pSearchData;
  SetGlobalRegisterFlag(false);
  data.m_bCaptureKnightFlag = 1;
  m_HeurParams = ComputeHeurParams();
  for (uint16_t depth = 1; depth <= m_nMoves / 2; depth += 2) {
    data.m_nPreSearchBasePlies = uint16_t(m_nMoves - depth);
    data.m_nPreSearchDepth = depth;
    if (FindMateWithMoveTree(depth, values.m_mvPreSearchMove, true, nullptr) == RESULT_MATE) {
      values.m_bPreSearchMate = true;
      break;
    }
    if (m_pProblem) {
      TAggregatedTemporaryChessboardRegister& reg = m_pProblem->m_tempRegister;
      reg.Clear(-1);
      const TChessboard* start = m_pProblem->GetStartChessboard();
      reg.Resize(TempRegisterCapacity(start ? start->m_nMoves : m_nMoves), true);
    }
  }
  data.m_nPreSearchDepth = 0;
  data.m_bCaptureKnightFlag = 0;
  m_HeurParams = ComputeHeurParams();
}
