// White's moves onto one square, captures and quiet moves alike, and the
// figures that can step between the white king and a distant checker.
//
// A check restricts the moves onto a square to those that answer it there:
// taking the checker, blocking its line, or taking a checking pawn en passant
// onto the square behind it; otherwise only the king's own step is left.

#include <cassert>
#include <initializer_list>

#include "board/chessboard.h"
#include "board/squares/geometry.h"

namespace {

// Diagonals down-left, up-left, down-right, up-right; then the rank to the
// left and right, the file down and up: the order the moves are listed in.
constexpr int8_t kDiagonalsToSquare[4][2] = {{-1, -1}, {-1, +1}, {+1, -1}, {+1, +1}};
constexpr int8_t kLinesToSquare[4][2] = {{-1, 0}, {+1, 0}, {0, -1}, {0, +1}};

}  // namespace

template <bool bLegal>
uint8_t TChessboard::GenerateWhiteMovesToSquare(int target, TMove* pMoves) {
  TMove* out = pMoves;
  const int file = FileOf(target), rank = RankOf(target);
  const int king = m_WhiteKing.Square(), checker = m_WhiteKingChecker;
  // A figure's move passes unless the legal form finds it pinned.
  auto unpinned = [&](int from) { return !bLegal || !IsFigurePinnedForMove<WHITE>(from, target); };
  auto writeKingStep = [&] {
    if (bLegal ? CanWhiteKingTakeOn(target) : SquareDistance(king, target) == 1) WriteMove(out, king, target);
    assert(out - pMoves <= MAX_WHITE_MOVES_ONTO_SQUARE);
    return static_cast<uint8_t>(out - pMoves);
  };
  // En passant onto the empty square behind a black pawn that has just
  // double-stepped, by the pawn on the lower file first.
  auto writeEnPassant = [&] {
    if (rank != 5 || m_Board[target] != EMPTY || !IsBlackPawnJustDoubleStepped(target - 8)) return;
    for (int side : {-1, +1}) {
      const int from = target - 8 + side;
      if (file + side < 0 || file + side > 7 || m_Board[from] != WHITE_PAWN) continue;
      const TMove capture{static_cast<TSquare>(from), static_cast<TSquare>(target), 0, 0};
      if (!bLegal || !IsWhiteEnPassantIllegal(capture)) WriteMove(out, from, target);
    }
  };

  if (checker != CHECKER_NONE && checker != target) {
    const bool single = checker != CHECKER_DOUBLE;
    if (!single || !IsSquareBetween(target, king, checker)) {
      // Taking a checking pawn en passant answers the check on the square behind it.
      if (single && checker + 8 == target) writeEnPassant();
      return writeKingStep();
    }
  }

  if (m_aFigureCounts[FC_WHITE_KNIGHTS])
    for (TBitboard knights = g_abbKnightAttacks[target] & FiguresWithBits(WHITE, KNIGHT); knights;) {
      const int knight = PopLowestSquare(knights);
      if (!bLegal || !IsWhiteFigurePinned(FileOf(knight), RankOf(knight))) WriteMove(out, knight, target);
    }

  const int queens = m_aFigureCounts[FC_WHITE_QUEENS], rooks = m_aFigureCounts[FC_WHITE_ROOKS];
  const int bishops = m_aFigureCounts[FC_WHITE_BISHOPS];
  if (m_bFigureListsValid) {
    auto writeIfReaching = [&](int figure, uint8_t kindBits) {
      if (DoesLineFigureReach(figure, target, kindBits) && unpinned(figure)) WriteMove(out, figure, target);
    };
    if (queens) writeIfReaching(m_WhiteQueen, QUEEN);
    for (int slot = 0; slot < 2 && slot < bishops; ++slot) writeIfReaching(m_aWhiteBishops[slot], BISHOP);
    for (int slot = 0; slot < 2 && slot < rooks; ++slot) writeIfReaching(m_aWhiteRooks[slot], ROOK);
  } else {
    auto scan = [&](const int8_t(&rays)[4][2], uint8_t kindBit) {
      for (const auto& ray : rays) {
        const TSquare first = FirstFigureOnRay(file, rank, ray[0], ray[1]);
        if (first != NO_SQUARE && HasAllBits(m_Board[first], WHITE | kindBit) && unpinned(first))
          WriteMove(out, first, target);
      }
    };
    if (queens + bishops) scan(kDiagonalsToSquare, BISHOP);
    if (queens + rooks) scan(kLinesToSquare, ROOK);
  }

  if (m_aFigureCounts[FC_WHITE_PAWNS] && rank >= 2) {
    if (m_Board[target] == EMPTY) {
      if (m_Board[target - 8] == WHITE_PAWN) {
        if (unpinned(target - 8)) WritePawnMove(out, target - 8, target, rank == 7);
      } else if (rank == 3 && m_Board[target - 8] == EMPTY && m_Board[target - 16] == WHITE_PAWN &&
                 unpinned(target - 16)) {
        WriteMove(out, target - 16, target);
      }
      writeEnPassant();
    } else if (IsBlack(m_Board[target])) {
      if (file > 0 && m_Board[target - 9] == WHITE_PAWN && unpinned(target - 9))
        WritePawnMove(out, target - 9, target, rank == 7);
      if (file < 7 && m_Board[target - 7] == WHITE_PAWN && unpinned(target - 7))
        WritePawnMove(out, target - 7, target, rank == 7);
    }
  }
  return writeKingStep();
}

uint8_t TChessboard::GenerateLegalWhiteMovesToSquare(int target, TMove* pMoves) {
  return GenerateWhiteMovesToSquare<true>(target, pMoves);
}

uint8_t TChessboard::GeneratePseudoLegalWhiteMovesToSquare(int target, TMove* pMoves) {
  return GenerateWhiteMovesToSquare<false>(target, pMoves);
}

// White's takers of a square: one move for each white figure that attacks
// it, as a recapture on the square of Black's last move is looked for.

uint8_t TChessboard::GenerateWhiteMovesOntoSquare(TSquare target, TMove* moves) {
  TMove* out = moves;
  const int king = m_WhiteKing.Square(), file = FileOf(target), rank = RankOf(target);
  const uint8_t checker = m_WhiteKingChecker;
  // A check from elsewhere leaves only the king's own step onto the square.
  if (checker != CHECKER_NONE && checker != target) {
    if (SquareDistance(king, target) != 1 || IsSquareAttackedByBlackWithSquareEmptied(file, rank, king)) return 0;
    WriteMove(out, king, target);
    return 1;
  }
  uint8_t attackers[MAX_WHITE_MOVES_ONTO_SQUARE];
  const uint8_t count = ListWhiteAttackersOfSquare<King, SkipPinned, NoXRay>(file, rank, attackers);
  for (uint8_t i = 0; i < count; ++i) {
    const int from = attackers[i];
    // A pawn taking on the last rank is listed once, as a knight: the
    // capture is what counts, not the figure it becomes.
    const bool promotes = m_Board[from] == WHITE_PAWN && rank == 7;
    WriteMove(out, from, target, promotes ? KNIGHT : 0);
  }
  return static_cast<uint8_t>(out - moves);
}

// Interposers.

bool TChessboard::FindWhiteInterposerForSquare(int file, int rank, uint8_t* pFigure) const {
  const int target = MakeSquare(file, rank);
  // Reports the figure unless it is pinned for the move.
  auto report = [&](int from) {
    if (IsFigurePinnedForMove<WHITE>(from, target)) return false;
    pFigure[0] = static_cast<uint8_t>(FileOf(from));
    pFigure[1] = static_cast<uint8_t>(RankOf(from));
    return true;
  };
  if (rank >= 2) {
    if (m_Board[target - 8] == WHITE_PAWN) {
      if (report(target - 8)) return true;
    } else if (rank == 3 && m_Board[target - 8] == EMPTY && m_Board[target - 16] == WHITE_PAWN &&
               report(target - 16)) {
      return true;
    }
  }
  const int knights = m_aFigureCounts[FC_WHITE_KNIGHTS];
  if (knights && m_bFigureListsValid) {
    for (int slot = 0; slot < 2 && slot < knights; ++slot)
      if (IsKnightJump(m_aWhiteKnights[slot], target) && report(m_aWhiteKnights[slot])) return true;
  } else if (knights) {
    for (TBitboard jumpers = g_abbKnightAttacks[target] & FiguresWithBits(WHITE, KNIGHT); jumpers;)
      if (report(PopLowestSquare(jumpers))) return true;
  }
  const int queens = m_aFigureCounts[FC_WHITE_QUEENS], rooks = m_aFigureCounts[FC_WHITE_ROOKS];
  const int bishops = m_aFigureCounts[FC_WHITE_BISHOPS];
  if (m_bFigureListsValid) {
    auto reports = [&](int figure, uint8_t kindBits) {
      return DoesLineFigureReach(figure, target, kindBits) && report(figure);
    };
    if (queens && reports(m_WhiteQueen, QUEEN)) return true;
    for (int slot = 0; slot < 2 && slot < rooks; ++slot)
      if (reports(m_aWhiteRooks[slot], ROOK)) return true;
    for (int slot = 0; slot < 2 && slot < bishops; ++slot)
      if (reports(m_aWhiteBishops[slot], BISHOP)) return true;
    return false;
  }
  auto scan = [&](const int8_t(&rays)[4][2], uint8_t kindBit) {
    for (const auto& ray : rays) {
      const TSquare first = FirstFigureOnRay(file, rank, ray[0], ray[1]);
      if (first != NO_SQUARE && HasAllBits(m_Board[first], WHITE | kindBit) && report(first)) return true;
    }
    return false;
  };
  return (queens + bishops && scan(g_abAttackScanDiagonals, BISHOP)) ||
         (queens + rooks && scan(g_abAttackScanLines, ROOK));
}

bool TChessboard::CanWhiteInterposeAgainstCheck() const {
  const int checker = m_WhiteKingChecker, king = m_WhiteKing.Square();
  // No check, a double check, a contact check or a knight's: nothing to block.
  if (checker >= CHECKER_DOUBLE || SquareDistance(checker, king) == 1 || !ShareLine(checker, king)) return false;
  uint8_t figure[2];
  const int step = StepTowards(king, checker);
  for (int square = king + step; square != checker; square += step)
    if (FindWhiteInterposerForSquare(FileOf(square), RankOf(square), figure)) return true;
  return false;
}

bool TChessboard::CanWhiteParryCheckByCaptureOrBlock() const {
  const int checker = m_WhiteKingChecker, king = m_WhiteKing.Square();
  if (checker >= CHECKER_DOUBLE) return false;
  // The king beside the checker counts as a capturer even where Black guards
  // the square: a verdict of checkmate must never rest on that case. A
  // checking pawn always stands there, so en passant needs no test of its own.
  if (SquareDistance(king, checker) == 1) return true;
  uint8_t attackers[64];  // (file, rank) pairs of every white figure but the king
  uint64_t count = 0;
  FindWhiteCheckersOfSquare(FileOf(checker), RankOf(checker), attackers, &count);
  for (uint64_t i = 0; i < count; ++i)
    if (!IsFigurePinnedForMove<WHITE>(MakeSquare(attackers[2 * i], attackers[2 * i + 1]), checker)) return true;
  return CanWhiteInterposeAgainstCheck();
}
