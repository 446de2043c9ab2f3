// The black king's flight squares beyond the plain count: listed, from
// another square, two steps away, and after a move, a promotion, a capture on
// a square or Black's best move. A flight square is a neighbour of the black
// king on the board, free of black figures, that White does not attack.
// Counts after a move lift the black king, so that a line through its square
// runs on. Every test leaves the position as it found it; moves played on the
// ply stack use the child slot as scratch.

#include <algorithm>

#include "board/chessboard.h"
#include "board/record/figure_guards.h"
#include "board/record/search_data.h"
#include "board/squares/geometry.h"

namespace {

bool CanWhitePawnPromoteKeepingPin(const TChessboard& position, int from, int to);

// Room for the legal white captures onto one square.
constexpr int MAX_CAPTURES_ON_SQUARE = 124;
// The counts after a move: no capture tried, and a refused black move.
constexpr uint8_t FLIGHTS_NONE_TRIED = 8;
constexpr uint8_t FLIGHTS_MOVE_REFUSED = 9;

}  // namespace

uint8_t TChessboard::ListBlackKingFlightSquares() {
  TSquare* flights = m_pSearchData->m_aBlackKingFlights;
  uint8_t count = 0;
  for (int df = -1; df <= 1; ++df)
    for (int dr = -1; dr <= 1; ++dr) {
      const int file = m_BlackKing.m_File + df, rank = m_BlackKing.m_Rank + dr;
      if ((df || dr) && IsOnBoard(file, rank) && !IsBlack(m_Board[MakeSquare(file, rank)]) &&
          !IsSquareAttackedByWhite(file, rank))
        flights[count++] = TSquare(MakeSquare(file, rank));
    }
  return count;
}

uint8_t TChessboard::CountBlackKingFlightSquaresFromWithFigureLifted(int file, int rank, int lifted) {
  TLiftedFigure figure(*this, TSquare(lifted));
  return CountBlackKingFlightSquaresFrom(file, rank);
}

bool TChessboard::HasBlackKingTwoStepEscape() const {
  const int king = m_BlackKing.Square();
  const TBitboard lifted = SquareBit(king);
  const TBitboard open = ~FiguresOf(BLACK);
  TBitboard firstSteps = g_abbKingAttacks[king] & open;
  firstSteps &= ~WhiteAttacksAmong(firstSteps, lifted);
  TBitboard secondSteps = 0;
  for (TBitboard steps = firstSteps; steps;) secondSteps |= g_abbKingAttacks[PopLowestSquare(steps)];
  // Two steps away: outside the king's own box.
  secondSteps &= open & ~(g_abbKingAttacks[king] | lifted);
  return (secondSteps & ~WhiteAttacksAmong(secondSteps, lifted)) != 0;
}

bool TChessboard::HasWhiteMoveLeavingNoInnerFlightSquare() {
  // Only the squares b2 to g7 count: on the edge the king is half mated anyway.
  constexpr TBitboard inner = 0x007E7E7E7E7E7E00ULL;
  TMove moves[MAX_SIDE_MOVES];
  const uint8_t count = GenerateWhiteMoveList(*this, moves);
  for (auto [child, move] : PlayedWhiteMoves(*this, count, moves)) {
    const TBitboard candidates = g_abbKingAttacks[child.m_BlackKing.Square()] & inner & ~child.FiguresOf(BLACK);
    if (child.WhiteAttacksAmong(candidates, 0) == candidates) return true;
  }
  return false;
}

uint8_t TChessboard::CountBlackKingFlightSquaresAfterMove(const TMove& move) {
  TChessboardRestorer restorer(this);
  PlayMoveInPlace(move);
  return CountBlackKingFlightSquaresFrom(m_BlackKing.m_File, m_BlackKing.m_Rank);
}

uint8_t TChessboard::GetMinBlackKingFlightSquaresAfterPromotion() {
  constexpr uint8_t NOTHING_TRIED = 127;
  uint8_t best = NOTHING_TRIED;
  auto tryPromotion = [&](int from, int to) {
    if (!CanWhitePawnPromoteKeepingPin(*this, from, to)) return;
    best = std::min(best, CountBlackKingFlightSquaresAfterMove(TMove{TSquare(from), TSquare(to), QUEEN, 0}));
  };
  if (m_WhiteKingChecker == CHECKER_NONE) {
    for (int file = 0; file < 8; ++file) {
      const int from = MakeSquare(file, 6);
      if (m_Board[from] != WHITE_PAWN) continue;
      if (m_Board[from + 8] == EMPTY) tryPromotion(from, from + 8);
      if (file > 0 && IsBlack(m_Board[from + 7])) tryPromotion(from, from + 7);
      if (file < 7 && IsBlack(m_Board[from + 9])) tryPromotion(from, from + 9);
    }
  } else if (m_WhiteKingChecker != CHECKER_DOUBLE && RankOf(m_WhiteKingChecker) == 7) {
    // A check from the eighth rank: take the checker with promotion, or,
    // with the white king on that rank too, interpose a new queen.
    const int checker = m_WhiteKingChecker, checkerFile = FileOf(checker);
    for (const int file : {checkerFile - 1, checkerFile + 1})
      if (file >= 0 && file < 8 && m_Board[MakeSquare(file, 6)] == WHITE_PAWN) tryPromotion(MakeSquare(file, 6), checker);
    if (m_WhiteKing.m_Rank == 7)
      for (TBitboard between = Between(checker, m_WhiteKing.Square()); between;) {
        const int to = PopLowestSquare(between);
        if (m_Board[to] == EMPTY && m_Board[to - 8] == WHITE_PAWN) tryPromotion(to - 8, to);
      }
  }
  if (best != NOTHING_TRIED) return best;
  return CountBlackKingFlightSquaresFrom(m_BlackKing.m_File, m_BlackKing.m_Rank);
}

namespace {

// The white pawn on from may move to to as far as a pin to its king goes.
bool CanWhitePawnPromoteKeepingPin(const TChessboard& position, int from, int to) {
  if (!position.WouldVacatingSquareExposeWhiteKing(FileOf(from), RankOf(from))) return true;
  // Pinned: the pawn may still move along the line from its king.
  const int king = position.m_WhiteKing.Square();
  return HasSquare(LineThrough(king, from), to) && SquareDistance(king, to) > SquareDistance(king, from);
}

}  // namespace

uint8_t TChessboard::GetMinBlackKingFlightSquaresAfterCapturesOn(int square) {
  TMove captures[MAX_CAPTURES_ON_SQUARE];
  const uint8_t count = GenerateWhiteCapturesOnSquare<TCaptureSource::Legal>(captures, square);
  uint8_t best = FLIGHTS_NONE_TRIED;
  for (int i = 0; i < count; ++i) best = std::min(best, CountBlackKingFlightSquaresAfterMove(captures[i]));
  return best;
}

uint8_t TChessboard::CountBlackKingFlightSquaresAfterMoveOnPly(const TMove& move) {
  TChessboard& child = CopyToChildSlot(*this);
  TMove played = move;
  const uint8_t made = (m_nMoves & 1) ? child.MakeWhiteMove(played) : child.MakeBlackMove(played, false);
  // A refused move leaves no position to count on.
  if (made != MM_MADE) return FLIGHTS_NONE_TRIED;
  return child.CountBlackKingFlightSquaresFrom(child.m_BlackKing.m_File, child.m_BlackKing.m_Rank);
}

uint8_t TChessboard::GetMaxBlackKingFlightSquaresAfterBlackMove() {
  TMove moves[SIDE_MOVE_LIST_SIZE];
  const uint8_t count = FilterLegalBlackMoves(moves, GenerateBlackReplyList(*this, moves));
  uint8_t best = 0;
  for (auto [child, reply, made] : PlayedBlackReplies(*this, count, moves)) {
    if (made == MM_DEFENDS) return FLIGHTS_MOVE_REFUSED;
    best = std::max(best, child.CountBlackKingFlightSquaresFrom(child.m_BlackKing.m_File, child.m_BlackKing.m_Rank));
  }
  return best;
}
