// White's captures: those of one white figure, the pawn's captures of a
// checking figure, those onto one square and those onto one square that give
// check.
//
// The generators write from, to and promotion and leave the priority byte as
// found. Their orders are fixed, because the search tries the moves first to
// last: the unchecked generators onto a square promote to queen, knight, rook,
// bishop, the legal ones and the figure generators to queen, rook, bishop,
// knight. The checking captures onto a square come last.

#include <cassert>
#include <initializer_list>

#include "board/chessboard.h"
#include "board/squares/geometry.h"

namespace {

// The knight jumps of the capture generator of one knight, as (file, rank) steps.
constexpr int8_t kKnightCaptureJumps[8][2] = {{-1, -2}, {-1, +2}, {-2, -1}, {-2, +1},
                                              {+1, -2}, {+1, +2}, {+2, -1}, {+2, +1}};

// The unchecked generators onto a square: a pawn capture onto the eighth rank
// as its four promotions, queen, knight, rook, bishop.
void WriteUncheckedPawnCapture(TMove*& out, int from, int to) {
  if (RankOf(to) != 7) return WriteMove(out, from, to);
  for (uint8_t kind : {QUEEN, KNIGHT, ROOK, BISHOP}) WriteMove(out, from, to, kind);
}

}  // namespace

// Captures of one white figure.

uint8_t TChessboard::GenerateWhitePawnCaptures(int file, int rank, TMove* pMoves) const {
  if (m_WhiteKingChecker != CHECKER_NONE) return ListWhitePawnCapturesOfChecker(file, rank, pMoves);
  TMove* out = pMoves;
  const int from = MakeSquare(file, rank);
  for (int side : {-1, +1})
    if (IsOnBoard(file + side, rank + 1) && IsBlack(m_Board[from + 8 + side]))
      WritePawnMove(out, from, from + 8 + side, rank == 6);
  for (int side : {-1, +1})
    if (rank == 4 && file + side >= 0 && file + side <= 7 && IsBlackPawnJustDoubleStepped(from + side))
      WriteMove(out, from, from + 8 + side);
  return static_cast<uint8_t>(out - pMoves);
}

uint8_t TChessboard::GenerateWhiteRookLineCaptures(int square, TMove* pMoves) const {
  TMove* out = pMoves;
  for (const auto& step : g_abOrthogonalSteps) {
    const TSquare first = FirstFigureOnRay(FileOf(square), RankOf(square), step[0], step[1]);
    if (first != NO_SQUARE && IsBlack(m_Board[first])) WriteMove(out, square, first);
  }
  return static_cast<uint8_t>(out - pMoves);
}

uint8_t TChessboard::GenerateWhiteBishopLineCaptures(int square, TMove* pMoves) const {
  TMove* out = pMoves;
  for (const auto& step : g_abDiagonalSteps) {
    const TSquare first = FirstFigureOnRay(FileOf(square), RankOf(square), step[0], step[1]);
    if (first != NO_SQUARE && IsBlack(m_Board[first])) WriteMove(out, square, first);
  }
  return static_cast<uint8_t>(out - pMoves);
}

uint8_t TChessboard::GenerateWhiteKnightCaptures(int file, int rank, TMove* pMoves) const {
  TMove* out = pMoves;
  for (const auto& jump : kKnightCaptureJumps) {
    const int toFile = file + jump[0], toRank = rank + jump[1];
    if (IsOnBoard(toFile, toRank) && IsBlack(m_Board[MakeSquare(toFile, toRank)]))
      WriteMove(out, MakeSquare(file, rank), MakeSquare(toFile, toRank));
  }
  return static_cast<uint8_t>(out - pMoves);
}

uint8_t TChessboard::GenerateWhiteFigureCaptures(int square, TMove* pMoves) const {
  const int file = FileOf(square), rank = RankOf(square);
  switch (m_Board[square]) {
    case WHITE_KING: return GenerateWhiteKingCaptures(file, rank, pMoves);
    case WHITE_PAWN: return GenerateWhitePawnCaptures(file, rank, pMoves);
    case WHITE_BISHOP: return GenerateWhiteBishopLineCaptures(square, pMoves);
    case WHITE_ROOK: return GenerateWhiteRookLineCaptures(square, pMoves);
    case WHITE_QUEEN: {
      const uint8_t straight = GenerateWhiteRookLineCaptures(square, pMoves);
      return static_cast<uint8_t>(straight + GenerateWhiteBishopLineCaptures(square, pMoves + straight));
    }
    case WHITE_KNIGHT: return GenerateWhiteKnightCaptures(file, rank, pMoves);
    default: return 0;
  }
}

uint8_t TChessboard::ListWhitePawnCapturesOfChecker(int file, int rank, TMove* pMoves) const {
  const int checker = m_WhiteKingChecker;
  if (checker >= CHECKER_DOUBLE) return 0;
  TMove* out = pMoves;
  const int pawn = MakeSquare(file, rank);
  if (RankOf(checker) == rank + 1 && LineDistance(FileOf(checker), file) == 1 &&
      !IsFigurePinnedForMove<WHITE>(pawn, checker))
    WritePawnMove(out, pawn, checker, rank == 6);
  // A checking pawn that has just double-stepped beside the pawn: taken en
  // passant unless the capture opens a line onto the white king.
  if (rank == 4 && RankOf(checker) == 4 && LineDistance(FileOf(checker), file) == 1 &&
      IsBlackPawnJustDoubleStepped(checker)) {
    const TMove capture{static_cast<TSquare>(pawn), static_cast<TSquare>(checker + 8), 0, 0};
    if (!IsWhiteEnPassantIllegal(capture)) WriteMove(out, pawn, checker + 8);
  }
  return static_cast<uint8_t>(out - pMoves);
}

bool TChessboard::IsBlackPawnJustDoubleStepped(int square) const {
  return RankOf(square) == 4 && m_Board[square] == BLACK_PAWN && m_pParent && m_LastMove.m_To == square &&
         m_LastMove.m_From == square + 16;
}

// White's captures onto one square.

template <TCaptureSource S>
uint8_t TChessboard::GenerateWhiteCapturesOnSquare(TMove* pMoves, int target) {
  constexpr bool unchecked = S == TCaptureSource::PieceLists || S == TCaptureSource::RayScan;
  TMove* out = pMoves;
  const int file = FileOf(target), rank = RankOf(target);
  const int king = m_WhiteKing.Square();
  // The king last: next to the square, and for a legal capture unguarded there.
  auto writeKingLast = [&] {
    if (S == TCaptureSource::Legal ? CanWhiteKingTakeOn(target) : SquareDistance(king, target) <= 1)
      WriteMove(out, king, target);
    assert(out - pMoves <= MAX_WHITE_MOVES_ONTO_SQUARE);
    return static_cast<uint8_t>(out - pMoves);
  };
  // In check from elsewhere, or from two figures, only the king takes.
  if (S == TCaptureSource::Legal && m_WhiteKingChecker != CHECKER_NONE && m_WhiteKingChecker != target)
    return writeKingLast();

  auto writeEnPassant = [&] {
    if (!IsBlackPawnJustDoubleStepped(target)) return;
    for (int side : {-1, +1}) {
      if (file + side < 0 || file + side > 7 || m_Board[target + side] != WHITE_PAWN) continue;
      const TMove capture{static_cast<TSquare>(target + side), static_cast<TSquare>(target + 8), 0, 0};
      if (unchecked || !IsWhiteEnPassantIllegal(capture)) WriteMove(out, target + side, target + 8);
    }
  };

  if constexpr (unchecked) {
    if (m_aFigureCounts[FC_WHITE_PAWNS] && rank >= 2) {
      if (file > 0 && m_Board[target - 9] == WHITE_PAWN) WriteUncheckedPawnCapture(out, target - 9, target);
      if (file < 7 && m_Board[target - 7] == WHITE_PAWN) WriteUncheckedPawnCapture(out, target - 7, target);
      writeEnPassant();
    }
    const int queens = m_aFigureCounts[FC_WHITE_QUEENS], rooks = m_aFigureCounts[FC_WHITE_ROOKS];
    const int bishops = m_aFigureCounts[FC_WHITE_BISHOPS], knights = m_aFigureCounts[FC_WHITE_KNIGHTS];
    if constexpr (S == TCaptureSource::PieceLists) {
      for (int slot = 0; slot < 2 && slot < knights; ++slot)
        if (IsKnightJump(m_aWhiteKnights[slot], target)) WriteMove(out, m_aWhiteKnights[slot], target);
      if (queens && DoesLineFigureReach(m_WhiteQueen, target, QUEEN)) WriteMove(out, m_WhiteQueen, target);
      for (int slot = 0; slot < 2 && slot < rooks; ++slot)
        if (DoesLineFigureReach(m_aWhiteRooks[slot], target, ROOK)) WriteMove(out, m_aWhiteRooks[slot], target);
      for (int slot = 0; slot < 2 && slot < bishops; ++slot)
        if (DoesLineFigureReach(m_aWhiteBishops[slot], target, BISHOP)) WriteMove(out, m_aWhiteBishops[slot], target);
    } else {
      if (knights)
        for (TBitboard found = g_abbKnightAttacks[target] & FiguresWithBits(WHITE, KNIGHT); found;)
          WriteMove(out, PopLowestSquare(found), target);
      // Diagonals up-right, down-right, down-left, up-left; then the rank to
      // the right and left, the file up and down.
      constexpr int8_t diagonals[4][2] = {{+1, +1}, {+1, -1}, {-1, -1}, {-1, +1}};
      constexpr int8_t lines[4][2] = {{+1, 0}, {-1, 0}, {0, +1}, {0, -1}};
      auto scan = [&](const int8_t(&rays)[4][2], uint8_t kindBit) {
        for (const auto& ray : rays) {
          const TSquare first = FirstFigureOnRay(file, rank, ray[0], ray[1]);
          if (first != NO_SQUARE && HasAllBits(m_Board[first], WHITE | kindBit)) WriteMove(out, first, target);
        }
      };
      if (queens + bishops) scan(diagonals, BISHOP);
      if (queens + rooks) scan(lines, ROOK);
    }
  } else {
    uint8_t attackers[MAX_SAFE_CAPTURERS];
    const uint8_t count = ListWhiteAttackersOfSquare<NoKing, SkipPinned, NoXRay>(file, rank, attackers);
    for (int i = 0; i < count; ++i) {
      const int from = attackers[i];
      if (m_Board[from] != WHITE_PAWN) WriteMove(out, from, target);
      else if constexpr (S == TCaptureSource::Legal) WritePawnMove(out, from, target, rank == 7);
      else WriteUncheckedPawnCapture(out, from, target);
    }
    writeEnPassant();
  }
  return writeKingLast();
}

template uint8_t TChessboard::GenerateWhiteCapturesOnSquare<TCaptureSource::PieceLists>(TMove*, int);
template uint8_t TChessboard::GenerateWhiteCapturesOnSquare<TCaptureSource::RayScan>(TMove*, int);
template uint8_t TChessboard::GenerateWhiteCapturesOnSquare<TCaptureSource::AttackerList>(TMove*, int);
template uint8_t TChessboard::GenerateWhiteCapturesOnSquare<TCaptureSource::Legal>(TMove*, int);

// White's captures onto one square that give check.

uint8_t TChessboard::ListWhiteCheckingCapturesOnSquare(int square, TMove* pMoves) {
  TMove* out = pMoves;
  const int file = FileOf(square), rank = RankOf(square);
  const int whiteKing = m_WhiteKing.Square(), blackKing = m_BlackKing.Square();
  auto writeIfChecking = [&](int from, uint8_t kind) {
    const TMove capture{static_cast<TSquare>(from), static_cast<TSquare>(square), kind, 0};
    if (!DoesWhiteMoveGiveCheck(capture)) return false;
    WriteMove(out, from, square, kind);
    return true;
  };
  if (m_WhiteKingChecker != CHECKER_NONE && m_WhiteKingChecker != square) {
    // In check from elsewhere only the king may take (a capture cannot block
    // a check), and only a step off its line to the black king that uncovers
    // a white line figure behind it checks.
    if (FindLineFigureBehind(WHITE, whiteKing, blackKing) == NO_SQUARE ||
        HasSquare(LineThrough(whiteKing, blackKing), square) || !CanWhiteKingTakeOn(square))
      return 0;
    WriteMove(out, whiteKing, square);
    return 1;
  }
  // The king first, when it may take; then the unpinned attackers.
  uint8_t attackers[MAX_SAFE_CAPTURERS];
  uint8_t count = 0;
  if (CanWhiteKingTakeOn(square)) attackers[count++] = static_cast<uint8_t>(whiteKing);
  count += ListWhiteAttackersOfSquare<NoKing, SkipPinned, NoXRay>(file, rank, attackers + count);
  for (int i = 0; i < count; ++i) {
    const int from = attackers[i];
    if (m_Board[from] != WHITE_PAWN || rank != 7) {
      writeIfChecking(from, 0);
      continue;
    }
    // A rook or bishop checks only where the queen would: no queen check, no
    // need to try them. The knight checks on lines of its own.
    if (writeIfChecking(from, QUEEN)) {
      writeIfChecking(from, ROOK);
      writeIfChecking(from, BISHOP);
    }
    writeIfChecking(from, KNIGHT);
  }
  assert(out - pMoves <= MAX_WHITE_MOVES_ONTO_SQUARE);
  return static_cast<uint8_t>(out - pMoves);
}
