// The winning capture of a confined black heavy figure: White takes a black
// queen or rook that has no safe move, by its one attacker, and Black takes
// back a white heavy figure just as stuck. The selection of the special
// heuristics asks for the position after that exchange and for the black
// king's room there, to judge the material balance White can force.

#include <optional>

#include "board/chessboard.h"
#include "board/record/figure_guards.h"
#include "board/record/material_counts.h"
#include "board/record/search_data.h"
#include "board/results.h"
#include "board/squares/geometry.h"

namespace {

constexpr uint8_t NO_FLIGHT_COUNT = 255;

// A heavy figure is confined when it has no move after which the other side
// cannot take it (asked after a pass of the side not to move).
template <uint8_t Side>
TSquareList64 ListConfinedHeavyFigures(TChessboard& position) {
  TSquareList64 confined;
  for (const uint8_t kind : {QUEEN, ROOK}) {
    const TFigureCode code = Side | kind;
    for (int square = 0; square < 64; ++square) {
      if (position.m_Board[square] != code) continue;
      const bool bSafe =
          Side == WHITE ? position.HasWhiteFigureSafeMove(square) : position.HasBlackFigureSafeMove(square);
      if (!bSafe) confined.AddUnique(TSquare(square));
    }
    // Stuck queens say more than stuck rooks: the rooks only when no queen is.
    if (confined.m_nCount) break;
  }
  return confined;
}

// The white king may take on the square: it stands next to it and Black does
// not guard the square once the king has left its own.
bool CanWhiteKingTakeOn(TChessboard& position, int square) {
  const TSquare king = TSquare(position.m_WhiteKing.Square());
  if (SquareDistance(king, square) != 1) return false;
  TLiftedFigure lifted(position, king);
  return !position.IsSquareAttackedByBlack(FileOf(square), RankOf(square));
}

// The one white figure able to take on the square, NO_SQUARE when none or
// more. Out of a check from elsewhere only the king may take. The square
// holds a queen or rook, so no pawn takes there en passant.
TSquare FindSoleWhiteCaptor(TChessboard& position, int square) {
  const uint8_t checker = position.m_WhiteKingChecker;
  int count = 0;
  TSquare captor = NO_SQUARE;
  if (checker == CHECKER_NONE || checker == square) {
    uint8_t attackers[MAX_FIGURES_OF_A_SIDE];
    count = position.ListWhiteAttackersOfSquare<NoKing, SkipPinned, NoXRay>(FileOf(square), RankOf(square), attackers);
    if (count) captor = TSquare(attackers[0] & 63);
  }
  if (CanWhiteKingTakeOn(position, square)) {
    ++count;
    captor = TSquare(position.m_WhiteKing.Square());
  }
  return count == 1 ? captor : NO_SQUARE;
}

// The first black figure that takes the white figure on the square without
// losing itself there: a pawn always, the king where White does not guard the
// square with the black king lifted, another figure where no white figure
// guards it once the taker has left. NO_SQUARE when none.
TSquare FindSafeBlackTaker(TChessboard& position, int square) {
  const int file = FileOf(square), rank = RankOf(square);
  uint8_t attackers[MAX_FIGURES_OF_A_SIDE];
  const uint8_t count = position.ListBlackAttackersOfSquare<King, SkipPinned, NoXRay>(file, rank, attackers);
  for (int i = 0; i < count; ++i) {
    const TSquare taker = TSquare(attackers[i] & 63);
    if (position.m_Board[taker] == BLACK_PAWN) return taker;
    TLiftedFigure lifted(position, taker);
    uint8_t guard = 0;
    const bool bGuarded = position.m_Board[taker] == BLACK_KING
                              ? position.IsSquareAttackedByWhite(file, rank)
                              : position.FindWhiteAttackerOfSquare<King, SkipPinned>(file, rank, guard);
    if (!bGuarded) return taker;
  }
  return NO_SQUARE;
}

// Black's recapture of the one stuck white heavy figure it can take safely;
// none when there is none or more than one.
std::optional<TMove> FindRecaptureOfConfinedWhiteFigure(TChessboard& position) {
  const TSquareList64 confined = position.ListConfinedWhiteHeavyFigures();
  std::optional<TMove> recapture;
  int targets = 0;
  for (int i = 0; i < confined.m_nCount; ++i) {
    const TSquare target = confined.m_aSquares[i];
    const TSquare taker = FindSafeBlackTaker(position, target);
    if (taker == NO_SQUARE) continue;
    if (++targets > 1) return std::nullopt;
    // A pawn taking onto the first rank becomes a queen.
    const bool bPromotes = position.m_Board[taker] == BLACK_PAWN && RankOf(target) == 0;
    recapture = TMove{taker, target, uint8_t(bPromotes ? QUEEN : 0), 0};
  }
  return recapture;
}

}  // namespace

TSquareList64 TChessboard::ListConfinedBlackHeavyFigures() { return ListConfinedHeavyFigures<BLACK>(*this); }

TSquareList64 TChessboard::ListConfinedWhiteHeavyFigures() { return ListConfinedHeavyFigures<WHITE>(*this); }

TChessboard* TChessboard::PlayWinningCaptureOfConfinedFigure() {
  if (m_nMoves <= 1 || CountBlackOfficers(*this) == 0 || CountWhiteOfficers(*this) == 0 || HasWhiteSafeCheckEntry())
    return nullptr;
  const bool bKeyFigure = m_SpecialHeuristics & SH_KEYWHITEFIGURE;
  // The exchange is judged on the board alone: no heuristic may refuse a move of it.
  THeuristicsScope plain(*this, 0);

  const TSquareList64 blackConfined = ListConfinedBlackHeavyFigures();
  if (blackConfined.m_nCount != 1) return nullptr;
  const TSquare target = blackConfined.m_aSquares[0];
  const int targetValue = FigureValue(m_Board[target]);
  // Black keeps no more active officer material than the figure it loses.
  if (int(GetActiveBlackOfficerMaterial(*this)) - targetValue > targetValue) return nullptr;

  const TSquare captor = FindSoleWhiteCaptor(*this, target);
  if (captor == NO_SQUARE) return nullptr;
  const uint8_t flightsBefore = CountBlackKingFlightSquaresKingLifted();
  // Taking a figure that walls in a king without flights would set it free.
  if (SquareDistance(target, m_BlackKing.Square()) == 1 && flightsBefore == 0) return nullptr;
  if (bKeyFigure && captor == m_pSearchData->m_sqKeyWhiteFigure) return nullptr;
  if (m_Board[captor] == WHITE_PAWN && RankOf(captor) == 6) return nullptr;

  // White's own stuck heavy figure must be worth less than what it wins.
  const TSquareList64 whiteConfined = ListConfinedWhiteHeavyFigures();
  if (whiteConfined.m_nCount && FigureValue(m_Board[whiteConfined.m_aSquares[0]]) >= targetValue) return nullptr;

  const bool bKingCaptor = captor == m_WhiteKing.Square();
  const bool bKingsTwoApart = SquareDistance(m_WhiteKing.Square(), m_BlackKing.Square()) == 2;
  const bool bCaptorInRange = IsWhiteFigureInRangeOfBlackKing(FileOf(captor), RankOf(captor));
  TChessboard& captured = CopyToNextPly();
  TMove capture{captor, target, 0, 0};
  if (captured.MakeWhiteMove(capture) != MM_MADE) return nullptr;
  if (captured.CountBlackKingFlightSquaresKingLifted() > flightsBefore) return nullptr;
  // The captor must not leave the black king's surroundings by the capture.
  if (bKingCaptor && bKingsTwoApart) {
    if (SquareDistance(captured.m_WhiteKing.Square(), captured.m_BlackKing.Square()) > 2) return nullptr;
  } else if (bCaptorInRange && !captured.IsWhiteFigureInRangeOfBlackKing(FileOf(target), RankOf(target))) {
    return nullptr;
  }

  std::optional<TMove> recapture = FindRecaptureOfConfinedWhiteFigure(captured);
  if (!recapture) return nullptr;
  TChessboard& exchanged = captured.CopyToNextPly();
  if (exchanged.MakeBlackMove(*recapture, false) == MM_NOTMADE) return nullptr;
  if (exchanged.CountBlackKingFlightSquaresKingLifted() > flightsBefore) return nullptr;
  return &exchanged;
}

uint8_t TChessboard::CountFlightsAfterWinningCapture() {
  TChessboard* exchanged = PlayWinningCaptureOfConfinedFigure();
  return exchanged ? exchanged->CountBlackKingFlightSquaresKingLifted() : NO_FLIGHT_COUNT;
}
