// Nets around the black king that the special-heuristics selection reads:
// whether SH_ASSERTBLACKKINGSURROUNDED may take its strict form, White's
// safe checks, whether one white figure can take a neighbour of the black
// king under guard in one move, and a double check that keeps the king in a
// narrow net.

#include "board/chessboard.h"
#include "board/record/figure_guards.h"
#include "board/record/material_counts.h"
#include "board/record/search_data.h"
#include "board/squares/bitboards.h"
#include "board/squares/geometry.h"

namespace {

// The king's neighbours on the board, in the order file offset -1 to +1 and,
// within each, rank offset -1 to +1.
template <class TVisit>
bool AnyNeighbour(int square, TVisit&& visit) {
  const int file = FileOf(square), rank = RankOf(square);
  for (int df = -1; df <= 1; ++df)
    for (int dr = -1; dr <= 1; ++dr)
      if ((df || dr) && IsOnBoard(file + df, rank + dr) && visit(MakeSquare(file + df, rank + dr))) return true;
  return false;
}

// The first figure beyond `from` on the line from `origin` through it, away
// from `origin`; NO_SQUARE off the board.
TSquare FigureBehind(const TChessboard& position, int origin, int from) {
  return position.FirstFigureOnRay(FileOf(from), RankOf(from), Sign(FileOf(from) - FileOf(origin)),
                                   Sign(RankOf(from) - RankOf(origin)));
}

// A white line figure stands right behind `from` on its line with `target`,
// nothing between `target` and `from`, and moves along that line.
bool IsWhiteLineFigureBehind(const TChessboard& position, int target, int from) {
  if (target == from || !ShareLine(target, from) || !position.IsPathEmpty(target, from)) return false;
  const TSquare behind = FigureBehind(position, target, from);
  if (behind == NO_SQUARE) return false;
  // A queen's kind holds both the bishop and the rook bit.
  const TFigureCode code = position.m_Board[behind];
  return IsWhite(code) && (KindOf(code) & (ShareDiagonal(target, from) ? BISHOP : ROOK));
}

// A white king step that leaves the line it shares with the black king and
// uncovers a white line figure behind it.
bool DoesKingStepUncoverCheck(const TChessboard& position, const TMove& move) {
  const int king = position.m_BlackKing.Square();
  return IsWhiteLineFigureBehind(position, king, move.m_From) && !HasSquare(LineThrough(king, move.m_From), move.m_To);
}

// The checking figure of a legal check played on `child` cannot simply be
// taken: next to the black king it is covered with the king lifted; a
// direct checker is attacked by no unpinned black figure but the king, and
// a pawn's double step leaves no legal en-passant capture.
bool IsCheckSafe(TChessboard& child, const TMove& move) {
  const int to = move.m_To, file = FileOf(to), rank = RankOf(to);
  if (SquareDistance(to, child.m_BlackKing.Square()) == 1) {
    TEmptiedSquare liftedKing(child, child.m_BlackKing.Square());
    if (!child.IsSquareAttackedByWhiteByRays(file, rank)) return false;
  }
  if (child.m_BlackKingChecker != to) return true;
  uint8_t attacker = 0;
  if (child.FindBlackAttackerOfSquare<NoKing, SkipPinned>(file, rank, attacker)) return false;
  if (child.m_Board[to] != WHITE_PAWN || RankOf(to) - RankOf(move.m_From) != 2) return true;
  for (const int side : {-1, +1}) {
    if (!IsOnBoard(file + side, rank) || child.m_Board[MakeSquare(file + side, rank)] != BLACK_PAWN) continue;
    const TMove enPassant{TSquare(MakeSquare(file + side, rank)), TSquare(to - 8), 0, 0};
    if (!child.IsBlackEnPassantIllegal(enPassant)) return false;
  }
  return true;
}

}  // namespace

uint8_t TChessboard::CountWhiteAttackedNeighbourSquares(int file, int rank) const {
  uint8_t count = 0;
  AnyNeighbour(MakeSquare(file, rank), [&](int square) {
    count += IsSquareAttackedByWhite(FileOf(square), RankOf(square));
    return false;
  });
  return count;
}

// Safe white checks.

uint8_t TChessboard::ListSafeWhiteChecks(uint8_t, TMove* pMoves) {
  if (!(m_nMoves & 1)) {
    // Meant for Black not in check: White's checks after Black's pass.
    if (m_BlackKingChecker != CHECKER_NONE) return 0;
    return PlayBlackPassOnNextPly().ListSafeWhiteChecks(NO_SQUARE, pMoves);
  }
  TMove checks[MAX_SIDE_MOVES];
  const uint8_t count = GenerateWhiteCheckingMoves(checks);
  uint8_t kept = 0;
  for (int i = 0; i < count; ++i) {
    TMove move = checks[i];
    const bool kingStep = m_Board[move.m_From] == WHITE_KING && FileDistance(move.m_From, move.m_To) <= 1;
    if (kingStep && !DoesKingStepUncoverCheck(*this, move)) continue;
    TChessboard& child = CopyToChildSlot(*this);
    if (child.MakeWhiteMove(move) == MM_NOTMADE || !IsCheckSafe(child, move)) continue;
    pMoves[kept++] = checks[i];
  }
  return kept;
}

// Strict SH_ASSERTBLACKKINGSURROUNDED.

namespace {

bool IsNetTightWithoutFlights(TChessboard& position) {
  const int king = position.m_BlackKing.Square();
  const uint8_t around = position.CountBlackFiguresAroundBlackKing();
  const uint8_t attacked = position.CountWhiteAttackedNeighbourSquares(FileOf(king), RankOf(king));
  const bool manyOfficers = CountWhiteOfficers(position) > 2;
  if (IsEdgeSquare(king))
    return around >= 3 && manyOfficers && position.CountWhiteNonPawnFiguresControllingBlackKingZone<NoKing>() >= 3 &&
           position.CountFreeSquaresTwoFromBlackKingKingLifted() < 3;
  return around >= 4 && attacked >= 5 && (manyOfficers || position.CountFreeSquaresTwoFromBlackKingKingLifted() < 7);
}

bool DoesSafeCheckLeaveSingleEscapeBesideKing(TChessboard& position) {
  TMove checks[MAX_SIDE_MOVES];
  const uint8_t count = position.ListSafeWhiteChecks(NO_SQUARE, checks);
  const int king = position.m_BlackKing.Square();
  for (int i = 0; i < count; ++i) {
    if (position.CountBlackKingFlightSquaresAfterMoveOnPly(checks[i]) != 0) continue;
    TChessboard& child = CopyToChildSlot(position);
    if (child.MakeWhiteMove(checks[i]) == MM_NOTMADE) continue;
    // Only a single escape counts: when every black reply is mated there is
    // no escape square to compare.
    TMove escape{};
    if (child.FindSingleBlackMoveAvoidingMateInOne(escape, NO_SQUARE) == ESCAPE_SINGLE &&
        SquareDistance(escape.m_To, king) == 1)
      return true;
  }
  return false;
}

}  // namespace

bool TChessboard::DecideAssertBlackKingSurroundedStrict() {
  const uint8_t flights = CountFlightsWithKingLifted(*this);
  const bool strict = (flights == 0 && IsNetTightWithoutFlights(*this)) ||
                      (flights == 1 && DoesSafeCheckLeaveSingleEscapeBesideKing(*this));
  if (strict) m_pSearchData->m_bAssertBKSStrict = 1;
  return strict;
}

// One white figure guarding the black king's neighbourhood in one move.

bool TChessboard::CanWhiteFigureGuardBlackKingZoneInOneMove(int square) {
  if (square < 0 || square > 63 || !IsWhite(m_Board[square])) return false;
  const int king = m_BlackKing.Square();
  if (m_Board[square] == WHITE_PAWN && RankOf(square) >= RankOf(king)) return false;
  TMove moves[MAX_SIDE_MOVES];
  uint8_t count = GenerateWhiteFigureMoves(square, moves);
  count = FilterLegalWhiteMoves(moves, count);
  // Every rule is decided on the legal moves themselves, so pins, castling
  // rights and the check on the white king are all respected.
  return AnyNeighbour(king, [&](int target) {
    const int file = FileOf(target), rank = RankOf(target);
    for (int i = 0; i < count; ++i) {
      TMove& move = moves[i];
      if (move.m_To == target) {
        if (IsSquareAttackedByWhiteAfterMove(file, rank, move)) return true;
        continue;
      }
      const bool kingStep = m_Board[square] == WHITE_KING && FileDistance(move.m_From, move.m_To) <= 1;
      if (kingStep ? SquareDistance(move.m_To, target) == 1 : DoesMovedWhiteFigureAttackSquare(move, target))
        return true;
      if (m_WhiteKingChecker == CHECKER_NONE && IsWhiteLineFigureBehind(*this, target, move.m_From) &&
          !HasSquare(LineThrough(target, move.m_From), move.m_To))
        return true;
    }
    return false;
  });
}

// Double check with a narrow net.

bool TChessboard::HasWhiteDoubleCheckNet() {
  if (m_WhiteKingChecker == CHECKER_DOUBLE) return false;
  if (m_aFigureCounts[FC_WHITE_QUEENS] + m_aFigureCounts[FC_WHITE_ROOKS] + m_aFigureCounts[FC_WHITE_BISHOPS] == 0)
    return false;
  const int king = m_BlackKing.Square();
  // The king's steps worth trying: empty and free of White before the check.
  TBitboard steps = 0;
  AnyNeighbour(king, [&](int square) {
    if (m_Board[square] == EMPTY && !IsSquareAttackedByWhite(FileOf(square), RankOf(square)))
      steps |= SquareBit(square);
    return false;
  });
  // Every double check is a discovered check and is among White's checks.
  TMove checks[MAX_SIDE_MOVES];
  const uint8_t count = GenerateWhiteCheckingMoves(checks);
  for (int i = 0; i < count; ++i) {
    TChessboard& child = CopyToChildSlot(*this);
    if (child.MakeWhiteMove(checks[i]) == MM_NOTMADE || child.m_BlackKingChecker != CHECKER_DOUBLE) continue;
    if (CountFlightsWithKingLifted(child) >= 3) continue;
    bool escapes = false;
    for (TBitboard open = steps; open && !escapes;) {
      TMove step{TSquare(king), TSquare(PopLowestSquare(open)), 0, 0};
      TChessboard& answered = CopyToChildSlot(child);
      escapes = answered.MakeBlackMove(step, false) != MM_NOTMADE && CountFlightsWithKingLifted(answered) >= 3;
    }
    if (!escapes) return true;
  }
  return false;
}
