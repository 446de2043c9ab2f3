// What Black gains after White's last move: the figure that has just moved
// when Black can take it at a profit, White's single queen or rook when it
// hangs, and what a black king step onto the edge leaves hanging; and
// whether a boxed-in black figure that has just moved finds room or a
// worthwhile capture.

#include <algorithm>

#include "board/chessboard.h"
#include "board/record/figure_guards.h"
#include "board/record/material_counts.h"
#include "board/record/search_data.h"
#include "board/squares/geometry.h"
#include "chess/material/exchange_rules.h"

using namespace exchange;

namespace {

// Values of the figure that uncovered a check and now stands beside the
// black king: what the king gains by taking it rather than stepping away.
int DiscoveredCheckerValue(TFigureCode code) {
  switch (KindOf(code)) {
    case PAWN: return 1;
    case KNIGHT:
    case BISHOP: return 2;
    case ROOK: return 3;
    case QUEEN: return 4;
    default: return 5;
  }
}

// Takes the cheapest direct entry off an attacker list (the first on equal
// values); the figure behind it on its line attacks directly from then on.
// Its value, or -1 when the list has no direct entry.
int TakeCheapest(const TChessboard& position, uint8_t* pList, int& count) {
  int best = -1;
  for (int i = 0; i < count; ++i)
    if (IsDirect(pList[i]) && (best < 0 || EntryValue(position, pList[i]) < EntryValue(position, pList[best])))
      best = i;
  if (best < 0) return -1;
  const int value = EntryValue(position, pList[best]);
  std::copy(pList + best + 1, pList + count, pList + best);
  --count;
  if (best < count && (pList[best] & ATTACKER_XRAY)) pList[best] &= ~ATTACKER_XRAY;
  return value;
}

// The exchange on a white figure's square, Black capturing first: the lists
// of both sides' attackers are consumed as the figures take in turn.
struct TBlackExchange {
  const TChessboard& m_Position;
  uint8_t m_aBlack[MAX_ATTACKERS];
  int m_nBlack;
  uint8_t m_aWhite[MAX_ATTACKERS];
  int m_nWhite;

  // Black's next capture: its value, -1 when Black has none (the king does
  // not take while White still has attackers).
  int NextBlackCapture() {
    const int saved = m_nBlack;
    uint8_t list[MAX_ATTACKERS];
    std::copy(m_aBlack, m_aBlack + m_nBlack, list);
    const int value = TakeCheapest(m_Position, m_aBlack, m_nBlack);
    if (value == FigureValue(BLACK_KING) && m_nWhite > 0) {
      std::copy(list, list + saved, m_aBlack);
      m_nBlack = saved;
      return -1;
    }
    return value;
  }
  // What Black loses after capturing with a figure of the given value.
  int Loss(int value) {
    if (m_nWhite == 0) return 0;
    if (m_nBlack == 0) return value;
    const bool lastWhite = m_nWhite == 1;
    int retaker = TakeCheapest(m_Position, m_aWhite, m_nWhite);
    if (retaker < 0 || retaker == FigureValue(WHITE_KING)) retaker = 0;
    if (lastWhite) return std::max(value - retaker, 0);
    const int next = NextBlackCapture();
    if (next < 0) return value;
    return std::max(value - std::max(retaker - Loss(next), 0), 0);
  }
};

// What Black gains on the square of the white figure that has just moved:
// a final answer, a gain that White's hanging single queen or rook may
// outbid, or no gain there (the single major figure's answer alone).
struct TBlackGain {
  enum TKind : uint8_t { FINAL, OWN, SINGLE_MAJOR } m_Kind;
  int m_nValue;
  static TBlackGain Final(int value) { return {FINAL, value}; }
  static TBlackGain Own(int value) { return {OWN, value}; }
  static TBlackGain SingleMajor() { return {SINGLE_MAJOR, 0}; }
};

// A discovered check: the king may take the figure that uncovered it, when
// it stands beside the king unguarded.
TBlackGain GainFromDiscoveredChecker(const TChessboard& position) {
  const int target = position.m_LastMove.m_To;
  const TFigureCode figure = position.m_Board[target];
  if (SquareDistance(target, position.m_BlackKing.Square()) != 1 ||
      position.IsSquareAttackedByWhite(FileOf(target), RankOf(target)))
    return TBlackGain::Final(0);
  const bool minor = KindOf(figure) == KNIGHT || KindOf(figure) == BISHOP;
  const uint8_t* counts = position.m_aFigureCounts;
  const bool noHeavy = !CountHeavyFigures(counts, WHITE) && !CountHeavyFigures(counts, BLACK);
  return TBlackGain::Final(minor && noHeavy ? 3 : DiscoveredCheckerValue(figure));
}

// A white pawn: outnumbered on its square, or taken en passant onto the
// square it crossed while White does not guard that square.
TBlackGain GainOnPawn(const TChessboard& position) {
  const int target = position.m_LastMove.m_To;
  const int file = FileOf(target), rank = RankOf(target);
  uint8_t black[MAX_ATTACKERS], white[MAX_ATTACKERS];
  const int attackers = ListAttackers<BLACK, King, SkipPinned, XRay>(position, target, black);
  if (attackers > 0) {
    const int guards = ListAttackers<WHITE, King, SkipPinned, XRay>(position, target, white);
    if (guards == 0) return TBlackGain::Own(1);
    const TSquare cheapest = position.PickLeastValuableFigure(attackers, black);
    if (guards == 1 && attackers >= 2 && cheapest != NO_SQUARE && position.m_Board[cheapest] == BLACK_PAWN)
      return TBlackGain::Own(1);
  }
  if (target - position.m_LastMove.m_From != 16) return TBlackGain::SingleMajor();
  const int crossed = target - 8;
  const bool crossedFree = !position.IsSquareAttackedByWhite(file, rank - 1);
  if (file > 0 && position.m_Board[target - 1] == BLACK_PAWN &&
      !position.IsFigurePinnedForMove<BLACK>(target - 1, crossed) && crossedFree)
    return TBlackGain::Own(1);
  if (file < 7 && position.m_Board[target + 1] == BLACK_PAWN) {
    if (position.IsFigurePinnedForMove<BLACK>(target + 1, crossed)) return TBlackGain::SingleMajor();
    if (crossedFree) return TBlackGain::Own(1);
  }
  return TBlackGain::SingleMajor();
}

// A white queen, or a figure just promoted: lost to a cheaper unpinned
// attacker, to a rook while unguarded, to the queen or the king.
TBlackGain GainOnQueenOrPromotion(const TChessboard& position) {
  const int target = position.m_LastMove.m_To;
  const int file = FileOf(target), rank = RankOf(target);
  const uint8_t* counts = position.m_aFigureCounts;
  const int whiteOfficers = CountOfficers(counts, WHITE);
  uint8_t black[MAX_ATTACKERS], white[MAX_ATTACKERS];
  if (position.m_LastMove.PromotedKind() &&
      ((position.m_wFlags & F_PAWN_MATERIAL_FREE_BLACK_KING) || whiteOfficers >= 1) &&
      (whiteOfficers > 1 || counts[FC_WHITE_PAWNS] >= 1) && CountOfficers(counts, BLACK) == 1) {
    // The new figure against Black's last officer: lost when attacked and unguarded.
    const int attackers = ListAttackers<BLACK, King, MarkPinned, XRay>(position, target, black);
    const int guards = attackers == 1 ? ListAttackers<WHITE, King, SkipPinned, NoXRay>(position, target, white)
                                      : ListAttackers<WHITE, NoKing, SkipPinned, NoXRay>(position, target, white);
    return attackers > 0 && guards == 0 ? TBlackGain::Final(9) : TBlackGain::SingleMajor();
  }
  if (position.FindFreeBlackPawnCaptureOnto(file, rank) != NO_SQUARE ||
      position.IsSquareAttackedByUnpinnedBlackKnight(file, rank) ||
      position.IsSquareAttackedByUnpinnedBlackBishop(file, rank))
    return TBlackGain::Final(9);
  if (position.IsSquareAttackedByUnpinnedBlackRook(file, rank))
    return position.IsSquareAttackedByWhite(file, rank) ? TBlackGain::Own(4) : TBlackGain::Final(9);
  if (position.IsSquareAttackedByUnpinnedBlackQueen(file, rank)) {
    uint8_t guard;
    if (!position.FindWhiteAttackerOfSquare<King, MarkPinned>(file, rank, guard)) return TBlackGain::Final(9);
    if (position.m_Board[EntrySquare(guard)] == WHITE_QUEEN &&
        ListAttackers<BLACK, King, MarkPinned, XRay>(position, target, black) >= 2)
      return TBlackGain::Final(9);
  }
  const bool kingTakes =
      SquareDistance(target, position.m_BlackKing.Square()) == 1 && !position.IsSquareAttackedByWhite(file, rank);
  return TBlackGain::Final(kingTakes ? 9 : 0);
}

// A white rook: taken by a pawn, traded for a minor figure, or won by
// outnumbering, less what a king capture on the edge leaves hanging.
TBlackGain GainOnRook(TChessboard& position) {
  const int target = position.m_LastMove.m_To;
  const int file = FileOf(target), rank = RankOf(target);
  if (position.FindFreeBlackPawnCaptureOnto(file, rank) != NO_SQUARE) return TBlackGain::Own(5);
  if (position.IsSquareAttackedByUnpinnedBlackKnight(file, rank) ||
      position.IsSquareAttackedByUnpinnedBlackBishop(file, rank))
    return TBlackGain::Own(2);
  uint8_t black[MAX_ATTACKERS];
  const int attackers = ListAttackers<BLACK, King, SkipPinned, NoXRay>(position, target, black);
  bool wins = attackers >= 2 && !position.IsSquareAttackedByWhite(file, rank);
  if (attackers == 1) {
    TEmptiedSquare taker(position, black[0]);
    wins = !position.IsSquareAttackedByWhiteByRays(file, rank);
  }
  if (!wins) return TBlackGain::SingleMajor();
  return TBlackGain::Own(5 - position.GetValueLeftHangingByBlackKingStepToEdge(file, rank));
}

// A white bishop or knight: taken by a pawn, hanging, or the exchange on
// its square; an even trade counts almost as a win when asked.
TBlackGain GainOnMinorFigure(const TChessboard& position, bool bEvenMinorTrade) {
  const int target = position.m_LastMove.m_To;
  if (position.FindFreeBlackPawnCaptureOnto(FileOf(target), RankOf(target)) != NO_SQUARE) return TBlackGain::Own(3);
  TBlackExchange exchange{position, {}, 0, {}, 0};
  exchange.m_nBlack = ListAttackers<BLACK, King, MarkPinned, XRay>(position, target, exchange.m_aBlack);
  if (exchange.m_nBlack == 0) return TBlackGain::SingleMajor();
  exchange.m_nWhite = ListAttackers<WHITE, King, MarkPinned, XRay>(position, target, exchange.m_aWhite);
  if (exchange.m_nWhite == 0) return TBlackGain::Own(3);
  const int value = FigureValue(position.m_Board[target]);
  const int first = exchange.NextBlackCapture();
  if (first < 0) return TBlackGain::Own(0);
  const int loss = exchange.Loss(first);
  const int gain = std::max(value - loss, 0);
  if (gain == 0 && loss == value && bEvenMinorTrade) return TBlackGain::Own(value - 1);
  return TBlackGain::Own(gain);
}

}  // namespace

uint8_t TChessboard::GetBlackGainAfterWhiteMove(bool bEvenMinorTrade) {
  m_pSearchData->m_sqWinnableFigure = NO_SQUARE;
  const int target = m_LastMove.m_To;
  const TFigureCode figure = m_Board[target];
  const uint8_t checker = m_BlackKingChecker;
  if (checker == CHECKER_DOUBLE) return 0;
  TBlackGain gain;
  if (checker != CHECKER_NONE && checker != target)
    gain = GainFromDiscoveredChecker(*this);
  else if (figure == WHITE_PAWN)
    gain = GainOnPawn(*this);
  else if (KindOf(figure) == QUEEN || m_LastMove.PromotedKind())
    gain = GainOnQueenOrPromotion(*this);
  else if (figure == WHITE_ROOK)
    gain = GainOnRook(*this);
  else
    gain = GainOnMinorFigure(*this, bEvenMinorTrade);

  switch (gain.m_Kind) {
    case TBlackGain::FINAL: return static_cast<uint8_t>(gain.m_nValue);
    case TBlackGain::SINGLE_MAJOR: return GetWinnableSingleWhiteMajorFigure();
    default: break;
  }
  // Black's own gain, unless White's single queen or rook hangs for more.
  const uint8_t single = GetWinnableSingleWhiteMajorFigure();
  if (single > gain.m_nValue) return single;
  m_pSearchData->m_sqWinnableFigure = NO_SQUARE;
  return static_cast<uint8_t>(gain.m_nValue);
}

uint8_t TChessboard::GetWinnableSingleWhiteMajorFigure() {
  TSquare square;
  uint8_t value;
  if (m_aFigureCounts[FC_WHITE_QUEENS] == 1) {
    square = static_cast<TSquare>(LowestSquare(FiguresWithBits(WHITE, QUEEN)));
    value = 9;
  } else if (m_aFigureCounts[FC_WHITE_QUEENS] == 0 && m_aFigureCounts[FC_WHITE_ROOKS] == 1) {
    square = static_cast<TSquare>(LowestSquare(FiguresWithBits(WHITE, ROOK)));
    value = 5;
  } else {
    return 0;
  }
  if (m_LastMove.m_To == square) return 0;
  if (m_BlackKingChecker != CHECKER_NONE && m_BlackKingChecker != square) return 0;
  const int file = FileOf(square), rank = RankOf(square);
  bool winnable = FindFreeBlackPawnCaptureOnto(file, rank) != NO_SQUARE;
  uint8_t taker;
  if (!winnable)
    winnable = FindBlackAttackerOfSquare<King, SkipPinned>(file, rank, taker) && !IsSquareAttackedByWhite(file, rank);
  if (!winnable) return 0;
  m_pSearchData->m_sqWinnableFigure = square;
  return value;
}

uint8_t TChessboard::GetValueLeftHangingByBlackKingStepToEdge(int file, int rank) {
  const int edge = MakeSquare(file, rank);
  if (!IsEdgeSquare(edge) || SquareDistance(edge, m_BlackKing.Square()) != 1) return 0;
  if (IsSquareAttackedByBlackExceptKing(file, rank)) return 0;
  TChessboard& child = CopyToNextPly();
  TMove step{static_cast<TSquare>(m_BlackKing.Square()), static_cast<TSquare>(edge), 0, 0};
  if (child.MakeBlackMove(step, false) != MM_MADE) return 0;
  return child.GetValueLeftHangingAfterBlackKingStep();
}

uint8_t TChessboard::GetValueLeftHangingAfterBlackKingStep() const {
  const int from = m_LastMove.m_From, to = m_LastMove.m_To;
  if (m_BlackKing.Square() != to || !IsEdgeSquare(to) || IsEdgeSquare(from)) return 0;
  uint8_t best = 0;
  for (TBitboard around = g_abbKingAttacks[from] & FiguresOf(BLACK); around;) {
    const int square = PopLowestSquare(around);
    const TFigureCode code = m_Board[square];
    if (KindOf(code) < BISHOP || SquareDistance(square, to) <= 1) continue;
    const int file = FileOf(square), rank = RankOf(square);
    if (IsSquareAttackedByWhite(file, rank) && !IsSquareAttackedByBlackExceptKing(file, rank))
      best = std::max(best, FigureValue(code));
  }
  return best;
}

bool TChessboard::CanMovedBlackSliderEscapeOrCapture() const {
  const int from = m_LastMove.m_From, to = m_LastMove.m_To;
  const TFigureCode figure = m_Board[to];
  const int value = FigureValue(figure);
  const uint8_t kind = KindOf(figure);
  if (kind == KING || kind == PAWN) return false;

  // Room again: a second open direction (two empty squares) frees the figure.
  int free = 0;
  if (kind == KNIGHT) {
    free = CountSquares(g_abbKnightAttacks[to] & ~FiguresOf(BLACK));
  } else {
    for (const auto& step : g_abQueenDirections) {
      const bool diagonal = step[0] && step[1];
      if (!(kind & (diagonal ? BISHOP : ROOK))) continue;
      const int file = FileOf(to) + step[0], rank = RankOf(to) + step[1];
      free += IsOnBoard(file + step[0], rank + step[1]) && m_Board[MakeSquare(file, rank)] == EMPTY &&
              m_Board[MakeSquare(file + step[0], rank + step[1])] == EMPTY;
    }
  }
  if (free >= 2) return false;

  // Taking little onto a square White holds only loses the figure.
  const TFigureCode captured = m_pParent ? m_pParent->m_Board[to] : EMPTY;
  if (FigureValue(captured) < 3) {
    const int file = FileOf(to), rank = RankOf(to);
    bool pawnGuards = false;
    for (int side : {-1, +1})
      pawnGuards |=
          rank > 1 && IsOnBoard(file + side, rank - 1) && m_Board[MakeSquare(file + side, rank - 1)] == WHITE_PAWN;
    if (pawnGuards || (IsSquareAttackedByWhite(file, rank) && !IsSquareAttackedByBlack(file, rank))) return false;
  }

  // Along its lines: a white figure worth as much, or a square it may hold.
  for (const auto& step : g_abQueenDirections) {
    const bool diagonal = step[0] && step[1];
    if (!(kind & (diagonal ? BISHOP : ROOK))) continue;
    int file = FileOf(to) + step[0], rank = RankOf(to) + step[1];
    if (IsOnBoard(file, rank) && MakeSquare(file, rank) == from) continue;
    for (; IsOnBoard(file, rank); file += step[0], rank += step[1]) {
      const TFigureCode code = m_Board[MakeSquare(file, rank)];
      if (IsBlack(code)) break;
      if (IsWhite(code) && FigureValue(code) >= value) return true;
      if (!IsSquareAttackedByUnpinnedWhitePawn(file, rank)) {
        uint8_t attackers[MAX_ATTACKERS];
        if (!IsSquareAttackedByWhite(file, rank) ||
            ListAttackers<BLACK, King, MarkPinned, XRay>(*this, MakeSquare(file, rank), attackers) > 1)
          return true;
      }
      if (code != EMPTY) break;
    }
  }
  return false;
}
