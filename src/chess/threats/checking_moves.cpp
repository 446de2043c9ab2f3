// Checking-move existence: whether the side to move has a legal move that
// checks the other king, found without a move list. The usual checks come
// first (pawns in front of the king, en passant), then each figure of the
// side: the squares from which it would see the king, the line it screens,
// the promotion of a pawn and castling. A side in check has only its check
// evasions, tried for a check they give or uncover. Pins are judged by the
// pin test of the legality filters, which is exact once the side is not in
// check. One body serves both colours: Side is the side that checks.

#include "board/chessboard.h"
#include "board/squares/geometry.h"

namespace {

template <uint8_t Side>
const TKingSquare& KingOf(const TChessboard& position) {
  return Side == WHITE ? position.m_WhiteKing : position.m_BlackKing;
}

// Ranks counted from the side's own first rank.
template <uint8_t Side>
constexpr int RelativeRank(int rank) {
  return Side == WHITE ? rank : 7 - rank;
}

}  // namespace

// Pins with a square emptied, and the lines an en-passant capture opens.

template <uint8_t Side>
bool TChessboard::WouldMoveExposeKingWithSquareEmptiedOf(int from, int to, int emptied) {
  const TFigureCode figure = m_Board[emptied];
  if (figure != EMPTY) TakeFigureOff(static_cast<TSquare>(emptied));
  const bool exposed = IsFigurePinnedForMove<Side>(from, to);
  if (figure != EMPTY) PutFigureOn(figure, static_cast<TSquare>(emptied));
  return exposed;
}

bool TChessboard::WouldBlackMoveExposeKingWithSquareEmptied(int fromFile, int fromRank, int toFile, int toRank,
                                                            int emptied) {
  return WouldMoveExposeKingWithSquareEmptiedOf<BLACK>(MakeSquare(fromFile, fromRank), MakeSquare(toFile, toRank),
                                                       emptied);
}
bool TChessboard::WouldWhiteMoveExposeKingWithSquareEmptied(int fromFile, int fromRank, int toFile, int toRank,
                                                            int emptied) {
  return WouldMoveExposeKingWithSquareEmptiedOf<WHITE>(MakeSquare(fromFile, fromRank), MakeSquare(toFile, toRank),
                                                       emptied);
}

namespace {

template <uint8_t Side>
bool DoesEnPassantUncoverCheckOf(TChessboard& position, int file, int rank) {
  // The captured pawn stands on the last move's target; the capture lands behind it.
  const int forward = Side == WHITE ? 8 : -8;
  const TMove capture{static_cast<TSquare>(MakeSquare(file, rank)),
                      static_cast<TSquare>(position.m_LastMove.m_To + forward), 0, 0};
  return Side == WHITE ? position.DoesWhiteEnPassantDiscoverCheck(capture)
                       : position.DoesBlackEnPassantDiscoverCheck(capture);
}

}  // namespace

bool TChessboard::DoesBlackEnPassantUncoverCheck(int file, int rank) {
  return DoesEnPassantUncoverCheckOf<BLACK>(*this, file, rank);
}
bool TChessboard::DoesWhiteEnPassantUncoverCheck(int file, int rank) {
  return DoesEnPassantUncoverCheckOf<WHITE>(*this, file, rank);
}

// Checks by one figure.

namespace {

template <uint8_t Side>
bool HasFigureCheckingMove(const TChessboard& position, int square) {
  const int king = KingOf<Opponent(Side)>(position).Square();
  // The squares the figure reaches that see the king, own figures excluded: a
  // single enemy figure between the two is taken with check.
  TBitboard targets;
  switch (KindOf(position.m_Board[square])) {
    case KNIGHT: targets = g_abbKnightAttacks[square] & g_abbKnightAttacks[king]; break;
    case BISHOP:
      targets = BishopAttacks(square, position.m_bbOccupied) & BishopAttacks(king, position.m_bbOccupied);
      break;
    case ROOK: targets = RookAttacks(square, position.m_bbOccupied) & RookAttacks(king, position.m_bbOccupied); break;
    case QUEEN:
      targets = QueenAttacks(square, position.m_bbOccupied) & QueenAttacks(king, position.m_bbOccupied);
      break;
    default: return false;
  }
  for (targets &= ~position.FiguresOf(Side); targets;)
    if (!position.IsFigurePinnedForMove<Side>(square, PopLowestSquare(targets))) return true;
  return false;
}

}  // namespace

bool TChessboard::HasWhiteQueenCheckingMove(int square) const { return HasFigureCheckingMove<WHITE>(*this, square); }
bool TChessboard::HasBlackQueenCheckingMove(int square) const { return HasFigureCheckingMove<BLACK>(*this, square); }

template <uint8_t Side>
bool TChessboard::HasPromotionCheck(int square) const {
  const int ahead = square + (Side == WHITE ? 8 : -8);
  // A queen covers the rook's and the bishop's checks; a knight checks where she cannot.
  auto checks = [&](int to) {
    return !IsFigurePinnedForMove<Side>(square, to) &&
           (DoesFigureCheckFrom<Side>(QUEEN, to, square) || DoesFigureCheckFrom<Side>(KNIGHT, to, square));
  };
  if (m_Board[ahead] == EMPTY && checks(ahead)) return true;
  for (int side : {-1, +1}) {
    const int toFile = FileOf(square) + side;
    if (toFile >= 0 && toFile <= 7 && (m_Board[ahead + side] & Opponent(Side)) && checks(ahead + side)) return true;
  }
  return false;
}

template <uint8_t Side>
bool TChessboard::HasPawnCheckingMove() {
  constexpr uint8_t enemy = Opponent(Side);
  constexpr int forward = Side == WHITE ? 8 : -8;
  const int king = KingOf<enemy>(*this).Square();
  const TBitboard pawns = FiguresWithBits(Side, PAWN);
  if (!pawns) return false;
  auto free = [&](int from, int to) { return !IsFigurePinnedForMove<Side>(from, to); };
  // The squares from which a pawn of the side attacks the king.
  for (TBitboard fronts = g_abbPawnAttacks[ColourIndex(enemy)][king]; fronts;) {
    const int front = PopLowestSquare(fronts);
    const TFigureCode code = m_Board[front];
    if (code & Side) continue;
    if (code & enemy) {
      for (TBitboard takers = g_abbPawnAttacks[ColourIndex(enemy)][front] & pawns; takers;)
        if (free(PopLowestSquare(takers), front)) return true;
      continue;
    }
    if (RelativeRank<Side>(RankOf(front)) < 2) continue;
    const int behind = front - forward;
    if (m_Board[behind] == (Side | PAWN)) {
      if (free(behind, front)) return true;
    } else if (m_Board[behind] == EMPTY && RelativeRank<Side>(RankOf(front)) == 3 &&
               m_Board[behind - forward] == (Side | PAWN) && free(behind - forward, front)) {
      return true;
    }
  }

  // En passant after the other side's double step: the capturing pawn checks
  // from its landing square, or the capture opens a line.
  const int victim = m_LastMove.m_To;
  if (!m_pParent || m_Board[victim] != (enemy | PAWN) || m_LastMove.m_From != victim + 2 * forward ||
      RelativeRank<Side>(RankOf(victim)) != 4)
    return false;
  const int landing = victim + forward;
  for (int side : {-1, +1}) {
    const int file = FileOf(victim) + side;
    if (file < 0 || file > 7 || m_Board[victim + side] != (Side | PAWN)) continue;
    const int pawn = victim + side;
    if (WouldMoveExposeKingWithSquareEmptiedOf<Side>(pawn, landing, victim)) continue;
    if (DoesFigureCheckFrom<Side>(PAWN, landing, pawn) || DoesEnPassantUncoverCheckOf<Side>(*this, file, RankOf(pawn)))
      return true;
  }
  return false;
}

template <uint8_t Side>
bool TChessboard::HasCastlingCheck() const {
  constexpr int home = KingHome(Side);
  constexpr uint8_t rook = Side | ROOK;
  if (m_Board[home] != (Side | KING) || KingOf<Side>(*this).Square() != home) return false;
  const bool kingSide = m_Board[home + 1] == EMPTY && m_Board[home + 2] == EMPTY && m_Board[home + 3] == rook;
  const bool queenSide = m_Board[home - 1] == EMPTY && m_Board[home - 2] == EMPTY && m_Board[home - 3] == EMPTY &&
                         m_Board[home - 4] == rook;
  if (kingSide && DoesCastlingGiveCheck<Side>(home, home + 2) && HasCastlingRights(home, home + 3) &&
      !IsCastlingPathAttackedBy<Opponent(Side)>(home, home + 2))
    return true;
  return queenSide && DoesCastlingGiveCheck<Side>(home, home - 2) && HasCastlingRights(home, home - 4) &&
         !IsCastlingPathAttackedBy<Opponent(Side)>(home, home - 2);
}

// Checking moves of a side.

template <uint8_t Side, bool bOfficersOnly>
bool TChessboard::HasCheckingMoveOf() {
  const TKingSquare& king = KingOf<Opponent(Side)>(*this);
  if constexpr (bOfficersOnly) {
    const uint8_t* counts = m_aFigureCounts;
    if (!(counts[CountIndex(Side, FC_WHITE_QUEENS)] | counts[CountIndex(Side, FC_WHITE_ROOKS)] |
          counts[CountIndex(Side, FC_WHITE_BISHOPS)] | counts[CountIndex(Side, FC_WHITE_KNIGHTS)]))
      return false;
  } else {
    const uint8_t ownChecker = Side == WHITE ? m_WhiteKingChecker : m_BlackKingChecker;
    if (ownChecker != CHECKER_NONE) return HasCheckingEvasionOf<Side>();
    if (HasPawnCheckingMove<Side>()) return true;
  }
  // The side's figures first on a ray from the king screen a line when one of
  // its line figures stands behind them.
  const TBitboard screens = QueenAttacks(king.Square(), m_bbOccupied) & FiguresOf(Side);
  for (TBitboard figures = FiguresOf(Side); figures;) {
    const int square = PopLowestSquare(figures);
    const uint8_t kind = KindOf(m_Board[square]);
    if (kind != KING && kind != PAWN && HasFigureCheckingMove<Side>(*this, square)) return true;
    if constexpr (bOfficersOnly) continue;
    if (kind == PAWN && RelativeRank<Side>(RankOf(square)) == 6 && HasPromotionCheck<Side>(square)) return true;
    if (HasSquare(screens, square) && FindLineFigureBehind(Side, square, king.Square()) != NO_SQUARE &&
        FindMovesOffLine<Side, false>(FileOf(square), RankOf(square), Sign(FileOf(square) - king.m_File),
                                      Sign(RankOf(square) - king.m_Rank), nullptr))
      return true;
    if (kind == KING && HasCastlingCheck<Side>()) return true;
  }
  return false;
}

bool TChessboard::HasBlackCheckingMove() { return HasCheckingMoveOf<BLACK, false>(); }
bool TChessboard::HasWhiteCheckingMove() { return HasCheckingMoveOf<WHITE, false>(); }
bool TChessboard::HasBlackOfficerCheckingMove() { return HasCheckingMoveOf<BLACK, true>(); }

// Checking replies to check.

template <uint8_t Side>
bool TChessboard::DoesReplyCheck(int from, int to) {
  const uint8_t kind = KindOf(m_Board[from]);
  const bool promotes = kind == PAWN && RelativeRank<Side>(RankOf(to)) == 7;
  const bool direct = promotes
                          ? DoesFigureCheckFrom<Side>(QUEEN, to, from) || DoesFigureCheckFrom<Side>(KNIGHT, to, from)
                          : DoesFigureCheckFrom<Side>(kind, to, from);
  return direct || DoesLeavingSquareUncoverCheck<Side>(from, to);
}

template <uint8_t Side>
bool TChessboard::HasCheckingEvasionOf() {
  constexpr uint8_t enemy = Opponent(Side);
  constexpr int forward = Side == WHITE ? 8 : -8;
  const TKingSquare& own = KingOf<Side>(*this);
  const TKingSquare& king = KingOf<enemy>(*this);
  const int checker = Side == WHITE ? m_WhiteKingChecker : m_BlackKingChecker;

  if (checker < CHECKER_DOUBLE) {
    // Captures of the checker; the king only where the other side does not guard it.
    uint8_t takers[40];
    const uint8_t count =
        Side == WHITE ? ListWhiteAttackersOfSquare<King, SkipPinned, NoXRay>(FileOf(checker), RankOf(checker), takers)
                      : ListBlackAttackersOfSquare<King, SkipPinned, NoXRay>(FileOf(checker), RankOf(checker), takers);
    for (int i = 0; i < count; ++i) {
      if (takers[i] == own.Square() && IsSquareAttackedBy<enemy>(FileOf(checker), RankOf(checker))) continue;
      if (DoesReplyCheck<Side>(takers[i], checker)) return true;
    }
    // En passant of a checking pawn that has just made its double step.
    if (RelativeRank<Side>(RankOf(checker)) == 4 && m_Board[checker] == (enemy | PAWN) && m_LastMove.m_To == checker &&
        m_LastMove.m_From == checker + 2 * forward) {
      const int landing = checker + forward;
      for (int side : {-1, +1}) {
        const int file = FileOf(checker) + side;
        if (file < 0 || file > 7 || m_Board[checker + side] != (Side | PAWN)) continue;
        const int pawn = checker + side;
        if (WouldMoveExposeKingWithSquareEmptiedOf<Side>(pawn, landing, checker)) continue;
        if (DoesFigureCheckFrom<Side>(PAWN, landing, pawn) ||
            DoesEnPassantUncoverCheckOf<Side>(*this, file, RankOf(pawn)))
          return true;
      }
    }
    // Interpositions on the line of a checking line figure, nearest the king first.
    if (m_Board[checker] & (BISHOP | ROOK)) {
      const int step = StepTowards(own.Square(), checker);
      for (int square = own.Square() + step; square != checker; square += step) {
        uint8_t movers[2 * 24];
        const uint8_t movable = ListFiguresMovableOntoSquareOf<Side>(FileOf(square), RankOf(square), movers);
        for (int i = 0; i < movable; ++i)
          if (DoesReplyCheck<Side>(MakeSquare(movers[2 * i], movers[2 * i + 1]), square)) return true;
      }
    }
  }
  // King moves, in single and double check, check only by leaving a line.
  if (FindLineFigureBehind(Side, own.Square(), king.Square()) == NO_SQUARE) return false;
  return FindMovesOffLine<Side, false>(own.m_File, own.m_Rank, Sign(own.m_File - king.m_File),
                                       Sign(own.m_Rank - king.m_Rank), nullptr);
}

bool TChessboard::HasBlackCheckingEvasion() { return HasCheckingEvasionOf<BLACK>(); }
bool TChessboard::HasWhiteCheckingEvasion() { return HasCheckingEvasionOf<WHITE>(); }
