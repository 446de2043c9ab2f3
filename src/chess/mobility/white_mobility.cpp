// White's mobility after a Black pass: which white figures could move without
// giving the black king air or losing the figure, how many safe checks White
// has, how little a quiet white move leaves Black, and whether the white king
// can move without taking Black's last safe move away.

#include <algorithm>
#include <cassert>

#include "board/chessboard.h"
#include "board/record/search_data.h"
#include "board/squares/geometry.h"

namespace {

// Black passes on the child slot even in check: the counts then see White's
// checker, which could take the black king.
TChessboard& PlayBlackPassEvenInCheck(TChessboard& position) {
  TChessboard& passed = CopyToChildSlot(position);
  const TSquare king = static_cast<TSquare>(position.m_BlackKing.Square());
  passed.m_LastMove = TMove{king, king, 0, 0};
  --passed.m_nMoves;
  passed.m_pSearchData->m_awFFMCutDepth[passed.m_nMoves] = 0;
  return passed;
}

// Under SH_DONTLETFIGUREUNBLOCK a white figure is left out when it stands
// under a black pawn that a listed figure touches, or when its one move goes
// onto a listed figure that cannot move and Black guards the square: moving
// it would set the listed figure free.
bool StandsUnderTouchedPawn(const TChessboard& position, int square) {
  const TSearchData* data = position.m_pSearchData;
  if (!data || data->m_nDLFUSquares == 0 || square + 8 >= 64 || position.m_Board[square + 8] != BLACK_PAWN) return false;
  return position.IsSquareTouchedByDLFUFigure(square + 8);
}

bool IsOnlyMoveOntoBlockedFigure(TChessboard& position, const TMove* moves, uint8_t count) {
  if (count != 1 || !(position.m_SpecialHeuristics & SH_DONTLETFIGUREUNBLOCK)) return false;
  const int to = moves[0].m_To;
  if (std::find(position.m_aDLFUSquares, position.m_aDLFUSquares + 8, to) == position.m_aDLFUSquares + 8) return false;
  return !position.CanBlackFigureMove(FileOf(to), RankOf(to)) &&
         position.IsSquareAttackedByBlackExceptKing(FileOf(to), RankOf(to));
}

// The black pawn X above the pushed white pawn is held: a black pawn beside
// and above it may take onto its square, a black bishop stands diagonally
// next to it, or White does not attack it.
bool IsBlackPawnAboveHeld(TChessboard& position, int pawnAbove) {
  const int file = FileOf(pawnAbove), rank = RankOf(pawnAbove);
  if (rank < 6 && position.m_aFigureCounts[FC_BLACK_PAWNS] > 0)
    for (const int side : {-1, +1}) {
      const int from = pawnAbove + 8 + side;
      if (IsOnBoard(file + side, rank + 1) && position.m_Board[from] == BLACK_PAWN &&
          !position.IsFigurePinnedForMove<BLACK>(from, pawnAbove))
        return true;
    }
  return position.IsSquareNextToBlackBishop(file, rank) || !position.IsSquareAttackedByWhite(file, rank);
}

// A white pawn move that parks the pawn under a held black pawn with no
// black figure beside it gains nothing.
bool IsPawnMoveUnderHeldPawn(TChessboard& position, const TMove& move) {
  if (position.m_Board[move.m_From] != WHITE_PAWN || RankOf(move.m_To) == 7) return false;
  const int above = move.m_To + 8;
  if (position.m_Board[above] != BLACK_PAWN) return false;
  const int file = FileOf(above);
  for (const int side : {-1, +1})
    if (file + side >= 0 && file + side <= 7 && IsBlack(position.m_Board[above + side])) return false;
  return IsBlackPawnAboveHeld(position, above);
}

// The drop tests of a white move: refused, a first flight for the black
// king, the moved figure en prise, a moved pawn Black wins.
bool IsKeptWhiteMove(TChessboard& position, TMove move, bool hadFlight, TSquare blackKing) {
  TChessboard& moved = CopyToChildSlot(position);
  if (moved.MakeWhiteMove(move) == MM_NOTMADE) return false;
  if (!hadFlight && moved.HasBlackKingFlightSquareFrom(FileOf(blackKing), RankOf(blackKing))) return false;
  if (moved.IsLastMovedWhiteFigureEnPrise()) return false;
  return moved.m_Board[move.m_To] != WHITE_PAWN || !moved.CanBlackWinLastMovedWhitePawn();
}

void ListSquare(TSquareList64* pSquares, int square) {
  if (pSquares) pSquares->AddUnique(static_cast<TSquare>(square));
}

// The white-side counts are asked with White to move, or with Black to move
// and not in check (Black then passes); in check no pass is possible.
bool CanPassForWhiteCount(const TChessboard& position) {
  assert(position.m_BlackKingChecker == CHECKER_NONE && "no black pass out of check");
  return position.m_BlackKingChecker == CHECKER_NONE;
}

}  // namespace

uint8_t TChessboard::CountMobileWhiteFigures() {
  if (!(m_nMoves & 1)) return PlayBlackPassEvenInCheck(*this).CountMobileWhiteFigures();
  const uint8_t checker = GetCheckerBeforePass();
  uint8_t counted = 0;
  TMove moves[MAX_SIDE_MOVES];
  for (int square = 0; square < 64; ++square) {
    if (!IsWhite(m_Board[square]) || StandsUnderTouchedPawn(*this, square)) continue;
    if (square == checker) {
      ++counted;
      continue;
    }
    const uint8_t count = GenerateWhiteFigureMoves(square, moves);
    if (IsOnlyMoveOntoBlockedFigure(*this, moves, count)) continue;
    counted += FilterLegalWhiteMoves(moves, count) > 0;
  }
  return counted;
}

uint8_t TChessboard::CountWhiteFiguresWithSafeMoveAfterBlackPass(TSquareList64* pSquares) {
  if (!(m_nMoves & 1))
    return CanPassForWhiteCount(*this) ? PlayBlackPassOnNextPly().CountWhiteFiguresWithSafeMoveAfterBlackPass(pSquares)
                                       : 0;
  const TSquare blackKing = static_cast<TSquare>(m_BlackKing.Square());
  const bool hadFlight = HasBlackKingFlightSquareFrom(FileOf(blackKing), RankOf(blackKing));
  const uint8_t checker = GetCheckerBeforePass();
  uint8_t counted = 0;
  TMove moves[MAX_SIDE_MOVES];
  for (int square = 0; square < 64; ++square) {
    if (!IsWhite(m_Board[square]) || StandsUnderTouchedPawn(*this, square)) continue;
    bool kept = square == checker;
    const uint8_t count = kept ? 0 : GenerateWhiteFigureMoves(square, moves);
    if (!kept && IsOnlyMoveOntoBlockedFigure(*this, moves, count)) continue;
    for (int i = 0; i < count && !kept; ++i)
      kept = !IsPawnMoveUnderHeldPawn(*this, moves[i]) && IsKeptWhiteMove(*this, moves[i], hadFlight, blackKing);
    if (!kept) continue;
    ++counted;
    ListSquare(pSquares, square);
  }
  return counted;
}

uint8_t TChessboard::CountWhiteFiguresWithSafeMove(TSquareList64* pSquares) {
  if (!(m_nMoves & 1))
    return CanPassForWhiteCount(*this) ? PlayBlackPassOnNextPly().CountWhiteFiguresWithSafeMove(pSquares) : 0;
  const int whiteKing = m_WhiteKing.Square();
  TMove moves[MAX_SIDE_MOVES];
  if (m_WhiteKingChecker != CHECKER_NONE) {
    // In check the king's first accepted step stands for White's mobility.
    uint8_t count = GenerateWhiteFigureMoves(whiteKing, moves);
    count = FilterLegalWhiteMoves(moves, count);
    if (count == 0) return 0;
    for (auto [stepped, move] : PlayedWhiteMoves(*this, count, moves)) {
      const uint8_t counted = stepped.CountWhiteFiguresWithUsefulMove(pSquares);
      if (pSquares && pSquares->Contains(move.m_To)) {
        std::remove(pSquares->m_aSquares, pSquares->m_aSquares + pSquares->m_nCount, move.m_To);
        --pSquares->m_nCount;
        pSquares->AddUnique(static_cast<TSquare>(whiteKing));
      }
      return counted;
    }
  }
  const TSquare blackKing = static_cast<TSquare>(m_BlackKing.Square());
  const bool hadFlight = HasBlackKingFlightSquareFrom(FileOf(blackKing), RankOf(blackKing));
  const uint8_t checker = GetCheckerBeforePass();
  uint8_t counted = 0;
  for (int square = 0; square < 64; ++square) {
    if (!IsWhite(m_Board[square]) || m_Board[square] == WHITE_PAWN) continue;
    bool kept = square == checker;
    const uint8_t count = kept ? 0 : GenerateWhiteFigureMoves(square, moves);
    for (int i = 0; i < count && !kept; ++i) kept = IsKeptWhiteMove(*this, moves[i], hadFlight, blackKing);
    if (!kept) continue;
    ++counted;
    ListSquare(pSquares, square);
  }
  return counted;
}

uint8_t TChessboard::CountSafeWhiteChecks() {
  if (!(m_nMoves & 1)) return CanPassForWhiteCount(*this) ? PlayBlackPassOnNextPly().CountSafeWhiteChecks() : 0;
  TMove checks[MAX_SIDE_MOVES];
  uint8_t count = GenerateWhiteCheckingMoves(checks);
  count = FilterLegalWhiteMoves(checks, count);
  uint8_t safe = 0;
  for (int i = 0; i < count; ++i) {
    // A king step checks only by the line it uncovers.
    const TMove& check = checks[i];
    if (!DoesWhiteKingStepUncoverCheck(check)) continue;
    safe += !CanBlackCaptureOnSquareAfterMove(check.m_To, check);
  }
  return safe;
}

uint8_t TChessboard::FindLeastBlackMobilityAfterQuietWhiteMove() {
  assert(m_nMoves & 1);
  const uint8_t officers = m_aFigureCounts[FC_BLACK_KNIGHTS] + m_aFigureCounts[FC_BLACK_BISHOPS] +
                           m_aFigureCounts[FC_BLACK_ROOKS] + m_aFigureCounts[FC_BLACK_QUEENS];
  uint8_t least = officers + 1;
  TMove moves[MAX_SIDE_MOVES];
  const uint8_t count = GenerateWhiteMoveList(*this, moves);
  for (int i = 0; i < count; ++i) {
    TChessboard& moved = CopyToChildSlot(*this);
    if (moved.MakeWhiteMove(moves[i]) == MM_NOTMADE || moved.m_BlackKingChecker != CHECKER_NONE) continue;
    const uint8_t mobile = moved.CountSafelyMovableBlackFigures();
    TMove replies[SIDE_MOVE_LIST_SIZE];
    // A stalemating move takes Black's moves away by no merit of White's.
    if (mobile == 0 && moved.GenerateLegalBlackMoves(replies) == 0) continue;
    least = std::min(least, mobile);
  }
  return least;
}

bool TChessboard::DoesEveryWhiteKingMoveLeaveBlackSafeMove() {
  if (!(m_nMoves & 1)) {
    if (m_BlackKingChecker != CHECKER_NONE) return false;
    return PlayBlackPassOnNextPly().DoesEveryWhiteKingMoveLeaveBlackSafeMove();
  }
  if (m_WhiteKingChecker == CHECKER_NONE && !HasBlackFigureSafeMove(ALL_FIGURES)) return false;
  TMove moves[MAX_SIDE_MOVES];
  const uint8_t count = GenerateWhiteFigureMoves(m_WhiteKing.Square(), moves);
  for (int i = 0; i < count; ++i) {
    TChessboard& moved = CopyToChildSlot(*this);
    if (moved.MakeWhiteMove(moves[i]) == MM_MADE && !moved.HasBlackFigureSafeMove(ALL_FIGURES)) return false;
  }
  return true;
}

bool TChessboard::IsSquareNextToBlackBishop(int file, int rank) const {
  for (const int fileStep : {-1, +1})
    for (const int rankStep : {-1, +1})
      if (IsOnBoard(file + fileStep, rank + rankStep) &&
          m_Board[MakeSquare(file + fileStep, rank + rankStep)] == BLACK_BISHOP)
        return true;
  return false;
}
