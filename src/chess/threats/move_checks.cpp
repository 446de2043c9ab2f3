// Checks given by a move before it is played: directly from the target
// square, by a line opened behind the from square, by the castling rook, and
// by the lines an en-passant capture opens; whether a white move exposes the
// white king; the white king's steps that unmask a line; and whether one white
// figure can take part in a check. One body serves both colours: Side is the
// side that moves and checks.

#include <cassert>

#include "board/chessboard.h"
#include "board/record/figure_guards.h"
#include "board/squares/geometry.h"

namespace {

template <uint8_t Side>
int KingSquareOf(const TChessboard& position) {
  return Side == WHITE ? position.m_WhiteKing.Square() : position.m_BlackKing.Square();
}

}  // namespace

// Checks from a square and through a square.

template <uint8_t Side>
bool TChessboard::DoesFigureCheckFrom(uint8_t kind, int square, int vacated) const {
  const int king = KingSquareOf<Opponent(Side)>(*this);
  // The figure stands on its new square; the square it left no longer blocks.
  const TBitboard occupied = (m_bbOccupied & ~SquareBit(vacated)) | SquareBit(square);
  switch (kind) {
    case PAWN: return HasSquare(g_abbPawnAttacks[ColourIndex(Side)][square], king);
    case KNIGHT: return HasSquare(g_abbKnightAttacks[square], king);
    case BISHOP: return HasSquare(BishopAttacks(square, occupied), king);
    case ROOK: return HasSquare(RookAttacks(square, occupied), king);
    case QUEEN: return HasSquare(QueenAttacks(square, occupied), king);
    default: return false;
  }
}

template <uint8_t Side>
bool TChessboard::DoesLeavingSquareUncoverCheck(int from, int to) const {
  const int king = KingSquareOf<Opponent(Side)>(*this);
  // A figure moving along the line keeps it shut.
  return FindLineFigureBehind(Side, from, king) != NO_SQUARE && !HasSquare(LineThrough(from, king), to);
}

template <uint8_t Side>
bool TChessboard::DoesCastlingGiveCheck(int from, int to) const {
  // Only the rook can check: on its new square, with the king beside it and
  // the king's and the rook's old squares empty.
  const int rookTo = (from + to) / 2, rookFrom = to > from ? from + 3 : from - 4;
  const TBitboard occupied =
      (m_bbOccupied & ~SquareBit(from) & ~SquareBit(rookFrom)) | SquareBit(to) | SquareBit(rookTo);
  return HasSquare(RookAttacks(rookTo, occupied), KingSquareOf<Opponent(Side)>(*this));
}

template <uint8_t Side>
bool TChessboard::DoesPromotionGiveCheckOf(const TMove& move) const {
  const uint8_t kind = move.PromotedKind() ? move.PromotedKind() : QUEEN;
  return DoesFigureCheckFrom<Side>(kind, move.m_To, move.m_From) ||
         DoesLeavingSquareUncoverCheck<Side>(move.m_From, move.m_To);
}

template <uint8_t Side>
bool TChessboard::DoesEnPassantGiveCheckOf(const TMove& move) {
  if (DoesFigureCheckFrom<Side>(PAWN, move.m_To, move.m_From)) return true;
  const int lineFigures = m_aFigureCounts[CountIndex(Side, FC_WHITE_QUEENS)] +
                          m_aFigureCounts[CountIndex(Side, FC_WHITE_ROOKS)] +
                          m_aFigureCounts[CountIndex(Side, FC_WHITE_BISHOPS)];
  if (!lineFigures) return false;
  return Side == WHITE ? DoesWhiteEnPassantDiscoverCheck(move) : DoesBlackEnPassantDiscoverCheck(move);
}

template <uint8_t Side>
bool TChessboard::DoesMoveGiveCheckOf(const TMove& move) {
  const int from = move.m_From, to = move.m_To;
  const uint8_t kind = KindOf(m_Board[from]);
  if (kind == KING && FileDistance(from, to) == 2) return DoesCastlingGiveCheck<Side>(from, to);
  if (kind == PAWN) {
    if (RankOf(to) == (Side == WHITE ? 7 : 0)) return DoesPromotionGiveCheckOf<Side>(move);
    if (FileOf(from) != FileOf(to) && m_Board[to] == EMPTY) return DoesEnPassantGiveCheckOf<Side>(move);
  }
  return DoesFigureCheckFrom<Side>(kind, to, from) || DoesLeavingSquareUncoverCheck<Side>(from, to);
}

template bool TChessboard::DoesFigureCheckFrom<WHITE>(uint8_t, int, int) const;
template bool TChessboard::DoesFigureCheckFrom<BLACK>(uint8_t, int, int) const;
template bool TChessboard::DoesLeavingSquareUncoverCheck<WHITE>(int, int) const;
template bool TChessboard::DoesLeavingSquareUncoverCheck<BLACK>(int, int) const;
template bool TChessboard::DoesCastlingGiveCheck<WHITE>(int, int) const;
template bool TChessboard::DoesCastlingGiveCheck<BLACK>(int, int) const;

bool TChessboard::DoesWhiteMoveGiveCheck(const TMove& move) { return DoesMoveGiveCheckOf<WHITE>(move); }
bool TChessboard::DoesBlackMoveGiveCheck(const TMove& move) { return DoesMoveGiveCheckOf<BLACK>(move); }
bool TChessboard::DoesWhiteEnPassantGiveCheck(const TMove& move) { return DoesEnPassantGiveCheckOf<WHITE>(move); }
bool TChessboard::DoesBlackEnPassantGiveCheck(const TMove& move) { return DoesEnPassantGiveCheckOf<BLACK>(move); }
bool TChessboard::DoesWhitePromotionGiveCheck(const TMove& move) const { return DoesPromotionGiveCheckOf<WHITE>(move); }
bool TChessboard::DoesBlackPromotionGiveCheck(const TMove& move) const { return DoesPromotionGiveCheckOf<BLACK>(move); }

bool TChessboard::DoesWhiteMoveDiscoverCheck(const TMove& move) {
  const int from = move.m_From, to = move.m_To;
  const TFigureCode figure = m_Board[from];
  if (figure == WHITE_PAWN && FileOf(from) != FileOf(to) && m_Board[to] == EMPTY)
    return DoesWhiteEnPassantDiscoverCheck(move);
  // The castling king leaves along its rank; the rook's check is its own.
  if (figure == WHITE_KING && FileDistance(from, to) == 2) return false;
  return DoesLeavingSquareUncoverCheck<WHITE>(from, to);
}

// The mover's own king.

bool TChessboard::DoesWhiteMoveExposeKing(const TMove& move) {
  const int from = move.m_From, to = move.m_To;
  const TFigureCode figure = m_Board[from];
  if (figure == WHITE_KING) {
    if (FileDistance(from, to) == 2)
      return m_WhiteKingChecker != CHECKER_NONE || IsCastlingPathAttackedBy<BLACK>(from, to);
    TLiftedFigure lifted(*this, static_cast<TSquare>(from));
    return IsSquareAttackedByBlack(FileOf(to), RankOf(to));
  }
  if (m_WhiteKingChecker != CHECKER_NONE) return !IsLegalWhenInCheck<WHITE>(move);
  if (figure == WHITE_PAWN && FileOf(from) != FileOf(to) && m_Board[to] == EMPTY) return IsWhiteEnPassantIllegal(move);
  return IsFigurePinnedForMove<WHITE>(from, to);
}

uint8_t TChessboard::ListWhiteKingStepsUnmaskingLine(int file, int rank, TMove* pMoves) {
  const int checker = MakeSquare(file, rank), king = m_WhiteKing.Square();
  if (FindLineFigureBehind(WHITE, king, checker) == NO_SQUARE) return 0;
  const TBitboard line = LineThrough(king, checker);
  TMove* out = pMoves;
  TLiftedFigure lifted(*this, static_cast<TSquare>(king));
  for (int fileStep = -1; fileStep <= 1; ++fileStep)
    for (int rankStep = -1; rankStep <= 1; ++rankStep) {
      const int toFile = m_WhiteKing.m_File + fileStep, toRank = m_WhiteKing.m_Rank + rankStep;
      if (!IsOnBoard(toFile, toRank)) continue;
      const int to = MakeSquare(toFile, toRank);
      if (HasSquare(line, to) || IsWhite(m_Board[to]) || IsSquareAttackedByBlack(toFile, toRank)) continue;
      WriteMove(out, king, to);
    }
  return static_cast<uint8_t>(out - pMoves);
}

// Check potential of one white figure.

bool TChessboard::CanWhiteFigureGiveCheck(int square) {
  if (!(m_nMoves & 1)) {
    // Black to move passes first; in check it cannot, and no caller asks then.
    assert(m_BlackKingChecker == CHECKER_NONE);
    if (m_BlackKingChecker != CHECKER_NONE) return false;
    return PlayBlackPassOnNextPly().CanWhiteFigureGiveCheck(square);
  }
  TMove moves[MAX_SIDE_MOVES];
  const uint8_t count = GenerateWhiteFigureMoves(square, moves);
  for (int i = 0; i < count; ++i) {
    if (!DoesWhiteMoveGiveCheck(moves[i])) continue;
    TChessboard& child = CopyToNextPly();
    if (child.MakeWhiteMove(moves[i]) == MM_MADE && child.m_BlackKingChecker != CHECKER_NONE) return true;
  }

  // Uncovered by the one white figure between this line figure and the king.
  const TFigureCode figure = m_Board[square];
  const int king = m_BlackKing.Square();
  const bool straight = FileOf(square) == FileOf(king) || RankOf(square) == RankOf(king);
  const bool aimed =
      IsWhite(figure) && ((straight && (figure & ROOK)) || (ShareDiagonal(square, king) && (figure & BISHOP)));
  const TBitboard between = Between(square, king) & m_bbOccupied;
  if (!aimed || CountSquares(between) != 1) return false;
  const int screen = LowestSquare(between);
  const TFigureCode code = m_Board[screen];
  if (!IsWhite(code) || !HasWhiteFigureLegalMove(screen)) return false;
  if (code == WHITE_PAWN) {
    if (FileOf(screen) != FileOf(king)) return true;
    // On the king's file its pushes stay on the line: only a capture leaves it.
    for (int side : {-1, +1}) {
      const int toFile = FileOf(screen) + side;
      if (toFile < 0 || toFile > 7) continue;
      const int target = screen + 8 + side;
      if (IsBlack(m_Board[target]) && !IsFigurePinnedForMove<WHITE>(screen, target)) return true;
    }
    return false;
  }
  if (code == WHITE_KING) {
    const TBitboard line = LineThrough(screen, king);
    TLiftedFigure lifted(*this, static_cast<TSquare>(screen));
    for (TBitboard steps = g_abbKingAttacks[screen] & ~line; steps;) {
      const int to = PopLowestSquare(steps);
      if (!IsWhite(m_Board[to]) && !IsSquareAttackedByBlack(FileOf(to), RankOf(to))) return true;
    }
    return false;
  }
  return true;
}
