// The single-queen-mate switch: SH_SINGLEQUEENMATE is turned on where White's
// only active force is one queen against a king whose other figures are
// locked, with the target squares of the queen's mate kept in the search
// data; and the pawn tests that decide races around such endings.

#include <cstdlib>

#include "board/chessboard.h"
#include "board/record/figure_guards.h"
#include "board/record/search_data.h"
#include "board/squares/geometry.h"

namespace {

constexpr uint32_t NO_TARGET_SQUARES = 255;
// The single-queen block's mode: target mode, corner mode, none.
constexpr int8_t QUEEN_MATE_TARGET_MODE = 0;
constexpr int8_t QUEEN_MATE_CORNER_MODE = 1;
constexpr int8_t QUEEN_MATE_NO_MODE = -1;

// The packed target squares, one byte each from the lowest.
void StoreTargetSquares(TSearchData& data, uint32_t packed) {
  for (int i = 0; i < 4; ++i) data.m_aSingleQueenMateSquares[i] = TSquare((packed >> (8 * i)) & 0xFF);
}

// Target mode when the queen's mate squares are found (mode 0 of the
// pattern), else corner mode when secondPattern holds; a bit set before the
// call counts as well.
template <class TPattern>
bool SwitchSingleQueenMate(TChessboard& position, TPattern&& secondPattern) {
  TSearchData& data = *position.m_pSearchData;
  if (position.m_BlackKingChecker != CHECKER_NONE) {
    data.m_chSingleQueenChooseTargets = QUEEN_MATE_NO_MODE;
    return false;
  }
  if (position.IsSingleQueenMatePattern(0)) {
    const uint32_t packed = position.PackSquaresWithUnattackedNeighbourhood();
    StoreTargetSquares(data, packed);
    data.m_vecFoundMoves.clear();
    if (packed != NO_TARGET_SQUARES) {
      position.m_SpecialHeuristics |= SH_SINGLEQUEENMATE;
      data.m_chSingleQueenChooseTargets = QUEEN_MATE_TARGET_MODE;
    }
  }
  if (position.m_SpecialHeuristics & SH_SINGLEQUEENMATE) return true;
  if (secondPattern()) {
    data.m_vecFoundMoves.clear();
    position.m_SpecialHeuristics |= SH_SINGLEQUEENMATE;
    data.m_chSingleQueenChooseTargets = QUEEN_MATE_CORNER_MODE;
    return true;
  }
  data.m_chSingleQueenChooseTargets = QUEEN_MATE_NO_MODE;
  return false;
}

}  // namespace

bool TChessboard::TrySetSingleQueenMate() {
  return SwitchSingleQueenMate(*this, [this] { return IsSingleQueenMatePattern(1); });
}

// The display asks the pattern of the board display for the corner mode.
bool TChessboard::TrySetSingleQueenMateForDisplay() {
  return SwitchSingleQueenMate(*this, [this] { return IsSingleQueenMatePattern_Ctl(0); });
}

// Pawn races.

bool TChessboard::HasWhitePawnPromotingWithinMoves() {
  if (m_aFigureCounts[FC_WHITE_PAWNS] == 0) return false;
  const int whiteMoves = m_nMoves / 2 + 1;
  for (int pawn = 0; pawn < 64; ++pawn)
    if (m_Board[pawn] == WHITE_PAWN && IsWhitePawnFreeToPromote(FileOf(pawn), RankOf(pawn)) &&
        whiteMoves >= 7 - RankOf(pawn))
      return true;
  return false;
}

bool TChessboard::FindWhitePawnPromotingInTime(uint8_t* out) {
  if (m_aFigureCounts[FC_WHITE_PAWNS] == 0) return false;
  if (out) *out = 1;
  const int kingFile = m_BlackKing.m_File, kingRank = m_BlackKing.m_Rank;
  bool found = false;
  for (int pawn = 0; pawn < 64; ++pawn) {
    if (m_Board[pawn] != WHITE_PAWN || !CanWhitePawnPromoteInTime(pawn)) continue;
    if (!out) return true;
    found = true;
    const int file = FileOf(pawn), rank = RankOf(pawn), fileDistance = std::abs(file - kingFile);
    if (fileDistance > 2 || rank > kingRank) {
      *out = 0;
      return true;
    }
    // Two files from the king on its rank: through on the seventh rank, or
    // with the square in front between them held twice by White.
    if (rank == kingRank && fileDistance == 2) {
      uint8_t attackers[40];
      if (rank == 6 ||
          ListWhiteAttackersOfSquare<King, MarkPinned, XRay>((file + kingFile) / 2, rank + 1, attackers) >= 2) {
        *out = 0;
        return true;
      }
    }
  }
  return found;
}

bool TChessboard::IsWhitePawnPathFreeWithSquareVacated(int pawn, int vacated) {
  TLiftedFigure lifted(*this, static_cast<TSquare>(vacated));
  const int file = FileOf(pawn);
  for (int rank = RankOf(pawn) + 1; rank <= 6; ++rank) {
    if (KindOf(m_Board[MakeSquare(file, rank)]) == PAWN) return false;
    for (int side : {-1, +1})
      if (file + side >= 0 && file + side <= 7 && m_Board[MakeSquare(file + side, rank)] == BLACK_PAWN) return false;
  }
  return true;
}

bool TChessboard::CanBlackPawnReachSquare(int file, int rank, int pawn) {
  return RankOf(pawn) > rank && CanBlackPawnReachSquareFrom(file, rank, pawn);
}

uint8_t TChessboard::CollectWhiteOfficersPassingMoveTest(TSquareSet& set) {
  for (int square = 0; square < 64; ++square) {
    const TFigureCode code = m_Board[square];
    if (!IsWhite(code) || KindOf(code) < BISHOP || set.Contains(TSquare(square))) continue;
    if (TestWhiteFigureMovesAgainstBlackAttacks(uint8_t(square), 0)) set.AddUnique(TSquare(square));
  }
  return set.m_nCount;
}
