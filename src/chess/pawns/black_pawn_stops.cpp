// Whether White can stop a black pawn on its way to the first rank, walking
// its file square by square: white pawns beside the way take it (and must
// not be taken or lured away themselves), a figure in front blocks it, and at
// the promotion square a white rook may step in front when every black reply
// still leaves a quick mate. The heuristic selection's analysis of trapped
// black figures asks it of every black pawn; the stopping white figures are
// collected for it, with the rook that blocks.

#include <cstdlib>

#include "board/chessboard.h"
#include "board/record/figure_guards.h"
#include "board/squares/geometry.h"

namespace {

// Steps of the black pawn stop (black_pawn_stops.cpp).
enum class TPawnWayVerdict { GoOn, Stopped, Free };

TPawnWayVerdict JudgeCaptureSquareOnPawnWay(TChessboard& position, int pawn, int side, int r, bool bFirstStep,
                                            const TChessboard::TBlackPawnStopOptions& options);
bool CanWhitePawnTakeOnPawnWay(TChessboard& position, int front, const TChessboard::TBlackPawnStopOptions& options);
bool CanWhiteRookBlockPromotionSquare(TChessboard& position, int front,
                                      const TChessboard::TBlackPawnStopOptions& options);
bool IsWhitePawnLuredByBlackPawn(const TChessboard& position, int file, int r);

}  // namespace

bool TChessboard::IsWhiteFigureHemmedIn(int square) const {
  const TFigureCode figure = m_Board[square];
  // Only white figures other than the king shut a white figure in.
  const TBitboard open = ~(FiguresOf(WHITE) & ~SquareBit(m_WhiteKing.Square()));
  if (figure == WHITE_KNIGHT) return !(g_abbKnightAttacks[square] & open);
  if (!IsWhite(figure) || !(figure & (ROOK | BISHOP))) return false;
  // A bishop beside the black king still gives it something to do.
  if (figure == WHITE_BISHOP && SquareDistance(square, m_BlackKing.Square()) == 1) return false;
  TBitboard steps = 0;
  if (figure & ROOK) steps |= g_abbKingAttacks[square] & RookLines(square);
  if (figure & BISHOP) steps |= g_abbKingAttacks[square] & BishopLines(square);
  return !(steps & open);
}

bool TChessboard::IsSquareAttackedByHemmedInWhiteFigure(int file, int rank) const {
  uint8_t attackers[32];
  const uint8_t count = ListWhiteAttackersOfSquare<King, MarkPinned, XRay>(file, rank, attackers);
  for (int i = 0; i < count; ++i) {
    const uint8_t entry = attackers[i];
    if (entry >= 64 || m_Board[entry] == WHITE_KING || m_Board[entry] == WHITE_PAWN) continue;
    if (IsWhiteFigureHemmedIn(entry)) return true;
  }
  return false;
}

TSquare TChessboard::FindWhitePawnProtectingPawn(int file, int rank, const TSquareSet& excluded) const {
  if (rank == 0) return NO_SQUARE;
  for (const int protectorFile : {file - 1, file + 1}) {
    if (protectorFile < 0 || protectorFile > 7) continue;
    const TSquare protector = TSquare(MakeSquare(protectorFile, rank - 1));
    if (m_Board[protector] == WHITE_PAWN && !excluded.Contains(protector)) return protector;
  }
  return NO_SQUARE;
}

uint8_t TChessboard::CanWhiteStopBlackPawn(int file, int rank, const TBlackPawnStopOptions& options) {
  options.m_RookSquare = NO_SQUARE;
  const int pawn = MakeSquare(file, rank);
  for (int r = rank - 1; r >= 0; --r) {
    const bool firstStep = options.m_bSkipFirstStepCaptures && r == rank - 1;
    for (const int side : {-1, +1}) {
      if (file + side < 0 || file + side > 7) continue;
      const TPawnWayVerdict verdict = JudgeCaptureSquareOnPawnWay(*this, pawn, side, r, firstStep, options);
      if (verdict != TPawnWayVerdict::GoOn) return verdict == TPawnWayVerdict::Stopped;
    }
    const int front = MakeSquare(file, r);
    if (m_Board[front] != EMPTY && m_Board[front] != WHITE_KING) {
      if (m_Board[front] == WHITE_PAWN) options.m_Stoppers.AddUnique(TSquare(front));
      return 1;
    }
    if (CanWhitePawnTakeOnPawnWay(*this, front, options)) return 1;
    if (r == 0 && CanWhiteRookBlockPromotionSquare(*this, front, options)) return 1;
  }
  return 0;
}

namespace {

// The square beside the pawn's way on rank r, on the given side: a white
// officer there is taken (the pawn gets through), a white pawn there guards
// the way unless it is itself protected away, lured, or stuck.
TPawnWayVerdict JudgeCaptureSquareOnPawnWay(TChessboard& position, int pawn, int side, int r, bool bFirstStep,
                                            const TChessboard::TBlackPawnStopOptions& options) {
  const int file = FileOf(pawn) + side, square = MakeSquare(file, r);
  const int passed = MakeSquare(FileOf(pawn), r + 1);
  const TFigureCode figure = position.m_Board[square];
  if (IsWhite(figure) && figure != WHITE_PAWN && figure != WHITE_KING)
    return position.IsFigurePinnedForMove<BLACK>(pawn, square) ? TPawnWayVerdict::GoOn : TPawnWayVerdict::Free;
  if (figure != WHITE_PAWN || bFirstStep) return TPawnWayVerdict::GoOn;
  const TSquare protector = position.FindWhitePawnProtectingPawn(file, r, options.m_Stoppers);
  if (protector != NO_SQUARE) {
    options.m_Stoppers.AddUnique(protector);
    return TPawnWayVerdict::GoOn;
  }
  const bool known = options.m_KnownPawns.Contains(TSquare(square));
  const bool blackPawnAbove = position.FiguresWithBits(BLACK, PAWN) & FileSquares(file) &
                              ~(SquareBit(MakeSquare(file, r + 1)) - 1) & ~RankSquares(7);
  if (!blackPawnAbove && !known && !position.IsSquareAttackedByBlack(FileOf(passed), RankOf(passed))) {
    options.m_Stoppers.AddUnique(TSquare(square));
    return TPawnWayVerdict::Stopped;
  }
  if (position.IsSquareAttackedByHemmedInWhiteFigure(file, r)) return TPawnWayVerdict::GoOn;
  {
    // The pawn takes on the square and runs on down the next file.
    TSquareSet localStoppers;
    const TChessboard::TBlackPawnStopOptions capture{options.m_KnownPawns, localStoppers, options.m_RookSquare,
                                                     options.m_Flags, options.m_bSkipFirstStepCaptures};
    if (position.CanWhiteStopBlackPawn(file, r, capture)) return TPawnWayVerdict::GoOn;
  }
  if (!position.IsFigurePinnedForMove<WHITE>(square, passed) && !known &&
      !IsWhitePawnLuredByBlackPawn(position, file, r)) {
    options.m_Stoppers.AddUnique(TSquare(square));
    return TPawnWayVerdict::Stopped;
  }
  const int otherSide = FileOf(pawn) - side;
  const bool otherPawn = otherSide >= 0 && otherSide <= 7 && position.m_Board[MakeSquare(otherSide, r)] == WHITE_PAWN;
  return otherPawn ? TPawnWayVerdict::GoOn : TPawnWayVerdict::Free;
}

// Up the white pawn's file from the first rank, the first figure that
// matters (not on rank r, not the white king, not a black pawn below r) is a
// black pawn above r, which the white pawn has to watch as well.
bool IsWhitePawnLuredByBlackPawn(const TChessboard& position, int file, int r) {
  for (int rank = 0; rank < 8; ++rank) {
    const TFigureCode figure = position.m_Board[MakeSquare(file, rank)];
    if (rank == r || figure == EMPTY || figure == WHITE_KING || (figure == BLACK_PAWN && rank < r)) continue;
    return figure == BLACK_PAWN && rank > r;
  }
  return false;
}

// A white pawn takes the black pawn when it arrives in front (on `front`):
// two such pawns, or one that stops the black pawn of its own file ahead
// even when it leaves.
bool CanWhitePawnTakeOnPawnWay(TChessboard& position, int front, const TChessboard::TBlackPawnStopOptions& options) {
  const int file = FileOf(front), r = RankOf(front);
  if (r == 0 || !position.IsSquareAttackedByUnpinnedWhitePawn(file, r)) return false;
  TSquare takers[2];
  int count = 0;
  for (const int takerFile : {file - 1, file + 1}) {
    if (takerFile < 0 || takerFile > 7) continue;
    const int taker = MakeSquare(takerFile, r - 1);
    if (position.m_Board[taker] != WHITE_PAWN) continue;
    // A white pawn blocked by a black pawn counts only with a second white pawn behind it.
    if (position.m_Board[taker + 8] != BLACK_PAWN || (r >= 2 && position.m_Board[taker - 8] == WHITE_PAWN))
      takers[count++] = TSquare(taker);
  }
  if (count == 2) {
    options.m_Stoppers.AddUnique(takers[0]);
    return true;
  }
  if (count != 1 || position.IsFigurePinnedForMove<WHITE>(takers[0], front)) return false;
  const int takerFile = FileOf(takers[0]);
  for (int rank = r; rank < 8; ++rank) {
    if (position.m_Board[MakeSquare(takerFile, rank)] != BLACK_PAWN) continue;
    bool stops;
    {
      TLiftedFigure lifted(position, takers[0]);
      stops = position.CanWhiteStopBlackPawn(takerFile, rank, options);
    }
    if (!stops) return false;
    options.m_Stoppers.AddUnique(takers[0]);
    return true;
  }
  return false;
}

// At the promotion square a white rook may step in front of the pawn, when
// every black figure reply still leaves a quick mate.
bool CanWhiteRookBlockPromotionSquare(TChessboard& position, int front,
                                      const TChessboard::TBlackPawnStopOptions& options) {
  constexpr uint8_t NO_ROOK_BLOCK = 0x80;
  if ((options.m_Flags & NO_ROOK_BLOCK) || IsWhite(position.m_Board[front]) ||
      position.IsSquareAttackedByBlack(FileOf(front), RankOf(front)))
    return false;
  const TBitboard lines = FileSquares(FileOf(front)) | RankSquares(0);
  for (TBitboard rooks = position.FiguresWithBits(WHITE, ROOK) & ~position.FiguresWithBits(WHITE, BISHOP) & lines;
       rooks;) {
    const int rook = PopLowestSquare(rooks);
    if (!position.IsPathEmpty(rook, front)) continue;
    if (position.DoesWhiteMoveLeaveMateAgainstEveryFigureReply(rook, front, options.m_Flags)) {
      options.m_RookSquare = TSquare(rook);
      return true;
    }
  }
  return false;
}

}  // namespace
