// Small tests of the sea-snake analysis: where the white king can lose a
// tempo round a triangle, whether Black would be stalemated or mated with one
// figure gone, the pawns beside an entombed black bishop, a black figure's
// free step, Black's guard of a square, and the black pawn White cannot stop.

#include "board/chessboard.h"
#include "board/record/figure_guards.h"
#include "board/record/search_data.h"
#include "board/squares/bitboards.h"
#include "board/squares/geometry.h"
#include "problems/problem.h"

namespace {

// The neighbours of a square on its diagonals, on its rank and file, and its
// knight jumps, on the board.
TBitboard DiagonalNeighbours(int square) { return g_abbKingAttacks[square] & BishopLines(square); }
TBitboard OrthogonalNeighbours(int square) { return g_abbKingAttacks[square] & RookLines(square); }

// Some of the squares is empty or holds a white figure.
bool HasNonBlackSquare(const TChessboard& position, TBitboard squares) {
  return (squares & ~position.FiguresOf(BLACK)) != 0;
}

// Two of the squares stand next to each other: with the candidate they make
// a triangle the king can walk round.
bool HasAdjacentPair(TBitboard squares) {
  for (TBitboard rest = squares; rest;) {
    const int square = PopLowestSquare(rest);
    if (g_abbKingAttacks[square] & rest) return true;
  }
  return false;
}

}  // namespace

bool TChessboard::IsBlackKingBetweenTwoAdvancedWhitePawns() const {
  const uint8_t* counts = m_aFigureCounts;
  if (counts[FC_WHITE_QUEENS] || counts[FC_WHITE_ROOKS] || counts[FC_WHITE_BISHOPS] || counts[FC_WHITE_KNIGHTS])
    return false;
  const int file = m_BlackKing.m_File;
  if (m_BlackKing.m_Rank != 7 || file == 0 || file == 7) return false;
  for (int side : {file - 1, file + 1}) {
    if (m_Board[MakeSquare(side, 5)] != WHITE_PAWN) return false;
    for (int rank : {6, 7})
      if (m_Board[MakeSquare(side, rank)] != EMPTY || IsSquareAttackedByBlackExceptKing(side, rank)) return false;
  }
  return true;
}

TSquare TChessboard::FindWhiteKingTriangleSquare() {
  const int blackKing = m_BlackKing.Square();
  if (SquareDistance(m_WhiteKing.Square(), blackKing) > 3) return NO_SQUARE;
  TBitboard unguarded = 0;
  for (int square = 0; square < 64; ++square)
    if (!IsSquareAttackedByBlack(FileOf(square), RankOf(square))) unguarded |= SquareBit(square);

  TSquare remembered = NO_SQUARE;
  for (int file = 0; file < 8; ++file)
    for (int rank = 0; rank < 8; ++rank) {
      const int candidate = MakeSquare(file, rank);
      if (m_Board[candidate] != EMPTY || !HasSquare(unguarded, candidate) || SquareDistance(candidate, blackKing) < 4)
        continue;
      if (!HasAdjacentPair(g_abbKingAttacks[candidate] & unguarded)) continue;
      if (!CanBlackGuardSquare(file, rank)) return TSquare(candidate);
      if (remembered == NO_SQUARE) remembered = TSquare(candidate);
    }
  return remembered;
}

bool TChessboard::CanBlackGuardSquare(int file, int rank) {
  const int target = MakeSquare(file, rank);
  TChessboard& blackToMove = (m_nMoves & 1) ? PlayWhitePassOnNextPly() : *this;
  for (int square = 0; square < 64; ++square) {
    const TFigureCode figure = blackToMove.m_Board[square];
    if (!IsBlack(figure) || (square == target && figure == BLACK_PAWN)) continue;
    TMove moves[MAX_SIDE_MOVES];
    uint8_t count = blackToMove.GenerateBlackFigureMoves(square, moves);
    count = blackToMove.FilterLegalBlackMoves(moves, count);
    for (int i = 0; i < count; ++i) {
      const TMove& move = moves[i];
      // The figure on the square guards it once it has left.
      if (square == target || blackToMove.DoesFigureAttackSquareAfterMove(target, move.m_To, move)) return true;
    }
  }
  return false;
}

bool TChessboard::IsBlackStalematedWithoutFigure(int square) {
  TLiftedFigure lifted(*this, TSquare(square));
  if (!(m_nMoves & 1)) return IsBlackStalemated();
  if (m_WhiteKingChecker != CHECKER_NONE) return false;
  return PlayWhitePassOnNextPly().IsBlackStalemated();
}

int8_t TChessboard::IsMateWithinThreePliesWithoutFigure(int square) {
  if (m_BlackKingChecker != CHECKER_NONE) return -1;
  const int file = FileOf(square), rank = RankOf(square);
  if (WouldVacatingSquareExposeBlackKing(file, rank)) return -1;  // pinned to its king
  if (WouldVacatingSquareExposeWhiteKing(file, rank)) return 0;   // it shields the white king
  TLiftedFigure lifted(*this, TSquare(square));
  THeuristicsScope plain(*this, 0);
  if (m_nMoves <= 1) return m_nMoves == 1 && HasWhiteMateInOne() ? 1 : 0;
  TChessboard& probe = m_nMoves > 3 ? CopyWithPliesCapped(*this, 3) : *this;
  return probe.HasMateWithinThreePlies() ? 1 : 0;
}

void TChessboard::CollectPawnsBesideEntombedBlackBishop() {
  TSquareSet& pawns = m_pSearchData->m_PawnsBesideEntombedBishop;
  pawns.m_nCount = 0;
  for (TBitboard blackPawns = FiguresWithBits(BLACK, PAWN); blackPawns;) {
    const int pawn = PopLowestSquare(blackPawns);
    for (TBitboard around = DiagonalNeighbours(pawn); around;) {
      const int bishop = PopLowestSquare(around);
      if (m_Board[bishop] == BLACK_BISHOP && !HasNonBlackSquare(*this, DiagonalNeighbours(bishop))) {
        pawns.AddUnique(TSquare(pawn));
        break;
      }
    }
  }
}

bool TChessboard::CanBlackFigureStepToFreeSquare(int square) const {
  const TFigureCode figure = m_Board[square];
  if (KindOf(figure) == KNIGHT) return HasNonBlackSquare(*this, g_abbKnightAttacks[square]);
  if ((figure & BISHOP) && HasNonBlackSquare(*this, DiagonalNeighbours(square))) return true;
  return (figure & ROOK) && HasNonBlackSquare(*this, OrthogonalNeighbours(square));
}

bool TChessboard::HasBlackRunningPawn() {
  for (int square = 0; square < 64; ++square)
    if (m_Board[square] == BLACK_PAWN && IsBlackPawnRunning(square)) return true;
  return false;
}

bool TChessboard::IsBlackPawnRunning(int square) {
  const int file = FileOf(square), rank = RankOf(square);
  // Two black pawns side by side on the second rank: White taking one lets
  // the other through unless White can take both.
  if (rank == 1 && m_Board[file] == EMPTY)
    for (int side : {file - 1, file + 1}) {
      if (side < 0 || side > 7 || m_Board[MakeSquare(side, 1)] != BLACK_PAWN) continue;
      uint8_t capturers[MAX_SAFE_CAPTURERS];
      if (!FindWhiteSafeCaptureOnSquare(file, 1, capturers) && !FindWhiteSafeCaptureOnSquare(side, 1, capturers))
        return true;
    }

  const int whiteKing = m_WhiteKing.Square();
  const bool bInCheck = m_WhiteKingChecker != CHECKER_NONE;
  for (int r = rank - 1; r >= 0; --r) {
    const int ahead = MakeSquare(file, r);
    if (m_Board[ahead] != EMPTY && m_Board[ahead] != WHITE_KING) return false;
    for (int side : {file - 1, file + 1})
      if (side >= 0 && side <= 7 && m_Board[MakeSquare(side, r)] == WHITE_PAWN) return false;
    const int kingDistance = SquareDistance(whiteKing, ahead);
    auto kingHoldsSquare = [&] {
      TEmptiedSquare liftedKing(*this, whiteKing);
      return !IsSquareAttackedByBlack(file, r);
    };
    // Out of check White may use any figure on the square; in check only a
    // move that also answers the check.
    const bool bAnswersCheck = !bInCheck || m_WhiteKingChecker == ahead ||
                               (m_WhiteKingChecker < 64 && IsSquareBetween(ahead, whiteKing, m_WhiteKingChecker));
    if (bAnswersCheck) {
      if (kingDistance <= 1 && kingHoldsSquare()) return false;
      uint8_t attacker = 0;
      if (FindWhiteAttackerOfSquare<NoKing, SkipPinned>(file, r, attacker)) return false;
    } else if (kingDistance == 1 && kingHoldsSquare()) {
      return false;
    }
  }
  return true;
}

bool TChessboard::IsWhiteKingWalkBlocked() {
  if (m_WhiteKingChecker == CHECKER_NONE && !HasGoodBlackFigureMove()) return false;
  TMove moves[MAX_SIDE_MOVES];
  uint8_t count = GenerateWhiteKingMoves(m_WhiteKing.m_File, m_WhiteKing.m_Rank, moves);
  count = FilterLegalWhiteMoves(moves, count);
  for (auto [child, move] : PlayedWhiteMoves(*this, count, moves))
    if (!child.HasGoodBlackFigureMove()) return false;
  return true;
}

namespace {

constexpr uint16_t MIN_SEA_SNAKE_PLIES = 15;
// A single mobile black officer with more good moves than this is no pendulum.
constexpr uint8_t MAX_PENDULUM_GOOD_MOVES = 2;
constexpr uint8_t MAX_OFFICERS_WITH_GOOD_MOVES = 3;

}  // namespace

bool TChessboard::HasOnlyQueensAndRooksBesideKings() const {
  const uint8_t* counts = m_aFigureCounts;
  const int heavy = counts[FC_WHITE_QUEENS] + counts[FC_WHITE_ROOKS] + counts[FC_BLACK_QUEENS] + counts[FC_BLACK_ROOKS];
  return heavy == CountSquares(m_bbOccupied) - 2;
}

bool TChessboard::IsBlackKingShortOfRoom() {
  uint8_t flights;
  {
    TEmptiedSquare liftedKing(*this, m_BlackKing.Square());
    flights = ListBlackKingFlightSquares();
  }
  const uint8_t allowed = m_BlackKingChecker != CHECKER_NONE ? 0 : 1;
  for (uint8_t i = 0; i < flights; ++i) {
    const int flight = m_pSearchData->m_aBlackKingFlights[i];
    const int file = FileOf(flight), rank = RankOf(flight);
    const uint8_t onward = IsWhite(m_Board[flight]) ? CountBlackKingFlightSquaresFromWithFigureLifted(file, rank, flight)
                                                    : CountBlackKingFlightSquaresFrom(file, rank);
    if (onward > allowed) return false;
  }
  return true;
}

bool TChessboard::IsSeaSnakeBarredByBruteForce() const {
  return m_pProblem && (m_pProblem->m_bBruteForceRun || m_pProblem->m_nHybridBruteForcePhase >= HYBRID_BRUTE_FORCE_PHASE);
}

bool TChessboard::IsSeaSnakeCandidate() {
  if (m_nMoves < MIN_SEA_SNAKE_PLIES || HasOnlyQueensAndRooksBesideKings() || CountWhiteKingFlightSquares() == 0) return false;
  if (!(m_nMoves & 1) && !IsBlackKingShortOfRoom()) return false;
  if (HasBlackRunningPawn()) return false;
  const uint8_t mobile = CountMobileBlackOfficersUpToTwo();
  if (mobile == 0) return false;
  const bool bWhiteInCheck = (m_nMoves & 1) && m_WhiteKingChecker != CHECKER_NONE;
  if (mobile == 1 && !bWhiteInCheck &&
      CountGoodMovesOfBlackFigure(m_pSearchData->m_sqLastMobileBlackFigure) > MAX_PENDULUM_GOOD_MOVES)
    return false;
  return !IsWhiteKingWalkBlocked() && CountBlackOfficersWithGoodMoves() <= MAX_OFFICERS_WITH_GOOD_MOVES;
}
