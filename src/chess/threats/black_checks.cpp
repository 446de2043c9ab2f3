// Black's checks against the white king, as the defence screening weighs a
// reply: which checks White cannot answer by taking the checker, whether one
// lands next to the white king, and what a checking line wins behind the
// king. Moves tried in place are undone; the position is unchanged on return.

#include "board/chessboard.h"
#include "board/record/figure_guards.h"
#include "board/squares/geometry.h"
#include "chess/material/static_exchange.h"

namespace {

enum class TBlackCheckScan : uint8_t { All, NextToKing };

constexpr int BLACK_SHORT_CASTLING_ROOK = 61;  // f8
constexpr int BLACK_LONG_CASTLING_ROOK = 59;   // d8
constexpr int BLACK_SECOND_RANK_END = 16;

bool IsCastling(const TChessboard& position, const TMove& move) {
  return position.m_Board[move.m_From] == BLACK_KING && FileDistance(move.m_From, move.m_To) == 2;
}

// The first figure from the square outward, away from the king; NO_SQUARE at
// the edge.
TSquare FirstFigureBeyond(const TChessboard& position, int square, int king) {
  const int fileStep = Sign(FileOf(square) - FileOf(king)), rankStep = Sign(RankOf(square) - RankOf(king));
  for (int file = FileOf(square) + fileStep, rank = RankOf(square) + rankStep; IsOnBoard(file, rank);
       file += fileStep, rank += rankStep)
    if (position.m_Board[MakeSquare(file, rank)] != EMPTY) return TSquare(MakeSquare(file, rank));
  return NO_SQUARE;
}

// The figure that gives the discovered check: found from the vacated square;
// for an en-passant capture from the captured pawn's square unless the line
// through the capturing pawn's square is the one opened.
TSquare FindBlackDiscoveringFigure(TChessboard& position, const TMove& move) {
  const int king = position.m_WhiteKing.Square();
  const bool bEnPassant = position.m_Board[move.m_From] == BLACK_PAWN && FileOf(move.m_From) != FileOf(move.m_To) &&
                          position.m_Board[move.m_To] == EMPTY;
  if (!bEnPassant) return ShareLine(move.m_From, king) ? FirstFigureBeyond(position, move.m_From, king) : NO_SQUARE;
  if (ShareLine(move.m_From, king)) {
    const TSquare beyond = FirstFigureBeyond(position, move.m_From, king);
    if (beyond != NO_SQUARE && position.IsSquareAttackedByFigureAtWithSquareEmptied(king, beyond, move.m_From))
      return beyond;
  }
  const int captured = MakeSquare(FileOf(move.m_To), RankOf(move.m_From));
  return ShareLine(captured, king) ? FirstFigureBeyond(position, captured, king) : NO_SQUARE;
}

}  // namespace

// A black check counts when White cannot simply take the checker: in double
// check only the king can, a single checker any unpinned white figure; the
// king only where no black figure protects the checker.
TChessboard::TBlackCheck TChessboard::JudgeBlackCheck(const TMove& move) {
  const int king = m_WhiteKing.Square();
  const bool bCastling = IsCastling(*this, move);
  const int moved = bCastling ? (move.m_To > move.m_From ? BLACK_SHORT_CASTLING_ROOK : BLACK_LONG_CASTLING_ROOK)
                              : move.m_To;
  const bool bDirect = DoesFigureAttackSquareAfterMove(king, moved, move);
  const bool bDiscovered = !bCastling && DoesMoveUncoverBlackLineOn(move, king);
  if (!bDirect && !bDiscovered) return {};
  const int to = move.m_To;
  uint8_t protector = 0;
  const auto kingTakes = [&](int square) {
    return SquareDistance(square, king) == 1 &&
           !FindBlackAttackerOfSquareAfterMove(FileOf(square), RankOf(square), protector, move);
  };
  if (bDirect && bDiscovered) return {.bCounts = !kingTakes(to), .bDirectSingle = false};
  const int checker = bDirect ? moved : FindBlackDiscoveringFigure(*this, move);
  if (checker == NO_SQUARE) return {};
  bool bTaken = false;
  {
    TChessboardRestorer restorer(this);
    PlayMoveInPlace(move);
    uint8_t attacker = 0;
    bTaken = FindWhiteAttackerOfSquare<NoKing, SkipPinned>(FileOf(checker), RankOf(checker), attacker);
  }
  if (bTaken || kingTakes(checker)) return {};
  return {.bCounts = true, .bDirectSingle = bDirect && checker == to};
}

namespace {

template <TBlackCheckScan Scan>
int8_t ScanBlackChecks(TChessboard& position, TSquareSet* pNearKing) {
  if ((position.m_nMoves & 1) && position.m_WhiteKingChecker != CHECKER_NONE) return 1;
  TMove moves[MAX_SIDE_MOVES];
  const uint8_t count = position.FilterLegalBlackMoves(moves, position.GenerateAllBlackMoves(moves));
  const int king = position.m_WhiteKing.Square();
  int8_t counted = 0;
  for (int i = 0; i < count; ++i) {
    const TMove& move = moves[i];
    const bool bNextToKing = SquareDistance(move.m_To, king) == 1;
    if (Scan == TBlackCheckScan::NextToKing && !bNextToKing) continue;
    const TChessboard::TBlackCheck check = position.JudgeBlackCheck(move);
    if (!check.bCounts) continue;
    if constexpr (Scan == TBlackCheckScan::NextToKing) return 1;
    ++counted;
    // A queen, or a pawn about to promote, checking beside the king: the
    // figure whose check may turn into a mate.
    const TFigureCode mover = position.m_Board[move.m_From];
    if (!bNextToKing || (mover != BLACK_QUEEN && !(mover == BLACK_PAWN && move.m_From < BLACK_SECOND_RANK_END)))
      continue;
    if (check.bDirectSingle) {
      pNearKing->AddUnique(move.m_From);
    } else {
      TLiftedFigure lifted(position, TSquare(king));
      if (position.IsSquareAttackedByBlackAfterMove(FileOf(move.m_To), RankOf(move.m_To), move))
        pNearKing->AddUnique(move.m_From);
    }
  }
  return counted;
}

}  // namespace

int8_t TChessboard::CountBlackCheckingMoves(TSquareSet& nearKing, uint8_t) {
  nearKing = {};
  return ScanBlackChecks<TBlackCheckScan::All>(*this, &nearKing);
}

bool TChessboard::HasBlackCheckingMoveNextToWhiteKing(int, uint8_t) {
  return ScanBlackChecks<TBlackCheckScan::NextToKing>(*this, nullptr) != 0;
}

TSquare TChessboard::GetCheckerExchangeSquare() {
  const int checker = m_WhiteKingChecker == CHECKER_DOUBLE ? m_LastMove.m_To : m_WhiteKingChecker;
  if (checker > 63) return NO_SQUARE;
  const TFigureCode code = m_Board[checker];
  if (!(code & (BISHOP | ROOK)) || KindOf(code) == KNIGHT || KindOf(code) == KING) return NO_SQUARE;
  const int king = m_WhiteKing.Square();
  if (!ShareLine(checker, king)) return NO_SQUARE;
  // Beyond the king, seen from the checker.
  const int fileStep = Sign(FileOf(king) - FileOf(checker)), rankStep = Sign(RankOf(king) - RankOf(checker));
  TSquare behind = NO_SQUARE;
  for (int file = FileOf(king) + fileStep, rank = RankOf(king) + rankStep; IsOnBoard(file, rank);
       file += fileStep, rank += rankStep)
    if (m_Board[MakeSquare(file, rank)] != EMPTY) {
      behind = TSquare(MakeSquare(file, rank));
      break;
    }
  if (behind == NO_SQUARE) return NO_SQUARE;
  const TFigureCode figure = m_Board[behind];
  if (!IsWhite(figure) || KindOf(figure) == PAWN || KindOf(figure) == KING) return NO_SQUARE;
  const int value = ExchangeValue(figure), checkerValue = ExchangeValue(code);
  if (value > checkerValue) return behind;
  const uint8_t* counts = m_aFigureCounts;
  const bool bOnlyOfItsSort =
      KindOf(figure) == QUEEN  ? counts[FC_WHITE_QUEENS] == 1
      : KindOf(figure) == ROOK ? counts[FC_WHITE_QUEENS] == 0 && counts[FC_WHITE_ROOKS] == 1
                               : counts[FC_WHITE_QUEENS] + counts[FC_WHITE_ROOKS] == 0 &&
                                     counts[FC_WHITE_BISHOPS] + counts[FC_WHITE_KNIGHTS] == 1;
  if (value == checkerValue && bOnlyOfItsSort) return behind;
  return IsSquareAttackedByWhite(FileOf(behind), RankOf(behind)) ? TSquare(NO_SQUARE) : behind;
}
