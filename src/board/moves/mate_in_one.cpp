// Mate in one: White's mating move found by trying only checking moves, figure
// by figure (and recorded for the searches that ask for it), and Black's
// answers to a check.

#include <algorithm>
#include <cstdlib>
#include <initializer_list>

#include "board/chessboard.h"
#include "board/squares/geometry.h"
#include "board/moves/move.h"
#include "board/record/search_data.h"

namespace {

void RecordMatingMove(TChessboard& position, int from, int to, uint8_t promotedKind);
TBitboard WhiteFiguresAloneOnLinesToBlackKing(const TChessboard& position);

}  // namespace

// The mate-in-one test.

bool TChessboard::IsMateAfterWhiteMove(int from, int to, uint8_t promotedKind) {
  TChessboard& child = m_pSearchData->m_pPlyStack[m_nMoves];
  child = *this;
  child.m_pParent = this;
  TMove move{static_cast<TSquare>(from), static_cast<TSquare>(to), promotedKind, 0};
  // A move that does not check never mates: a stalemate is no mate.
  if (child.MakeWhiteMoveNoRegister(move) != MM_MADE || child.m_BlackKingChecker == CHECKER_NONE) return false;
  if (child.HasBlackAnswerToCheck()) return false;
  RecordMatingMove(*this, from, to, promotedKind);
  return true;
}

namespace {

// Writes from, to and the promotion byte of the mating move found, when asked.
void RecordMatingMove(TChessboard& position, int from, int to, uint8_t promotedKind) {
  if (!position.m_pSearchData->m_bRecordMatingMove) return;
  TMove& mate = position.m_pSearchData->m_LastMatingMove;
  mate.m_From = static_cast<TSquare>(from);
  mate.m_To = static_cast<TSquare>(to);
  mate.m_Promotion = promotedKind;
}

}  // namespace

bool TChessboard::IsMateAfterWhiteMoveFileRank(int fromFile, int fromRank, int toFile, int toRank) {
  return IsMateAfterWhiteMove(MakeSquare(fromFile, fromRank), MakeSquare(toFile, toRank), 0);
}
bool TChessboard::IsMateAfterWhiteMoveSquares(int from, int to) { return IsMateAfterWhiteMove(from, to, 0); }
bool TChessboard::IsMateAfterWhiteCastling(int target) { return IsMateAfterWhiteMove(4, target, 0); }

namespace {

bool IsMateAfterWhiteMoveInPlace(TChessboard& position, int from, int to) {
  if (position.IsFigurePinnedForMove<WHITE>(from, to)) return false;
  const TFigureCode figure = position.m_Board[from];
  TSquare* list = figure == WHITE_ROOK     ? position.m_aWhiteRooks
                  : figure == WHITE_BISHOP ? position.m_aWhiteBishops
                                           : position.m_aWhiteKnights;
  const int slot = list[0] == from ? 0 : 1;
  position.SetSquare(from, EMPTY);
  position.SetSquare(to, figure);
  list[slot] = static_cast<TSquare>(to);
  const TSquare discovered = position.FindLineFigureBehind(WHITE, from, position.m_BlackKing.Square());
  position.m_BlackKingChecker = discovered != NO_SQUARE && discovered != to ? CHECKER_DOUBLE : static_cast<uint8_t>(to);
  const bool answered = position.HasBlackAnswerToCheck();
  position.m_BlackKingChecker = CHECKER_NONE;
  position.SetSquare(from, figure);
  position.SetSquare(to, EMPTY);
  list[slot] = static_cast<TSquare>(from);
  if (answered) return false;
  RecordMatingMove(position, from, to, 0);
  return true;
}

}  // namespace

bool TChessboard::IsMateAfterWhiteRookMove(int fromFile, int fromRank, int toFile, int toRank) {
  const int from = MakeSquare(fromFile, fromRank), to = MakeSquare(toFile, toRank);
  return m_Board[to] != EMPTY ? IsMateAfterWhiteMove(from, to, 0) : IsMateAfterWhiteMoveInPlace(*this, from, to);
}
bool TChessboard::IsMateAfterWhiteBishopMove(int fromFile, int fromRank, int toFile, int toRank) {
  return IsMateAfterWhiteRookMove(fromFile, fromRank, toFile, toRank);
}
bool TChessboard::IsMateAfterWhiteKnightMove(int fromFile, int fromRank, int toFile, int toRank) {
  return IsMateAfterWhiteRookMove(fromFile, fromRank, toFile, toRank);
}

bool TChessboard::IsBlackFigurePinnedForMove(int from, int to) const { return IsFigurePinnedForMove<BLACK>(from, to); }

bool TChessboard::HasBlackAnswerToCheck() {
  const int king = m_BlackKing.Square();
  const int checker = m_BlackKingChecker;
  // The king lifted, so that a line through its square counts as open.
  if (HasBlackKingFlightSquareFrom(m_BlackKing.m_File, m_BlackKing.m_Rank)) return true;
  if (checker == CHECKER_DOUBLE) return false;

  uint8_t takers[2 * 24];
  uint64_t count = 0;
  FindBlackCheckersOfSquare(FileOf(checker), RankOf(checker), takers, &count);
  for (uint64_t i = 0; i < count; ++i)
    if (!IsBlackFigurePinnedForMove(MakeSquare(takers[2 * i], takers[2 * i + 1]), checker)) return true;

  const bool straight = FileOf(checker) == m_BlackKing.m_File || RankOf(checker) == m_BlackKing.m_Rank;
  if (ShareDiagonal(checker, king) || (straight && !AreAdjacentOrEqual(checker, king))) {
    const int step = StepTowards(king, checker);
    int fromFile, fromRank;
    for (int square = king + step; square != checker; square += step)
      if (FindBlackInterposerForSquare(FileOf(square), RankOf(square), fromFile, fromRank)) return true;
  }

  const TMove& last = m_LastMove;
  if (RankOf(checker) == 3 && m_Board[checker] == WHITE_PAWN && last.m_To == checker && last.m_From == checker - 16) {
    for (int side : {-1, +1}) {
      const int file = FileOf(checker) + side;
      if (file < 0 || file > 7 || m_Board[checker + side] != BLACK_PAWN) continue;
      const TMove capture{static_cast<TSquare>(checker + side), static_cast<TSquare>(checker - 8), 0, 0};
      if (!IsBlackEnPassantIllegal(capture)) return true;
    }
  }
  return false;
}

bool TChessboard::FindBlackInterposerForSquare(int file, int rank, int& fromFile, int& fromRank) {
  const int target = MakeSquare(file, rank);
  auto found = [&](int square) {
    fromFile = FileOf(square);
    fromRank = RankOf(square);
    return true;
  };
  if (rank <= 5) {
    if (m_Board[target + 8] == BLACK_PAWN) {
      if (!IsBlackFigurePinnedForMove(target + 8, target)) return found(target + 8);
    } else if (rank == 4 && m_Board[target + 8] == EMPTY && m_Board[target + 16] == BLACK_PAWN &&
               !IsBlackFigurePinnedForMove(target + 16, target)) {
      return found(target + 16);
    }
  }
  if (m_aFigureCounts[FC_BLACK_KNIGHTS]) {
    const int knightClass = g_abKnightSquareClass[target];
    for (int jump = 0; jump < g_abKnightJumpCount[knightClass]; ++jump) {
      const int square = target + g_anKnightJumpOffsets[knightClass][jump];
      if (m_Board[square] == BLACK_KNIGHT && !IsSquarePinnedToBlackKing(square)) return found(square);
    }
  }
  auto lineInterposer = [&](const int8_t(&rays)[4][2], bool (*movesThatWay)(uint8_t, TFigureCode)) {
    for (const auto& ray : rays) {
      const TSquare first = FirstFigureOnRay(file, rank, ray[0], ray[1]);
      if (first != NO_SQUARE && movesThatWay(BLACK, m_Board[first]) && !IsBlackFigurePinnedForMove(first, target))
        return static_cast<int>(first);
    }
    return -1;
  };
  const int queens = m_aFigureCounts[FC_BLACK_QUEENS];
  if (queens + m_aFigureCounts[FC_BLACK_BISHOPS]) {
    const int square = lineInterposer(g_abAttackScanDiagonals, IsBishopOrQueenOf);
    if (square >= 0) return found(square);
  }
  if (queens + m_aFigureCounts[FC_BLACK_ROOKS]) {
    const int square = lineInterposer(g_abAttackScanLines, IsRookOrQueenOf);
    if (square >= 0) return found(square);
  }
  return false;
}

namespace {

bool MayOfficersGiveDirectCheck(TChessboard& position, bool& bMayMate) {
  bMayMate = true;
  const uint8_t* counts = position.m_aFigureCounts;
  const int officers = counts[FC_WHITE_ROOKS] + counts[FC_WHITE_BISHOPS] + counts[FC_WHITE_KNIGHTS];
  const bool kingOnEdge = IsEdgeSquare(position.m_BlackKing.Square());
  const bool pawnOnSeventh = position.FiguresWithBits(WHITE, PAWN) & RankSquares(6);
  if (counts[FC_WHITE_QUEENS] || (position.m_wFlags & F_DEEP_POSITION) || !position.m_bFigureListsValid ||
      officers > 1 || kingOnEdge || pawnOnSeventh)
    return true;
  uint8_t pairFlag = 0, lineFlag = 0;
  const int flights = position.CountBlackKingFlightSquaresWithShape(pairFlag, lineFlag);
  if (officers == 0) return flights == 0;
  if (counts[FC_WHITE_BISHOPS]) {
    if (flights >= 3) return false;
    if (flights == 2) bMayMate = pairFlag;
    return true;
  }
  if (counts[FC_WHITE_KNIGHTS]) {
    if (flights >= 4 || (flights == 3 && !lineFlag)) return false;
    if (flights == 3) bMayMate = false;
    return true;
  }
  const int rook = position.m_aWhiteRooks[0], king = position.m_BlackKing.Square();
  int between = 0;
  if (FileOf(rook) == position.m_BlackKing.m_File || RankOf(rook) == position.m_BlackKing.m_Rank) {
    const int step = StepTowards(rook, king);
    for (int square = rook + step; square != king; square += step) between += position.m_Board[square] != EMPTY;
  }
  const bool closeRook = between == 1 || AreAdjacentOrEqual(rook, king);
  return flights < (closeRook ? 4 : 3);
}

bool HasMateByWhiteCastling(TChessboard& position) {
  const int kingFile = position.m_BlackKing.m_File, king = position.m_BlackKing.Square();
  if (position.m_Board[7] == WHITE_ROOK && position.m_Board[5] == EMPTY && position.m_Board[6] == EMPTY &&
      position.HasCastlingRights(4, 7) && kingFile == 5 && position.IsPathEmpty(5, king) &&
      !position.IsSquareAttackedByBlack(6, 0) && !position.IsSquareAttackedByBlack(5, 0) &&
      position.IsMateAfterWhiteCastling(6))
    return true;
  return position.m_Board[0] == WHITE_ROOK && position.m_Board[1] == EMPTY && position.m_Board[2] == EMPTY &&
         position.m_Board[3] == EMPTY && position.HasCastlingRights(4, 0) && kingFile == 3 &&
         position.IsPathEmpty(3, king) && !position.IsSquareAttackedByBlack(3, 0) &&
         !position.IsSquareAttackedByBlack(2, 0) && position.IsMateAfterWhiteCastling(2);
}

}  // namespace

bool TChessboard::HasMateByWhitePawn(int square) {
  const int f = FileOf(square), r = RankOf(square);
  const int kf = m_BlackKing.m_File, kr = m_BlackKing.m_Rank, king = m_BlackKing.Square();
  const TMove& last = m_LastMove;
  // The black pawn beside this one whose double step was the last move, or -1.
  const int doubleStepped = r == 4 && m_pParent && last.m_From == last.m_To + 16 && m_Board[last.m_To] == BLACK_PAWN &&
                                    RankOf(last.m_To) == 4 && LineDistance(FileOf(last.m_To), f) == 1
                                ? last.m_To
                                : -1;
  if (doubleStepped >= 0 && (ShareDiagonal(doubleStepped, king) || RankOf(doubleStepped) == kr) &&
      IsMateAfterWhiteMoveFileRank(f, r, FileOf(doubleStepped), 5))
    return true;

  if (kr - r == 2) {
    if (LineDistance(kf, f) == 1 && m_Board[square + 8] == EMPTY)
      return IsMateAfterWhiteMoveSquares(square, square + 8);
    if (kf == f) {
      if (f > 0 && IsBlack(m_Board[square + 7]) && IsMateAfterWhiteMoveSquares(square, square + 7)) return true;
      if (f < 7 && IsBlack(m_Board[square + 9]) && IsMateAfterWhiteMoveSquares(square, square + 9)) return true;
    } else if (LineDistance(kf, f) == 2) {
      const int target = square + 8 + Sign(kf - f);
      if (IsBlack(m_Board[target]) && IsMateAfterWhiteMoveSquares(square, target)) return true;
    }
    if (doubleStepped >= 0) {
      const int side = FileOf(doubleStepped) - f;
      if ((kf == f || kf == f + 2 * side) && IsMateAfterWhiteMoveSquares(square, square + 8 + side)) return true;
    }
    return false;
  }
  if (kr - r == 3 && r == 1)
    return LineDistance(kf, f) == 1 && m_Board[square + 8] == EMPTY && m_Board[square + 16] == EMPTY &&
           IsMateAfterWhiteMoveSquares(square, square + 16);
  if (r != 6) return false;

  int targets[3], count = 0;
  if (m_Board[square + 8] == EMPTY) targets[count++] = square + 8;
  if (f > 0 && IsBlack(m_Board[square + 7])) targets[count++] = square + 7;
  if (f < 7 && IsBlack(m_Board[square + 9])) targets[count++] = square + 9;
  for (int index = 0; index < count; ++index) {
    const int promotion = targets[index];
    if (IsFigurePinnedForMove<WHITE>(square, promotion)) continue;
    // The pawn leaves its square.
    const bool open = ShareLine(promotion, king) && IsPathEmptyBut(promotion, king, square);
    const bool straight = open && (kr == 7 || kf == FileOf(promotion));
    const bool diagonal = open && !straight;
    if (straight && (IsMateAfterWhiteMove(square, promotion, QUEEN) || IsMateAfterWhiteMove(square, promotion, ROOK)))
      return true;
    if (diagonal && (IsMateAfterWhiteMove(square, promotion, QUEEN) || IsMateAfterWhiteMove(square, promotion, BISHOP)))
      return true;
    if (IsKnightJump(promotion, king) && IsMateAfterWhiteMove(square, promotion, KNIGHT)) return true;
  }
  return false;
}

bool TChessboard::HasMateByWhiteKnight(int square) {
  const int king = m_BlackKing.Square();
  // The checking squares a jump away: most knights have none.
  if (!(g_abbKnightAttacks[square] & g_abbKnightAttacks[king] & ~FiguresOf(WHITE))) return false;
  for (const auto& jump : g_abKnightJumps) {
    const int file = FileOf(square) + jump[0], rank = RankOf(square) + jump[1];
    if (!IsOnBoard(file, rank)) continue;
    const int target = MakeSquare(file, rank);
    if (!IsWhite(m_Board[target]) && IsKnightJump(target, king) &&
        IsMateAfterWhiteKnightMove(FileOf(square), RankOf(square), file, rank))
      return true;
  }
  return false;
}

bool TChessboard::HasMateByWhiteBishop(int square) {
  const int king = m_BlackKing.Square();
  if (SquareColour(square) != SquareColour(king)) return false;
  if (ShareDiagonal(square, king)) {
    const TSquare first = FirstFigureOnRay(FileOf(square), RankOf(square), Sign(FileOf(king) - FileOf(square)),
                                           Sign(RankOf(king) - RankOf(square)));
    return first != king && IsBlack(m_Board[first]) && IsPathEmpty(first, king) &&
           IsMateAfterWhiteBishopMove(FileOf(square), RankOf(square), FileOf(first), RankOf(first));
  }
  // The squares the bishop reaches from which the king is seen: none, mostly.
  if (!(BishopAttacks(square, m_bbOccupied) & BishopAttacks(king, m_bbOccupied) & ~FiguresOf(WHITE))) return false;
  for (const auto& ray : g_abDiagonalSteps) {
    for (int file = FileOf(square) + ray[0], rank = RankOf(square) + ray[1]; IsOnBoard(file, rank);
         file += ray[0], rank += ray[1]) {
      const int target = MakeSquare(file, rank);
      if (IsWhite(m_Board[target])) break;
      if (ShareDiagonal(target, king)) {
        if (IsPathEmpty(target, king) && IsMateAfterWhiteBishopMove(FileOf(square), RankOf(square), file, rank))
          return true;
        break;
      }
      if (m_Board[target] != EMPTY) break;
    }
  }
  return false;
}

namespace {

bool HasMateByWhiteRook(TChessboard& position, int square) {
  const int king = position.m_BlackKing.Square();
  const int file = FileOf(square), rank = RankOf(square);
  if (file == position.m_BlackKing.m_File || rank == position.m_BlackKing.m_Rank) {
    const TSquare first = position.FirstFigureOnRay(file, rank, Sign(position.m_BlackKing.m_File - file),
                                                    Sign(position.m_BlackKing.m_Rank - rank));
    return first != king && IsBlack(position.m_Board[first]) && position.IsPathEmpty(first, king) &&
           position.IsMateAfterWhiteRookMove(file, rank, FileOf(first), RankOf(first));
  }
  for (int target : {MakeSquare(file, position.m_BlackKing.m_Rank), MakeSquare(position.m_BlackKing.m_File, rank)})
    if (position.IsPathEmpty(square, target) && !IsWhite(position.m_Board[target]) &&
        position.IsPathEmpty(target, king) &&
        position.IsMateAfterWhiteRookMove(file, rank, FileOf(target), RankOf(target)))
      return true;
  return false;
}

}  // namespace

bool TChessboard::HasMateByWhiteQueen(int square) {
  const int king = m_BlackKing.Square();
  const uint16_t entry = SquarePairLineEntry(square, king);
  if (entry == SQUARE_PAIR_ADJACENT) return false;
  if (entry & SQUARE_PAIR_SHARE_LINE) {
    const TBitboard blockers = Between(square, king) & m_bbOccupied;
    if (blockers && !(blockers & (blockers - 1)) && (blockers & FiguresOf(BLACK)) &&
        IsMateAfterWhiteMove(square, LowestSquare(blockers), 0))
      return true;
  }
  // The squares the queen reaches from which the king is seen.
  if (!(QueenAttacks(square, m_bbOccupied) & QueenAttacks(king, m_bbOccupied) & ~FiguresOf(WHITE))) return false;
  const uint8_t* list = SquarePairLineList(entry);
  int pathStart = square;
  bool directionOpen = false;
  for (int index = 1; index <= list[0]; ++index) {
    int candidate = list[index];
    if (candidate >= SQUARE_LIST_NEW_DIRECTION) {
      candidate -= SQUARE_LIST_NEW_DIRECTION;
      pathStart = square;
      directionOpen = true;
    }
    if (!directionOpen) continue;
    if (IsWhite(m_Board[candidate]) || !IsPathEmpty(pathStart, candidate)) {
      directionOpen = false;
      continue;
    }
    if (IsPathEmpty(candidate, king) && IsMateAfterWhiteMove(square, candidate, 0)) return true;
    if (m_Board[candidate] != EMPTY) directionOpen = false;
    pathStart = candidate;
  }
  return false;
}

bool TChessboard::HasMateByDirectCheckOf(int square) {
  switch (m_Board[square]) {
    case WHITE_KING: return square == 4 && HasMateByWhiteCastling(*this);
    case WHITE_PAWN: return HasMateByWhitePawn(square);
    case WHITE_KNIGHT: return HasMateByWhiteKnight(square);
    case WHITE_BISHOP: return HasMateByWhiteBishop(square);
    case WHITE_ROOK: return HasMateByWhiteRook(*this, square);
    case WHITE_QUEEN: return HasMateByWhiteQueen(square);
    default: return false;
  }
}

bool TChessboard::HasMateByDiscoveredCheckOf(int square) {
  const TFigureCode figure = m_Board[square];
  const int king = m_BlackKing.Square();
  const int file = FileOf(square), rank = RankOf(square);
  const bool straight = file == m_BlackKing.m_File || rank == m_BlackKing.m_Rank;
  if (!straight && !ShareDiagonal(square, king)) return false;
  // A line figure moving along the line stays in the way.
  if ((figure & (straight ? ROOK : BISHOP)) || FindLineFigureBehind(WHITE, square, king) == NO_SQUARE) return false;

  TMove moves[64];
  uint8_t count = 0;
  switch (figure) {
    case WHITE_KING: count = GenerateWhiteKingMovesUnfiltered(file, rank, moves); break;
    case WHITE_PAWN: count = GenerateWhitePawnMovesLeavingKingLine(file, rank, moves); break;
    case WHITE_KNIGHT: count = GenerateWhiteKnightMoves(file, rank, moves); break;
    case WHITE_BISHOP: count = GenerateWhiteBishopMoves(square, moves); break;
    case WHITE_ROOK: count = GenerateWhiteRookMoves(square, moves); break;
  }
  for (int i = 0; i < count; ++i)
    if (IsMateAfterWhiteMove(moves[i].m_From, moves[i].m_To, moves[i].PromotedKind())) return true;
  return false;
}

bool TChessboard::HasWhiteMateInOne() {
  if (m_WhiteKingChecker != CHECKER_NONE) {
    TMove evasions[MAX_SIDE_MOVES];
    const uint8_t count = GenerateWhiteCheckEvasions(evasions);
    for (int i = 0; i < count; ++i)
      if (IsMateAfterWhiteMove(evasions[i].m_From, evasions[i].m_To, evasions[i].PromotedKind())) return true;
    return false;
  }
  bool officersMayCheck;
  if (!MayOfficersGiveDirectCheck(*this, officersMayCheck)) return false;
  // A pawn checks only from two ranks below the king, by the double step from
  // its second rank, by promoting, or by taking en passant on the fifth rank.
  const int kingRank = m_BlackKing.m_Rank;
  const TBitboard pawns = FiguresWithBits(WHITE, PAWN);
  const TBitboard checkingRanks = RankSquares(6) | RankSquares(4) | (kingRank >= 2 ? RankSquares(kingRank - 2) : 0) |
                                  (kingRank == 4 ? RankSquares(1) : 0);
  const TBitboard checkingPawns = pawns & checkingRanks;
  const TBitboard directCheckers = officersMayCheck ? (FiguresOf(WHITE) & ~pawns) | checkingPawns : checkingPawns;
  const TBitboard discoverers = WhiteFiguresAloneOnLinesToBlackKing(*this);
  // The white figures in rising square order; the probes put back what they move.
  for (TBitboard figures = directCheckers | discoverers; figures;) {
    const int square = PopLowestSquare(figures);
    if (HasSquare(directCheckers, square) && HasMateByDirectCheckOf(square)) return true;
    if (HasSquare(discoverers, square) && HasMateByDiscoveredCheckOf(square)) return true;
  }
  return false;
}

// The mate-in-one test builds only checking moves, figure by figure; here it
// also records the mating move it finds, which the instances without the
// global register and the sub-searches read.
bool TChessboard::HasWhiteMateInOneByFigureMoves() {
  TSearchData& data = *m_pSearchData;
  const uint8_t recording = data.m_bRecordMatingMove;
  data.m_bRecordMatingMove = 1;
  const bool mate = HasWhiteMateInOne();
  data.m_bRecordMatingMove = recording;
  return mate;
}

namespace {

// The white figures that alone stand between a white line figure and the black
// king on its line (a discovered check when one leaves the line).
TBitboard WhiteFiguresAloneOnLinesToBlackKing(const TChessboard& position) {
  const int king = position.m_BlackKing.Square();
  TBitboard alone = 0;
  TBitboard lineFigures = (RookLines(king) & position.FiguresWithBits(WHITE, ROOK)) |
                          (BishopLines(king) & position.FiguresWithBits(WHITE, BISHOP));
  while (lineFigures) {
    const TBitboard between = Between(king, PopLowestSquare(lineFigures)) & position.m_bbOccupied;
    if (between && !(between & (between - 1))) alone |= between;
  }
  return alone & position.FiguresOf(WHITE);
}

}  // namespace
