// Safe captures and exchanges on one square: can White take there at all
// (with figures lifted), take there without losing the capturer, win the
// figure by the exchange; what White's best capture is worth; which white
// officers Black can take.
//
// White can take on a square by the rule of the pawn races (CanWhiteTakeOnSquare):
// the king when the square is unguarded, an unpinned figure, or en passant,
// and only the king while a check from elsewhere is in force.

#include <cassert>
#include <initializer_list>

#include "board/chessboard.h"
#include "board/record/figure_guards.h"
#include "board/squares/geometry.h"
#include "platform/scoped_value.h"

namespace {

// Free: Black cannot take back on the square afterwards.
enum class TLineTake : uint8_t { Any, Free };

}  // namespace

// White can take on a square.

bool TChessboard::CanWhiteKingTakeOn(int square) {
  const int king = m_WhiteKing.Square();
  if (SquareDistance(king, square) != 1) return false;
  // The king must be off its square during the attack test, or it would shield the target: with a
  // black rook on e8, the king on e4 and the target on e3, the rook's line would stop at e4 and e3
  // would look unguarded.
  TLiftedFigure lifted(*this, static_cast<TSquare>(king));
  return !IsSquareAttackedByBlack(FileOf(square), RankOf(square));
}

// Asks two different things. An empty square needs a legal white move that lands on it; a black
// figure needs an unpinned white officer bearing on it, and a possible recapture is not examined.
// A white figure on the square gives false.
bool TChessboard::CanWhiteOccupyOrWinSquare(int file, int rank) {
  const int square = MakeSquare(file, rank);
  const TFigureCode figure = m_Board[square];
  if (IsWhite(figure)) return false;
  if (figure == EMPTY) {
    TMove moves[MAX_SIDE_MOVES];
    uint8_t count = 0;
    if (m_WhiteKingChecker != CHECKER_NONE) count = GenerateWhiteCheckEvasions(moves);
    else
      for (int from = 0; from < 64; ++from)
        if (IsWhite(m_Board[from])) count += GenerateWhiteFigureMoves(from, moves + count);
    count = FilterLegalWhiteMoves(moves, count);
    for (uint8_t i = 0; i < count; ++i)
      if (moves[i].m_To == square) return true;
    return false;
  }
  // A black figure is won for good only by an officer: the king or a pawn
  // that takes it may be taken back. While a check from elsewhere is in
  // force only the king could take.
  if (m_WhiteKingChecker != CHECKER_NONE && m_WhiteKingChecker != square) return false;
  uint8_t attackers[32];
  const uint8_t count = ListWhiteAttackersOfSquare<NoKing, SkipPinned, NoXRay>(file, rank, attackers);
  for (uint8_t i = 0; i < count; ++i)
    if (KindOf(m_Board[attackers[i] & 63]) != PAWN) return true;
  return false;
}

bool TChessboard::CanWhiteTakeOnSquareWithFigureLifted(int file, int rank, int lifted) {
  TLiftedFigure figure(*this, static_cast<TSquare>(lifted));
  return CanWhiteTakeOnSquare(MakeSquare(file, rank));
}

bool TChessboard::CanWhiteTakeOnSquareWithTwoFiguresLifted(int file, int rank, int first, int second) {
  // Put back in the order they were lifted, so two listed figures of a kind
  // keep their places in the white figure lists.
  const TFigureCode firstFigure = m_Board[first], secondFigure = m_Board[second];
  TakeFigureOff(static_cast<TSquare>(first));
  TakeFigureOff(static_cast<TSquare>(second));
  bool takes;
  {
    // The query runs as if White were not in check, since a check from elsewhere would leave the
    // take to the king alone. The inner scope ends before the figures go back, so the recorded
    // checker is in place again by then.
    TScopedValue<uint8_t, uint8_t> noCheck(m_WhiteKingChecker, CHECKER_NONE);
    takes = CanWhiteTakeOnSquare(MakeSquare(file, rank));
  }
  PutFigureOn(firstFigure, static_cast<TSquare>(first));
  PutFigureOn(secondFigure, static_cast<TSquare>(second));
  return takes;
}

// Uses one of two routes. With White to move and in check, the king's captures and the capture of
// the checker are weighed, pawns included. Otherwise only black officers count, so the result is 0
// when pawns are all White can take.
uint8_t TChessboard::GetBestWhiteCaptureValue() {
  uint8_t best = 0;
  const int checker = m_WhiteKingChecker;
  if ((m_nMoves & 1) && checker != CHECKER_NONE) {
    {
      // The king's own captures first: the black figures beside it that stay
      // unguarded once it has left its square.
      TEmptiedSquare king(*this, m_WhiteKing.Square());
      for (TBitboard near = g_abbKingAttacks[m_WhiteKing.Square()] & FiguresOf(BLACK); near;) {
        const int square = PopLowestSquare(near);
        if (FigureValue(m_Board[square]) > best && !IsSquareAttackedByBlack(FileOf(square), RankOf(square)))
          best = FigureValue(m_Board[square]);
      }
    }
    // In double check a capture by another figure leaves one check standing, so the king's best is
    // final. A checker worth no more than that best cannot raise it, and the take test is skipped.
    if (checker == CHECKER_DOUBLE || FigureValue(m_Board[checker]) <= best) return best;
    return CanWhiteTakeOnSquare(checker) ? FigureValue(m_Board[checker]) : best;
  }
  // Black's officers only: a pawn is not worth the question.
  const TBitboard officers = FiguresOf(BLACK) & ~FiguresWithBits(BLACK, PAWN) & ~FiguresWithBits(BLACK, KING);
  for (TBitboard figures = officers; figures;) {
    const int square = PopLowestSquare(figures);
    if (FigureValue(m_Board[square]) > best && CanWhiteTakeOnSquare(square)) best = FigureValue(m_Board[square]);
  }
  return best;
}

// Safe captures.

template <bool bByMoves>
bool TChessboard::CanWhiteCaptureOnSquareSafelyAs(int file, int rank) {
  // Goes through the king, then en-passant pawns, then the listed figures. A capture counts when
  // it uncovers check or no unpinned black figure other than the king can retake, and when the
  // black king cannot retake either. With bByMoves only captures that give check are considered,
  // and en passant is not tried.
  const int target = MakeSquare(file, rank), blackKing = m_BlackKing.Square(), whiteKing = m_WhiteKing.Square();
  // A capture from `from` to `to` opens a white line onto the black king that
  // the capturer does not close again.
  auto uncoversCheck = [&](int from, int to) {
    // With a white rook on e1, a white knight on e4 and the black king on e8, a capture on c5
    // leaves the e-file and uncovers check. A rook on e4 taking on e6 stays on the line, so the
    // result is false.
    return FindLineFigureBehind(WHITE, from, blackKing) != NO_SQUARE && !HasSquare(LineThrough(from, blackKing), to);
  };
  if (CanWhiteKingTakeOn(target) && (!bByMoves || uncoversCheck(whiteKing, target))) return true;
  if (m_WhiteKingChecker != CHECKER_NONE && m_WhiteKingChecker != target) return false;

  uint8_t candidates[MAX_SAFE_CAPTURERS];
  uint8_t count = 0;
  uint8_t taker;
  if constexpr (bByMoves) {
    TMove checks[MAX_WHITE_MOVES_ONTO_SQUARE];
    const uint8_t moves = ListWhiteCheckingCapturesOnSquare(target, checks);
    // A promoting pawn can give several captures from one square, one for each figure it may
    // become. Listing the origin once matters below, where count >= 2 is read as two separate
    // capturers.
    TBitboard listed = 0;
    for (int i = 0; i < moves; ++i)
      if (!HasSquare(listed, checks[i].m_From)) {
        listed |= SquareBit(checks[i].m_From);
        candidates[count++] = checks[i].m_From;
      }
  } else {
    count = ListWhiteAttackersOfSquare<NoKing, SkipPinned, NoXRay>(file, rank, candidates);
    // En passant: judged on its own and taken off the list whatever the outcome.
    if ((m_nMoves & 1) && IsBlackPawnJustDoubleStepped(target))
      for (int side : {-1, +1}) {
        const int pawn = target + side, to = target + 8;
        const TMove capture{static_cast<TSquare>(pawn), static_cast<TSquare>(to), 0, 0};
        // The file test must come before the board is read: for a target on a5, square 32, side -1
        // gives 31, which is h4 and not a neighbour.
        if (file + side < 0 || file + side > 7 || m_Board[pawn] != WHITE_PAWN || IsWhiteEnPassantIllegal(capture))
          continue;
        // Both pawns leave their squares in an en-passant capture, so the retake is sought with
        // the two emptied. A discovered check skips this question, because Black then has to
        // answer the check.
        if (!DoesWhiteEnPassantDiscoverCheck(capture) &&
            FindBlackAttackerOfSquareWithTwoSquaresEmptied(FileOf(to), RankOf(to), taker, pawn, target))
          continue;
        if (SquareDistance(blackKing, to) != 1) return true;
        TEmptiedSquare king(*this, blackKing), captured(*this, target), capturer(*this, pawn);
        if (IsSquareAttackedByWhiteByRays(FileOf(to), RankOf(to))) return true;
      }
  }
  for (int i = 0; i < count; ++i) {
    const int from = candidates[i];
    // The capturer's square is emptied so that black figures behind it count: a black rook on d2
    // behind a white rook on d4 can retake on d6 once the white rook has gone there.
    if (!uncoversCheck(from, target) &&
        FindBlackAttackerOfSquareWithSquareEmptied<NoKing, SkipPinned>(file, rank, taker, from))
      continue;
    // Retaken by nothing but the black king, which may not take when White
    // keeps a second attacker of the square.
    if (count >= 2 || SquareDistance(blackKing, target) != 1) return true;
    // Reached only with a single candidate, so the return settles the matter. The list contains
    // the capturer itself, hence more than one. The white king, pinned figures and figures lined
    // up behind others count too, since each can keep the black king off the square.
    uint8_t attackers[MAX_FIGURES_OF_A_SIDE];
    return ListWhiteAttackersOfSquare<King, MarkPinned, XRay>(file, rank, attackers) > 1;
  }
  return false;
}

bool TChessboard::CanWhiteCaptureOnSquareSafely(int file, int rank) {
  return CanWhiteCaptureOnSquareSafelyAs<false>(file, rank);
}

// Counts only captures that give check, since its candidates come from
// ListWhiteCheckingCapturesOnSquare; a capture without check yields false however sound it is.
bool TChessboard::CanWhiteCaptureOnSquareSafelyByMoves(int file, int rank) {
  return CanWhiteCaptureOnSquareSafelyAs<true>(file, rank);
}

// Uses pSquares as both candidate list and result, so the caller's buffer must have room for every
// candidate even when one answer is wanted. Each candidate, king and en-passant pawns included, is
// judged on its own; with bEvery false the first that passes ends the search.
template <bool bEvery>
uint8_t TChessboard::FindWhiteSafeCapturers(int file, int rank, uint8_t* pSquares) {
  const int target = MakeSquare(file, rank), blackKing = m_BlackKing.Square(), whiteKing = m_WhiteKing.Square();
  if (m_WhiteKingChecker != CHECKER_NONE && m_WhiteKingChecker != target) {
    if (!CanWhiteKingTakeOn(target)) return 0;
    pSquares[0] = static_cast<uint8_t>(whiteKing);
    return 1;
  }
  uint8_t count = ListWhiteAttackersOfSquare<NoKing, SkipPinned, NoXRay>(file, rank, pSquares);
  if (CanWhiteKingTakeOn(target)) pSquares[count++] = static_cast<uint8_t>(whiteKing);
  if ((m_nMoves & 1) && IsBlackPawnJustDoubleStepped(target))
    for (int side : {-1, +1}) {
      const TMove capture{static_cast<TSquare>(target + side), static_cast<TSquare>(target + 8), 0, 0};
      if (file + side >= 0 && file + side <= 7 && m_Board[target + side] == WHITE_PAWN &&
          !IsWhiteEnPassantIllegal(capture))
        pSquares[count++] = static_cast<uint8_t>(target + side);
    }
  assert(count <= MAX_SAFE_CAPTURERS);

  uint8_t safe = 0;
  for (int i = 0; i < count; ++i) {
    const int from = pSquares[i];
    // An en-passant capturer stands beside the square and lands behind it.
    const bool enPassant = RankOf(from) == rank && m_Board[from] == WHITE_PAWN;
    // From c5 against a pawn on d5, target 35 gives the landing square 43, d6. A pawn never takes
    // sideways, so a white pawn on the target's rank can only be an en-passant capturer.
    const int to = enPassant ? target + 8 : target, toFile = FileOf(to), toRank = RankOf(to);
    const TMove capture{static_cast<TSquare>(from), static_cast<TSquare>(to), 0, 0};
    const bool uncovers = enPassant ? DoesWhiteEnPassantDiscoverCheck(capture)
                                    : FindLineFigureBehind(WHITE, from, blackKing) != NO_SQUARE &&
                                          !HasSquare(LineThrough(from, blackKing), to);
    bool isSafe;
    if (uncovers) {
      isSafe = SquareDistance(blackKing, to) != 1 || IsSquareAttackedByWhiteWithSquareEmptied(toFile, toRank, from);
    } else {
      uint8_t taker;
      const bool retaken =
          enPassant ? FindBlackAttackerOfSquareWithTwoSquaresEmptied(toFile, toRank, taker, from, target)
                    : FindBlackAttackerOfSquareWithSquareEmptied<NoKing, SkipPinned>(toFile, toRank, taker, from);
      uint8_t attackers[MAX_FIGURES_OF_A_SIDE];
      isSafe = !retaken && (SquareDistance(blackKing, to) > 1 ||
                            ListWhiteAttackersOfSquare<King, MarkPinned, XRay>(toFile, toRank, attackers) > 1);
    }
    if (!isSafe) continue;
    pSquares[safe++] = static_cast<uint8_t>(from);
    if (!bEvery) return safe;
  }
  return safe;
}

// Only pSquares[0] is meaningful, and only on true; after false the buffer may still hold rejected
// candidates.
bool TChessboard::FindWhiteSafeCaptureOnSquare(int file, int rank, uint8_t* pSquares) {
  return FindWhiteSafeCapturers<false>(file, rank, pSquares) != 0;
}

uint8_t TChessboard::ListWhiteSafeCapturersOfSquare(int file, int rank, uint8_t* pSquares) {
  return FindWhiteSafeCapturers<true>(file, rank, pSquares);
}

// Exchanges.

void TChessboard::KeepWhiteRookSquares(uint8_t* pSquares, uint8_t& count) const {
  uint8_t kept = 0;
  for (int i = 0; i < count; ++i)
    if (m_Board[pSquares[i] & 63] == WHITE_ROOK) pSquares[kept++] = pSquares[i];
  count = kept;
}

// Chooses the cheapest white attacker other than the excluded one. It qualifies at once if worth
// less than the figure on the square, as a pawn is against a rook. Otherwise the figure must be
// undefended, and a black king beside it must be held off by a second attacker.
TSquare TChessboard::FindWhiteCapturerWinningFigureOn(int file, int rank, int excluded) {
  const int target = MakeSquare(file, rank);
  uint8_t attackers[MAX_FIGURES_OF_A_SIDE];
  uint8_t count = ListWhiteAttackersOfSquare<King, MarkPinned, XRay>(file, rank, attackers);
  if (m_SpecialHeuristics & SH_SWEEPINGWHITEROOK) KeepWhiteRookSquares(attackers, count);
  const TSquare capturer = PickLeastValuableFigureExcept(count, attackers, excluded);
  if (capturer == NO_SQUARE) return NO_SQUARE;
  if (FigureValue(m_Board[capturer]) < FigureValue(m_Board[target])) return capturer;
  // Against the king even a pinned defender counts: it may take the king.
  uint8_t defender;
  const bool defended = capturer == m_WhiteKing.Square()
                            ? FindBlackAttackerOfSquare<NoKing, MarkPinned>(file, rank, defender)
                            : FindBlackAttackerOfSquare<NoKing, SkipPinned>(file, rank, defender);
  if (defended) return NO_SQUARE;
  if (count > 1 || SquareDistance(m_BlackKing.Square(), target) > 1) return capturer;
  return NO_SQUARE;
}

bool TChessboard::CanFigureCaptureBlackFigureOfSameClass(int square) const {
  const TFigureCode figure = m_Board[square];
  if (!IsWhite(figure) || figure == WHITE_KING) return false;
  auto takes = [&](int target) {
    return IsSquareAttackedByFigureAt(target, square) && !IsFigurePinnedForMove<WHITE>(square, target);
  };
  const int checker = m_WhiteKingChecker;
  // A double check can be met only by a king move, and the king was turned away above. In a single
  // check the checker is the only target whose capture would end it.
  if (checker == CHECKER_DOUBLE) return false;
  if (checker != CHECKER_NONE) return KindOf(m_Board[checker]) == KindOf(figure) && takes(checker);
  // A queen's code carries both the bishop and the rook bit, so masking one set by the other
  // separates bishops, rooks and queens. Bishops and knights share a class.
  const TBitboard bishopMovers = FiguresWithBits(BLACK, BISHOP), rookMovers = FiguresWithBits(BLACK, ROOK);
  TBitboard targets;
  switch (KindOf(figure)) {
    case PAWN: targets = FiguresWithBits(BLACK, PAWN) & g_abbPawnAttacks[ColourIndex(WHITE)][square]; break;
    case BISHOP:
    case KNIGHT: targets = (bishopMovers & ~rookMovers) | FiguresWithBits(BLACK, KNIGHT); break;
    case ROOK: targets = rookMovers & ~bishopMovers; break;
    case QUEEN: targets = bishopMovers & rookMovers; break;
    default: return false;
  }
  for (; targets;)
    if (takes(PopLowestSquare(targets))) return true;
  return false;
}

bool TChessboard::CanBlackTakeWhiteOfficer() { return CanBlackTakeWhiteOfficerExcept(NO_SQUARE); }

bool TChessboard::CanBlackTakeWhiteOfficerExcept(int square) {
  TBitboard officers;
  if (m_bFigureListsValid) {
    officers = 0;
    auto add = [&](const TSquare* list, int count) {
      for (int slot = 0; slot < 2 && slot < count; ++slot) officers |= SquareBit(list[slot]);
    };
    if (m_aFigureCounts[FC_WHITE_QUEENS]) officers |= SquareBit(m_WhiteQueen);
    add(m_aWhiteRooks, m_aFigureCounts[FC_WHITE_ROOKS]);
    add(m_aWhiteBishops, m_aFigureCounts[FC_WHITE_BISHOPS]);
    add(m_aWhiteKnights, m_aFigureCounts[FC_WHITE_KNIGHTS]);
  } else {
    officers = FiguresOf(WHITE) & ~FiguresWithBits(WHITE, PAWN) & ~FiguresWithBits(WHITE, KING);
  }
  if (square != NO_SQUARE) officers &= ~SquareBit(square);
  while (officers)
    if (CanBlackTakeOnSquare(PopLowestSquare(officers))) return true;
  return false;
}

// Returns the most valuable black figure White can take safely with check, since kinds are tried
// from queen down to pawn. If Black is to move, the question is put after a black pass in the next
// ply slot; a pass is impossible in check, which gives NO_SQUARE.
TSquare TChessboard::FindBlackOfficerWhiteCanCapture() {
  if (!(m_nMoves & 1)) {
    if (m_BlackKingChecker != CHECKER_NONE) return NO_SQUARE;
    return PlayBlackPassOnNextPly().FindBlackOfficerWhiteCanCapture();
  }
  for (uint8_t kind : {QUEEN, ROOK, BISHOP, KNIGHT, PAWN}) {
    int left = m_aFigureCounts[FigureCountIndex(BLACK | kind)];
    for (int square = 0; square < 64 && left; ++square) {
      if (m_Board[square] != (BLACK | kind)) continue;
      --left;
      if (CanWhiteCaptureOnSquareSafelyByMoves(FileOf(square), RankOf(square))) return static_cast<TSquare>(square);
    }
  }
  return NO_SQUARE;
}

namespace {

// KindBit selects bishops or rooks; a queen matches either because its code has both bits. The
// direction is not examined, so with BISHOP a queen attacking along a file is accepted too.
template <uint8_t KindBit, TLineTake Take>
bool CanWhiteLineFigureTakeOnSquare(TChessboard& position, int file, int rank) {
  const int liners = position.m_aFigureCounts[FC_WHITE_QUEENS] +
                     position.m_aFigureCounts[KindBit == BISHOP ? FC_WHITE_BISHOPS : FC_WHITE_ROOKS];
  const int target = MakeSquare(file, rank);
  // In check from elsewhere only the king may take, and it is no line figure.
  if (!liners || (position.m_WhiteKingChecker != CHECKER_NONE && position.m_WhiteKingChecker != target)) return false;
  uint8_t attackers[MAX_SAFE_CAPTURERS];
  const uint8_t count = position.ListWhiteAttackersOfSquare<NoKing, SkipPinned, NoXRay>(file, rank, attackers);
  for (int i = 0; i < count; ++i)
    if (HasAllBits(position.m_Board[attackers[i]], WHITE | KindBit) &&
        (Take == TLineTake::Any || !position.CanBlackCaptureOnSquareAfterLiftingFigure(file, rank, attackers[i])))
      return true;
  return false;
}

}  // namespace

bool TChessboard::CanWhiteBishopOrQueenTakeOnSquareFree(int file, int rank) {
  return CanWhiteLineFigureTakeOnSquare<BISHOP, TLineTake::Free>(*this, file, rank);
}

bool TChessboard::CanWhiteRookOrQueenTakeOnSquareFree(int file, int rank) {
  return CanWhiteLineFigureTakeOnSquare<ROOK, TLineTake::Free>(*this, file, rank);
}

bool TChessboard::CanWhiteBishopOrQueenTakeOnSquare(int file, int rank) {
  return CanWhiteLineFigureTakeOnSquare<BISHOP, TLineTake::Any>(*this, file, rank);
}

bool TChessboard::CanWhiteRookOrQueenTakeOnSquare(int file, int rank) {
  return CanWhiteLineFigureTakeOnSquare<ROOK, TLineTake::Any>(*this, file, rank);
}

TValueAndSquare TChessboard::FindBestBlackKingCapture() {
  TValueAndSquare best;
  const int king = m_BlackKing.Square();
  // The king comes off first so that a white line through its square also guards what lies behind:
  // with the king on e5, a rook on e1 then covers a white figure on e6. The emptied square also
  // makes the zero step drop out, as no white figure stands there.
  TEmptiedSquare lifted(*this, king);
  for (int fileStep = -1; fileStep <= 1; ++fileStep)
    for (int rankStep = -1; rankStep <= 1; ++rankStep) {
      const int file = FileOf(king) + fileStep, rank = RankOf(king) + rankStep;
      if (!IsOnBoard(file, rank)) continue;
      const TFigureCode figure = m_Board[MakeSquare(file, rank)];
      if (!IsWhite(figure) || FigureValue(figure) <= best.m_nValue || IsSquareAttackedByWhite(file, rank)) continue;
      best = {FigureValue(figure), static_cast<TSquare>(MakeSquare(file, rank))};
    }
  return best;
}

bool TChessboard::CanBlackCaptureSingleWhiteRookOrQueen() const {
  const int queens = m_aFigureCounts[FC_WHITE_QUEENS];
  if (queens + m_aFigureCounts[FC_WHITE_ROOKS] != 1) return false;
  int heavy;
  if (m_bFigureListsValid) heavy = queens ? m_WhiteQueen : m_aWhiteRooks[0];
  else {
    const TBitboard figures = queens ? FiguresWithBits(WHITE, QUEEN) : FiguresWithBits(WHITE, ROOK);
    if (!figures) return false;
    heavy = LowestSquare(figures);
  }
  const int king = m_BlackKing.Square();
  // A checker is no prize for Black's figures: the check must be answered.
  if (heavy == m_BlackKingChecker) return false;
  // If the heavy figure is one of two checkers, taking it would leave the other check standing.
  if (m_BlackKingChecker == CHECKER_DOUBLE && IsSquareAttackedByFigureAt(king, heavy)) return false;
  if (SquareDistance(heavy, king) == 1) return false;
  uint8_t taker;
  return FindBlackAttackerOfSquare<NoKing, SkipPinned>(FileOf(heavy), RankOf(heavy), taker);
}
