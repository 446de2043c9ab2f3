// Capture and recapture tests of the defence screening: can Black take
// White's sole heavy figure, which white officer stands alone at the top of
// White's material, can White take a black officer with check and keep the
// taker, and is the capture that answers Black's last move itself answered.
// The black recapture test they share is CanBlackTakeOnSquare: the king's
// capture of an unguarded square, an unpinned black figure, and en passant of
// a white pawn that has just double-stepped; under check only the king's
// capture counts, unless the checker itself stands on the square.

#include <algorithm>
#include <bit>
#include <span>

#include "board/chessboard.h"
#include "board/moves/move.h"
#include "board/record/figure_guards.h"
#include "board/record/material_counts.h"
#include "board/squares/bitboards.h"
#include "board/squares/geometry.h"
#include "chess/material/exchange_rules.h"

// White's top officer.

TSquare TChessboard::GetSoleTopWhiteOfficerSquare() const {
  const TBitboard queens = FiguresWithBits(WHITE, QUEEN);
  const TBitboard rooks = FiguresWithBits(WHITE, ROOK) & ~queens;
  const TBitboard minors = (FiguresWithBits(WHITE, BISHOP) & ~queens) | FiguresWithBits(WHITE, KNIGHT);
  // The most valuable kind present decides; two of it make no sole figure.
  for (TBitboard kind : {queens, rooks, minors})
    if (kind) return std::popcount(kind) == 1 ? static_cast<TSquare>(LowestSquare(kind)) : NO_SQUARE;
  return NO_SQUARE;
}

bool TChessboard::CanBlackCaptureSoleHeavyFigure() {
  const TBitboard heavy = FiguresWithBits(WHITE, ROOK);
  return std::popcount(heavy) == 1 && CanBlackTakeOnSquare(LowestSquare(heavy));
}

bool TChessboard::CanBlackCaptureFigureOnSquare(int square) {
  if (square >= 64 || !CanBlackTakeOnSquare(square)) return false;
  // A figure with a check Black cannot take, or that wins an officer on its
  // way out, is not lost.
  return !HasWhiteFigureSafeCheckOrCheckThreat(square) && !CanWhiteFigureWinBlackOfficer(square);
}

// White's captures of black officers.

bool TChessboard::CanWhiteCaptureBlackOfficerSafely() {
  TMove moves[MAX_SIDE_MOVES];
  const uint8_t count = FilterLegalWhiteMoves(moves, GenerateWhiteCheckingMoves(moves));
  const int blackKing = m_BlackKing.Square();
  for (int i = 0; i < count; ++i) {
    const int from = moves[i].m_From, to = moves[i].m_To;
    const TFigureCode target = m_Board[to];
    if (!IsBlack(target) || KindOf(target) < BISHOP) continue;
    // The legal moves keep pinned figures on their lines already.
    if (from == m_WhiteKing.Square()) {
      TLiftedFigure king(*this, static_cast<TSquare>(from));
      if (!IsSquareAttackedByBlack(FileOf(to), RankOf(to))) return true;
      continue;
    }
    bool defended;
    {
      TLiftedFigure taker(*this, static_cast<TSquare>(from));
      defended = IsSquareAttackedByBlackExceptKing(FileOf(to), RankOf(to));
    }
    if (defended) continue;
    // The black king takes back unless the taker is covered.
    uint8_t attackers[exchange::MAX_ATTACKERS];
    if (SquareDistance(blackKing, to) > 1 ||
        ListWhiteAttackersOfSquare<King, MarkPinned, XRay>(FileOf(to), RankOf(to), attackers) > 1)
      return true;
  }
  return false;
}

bool TChessboard::CanWhitePawnCaptureBeforeBlackKing() const {
  const int rank = m_BlackKing.m_Rank - 2;
  if (rank < 1) return false;
  for (int file = 0; file < 8; ++file) {
    const int pawn = MakeSquare(file, rank);
    if (m_Board[pawn] != WHITE_PAWN) continue;
    for (const int side : {-1, 1}) {
      if (!IsOnBoard(file + side, rank + 1)) continue;
      const int target = MakeSquare(file + side, rank + 1);
      if (IsBlack(m_Board[target]) && IsPawnMoveFreeOfPin(pawn, target)) return true;
    }
  }
  return false;
}

namespace {

// The capturing figure checks from the square it takes on.
bool DoesCaptureCheckDirectly(const TChessboard& position, const TMove& move) {
  const int to = move.m_To, king = position.m_BlackKing.Square();
  const bool open = position.IsPathEmpty(to, king);
  switch (KindOf(position.m_Board[move.m_From])) {
    case PAWN: return RankOf(king) == RankOf(to) + 1 && FileDistance(king, to) == 1;
    case BISHOP: return ShareDiagonal(to, king) && open;
    case ROOK: return ShareRankOrFile(to, king) && open;
    case QUEEN: return ShareLine(to, king) && open;
    case KNIGHT: return IsKnightJump(to, king);
    default: return false;
  }
}

}  // namespace

TMove TChessboard::FindCheckingWhiteCaptureOnSquare(int square) {
  TMove captures[MAX_WHITE_MOVES_ONTO_SQUARE];
  const uint8_t count = GenerateWhiteCapturesOnSquare<TCaptureSource::Legal>(captures, square);
  for (int i = 0; i < count; ++i) {
    if (DoesCaptureCheckDirectly(*this, captures[i])) return captures[i];
    // A queen opens no line the capture does not keep checking along itself.
    if (m_Board[captures[i].m_From] != WHITE_QUEEN && DoesWhiteMoveDiscoverCheck(captures[i])) return captures[i];
  }
  return TMove{0, 0, 0, 0};
}

// Black officers left behind by Black's last move.

uint8_t TChessboard::ListBlackOfficersAttackedFromSquare(int square, uint8_t* pList) const {
  const TFigureCode figure = m_Board[square];
  const uint8_t colour = IsWhite(figure) ? WHITE : BLACK;
  TBitboard attacks = 0;
  switch (KindOf(figure)) {
    case PAWN: attacks = g_abbPawnAttacks[ColourIndex(colour)][square]; break;
    case KNIGHT: attacks = g_abbKnightAttacks[square]; break;
    case BISHOP: attacks = BishopAttacks(square, m_bbOccupied); break;
    case ROOK: attacks = RookAttacks(square, m_bbOccupied); break;
    case QUEEN: attacks = QueenAttacks(square, m_bbOccupied); break;
    case KING: attacks = g_abbKingAttacks[square]; break;
    default: return 0;
  }
  const TBitboard officers = FiguresOf(BLACK) & ~FiguresWithBits(BLACK, PAWN) & ~FiguresWithBits(BLACK, KING);
  uint8_t count = 0;
  for (TBitboard targets = attacks & officers; targets;) {
    const int target = PopLowestSquare(targets);
    const bool pinned = KindOf(figure) != KING && (colour == WHITE ? IsFigurePinnedForMove<WHITE>(square, target)
                                                                   : IsFigurePinnedForMove<BLACK>(square, target));
    pList[count++] = static_cast<uint8_t>(target + (pinned ? ATTACKER_PINNED : 0));
  }
  return count;
}

void TChessboard::CollectWhiteCapturesOfTargetsFromSquare(TSquare* pTargets, TSquare* pCapturers, uint8_t& count) {
  if (!m_pParent) return;
  uint8_t listed[16];
  const uint8_t listedCount = m_pParent->ListBlackOfficersAttackedFromSquare(m_LastMove.m_From, listed);
  for (int i = 0; i < listedCount; ++i) {
    const int target = listed[i];
    if (target >= 64 || std::find(pTargets, pTargets + count, target) != pTargets + count) continue;
    // Only an officer that could join the attack on White's king is worth chasing.
    if (!CanBlackFigureReachWhiteKingZone(FileOf(target), RankOf(target))) continue;
    uint8_t candidates[exchange::MAX_ATTACKERS + 1];
    uint8_t candidateCount = 0;
    // Under check from elsewhere only the king may take. The officers listed
    // are never pawns, so no en-passant capture comes into question.
    if (m_WhiteKingChecker == CHECKER_NONE || m_WhiteKingChecker == target)
      candidateCount =
          ListWhiteAttackersOfSquare<NoKing, SkipPinned, NoXRay>(FileOf(target), RankOf(target), candidates);
    if (CanWhiteKingTakeOn(target)) candidates[candidateCount++] = static_cast<uint8_t>(m_WhiteKing.Square());
    for (int c = 0; c < candidateCount; ++c) {
      if (CanBlackCaptureOnSquareAfterLiftingFigure(FileOf(target), RankOf(target), candidates[c])) continue;
      pTargets[count] = static_cast<TSquare>(target);
      pCapturers[count++] = static_cast<TSquare>(candidates[c]);
      break;
    }
  }
}

// Captures weighed by what Black takes back.

bool TChessboard::CanWhiteCaptureOnSquareWithoutRecapture(int square) {
  TMove captures[MAX_WHITE_MOVES_ONTO_SQUARE];
  const uint8_t count = GenerateWhiteCapturesOnSquare<TCaptureSource::Legal>(captures, square);
  const uint8_t taken = FigureValue(m_Board[square]);
  for (int i = 0; i < count; ++i) {
    const TValueAndSquare won = FindWhiteFigureWonByBlackAfterMove(captures[i]);
    if (won.m_nValue == 0 || won.m_nValue < taken || !m_pParent) continue;
    if (!m_pParent->CanBlackTakeOnSquare(won.m_Square)) return true;
  }
  return false;
}

bool TChessboard::TestLastMoveCaptureAnswers() {
  if (!m_pParent || !CanSideToMoveWinLastMovedFigure()) return false;
  TChessboard& parent = *m_pParent;
  if (parent.m_BlackKingChecker != CHECKER_NONE) return true;
  const int target = m_LastMove.m_To, origin = m_LastMove.m_From;
  uint8_t takers[exchange::MAX_ATTACKERS];
  const uint8_t takerCount = ListWhiteAttackersOfSquare<NoKing, SkipPinned, NoXRay>(FileOf(target), RankOf(target), takers);
  for (int t = 0; t < takerCount; ++t) {
    // Black's ways of taking the white taker before it takes.
    const int taker = takers[t];
    uint8_t blackTakers[exchange::MAX_ATTACKERS + 1];
    uint8_t count = parent.ListBlackAttackersOfSquare<NoKing, SkipPinned, NoXRay>(FileOf(taker), RankOf(taker), blackTakers);
    const int blackKing = parent.m_BlackKing.Square();
    if (SquareDistance(blackKing, taker) == 1 &&
        !parent.IsSquareAttackedByWhiteWithSquareEmptied(FileOf(taker), RankOf(taker), blackKing))
      blackTakers[count++] = static_cast<uint8_t>(blackKing);
    for (int b = 0; b < count; ++b) {
      const int from = blackTakers[b];
      const bool promotes = parent.m_Board[from] == BLACK_PAWN && IsEdgeLine(RankOf(taker));
      const TMove capture{static_cast<TSquare>(from), static_cast<TSquare>(taker), promotes ? QUEEN : uint8_t{0}, 0};
      if (parent.CanWhiteCaptureOnSquareAfterMove(taker, capture) ||
          parent.CanWhiteCaptureOnSquareAfterMove(origin, capture))
        continue;
      return true;
    }
  }
  return false;
}

// The exchange test.

namespace {

// White's capture on the square as played: a pawn reaching the last rank becomes a queen.
TMove WhiteCaptureMove(const TChessboard& position, int from, int to) {
  const bool promotes = position.m_Board[from] == WHITE_PAWN && (RankOf(to) == 7 || RankOf(to) == 0);
  return TMove{TSquare(from), TSquare(to), uint8_t(promotes ? QUEEN : 0), 0};
}

// The king-zone proviso: a lone capturer of a minor figure that alone
// guards squares of the black king's zone, against a strong black army with
// its queen, is better kept at its post when the capture gives those
// squares up.
bool DoesCaptureGiveUpKingZone(TChessboard& position, int target, int capturer) {
  if (FigureValue(position.m_Board[target]) > 3 || position.m_aFigureCounts[FC_BLACK_QUEENS] == 0) return false;
  if (CountOfficers(position.m_aFigureCounts, BLACK) < 4 || !position.IsBlackMaterialAboveFourThirdsOfWhite())
    return false;
  TSquareSet guarded;
  if (position.CollectBlackKingZoneSquaresGuardedOnlyBy(capturer, guarded) == 0) return false;
  return !position.AreSquaresAttackedByWhiteAfterMove(guarded, WhiteCaptureMove(position, capturer, target));
}

}  // namespace

TSquare TChessboard::CanWhiteWinFigureOnSquare(int square, TKingZoneProviso proviso) {
  using namespace exchange;
  const int file = FileOf(square), rank = RankOf(square);
  const int whiteKing = m_WhiteKing.Square();
  const bool blackKingNext = SquareDistance(square, m_BlackKing.Square()) <= 1;
  // In check from elsewhere only the king can take.
  if (m_WhiteKingChecker != CHECKER_NONE && m_WhiteKingChecker != square) {
    const bool kingTakes =
        SquareDistance(square, whiteKing) <= 1 && !IsSquareAttackedByBlackWithSquareEmptied(file, rank, whiteKing);
    return kingTakes ? TSquare(whiteKing) : NO_SQUARE;
  }
  uint8_t attackers[MAX_ATTACKERS];
  uint8_t nW = ListWhiteAttackersOfSquare<King, MarkPinned, XRay>(file, rank, attackers);
  if (m_SpecialHeuristics & SH_SWEEPINGWHITEROOK) KeepWhiteRookSquares(attackers, nW);
  if (nW == 0) return NO_SQUARE;
  const TSquare w1 = PickLeastValuableFigure(nW, attackers);
  if (w1 == NO_SQUARE) return NO_SQUARE;
  const int taken = FigureValue(m_Board[square]);
  if (taken > FigureValue(m_Board[w1])) return w1;
  uint8_t defenders[MAX_ATTACKERS];
  int nB = 0;
  if (w1 == whiteKing) {
    uint8_t defender;
    if (blackKingNext || FindBlackAttackerOfSquareWithSquareEmptied<NoKing, SkipPinned>(file, rank, defender, whiteKing)) return NO_SQUARE;
  } else if (nW == 1) {
    nB = ListBlackAttackersOfSquareWithSquareEmptied<NoKing, SkipPinned, NoXRay>(file, rank, defenders, w1);
  } else {
    nB = ListBlackAttackersOfSquare<NoKing, SkipPinned, NoXRay>(file, rank, defenders);
  }
  if (nB == 0) {
    if (nW > 1) return w1;
    if (blackKingNext) return NO_SQUARE;
    const bool keepsPost = proviso == TKingZoneProviso::Applied && DoesCaptureGiveUpKingZone(*this, square, w1);
    return keepsPost ? NO_SQUARE : w1;
  }
  const int d1 = nB == 1 ? EntryValue(*this, defenders[0]) : CheapestDirectValue(*this, defenders, nB);
  const int directW = CountDirect(attackers, nW);
  if (directW < 2) return NO_SQUARE;
  // White's second taker is cheaper than Black's first: the exchange ends with White ahead.
  if (d1 > CheapestDirectValue(*this, attackers, nW, w1)) return w1;
  if (nB == 1 && FigureValue(m_Board[w1]) <= d1 && (!blackKingNext || directW >= 3)) return w1;
  return NO_SQUARE;
}

// The best capture among White's checks.

uint8_t TChessboard::GetBestCaptureValueInPresetList(const TMove* pList, uint8_t count, uint8_t extra) {
  // Without line figures heavier than them a minor figure is worth more.
  const bool bMinorsTop = !(FiguresWithBits(WHITE, ROOK) | FiguresWithBits(BLACK, ROOK)) && extra == 0;
  uint8_t best = 0;
  for (uint8_t i = 0; i < count; ++i) {
    const int from = pList[i].m_From, to = pList[i].m_To;
    const TFigureCode target = m_Board[to];
    if (!IsBlack(target)) continue;
    if (from == m_WhiteKing.Square()) {
      TLiftedFigure king(*this, static_cast<TSquare>(from));
      if (IsSquareAttackedByBlack(FileOf(to), RankOf(to))) continue;
    } else if (IsFigurePinnedForMove<WHITE>(from, to)) {
      continue;
    }
    uint8_t value = PlainClassOfKind(KindOf(target));
    if (value == 2 && bMinorsTop) value = 3;
    best = std::max(best, value);
  }
  return best;
}
