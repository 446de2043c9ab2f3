/*
 * Finds the legal moves of either side, each task written once as a template over the side's
 * colour. GenerateCheckEvasionsOf writes replies to a check, while FilterLegalMovesOf takes a
 * finished list and sends each move to the test for a king in check or not in check. They rely on
 * the stored king squares, checker bytes and last move, so these must match the board before a
 * call.
 */
#include <algorithm>
#include <initializer_list>

#include "board/chessboard.h"
#include "board/geometry.h"
#include "board/move_writer.h"
#include "chess/square_between.h"
#include "search/search_data.h"

namespace {

// Room for the attackers or reachers of one square as (file, rank) pairs.
constexpr int MAX_SQUARE_PAIRS = 24;

}  // namespace

template <uint8_t Side>
uint8_t TChessboard::GenerateCheckEvasionsOf(TMove* pMoves) const {
  constexpr bool white = Side == WHITE;
  constexpr int promotionRank = white ? 7 : 0;
  constexpr int forward = white ? 8 : -8;
  const TKingSquare& king = white ? m_WhiteKing : m_BlackKing;
  const uint8_t checker = white ? m_WhiteKingChecker : m_BlackKingChecker;

  TMove* out = pMoves + GenerateKingMovesOf<Side>(king.m_File, king.m_Rank, pMoves);
  // Against two checkers only a king move helps, so captures and blocks are left out.
  if (checker >= CHECKER_DOUBLE) return static_cast<uint8_t>(out - pMoves);

  auto writeFrom = [&](const uint8_t* pairs, int count, int to) {
    for (int i = 0; i < count; ++i) {
      int from = MakeSquare(pairs[2 * i], pairs[2 * i + 1]);
      WritePawnMove(out, from, to, m_Board[from] == (Side | PAWN) && RankOf(to) == promotionRank);
    }
  };
  // The buffer is refilled for each target square, so writeFrom must use up the pairs before the
  // next search.
  uint8_t pairs[2 * MAX_SQUARE_PAIRS];
  uint64_t attackers = 0;
  FindCheckersOfSquare<Side>(FileOf(checker), RankOf(checker), pairs, &attackers);
  writeFrom(pairs, static_cast<int>(attackers), checker);

  const int kingSquare = king.Square();
  bool straight = FileOf(checker) == king.m_File || RankOf(checker) == king.m_Rank;
  // A knight shares no line with the king, and the walk would miss it. With the king on 4 and the
  // checker on 31 the step is 9, so 13 and 22 are tried for blocks.
  if (ShareDiagonal(checker, kingSquare) || (straight && !AreAdjacentOrEqual(checker, kingSquare))) {
    int step = StepTowards(kingSquare, checker);
    for (int square = kingSquare + step; square != checker; square += step)
      writeFrom(pairs, ListFiguresReachingEmptySquare<Side>(FileOf(square), RankOf(square), pairs), square);
  }

  constexpr int enPassantRank = white ? 4 : 3;
  // En passant removes the checker without landing on it: a black pawn on 36 that came from 52 is
  // taken by a move to 44.
  if (RankOf(checker) == enPassantRank && m_Board[checker] == (Opponent(Side) | PAWN) &&
      m_LastMove.m_From == checker + 2 * forward && m_LastMove.m_To == checker) {
    for (int side : {-1, +1}) {
      int file = FileOf(checker) + side;
      // Without the file test a checker on 32 would look at 31, on the other edge.
      if (file >= 0 && file <= 7 && m_Board[checker + side] == (Side | PAWN))
        WriteMove(out, checker + side, checker + forward);
    }
  }
  return static_cast<uint8_t>(out - pMoves);
}

uint8_t TChessboard::GenerateWhiteCheckEvasions(TMove* pMoves) const { return GenerateCheckEvasionsOf<WHITE>(pMoves); }
uint8_t TChessboard::GenerateBlackCheckEvasions(TMove* pMoves) const { return GenerateCheckEvasionsOf<BLACK>(pMoves); }

template <uint8_t Side>
bool TChessboard::IsLegalWhenNotInCheck(const TMove& move) const {
  constexpr uint8_t enemy = Opponent(Side);
  const int from = move.m_From, to = move.m_To;
  const TFigureCode figure = m_Board[from];
  if (figure == (Side | KING)) {
    int fileChange = Distance(FileOf(to) - FileOf(from));
    if (fileChange <= 1) {
      // The king may stay on the board here: without a check, no line attack on the target can be
      // hidden behind it.
      if (IsSquareAttackedBy<enemy>(FileOf(to), RankOf(to))) return false;
      // Under the single-queen mate the white king keeps the square it held
      // when the heuristic was chosen.
      return Side != WHITE || !(m_SpecialHeuristics & SH_SINGLEQUEENMATE) || !m_pSearchData ||
             !m_pSearchData->m_aFigureSquares.Contains(static_cast<TSquare>(from));
    }
    if (fileChange != 2 || IsCastlingPathAttackedBy<enemy>(from, to)) return false;
    return HasCastlingRights(from, MakeSquare(FileOf(to) == 6 ? 7 : 0, RankOf(from)));
  }
  if (IsFigurePinnedForMove<Side>(from, to)) return false;
  // A pawn capture to an empty square takes two pawns off one rank. With the king on 32, pawns on
  // 35 and 36 and an enemy rook on 39, neither pawn is pinned alone, so this case needs its own
  // test.
  bool enPassant = figure == (Side | PAWN) && FileOf(from) != FileOf(to) && !(m_Board[to] & enemy);
  return !enPassant || !DoesEnPassantExposeKing<Side>(move);
}

template <uint8_t Side>
bool TChessboard::IsLegalWhenInCheck(const TMove& move) {
  constexpr bool white = Side == WHITE;
  const int from = move.m_From, to = move.m_To;
  const TFigureCode figure = m_Board[from];
  const uint8_t checker = white ? m_WhiteKingChecker : m_BlackKingChecker;
  if (figure == (Side | KING)) {
    if (Distance(FileOf(to) - FileOf(from)) > 1) return false;  // no castling out of check
    // The king is lifted so that it cannot shield the square behind it from the checking figure;
    // it has to be back before the return.
    m_Board[from] = EMPTY;
    bool attacked = white ? IsSquareAttackedByBlack(FileOf(to), RankOf(to))
                          : IsSquareAttackedByWhiteByRays(FileOf(to), RankOf(to));
    m_Board[from] = figure;
    return !attacked;
  }
  if (checker == CHECKER_DOUBLE || IsFigurePinnedForMove<Side>(from, to)) return false;
  const int kingSquare = white ? m_WhiteKing.Square() : m_BlackKing.Square();
  if (to == checker || IsSquareBetween(to, checker, kingSquare)) return true;
  constexpr int forward = white ? 8 : -8;
  // The en-passant target is neither the checker nor a square between. The checker blocks the
  // pawn's straight way there, so only a capture reaches it.
  return to == checker + forward && RankOf(checker) == (white ? 4 : 3) &&
         m_Board[checker] == (Opponent(Side) | PAWN) && figure == (Side | PAWN) && m_Board[to] == EMPTY &&
         m_LastMove.m_From == checker + 2 * forward && m_LastMove.m_To == checker &&
         !DoesEnPassantExposeKing<Side>(move);
}

template bool TChessboard::IsLegalWhenNotInCheck<WHITE>(const TMove&) const;
template bool TChessboard::IsLegalWhenNotInCheck<BLACK>(const TMove&) const;
template bool TChessboard::IsLegalWhenInCheck<WHITE>(const TMove&);
template bool TChessboard::IsLegalWhenInCheck<BLACK>(const TMove&);

template <uint8_t Side>
uint8_t TChessboard::FilterLegalMovesOf(TMove* pMoves, uint8_t count) {
  const uint8_t checker = Side == WHITE ? m_WhiteKingChecker : m_BlackKingChecker;
  // Bit 7 of the checker byte means no check.
  const bool inCheck = !(checker & 0x80);
  TMove kept[MAX_SIDE_MOVES];
  int keptCount = 0;
  for (int i = 0; i < count; ++i)
    if (inCheck ? IsLegalWhenInCheck<Side>(pMoves[i]) : IsLegalWhenNotInCheck<Side>(pMoves[i]))
      kept[keptCount++] = pMoves[i];
  std::copy(kept, kept + keptCount, pMoves);
  return static_cast<uint8_t>(keptCount);
}

uint8_t TChessboard::FilterLegalWhiteMoves(TMove* pMoves, uint8_t count) {
  return FilterLegalMovesOf<WHITE>(pMoves, count);
}
uint8_t TChessboard::FilterLegalBlackMoves(TMove* pMoves, uint8_t count) {
  return FilterLegalMovesOf<BLACK>(pMoves, count);
}

bool TChessboard::IsBlackEnPassantIllegal(const TMove& move) const {
  return IsFigurePinnedForMove<BLACK>(move.m_From, move.m_To) || DoesEnPassantExposeKing<BLACK>(move);
}
