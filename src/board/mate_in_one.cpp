// Mate in one: White's mating move found by trying only checking moves, figure
// by figure (and recorded for the searches that ask for it), and Black's
// answers to a check.

#include <algorithm>
#include <cstdlib>
#include <initializer_list>

#include "board/chessboard.h"
#include "board/geometry.h"
#include "board/move.h"
#include "board/search_data.h"

// The mate-in-one test.

bool TChessboard::IsMateAfterWhiteMove(int from, int to, uint8_t promotedKind) {
  // The move is tried on a copy in the ply-stack slot m_nMoves, whose old content is lost; this
  // board keeps its state.
  TChessboard& child = m_pSearchData->m_pPlyStack[m_nMoves];
  child = *this;
  // Must follow the copy, which overwrites this link.
  child.m_pParent = this;
  TMove move{static_cast<TSquare>(from), static_cast<TSquare>(to), promotedKind, 0};
  // A move that does not check never mates: a stalemate is no mate.
  if (child.MakeWhiteMoveNoRegister(move) != MM_MADE || child.m_BlackKingChecker == CHECKER_NONE) return false;
  if (child.HasBlackAnswerToCheck()) return false;
  RecordMatingMove(from, to, promotedKind);
  return true;
}

// After a failed search m_LastMatingMove still holds an older move, so it may be read only when
// the test returned true.
void TChessboard::RecordMatingMove(int from, int to, uint8_t promotedKind) {
  if (!m_pSearchData->m_bRecordMatingMove) return;
  TMove& mate = m_pSearchData->m_LastMatingMove;
  mate.m_From = static_cast<TSquare>(from);
  mate.m_To = static_cast<TSquare>(to);
  mate.m_Promotion = promotedKind;
}

bool TChessboard::IsMateAfterWhiteMoveFileRank(int fromFile, int fromRank, int toFile, int toRank) {
  return IsMateAfterWhiteMove(MakeSquare(fromFile, fromRank), MakeSquare(toFile, toRank), 0);
}
bool TChessboard::IsMateAfterWhiteMoveSquares(int from, int to) { return IsMateAfterWhiteMove(from, to, 0); }
bool TChessboard::IsMateAfterWhiteCastling(int target) { return IsMateAfterWhiteMove(4, target, 0); }

// Plays the move on this board and takes it back, sparing the copy. The caller must pass a rook,
// bishop or knight, an empty target and a move that gives check, which is assumed here, not
// tested.
bool TChessboard::IsMateAfterWhiteMoveInPlace(int from, int to) {
  if (IsFigurePinnedForMove<WHITE>(from, to)) return false;
  const TFigureCode figure = m_Board[from];
  TSquare* list = figure == WHITE_ROOK ? m_aWhiteRooks : figure == WHITE_BISHOP ? m_aWhiteBishops : m_aWhiteKnights;
  const int slot = list[0] == from ? 0 : 1;
  SetSquare(from, EMPTY);
  SetSquare(to, figure);
  list[slot] = static_cast<TSquare>(to);
  // With the figure gone, a white line figure behind its old square may check too. Finding the
  // moved figure itself leaves the check single.
  const TSquare discovered = FindLineFigureBehind(WHITE, from, m_BlackKing.Square());
  m_BlackKingChecker = discovered != NO_SQUARE && discovered != to ? CHECKER_DOUBLE : static_cast<uint8_t>(to);
  const bool answered = HasBlackAnswerToCheck();
  // Reset to none without a saved value, since Black is not in check when White is to move.
  m_BlackKingChecker = CHECKER_NONE;
  SetSquare(from, figure);
  SetSquare(to, EMPTY);
  list[slot] = static_cast<TSquare>(from);
  if (answered) return false;
  RecordMatingMove(from, to, 0);
  return true;
}

// Captures need the copying test, because the in-place one refills the target with EMPTY. Bishop
// and knight can share this method as the kind is read from the board.
bool TChessboard::IsMateAfterWhiteRookMove(int fromFile, int fromRank, int toFile, int toRank) {
  const int from = MakeSquare(fromFile, fromRank), to = MakeSquare(toFile, toRank);
  return m_Board[to] != EMPTY ? IsMateAfterWhiteMove(from, to, 0) : IsMateAfterWhiteMoveInPlace(from, to);
}
bool TChessboard::IsMateAfterWhiteBishopMove(int fromFile, int fromRank, int toFile, int toRank) {
  return IsMateAfterWhiteRookMove(fromFile, fromRank, toFile, toRank);
}
bool TChessboard::IsMateAfterWhiteKnightMove(int fromFile, int fromRank, int toFile, int toRank) {
  return IsMateAfterWhiteRookMove(fromFile, fromRank, toFile, toRank);
}

bool TChessboard::IsBlackFigurePinnedForMove(int from, int to) const { return IsFigurePinnedForMove<BLACK>(from, to); }

// Expects m_BlackKingChecker to hold the checker's square or CHECKER_DOUBLE, and stops at the
// first answer found.
bool TChessboard::HasBlackAnswerToCheck() {
  const int king = m_BlackKing.Square();
  const int checker = m_BlackKingChecker;
  // The king lifted, so that a line through its square counts as open.
  if (HasBlackKingFlightSquareFrom(m_BlackKing.m_File, m_BlackKing.m_Rank)) return true;
  // No single capture or interposition stops two checkers, so only a king move could have helped.
  if (checker == CHECKER_DOUBLE) return false;

  uint8_t takers[2 * 24];
  uint64_t count = 0;
  FindBlackCheckersOfSquare(FileOf(checker), RankOf(checker), takers, &count);
  for (uint64_t i = 0; i < count; ++i)
    if (!IsBlackFigurePinnedForMove(MakeSquare(takers[2 * i], takers[2 * i + 1]), checker)) return true;

  const bool straight = FileOf(checker) == m_BlackKing.m_File || RankOf(checker) == m_BlackKing.m_Rank;
  // A knight's check shares no line and skips this. With the king on 60 and the checker on 39 the
  // step is -7, so 53 and 46 are tried.
  if (ShareDiagonal(checker, king) || (straight && !AreAdjacentOrEqual(checker, king))) {
    const int step = StepTowards(king, checker);
    int fromFile, fromRank;
    for (int square = king + step; square != checker; square += step)
      if (FindBlackInterposerForSquare(FileOf(square), RankOf(square), fromFile, fromRank)) return true;
  }

  const TMove& last = m_LastMove;
  // The en passant capturer does not land on the checker's square, so it needs its own test: after
  // 12 to 28, a black pawn on 27 or 29 takes by moving to 20.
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

// The target must be empty, so pawns are tried only straight ahead; fromFile and fromRank are
// written only on success.
bool TChessboard::FindBlackInterposerForSquare(int file, int rank, int& fromFile, int& fromRank) {
  const int target = MakeSquare(file, rank);
  auto found = [&](int square) {
    fromFile = FileOf(square);
    fromRank = RankOf(square);
    return true;
  };
  // Black pawns move down: target 36 is reached from 44, or from 52 by the double step. A pawn on
  // 44 bars the double step even when pinned itself.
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
      // Every knight jump leaves a pin line, so the pin test needs no target square.
      if (m_Board[square] == BLACK_KNIGHT && !IsSquarePinnedToBlackKing(square)) return found(square);
    }
  }
  // Scans outward from the target, since only the first figure on a ray can slide to it; -1 means
  // none.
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

// A false result ends the whole mate test, pawns and discoveries included; a true result with
// bMayMate false drops only the officers' direct checks.
bool TChessboard::MayOfficersGiveDirectCheck(bool& bMayMate) {
  bMayMate = true;
  const uint8_t* counts = m_aFigureCounts;
  const int officers = counts[FC_WHITE_ROOKS] + counts[FC_WHITE_BISHOPS] + counts[FC_WHITE_KNIGHTS];
  const bool kingOnEdge = IsEdgeSquare(m_BlackKing.Square());
  const bool pawnOnSeventh = FiguresWithBits(WHITE, PAWN) & RankSquares(6);
  // The flight limits below are meant for at most one rook, bishop or knight and a king off the
  // edge; in these other cases the full search runs.
  if (counts[FC_WHITE_QUEENS] || (m_wFlags & F_DEEP_POSITION) || !m_bFigureListsValid || officers > 1 || kingOnEdge ||
      pawnOnSeventh)
    return true;
  uint8_t pairFlag = 0, lineFlag = 0;
  const int flights = CountBlackKingFlightSquaresWithShape(pairFlag, lineFlag);
  if (officers == 0) return flights == 0;
  if (counts[FC_WHITE_BISHOPS]) {
    if (flights >= 3) return false;
    if (flights == 2) bMayMate = pairFlag;
    return true;
  }
  // With three flight squares and lineFlag set the search goes on without the knight's direct
  // checks; with up to two it keeps them.
  if (counts[FC_WHITE_KNIGHTS]) {
    if (flights >= 4 || (flights == 3 && !lineFlag)) return false;
    if (flights == 3) bMayMate = false;
    return true;
  }
  // Only a lone rook gets this far, and the valid lists put it in slot 0.
  const int rook = m_aWhiteRooks[0], king = m_BlackKing.Square();
  int between = 0;
  if (FileOf(rook) == m_BlackKing.m_File || RankOf(rook) == m_BlackKing.m_Rank) {
    const int step = StepTowards(rook, king);
    for (int square = rook + step; square != king; square += step) between += m_Board[square] != EMPTY;
  }
  // A close rook still passes with three flight squares, any other with at most two.
  const bool closeRook = between == 1 || AreAdjacentOrEqual(rook, king);
  return flights < (closeRook ? 4 : 3);
}

// The rook gives the check from square 5 or 3, so the black king must stand on that file with an
// open path. HasWhiteMateInOne gets here only with White not in check, so square 4 is not tested
// for attack.
bool TChessboard::HasMateByWhiteCastling() {
  const int kingFile = m_BlackKing.m_File, king = m_BlackKing.Square();
  if (m_Board[7] == WHITE_ROOK && m_Board[5] == EMPTY && m_Board[6] == EMPTY && HasCastlingRights(4, 7) &&
      kingFile == 5 && IsPathEmpty(5, king) && !IsSquareAttackedByBlack(6, 0) && !IsSquareAttackedByBlack(5, 0) &&
      IsMateAfterWhiteCastling(6))
    return true;
  return m_Board[0] == WHITE_ROOK && m_Board[1] == EMPTY && m_Board[2] == EMPTY && m_Board[3] == EMPTY &&
         HasCastlingRights(4, 0) && kingFile == 3 && IsPathEmpty(3, king) && !IsSquareAttackedByBlack(3, 0) &&
         !IsSquareAttackedByBlack(2, 0) && IsMateAfterWhiteCastling(2);
}

bool TChessboard::HasMateByWhitePawn(int square) {
  const int f = FileOf(square), r = RankOf(square);
  const int kf = m_BlackKing.m_File, kr = m_BlackKing.m_Rank, king = m_BlackKing.Square();
  const TMove& last = m_LastMove;
  // The black pawn beside this one whose double step was the last move, or -1.
  const int doubleStepped = r == 4 && m_pParent && last.m_From == last.m_To + 16 && m_Board[last.m_To] == BLACK_PAWN &&
                                    RankOf(last.m_To) == 4 && LineDistance(FileOf(last.m_To), f) == 1
                                ? last.m_To
                                : -1;
  // En passant also empties the black pawn's square, which may open a diagonal or the rank. The
  // file is left out, as the capturing pawn lands on it.
  if (doubleStepped >= 0 && (ShareDiagonal(doubleStepped, king) || RankOf(doubleStepped) == kr) &&
      IsMateAfterWhiteMoveFileRank(f, r, FileOf(doubleStepped), 5))
    return true;

  // The pawn must land one rank below the king. From 28, a push to 36 checks a king on 43 or 45,
  // captures on 35 or 37 check one on 44, and just the capture on 37 checks one on 46.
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
      // From 36, taking a pawn on 37 en passant lands on 45 and checks a king on 52 or 54, hence
      // files f and f + 2 * side.
      const int side = FileOf(doubleStepped) - f;
      if ((kf == f || kf == f + 2 * side) && IsMateAfterWhiteMoveSquares(square, square + 8 + side)) return true;
    }
    return false;
  }
  // From 12 to 28 the double step checks a king on 35 or 37.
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
    // The promotion square is on rank 7, so kr == 7 means a shared rank. With the pawn on 52, the
    // king on 44 and promotion on 60, the pawn's own square does not block the file.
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
    // Black is not in check, so something stands between. Only taking the nearest figure can
    // check, as the bishop's other diagonal runs parallel to the king's.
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
      // Each ray crosses the king's diagonals at most once, so the walk stops here either way.
      // From 2 with the king on 59 that is at 38.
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

bool TChessboard::HasMateByWhiteRook(int square) {
  const int king = m_BlackKing.Square();
  const int file = FileOf(square), rank = RankOf(square);
  // An aligned rook can check only by taking the one black figure in between, as leaving the line
  // never brings it onto the king's other one.
  if (file == m_BlackKing.m_File || rank == m_BlackKing.m_Rank) {
    const TSquare first =
        FirstFigureOnRay(file, rank, Sign(m_BlackKing.m_File - file), Sign(m_BlackKing.m_Rank - rank));
    return first != king && IsBlack(m_Board[first]) && IsPathEmpty(first, king) &&
           IsMateAfterWhiteRookMove(file, rank, FileOf(first), RankOf(first));
  }
  // The two squares where rook and king lines cross: from 0 with the king on 60, these are 56 and
  // 4.
  for (int target : {MakeSquare(file, m_BlackKing.m_Rank), MakeSquare(m_BlackKing.m_File, rank)})
    if (IsPathEmpty(square, target) && !IsWhite(m_Board[target]) && IsPathEmpty(target, king) &&
        IsMateAfterWhiteRookMove(file, rank, FileOf(target), RankOf(target)))
      return true;
  return false;
}

bool TChessboard::HasMateByWhiteQueen(int square) {
  const int king = m_BlackKing.Square();
  const uint16_t entry = SquarePairLineEntry(square, king);
  // A queen beside the king would already give check, which cannot be with White to move.
  if (entry == SQUARE_PAIR_ADJACENT) return false;
  if (entry & SQUARE_PAIR_SHARE_LINE) {
    const TBitboard blockers = Between(square, king) & m_bbOccupied;
    // The bit test holds for exactly one blocker. On failure the queen, unlike the rook, goes on,
    // since she may check along another line.
    if (blockers && !(blockers & (blockers - 1)) && (blockers & FiguresOf(BLACK)) &&
        IsMateAfterWhiteMove(square, LowestSquare(blockers), 0))
      return true;
  }
  // The squares the queen reaches from which the king is seen.
  if (!(QueenAttacks(square, m_bbOccupied) & QueenAttacks(king, m_bbOccupied) & ~FiguresOf(WHITE))) return false;
  // Entry 0 holds the count; an entry of SQUARE_LIST_NEW_DIRECTION or more starts a direction and
  // is reduced by that constant to give its square.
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
    // An obstacle closes the direction until the next marked entry. pathStart follows the
    // candidates, so each path test covers just the new stretch.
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
    // The king cannot check by itself; from square 4 it may castle and let the rook check.
    case WHITE_KING: return square == 4 && HasMateByWhiteCastling();
    case WHITE_PAWN: return HasMateByWhitePawn(square);
    case WHITE_KNIGHT: return HasMateByWhiteKnight(square);
    case WHITE_BISHOP: return HasMateByWhiteBishop(square);
    case WHITE_ROOK: return HasMateByWhiteRook(square);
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
  // King moves come unfiltered, and those not answered with MM_MADE drop out in
  // IsMateAfterWhiteMove. A queen has no case and keeps count at 0.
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
  // In check just the evasions count; the copying test rejects those that give no check.
  if (m_WhiteKingChecker != CHECKER_NONE) {
    TMove evasions[MAX_SIDE_MOVES];
    const uint8_t count = GenerateWhiteCheckEvasions(evasions);
    for (int i = 0; i < count; ++i)
      if (IsMateAfterWhiteMove(evasions[i].m_From, evasions[i].m_To, evasions[i].PromotedKind())) return true;
    return false;
  }
  bool officersMayCheck;
  if (!MayOfficersGiveDirectCheck(officersMayCheck)) return false;
  // A pawn checks only from two ranks below the king, by the double step from
  // its second rank, by promoting, or by taking en passant on the fifth rank.
  const int kingRank = m_BlackKing.m_Rank;
  const TBitboard pawns = FiguresWithBits(WHITE, PAWN);
  // With the king on rank index 4 this gives ranks 6, 4, 2 and 1.
  const TBitboard checkingRanks = RankSquares(6) | RankSquares(4) | (kingRank >= 2 ? RankSquares(kingRank - 2) : 0) |
                                  (kingRank == 4 ? RankSquares(1) : 0);
  const TBitboard checkingPawns = pawns & checkingRanks;
  // Masking out only the pawns keeps the white king in the set, for castling.
  const TBitboard directCheckers = officersMayCheck ? (FiguresOf(WHITE) & ~pawns) | checkingPawns : checkingPawns;
  const TBitboard discoverers = WhiteFiguresAloneOnLinesToBlackKing();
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
  // Put back afterwards instead of cleared, so a caller that was already recording goes on doing
  // so.
  const uint8_t recording = data.m_bRecordMatingMove;
  data.m_bRecordMatingMove = 1;
  const bool mate = HasWhiteMateInOne();
  data.m_bRecordMatingMove = recording;
  return mate;
}

TBitboard TChessboard::WhiteFiguresAloneOnLinesToBlackKing() const {
  const int king = m_BlackKing.Square();
  TBitboard alone = 0;
  TBitboard lineFigures =
      (RookLines(king) & FiguresWithBits(WHITE, ROOK)) | (BishopLines(king) & FiguresWithBits(WHITE, BISHOP));
  while (lineFigures) {
    // Exactly one occupied square in between qualifies: with the king on 60 and a rook on 4, a
    // knight on 28 is taken, but not if a pawn also stands on 12.
    const TBitboard between = Between(king, PopLowestSquare(lineFigures)) & m_bbOccupied;
    if (between && !(between & (between - 1))) alone |= between;
  }
  return alone & FiguresOf(WHITE);
}
