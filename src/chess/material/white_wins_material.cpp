// White wins black material by the static exchange rules: which black figure
// a white capture wins, which black figure White wins with its next move,
// whether a black officer can be won cleanly, the queen's captures on the
// black king's lines, and the exchange on a white pawn's target square or
// promotion square.

#include <algorithm>

#include "board/chessboard.h"
#include "board/record/figure_guards.h"
#include "board/squares/geometry.h"
#include "chess/material/exchange_rules.h"

using namespace exchange;

namespace {

constexpr TPromotionOutcome NO_PROMOTION{0, 0};
constexpr TPromotionOutcome UNOPPOSED_PROMOTION{1, 8};

bool IsBlackOfficer(TFigureCode code) { return IsBlack(code) && KindOf(code) >= BISHOP; }

// The white king takes the figure on the square: it stands next to it and
// Black does not guard the square once the king has left its own.
bool CanWhiteKingTake(TChessboard& position, int square) {
  const int king = position.m_WhiteKing.Square();
  if (SquareDistance(king, square) != 1) return false;
  TEmptiedSquare lifted(position, king);
  return !position.IsSquareAttackedByBlack(FileOf(square), RankOf(square));
}

// White wins the black figure on the square with its next move: a cheaper
// attacker takes it, or White's attackers outnumber its defenders at a price
// the exchange pays; in check from elsewhere only the king may take.
bool DoesWhiteWinBlackFigureOn(TChessboard& position, int square) {
  const uint8_t checker = position.m_WhiteKingChecker;
  if (checker != CHECKER_NONE && checker != square) return CanWhiteKingTake(position, square);
  const int file = FileOf(square), rank = RankOf(square);
  uint8_t attackers[MAX_ATTACKERS];
  uint8_t count = ListAttackers<WHITE, King, MarkPinned, XRay>(position, square, attackers);
  if (position.m_SpecialHeuristics & SH_SWEEPINGWHITEROOK) position.KeepWhiteRookSquares(attackers, count);
  const TSquare cheapest = position.PickLeastValuableFigure(count, attackers);
  if (cheapest == NO_SQUARE) return false;
  const int attackerValue = FigureValue(position.m_Board[cheapest]);
  if (attackerValue < FigureValue(position.m_Board[square])) return true;

  const bool blackKingNext = SquareDistance(square, position.m_BlackKing.Square()) == 1;
  if (cheapest == position.m_WhiteKing.Square()) {
    // The king takes only what no black figure guards, pinned ones included.
    if (blackKingNext) return false;
    TEmptiedSquare king(position, cheapest);
    uint8_t guard;
    return !position.FindBlackAttackerOfSquare<NoKing, MarkPinned>(file, rank, guard);
  }
  uint8_t defenders[MAX_ATTACKERS];
  int defenderCount;
  if (count == 1) {
    // A black line figure behind the lone attacker guards once it has taken.
    // Emptied, not lifted: the white figure lists keep their order.
    TEmptiedSquare lifted(position, cheapest);
    defenderCount = ListAttackers<BLACK, NoKing, SkipPinned, NoXRay>(position, square, defenders);
  } else {
    defenderCount = ListAttackers<BLACK, NoKing, SkipPinned, NoXRay>(position, square, defenders);
  }
  if (defenderCount == 0) return count > 1 || !blackKingNext;
  const int guardValue = CheapestDirectValue(position, defenders, defenderCount);
  const int direct = CountDirect(attackers, count);
  if (direct > 1 && CheapestDirectValue(position, attackers, count, cheapest) < guardValue) return true;
  if (defenderCount == 1 && direct > 1 && attackerValue <= guardValue) return !blackKingNext || direct > 2;
  return false;
}

// The white queen on the square takes on the target along an open line,
// free of pins, and Black cannot take back.
bool CanQueenTakeSafely(TChessboard& position, int queen, int target) {
  if (!ShareLine(queen, target) || !position.IsPathEmpty(queen, target)) return false;
  if (position.IsFigurePinnedForMove<WHITE>(queen, target)) return false;
  return !position.CanBlackCaptureOnSquareAfterLiftingFigure(FileOf(target), RankOf(target), queen);
}

TSquare QueenCaptureOnBlackKingLines(TChessboard& position, int queen) {
  const int king = position.m_BlackKing.Square();
  const uint8_t checker = position.m_WhiteKingChecker;
  if (checker == CHECKER_DOUBLE) return NO_SQUARE;
  if (checker != CHECKER_NONE) {
    const bool seesKing = ShareLine(queen, king) && position.IsPathEmpty(queen, king);
    return seesKing && CanQueenTakeSafely(position, queen, checker) ? checker : NO_SQUARE;
  }
  for (int fileStep = -1; fileStep <= 1; ++fileStep)
    for (int rankStep = -1; rankStep <= 1; ++rankStep) {
      if (!fileStep && !rankStep) continue;
      const TSquare first = position.FirstFigureOnRay(FileOf(king), RankOf(king), fileStep, rankStep);
      if (first != NO_SQUARE && IsBlack(position.m_Board[first]) && CanQueenTakeSafely(position, queen, first))
        return first;
    }
  return NO_SQUARE;
}

}  // namespace

TSquare TChessboard::FindWinningCaptureOfFigure(int square) {
  TMove captures[32];
  int count = 0;
  const int file = FileOf(square), rank = RankOf(square);
  switch (m_Board[square]) {
    case WHITE_KING: count = GenerateWhiteKingCaptures(file, rank, captures); break;
    case WHITE_PAWN: count = GenerateWhitePawnCaptures(file, rank, captures); break;
    case WHITE_BISHOP: count = GenerateWhiteBishopLineCaptures(square, captures); break;
    case WHITE_ROOK: count = GenerateWhiteRookLineCaptures(square, captures); break;
    case WHITE_QUEEN:
      count = GenerateWhiteRookLineCaptures(square, captures);
      count += GenerateWhiteBishopLineCaptures(square, captures + count);
      break;
    case WHITE_KNIGHT: count = GenerateWhiteKnightCaptures(file, rank, captures); break;
    default: return NO_SQUARE;
  }
  // Only a more valuable figure replaces the one found: the earlier capture
  // wins among equals, and an empty en-passant target never counts.
  int best = 0;
  TSquare won = NO_SQUARE;
  for (int i = 0; i < count; ++i) {
    const int target = captures[i].m_To;
    const TFigureCode figure = m_Board[target];
    if (figure == BLACK_KING || FigureValue(figure) <= best) continue;
    if (!DoesWhiteWinBlackFigureOn(*this, target)) continue;
    won = target;
    best = FigureValue(figure);
  }
  return won;
}

TSquare TChessboard::FindBlackFigureWhiteCanWin() {
  for (const TFigureCode figure : {BLACK_QUEEN, BLACK_ROOK, BLACK_BISHOP, BLACK_KNIGHT}) {
    if (!m_aFigureCounts[FigureCountIndex(figure)]) continue;
    for (int square = 0; square < 64; ++square)
      if (m_Board[square] == figure && DoesWhiteWinBlackFigureOn(*this, square)) return square;
  }
  return NO_SQUARE;
}

bool TChessboard::CanWhiteWinBlackOfficerCleanly() {
  for (int square = 0; square < 64; ++square) {
    if (!IsBlackOfficer(m_Board[square])) continue;
    // While Black may pass on one colour only, the other colour is out of play.
    const bool light = (FileOf(square) + RankOf(square)) % 2 == 1;
    if ((m_OneColorPlayMode == 1 && !light) || (m_OneColorPlayMode == 2 && light)) continue;
    uint8_t capturers[MAX_ATTACKERS];
    const int count = ListWhiteSafeCapturersOfSquare(FileOf(square), RankOf(square), capturers);
    for (int i = 0; i < count; ++i) {
      const int from = EntrySquare(capturers[i]);
      const bool promotes = m_Board[from] == WHITE_PAWN && RankOf(square) == 7;
      const TMove capture{static_cast<TSquare>(from), static_cast<TSquare>(square), promotes ? QUEEN : uint8_t(0), 0};
      bool clean = true;
      for (int other = 0; other < 64 && clean; ++other) {
        const TFigureCode code = m_Board[other];
        if (other == from || !IsWhite(code) || code == WHITE_KING || code == WHITE_PAWN) continue;
        clean = !CanBlackCaptureOnSquareAfterMoveByRef(other, capture);
      }
      if (clean) return true;
    }
  }
  return false;
}

TSquare TChessboard::FindQueenCaptureOnBlackKingLines() {
  if (!m_bFigureListsValid) return FindQueenCaptureOnBlackKingLinesScanning();
  if (!m_aFigureCounts[FC_WHITE_QUEENS]) return NO_SQUARE;
  return QueenCaptureOnBlackKingLines(*this, m_WhiteQueen);
}

TSquare TChessboard::FindQueenCaptureOnBlackKingLinesScanning() {
  for (TBitboard queens = FiguresWithBits(WHITE, QUEEN); queens;) {
    const TSquare found = QueenCaptureOnBlackKingLines(*this, PopLowestSquare(queens));
    if (found != NO_SQUARE) return found;
  }
  return NO_SQUARE;
}

// Promotions and pawn moves judged by the exchange on the target.

TPromotionOutcome TChessboard::EvaluateWhitePromotionMove(int fromFile, int fromRank, int toFile, int toRank) {
  const int from = MakeSquare(fromFile, fromRank), to = MakeSquare(toFile, toRank);
  if (IsFigurePinnedForMove<WHITE>(from, to)) return NO_PROMOTION;
  TLiftedFigure pawn(*this, from);
  uint8_t defenders[MAX_ATTACKERS];
  const int count = ListAttackers<BLACK, King, SkipPinned, NoXRay>(*this, to, defenders);
  if (count == 0) return UNOPPOSED_PROMOTION;
  // A lone defender takes the new queen and is taken in turn.
  const TFigureCode defender = m_Board[defenders[0]];
  if (count == 1 && defender != BLACK_KING && HasAttacker<WHITE, King, SkipPinned>(*this, to))
    return {1, static_cast<uint8_t>(FigureValue(defender) - 1)};
  return NO_PROMOTION;
}

TPromotionOutcome TChessboard::EvaluateWhitePawnExchangeOnSquare(int pawnFile, int pawnRank, int toFile, int toRank) {
  const int pawn = MakeSquare(pawnFile, pawnRank), target = MakeSquare(toFile, toRank);
  const uint8_t checker = m_WhiteKingChecker;
  if ((checker != CHECKER_NONE && checker != target) || IsFigurePinnedForMove<WHITE>(pawn, target)) return NO_PROMOTION;
  TLiftedFigure lifted(*this, pawn);
  uint8_t taker;
  const bool figureTakes = FindBlackAttackerOfSquare<NoKing, SkipPinned>(toFile, toRank, taker);
  const bool kingNext = SquareDistance(target, m_BlackKing.Square()) == 1;
  if (!figureTakes && (!kingNext || IsSquareAttackedByWhite(toFile, toRank))) return UNOPPOSED_PROMOTION;
  uint8_t guards[MAX_ATTACKERS];
  const int guardCount = ListAttackers<WHITE, NoKing, SkipPinned, NoXRay>(*this, target, guards);
  if (figureTakes && kingNext) {
    const int guard = CheapestDirectValue(*this, guards, guardCount);
    const int takerValue = EntryValue(*this, taker);
    if (guard < 0 || guard >= takerValue) return NO_PROMOTION;
    return {1, static_cast<uint8_t>(takerValue - guard - 1)};
  }
  if (guardCount == 0 && SquareDistance(target, m_WhiteKing.Square()) != 1) return NO_PROMOTION;
  return figureTakes ? TPromotionOutcome{1, static_cast<uint8_t>(EntryValue(*this, taker) - 1)} : UNOPPOSED_PROMOTION;
}

bool TChessboard::IsWhitePromotionSafe(int from, int to) {
  if (IsFigurePinnedForMove<WHITE>(from, to)) return false;
  const int file = FileOf(to), rank = RankOf(to);
  const bool blackKingNext = SquareDistance(to, m_BlackKing.Square()) == 1;
  uint8_t attackers[MAX_ATTACKERS];
  int count, direct;
  {
    TEmptiedSquare pawn(*this, from);
    count = ListAttackers<BLACK, NoKing, MarkPinned, XRay>(*this, to, attackers);
    direct = CountDirect(attackers, count);
    if (direct == 0) return !blackKingNext || IsSquareAttackedByWhiteByRays(file, rank);
  }
  // A black bishop or knight takes the new queen at a profit whatever White does.
  const TSquare cheapest = PickLeastValuableFigure(count, attackers);
  const uint8_t kind = KindOf(m_Board[cheapest]);
  if (kind != ROOK && kind != QUEEN) return false;
  if (direct == 1 && !blackKingNext) {
    TLiftedFigure pawn(*this, from), taker(*this, cheapest);
    uint8_t retaker;
    return count == 1 ? FindWhiteAttackerOfSquare<King, SkipPinned>(file, rank, retaker)
                      : FindWhiteAttackerOfSquare<NoKing, SkipPinned>(file, rank, retaker);
  }
  TEmptiedSquare pawn(*this, from);
  return IsSquareAttackedByUnpinnedWhitePawn(file, rank);
}
