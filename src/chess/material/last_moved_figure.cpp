// The figure that has just moved: whether the side to move wins it, by the
// general count of attackers against defenders with checks and pins, by the
// static count of the search nodes, as a white pawn after its double step,
// as a black queen, or whether White now promotes on a square the departed
// figure watched or takes Black's sole queen on a diagonal through the
// departed square; and whether White takes a checker that has just moved.

#include "board/chessboard.h"
#include "board/record/figure_guards.h"
#include "board/squares/geometry.h"
#include "chess/material/exchange_rules.h"

using namespace exchange;

namespace {

// The capture by the white figure on `attacker` onto target uncovers a check
// on the black king from a white line figure behind it.
bool CaptureDiscoversCheck(const TChessboard& position, int attacker, int target) {
  const int king = position.m_BlackKing.Square();
  if (position.FindLineFigureBehind(WHITE, attacker, king) == NO_SQUARE) return false;
  const bool straight = FileOf(attacker) == FileOf(king) || RankOf(attacker) == RankOf(king);
  const bool targetOnLine = straight ? (FileOf(attacker) == FileOf(king) ? FileOf(target) == FileOf(king)
                                                                         : RankOf(target) == RankOf(king))
                                     : ShareDiagonal(target, attacker) && ShareDiagonal(target, king);
  return !targetOnLine;
}

}  // namespace

bool TChessboard::CanSideToMoveWinLastMovedFigure() const {
  const int target = m_LastMove.m_To;
  const int file = FileOf(target), rank = RankOf(target);
  const TFigureCode figure = m_Board[target];
  if (!(m_nMoves & 1)) {
    if (figure == WHITE_KING || CapturedByLastMove(*this) != EMPTY) return false;
    return !IsSquareAttackedByWhite(file, rank) && IsSquareAttackedByBlack(file, rank);
  }
  if (figure == BLACK_KING || CapturedByLastMove(*this) != EMPTY) return false;

  uint8_t found;
  const uint8_t checker = m_WhiteKingChecker;
  if (checker == CHECKER_DOUBLE)
    return AreAdjacentOrEqual(target, m_WhiteKing.Square()) && !IsSquareAttackedByBlack(file, rank);
  if (checker != CHECKER_NONE && checker != target) {
    uint8_t takers[40];
    const uint8_t count = ListWhiteAttackersOfSquare<NoKing, SkipPinned, NoXRay>(FileOf(checker), RankOf(checker), takers);
    if (count == 0) return false;
    if (count == 1) return !FindBlackAttackerOfSquare<King, SkipPinned>(FileOf(checker), RankOf(checker), found);
    return !FindBlackAttackerOfSquare<NoKing, SkipPinned>(FileOf(checker), RankOf(checker), found);
  }
  if (figure >= BLACK_BISHOP && IsSquareAttackedByUnpinnedWhitePawn(file, rank)) return true;

  uint8_t white[40];
  const uint8_t whiteCount = ListWhiteAttackersOfSquare<King, SkipPinned, XRay>(file, rank, white);
  int direct = 0;
  for (int i = 0; i < whiteCount; ++i) direct += white[i] < 64;
  if (direct == 0) return false;
  if (direct == 1 && white[0] == m_WhiteKing.Square())
    return !FindBlackAttackerOfSquare<King, MarkPinned>(file, rank, found);

  uint8_t black[40];
  const uint8_t blackCount = ListBlackAttackersOfSquare<King, MarkPinned, NoXRay>(file, rank, black);
  if (blackCount == 0) return true;
  const bool kingNextToTarget = AreAdjacentOrEqual(target, m_BlackKing.Square());
  for (int i = 0; i < whiteCount; ++i)
    if (white[i] < 64 && CaptureDiscoversCheck(*this, white[i], target)) return !kingNextToTarget || whiteCount > 1;

  int defenders = 0, defender = -1;
  for (int i = 0; i < blackCount; ++i)
    if (black[i] < 64) {
      ++defenders;
      defender = black[i];
    }
  if (defenders == 0) return true;
  if (defenders >= 2 || whiteCount == 1) return false;
  if (m_Board[defender] == BLACK_KING) return true;
  if (m_Board[defender] != BLACK_QUEEN) return false;
  if (direct < 2) return false;
  for (int i = 0; i < whiteCount; ++i)
    if (white[i] < 64 && g_abFigureValue[KindOf(m_Board[white[i]])] <= 3) return true;
  return false;
}

namespace {

// The static count over the figure that has just moved, the Capturer side to
// take it: not after it took something at least as valuable (more valuable
// for a white figure), a cheaper attacker wins it, a lone attacker beside the
// defending king does not, and otherwise more attackers than defenders win it
// when the cheapest defender is worth at least the dearest attacker.
template <uint8_t Capturer>
bool FallsToStaticCount(const TChessboard& position) {
  constexpr uint8_t defender = Opponent(Capturer);
  const int target = position.m_LastMove.m_To;
  const TFigureCode figure = position.m_Board[target];
  if (!(figure & defender) || KindOf(figure) == KING) return false;
  const int value = FigureValue(figure);
  const int captured = FigureValue(CapturedByLastMove(position));
  if (Capturer == WHITE ? captured >= value : captured > value) return false;

  uint8_t attackers[MAX_ATTACKERS];
  const int attackerCount = ListAttackers<Capturer, King, SkipPinned, NoXRay>(position, target, attackers);
  if (attackerCount == 0) return false;
  int dearest = 0;
  for (int i = 0; i < attackerCount; ++i) {
    if (EntryValue(position, attackers[i]) < value) return true;
    dearest = std::max(dearest, EntryValue(position, attackers[i]));
  }
  const TKingSquare& defendingKing = Capturer == WHITE ? position.m_BlackKing : position.m_WhiteKing;
  if (attackerCount == 1 && SquareDistance(target, defendingKing.Square()) == 1) return false;

  // Against a lone king capture even pinned defenders hold the square.
  uint8_t defenders[MAX_ATTACKERS];
  const bool kingAlone = attackerCount == 1 && KindOf(position.m_Board[attackers[0]]) == KING;
  const int defenderCount = kingAlone ? ListAttackers<defender, NoKing, MarkPinned, XRay>(position, target, defenders)
                                      : ListAttackers<defender, NoKing, SkipPinned, XRay>(position, target, defenders);
  if (defenderCount == 0) return true;
  if (defenderCount >= attackerCount) return false;
  int cheapest = -1;
  for (int i = 0; i < defenderCount; ++i)
    if (!(defenders[i] & ATTACKER_PINNED) && (cheapest < 0 || EntryValue(position, defenders[i]) < cheapest))
      cheapest = EntryValue(position, defenders[i]);
  return cheapest >= dearest;
}

}  // namespace

bool TChessboard::CanWhiteWinLastMovedBlackFigure() const { return FallsToStaticCount<WHITE>(*this); }

bool TChessboard::IsLastMovedWhiteFigureEnPrise() const { return FallsToStaticCount<BLACK>(*this); }

bool TChessboard::CanBlackWinLastMovedWhitePawn() const {
  const int target = m_LastMove.m_To;
  const int file = FileOf(target), rank = RankOf(target);
  if (CapturedByLastMove(*this) != EMPTY) return false;

  // En passant: the first black pawn beside that may take decides.
  if (rank == 3 && target - m_LastMove.m_From == 16 && m_aFigureCounts[FC_BLACK_PAWNS]) {
    const int landing = MakeSquare(file, 2);
    for (int side : {-1, +1}) {
      if (!IsOnBoard(file + side, 3)) continue;
      const int pawn = target + side;
      if (m_Board[pawn] != BLACK_PAWN || IsFigurePinnedForMove<BLACK>(pawn, landing)) continue;
      if (!IsSquareAttackedByUnpinnedWhitePawn(file, 2)) {
        if (!IsSquareAttackedByWhite(file, 2)) return true;
        if (file != 0 && file != 7 && m_Board[target - 1] == BLACK_PAWN && m_Board[target + 1] == BLACK_PAWN)
          return true;
      }
      break;
    }
  }

  const bool kingNext = SquareDistance(target, m_BlackKing.Square()) == 1;
  if (!kingNext && !IsSquareAttackedByBlackExceptKing(file, rank)) return false;
  uint8_t attackers[MAX_ATTACKERS];
  const int count = ListAttackers<BLACK, King, SkipPinned, XRay>(*this, target, attackers);
  const bool whiteKingNext = SquareDistance(target, m_WhiteKing.Square()) == 1;
  uint8_t guard;
  if (FindWhiteAttackerOfSquare<NoKing, SkipPinned>(file, rank, guard)) {
    if (whiteKingNext || count <= 1) return false;
    const int cheapest = CheapestDirectValue(*this, attackers, count);
    return cheapest >= 0 && cheapest <= EntryValue(*this, guard);
  }
  return !whiteKingNext || count > 1;
}

bool TChessboard::CanWhiteWinQueenOnLastTarget() const {
  const int target = m_LastMove.m_To;
  const int file = FileOf(target), rank = RankOf(target);
  if (IsSquareAttackedByUnpinnedWhitePawn(file, rank)) return true;
  uint8_t white[MAX_ATTACKERS], black[MAX_ATTACKERS];
  const int whiteCount = ListAttackers<WHITE, King, MarkPinned, XRay>(*this, target, white);
  const int cheapest = CheapestDirectValue(*this, white, whiteCount);
  if (cheapest < 0) return false;
  if (cheapest < FigureValue(WHITE_QUEEN)) return true;
  const int blackCount = ListAttackers<BLACK, King, MarkPinned, XRay>(*this, target, black);
  if (blackCount == 0) return true;
  const int guard = CheapestDirectValue(*this, black, blackCount);
  if (guard < 0) return cheapest < FigureValue(WHITE_KING);
  if (guard < FigureValue(BLACK_KING)) return false;
  // Only the black king guards: White needs a second capturer.
  return whiteCount > blackCount;
}

bool TChessboard::CanWhitePromoteOnKnightSquareOfLastOrigin() {
  const int origin = m_LastMove.m_From, target = m_LastMove.m_To;
  if (origin < 40 || origin > 55) return false;
  const int file = FileOf(origin);
  // The eighth-rank squares a knight on the origin covers, in this order.
  int squares[2], count = 0;
  if (RankOf(origin) == 5) {
    if (file >= 1) squares[count++] = origin + 15;
    if (file <= 6) squares[count++] = origin + 17;
  } else {
    if (file >= 2) squares[count++] = origin + 6;
    if (file <= 5) squares[count++] = origin + 10;
  }
  auto safePawnMove = [&](int from, int to) {
    return m_Board[from] == WHITE_PAWN &&
           IsWhitePawnMoveLegalAndSafe(FileOf(from), RankOf(from), FileOf(to), RankOf(to));
  };
  for (int i = 0; i < count; ++i) {
    const int square = squares[i];
    const TFigureCode code = m_Board[square];
    if (code == EMPTY) {
      if (safePawnMove(square - 8, square)) return true;
      continue;
    }
    if (IsWhite(code) || square == target) continue;
    if (!IsSquareAttackedByUnpinnedWhitePawn(FileOf(square), 7)) continue;
    if (FileOf(square) > 0 && safePawnMove(square - 9, square)) return true;
    if (FileOf(square) < 7 && safePawnMove(square - 7, square)) return true;
  }
  return false;
}

bool TChessboard::CanWhiteCaptureSoleBlackQueenOnLastOriginDiagonal() {
  if (m_aFigureCounts[FC_BLACK_QUEENS] != 1) return false;
  const TBitboard queens = FiguresWithBits(BLACK, QUEEN);
  if (!queens) return false;
  const int queen = LowestSquare(queens);
  if (!ShareDiagonal(m_LastMove.m_From, queen)) return false;
  return CanWhiteCaptureOnSquareSafely(FileOf(queen), RankOf(queen));
}

bool TChessboard::CanWhiteCaptureLastMovedChecker() {
  const uint8_t checker = m_WhiteKingChecker;
  if (checker == CHECKER_NONE || checker == CHECKER_DOUBLE || checker != m_LastMove.m_To) return false;
  const int file = FileOf(checker), rank = RankOf(checker);
  if (SquareDistance(checker, m_WhiteKing.Square()) == 1) {
    TEmptiedSquare king(*this, m_WhiteKing.Square());
    if (!IsSquareAttackedByBlack(file, rank)) return true;
  }
  uint8_t taker;
  return FindWhiteAttackerOfSquare<NoKing, SkipPinned>(file, rank, taker);
}
