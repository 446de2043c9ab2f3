// Small measures of the two kings' surroundings that the defence screening
// weighs a black reply by: how far the black king runs toward the centre,
// how many second-ring squares it escapes to, the white officers crowding
// it and how loosely they stand, a white figure pinned beside its own king
// that Black wins, black pawns near the king that lost their guard, and
// whether the black king broke free while no quick mate is in sight. Every
// lift is put back before a measure returns.

#include <algorithm>
#include <array>

#include "board/chessboard.h"
#include "board/record/figure_guards.h"
#include "board/record/search_data.h"
#include "board/squares/geometry.h"
#include "chess/material/exchange_rules.h"

namespace {

constexpr uint8_t MAX_SEARCH_DISTANCE = 6;
constexpr int LOST_PROTECTION_RADIUS = 3;  // the 7 x 7 box around the black king

constexpr bool IsOfficer(TFigureCode figure) { return KindOf(figure) >= BISHOP; }
constexpr int EntrySquare(uint8_t entry) { return entry & 63; }

// The black line figures on direct lines to a square that can take on it
// along a line that bears on the white king: a rook on the file the king
// shares, a bishop on the diagonals otherwise, the queen always.
bool HasBlackLineAttackerOnKingLine(const TChessboard& position, int square, const uint8_t* pAttackers, int count) {
  const bool bSameFileParity = ((FileOf(square) ^ position.m_WhiteKing.m_File) & 1) == 0;
  const uint8_t lineKind = bSameFileParity ? ROOK : BISHOP;
  for (int i = 0; i < count; ++i) {
    if (pAttackers[i] & ATTACKER_XRAY) continue;
    const TFigureCode figure = position.m_Board[EntrySquare(pAttackers[i])];
    if (figure == BLACK_QUEEN || figure == (BLACK | lineKind)) return true;
  }
  return false;
}

}  // namespace

uint8_t TChessboard::CountWhiteAttackersOfSquare(int file, int rank) const {
  uint8_t attackers[exchange::MAX_ATTACKERS];
  return ListWhiteAttackersOfSquare<King, MarkPinned, XRay>(file, rank, attackers);
}

uint8_t TChessboard::GetBlackKingSearchDistance() {
  const TSquare king = TSquare(m_BlackKing.Square());
  TLiftedFigure lifted(*this, king);
  std::array<int8_t, 64> attacked, value;
  attacked.fill(-1);
  value.fill(-1);
  return std::min(MAX_SEARCH_DISTANCE, FindBlackKingPathToCentre(king, attacked.data(), value.data(), 0));
}

template <int nLimit>
uint8_t TChessboard::CountBlackKingSecondRingEscapes() {
  const int king = m_BlackKing.Square();
  int edge = 0, inner = 0;
  for (int df = -2; df <= 2; ++df)
    for (int dr = -2; dr <= 2; ++dr) {
      const int file = m_BlackKing.m_File + df, rank = m_BlackKing.m_Rank + dr;
      if (!IsOnBoard(file, rank) || SquareDistance(file, rank, m_BlackKing.m_File, m_BlackKing.m_Rank) != 2) continue;
      const int square = MakeSquare(file, rank);
      if (IsBlack(m_Board[square]) || IsSquareAttackedByWhite(file, rank)) continue;
      // The way out runs through a square next to both; the king is lifted
      // so that it shields no white line through its own square.
      bool bFree = false;
      {
        TEmptiedSquare lifted(*this, king);
        for (TBitboard common = g_abbKingAttacks[king] & g_abbKingAttacks[square]; common && !bFree;) {
          const int step = PopLowestSquare(common);
          bFree = !IsBlack(m_Board[step]) && !IsSquareAttackedByWhiteByRays(FileOf(step), RankOf(step));
        }
      }
      if (!bFree) continue;
      ++(IsEdgeSquare(square) ? edge : inner);
      if (inner + edge / 2 > nLimit) return uint8_t(inner + edge / 2);
    }
  return uint8_t(inner + edge / 2);
}

template uint8_t TChessboard::CountBlackKingSecondRingEscapes<2>();
template uint8_t TChessboard::CountBlackKingSecondRingEscapes<5>();

// A white figure beside its king, pinned, attacked by the figure Black just
// moved and guarded only by the king, falls when Black has a second attacker
// White cannot drive off, White cannot bring a guard in time and has no safe
// check to win the tempo.
template <bool bOnKingLine>
uint8_t TChessboard::GetWinnablePinnedWhiteFigureValueOf() {
  const int mover = m_LastMove.m_To;
  const int kingFile = m_WhiteKing.m_File, kingRank = m_WhiteKing.m_Rank, king = m_WhiteKing.Square();
  uint8_t best = 0;
  for (int df = -1; df <= 1; ++df)
    for (int dr = -1; dr <= 1; ++dr) {
      const int file = kingFile + df, rank = kingRank + dr;
      if ((!df && !dr) || !IsOnBoard(file, rank)) continue;
      const int square = MakeSquare(file, rank);
      const TFigureCode figure = m_Board[square];
      if (!IsWhite(figure) || figure == WHITE_KING || FigureValue(figure) <= best) continue;
      if (figure == WHITE_PAWN && CanPinnedWhitePawnMoveAlongPin(square)) continue;
      if (!IsWhiteFigurePinned(file, rank) || !IsSquareAttackedByFigureAt(square, mover)) continue;
      uint8_t entry;
      if (FindWhiteAttackerOfSquare<NoKing, SkipPinned>(file, rank, entry)) continue;
      uint8_t attackers[exchange::MAX_ATTACKERS];
      const int count = ListBlackAttackersOfSquare<King, SkipPinned, XRay>(file, rank, attackers);
      if (count < 2) continue;
      if (FindWhiteAttackerOfSquare<NoKing, SkipPinned>(FileOf(mover), RankOf(mover), entry)) continue;
      if (SquareDistance(mover, king) == 1 && !FindBlackAttackerOfSquare<King, MarkPinned>(FileOf(mover), RankOf(mover), entry))
        continue;
      int second = NO_SQUARE;
      for (int i = 0; i < count; ++i)
        if (EntrySquare(attackers[i]) != mover) second = EntrySquare(attackers[i]);
      if (count == 2 && second != NO_SQUARE && IsSquareAttackedByWhite(FileOf(second), RankOf(second))) continue;
      if constexpr (bOnKingLine)
        if (!HasBlackLineAttackerOnKingLine(*this, square, attackers, count)) continue;
      if (CanWhiteGuardSquareInOneMove(file, rank) || HasWhiteSafeCheck()) continue;
      best = FigureValue(figure);
    }
  return best;
}

uint8_t TChessboard::GetWinnablePinnedWhiteFigureValue() { return GetWinnablePinnedWhiteFigureValueOf<false>(); }
uint8_t TChessboard::GetWinnablePinnedWhiteFigureValueOnLine() { return GetWinnablePinnedWhiteFigureValueOf<true>(); }

uint16_t TChessboard::TestWhiteOfficersAdjacentToBlackKing() const {
  std::array<int, 8> officers{};
  int count = 0;
  for (const auto& step : g_abKingSteps) {
    const int file = m_BlackKing.m_File + step[0], rank = m_BlackKing.m_Rank + step[1];
    if (!IsOnBoard(file, rank)) continue;
    const TFigureCode figure = m_Board[MakeSquare(file, rank)];
    if (IsWhite(figure) && IsOfficer(figure)) officers[count++] = MakeSquare(file, rank);
  }
  if (count < 2) return uint16_t(count);
  std::array<uint8_t, 8> defenders{}, soleDefender{};
  std::array<bool, 8> loose{};
  TBitboard looseSquares = 0;
  int looseCount = 0;
  for (int i = 0; i < count; ++i) {
    uint8_t attackers[exchange::MAX_ATTACKERS];
    defenders[i] = ListWhiteAttackersOfSquare<King, MarkPinned, NoXRay>(FileOf(officers[i]), RankOf(officers[i]), attackers);
    soleDefender[i] = uint8_t(EntrySquare(attackers[0]));
    if (defenders[i] == 0) {
      loose[i] = true;
      looseSquares |= SquareBit(officers[i]);
      ++looseCount;
    }
  }
  // An officer whose only guard is itself loose goes with it: once Black
  // takes the guard, the officer hangs too.
  for (bool bChanged = looseCount > 0 && looseCount < count; bChanged;) {
    bChanged = false;
    for (int i = 0; i < count; ++i) {
      if (loose[i] || defenders[i] != 1 || !(looseSquares & SquareBit(soleDefender[i]))) continue;
      loose[i] = bChanged = true;
      looseSquares |= SquareBit(officers[i]);
      ++looseCount;
    }
  }
  return uint16_t(looseCount * 256 + count);
}

uint8_t TChessboard::CountWhiteOfficersAKnightJumpFrom(int square) const {
  // A black figure pinned to its king cannot jump into the fork.
  const int king = m_BlackKing.Square();
  const bool bLineGoesOn = !IsEdgeSquare(square) || BlackKingEdgeDistance() == 0;
  if (square != king && ShareLine(square, king) && bLineGoesOn &&
      WouldVacatingSquareExposeBlackKing(FileOf(square), RankOf(square)))
    return 0;
  uint8_t count = 0;
  for (const auto& jump : g_abKnightJumps) {
    const int file = FileOf(square) + jump[0], rank = RankOf(square) + jump[1];
    if (!IsOnBoard(file, rank)) continue;
    const TFigureCode figure = m_Board[MakeSquare(file, rank)];
    count += IsWhite(figure) && IsOfficer(figure);
  }
  return count;
}

bool TChessboard::HasBlackPawnNearKingLostProtection() const {
  if (!m_pParent) return false;
  const int kingFile = m_BlackKing.m_File, kingRank = m_BlackKing.m_Rank;
  for (int file = std::max(0, kingFile - LOST_PROTECTION_RADIUS); file <= std::min(7, kingFile + LOST_PROTECTION_RADIUS); ++file)
    for (int rank = std::max(0, kingRank - LOST_PROTECTION_RADIUS); rank <= std::min(7, kingRank + LOST_PROTECTION_RADIUS);
         ++rank) {
      if (m_Board[MakeSquare(file, rank)] != BLACK_PAWN) continue;
      if (!IsSquareAttackedByBlack(file, rank) && m_pParent->IsSquareAttackedByBlack(file, rank)) return true;
    }
  return false;
}

bool TChessboard::IsBlackKingFreeWithoutQuickMate() {
  TSearchData& data = *m_pSearchData;
  ++data.m_nEvaluatorNesting;
  const bool bFree = (m_SpecialHeuristics & SH_ASSERTBLACKKINGSURROUNDED) && IsBlackKingWideOpen() && m_pParent &&
                     m_pParent->IsBlackKingWideOpen() && !HasMateWithinThreePliesOrFewer();
  --data.m_nEvaluatorNesting;
  return bFree;
}
