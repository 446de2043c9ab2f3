// Move generation: the pseudo-legal moves of each figure with castling, the
// check evasions and legality filters, move generation one figure at a time
// with the upkeep of the white figure lists, the pawn's answers to a check,
// and the king's moves that uncover a check.

#include <algorithm>
#include <initializer_list>

#include "board/chessboard.h"
#include "board/moves/move.h"
#include "board/record/search_data.h"
#include "board/squares/geometry.h"

namespace {

// Writes the moves of either side into arrays owned by the caller, through templates that take the
// side as a compile-time argument and thin wrappers for each colour. The generators for single
// figures leave most questions of king safety open, and the legality filters later drop the moves
// that would leave the mover's king attacked. The stored checker of each king steers both stages:
// it decides whether evasions replace the walk over all figures, and which legality test a move
// gets. The checker, the king squares and the last move must therefore match the board before
// moves are generated or filtered.
template <uint8_t Colour>
void WriteCastlingMoves(const TChessboard& position, TMove*& out);

}  // namespace

// Moves of each figure, and castling.

namespace {

// Knight moves are generated in this order (square offsets -17, +15, -10,
// +6, -15, +17, -6, +10), which the move lists show.
constexpr int8_t kKnightJumps[8][2] = {{-1, -2}, {-1, +2}, {-2, -1}, {-2, +1},
                                       {+1, -2}, {+1, +2}, {+2, -1}, {+2, +1}};

// Rays advance in file and rank rather than in square numbers, so that IsOnBoard can end them at
// the edge: by number alone, h1 (7) plus one would run on to a2 (8).
template <uint8_t Colour>
uint8_t GenerateRays(const TFigureCode* board, int square, const int8_t (&rays)[4][2], TMove* pMoves) {
  TMove* out = pMoves;
  for (const auto& ray : rays) {
    for (int file = FileOf(square) + ray[0], rank = RankOf(square) + ray[1]; IsOnBoard(file, rank);
         file += ray[0], rank += ray[1]) {
      int to = MakeSquare(file, rank);
      // The test for an own figure must come before the write and the test for an occupied square
      // after it. A ray thus stops short of an own figure but includes the capture of an enemy one
      // as its last move.
      if (board[to] & Colour) break;
      WriteMove(out, square, to);
      if (board[to] != EMPTY) break;
    }
  }
  return static_cast<uint8_t>(out - pMoves);
}

// The generators by colour behind the white and black ones above, and the
// black figures' own.
template <uint8_t Colour>
uint8_t GenerateRookMovesOf(const TChessboard& position, int square, TMove* pMoves) {
  return GenerateRays<Colour>(position.m_Board, square, g_abOrthogonalSteps, pMoves);
}

template <uint8_t Colour>
uint8_t GenerateBishopMovesOf(const TChessboard& position, int square, TMove* pMoves) {
  return GenerateRays<Colour>(position.m_Board, square, g_abDiagonalSteps, pMoves);
}

}  // namespace

// Figures in between play no part for a knight; just the landing square is tested, for the edge of
// the board and for an own figure.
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

// The template's body is defined in this translation unit, so any other one that calls it links
// against these two instantiations.
template uint8_t TChessboard::GenerateKnightMovesOf<WHITE>(int, int, TMove*) const;
template uint8_t TChessboard::GenerateKnightMovesOf<BLACK>(int, int, TMove*) const;

// Without search data, or without an owner recorded in it, the position serves as its own owner.
// HasCastlingRights then compares the board with itself, and its answer rests on the move chain
// alone.
const TChessboard& TChessboard::OwnerChessboard() const {
  return m_pSearchData && m_pSearchData->m_pOwnerChessboard ? *m_pSearchData->m_pOwnerChessboard : *this;
}

// Comparing with the owner's board shows that king and corner hold the same figures as there, but
// not that they stayed put: a king that went away and came back looks unchanged. The move chain
// covers that case, because the return made the square a target. The method does not ask which
// figures stand there, so callers must know that they are king and rook.
bool TChessboard::HasCastlingRights(int kingSquare, int cornerSquare) const {
  const TChessboard& owner = OwnerChessboard();
  return owner.m_Board[kingSquare] == m_Board[kingSquare] && owner.m_Board[cornerSquare] == m_Board[cornerSquare] &&
         !IsTargetOfMoveChain(static_cast<TSquare>(kingSquare)) &&
         !IsTargetOfMoveChain(static_cast<TSquare>(cornerSquare));
}

namespace {

// Steps onto attacked squares are written as well; the legality filters remove them. Castlings
// come last in the list and, unlike the steps, have already been tested for attacks.
template <uint8_t Colour>
uint8_t GenerateKingMovesOf(const TChessboard& position, int file, int rank, TMove* pMoves) {
  TMove* out = pMoves;
  int from = MakeSquare(file, rank);
  for (const auto& step : g_abKingStepOrder) {
    int toFile = file + step[0], toRank = rank + step[1];
    if (IsOnBoard(toFile, toRank) && !(position.m_Board[MakeSquare(toFile, toRank)] & Colour))
      WriteMove(out, from, MakeSquare(toFile, toRank));
  }

  const uint8_t checker = Colour == WHITE ? position.m_WhiteKingChecker : position.m_BlackKingChecker;
  if (from == KingHome(Colour) && checker == CHECKER_NONE) WriteCastlingMoves<Colour>(position, out);
  return static_cast<uint8_t>(out - pMoves);
}

// Writes the side's castlings that may be played now; the king stands on its
// home square and is not in check.
template <uint8_t Colour>
void WriteCastlingMoves(const TChessboard& position, TMove*& out) {
  constexpr int home = KingHome(Colour);
  constexpr uint8_t rook = Colour | ROOK, opponent = Opponent(Colour);
  // Castling short from e1 (4) needs f1 (5) and g1 (6) empty and the rook on h1 (7). The move is
  // stored as the king's step of two files, 4 to 6.
  if (position.m_Board[home + 1] == EMPTY && position.m_Board[home + 2] == EMPTY &&
      position.m_Board[home + 3] == rook && position.HasCastlingRights(home, home + 3) &&
      !position.IsCastlingPathAttackedBy<opponent>(home, home + 2))
    WriteMove(out, home, home + 2);
  // On the long side the square next to the rook must be empty for the rook to pass, but the king
  // never crosses it. The attack test therefore ends at home - 2, and an attacked b1 does not
  // forbid the castling.
  if (position.m_Board[home - 1] == EMPTY && position.m_Board[home - 2] == EMPTY &&
      position.m_Board[home - 3] == EMPTY && position.m_Board[home - 4] == rook &&
      position.HasCastlingRights(home, home - 4) && !position.IsCastlingPathAttackedBy<opponent>(home, home - 2))
    WriteMove(out, home, home - 2);
}

}  // namespace

// Whether the captured figure is protected is not tested here, so a capture in this list can still
// be illegal.
uint8_t TChessboard::GenerateWhiteKingCaptures(int file, int rank, TMove* pMoves) const {
  TMove* out = pMoves;
  for (const auto& step : g_abKingStepOrder) {
    int toFile = file + step[0], toRank = rank + step[1];
    if (IsOnBoard(toFile, toRank) && IsBlack(m_Board[MakeSquare(toFile, toRank)]))
      WriteMove(out, MakeSquare(file, rank), MakeSquare(toFile, toRank));
  }
  return static_cast<uint8_t>(out - pMoves);
}

// With bLeavingKingLine the pawn is expected to stand on a line with the enemy king, and only
// moves that take it off that line are written, so that a line figure behind it may give check.
template <uint8_t Colour, bool bLeavingKingLine>
uint8_t TChessboard::GeneratePawnMovesOf(int file, int rank, TMove* pMoves) const {
  constexpr bool white = Colour == WHITE;
  // A white pawn in check gets only its answers to the check, whichever form was asked for. Black
  // pawns have no such branch: under check their moves come from the evasion generator or rely on
  // the filter.
  if constexpr (white)
    if (m_WhiteKingChecker != CHECKER_NONE) return GenerateWhitePawnCheckEvasions(file, rank, pMoves);
  constexpr int forward = white ? 8 : -8;
  constexpr int promotingRank = white ? 6 : 1;
  constexpr int doubleStepRank = white ? 1 : 6;
  constexpr int enPassantRank = white ? 4 : 3;
  constexpr uint8_t opponent = Opponent(Colour);

  TMove* out = pMoves;
  int from = MakeSquare(file, rank);
  bool promotes = rank == promotingRank;
  const TKingSquare& enemyKing = white ? m_BlackKing : m_WhiteKing;
  // A push keeps the pawn on its file, so on the king's file only captures leave the line. On the
  // king's rank every pawn move leaves it. On a diagonal a push leaves it, while a capture may
  // slide along it and has to be tested.
  bool onKingFile = bLeavingKingLine && file == enemyKing.m_File;
  bool onKingDiagonal = bLeavingKingLine && !onKingFile && rank != enemyKing.m_Rank;

  if (!onKingFile && m_Board[from + forward] == EMPTY) {
    WritePawnMove(out, from, from + forward, promotes);
    // Nested in the single step, so the square jumped over is already known to be empty.
    if (rank == doubleStepRank && m_Board[from + 2 * forward] == EMPTY) WriteMove(out, from, from + 2 * forward);
  }
  for (int side : {-1, +1}) {
    int toFile = file + side;
    if (toFile < 0 || toFile > 7) continue;
    int to = from + forward + side;
    if (onKingDiagonal && ShareDiagonal(to, enemyKing.Square())) continue;
    if (m_Board[to] & opponent) WritePawnMove(out, from, to, promotes);
    int besides = from + side;
    // The en-passant target is empty, so the capture test above does not catch it. The neighbour
    // must be the pawn that has just made its double step: for a white pawn on d5 (35), a black
    // pawn on e5 (36) must have come from e7 (52), and the capture lands on e6 (44).
    if (rank == enPassantRank && m_Board[besides] == (opponent | PAWN) && m_pParent &&
        m_LastMove.m_From == besides + 2 * forward && m_LastMove.m_To == besides)
      WriteMove(out, from, to);
  }
  return static_cast<uint8_t>(out - pMoves);
}

uint8_t TChessboard::GenerateWhiteRookMoves(int square, TMove* pMoves) const {
  return GenerateRookMovesOf<WHITE>(*this, square, pMoves);
}
uint8_t TChessboard::GenerateWhiteBishopMoves(int square, TMove* pMoves) const {
  return GenerateBishopMovesOf<WHITE>(*this, square, pMoves);
}
uint8_t TChessboard::GenerateWhiteKnightMoves(int file, int rank, TMove* pMoves) const {
  return GenerateKnightMovesOf<WHITE>(file, rank, pMoves);
}
uint8_t TChessboard::GenerateBlackKnightMoves(int file, int rank, TMove* pMoves) const {
  return GenerateKnightMovesOf<BLACK>(file, rank, pMoves);
}
uint8_t TChessboard::GenerateWhiteKingMovesUnfiltered(int file, int rank, TMove* pMoves) const {
  return GenerateKingMovesOf<WHITE>(*this, file, rank, pMoves);
}
uint8_t TChessboard::GenerateBlackKingMoves(int file, int rank, TMove* pMoves) const {
  return GenerateKingMovesOf<BLACK>(*this, file, rank, pMoves);
}
uint8_t TChessboard::GenerateWhitePawnMoves(int file, int rank, TMove* pMoves) const {
  return GeneratePawnMovesOf<WHITE, false>(file, rank, pMoves);
}
uint8_t TChessboard::GenerateBlackPawnMoves(int file, int rank, TMove* pMoves) const {
  return GeneratePawnMovesOf<BLACK, false>(file, rank, pMoves);
}
uint8_t TChessboard::GenerateWhitePawnMovesLeavingKingLine(int file, int rank, TMove* pMoves) const {
  return GeneratePawnMovesOf<WHITE, true>(file, rank, pMoves);
}
uint8_t TChessboard::GenerateBlackPawnMovesLeavingWhiteKingLine(int file, int rank, TMove* pMoves) const {
  return GeneratePawnMovesOf<BLACK, true>(file, rank, pMoves);
}

// The figure is read from the board, so an empty square or a black figure gives 0. The moves are
// pseudo-legal, except that a pawn of a checked king gets just its evasions.
uint8_t TChessboard::GenerateWhiteFigureMoves(int square, TMove* pMoves) const {
  int file = FileOf(square), rank = RankOf(square);
  switch (m_Board[square]) {
    case WHITE_KING: return GenerateWhiteKingMovesUnfiltered(file, rank, pMoves);
    case WHITE_PAWN: return GenerateWhitePawnMoves(file, rank, pMoves);
    case WHITE_BISHOP: return GenerateWhiteBishopMoves(square, pMoves);
    case WHITE_ROOK: return GenerateWhiteRookMoves(square, pMoves);
    case WHITE_KNIGHT: return GenerateWhiteKnightMoves(file, rank, pMoves);
    case WHITE_QUEEN: {
      uint8_t count = GenerateWhiteRookMoves(square, pMoves);
      // The bishop part is written behind the rook part, so the queen's straight moves precede her
      // diagonal ones in the list.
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

// The king's landing square gets a test of its own besides the path from its home square; either
// one being attacked forbids the castling.
template <uint8_t Attacker>
bool TChessboard::IsCastlingPathAttackedBy(int kingSquare, int target) const {
  return IsSquareAttackedBy<Attacker>(FileOf(target), RankOf(target)) || IsPathAttackedBy<Attacker>(kingSquare, target);
}

template bool TChessboard::IsCastlingPathAttackedBy<WHITE>(int, int) const;
template bool TChessboard::IsCastlingPathAttackedBy<BLACK>(int, int) const;

// Check evasions and legality filters.

namespace {

// Room for the attackers or reachers of one square as (file, rank) pairs.
constexpr int MAX_SQUARE_PAIRS = 24;

// Collects the king's steps, then captures of the checker, then moves in between, and last an
// en-passant capture of a checking pawn. The result is still pseudo-legal: king steps may end on
// attacked squares and pinned figures are not sorted out here, so it must pass the legality
// filter.
template <uint8_t Side>
uint8_t GenerateCheckEvasionsOf(const TChessboard& position, TMove* pMoves) {
  constexpr bool white = Side == WHITE;
  constexpr int promotionRank = white ? 7 : 0;
  constexpr int forward = white ? 8 : -8;
  const TKingSquare& king = white ? position.m_WhiteKing : position.m_BlackKing;
  const uint8_t checker = white ? position.m_WhiteKingChecker : position.m_BlackKingChecker;

  TMove* out = pMoves + GenerateKingMovesOf<Side>(position, king.m_File, king.m_Rank, pMoves);
  // No capture or interposition answers two checks at once, so the king's steps are the whole
  // answer. Past this line checker is a real square and may be used as a board index.
  if (checker >= CHECKER_DOUBLE) return static_cast<uint8_t>(out - pMoves);

  auto writeFrom = [&](const uint8_t* pairs, int count, int to) {
    // The pairs hold file and rank in turn. A pawn that arrives on the last rank is written as
    // four promotions; other figures get a single move even there.
    for (int i = 0; i < count; ++i) {
      int from = MakeSquare(pairs[2 * i], pairs[2 * i + 1]);
      WritePawnMove(out, from, to, position.m_Board[from] == (Side | PAWN) && RankOf(to) == promotionRank);
    }
  };
  uint8_t pairs[2 * MAX_SQUARE_PAIRS];
  uint64_t attackers = 0;
  position.FindCheckersOfSquare<Side>(FileOf(checker), RankOf(checker), pairs, &attackers);
  writeFrom(pairs, static_cast<int>(attackers), checker);

  const int kingSquare = king.Square();
  bool straight = FileOf(checker) == king.m_File || RankOf(checker) == king.m_Rank;
  // Only a checker on a line with the king can be blocked. The test also keeps the walk finite,
  // since steps from the king would never meet a knight's square. With the king on e1 (4) and a
  // rook on e4 (28) the step is 8, and the squares to fill are 12 and 20.
  if (ShareDiagonal(checker, kingSquare) || (straight && !AreAdjacentOrEqual(checker, kingSquare))) {
    int step = StepTowards(kingSquare, checker);
    for (int square = kingSquare + step; square != checker; square += step)
      writeFrom(pairs, position.ListFiguresReachingEmptySquare<Side>(FileOf(square), RankOf(square), pairs), square);
  }

  constexpr int enPassantRank = white ? 4 : 3;
  // The captured pawn does not stand on the landing square, so the capture of the checker above
  // misses this answer. If e7-e5 checks a king on d4, white pawns on d5 (35) and f5 (37) may both
  // capture onto e6 (44).
  if (RankOf(checker) == enPassantRank && position.m_Board[checker] == (Opponent(Side) | PAWN) &&
      position.m_LastMove.m_From == checker + 2 * forward && position.m_LastMove.m_To == checker) {
    for (int side : {-1, +1}) {
      int file = FileOf(checker) + side;
      if (file >= 0 && file <= 7 && position.m_Board[checker + side] == (Side | PAWN))
        WriteMove(out, checker + side, checker + forward);
    }
  }
  return static_cast<uint8_t>(out - pMoves);
}

}  // namespace

uint8_t TChessboard::GenerateWhiteCheckEvasions(TMove* pMoves) const {
  return GenerateCheckEvasionsOf<WHITE>(*this, pMoves);
}
uint8_t TChessboard::GenerateBlackCheckEvasions(TMove* pMoves) const {
  return GenerateCheckEvasionsOf<BLACK>(*this, pMoves);
}

// Expects a pseudo-legal move and a king that is not in check. That is why the king can stay on
// the board during the attack test: no enemy line runs through its square, so it hides nothing
// behind it. A pass, the king's move onto its own square, goes through as a step of zero files.
template <uint8_t Side>
bool TChessboard::IsLegalWhenNotInCheck(const TMove& move) const {
  constexpr uint8_t enemy = Opponent(Side);
  const int from = move.m_From, to = move.m_To;
  const TFigureCode figure = m_Board[from];
  if (figure == (Side | KING)) {
    int fileChange = FileDistance(to, from);
    if (fileChange <= 1) {
      if (IsSquareAttackedBy<enemy>(FileOf(to), RankOf(to))) return false;
      // Under the single-queen mate the white king keeps the square it held
      // when the heuristic was chosen.
      return Side != WHITE || !(m_SpecialHeuristics & SH_SINGLEQUEENMATE) || !m_pSearchData ||
             !m_pSearchData->m_aFigureSquares.Contains(static_cast<TSquare>(from));
    }
    // A king move of two files is a castling and is tested again in full for attacks and rights.
    // The rook's corner follows from the king's target: file 6 means the h-file, anything else the
    // a-file.
    if (fileChange != 2 || IsCastlingPathAttackedBy<enemy>(from, to)) return false;
    return HasCastlingRights(from, MakeSquare(FileOf(to) == 6 ? 7 : 0, RankOf(from)));
  }
  if (IsFigurePinnedForMove<Side>(from, to)) return false;
  // A pawn that changes file without an enemy figure on its target captures en passant. Two pawns
  // then leave the board squares they held, which the pin test for one figure does not cover,
  // hence the extra test.
  bool enPassant = figure == (Side | PAWN) && FileOf(from) != FileOf(to) && !(m_Board[to] & enemy);
  return !enPassant || !DoesEnPassantExposeKing<Side>(move);
}

// Not const, because it lifts the king off the board for a moment. Apart from king moves, a move
// is legal when the figure is not pinned and it captures the single checker or lands between
// checker and king.
template <uint8_t Side>
bool TChessboard::IsLegalWhenInCheck(const TMove& move) {
  constexpr bool white = Side == WHITE;
  const int from = move.m_From, to = move.m_To;
  const TFigureCode figure = m_Board[from];
  const uint8_t checker = white ? m_WhiteKingChecker : m_BlackKingChecker;
  if (figure == (Side | KING)) {
    if (FileDistance(to, from) > 1) return false;  // no castling out of check
    // The king would otherwise shield the squares behind it: with a rook on e8 and the king on e2,
    // e1 would look free although the rook reaches it once the king has moved. The figure must be
    // put back before returning.
    SetSquare(from, EMPTY);
    bool attacked = white ? IsSquareAttackedByBlack(FileOf(to), RankOf(to))
                          : IsSquareAttackedByWhiteByRays(FileOf(to), RankOf(to));
    SetSquare(from, figure);
    return !attacked;
  }
  if (checker == CHECKER_DOUBLE || IsFigurePinnedForMove<Side>(from, to)) return false;
  const int kingSquare = white ? m_WhiteKing.Square() : m_BlackKing.Square();
  if (to == checker || IsSquareBetween(to, checker, kingSquare)) return true;
  constexpr int forward = white ? 8 : -8;
  // The file change needs no test: a straight step onto this square would have to start from the
  // checker's own square.
  return to == checker + forward && RankOf(checker) == (white ? 4 : 3) &&
         m_Board[checker] == (Opponent(Side) | PAWN) && figure == (Side | PAWN) && m_Board[to] == EMPTY &&
         m_LastMove.m_From == checker + 2 * forward && m_LastMove.m_To == checker &&
         !DoesEnPassantExposeKing<Side>(move);
}

template bool TChessboard::IsLegalWhenNotInCheck<WHITE>(const TMove&) const;
template bool TChessboard::IsLegalWhenNotInCheck<BLACK>(const TMove&) const;
template bool TChessboard::IsLegalWhenInCheck<WHITE>(const TMove&);
template bool TChessboard::IsLegalWhenInCheck<BLACK>(const TMove&);

namespace {

// Compacts the list in place and keeps its order. The count must not exceed MAX_SIDE_MOVES, the
// size of the local buffer.
template <uint8_t Side>
uint8_t FilterLegalMovesOf(TChessboard& position, TMove* pMoves, uint8_t count) {
  const uint8_t checker = Side == WHITE ? position.m_WhiteKingChecker : position.m_BlackKingChecker;
  // Bit 7 of the checker byte means that there is no check. It is read once, before
  // IsLegalWhenInCheck starts lifting the king.
  const bool inCheck = !(checker & 0x80);
  TMove kept[MAX_SIDE_MOVES];
  int keptCount = 0;
  for (int i = 0; i < count; ++i)
    if (inCheck ? position.IsLegalWhenInCheck<Side>(pMoves[i]) : position.IsLegalWhenNotInCheck<Side>(pMoves[i]))
      kept[keptCount++] = pMoves[i];
  std::copy(kept, kept + keptCount, pMoves);
  return static_cast<uint8_t>(keptCount);
}

}  // namespace

uint8_t TChessboard::FilterLegalWhiteMoves(TMove* pMoves, uint8_t count) {
  return FilterLegalMovesOf<WHITE>(*this, pMoves, count);
}
uint8_t TChessboard::FilterLegalBlackMoves(TMove* pMoves, uint8_t count) {
  return FilterLegalMovesOf<BLACK>(*this, pMoves, count);
}

// Takes for granted that the move is an en-passant capture, and does not test the last move or the
// target square.
bool TChessboard::IsBlackEnPassantIllegal(const TMove& move) const {
  return IsFigurePinnedForMove<BLACK>(move.m_From, move.m_To) || DoesEnPassantExposeKing<BLACK>(move);
}

// Line moves of black figures.

uint8_t TChessboard::GenerateBlackBishopMoves(int square, TMove* pMoves) const {
  return GenerateBishopMovesOf<BLACK>(*this, square, pMoves);
}

uint8_t TChessboard::GenerateBlackRookMoves(int square, TMove* pMoves) const {
  return GenerateRookMovesOf<BLACK>(*this, square, pMoves);
}

// Move generation one figure at a time, Black's legal moves, and the upkeep
// of the white figure lists.

bool TChessboard::GenerateNextWhiteFigureMoves(TMove* pMoves, uint8_t& count, uint8_t& resume) const {
  // The caller starts with resume at 0 and sets count to 0 before each call, since evasions are
  // added to it and the end of the board leaves it untouched. False means there is nothing further
  // to ask for, but count may still hold the evasions just written.
  if (m_WhiteKingChecker != CHECKER_NONE) {
    count += GenerateWhiteCheckEvasions(pMoves);
    return false;
  }
  for (int square = resume; square < 64; ++square) {
    if (!IsWhite(m_Board[square])) continue;
    const uint8_t written = GenerateWhiteFigureMoves(square, pMoves);
    if (written) {
      // Figures without moves are passed over, so true always comes with at least one move. After
      // a knight on b1 (1) has given its moves, resume is 2; after h8 it is 64 and the next call
      // ends at once.
      count = written;
      resume = static_cast<uint8_t>(square + 1);
      return true;
    }
  }
  return false;
}

// Ignores a check against Black; GenerateBlackMovesOrEvasions makes that distinction before
// calling it.
uint8_t TChessboard::GenerateAllBlackMoves(TMove* pMoves) const {
  uint8_t count = 0;
  for (int square = 0; square < 64; ++square)
    if (IsBlack(m_Board[square])) count += GenerateBlackFigureMoves(square, pMoves + count);
  return count;
}

uint8_t TChessboard::GenerateLegalBlackMoves(TMove* pMoves) {
  return FilterLegalBlackMoves(pMoves, GenerateBlackMovesOrEvasions(pMoves));
}

uint8_t TChessboard::GenerateWhiteMovesOrEvasions(TMove* pMoves) const {
  if (m_WhiteKingChecker != CHECKER_NONE) return GenerateWhiteCheckEvasions(pMoves);
  uint8_t count = 0;
  for (int square = 0; square < 64; ++square)
    if (IsWhite(m_Board[square])) count += GenerateWhiteFigureMoves(square, pMoves + count);
  return count;
}

uint8_t TChessboard::GenerateBlackMovesOrEvasions(TMove* pMoves) const {
  if (m_BlackKingChecker != CHECKER_NONE) return GenerateBlackCheckEvasions(pMoves);
  uint8_t count = GenerateAllBlackMoves(pMoves);
  if (m_OneColorPlayMode) {
    // Outside check this mode lets Black pass, written last as the king's move onto its own
    // square. The legality filter keeps it, because a king that is not in check stands on an
    // unattacked square.
    TMove* out = pMoves + count;
    WriteMove(out, m_BlackKing.Square(), m_BlackKing.Square());
    ++count;
  }
  return count;
}

void TChessboard::RebuildFigureLists() {
  // Fills the slots in rising square order, up to the smaller of capacity and count: of three
  // knights the first two are listed. With a single rook the second slot keeps its former value,
  // and with a count of 0 so does the whole list. Readers must therefore check the figure count
  // before they trust a slot.
  auto refill = [&](TSquare* list, int capacity, TFigureCode figure) {
    const int count = m_aFigureCounts[FigureCountIndex(figure)];
    if (!count) return;
    for (int slot = 0; slot < capacity && slot < count; ++slot) list[slot] = NO_SQUARE;
    for (int square = 0, found = 0; square < 64 && found < capacity && found < count; ++square)
      if (m_Board[square] == figure) list[found++] = static_cast<TSquare>(square);
  };
  refill(&m_WhiteQueen, 1, WHITE_QUEEN);
  refill(m_aWhiteRooks, 2, WHITE_ROOK);
  refill(m_aWhiteBishops, 2, WHITE_BISHOP);
  refill(m_aWhiteKnights, 2, WHITE_KNIGHT);
  m_bFigureListsValid = 1;
}

bool TChessboard::AreWhiteBishopsOnSameColour() const {
  // Fewer than two bishops give false here and in HasWhiteBishopsOfBothColours as well, so neither
  // method can stand in for the negation of the other.
  if (m_aFigureCounts[FC_WHITE_BISHOPS] < 2) return false;
  int first = -1;
  for (int square = 0; square < 64; ++square) {
    if (m_Board[square] != WHITE_BISHOP) continue;
    if (first < 0) first = square;
    else return SquareColour(first) == SquareColour(square);
  }
  return false;
}

bool TChessboard::HasWhiteBishopsOfBothColours() const {
  if (m_aFigureCounts[FC_WHITE_BISHOPS] < 2) return false;
  // Reading both slots relies on the count test above; with fewer bishops a slot may hold an
  // outdated square.
  if (m_bFigureListsValid) return SquareColour(m_aWhiteBishops[0]) != SquareColour(m_aWhiteBishops[1]);
  int first = -1;
  for (int square = 0; square < 64; ++square) {
    if (m_Board[square] != WHITE_BISHOP) continue;
    if (first < 0) first = square;
    else if (SquareColour(first) != SquareColour(square)) return true;
  }
  return false;
}

// A white pawn's answers to a single check.

uint8_t TChessboard::GenerateWhitePawnCheckEvasions(int file, int rank, TMove* pMoves) const {
  // Unlike the evasions of the whole side, these moves have already passed the pin test. At most
  // one of capture, block and en passant applies to a given pawn and target square, so no move is
  // written twice.
  if (m_WhiteKingChecker >= CHECKER_DOUBLE) return 0;
  TMove* out = pMoves;
  const int pawn = MakeSquare(file, rank);
  const int checker = m_WhiteKingChecker;
  const int king = m_WhiteKing.Square();

  if (RankOf(checker) == rank + 1 && LineDistance(FileOf(checker), file) == 1 &&
      !IsFigurePinnedForMove<WHITE>(pawn, checker))
    WritePawnMove(out, pawn, checker, RankOf(checker) == 7);

  const int ahead = pawn + 8;
  // The mask picks out line figures: bishop 4, rook 8 and queen 12, which has both bits, but not a
  // knight with 16. Checks along a file are left out because a push cannot bring a pawn between
  // two figures on its own file. The pin test for one step also serves the double step, which goes
  // the same way.
  if ((m_Board[checker] & (BISHOP | ROOK)) && FileOf(checker) != m_WhiteKing.m_File && m_Board[ahead] == EMPTY &&
      !IsFigurePinnedForMove<WHITE>(pawn, ahead)) {
    int step = StepTowards(checker, king);
    // With the king on e1 (4) and a bishop on h4 (31) the walk visits g3 (22) and f2 (13), so a
    // pawn on g2 (14) blocks with g3. With a rook on a4 (24) and the king on e4 (28), a pawn on c2
    // (10) reaches c4 (26) by its double step.
    for (int square = checker + step; square != king; square += step) {
      if (FileOf(square) != file) continue;
      if (square == ahead) WritePawnMove(out, pawn, ahead, rank == 6);
      else if (rank == 1 && square == pawn + 16 && m_Board[square] == EMPTY) WriteMove(out, pawn, square);
      // The line is not a file, so it crosses the pawn's file only once and the rest of the walk
      // can be skipped.
      break;
    }
  }

  // The captured pawn never stands on a line through the king and the
  // capturing pawn, so the pin test needs no lifted pawn.
  if (rank == 4 && RankOf(checker) == 4 && LineDistance(FileOf(checker), file) == 1 &&
      m_Board[checker] == BLACK_PAWN && m_LastMove.m_From == checker + 16 && m_LastMove.m_To == checker &&
      !IsFigurePinnedForMove<WHITE>(pawn, checker + 8))
    WriteMove(out, pawn, checker + 8);
  return static_cast<uint8_t>(out - pMoves);
}

// The king's moves that uncover a check.

namespace {

// Expects the two kings on a common line: whatever is not a shared file or rank is treated as a
// diagonal without a test. Steps onto attacked squares are written too.
template <uint8_t Colour>
uint8_t GenerateKingMovesLeavingLineOf(const TChessboard& position, int file, int rank, TMove* pMoves) {
  constexpr bool white = Colour == WHITE;
  const TKingSquare& enemyKing = white ? position.m_BlackKing : position.m_WhiteKing;
  TMove* out = pMoves;
  const int from = MakeSquare(file, rank), target = enemyKing.Square();
  const bool straight = file == enemyKing.m_File || rank == enemyKing.m_Rank;
  for (const auto& step : g_abKingStepOrder) {
    const int toFile = file + step[0], toRank = rank + step[1];
    if (!IsOnBoard(toFile, toRank) || (position.m_Board[MakeSquare(toFile, toRank)] & Colour)) continue;
    const int to = MakeSquare(toFile, toRank);
    const bool staysOnLine = straight ? (toFile == enemyKing.m_File || toRank == enemyKing.m_Rank)
                                      : ShareDiagonal(to, target);
    if (!staysOnLine) WriteMove(out, from, to);
  }
  // Castling along the rank of the other king: the rook lands between the kings.
  const uint8_t checker = white ? position.m_WhiteKingChecker : position.m_BlackKingChecker;
  // Only the castling away from the other king can result, since on its own side that king
  // occupies a square that must be empty or hold the rook. With the black king on b1 (1) and c1
  // and d1 empty, castling short puts the rook on f1, from where it checks along the rank.
  if (from == KingHome(Colour) && enemyKing.m_Rank == RankOf(from) && position.IsPathEmpty(from, target) &&
      checker == CHECKER_NONE)
    WriteCastlingMoves<Colour>(position, out);
  return static_cast<uint8_t>(out - pMoves);
}

}  // namespace

// Gives only the moves that leave the line to the black king, plus castling that checks along the
// rank. The full set of king moves comes from GenerateWhiteKingMovesUnfiltered.
uint8_t TChessboard::GenerateWhiteKingMoves(int file, int rank, TMove* pMoves) const {
  return GenerateKingMovesLeavingLineOf<WHITE>(*this, file, rank, pMoves);
}
uint8_t TChessboard::GenerateBlackKingMovesLeavingWhiteKingLine(int file, int rank, TMove* pMoves) const {
  return GenerateKingMovesLeavingLineOf<BLACK>(*this, file, rank, pMoves);
}
