// Mate in one: White's mating move found by trying only checking moves, figure
// by figure (and recorded for the searches that ask for it), and Black's
// answers to a check.

#include <algorithm>
#include <array>
#include <cstdlib>
#include <initializer_list>
#include <optional>
#include <utility>

#include "app/settings.h"
#include "board/chessboard.h"
#include "board/moves/move.h"
#include "board/record/search_data.h"
#include "board/squares/geometry.h"

namespace {

void RecordMatingMove(TChessboard& position, int from, int to, uint8_t promotedKind);
TBitboard WhiteFiguresAloneOnLinesToBlackKing(const TChessboard& position);

// What a mating move must do beside checking: leave the black king no square
// to flee to. A square next to the king that no white figure attacks now (a
// flight) can be attacked after a white move only by the moved figure from
// its target, or by a white line figure whose line runs through the square
// the move leaves; the king's own square counts as empty, as it does once the
// king flees. A move that leaves some flight unattacked that way cannot mate
// and is not played. Castling and en passant move or take a second figure and
// are not judged here.
class TFlightCover {
 public:
  explicit TFlightCover(const TChessboard& position)
      : m_Position(position),
        m_bbOccupied(position.m_bbOccupied & ~SquareBit(position.m_BlackKing.Square())) {
    const int king = position.m_BlackKing.Square();
    const TBitboard around = g_abbKingAttacks[king] & ~position.FiguresOf(BLACK);
    m_bbFlights = around & ~position.WhiteAttacksAmong(around, SquareBit(king));
  }

  // False when the figure (its code after the move: a promotion's new figure)
  // cannot leave every flight attacked by its move from `from` to `to`.
  bool MayCoverEveryFlight(int from, int to, TFigureCode figure) {
    if (!m_bbFlights) return true;
    const TBitboard occupied = (m_bbOccupied & ~SquareBit(from)) | SquareBit(to);
    const TBitboard left = m_bbFlights & ~FigureAttacks(figure, to, occupied);
    return !left || !(left & ~OpenedBy(from));
  }

  // The targets among `targets` from which the figure moved from `from` may
  // cover every flight.
  TBitboard MayCoverEveryFlightFrom(int from, TBitboard targets, TFigureCode figure) {
    if (!m_bbFlights) return targets;
    TBitboard covering = 0;
    for (TBitboard squares = targets; squares;) {
      const int to = PopLowestSquare(squares);
      if (MayCoverEveryFlight(from, to, figure)) covering |= SquareBit(to);
    }
    return covering;
  }

 private:
  // The flights a white line figure attacks once the figure on the square
  // has left it: beyond the square on the line from the line figure. The
  // figures of one square are tried together, so the last answer is kept.
  TBitboard OpenedBy(int square) {
    if (square == m_nOpenedSquare) return m_bbOpened;
    m_nOpenedSquare = square;
    m_bbOpened = 0;
    const TBitboard diagonal = BishopAttacks(square, m_bbOccupied), straight = RookAttacks(square, m_bbOccupied);
    if (!((diagonal | straight) & m_bbFlights)) return 0;
    auto open = [&](TBitboard seen, TBitboard lineFigures) {
      for (TBitboard figures = seen & lineFigures; figures;) {
        const int figure = PopLowestSquare(figures);
        m_bbOpened |= seen & LineThrough(figure, square) & ~(Between(figure, square) | SquareBit(figure));
      }
    };
    // The line figures the flight test after the move counts.
    open(diagonal, m_Position.WhiteLineFiguresCounted(true));
    open(straight, m_Position.WhiteLineFiguresCounted(false));
    m_bbOpened &= m_bbFlights;
    return m_bbOpened;
  }

  const TChessboard& m_Position;
  TBitboard m_bbOccupied;  // the black king lifted
  TBitboard m_bbFlights;
  int m_nOpenedSquare = -1;
  TBitboard m_bbOpened = 0;
};

bool IsEnPassantCapture(const TChessboard& position, int from, int to) {
  return position.m_Board[from] == WHITE_PAWN && FileOf(from) != FileOf(to) && position.m_Board[to] == EMPTY;
}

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
bool TChessboard::IsMateAfterWhiteCastling(int target) { return IsMateAfterWhiteMove(SQ_E1, target, 0); }

namespace {

// The officer's quiet move played on the position itself and taken back.
bool IsMateAfterWhiteMoveInPlace(TChessboard& position, int from, int to) {
  if (position.IsFigurePinnedForMove<WHITE>(from, to)) return false;
  const TFigureCode figure = position.m_Board[from];
  // The figure's list entry follows it and is put back as it stood, also
  // where the lists have no room for every such figure.
  TSquare* list = figure == WHITE_ROOK     ? position.m_aWhiteRooks
                  : figure == WHITE_BISHOP ? position.m_aWhiteBishops
                  : figure == WHITE_KNIGHT ? position.m_aWhiteKnights
                                           : &position.m_WhiteQueen;
  TSquare* entry = list[0] == from ? &list[0] : figure != WHITE_QUEEN ? &list[1] : nullptr;
  const TSquare listed = entry ? *entry : NO_SQUARE;
  position.SetSquare(from, EMPTY);
  position.SetSquare(to, figure);
  if (entry) *entry = static_cast<TSquare>(to);
  const TSquare discovered = position.FindLineFigureBehind(WHITE, from, position.m_BlackKing.Square());
  position.m_BlackKingChecker = discovered != NO_SQUARE && discovered != to ? CHECKER_DOUBLE : static_cast<uint8_t>(to);
  const bool answered = position.HasBlackAnswerToCheck();
  position.m_BlackKingChecker = CHECKER_NONE;
  position.SetSquare(from, figure);
  position.SetSquare(to, EMPTY);
  if (entry) *entry = listed;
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

}  // namespace

// The walk over White's figures from a1 to h8: the checking moves of each,
// built by geometry, each played only when it may cover every flight. The
// last officer move that mated on this thread goes first.
class TChessboard::TMateInOneWalk {
 public:
  explicit TMateInOneWalk(TChessboard& position) : m_Position(position) {}

  bool HasMateByEvasion();
  bool HasMate();

 private:
  bool HasMateByLastMatingCheck();
  bool HasMateByDirectCheckOf(int square);
  bool HasMateByDiscoveredCheckOf(int square);
  bool HasMateByCastling();
  bool HasMateByPawn(int square);
  bool HasMateByKnight(int square);
  bool HasMateByBishop(int square);
  bool HasMateByRook(int square);
  bool HasMateByQueen(int square);

  // The move in the child slot (captures, pawn and king moves).
  bool IsMateAfter(int from, int to, uint8_t promotedKind = 0);
  // An officer's direct check: a quiet one in place, a capture in the child
  // slot; the move that mates is remembered for the next test.
  bool IsMateAfterOfficerCheck(int from, int to);
  TFlightCover& Cover() {
    if (!m_Cover) m_Cover.emplace(m_Position);
    return *m_Cover;
  }
  // The squares from which the officer on the square checks the black king
  // directly once it moved there (a black figure on it taken), and of
  // those the ones from which it may cover every flight.
  TBitboard CheckTargets(int square);
  TBitboard MatingCheckTargets(int square) {
    const TBitboard targets = CheckTargets(square);
    return targets ? Cover().MayCoverEveryFlightFrom(square, targets, m_Position.m_Board[square]) : 0;
  }

  TChessboard& m_Position;
  std::optional<TFlightCover> m_Cover;  // made at the first move that needs it
  // The black king's diagonals and lines as far as they are open, once asked.
  std::optional<std::pair<TBitboard, TBitboard>> m_KingLines;
};

TBitboard TChessboard::TMateInOneWalk::CheckTargets(int square) {
  const TFigureCode figure = m_Position.m_Board[square];
  const int king = m_Position.m_BlackKing.Square();
  const TBitboard occupied = m_Position.m_bbOccupied;
  if (!m_KingLines) m_KingLines.emplace(BishopAttacks(king, occupied), RookAttacks(king, occupied));
  const auto [diagonals, lines] = *m_KingLines;
  const TBitboard free = ~m_Position.FiguresOf(WHITE);
  switch (KindOf(figure)) {
    case KNIGHT: return g_abbKnightAttacks[square] & g_abbKnightAttacks[king] & free;
    case BISHOP:
      return SquareColour(square) == SquareColour(king) ? BishopAttacks(square, occupied) & diagonals & free : 0;
    case ROOK: return RookAttacks(square, occupied) & lines & free;
    case QUEEN: return QueenAttacks(square, occupied) & (diagonals | lines) & free;
    default: return 0;
  }
}

bool TChessboard::TMateInOneWalk::IsMateAfter(int from, int to, uint8_t promotedKind) {
  const bool judged = !IsEnPassantCapture(m_Position, from, to) &&
                      !(from == SQ_E1 && m_Position.m_Board[SQ_E1] == WHITE_KING && std::abs(to - from) == 2);
  if (judged && !Cover().MayCoverEveryFlight(from, to, promotedKind ? WHITE | promotedKind : m_Position.m_Board[from]))
    return false;
  return m_Position.IsMateAfterWhiteMove(from, to, promotedKind);
}

bool TChessboard::TMateInOneWalk::IsMateAfterOfficerCheck(int from, int to) {
  // A queen's quiet move is judged in place too where the move maker would
  // refuse nothing of it: without one-colour play.
  const bool inPlace = m_Position.m_Board[to] == EMPTY &&
                       (m_Position.m_Board[from] != WHITE_QUEEN || m_Position.m_OneColorPlayMode == 0);
  const bool mate = inPlace ? IsMateAfterWhiteMoveInPlace(m_Position, from, to)
                            : m_Position.IsMateAfterWhiteMove(from, to, 0);
  if (mate) m_Position.m_pSearchData->m_LastMatingCheck = TMove{static_cast<TSquare>(from), static_cast<TSquare>(to), 0, 0};
  return mate;
}

// The officer move that mated last, when the officer standing on its square
// now checks from its target: tried before the walk.
bool TChessboard::TMateInOneWalk::HasMateByLastMatingCheck() {
  const TSearchData& data = *m_Position.m_pSearchData;
  if (data.m_bRecordMatingMove || !g_bLastMatingCheckFirst.load(std::memory_order_relaxed)) return false;
  const int from = data.m_LastMatingCheck.m_From, to = data.m_LastMatingCheck.m_To;
  const TFigureCode figure = m_Position.m_Board[from];
  if (from == to || !IsWhite(figure) || !IsOfficerKind(KindOf(figure)) || !HasSquare(CheckTargets(from), to))
    return false;
  return Cover().MayCoverEveryFlight(from, to, figure) && IsMateAfterOfficerCheck(from, to);
}

bool TChessboard::TMateInOneWalk::HasMateByCastling() {
  TChessboard& position = m_Position;
  const int kingFile = position.m_BlackKing.m_File, king = position.m_BlackKing.Square();
  const auto attacked = [&](TSquare square) {
    return position.IsSquareAttackedByBlack(FileOf(square), RankOf(square));
  };
  if (position.m_Board[SQ_H1] == WHITE_ROOK && position.m_Board[SQ_F1] == EMPTY && position.m_Board[SQ_G1] == EMPTY &&
      position.HasCastlingRights(SQ_E1, SQ_H1) && kingFile == FileOf(SQ_F1) && position.IsPathEmpty(SQ_F1, king) &&
      !attacked(SQ_G1) && !attacked(SQ_F1) && position.IsMateAfterWhiteCastling(SQ_G1))
    return true;
  return position.m_Board[SQ_A1] == WHITE_ROOK && position.m_Board[SQ_B1] == EMPTY &&
         position.m_Board[SQ_C1] == EMPTY && position.m_Board[SQ_D1] == EMPTY &&
         position.HasCastlingRights(SQ_E1, SQ_A1) && kingFile == FileOf(SQ_D1) && position.IsPathEmpty(SQ_D1, king) &&
         !attacked(SQ_D1) && !attacked(SQ_C1) && position.IsMateAfterWhiteCastling(SQ_C1);
}

bool TChessboard::TMateInOneWalk::HasMateByPawn(int square) {
  const TChessboard& position = m_Position;
  const auto& board = position.m_Board;
  const int f = FileOf(square), r = RankOf(square);
  const int kf = position.m_BlackKing.m_File, kr = position.m_BlackKing.m_Rank, king = position.m_BlackKing.Square();
  const TMove& last = position.m_LastMove;
  // The black pawn beside this one whose double step was the last move, or -1.
  const int doubleStepped = r == 4 && position.m_pParent && last.m_From == last.m_To + 16 &&
                                    board[last.m_To] == BLACK_PAWN && RankOf(last.m_To) == 4 &&
                                    LineDistance(FileOf(last.m_To), f) == 1
                                ? last.m_To
                                : -1;
  if (doubleStepped >= 0 && (ShareDiagonal(doubleStepped, king) || RankOf(doubleStepped) == kr) &&
      IsMateAfter(square, MakeSquare(FileOf(doubleStepped), 5)))
    return true;

  if (kr - r == 2) {
    if (LineDistance(kf, f) == 1 && board[square + 8] == EMPTY) return IsMateAfter(square, square + 8);
    if (kf == f) {
      if (f > 0 && IsBlack(board[square + 7]) && IsMateAfter(square, square + 7)) return true;
      if (f < 7 && IsBlack(board[square + 9]) && IsMateAfter(square, square + 9)) return true;
    } else if (LineDistance(kf, f) == 2) {
      const int target = square + 8 + Sign(kf - f);
      if (IsBlack(board[target]) && IsMateAfter(square, target)) return true;
    }
    if (doubleStepped >= 0) {
      const int side = FileOf(doubleStepped) - f;
      if ((kf == f || kf == f + 2 * side) && IsMateAfter(square, square + 8 + side)) return true;
    }
    return false;
  }
  if (kr - r == 3 && r == 1)
    return LineDistance(kf, f) == 1 && board[square + 8] == EMPTY && board[square + 16] == EMPTY &&
           IsMateAfter(square, square + 16);
  if (r != 6) return false;

  int targets[3], count = 0;
  if (board[square + 8] == EMPTY) targets[count++] = square + 8;
  if (f > 0 && IsBlack(board[square + 7])) targets[count++] = square + 7;
  if (f < 7 && IsBlack(board[square + 9])) targets[count++] = square + 9;
  for (int index = 0; index < count; ++index) {
    const int promotion = targets[index];
    if (position.IsFigurePinnedForMove<WHITE>(square, promotion)) continue;
    // The pawn leaves its square.
    const bool open = ShareLine(promotion, king) && position.IsPathEmptyBut(promotion, king, square);
    const bool straight = open && (kr == 7 || kf == FileOf(promotion));
    const bool diagonal = open && !straight;
    if (straight && (IsMateAfter(square, promotion, QUEEN) || IsMateAfter(square, promotion, ROOK))) return true;
    if (diagonal && (IsMateAfter(square, promotion, QUEEN) || IsMateAfter(square, promotion, BISHOP))) return true;
    if (IsKnightJump(promotion, king) && IsMateAfter(square, promotion, KNIGHT)) return true;
  }
  return false;
}

bool TChessboard::TMateInOneWalk::HasMateByKnight(int square) {
  const TBitboard mayMate = MatingCheckTargets(square);
  if (!mayMate) return false;
  if (!(mayMate & (mayMate - 1))) return IsMateAfterOfficerCheck(square, LowestSquare(mayMate));
  // Several targets are tried in the order of the jumps.
  for (const auto& jump : g_abKnightJumps) {
    const int file = FileOf(square) + jump[0], rank = RankOf(square) + jump[1];
    if (IsOnBoard(file, rank) && HasSquare(mayMate, MakeSquare(file, rank)) &&
        IsMateAfterOfficerCheck(square, MakeSquare(file, rank)))
      return true;
  }
  return false;
}

bool TChessboard::TMateInOneWalk::HasMateByBishop(int square) {
  const TBitboard mayMate = MatingCheckTargets(square);
  if (!mayMate) return false;
  if (!(mayMate & (mayMate - 1))) return IsMateAfterOfficerCheck(square, LowestSquare(mayMate));
  // Two targets, one on each diagonal toward the king: up-right, up-left,
  // down-right, down-left.
  for (const auto& ray : g_abDiagonalSteps) {
    const TBitboard onRay = mayMate & RayMask(square, ray[0], ray[1]);
    if (onRay && IsMateAfterOfficerCheck(square, LowestSquare(onRay))) return true;
  }
  return false;
}

bool TChessboard::TMateInOneWalk::HasMateByRook(int square) {
  const TBitboard mayMate = MatingCheckTargets(square);
  if (!mayMate) return false;
  // Off the king's lines first the square on the rook's file, then the one
  // on its rank.
  const int onFile = MakeSquare(FileOf(square), m_Position.m_BlackKing.m_Rank);
  if (HasSquare(mayMate, onFile) && IsMateAfterOfficerCheck(square, onFile)) return true;
  const TBitboard rest = mayMate & ~SquareBit(onFile);
  return rest && IsMateAfterOfficerCheck(square, LowestSquare(rest));
}

bool TChessboard::TMateInOneWalk::HasMateByQueen(int square) {
  const TBitboard mayMate = MatingCheckTargets(square);
  if (!mayMate) return false;
  if (!(mayMate & (mayMate - 1))) return IsMateAfterOfficerCheck(square, LowestSquare(mayMate));
  // Several targets are tried in the order of the square-pair line table:
  // the capture of a lone black figure between queen and king first, then
  // direction by direction outward from the queen.
  const TChessboard& position = m_Position;
  const int king = position.m_BlackKing.Square();
  const uint16_t entry = SquarePairLineEntry(square, king);
  if (entry & SQUARE_PAIR_SHARE_LINE) {
    const TBitboard between = Between(square, king) & mayMate;
    if (between && IsMateAfterOfficerCheck(square, LowestSquare(between))) return true;
  }
  const uint8_t* list = SquarePairLineList(entry);
  for (int index = 1; index <= list[0]; ++index) {
    const int candidate = list[index] >= SQUARE_LIST_NEW_DIRECTION ? list[index] - SQUARE_LIST_NEW_DIRECTION : list[index];
    if (HasSquare(mayMate, candidate) && IsMateAfterOfficerCheck(square, candidate)) return true;
  }
  return false;
}

bool TChessboard::TMateInOneWalk::HasMateByDirectCheckOf(int square) {
  switch (m_Position.m_Board[square]) {
    case WHITE_KING: return square == SQ_E1 && HasMateByCastling();
    case WHITE_PAWN: return HasMateByPawn(square);
    case WHITE_KNIGHT: return HasMateByKnight(square);
    case WHITE_BISHOP: return HasMateByBishop(square);
    case WHITE_ROOK: return HasMateByRook(square);
    case WHITE_QUEEN: return HasMateByQueen(square);
    default: return false;
  }
}

bool TChessboard::TMateInOneWalk::HasMateByDiscoveredCheckOf(int square) {
  const TChessboard& position = m_Position;
  const TFigureCode figure = position.m_Board[square];
  const int king = position.m_BlackKing.Square();
  const int file = FileOf(square), rank = RankOf(square);
  const bool straight = file == position.m_BlackKing.m_File || rank == position.m_BlackKing.m_Rank;
  if (!straight && !ShareDiagonal(square, king)) return false;
  // A line figure moving along the line stays in the way.
  if ((figure & (straight ? ROOK : BISHOP)) || position.FindLineFigureBehind(WHITE, square, king) == NO_SQUARE)
    return false;

  TMove moves[64];
  uint8_t count = 0;
  switch (figure) {
    case WHITE_KING: count = position.GenerateWhiteKingMovesUnfiltered(file, rank, moves); break;
    case WHITE_PAWN: count = position.GenerateWhitePawnMovesLeavingKingLine(file, rank, moves); break;
    case WHITE_KNIGHT: count = position.GenerateWhiteKnightMoves(file, rank, moves); break;
    case WHITE_BISHOP: count = position.GenerateWhiteBishopMoves(square, moves); break;
    case WHITE_ROOK: count = position.GenerateWhiteRookMoves(square, moves); break;
  }
  for (int i = 0; i < count; ++i)
    if (IsMateAfter(moves[i].m_From, moves[i].m_To, moves[i].PromotedKind())) return true;
  return false;
}

bool TChessboard::TMateInOneWalk::HasMateByEvasion() {
  TMove evasions[MAX_SIDE_MOVES];
  const uint8_t count = m_Position.GenerateWhiteCheckEvasions(evasions);
  for (int i = 0; i < count; ++i)
    if (IsMateAfter(evasions[i].m_From, evasions[i].m_To, evasions[i].PromotedKind())) return true;
  return false;
}

bool TChessboard::TMateInOneWalk::HasMate() {
  bool officersMayCheck;
  if (!MayOfficersGiveDirectCheck(m_Position, officersMayCheck)) return false;
  if (officersMayCheck && HasMateByLastMatingCheck()) return true;
  // A pawn checks only from two ranks below the king, by the double step from
  // its second rank, by promoting, or by taking en passant on the fifth rank.
  const int kingRank = m_Position.m_BlackKing.m_Rank;
  const TBitboard pawns = m_Position.FiguresWithBits(WHITE, PAWN);
  const TBitboard checkingRanks = RankSquares(6) | RankSquares(4) | (kingRank >= 2 ? RankSquares(kingRank - 2) : 0) |
                                  (kingRank == 4 ? RankSquares(1) : 0);
  const TBitboard checkingPawns = pawns & checkingRanks;
  const TBitboard directCheckers =
      officersMayCheck ? (m_Position.FiguresOf(WHITE) & ~pawns) | checkingPawns : checkingPawns;
  const TBitboard discoverers = WhiteFiguresAloneOnLinesToBlackKing(m_Position);
  // The white figures in rising square order; the probes put back what they move.
  for (TBitboard figures = directCheckers | discoverers; figures;) {
    const int square = PopLowestSquare(figures);
    if (HasSquare(directCheckers, square) && HasMateByDirectCheckOf(square)) return true;
    if (HasSquare(discoverers, square) && HasMateByDiscoveredCheckOf(square)) return true;
  }
  return false;
}

bool TChessboard::HasWhiteMateInOne() {
  TMateInOneWalk walk(*this);
  return m_WhiteKingChecker != CHECKER_NONE ? walk.HasMateByEvasion() : walk.HasMate();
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
