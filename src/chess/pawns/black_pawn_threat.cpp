// The threat of one black pawn: whether White stops or wins it (0), whether
// it runs through or makes a profitable capture (1), or whether the case is
// doubtful (255); with it the active black material that decides how much
// counterplay Black has, and so how strictly a white guard on the pawn's way
// is counted.

#include <algorithm>

#include "board/chessboard.h"
#include "board/record/figure_guards.h"
#include "board/squares/geometry.h"

namespace {

int OfficerMaterial(const uint8_t* counts, uint8_t colour) {
  const bool white = colour == WHITE;
  return 3 * (counts[white ? FC_WHITE_BISHOPS : FC_BLACK_BISHOPS] + counts[white ? FC_WHITE_KNIGHTS : FC_BLACK_KNIGHTS]) +
         5 * counts[white ? FC_WHITE_ROOKS : FC_BLACK_ROOKS] + 9 * counts[white ? FC_WHITE_QUEENS : FC_BLACK_QUEENS];
}

// The lone white officer stopping the pawn on (file, rank) is flagged, unless
// a white king, a white pawn or a black pawn stands on the pawn's or a
// neighbouring file below it, or (bFlaggable false) White defends it.
void FlagLoneOfficerStop(const TChessboard& position, int file, int rank, uint8_t* pFlag, bool bFlaggable) {
  if (!pFlag || !bFlaggable) return;
  for (int f = std::max(file - 1, 0); f <= std::min(file + 1, 7); ++f)
    for (int r = 0; r < rank; ++r) {
      const TFigureCode code = position.m_Board[MakeSquare(f, r)];
      if (code == WHITE_KING || code == WHITE_PAWN || code == BLACK_PAWN) return;
    }
  *pFlag = 1;
}

}  // namespace

// Active black material.

uint16_t TChessboard::GetActiveBlackMaterial(const TChessboard& position) {
  uint16_t material = 0;
  for (TBitboard figures = position.FiguresOf(BLACK) & ~SquareBit(position.m_BlackKing.Square()); figures;) {
    const int square = PopLowestSquare(figures);
    const TFigureCode figure = position.m_Board[square];
    const int file = FileOf(square), rank = RankOf(square);
    // A pinned or walled-in officer takes no part in the game; pawns always count.
    if (figure == BLACK_PAWN) ++material;
    else if (!position.IsBlackFigurePinned(file, rank) && !IsBlackFigureWalledIn(position, file, rank))
      material += FigureValue(figure);
  }
  return material;
}

uint16_t TChessboard::GetActiveBlackOfficerMaterial(const TChessboard& position) {
  return GetActiveBlackMaterial(position) - position.m_aFigureCounts[FC_BLACK_PAWNS];
}

bool TChessboard::HasBlackStrongCounterplay() {
  const uint8_t* counts = m_aFigureCounts;
  const int whiteHeavy = counts[FC_WHITE_QUEENS] + counts[FC_WHITE_ROOKS];
  const int whiteOfficers = whiteHeavy + counts[FC_WHITE_BISHOPS] + counts[FC_WHITE_KNIGHTS];
  const int blackHeavy = counts[FC_BLACK_QUEENS] + counts[FC_BLACK_ROOKS];
  const int blackOfficers = blackHeavy + counts[FC_BLACK_BISHOPS] + counts[FC_BLACK_KNIGHTS];
  if (whiteOfficers == 1) return true;
  if (whiteOfficers == 2 && (whiteHeavy == 0 || blackOfficers + (blackHeavy >= 2) >= 4)) return true;
  if ((m_SpecialHeuristics & SH_KEEPKINGONTHEEDGE) && blackOfficers &&
      CountSquares(FiguresWithBits(BLACK, PAWN) & (RankSquares(0) | RankSquares(1) | RankSquares(2))) >= 3)
    return true;
  if (OfficerMaterial(counts, BLACK) < 11) return false;
  const int active = GetActiveBlackOfficerMaterial(*this);
  if (active < 11 || active < 3 * OfficerMaterial(counts, WHITE) / 2) return false;
  TEmptiedSquare lifted(*this, m_BlackKing.Square());
  return CountBlackKingFlightSquares() >= 3;
}

bool TChessboard::CanWhiteFigureTakePawnKeepingPromotionGuards(int attacker, int pawn) {
  for (TBitboard pawns = FiguresWithBits(BLACK, PAWN) & RankSquares(1) & ~SquareBit(pawn); pawns;) {
    const int other = PopLowestSquare(pawns), promotion = other - 8;
    if (m_Board[promotion] != EMPTY) continue;
    uint8_t guards[32];
    const uint8_t count = ListWhiteAttackersOfSquare<King, SkipPinned, NoXRay>(FileOf(promotion), 0, guards);
    if (count != 1 || guards[0] != attacker) continue;
    TChessboardRestorer restorer(this);
    PlayMoveInPlace(TMove{TSquare(attacker), TSquare(pawn), 0, 0});
    if (!IsSquareAttackedByWhite(FileOf(promotion), 0) && m_BlackKingChecker == CHECKER_NONE) return false;
  }
  return true;
}

// The pawn on (file, rank), or a square it would take on, with Black to
// move: a capture that promotes, or from whose square the pawn stays a
// threat, and that White cannot answer by taking back, decides at once.
bool TChessboard::HasBlackPawnWinningCapture(int file, int rank) {
  const int pawn = MakeSquare(file, rank);
  for (const int side : {-1, +1}) {
    if (!IsOnBoard(file + side, rank - 1)) continue;
    const int capture = MakeSquare(file + side, rank - 1);
    if (!IsWhite(m_Board[capture])) continue;
    if (rank != 1 && EvaluateBlackPawnThreat(file + side, rank - 1) == PAWN_HELD) continue;
    TEmptiedSquare lifted(*this, pawn);
    if (!IsSquareAttackedByWhiteByRays(file + side, rank - 1)) return true;
  }
  return false;
}

// With White to move: the king or a pawn takes it, or a figure does unless
// the pawn is defended or near its king. PAWN_THREAT when White has no
// capture to weigh.
uint8_t TChessboard::JudgeWhiteCaptureOfBlackPawn(int file, int rank) {
  const int pawn = MakeSquare(file, rank);
  if (SquareDistance(m_WhiteKing.Square(), pawn) <= 1) {
    TEmptiedSquare lifted(*this, m_WhiteKing.Square());
    if (!IsSquareAttackedByBlack(file, rank)) return PAWN_HELD;
  }
  if (IsSquareAttackedByUnpinnedWhitePawn(file, rank)) return PAWN_HELD;
  uint8_t attacker;
  if (!FindWhiteAttackerOfSquare<NoKing, MarkPinned>(file, rank, attacker) || attacker >= ATTACKER_PINNED)
    return PAWN_THREAT;
  const int whiteOfficers = m_aFigureCounts[FC_WHITE_QUEENS] + m_aFigureCounts[FC_WHITE_ROOKS] +
                            m_aFigureCounts[FC_WHITE_BISHOPS] + m_aFigureCounts[FC_WHITE_KNIGHTS];
  if (m_Board[pawn] != BLACK_PAWN || whiteOfficers != 1) return PAWN_HELD;
  // White's only officer leaves its post to take: a defended pawn stays doubtful.
  if (rank < 6 && m_aFigureCounts[FC_BLACK_PAWNS])
    for (const int side : {-1, +1}) {
      if (!IsOnBoard(file + side, rank + 1)) continue;
      const int defender = MakeSquare(file + side, rank + 1);
      if (m_Board[defender] == BLACK_PAWN && !IsFigurePinnedForMove<BLACK>(defender, pawn)) return PAWN_DOUBTFUL;
    }
  if (SquareDistance(m_BlackKing.Square(), pawn) > 1 && CanWhiteFigureTakePawnKeepingPromotionGuards(attacker, pawn))
    return PAWN_HELD;
  return PAWN_DOUBTFUL;
}

namespace {

// A white figure on the promotion square in front of a second-rank pawn:
// Black may take it and promote unless White holds the square otherwise.
uint8_t JudgeBlockedPromotionSquare(TChessboard& position, int file, int pawnRank, bool bCounterplay) {
  const int promotion = MakeSquare(file, 0), pawn = MakeSquare(file, pawnRank);
  const int blackKing = position.m_BlackKing.Square();
  if (pawnRank != 1 || !bCounterplay) return PAWN_HELD;
  if (position.IsSquareAttackedByWhite(file, 0)) return PAWN_HELD;
  if (!position.IsSquareAttackedByBlackExceptKing(file, 0) && SquareDistance(blackKing, promotion) != 1)
    return PAWN_HELD;
  if (SquareDistance(blackKing, pawn) != 1 && !position.IsSquareAttackedByBlackExceptKing(file, pawnRank) &&
      position.IsSquareAttackedByWhite(file, pawnRank))
    return PAWN_HELD;
  TMove controls[TChessboard::MAX_SIDE_GUARD_MOVES];
  const uint8_t count = position.ListWhiteMovesControllingSquare(file, 0, controls);
  for (int i = 0; i < count; ++i)
    if (controls[i].m_From != promotion) return PAWN_HELD;
  return PAWN_DOUBTFUL;
}

}  // namespace

// Down the pawn's file: the first square that stops it decides; a square
// White covers while Black has counterplay only makes the case doubtful.
// With a flag byte, a stop by a lone white officer that has no company below
// it is flagged: the officer may be lured away.
uint8_t TChessboard::WalkBlackPawnPath(int file, int rank, uint8_t result, uint8_t* pFlag) {
  const bool bCounterplay = HasBlackStrongCounterplay();
  const int whiteKing = m_WhiteKing.Square(), blackKing = m_BlackKing.Square();
  for (int y = rank - 1; y >= 0; --y) {
    const int square = MakeSquare(file, y);
    const TFigureCode figure = m_Board[square];
    if (figure == BLACK_PAWN) return PAWN_HELD;
    if (IsWhite(figure)) {
      if (y == 0 && JudgeBlockedPromotionSquare(*this, file, rank, bCounterplay) == PAWN_DOUBTFUL) return PAWN_DOUBTFUL;
      if (bCounterplay && IsOfficerKind(KindOf(figure)))
        FlagLoneOfficerStop(*this, file, y, pFlag, !IsSquareAttackedByWhite(file, y));
      return PAWN_HELD;
    }
    uint8_t attackers[32];
    uint8_t count;
    if (bCounterplay) {
      count = ListWhiteAttackersOfSquare<NoKing, SkipPinned, NoXRay>(file, y, attackers);
    } else {
      count = FindWhiteAttackerOfSquare<NoKing, SkipPinned>(file, y, attackers[0]);
    }
    if (count) {
      if (!bCounterplay) return PAWN_HELD;
      for (int i = 0; i < count; ++i)
        if (m_Board[attackers[i]] == WHITE_PAWN) return PAWN_HELD;
      if (!IsSquareAttackedByBlackExceptKing(file, y)) {
        if (count > 1) return PAWN_HELD;
        if (SquareDistance(blackKing, square) != 1 || SquareDistance(whiteKing, square) <= 1) {
          FlagLoneOfficerStop(*this, file, y, pFlag, true);
          return PAWN_HELD;
        }
      }
      result = PAWN_DOUBTFUL;
    }
    if (SquareDistance(whiteKing, square) == 1 && !IsSquareAttackedByBlack(file, y)) return PAWN_HELD;
  }
  return result;
}

uint8_t TChessboard::EvaluateBlackPawnThreat(int file, int rank) {
  uint8_t result = PAWN_THREAT;
  if (m_nMoves & 1) {
    result = JudgeWhiteCaptureOfBlackPawn(file, rank);
    if (result == PAWN_HELD) return result;
  } else if (HasBlackPawnWinningCapture(file, rank)) {
    return PAWN_THREAT;
  }
  return WalkBlackPawnPath(file, rank, result);
}

// A second black pawn about to queen: the most advanced pawn off the file
// stands on the first three ranks, and a pawn of the third rank may take
// into a neighbouring file whose queening square a black figure already
// supports, so White cannot stop it by blocking alone.
bool TChessboard::HasBlackPawnPromotionThreat(int square) const {
  const TBitboard pawns = FiguresWithBits(BLACK, PAWN);
  const TBitboard offFile = pawns & ~FileSquares(FileOf(square));
  if (!offFile || RankOf(LowestSquare(offFile)) >= 3) return false;
  for (TBitboard thirdRank = pawns & RankSquares(2); thirdRank;) {
    const int file = FileOf(PopLowestSquare(thirdRank));
    for (const int beside : {file - 1, file + 1}) {
      uint8_t supporter;
      if (IsOnBoard(beside, 0) && FindBlackAttackerOfSquare<NoKing, MarkPinned>(beside, 0, supporter)) return true;
    }
  }
  return false;
}

bool TChessboard::HasBlackPawnLegalMove(int square) {
  // Pushes onto empty squares and captures of white figures are all the
  // generator gives a pawn; the filter keeps those that leave the king safe.
  TMove moves[MAX_SIDE_MOVES];
  return FilterLegalBlackMoves(moves, GenerateBlackFigureMoves(square, moves)) > 0;
}
