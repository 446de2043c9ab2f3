// Whether White's material can still mate, decided from the figure counts
// alone where that is certain and by a shallow mate test where the material
// mates only in a few known patterns.

#include "board/chessboard.h"

namespace {

constexpr uint8_t CANNOT_MATE = 0;
constexpr uint8_t UNDECIDED = 255;

struct TMaterial {
  const uint8_t* m_aCounts;
  int Count(TFigureCountIndex index) const { return m_aCounts[index]; }
  int WhiteMen() const {  // with the king
    return 1 + Count(FC_WHITE_QUEENS) + Count(FC_WHITE_ROOKS) + Count(FC_WHITE_BISHOPS) + Count(FC_WHITE_KNIGHTS) +
           Count(FC_WHITE_PAWNS);
  }
  int BlackFigures() const {  // without the king
    return Count(FC_BLACK_QUEENS) + Count(FC_BLACK_ROOKS) + Count(FC_BLACK_BISHOPS) + Count(FC_BLACK_KNIGHTS) +
           Count(FC_BLACK_PAWNS);
  }
  bool WhiteHasHeavyOrPawn() const {
    return Count(FC_WHITE_QUEENS) || Count(FC_WHITE_ROOKS) || Count(FC_WHITE_PAWNS);
  }
  bool WhiteHasTwoKnightsOnly() const { return WhiteMen() == 3 && Count(FC_WHITE_KNIGHTS) == 2; }
};

bool IsOnEdge(const TKingSquare& king) {
  return king.m_File == 0 || king.m_File == 7 || king.m_Rank == 0 || king.m_Rank == 7;
}

// The mate test of the precalculated-data code: mate in one at the last ply,
// else mate within three plies (a longer stipulation is asked only that).
uint8_t ShallowMateTest(TChessboard& position) {
  if (position.m_nMoves <= 1) return position.HasWhiteMateInOneForGlobalRegister();
  if (position.m_nMoves <= 3) return position.HasMateWithinThreePliesForGlobalRegister();
  TChessboard& shortened = position.CopyToNextPly();
  shortened.m_pParent = position.m_pParent;
  shortened.m_nMoves = 3;
  return shortened.HasMateWithinThreePliesForGlobalRegister();
}

}  // namespace

uint8_t TChessboard::TestMatePossibleByMaterial() {
  const TMaterial m{m_aFigureCounts};
  const int white = m.WhiteMen(), black = m.BlackFigures(), total = white + black;
  const auto mateInOne = [this] { return static_cast<uint8_t>(HasWhiteMateInOne()); };
  if (white == 1) return CANNOT_MATE;
  if (total == 2) return m.WhiteHasHeavyOrPawn() ? UNDECIDED : CANNOT_MATE;
  if (total == 3) {
    if (m.WhiteHasTwoKnightsOnly()) return mateInOne();
    if (black == 0 || m.WhiteHasHeavyOrPawn()) return UNDECIDED;
    if (m.Count(FC_WHITE_KNIGHTS) && m.Count(FC_BLACK_PAWNS)) return UNDECIDED;
    if (m.Count(FC_BLACK_QUEENS)) return CANNOT_MATE;
    return mateInOne();
  }
  if (total == 4) {
    if (white == 2) {
      if (m.WhiteHasHeavyOrPawn()) return UNDECIDED;
      if (!m.Count(FC_BLACK_PAWNS)) return IsOnEdge(m_BlackKing) ? mateInOne() : CANNOT_MATE;
      if (m.Count(FC_WHITE_KNIGHTS)) return UNDECIDED;
      if (!m.Count(FC_BLACK_QUEENS) && !m.Count(FC_BLACK_ROOKS)) return UNDECIDED;
      return ShallowMateTest(*this);
    }
    if (m.WhiteHasTwoKnightsOnly() && m.Count(FC_BLACK_QUEENS)) return mateInOne();
    if (m.WhiteHasTwoKnightsOnly() && m.Count(FC_BLACK_ROOKS)) return ShallowMateTest(*this);
    return UNDECIDED;
  }
  if (m.WhiteHasTwoKnightsOnly() && !m.Count(FC_BLACK_PAWNS) && !m.Count(FC_BLACK_BISHOPS) &&
      !m.Count(FC_BLACK_KNIGHTS))
    return mateInOne();
  return UNDECIDED;
}
