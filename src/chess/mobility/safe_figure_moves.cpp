// Whether a white figure has a move that does not simply lose it: a capture
// worth having, or a step onto a square where Black cannot take it at a
// profit. In check only capturing the checker and interposing count. Black's
// gain is weighed by the cheapest attacker against the cheapest defender;
// every figure lifted for a question is back before the answer.

#include "board/chessboard.h"
#include "board/record/figure_guards.h"
#include "board/record/search_data.h"
#include "board/squares/geometry.h"
#include "platform/scoped_value.h"

namespace {

// Safe ends a search with success. Unsafe means this square loses material but a line figure may
// still look further along the ray, while Refused ends the ray. The knight treats the last two
// alike.
enum class TStepVerdict : uint8_t { Safe, Unsafe, Refused };

bool CanWhiteQueenInterposeSafely(TChessboard& position, int square);

// A queen carries both the BISHOP and the ROOK bit, so this one mask covers all three line
// figures. Only their checks leave squares on which to interpose.
bool IsLineChecker(TFigureCode code) { return IsBlack(code) && (code & (BISHOP | ROOK)); }

// The value of the cheapest usable entry of an attacker list; the side's king
// (10) when there is none.
uint8_t GetCheapestAttackerValue(const TChessboard& position, int count, const uint8_t* pAttackers) {
  // An empty list gives NO_SQUARE and so the king's value. That suits callers who list with NoKing
  // and have found the king beside the square by distance.
  const TSquare cheapest = position.PickLeastValuableFigure(count, pAttackers);
  return cheapest == NO_SQUARE ? g_abFigureValue[KING] : FigureValue(position.m_Board[cheapest]);
}

}  // namespace

// Asks whether White can retake after a black figure from blackSquare has taken on the given
// square. Both origins are emptied while the question is asked, so lines through them open and
// neither departed figure counts. The scoped objects put the board and the checker back on every
// return.
bool TChessboard::CanWhiteRecaptureOnSquare(int file, int rank, int whiteSquare, int blackSquare) {
  TEmptiedSquare white(*this, whiteSquare), black(*this, blackSquare);
  // The checker is cleared for the duration, so the recapture is judged as if the white king were
  // not in check.
  TScopedValue<uint8_t, uint8_t> noCheck(m_WhiteKingChecker, CHECKER_NONE);
  const int square = MakeSquare(file, rank), king = m_WhiteKing.Square();
  if (SquareDistance(square, king) == 1) {
    // The king may retake only on an unattacked square. He is lifted first, since otherwise he
    // would shield the square from a black line figure standing behind him.
    TEmptiedSquare lifted(*this, king);
    if (!IsSquareAttackedByBlack(file, rank)) return true;
  }
  uint8_t attacker;
  // The king has had his turn above, hence NoKing. A pinned figure is not accepted as a
  // recapturer.
  if (FindWhiteAttackerOfSquare<NoKing, SkipPinned>(file, rank, attacker)) return true;
  // The black pawn that has just made its double step beside a white pawn.
  const bool doubleStep = m_Board[square] == BLACK_PAWN && rank == 4 && (m_nMoves & 1) && m_LastMove.m_To == square &&
                          m_LastMove.m_From == square + 16;
  if (!doubleStep) return false;
  for (int side : {-1, +1}) {
    if (!IsOnBoard(file + side, rank) || m_Board[square + side] != WHITE_PAWN) continue;
    // En passant lands behind the black pawn. After e7-e5 (52 to 36, and 36 + 16 = 52) a white
    // pawn on d5 (35) or f5 (37) takes to e6 (44).
    const TMove capture{static_cast<TSquare>(square + side), static_cast<TSquare>(square + 8), 0, 0};
    if (!DoesWhiteMoveExposeKing(capture)) return true;
  }
  return false;
}

// Black wins a white figure moved from one square to another (not played).

bool TChessboard::CanBlackWinMovedWhiteFigure(uint8_t movedKind, int fromFile, int fromRank, int toFile, int toRank) {
  const int from = MakeSquare(fromFile, fromRank), to = MakeSquare(toFile, toRank);
  // A pawn that changes file onto an empty square can only be taking en passant. That move empties
  // a second square, so it gets its own discovered-check test below.
  const bool enPassant = m_Board[from] == WHITE_PAWN && fromFile != toFile && m_Board[to] == EMPTY;
  const TMove move{static_cast<TSquare>(from), static_cast<TSquare>(to), 0, 0};
  // After a discovered check only the black king can take.
  if (enPassant ? DoesWhiteMoveDiscoverCheck(move) : DoesLeavingSquareUncoverCheck<WHITE>(from, to))
    return SquareDistance(to, m_BlackKing.Square()) == 1 &&
           !IsSquareAttackedByWhiteWithSquareEmptied(toFile, toRank, from);
  uint8_t attackers[32];
  uint8_t count;
  {
    // The mover's origin is emptied so that black lines running through it reach the target. The
    // figure is back before the loop, which reads the board and lets each helper empty the square
    // for itself.
    TEmptiedSquare moved(*this, from);
    count = ListBlackAttackersOfSquare<King, SkipPinned, NoXRay>(toFile, toRank, attackers);
  }
  for (int i = 0; i < count; ++i) {
    const int attacker = attackers[i];
    const TFigureCode figure = m_Board[attacker];
    // The king wins the figure only if no other white figure guards the square. Another attacker
    // wins it by being cheaper than movedKind, or by not being retaken. An equal trade that White
    // can answer is therefore no loss, and one winning attacker settles the matter.
    const bool wins = figure == BLACK_KING ? !IsSquareAttackedByWhiteWithSquareEmptied(toFile, toRank, from)
                                           : FigureValue(figure) < g_abFigureValue[movedKind] ||
                                                 !CanWhiteRecaptureOnSquare(toFile, toRank, from, attacker);
    if (wins) return true;
  }
  return false;
}

bool TChessboard::CanBlackWinMovedWhiteRook(int fromFile, int fromRank, int toFile, int toRank) {
  return CanBlackWinMovedWhiteFigure(ROOK, fromFile, fromRank, toFile, toRank);
}
// Knight interpositions come through here as well, so a knight is weighed at the bishop's value.
bool TChessboard::CanBlackWinMovedWhiteMinor(int fromFile, int fromRank, int toFile, int toRank) {
  return CanBlackWinMovedWhiteFigure(BISHOP, fromFile, fromRank, toFile, toRank);
}
// No attacker is cheaper than a pawn, so the answer rests on whether White can retake or keep the
// king off.
bool TChessboard::CanBlackWinMovedWhitePawn(int fromFile, int fromRank, int toFile, int toRank) {
  return CanBlackWinMovedWhiteFigure(PAWN, fromFile, fromRank, toFile, toRank);
}

// Out of check: a move of the figure that does not lose it.

namespace {

bool IsSquareGuardedByBlackPawn(const TChessboard& position, int target) {
  // A black pawn takes downwards, so it would have to stand one rank above the target. For ranks 6
  // and 7, counted from zero, that is the last rank or off the board, where no pawn stands.
  if (!position.m_aFigureCounts[FC_BLACK_PAWNS] || RankOf(target) > 5) return false;
  // The black pawns that take on the square stand where a white pawn there would take.
  for (TBitboard pawns = g_abbPawnAttacks[ColourIndex(WHITE)][target] & position.FiguresWithBits(BLACK, PAWN); pawns;)
    if (!position.IsFigurePinnedForMove<BLACK>(PopLowestSquare(pawns), target)) return true;
  return false;
}

// Judges a step without playing it. The mover must not count as a defender of its own target: line
// figures are already lifted by their caller and pass NO_SQUARE, while the knight passes its
// square to be lifted here.
TStepVerdict WeighWhiteStep(TChessboard& position, int target, uint8_t moverValue, TSquare liftedForDefence) {
  const int file = FileOf(target), rank = RankOf(target);
  if (IsSquareGuardedByBlackPawn(position, target)) return TStepVerdict::Refused;
  uint8_t attackers[32], defenders[32];
  const uint8_t blackFigures = position.ListBlackAttackersOfSquare<NoKing, SkipPinned, NoXRay>(file, rank, attackers);
  const bool blackKingNear = SquareDistance(target, position.m_BlackKing.Square()) == 1;
  // The black king is missing from the list, so his nearness is added as one more attacker.
  if (blackFigures + blackKingNear == 0) return TStepVerdict::Safe;
  uint8_t whiteFigures;
  if (liftedForDefence != NO_SQUARE) {
    TLiftedFigure lifted(position, liftedForDefence);
    whiteFigures = position.ListWhiteAttackersOfSquare<NoKing, SkipPinned, NoXRay>(file, rank, defenders);
  } else {
    whiteFigures = position.ListWhiteAttackersOfSquare<NoKing, SkipPinned, NoXRay>(file, rank, defenders);
  }
  // With neither a figure nor the king to retake, the mover would simply be lost. Past this test
  // an empty defender list means the white king alone defends.
  if (!whiteFigures && SquareDistance(target, position.m_WhiteKing.Square()) != 1) return TStepVerdict::Refused;
  // Only the black king attacks a defended square.
  if (!blackFigures && whiteFigures) return TStepVerdict::Safe;
  // The step is Safe only if the cheapest defender plus the mover costs less than the cheapest
  // attacker plus whatever is captured; a tie is Unsafe. When only the two kings touch the square
  // both sides start from 10, so the captured figure must be worth more than the mover.
  const int gain = GetCheapestAttackerValue(position, blackFigures, attackers) + FigureValue(position.m_Board[target]);
  return GetCheapestAttackerValue(position, whiteFigures, defenders) + moverValue < gain ? TStepVerdict::Safe
                                                                                         : TStepVerdict::Unsafe;
}

bool CanWhitePawnMoveWithoutLoss(TChessboard& position, int square) {
  const int file = FileOf(square), rank = RankOf(square);
  for (int side : {-1, +1}) {
    if (!IsOnBoard(file + side, rank + 1)) continue;
    const int target = square + 8 + side;
    // A diagonal capture counts at once, without weighing what guards the target. Only a pin can
    // rule it out.
    if (IsBlack(position.m_Board[target]) && !position.IsFigurePinnedForMove<WHITE>(square, target)) return true;
  }
  const int push = square + 8;
  if (rank < 7 && position.m_Board[push] == EMPTY && !position.IsFigurePinnedForMove<WHITE>(square, push)) {
    uint8_t attackers[32], defenders[32];
    uint8_t blackCount, whiteCount;
    {
      // With the pawn lifted, a rook or queen behind it on the file, of either colour, bears on
      // the push square.
      TLiftedFigure lifted(position, static_cast<TSquare>(square));
      blackCount = position.ListBlackAttackersOfSquare<King, SkipPinned, XRay>(file, rank + 1, attackers);
      if (!blackCount) return true;
      whiteCount = position.ListWhiteAttackersOfSquare<King, SkipPinned, XRay>(file, rank + 1, defenders);
    }
    // A single attacker is outweighed by any defender. Against several, the strict test asks for a
    // defender cheaper by at least two: 3 against 5 passes (4 < 5), 3 against 4 does not.
    if (whiteCount && (blackCount == 1 || GetCheapestAttackerValue(position, whiteCount, defenders) + 1 <
                                              GetCheapestAttackerValue(position, blackCount, attackers)))
      return true;
  }
  if (rank != 4) return false;
  for (int side : {-1, +1}) {
    const int beside = square + side;
    // The board test comes first because the square number alone wraps round the edge: left of a5
    // (32) is 31, which is h4.
    if (!IsOnBoard(file + side, rank) || position.m_Board[beside] != BLACK_PAWN || position.m_LastMove.m_To != beside ||
        position.m_LastMove.m_From != beside + 16)
      continue;
    const TMove capture{static_cast<TSquare>(square), static_cast<TSquare>(beside + 8), 0, 0};
    // Only one pawn can have made the last move, so the first match decides and the other side
    // need not be tried. The exposure test is separate because two pawns leave their squares at
    // once, which an ordinary pin test does not cover.
    return !position.IsFigurePinnedForMove<WHITE>(square, beside + 8) &&
           !position.DoesWhiteEnPassantExposeKing(capture);
  }
  return false;
}

bool CanWhiteLineFigureMoveWithoutLoss(TChessboard& position, int square) {
  const TFigureCode figure = position.m_Board[square];
  const uint8_t value = FigureValue(figure);
  bool allowed[8];
  for (int d = 0; d < 8; ++d) {
    const int fileStep = g_abQueenDirections[d][0], rankStep = g_abQueenDirections[d][1];
    const bool diagonal = fileStep && rankStep;
    // Pins are settled while the figure still stands on its square, before the lift below. One
    // test per direction is enough, since a pin allows either the whole ray or none of it. The
    // board test must precede it to keep the square number valid.
    allowed[d] = (figure & (diagonal ? BISHOP : ROOK)) &&
                 IsOnBoard(FileOf(square) + fileStep, RankOf(square) + rankStep) &&
                 !position.IsFigurePinnedForMove<WHITE>(square, square + fileStep + 8 * rankStep);
  }
  // The lift lasts through all the rays, so the figure neither blocks lines through its origin nor
  // defends its own targets.
  TLiftedFigure lifted(position, static_cast<TSquare>(square));
  for (int d = 0; d < 8; ++d) {
    if (!allowed[d]) continue;
    const int fileStep = g_abQueenDirections[d][0], rankStep = g_abQueenDirections[d][1];
    for (int file = FileOf(square) + fileStep, rank = RankOf(square) + rankStep; IsOnBoard(file, rank);
         file += fileStep, rank += rankStep) {
      const int target = MakeSquare(file, rank);
      const TFigureCode there = position.m_Board[target];
      if (IsWhite(there)) break;
      // Figures worth taking whatever defends them.
      const bool prize = figure == WHITE_BISHOP ? there >= BLACK_BISHOP
                         : figure == WHITE_ROOK ? there >= BLACK_ROOK
                                                : there == BLACK_QUEEN;
      // White figures have already ended the ray, so the code comparisons above meet only black
      // figures and empty squares. They rely on the order of the black figure codes.
      if (prize) return true;
      const TStepVerdict verdict = WeighWhiteStep(position, target, value, NO_SQUARE);
      if (verdict == TStepVerdict::Safe) return true;
      // An Unsafe empty square does not block the way, so the next one is tried. A black figure
      // does block it, whatever the verdict.
      if (verdict == TStepVerdict::Refused || there != EMPTY) break;
    }
  }
  return false;
}

bool CanWhiteKnightMoveWithoutLoss(TChessboard& position, int square) {
  for (TBitboard targets = g_abbKnightAttacks[square] & ~position.FiguresOf(WHITE); targets;) {
    const int target = PopLowestSquare(targets);
    // A pinned knight has no move at all.
    if (position.IsFigurePinnedForMove<WHITE>(square, target)) return false;
    if (position.m_Board[target] >= BLACK_BISHOP) return true;
    // The knight is still on the board here and attacks the target, so its square is passed on to
    // keep it out of the defenders.
    if (WeighWhiteStep(position, target, FigureValue(WHITE_KNIGHT), static_cast<TSquare>(square)) == TStepVerdict::Safe)
      return true;
  }
  return false;
}

}  // namespace

bool TChessboard::CanWhiteFigureMoveWithoutLoss(int square) {
  // Against a double check only a king move helps, and this function does not judge the king: he,
  // a black figure and an empty square all give false.
  if (m_WhiteKingChecker == CHECKER_DOUBLE) return false;
  // Both special values must be ruled out first, because the answer-check function uses the
  // checker field as a square number.
  if (m_WhiteKingChecker != CHECKER_NONE) return CanWhiteFigureAnswerCheckWithoutLoss(square);
  switch (m_Board[square]) {
    case WHITE_PAWN: return CanWhitePawnMoveWithoutLoss(*this, square);
    case WHITE_KNIGHT: return CanWhiteKnightMoveWithoutLoss(*this, square);
    case WHITE_BISHOP:
    case WHITE_ROOK:
    case WHITE_QUEEN: return CanWhiteLineFigureMoveWithoutLoss(*this, square);
    default:
      return false;
  }
}

// In check: taking the checker or interposing without losing the figure.

bool TChessboard::CanWhiteFigureAnswerCheckWithoutLoss(int square) {
  const int checker = m_WhiteKingChecker, king = m_WhiteKing.Square();
  const TFigureCode figure = m_Board[square], checking = m_Board[checker];
  const int file = FileOf(square), rank = RankOf(square);
  auto allowed = [&](int target) { return !IsFigurePinnedForMove<WHITE>(square, target); };
  // The capturing figure is lifted while Black's recapture is tested, so lines through its old
  // square count.
  auto retaken = [&] { return CanBlackCaptureOnSquareAfterLiftingFigure(FileOf(checker), RankOf(checker), square); };
  // The squares between the checker and the king, none for a checker next to it.
  const TBitboard between = Between(checker, king);
  // Squares on the same rank or file are excluded from the diagonal case. The path is tested
  // before the pin, and a target equal to the origin is refused.
  auto reachesOnLine = [&](int target, uint8_t lineBit) {
    const bool straight = FileOf(target) == file || RankOf(target) == rank;
    const bool onLine = lineBit == BISHOP ? ShareDiagonal(target, square) && !straight : straight;
    return target != square && onLine && IsPathEmpty(square, target) && allowed(target);
  };
  // Shared by all figures but the queen: the caller supplies how the figure reaches a square and
  // which test tells whether Black wins it there. One square that passes both is enough.
  auto interposes = [&](auto canBlackWin, auto reaches) {
    if (!IsLineChecker(checking)) return false;
    for (TBitboard squares = between; squares;) {
      const int target = PopLowestSquare(squares);
      if (reaches(target) && !(this->*canBlackWin)(file, rank, FileOf(target), RankOf(target))) return true;
    }
    return false;
  };
  switch (figure) {
    case WHITE_PAWN: {
      // A pawn taking the checker counts even if it is retaken, as it gives up no more than a pawn
      // for it.
      if (RankOf(checker) == rank + 1 && LineDistance(FileOf(checker), file) == 1 && allowed(checker)) return true;
      auto pushes = [&](int target) {
        const bool single = target == square + 8;
        // From e2 (12) the double step reaches e4 (28) only over an empty e3 (20). The target
        // needs no such test, since the squares between a line checker and the king are empty.
        const bool twice = rank == 1 && target == square + 16 && m_Board[square + 8] == EMPTY;
        return (single || twice) && allowed(target);
      };
      return interposes(&TChessboard::CanBlackWinMovedWhitePawn, pushes);
    }
    case WHITE_BISHOP:
    case WHITE_ROOK: {
      const uint8_t lineBit = figure == WHITE_BISHOP ? BISHOP : ROOK;
      if (reachesOnLine(checker, lineBit)) {
        // Being retaken does no harm when the checker is worth the exchange: anything but a pawn
        // for a bishop, only a rook or queen for a rook. For lesser checkers the capture must go
        // unanswered.
        const bool retakeHarmless = figure == WHITE_BISHOP ? checking != BLACK_PAWN : (checking & ROOK);
        if (retakeHarmless || !retaken()) return true;
      }
      auto reaches = [&](int target) { return reachesOnLine(target, lineBit); };
      return figure == WHITE_BISHOP ? interposes(&TChessboard::CanBlackWinMovedWhiteMinor, reaches)
                                    : interposes(&TChessboard::CanBlackWinMovedWhiteRook, reaches);
    }
    case WHITE_QUEEN:
      if (reachesOnLine(checker, BISHOP) || reachesOnLine(checker, ROOK))
        if (checking == BLACK_QUEEN || !retaken()) return true;
      // A checking rook or bishop could itself take the interposed queen at a profit, so the
      // attempt is made only against a queen.
      return checking == BLACK_QUEEN && CanWhiteQueenInterposeSafely(*this, square);
    case WHITE_KNIGHT: {
      if (IsKnightJump(square, checker) && allowed(checker) && (checking != BLACK_PAWN || !retaken())) return true;
      auto jumps = [&](int target) { return IsKnightJump(square, target) && allowed(target); };
      return interposes(&TChessboard::CanBlackWinMovedWhiteMinor, jumps);
    }
    default:
      return false;
  }
}

namespace {

// Tries each square between checker and king that the white queen can reach. No move is played;
// her own square is emptied while the attackers are listed.
bool CanWhiteQueenInterposeSafely(TChessboard& position, int square) {
  const int checker = position.m_WhiteKingChecker;
  for (TBitboard squares = Between(checker, position.m_WhiteKing.Square()); squares;) {
    const int target = PopLowestSquare(squares), file = FileOf(target), rank = RankOf(target);
    if (!ShareLine(square, target) || !position.IsPathEmpty(square, target) ||
        position.IsFigurePinnedForMove<WHITE>(square, target))
      continue;
    uint8_t attackers[32];
    uint8_t count;
    {
      TEmptiedSquare lifted(position, square);
      count = position.ListBlackAttackersOfSquare<King, SkipPinned, NoXRay>(file, rank, attackers);
    }
    // Safe when White answers every capture: the king's by still guarding
    // the square, the queen's by retaking.
    bool safe = true;
    // The loop stops at the first capture White cannot answer. Any attacker other than king or
    // queen is cheaper than the queen and fails the square at once, while an empty list leaves it
    // safe.
    for (int i = 0; i < count && safe; ++i) {
      const TFigureCode attacker = position.m_Board[attackers[i]];
      safe = attacker == BLACK_KING    ? position.IsSquareAttackedByWhiteWithSquareEmptied(file, rank, square)
             : attacker == BLACK_QUEEN ? position.CanWhiteRecaptureOnSquare(file, rank, square, attackers[i])
                                       : false;
    }
    if (safe) return true;
  }
  return false;
}

}  // namespace

// The first safe move of a figure of either colour.

TMove TChessboard::FindSafeMoveOfFigure(int square) {
  // A square without a white figure is handled as Black's, so the caller should pass an occupied
  // one.
  const bool bWhite = IsWhite(m_Board[square]);
  TMove moves[MAX_FIGURE_MOVES];
  uint8_t count = bWhite ? GenerateWhiteFigureMoves(square, moves) : GenerateBlackFigureMoves(square, moves);
  count = bWhite ? FilterLegalWhiteMoves(moves, count) : FilterLegalBlackMoves(moves, count);
  for (int i = 0; i < count; ++i) {
    // Played on the next ply slot, a king's own square is empty for the
    // attack test on its target.
    TChessboard& child = CopyToChildSlot(*this);
    // Each candidate gets a fresh copy, so the position asked about stays unchanged and no move
    // needs taking back.
    child.PlayMoveInPlace(moves[i]);
    const int file = FileOf(moves[i].m_To), rank = RankOf(moves[i].m_To);
    // Here safe means not attacked at all: a defended square under attack is passed over, even if
    // the trade would favour the mover.
    if (bWhite ? child.IsSquareAttackedByBlack(file, rank) : child.IsSquareAttackedByWhite(file, rank)) continue;
    TMove safe = moves[i];
    safe.m_Priority = 0;
    return safe;
  }
  // A move from the square to itself tells the caller that no safe move was found.
  return TMove{TSquare(square), TSquare(square), 0, 0};
}
