// The in-place move probe: attacks by one figure and after one move, answered
// on the record itself; which side can take on a square after a move or with
// a figure lifted; and the captures of White's heavy figures that the white
// move maker asks.

#include <cstdlib>

#include "board/chessboard.h"
#include "board/record/figure_guards.h"
#include "board/squares/geometry.h"

// The in-place move probe.

bool TChessboard::IsSquareAttackedByFigureAt(int target, int figureSquare) const {
  // The answer is purely geometric: pins and whose turn it is play no part, and a figure of either
  // colour on the target makes no difference. An empty figure square falls to the default case and
  // gives false.
  const TFigureCode figure = m_Board[figureSquare];
  // A line figure reaches its own square too, as an empty path leads there.
  auto alongLines = [&](TBitboard lines) {
    // Only squares strictly between the two count as obstacles. A rook on 0 reaches 24 when 8 and
    // 16 are empty, whatever stands on 24 itself.
    return (target == figureSquare || HasSquare(lines, target)) && !(Between(figureSquare, target) & m_bbOccupied);
  };
  switch (KindOf(figure)) {
    case KING: return AreAdjacentOrEqual(target, figureSquare);
    case PAWN: return HasSquare(g_abbPawnAttacks[IsWhite(figure) ? 0 : 1][figureSquare], target);
    case KNIGHT: return HasSquare(g_abbKnightAttacks[figureSquare], target);
    case BISHOP: return alongLines(BishopLines(figureSquare));
    case ROOK: return alongLines(RookLines(figureSquare));
    case QUEEN: return alongLines(BishopLines(figureSquare) | RookLines(figureSquare));
    default: return false;
  }
}

// Empties the square on the board only, leaving figure counts and king records alone, so the saved
// code is enough to undo it. If the emptied square is the figure's own, the answer is false.
bool TChessboard::IsSquareAttackedByFigureAtWithSquareEmptied(int target, int figureSquare, int emptied) {
  const TFigureCode saved = m_Board[emptied];
  SetSquare(emptied, EMPTY);
  const bool attacked = IsSquareAttackedByFigureAt(target, figureSquare);
  SetSquare(emptied, saved);
  return attacked;
}

// The code is read before the square is cleared, because the uncounting still needs to know which
// figure left.
void TChessboard::TakeFigureOff(TSquare square) {
  const TFigureCode figure = m_Board[square];
  SetSquare(square, EMPTY);
  UncountFigure(figure, square);
}

// Kings are recorded through PlaceKing, while other figures are counted and listed. Writing a king
// with SetSquare alone would leave its recorded square stale.
void TChessboard::PutFigureOn(TFigureCode figure, TSquare square) {
  SetSquare(square, figure);
  if (figure == WHITE_KING || figure == BLACK_KING) PlaceKing(figure, square);
  else CountAndListFigure(figure, square);
}

// Changes the record with no undo of its own, so a caller that needs the old position back creates
// a TChessboardRestorer first. Everything that depends on the position before the move is worked
// out at the top, before any figure is lifted.
void TChessboard::PlayMoveInPlace(const TMove& move) {
  const int from = move.m_From, to = move.m_To;
  const TFigureCode figure = m_Board[from];
  const uint8_t mover = figure & COLOUR_MASK;
  const bool white = mover == WHITE;
  // Taken now because a king move changes the recorded square below, and the en passant test needs
  // the king's place before the move.
  const int ownKingBefore = white ? m_WhiteKing.Square() : m_BlackKing.Square();
  const bool pawn = KindOf(figure) == PAWN;
  const bool enPassant = pawn && FileOf(from) != FileOf(to) && m_Board[to] == EMPTY;
  // The pawn taken en passant stands on the mover's rank and the destination's file: from 36 to 43
  // the victim is on 35, not on 43.
  const int victim = MakeSquare(FileOf(to), RankOf(from));
  TFigureCode placed = figure;
  // A move without a promotion kind becomes a queen, so callers that build a move from two squares
  // alone still get a valid figure on the last rank.
  if (pawn && (RankOf(to) == 0 || RankOf(to) == 7))
    placed = (RankOf(to) == 7 ? WHITE : BLACK) | (move.PromotedKind() ? move.PromotedKind() : QUEEN);
  const bool castling = KindOf(figure) == KING && std::abs(to - from) == 2;
  // The square the king passes over: castling from 4 to 6 puts the rook from 7 on 5, and from 4 to
  // 2 the rook from 0 on 3.
  const int rookTo = to > from ? from + 1 : from - 1;

  // The three cases exclude each other, since castling and en passant both end on an empty square.
  // A captured figure must be uncounted before the mover overwrites its square.
  if (m_Board[to] != EMPTY) {
    TakeFigureOff(static_cast<TSquare>(to));
  } else if (castling) {
    const int rookFrom = to > from ? from + 3 : from - 4;
    const TFigureCode rook = from == 60 ? BLACK_ROOK : WHITE_ROOK;
    TakeFigureOff(static_cast<TSquare>(rookFrom));
    PutFigureOn(rook, static_cast<TSquare>(rookTo));
  } else if (enPassant) {
    TakeFigureOff(static_cast<TSquare>(victim));
  }
  // Lifting the old figure and placing the new one as separate steps keeps the counts right in a
  // promotion: a pawn is uncounted and the promoted kind is counted.
  TakeFigureOff(static_cast<TSquare>(from));
  PutFigureOn(placed, static_cast<TSquare>(to));

  const TKingSquare& ownKing = white ? m_WhiteKing : m_BlackKing;
  bool ownKingAttacked = false;
  if (!enPassant || KindOf(figure) == KING || ShareLine(from, ownKingBefore))
    ownKingAttacked = white ? IsSquareAttackedByBlack(ownKing.m_File, ownKing.m_Rank)
                            : IsSquareAttackedByWhite(ownKing.m_File, ownKing.m_Rank);
  // If the mover's own king is left attacked, both checker fields keep the values they had before
  // the move.
  if (!ownKingAttacked) {
    // A checker field holds the square of the checking figure, CHECKER_NONE, or CHECKER_DOUBLE
    // when two figures check at once.
    uint8_t& checker = white ? m_BlackKingChecker : m_WhiteKingChecker;
    const int enemyKing = white ? m_BlackKing.Square() : m_WhiteKing.Square();
    if (castling) {
      checker = IsSquareAttackedByFigureAt(enemyKing, rookTo) ? static_cast<uint8_t>(rookTo) : CHECKER_NONE;
    } else {
      // The test reads the figure now standing on the destination, so a promoted pawn checks as
      // its new kind.
      checker = IsSquareAttackedByFigureAt(enemyKing, to) ? static_cast<uint8_t>(to) : CHECKER_NONE;
      (white ? m_WhiteKingChecker : m_BlackKingChecker) = CHECKER_NONE;
      // A figure that moved away along the line it stood on is the direct
      // checker found above, not a second one.
      TSquare discovered = FindLineFigureBehind(mover, from, enemyKing);
      // With a white rook on 4, a knight leaving 28 and the black king on 60, a jump to 45 checks
      // directly and opens the file, giving CHECKER_DOUBLE. A jump to 18 checks only by the rook,
      // giving 4.
      if (discovered != NO_SQUARE && discovered != to) checker = checker == CHECKER_NONE ? discovered : CHECKER_DOUBLE;
      // En passant empties a second square, so a line may also open through the victim's place.
      if (enPassant && checker == CHECKER_NONE) checker = FindLineFigureBehind(mover, victim, enemyKing);
    }
  }
  // CanCaptureOnSquare reads this to recognise a pawn that has just made its double step.
  m_LastMove = move;
}

// The figure square is read after the move: to ask about the moved figure itself, pass its
// destination, as its old square is then empty.
bool TChessboard::DoesFigureAttackSquareAfterMove(int target, int figureSquare, const TMove& move) {
  TChessboardRestorer restorer(this);
  PlayMoveInPlace(move);
  return IsSquareAttackedByFigureAt(target, figureSquare);
}

bool TChessboard::DoesFigureAttackSquareAfterMoveBySquares(int target, int figureSquare, int from, int to) {
  return DoesFigureAttackSquareAfterMove(target, figureSquare,
                                         TMove{static_cast<TSquare>(from), static_cast<TSquare>(to), 0, 0});
}

// Captures after a move played in place.

template <uint8_t Side, TAttackerKing K>
bool TChessboard::CanCaptureOnSquare(int square) {
  // Tries three routes in turn: the king, an unpinned figure, then en passant. A check that the
  // capture would not answer leaves the king as the only taker.
  constexpr bool white = Side == WHITE;
  const int file = FileOf(square), rank = RankOf(square);
  const int king = white ? m_WhiteKing.Square() : m_BlackKing.Square();
  const uint8_t checker = white ? m_WhiteKingChecker : m_BlackKingChecker;
  // The king takes when the square stays unguarded once the king has left its own.
  auto kingTakes = [&] {
    SetSquare(king, EMPTY);
    // The king must be off the board here, or it would hide the square behind it. With a white
    // rook on 4 and the black king on 36, square 44 looks unguarded until 36 is emptied.
    const bool guarded = white ? IsSquareAttackedByBlack(file, rank) : IsSquareAttackedByWhiteByRays(file, rank);
    SetSquare(king, Side | KING);
    return !guarded;
  };
  // White may also block a single check by a move onto the square.
  bool blocks = false;
  if constexpr (white) blocks = checker < CHECKER_DOUBLE && IsSquareBetween(square, king, checker);
  // This branch relies on the checker field being current. Taking the checker itself answers a
  // single check, so that case goes on to the other figures.
  if (!(checker & 0x80) && checker != square && !blocks) return SquareDistance(king, square) == 1 && kingTakes();

  if (K && SquareDistance(king, square) <= 1 && kingTakes()) return true;
  uint8_t attacker;
  // The king is left out because it was tried above with its own square emptied, and pinned
  // figures are skipped.
  if (white ? FindWhiteAttackerOfSquare<NoKing, SkipPinned>(file, rank, attacker)
            : FindBlackAttackerOfSquare<NoKing, SkipPinned>(file, rank, attacker))
    return true;
  // En passant of a pawn that has just made its double step, for the side
  // whose turn the record's plies give.
  constexpr int forward = white ? 8 : -8;
  const bool sideToMove = (m_nMoves & 1) == (white ? 1 : 0);
  // For White taking on 36, the black pawn must have come from 52, and the capture lands on 44.
  if (m_Board[square] != (Opponent(Side) | PAWN) || rank != (white ? 4 : 3) || m_LastMove.m_To != square ||
      m_LastMove.m_From != square + 2 * forward || !sideToMove || (white && !m_pParent))
    return false;
  for (int side : {-1, +1}) {
    // The file test comes first because square numbers run on from one rank to the next: 7 + 1 is
    // 8, on the other edge of the board.
    if (file + side < 0 || file + side > 7 || m_Board[square + side] != (Side | PAWN)) continue;
    const TMove capture{static_cast<TSquare>(square + side), static_cast<TSquare>(square + forward), 0, 0};
    if (white ? !DoesWhiteMoveExposeKing(capture) : !IsBlackEnPassantIllegal(capture)) return true;
  }
  return false;
}

// The template body lives in this source file, so other sources can link only to the combinations
// instantiated here. A new use needs its own line.
template bool TChessboard::CanCaptureOnSquare<WHITE>(int);
template bool TChessboard::CanCaptureOnSquare<BLACK>(int);
template bool TChessboard::CanCaptureOnSquare<BLACK, NoKing>(int);

bool TChessboard::CanWhiteTakeOnSquare(int square) { return CanCaptureOnSquare<WHITE>(square); }
bool TChessboard::CanBlackTakeOnSquare(int square, TWhitePawnGuard guard) {
  // With Refuses, an unpinned white pawn covering the square settles the answer as false before
  // any capture is tried.
  if (guard == TWhitePawnGuard::Refuses && IsSquareAttackedByUnpinnedWhitePawn(FileOf(square), RankOf(square)))
    return false;
  return CanCaptureOnSquare<BLACK>(square);
}

bool TChessboard::CanBlackCaptureOnSquareAfterMove(int square, TMove move) {
  // The result is computed before the restorer goes out of scope, so it describes the position
  // after the move while the caller gets the old one back.
  TChessboardRestorer restorer(this);
  PlayMoveInPlace(move);
  return CanCaptureOnSquare<BLACK>(square);
}

bool TChessboard::CanWhiteCaptureOnSquareAfterMove(int square, const TMove& move) {
  TChessboardRestorer restorer(this);
  PlayMoveInPlace(move);
  return CanCaptureOnSquare<WHITE>(square);
}

// The figure is only removed, not set down on the tested square, so lines through its old place
// are open during the test. The checker fields are not worked out again.
bool TChessboard::CanBlackCaptureOnSquareAfterLiftingFigure(int file, int rank, int lifted) {
  const TFigureCode figure = m_Board[lifted];
  TakeFigureOff(static_cast<TSquare>(lifted));
  const bool captures = CanCaptureOnSquare<BLACK>(MakeSquare(file, rank));
  // An empty lifted square is accepted, but nothing must be put back then, as PutFigureOn would
  // count a figure that does not exist.
  if (figure != EMPTY) PutFigureOn(figure, static_cast<TSquare>(lifted));
  return captures;
}

// The lifted square refers to the position after the move. The inner call puts the figure back
// before the restorer undoes the move.
bool TChessboard::CanBlackCaptureOnSquareAfterMoveWithFigureLifted(int file, int rank, TMove move, int lifted) {
  TChessboardRestorer restorer(this);
  PlayMoveInPlace(move);
  return CanBlackCaptureOnSquareAfterLiftingFigure(file, rank, lifted);
}

bool TChessboard::IsSquareAttackedByBlackExceptKingAfterMove(int file, int rank, const TMove& move) {
  TChessboardRestorer restorer(this);
  PlayMoveInPlace(move);
  return IsSquareAttackedByBlackExceptKing(file, rank);
}

bool TChessboard::FindBlackAttackerOfSquareAfterMove(int file, int rank, uint8_t& attacker, const TMove& move) {
  TChessboardRestorer restorer(this);
  PlayMoveInPlace(move);
  return FindBlackAttackerOfSquare<King, MarkPinned>(file, rank, attacker);
}

// Captures of White's heavy figures.

bool TChessboard::IsSquareAttackedByWhiteWithSquareEmptied(int file, int rank, int emptied) {
  const TFigureCode saved = m_Board[emptied];
  SetSquare(emptied, EMPTY);
  const bool attacked = IsSquareAttackedByWhiteByRays(file, rank);
  SetSquare(emptied, saved);
  return attacked;
}

bool TChessboard::CanBlackCaptureOtherWhiteHeavyFigure(int square) {
  // Rooks are looked at only when White has no queen left; with a queen on the board, a rook that
  // could be taken does not count.
  const TFigureCode target = m_aFigureCounts[FC_WHITE_QUEENS] ? WHITE_QUEEN : WHITE_ROOK;
  const int king = m_BlackKing.Square();
  for (int candidate = 0; candidate < 64; ++candidate) {
    if (m_Board[candidate] != target || candidate == square) continue;
    const int file = FileOf(candidate), rank = RankOf(candidate);
    // The king's square is emptied for the test, so a white line figure guarding the candidate
    // through the king still forbids the capture.
    if (AreAdjacentOrEqual(candidate, king) && !IsSquareAttackedByWhiteWithSquareEmptied(file, rank, king)) return true;
    // A check from elsewhere rules out the other takers. A double check never equals a candidate's
    // square, so it leaves only the king too.
    const bool otherCheck = m_BlackKingChecker != CHECKER_NONE && m_BlackKingChecker != candidate;
    uint8_t taker;
    if (!otherCheck && FindBlackAttackerOfSquare<NoKing, SkipPinned>(file, rank, taker)) return true;
  }
  return false;
}

// The follow-up tests after one move played in place.

namespace {

// Depends on the numeric order of the kind codes, so renumbering them changes which figures pass.
// The king is excluded by name.
bool IsBlackOfficer(TFigureCode figure) { return IsBlack(figure) && KindOf(figure) >= BISHOP && KindOf(figure) != KING; }

}  // namespace

// F picks one branch at compile time. The officer count returns a number, the other follow-ups a
// yes or no as 1 or 0.
template <TInPlaceFollowUp F>
uint8_t TChessboard::TestAfterMoveInPlace(int square, int from, int to) {
  const TChessboardRestorer restorer(this);
  PlayMoveInPlace(TMove{TSquare(from), TSquare(to), 0, 0});
  // The screens ask these two with the white king taking a black figure on
  // the square: whether Black then checks the king there with a figure White
  // cannot take, and how many such checks also threaten a white officer.
  if constexpr (F == TInPlaceFollowUp::SAFE_BLACK_FIGURE_MOVE) {
    TMove moves[MAX_SIDE_GUARD_MOVES];
    return ListSafeBlackGuardingMoves(FileOf(square), RankOf(square), moves) != 0;
  } else if constexpr (F == TInPlaceFollowUp::COUNTED_OFFICER_TEST) {
    TMove moves[MAX_SIDE_GUARD_MOVES];
    const int count = ListSafeBlackGuardingMoves(FileOf(square), RankOf(square), moves);
    uint8_t threats = 0;
    // The listed moves have not been played, so each start square still holds the figure that
    // would move.
    for (int i = 0; i < count; ++i)
      if (IsBlackOfficer(m_Board[moves[i].m_From]) && DoesBlackMoveThreatenWhiteOfficer(moves[i].m_To, moves[i])) ++threats;
    return threats;
  } else if constexpr (F == TInPlaceFollowUp::UNATTACKED_BLACK_OFFICER_NEXT_TO_KING) {
    const int king = m_BlackKing.Square();
    // Lifted, so that a guard standing behind the king along a line still counts.
    TLiftedFigure lifted(*this, TSquare(king));
    for (int df = -1; df <= 1; ++df)
      for (int dr = -1; dr <= 1; ++dr) {
        const int file = FileOf(king) + df, rank = RankOf(king) + dr;
        if (file < 0 || file > 7 || rank < 0 || rank > 7) continue;
        // The king's own square is part of the loop but is empty while the king is lifted, so it
        // never counts.
        if (IsBlackOfficer(m_Board[file + 8 * rank]) && !IsSquareAttackedByWhiteByRays(file, rank)) return true;
      }
    return false;
  } else {
    // Any follow-up without a branch of its own ends up here, so a new enumerator needs its branch
    // added above.
    return CanWhiteFigureWinBlackOfficer(square);
  }
}

template uint8_t TChessboard::TestAfterMoveInPlace<TInPlaceFollowUp::SAFE_BLACK_FIGURE_MOVE>(int, int, int);
template uint8_t TChessboard::TestAfterMoveInPlace<TInPlaceFollowUp::COUNTED_OFFICER_TEST>(int, int, int);
template uint8_t TChessboard::TestAfterMoveInPlace<TInPlaceFollowUp::UNATTACKED_BLACK_OFFICER_NEXT_TO_KING>(int, int, int);
template uint8_t TChessboard::TestAfterMoveInPlace<TInPlaceFollowUp::WHITE_FIGURE_WINS_BLACK_OFFICER>(int, int, int);

// Returns a count over the king's square and its neighbours on the board. With a rook on 4, the
// king on 60 and the file between them empty, 52 and 60 count, giving 2.
uint8_t TChessboard::ListBlackKingZoneSquaresOnLinesOf(int king, int figureSquare) const {
  uint8_t count = 0;
  for (int df = -1; df <= 1; ++df)
    for (int dr = -1; dr <= 1; ++dr) {
      const int file = FileOf(king) + df, rank = RankOf(king) + dr;
      if (file < 0 || file > 7 || rank < 0 || rank > 7) continue;
      const int square = file + 8 * rank;
      // The figure's own square is left out because a line figure is reported as reaching the
      // square it stands on.
      if (square != figureSquare && IsSquareAttackedByFigureAt(square, figureSquare)) ++count;
    }
  return count;
}
