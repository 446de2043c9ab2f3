// Rating a checkmate of Black as a problem mate. A mate is pure when every
// square of the king's field is guarded or blocked once; it is then an ideal
// mate when every white figure takes part, and a model mate when the figures
// that do not guard a field square at least hold a black defender off.

#include "problems/mate_quality.h"

#include <set>

#include "board/figure_guards.h"
#include "board/lang_text.h"
#include "problems/pin_tests.h"

namespace {

constexpr uint8_t PLAIN_MATE = 0;
constexpr uint8_t MODEL_MATE = 1;
constexpr uint8_t IDEAL_MATE = 2;

int WhiteFigureCount(const TChessboard& position) {
  const uint8_t* counts = position.m_aFigureCounts;
  return counts[FC_WHITE_QUEENS] + counts[FC_WHITE_ROOKS] + counts[FC_WHITE_BISHOPS] + counts[FC_WHITE_KNIGHTS] +
         counts[FC_WHITE_PAWNS] + 1;
}

// Whether lifting the idle line figure would let Black out of the mate: a
// capture of the checker or a block of its line.
bool DoesLiftingFreeBlack(TChessboard& position, TSquare idle, int checker) {
  TLiftedFigure lifted(position, idle);
  const int king = position.m_BlackKing.Square();
  if (AreAdjacentOrEqual(checker, king) || KindOf(position.m_Board[checker]) == KNIGHT)
    return HasUnpinnedBlackAttacker(position, checker);
  if (position.IsSquareAttackedByBlackExceptKing(FileOf(checker), RankOf(checker))) return true;
  const int step = StepTowards(checker, king);
  for (int square = checker + step; square != king; square += step) {
    int file, rank;
    if (position.FindBlackInterposerForSquare(FileOf(square), RankOf(square), file, rank)) return true;
  }
  return false;
}

}  // namespace

uint8_t TChessboard::GetMateQuality() {
  std::set<uint8_t> guards;  // a pinned guard enters as its square plus ATTACKER_PINNED
  {
    const TSquare king = static_cast<TSquare>(m_BlackKing.Square());
    TLiftedFigure liftedKing(*this, king);
    for (int fileStep = -1; fileStep <= 1; ++fileStep)
      for (int rankStep = -1; rankStep <= 1; ++rankStep) {
        const int file = m_BlackKing.m_File + fileStep, rank = m_BlackKing.m_Rank + rankStep;
        if (!IsOnBoard(file, rank)) continue;
        const bool bOwnSquare = fileStep == 0 && rankStep == 0;
        if (!bOwnSquare && IsBlack(m_Board[MakeSquare(file, rank)])) continue;
        uint8_t attackers[64];
        const int count = ListWhiteAttackersOfSquare<King, MarkPinned, NoXRay>(file, rank, attackers);
        if (!bOwnSquare && count > 1) return PLAIN_MATE;
        guards.insert(attackers, attackers + count);
      }
  }
  if (static_cast<int>(guards.size()) == WhiteFigureCount(*this)) return IDEAL_MATE;
  if (m_BlackKingChecker == CHECKER_DOUBLE) return MODEL_MATE;

  for (int square = 0; square < 64; ++square) {
    const TFigureCode figure = m_Board[square];
    if (!IsWhite(figure) || guards.contains(static_cast<uint8_t>(square)) ||
        guards.contains(static_cast<uint8_t>(square + ATTACKER_PINNED)))
      continue;
    const uint8_t kind = KindOf(figure);
    if (kind == KING || kind == PAWN || kind == KNIGHT) return MODEL_MATE;
    if (!PinsBlackFigureToKing(static_cast<TSquare>(square))) return MODEL_MATE;
    if (!DoesLiftingFreeBlack(*this, static_cast<TSquare>(square), m_BlackKingChecker)) return MODEL_MATE;
  }
  return IDEAL_MATE;
}

bool TChessboard::PinsBlackFigureToKing(TSquare square) const {
  const int king = m_BlackKing.Square();
  const bool bStraight = FileOf(square) == FileOf(king) || RankOf(square) == RankOf(king);
  const TFigureCode pinner = m_Board[square];
  if (bStraight ? !(pinner & ROOK) : !(ShareDiagonal(square, king) && (pinner & BISHOP))) return false;
  const int step = StepTowards(square, king);
  int pinned = square + step;
  while (pinned != king && m_Board[pinned] == EMPTY) pinned += step;
  if (pinned == king || !IsBlack(m_Board[pinned])) return false;
  // A black line figure of the same kind of line may move along it.
  if (m_Board[pinned] & (bStraight ? ROOK : BISHOP)) return false;
  return IsPathEmpty(m_Board, pinned, king);
}

std::string GetMateQualityText(uint8_t code) {
  if (code <= 1) return {};
  if (code == 3) return SelectLangText(" mat idealny", " ideal mate", " ідеальний мат");
  return SelectLangText(" mat wzorowy", " model mate", " зразковий мат");
}
