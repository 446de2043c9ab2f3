/*
 * Generates moves for single figures into a caller's buffer and returns how many were written.
 * Shared templates per figure kind take the colour as a parameter; thin named functions fix it,
 * and two dispatchers choose by the figure on the square. Apart from castling, which tests the
 * king's path, and white pawns in check, which go to a separate evasion generator, the moves are
 * not tested for leaving the own king attacked. MakeWhiteMoveAs makes that test for White. The
 * code reads the board, the checker fields and the last move, and changes none of them.
 */
#include <initializer_list>

#include "board/board_tables.h"
#include "board/chessboard.h"
#include "board/geometry.h"
#include "board/move_writer.h"
#include "search/search_data.h"

namespace {

// Each pair is a file step and a rank step. The order of the rows is the order in which the moves
// are written.
constexpr int8_t kRookRays[4][2] = {{0, +1}, {0, -1}, {+1, 0}, {-1, 0}};
constexpr int8_t kBishopRays[4][2] = {{+1, +1}, {-1, +1}, {+1, -1}, {-1, -1}};
constexpr int8_t kKnightJumps[8][2] = {{-1, -2}, {-1, +2}, {-2, -1}, {-2, +1},
                                       {+1, -2}, {+1, +2}, {+2, -1}, {+2, +1}};

// A ray stops before a figure of its own colour and on the first opposing one, which is captured.
// A rook on a1 with its own pawn on a4 gets a2 and a3 from the upward ray. The buffer needs room
// for up to 14 moves for rook rays and 13 for bishop rays.
template <uint8_t Colour>
uint8_t GenerateRays(const TFigureCode* board, int square, const int8_t (&rays)[4][2], TMove* pMoves) {
  TMove* out = pMoves;
  for (const auto& ray : rays) {
    for (int file = FileOf(square) + ray[0], rank = RankOf(square) + ray[1]; IsOnBoard(file, rank);
         file += ray[0], rank += ray[1]) {
      int to = MakeSquare(file, rank);
      if (board[to] & Colour) break;
      WriteMove(out, square, to);
      if (board[to] != EMPTY) break;
    }
  }
  return static_cast<uint8_t>(out - pMoves);
}

}  // namespace

template <uint8_t Colour>
uint8_t TChessboard::GenerateRookMovesOf(int square, TMove* pMoves) const {
  return GenerateRays<Colour>(m_Board, square, kRookRays, pMoves);
}

template <uint8_t Colour>
uint8_t TChessboard::GenerateBishopMovesOf(int square, TMove* pMoves) const {
  return GenerateRays<Colour>(m_Board, square, kBishopRays, pMoves);
}

// The white versions are instantiated by the named functions further down. The black ones have no
// use in this source file, so they are instantiated explicitly for callers elsewhere.
template uint8_t TChessboard::GenerateRookMovesOf<BLACK>(int, TMove*) const;
template uint8_t TChessboard::GenerateBishopMovesOf<BLACK>(int, TMove*) const;

template <uint8_t Colour>
uint8_t TChessboard::GenerateKnightMovesOf(int file, int rank, TMove* pMoves) const {
  TMove* out = pMoves;
  for (const auto& jump : kKnightJumps) {
    int toFile = file + jump[0], toRank = rank + jump[1];
    if (IsOnBoard(toFile, toRank) && !(m_Board[MakeSquare(toFile, toRank)] & Colour))
      WriteMove(out, MakeSquare(file, rank), MakeSquare(toFile, toRank));
  }
  return static_cast<uint8_t>(out - pMoves);
}

// Without search data or a registered owner the position is its own owner, and comparing the two
// boards then always succeeds.
const TChessboard& TChessboard::OwnerChessboard() const {
  return m_pSearchData && m_pSearchData->m_pOwnerChessboard ? *m_pSearchData->m_pOwnerChessboard : *this;
}

// No castling rights are stored; they are derived. King and corner must look as on the owner's
// board, and no move of the chain may have ended on either square, which catches a rook that went
// away and returned.
bool TChessboard::HasCastlingRights(int kingSquare, int cornerSquare) const {
  const TChessboard& owner = OwnerChessboard();
  return owner.m_Board[kingSquare] == m_Board[kingSquare] && owner.m_Board[cornerSquare] == m_Board[cornerSquare] &&
         !IsTargetOfMoveChain(static_cast<TSquare>(kingSquare)) &&
         !IsTargetOfMoveChain(static_cast<TSquare>(cornerSquare));
}

template <uint8_t Colour>
uint8_t TChessboard::GenerateKingMovesOf(int file, int rank, TMove* pMoves) const {
  TMove* out = pMoves;
  int from = MakeSquare(file, rank);
  for (const auto& step : g_abKingStepOrder) {
    int toFile = file + step[0], toRank = rank + step[1];
    if (IsOnBoard(toFile, toRank) && !(m_Board[MakeSquare(toFile, toRank)] & Colour))
      WriteMove(out, from, MakeSquare(toFile, toRank));
  }

  // Squares count from a1 = 0, so the kings start on 4 (e1) and 60 (e8).
  constexpr int home = Colour == WHITE ? 4 : 60;
  uint8_t checker = Colour == WHITE ? m_WhiteKingChecker : m_BlackKingChecker;
  // A checker given as a square from 0 to 63 lacks bit 0x80, so a king in check gets its single
  // steps but no castling.
  if (from != home || !(checker & 0x80)) return static_cast<uint8_t>(out - pMoves);
  constexpr uint8_t rook = Colour | ROOK;
  constexpr uint8_t opponent = Opponent(Colour);
  if (m_Board[home + 1] == EMPTY && m_Board[home + 2] == EMPTY && m_Board[home + 3] == rook &&
      HasCastlingRights(home, home + 3) && !IsCastlingPathAttackedBy<opponent>(home, home + 2))
    WriteMove(out, home, home + 2);
  // The long side has one more square to be empty, b1 or b8. The king does not cross it, so the
  // attack test runs only as far as the king's target.
  if (m_Board[home - 1] == EMPTY && m_Board[home - 2] == EMPTY && m_Board[home - 3] == EMPTY &&
      m_Board[home - 4] == rook && HasCastlingRights(home, home - 4) &&
      !IsCastlingPathAttackedBy<opponent>(home, home - 2))
    WriteMove(out, home, home - 2);
  return static_cast<uint8_t>(out - pMoves);
}

template uint8_t TChessboard::GenerateKingMovesOf<WHITE>(int, int, TMove*) const;
template uint8_t TChessboard::GenerateKingMovesOf<BLACK>(int, int, TMove*) const;

uint8_t TChessboard::GenerateWhiteKingCaptures(int file, int rank, TMove* pMoves) const {
  TMove* out = pMoves;
  for (const auto& step : g_abKingStepOrder) {
    int toFile = file + step[0], toRank = rank + step[1];
    if (IsOnBoard(toFile, toRank) && IsBlack(m_Board[MakeSquare(toFile, toRank)]))
      WriteMove(out, MakeSquare(file, rank), MakeSquare(toFile, toRank));
  }
  return static_cast<uint8_t>(out - pMoves);
}

// With bLeavingKingLine only moves that leave the line shared with the black king are written, so
// the pawn must stand on such a line. On the king's file the forward steps are left out; on a
// shared rank every move leaves it; on a diagonal only the capture along it is skipped.
template <uint8_t Colour, bool bLeavingKingLine>
uint8_t TChessboard::GeneratePawnMovesOf(int file, int rank, TMove* pMoves) const {
  constexpr bool white = Colour == WHITE;
  if constexpr (white)
    if (m_WhiteKingChecker != CHECKER_NONE) return GenerateWhitePawnCheckEvasions(file, rank, pMoves);
  constexpr int forward = white ? 8 : -8;
  constexpr int promotingRank = white ? 6 : 1;
  constexpr int doubleStepRank = white ? 1 : 6;
  constexpr int enPassantRank = white ? 4 : 3;
  constexpr uint8_t opponent = Opponent(Colour);

  TMove* out = pMoves;
  int from = MakeSquare(file, rank);
  // A pawn on its last rank before promotion writes four entries per target, so it can produce up
  // to twelve moves.
  bool promotes = rank == promotingRank;
  bool onKingFile = bLeavingKingLine && file == m_BlackKing.m_File;
  bool onKingDiagonal = bLeavingKingLine && !onKingFile && rank != m_BlackKing.m_Rank;

  if (!onKingFile && m_Board[from + forward] == EMPTY) {
    WritePawnMove(out, from, from + forward, promotes);
    // Nested in the single step, so the double step needs both squares empty.
    if (rank == doubleStepRank && m_Board[from + 2 * forward] == EMPTY) WriteMove(out, from, from + 2 * forward);
  }
  for (int side : {-1, +1}) {
    int toFile = file + side;
    if (toFile < 0 || toFile > 7) continue;
    int to = from + forward + side;
    // Equal file and rank distances mean the target is still on a king diagonal. With a pawn on c6
    // and the king on e8, d7 gives 1 and 1 and is skipped, while b7 gives 3 and 1 and is kept.
    if (onKingDiagonal && Distance(toFile - m_BlackKing.m_File) == Distance(RankOf(to) - m_BlackKing.m_Rank)) continue;
    if (m_Board[to] & opponent) WritePawnMove(out, from, to, promotes);
    int besides = from + side;
    // En passant needs the neighbour's double step to be the very last move. For a white pawn on
    // e5 (36) and a black one on d5 (35), that move must run from 35 + 16 = 51 (d7) to 35, and the
    // capture goes to 43 (d6).
    if (rank == enPassantRank && m_Board[besides] == (opponent | PAWN) && m_pParent &&
        m_LastMove.m_From == besides + 2 * forward && m_LastMove.m_To == besides)
      WriteMove(out, from, to);
  }
  return static_cast<uint8_t>(out - pMoves);
}

uint8_t TChessboard::GenerateWhiteRookMoves(int square, TMove* pMoves) const {
  return GenerateRookMovesOf<WHITE>(square, pMoves);
}
uint8_t TChessboard::GenerateWhiteBishopMoves(int square, TMove* pMoves) const {
  return GenerateBishopMovesOf<WHITE>(square, pMoves);
}
uint8_t TChessboard::GenerateWhiteKnightMoves(int file, int rank, TMove* pMoves) const {
  return GenerateKnightMovesOf<WHITE>(file, rank, pMoves);
}
uint8_t TChessboard::GenerateBlackKnightMoves(int file, int rank, TMove* pMoves) const {
  return GenerateKnightMovesOf<BLACK>(file, rank, pMoves);
}
uint8_t TChessboard::GenerateWhiteKingMovesUnfiltered(int file, int rank, TMove* pMoves) const {
  return GenerateKingMovesOf<WHITE>(file, rank, pMoves);
}
uint8_t TChessboard::GenerateBlackKingMoves(int file, int rank, TMove* pMoves) const {
  return GenerateKingMovesOf<BLACK>(file, rank, pMoves);
}
uint8_t TChessboard::GenerateWhitePawnMoves(int file, int rank, TMove* pMoves) const {
  return GeneratePawnMovesOf<WHITE, false>(file, rank, pMoves);
}
uint8_t TChessboard::GenerateBlackPawnMoves(int file, int rank, TMove* pMoves) const {
  return GeneratePawnMovesOf<BLACK, false>(file, rank, pMoves);
}
// The caller must pass a pawn that shares a line with the black king, because the filter does not
// check this itself.
uint8_t TChessboard::GenerateWhitePawnMovesLeavingKingLine(int file, int rank, TMove* pMoves) const {
  return GeneratePawnMovesOf<WHITE, true>(file, rank, pMoves);
}

// An empty square or a black figure gives 0 and leaves the buffer untouched.
uint8_t TChessboard::GenerateWhiteFigureMoves(int square, TMove* pMoves) const {
  int file = FileOf(square), rank = RankOf(square);
  switch (m_Board[square]) {
    case WHITE_KING: return GenerateWhiteKingMovesUnfiltered(file, rank, pMoves);
    case WHITE_PAWN: return GenerateWhitePawnMoves(file, rank, pMoves);
    case WHITE_BISHOP: return GenerateWhiteBishopMoves(square, pMoves);
    case WHITE_ROOK: return GenerateWhiteRookMoves(square, pMoves);
    case WHITE_KNIGHT: return GenerateWhiteKnightMoves(file, rank, pMoves);
    case WHITE_QUEEN: {
      // The queen's diagonal moves are appended behind the straight ones; together there are at
      // most 27, well within the return type.
      uint8_t count = GenerateWhiteRookMoves(square, pMoves);
      return count + GenerateWhiteBishopMoves(square, pMoves + count);
    }
    default: return 0;
  }
}

uint8_t TChessboard::GenerateBlackFigureMoves(int square, TMove* pMoves) const {
  int file = FileOf(square), rank = RankOf(square);
  switch (m_Board[square]) {
    case BLACK_KING: return GenerateBlackKingMoves(file, rank, pMoves);
    case BLACK_PAWN: return GenerateBlackPawnMoves(file, rank, pMoves);
    case BLACK_BISHOP: return GenerateBlackBishopMoves(square, pMoves);
    case BLACK_ROOK: return GenerateBlackRookMoves(square, pMoves);
    case BLACK_KNIGHT: return GenerateBlackKnightMoves(file, rank, pMoves);
    case BLACK_QUEEN: {
      uint8_t count = GenerateBlackRookMoves(square, pMoves);
      return count + GenerateBlackBishopMoves(square, pMoves + count);
    }
    default: return 0;
  }
}

// The king's target is tested as well as the path to it, so one call covers the attack condition
// of castling.
template <uint8_t Attacker>
bool TChessboard::IsCastlingPathAttackedBy(int kingSquare, int target) const {
  return IsSquareAttackedBy<Attacker>(FileOf(target), RankOf(target)) || IsPathAttackedBy<Attacker>(kingSquare, target);
}

template bool TChessboard::IsCastlingPathAttackedBy<WHITE>(int, int) const;
template bool TChessboard::IsCastlingPathAttackedBy<BLACK>(int, int) const;
