// The knight hunt of SH_CAPTUREKNIGHT in the main analysis: the black knight
// White is to win, the square from which the first white rook should attack
// it, and at the root of a small ending a short iterative mate search whose
// first move the loop then prefers strongly. Precalculated data that cover
// the position make that search useless, so the global register is asked
// first.

#include "app/settings.h"
#include "board/record/material_counts.h"
#include "board/record/search_data.h"
#include "board/squares/geometry.h"
#include "problems/problem.h"
#include "registers/global/global_register.h"
#include "registers/temporary/aggregated_temporary_register.h"
#include "registers/temporary/temp_register_capacity.h"
#include "search/analysis/node_analysis.h"
#include "search/analysis/scoring/main_analysis.h"

namespace {

// What the global register decides about the pre-search: data that cover
// the position make it useless.
enum class TPreSearchGate : uint8_t { Run, Skip };

int8_t FindRookTargetAgainstKnight(const TChessboard& position, int knight);
bool MayRunKnightPreSearch(const TChessboard& position);
TPreSearchGate DecidePreSearchByGlobalRegister(TChessboard& position);
void RunKnightPreSearch(TChessboard& position, TMainAnalysis& values);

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
  values.m_nRookTargetSquare = FindRookTargetAgainstKnight(*this, knight);
  if (MayRunKnightPreSearch(*this) && DecidePreSearchByGlobalRegister(*this) == TPreSearchGate::Run)
    RunKnightPreSearch(*this, values);
}

namespace {

// The square two steps beyond the knight, away from the black king, on the
// rook's file or rank where it can; -1 when none.
int8_t FindRookTargetAgainstKnight(const TChessboard& position, int knight) {
  if (!position.m_aFigureCounts[FC_WHITE_ROOKS]) return -1;
  const TBitboard rooks = position.FiguresWithBits(WHITE, ROOK) & ~position.FiguresWithBits(WHITE, BISHOP);
  const int rook = position.m_bFigureListsValid && position.m_aWhiteRooks[0] != NO_SQUARE ? position.m_aWhiteRooks[0]
                                                                                          : LowestSquare(rooks);
  const int rf = FileOf(rook), rr = RankOf(rook), kf = FileOf(knight), kr = RankOf(knight);
  const int tf = kf + 2 * Sign(kf - position.m_BlackKing.m_File), tr = kr + 2 * Sign(kr - position.m_BlackKing.m_Rank);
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
bool MayRunKnightPreSearch(const TChessboard& position) {
  return !position.m_aFigureCounts[FC_BLACK_PAWNS] && CountWhiteOfficers(position) == 1 &&
         position.m_nMoves == position.m_nRootMoves && !position.m_pSearchData->m_bNoPreSearch;
}

TPreSearchGate DecidePreSearchByGlobalRegister(TChessboard& position) {
  if (position.m_nMoves >= GLOBAL_REGISTER_MIN_PLIES && g_nMaxMemRatioForPrecalculatedData.load() != 0) {
    const int figures = CountFiguresBesidesKings(position.m_aFigureCounts);
    if (figures == 0) return TPreSearchGate::Run;
    const bool bAskRegister = figures < MANY_FIGURES || (position.m_SpecialHeuristics & SH_SINGLEQUEENMATE) ||
                              position.IsLockedExceptWhiteQueen(0) || position.IsLockedExceptWhiteQueen(1);
    if (bAskRegister) {
      if (TGlobalRegister* reg = position.FindGlobalRegister(false)) {
        TGlobalRegister::TouchLastUse(g_pGlobalRegisterContainer, reg, false);
        if (reg->IsServedFromDisk() && position.m_nMoves < DISK_REGISTER_MIN_PLIES) return TPreSearchGate::Run;
        position.SetGlobalRegisterFlag(true);
        return TPreSearchGate::Skip;
      }
    }
  }
  position.SetGlobalRegisterFlagFromMemory();
  return (position.m_wFlags & F_GLOBAL_REGISTER_PROBE) ? TPreSearchGate::Skip : TPreSearchGate::Run;
}

// Odd depths up to half the plies left. After a failed depth the temporary
// register loses what the shallow search stored under the pre-search's
// keys, so that no doubtful entry outlives it.
void RunKnightPreSearch(TChessboard& position, TMainAnalysis& values) {
  TSearchData& data = *position.m_pSearchData;
  position.SetGlobalRegisterFlag(false);
  data.m_bCaptureKnightFlag = 1;
  position.m_HeurParams = position.ComputeHeurParams();
  for (uint16_t depth = 1; depth <= position.m_nMoves / 2; depth += 2) {
    data.m_nPreSearchBasePlies = uint16_t(position.m_nMoves - depth);
    data.m_nPreSearchDepth = depth;
    if (position.FindMateWithMoveTree(depth, values.m_mvPreSearchMove, true, nullptr) == RESULT_MATE) {
      values.m_bPreSearchMate = true;
      break;
    }
    if (position.m_pProblem) {
      TAggregatedTemporaryChessboardRegister& reg = position.m_pProblem->m_tempRegister;
      reg.Clear(-1);
      const TChessboard* start = position.m_pProblem->GetStartChessboard();
      reg.Resize(TempRegisterCapacity(start ? start->m_nMoves : position.m_nMoves), true);
    }
  }
  data.m_nPreSearchDepth = 0;
  data.m_bCaptureKnightFlag = 0;
  position.m_HeurParams = position.ComputeHeurParams();
}

}  // namespace
