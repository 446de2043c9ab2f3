// The key of the special-heuristics parameters (m_HeurParams): every
// parameter of the heuristics in the word folded into 32 bits, which the
// registers store beside a position's squares. Every fold is unsigned 32-bit
// arithmetic that wraps; shifts count modulo 32 and signed parameters are
// sign-extended before they are added. Also the root of the line whose black
// figures the blocked-figure list is counted among.

#include <cstdint>

#include "board/chessboard.h"
#include "board/record/material_counts.h"
#include "board/record/search_data.h"
#include "problems/problem.h"

namespace {

constexpr uint32_t Shl(uint32_t value, uint32_t count) { return value << (count & 31); }
constexpr uint32_t Signed(int8_t value) { return static_cast<uint32_t>(static_cast<int32_t>(value)); }

// The index of square s among the black figures of the root (pawns only when
// admitted), counted in square order; the number of such figures when s
// holds none.
uint32_t IndexAmongBlackFigures(const TChessboard& root, int s, bool bPawns) {
  auto counts = [&](int square) {
    const TFigureCode code = root.m_Board[square];
    return IsBlack(code) && (bPawns || code != BLACK_PAWN);
  };
  uint32_t below = 0, all = 0;
  for (int square = 0; square < 64; ++square) {
    if (!counts(square)) continue;
    ++all;
    if (square < s) ++below;
  }
  return s < 64 && counts(s) ? below : all;
}

// The DLFU list's part: its squares (listed or traced to the top of the line)
// as bits of the root's black figures, the "EFF" mode and, for a list keyed by
// origin squares, the figures that have moved since.
uint32_t FoldDLFUList(const TChessboard& position) {
  const TSearchData& data = *position.m_pSearchData;
  const TChessboard& root = HeuristicsRoot(position);
  const bool bPawns = data.m_bDLFUAdmitsPawnFigures, bByCurrentSquares = data.m_bDLFUOpenedAtRoot;
  const uint8_t* counts = root.m_aFigureCounts;
  const uint32_t officers = bPawns ? CountFiguresBesidesKing(counts, BLACK) : CountOfficers(counts, BLACK);
  uint32_t a = Shl(bByCurrentSquares, officers + 1), moved = 0, movedBits = 0;
  for (int i = 0; i < data.m_nDLFUSquares && i < 8; ++i) {
    const TSquare listed = data.m_aDLFUSquares[i], origin = data.m_aDLFUOriginSquares[i];
    a |= Shl(1, IndexAmongBlackFigures(root, bByCurrentSquares ? listed : origin, bPawns));
    if (!bByCurrentSquares && listed != origin) {
      moved = moved * 64 + listed;
      movedBits += 6;
    }
  }
  a += data.m_bDLFUEff != 0;
  if (!bByCurrentSquares) a = movedBits == 0 ? a * 2 + 1 : Shl(a, movedBits + 1) + moved;
  return a;
}

// SH_KEEPKINGONTHEEDGE's strictness: 0 off (or the flag word's sign bit set),
// 2 "STRICT", and for "ALMOST_STRICT" 1 while the exception still holds, else 3.
uint32_t KeepKingStrictness(const TChessboard& position) {
  const TSearchData& data = *position.m_pSearchData;
  if (!data.m_bKeepKingStrict || (position.m_wFlags2 & 0x8000)) return 0;
  if (!data.m_bKeepKingAllowExceptions) return 2;
  if (data.m_sqKeepKingExceptionFrom < 0) return 3;
  return position.m_nMoves < data.m_nKeepKingExceptionPlies ? 1 : 3;
}

uint32_t FoldBitParameters(const TChessboard& position, uint32_t b) {
  const TSearchData& data = *position.m_pSearchData;
  const TSpecialHeuristics word = position.m_SpecialHeuristics;
  const uint32_t bit5 = (position.m_wFlags2 >> 5) & 1, bit8 = (position.m_wFlags2 >> 8) & 1;
  const uint32_t inclCorner = data.m_bEdgeInclCorner != 0;
  if (word & SH_KEEPKINGONTHEEDGE) b = ((b * 4 + KeepKingStrictness(position)) * 2 + bit8) * 2 + inclCorner;
  if (word & SH_ONECOLORPLAYPOSSIBLE) b = b * 4 + position.m_OneColorPlayMode;
  if (word & SH_ZUGZWANGTRIANGLES) {
    const TSquare* triangle = data.m_QueenRookPattern.m_aQueenSquares;
    b = (b * 64 + Signed(static_cast<int8_t>(triangle[0]))) * 64 + Signed(static_cast<int8_t>(triangle[1]));
  }
  if (word & SH_KEEPKINGWITHINEXTEDGE)
    b = b * 16 + bit8 + 8 * (data.m_nRelaxOnCaptures != 0) + 4 * inclCorner + 2 * (data.m_bExtEdgeStrict != 0);
  if (word & SH_SAVEQUEENROOK) b = b * 4 + bit5 + 2 * (data.m_bSaveQueenRookDefer != 0);
  if (word & SH_DONTLOSEANYFIGURES) b = b * 4 + data.m_nDontLoseFiguresScope;
  if (word & SH_ASSERTBLACKKINGSURROUNDED) b = b * 2 + (data.m_bAssertBKSStrict != 0);
  if (word & SH_CAPTUREKNIGHT) b = b * 2 + (data.m_bCaptureKnightFlag != 0);
  if (word & SH_SKIPWORSTWHITEMOVES) b = b * 2 + 1;
  if (word & SH_KEEPKINGNEARCORNER) {
    const int8_t v = data.m_chKingNearCorner;
    b = b * 8 + Signed(static_cast<int8_t>(v + 1)) + (v < 0);
  }
  return b;
}

}  // namespace

const TChessboard& HeuristicsRoot(const TChessboard& position) {
  const TChessboard* root = position.m_pSearchData ? position.m_pSearchData->m_pRootChessboard : nullptr;
  if (!root || (position.m_pProblem && position.m_pProblem->m_bAuxMateSearch)) {
    root = &position;
    while (root->m_pParent) root = root->m_pParent;
  }
  return *root;
}

uint32_t TChessboard::ComputeHeurParams() const {
  const TSpecialHeuristics word = m_SpecialHeuristics;
  if (word == 0) return 0;
  const TSearchData& data = *m_pSearchData;
  uint32_t b = (word & SH_DONTLETFIGUREUNBLOCK ? FoldDLFUList(*this) : 0) * 2 + (data.m_bDLFUDynamic != 0);
  if (word & SH_KEYWHITEFIGURE) b = b * 64 + Signed(static_cast<int8_t>(data.m_sqKeyWhiteFigure));
  b = FoldBitParameters(*this, b);
  if (word & SH_FINDFORCEDMATE) {
    const uint32_t d = (b * 8 + data.m_nFFMLevel) * 8;
    b = data.m_bFFMCycleTwice ? d * 2 - 18 : (d + Signed(data.m_chVerifyHeuristics)) * 2 - 28;
    b += data.m_bFFMPreliminary;
  }
  if (word & SH_SINGLEQUEENMATE) b = b * 4 + data.m_nSingleQueenTargetIndex;
  return b;
}
