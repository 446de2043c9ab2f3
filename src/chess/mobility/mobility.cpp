// Mobility: the board tests the search asks about which figures can move
// safely, whether Black has a legal move or is stalemated, which black
// figures can step and which white pawns can move, and the tests and counts
// of single moves.

#include <algorithm>
#include <initializer_list>

#include "board/chessboard.h"
#include "board/record/figure_guards.h"
#include "board/record/material_counts.h"
#include "board/record/search_data.h"
#include "board/squares/geometry.h"

namespace {

// Answers yes-or-no and counting questions about one chess position, with squares numbered rank
// times eight plus file, so a white pawn steps by +8 and a black one by -8. Static tests read the
// board and the pins, and squares they empty for a moment are put back before the answer is
// returned. Move tests generate moves, then either filter them for legality or play them on a
// next-ply copy made anew for each trial. The counts of movable black figures need Black to move,
// so with an odd `m_nMoves` they first play a White pass and ask the position after it.
bool IsBlackPawnGuardedByFigure(const TChessboard& position, int square);

}  // namespace

// Board tests of the search.

namespace {

// Relies on the numeric order of the kinds: every black code whose kind is numbered from BISHOP
// upward passes.
bool IsBlackOfficerCode(TFigureCode code) { return IsBlack(code) && KindOf(code) >= BISHOP; }

// The pass before the position was made while White was in check: the black
// figure on the parent's checker square is what White could not answer.
int CheckerBeforeWhitePass(const TChessboard& position) {
  // The result -1 equals no square from 0 to 63, so callers can compare it with a loop index
  // without a further test. Checker values from CHECKER_DOUBLE upward name no single square and
  // give -1 too.
  if (!position.m_LastMove.IsPass() || !position.m_pParent) return -1;
  const uint8_t checker = position.m_pParent->m_WhiteKingChecker;
  return checker < CHECKER_DOUBLE ? checker : -1;
}

// Every square the knight could jump to holds a blocked white pawn (a black
// figure in front, nothing to take).
bool IsKnightHemmedByStuckPawns(const TChessboard& position, int square) {
  // Jumps that leave the board are ignored, so a knight near the edge is hemmed by fewer pawns. On
  // a1 only b3 and c2 matter, and both must hold a blocked white pawn.
  for (const auto& jump : g_abKnightJumps) {
    const int file = FileOf(square) + jump[0], rank = RankOf(square) + jump[1];
    if (IsOnBoard(file, rank) && !position.IsBlockedWhitePawn(file, rank)) return false;
  }
  return true;
}

}  // namespace

// Asks for a black attacker as if one more square were empty, so that lines running through that
// square open up. The query runs on this very board, which is why the saved code must go back
// before returning, whatever the answer.
template <TAttackerKing K, TAttackerPins P>
bool TChessboard::FindBlackAttackerOfSquareWithSquareEmptied(int file, int rank, uint8_t& attacker, int emptied) {
  const TFigureCode saved = m_Board[emptied];
  SetSquare(emptied, EMPTY);
  const bool found = FindBlackAttackerOfSquare<K, P>(file, rank, attacker);
  SetSquare(emptied, saved);
  return found;
}

// The template body is in this source file, so other translation units can link only against the
// combinations instantiated here. A caller that needs another pair of options needs another line.
template bool TChessboard::FindBlackAttackerOfSquareWithSquareEmptied<NoKing, SkipPinned>(int, int, uint8_t&, int);
template bool TChessboard::FindBlackAttackerOfSquareWithSquareEmptied<NoKing, MarkPinned>(int, int, uint8_t&, int);
template bool TChessboard::FindBlackAttackerOfSquareWithSquareEmptied<King, MarkPinned>(int, int, uint8_t&, int);

// Same as the version with one emptied square, for lines that two figures block together. Both
// codes are read before either square is cleared, and both go back before the result is returned.
bool TChessboard::FindBlackAttackerOfSquareWithTwoSquaresEmptied(int file, int rank, uint8_t& attacker, int first,
                                                                 int second) {
  const TFigureCode savedFirst = m_Board[first], savedSecond = m_Board[second];
  SetSquare(first, EMPTY);
  SetSquare(second, EMPTY);
  const bool found = FindBlackAttackerOfSquare<NoKing, SkipPinned>(file, rank, attacker);
  SetSquare(first, savedFirst);
  SetSquare(second, savedSecond);
  return found;
}

// Adds the values of the listed figures that stand on or beside the square and attack it. The
// value comes from what the listed square holds now, not from a stored kind. Without the heuristic
// flag or without search data the sum is 0.
uint8_t TChessboard::SumValueOfListedFiguresNextToSquare(int square) const {
  if (!(m_SpecialHeuristics & SH_DONTLETFIGUREUNBLOCK) || !m_pSearchData) return 0;
  uint8_t sum = 0;
  // The entry count belongs to the search data while the squares belong to the position, so the
  // loop stops at eight entries even if the count is larger.
  for (int entry = 0; entry < m_pSearchData->m_nDLFUSquares && entry < 8; ++entry) {
    const int listed = m_aDLFUSquares[entry];
    if (listed == 0xFF || !AreAdjacentOrEqual(listed, square)) continue;
    if (IsSquareAttackedByFigureAt(square, listed)) sum = static_cast<uint8_t>(sum + g_abFigureValue[KindOf(m_Board[listed])]);
  }
  return sum;
}

// Plays the move on the next-ply copy and judges it from White's side. A result of MM_DEFENDS
// counts as safe at once, without the two later tests. Any other result except MM_MADE is unsafe.
// A made move is safe when White has neither a mate in one nor a way to win the figure that moved.
bool TChessboard::IsSafeBlackMove(TMove& move, bool& bDefends) {
  TChessboard& child = CopyToNextPly();
  const uint8_t made = child.MakeBlackMove(move, false);
  bDefends = made == MM_DEFENDS;
  if (made != MM_MADE) return bDefends;
  return !child.HasWhiteMateInOne() && !child.CanSideToMoveWinLastMovedFigure();
}

// Returns 0, 1 or 2, because the scan ends at the second figure found. The king can count, pawns
// cannot. A figure that was giving check when White passed is left out here, whereas
// `CountMobileBlackOfficers` counts it.
uint8_t TChessboard::CountBlackFiguresWithSafeMove() {
  if (m_nMoves & 1) return PlayWhitePassOnNextPly().CountBlackFiguresWithSafeMove();
  const int excluded = CheckerBeforeWhitePass(*this);
  uint8_t counted = 0;
  TMove moves[MAX_SIDE_MOVES];
  for (int square = 0; square < 64 && counted < 2; ++square) {
    if (!IsBlack(m_Board[square]) || m_Board[square] == BLACK_PAWN || square == excluded) continue;
    const uint8_t count = GenerateBlackFigureMoves(square, moves);
    bool defends;
    for (int i = 0; i < count; ++i)
      if (IsSafeBlackMove(moves[i], defends)) {
        ++counted;
        // One safe move is enough, and leaving the loop keeps a figure with several safe moves
        // from being counted twice.
        break;
      }
  }
  return counted;
}

// Counts without an upper stop, unlike `CountBlackFiguresWithSafeMove`. Each officer counts once,
// either as the checker at White's pass or through its first safe move.
uint8_t TChessboard::CountMobileBlackOfficers() {
  if (m_nMoves & 1) return PlayWhitePassOnNextPly().CountMobileBlackOfficers();
  const int checkerAtPass = CheckerBeforeWhitePass(*this);
  const TSearchData* data = m_pSearchData;
  // Zero active entries switch the list test off: the search below then covers an empty range, and
  // no officer is skipped for being listed.
  const int listed = (m_SpecialHeuristics & SH_DONTLETFIGUREUNBLOCK) && data ? std::min<int>(data->m_nDLFUSquares, 8) : 0;
  uint8_t counted = 0;
  TMove moves[MAX_SIDE_MOVES];
  for (int square = 0; square < 64; ++square) {
    if (!IsBlackOfficerCode(m_Board[square])) continue;
    // The position of the hit in the square list is also the index into the origin list. A listed
    // officer is passed over unless its origin square is in `m_AuxBlackOfficerSquares`.
    const uint8_t* entry = std::find(m_aDLFUSquares, m_aDLFUSquares + listed, square);
    if (entry != m_aDLFUSquares + listed &&
        !data->m_AuxBlackOfficerSquares.Contains(data->m_aDLFUOriginSquares[entry - m_aDLFUSquares]))
      continue;
    if (square == checkerAtPass) {
      ++counted;
      continue;
    }
    const uint8_t count = GenerateBlackFigureMoves(square, moves);
    bool defends;
    for (int i = 0; i < count; ++i)
      if (IsSafeBlackMove(moves[i], defends)) {
        ++counted;
        break;
      }
  }
  return counted;
}

// Decides without generating moves. For line figures a single step is enough to test: if the
// neighbouring square is closed by a black figure, the rest of that line is closed as well. An
// empty square or a white figure gives false.
bool TChessboard::CanBlackFigureMove(int file, int rank) {
  const int square = MakeSquare(file, rank);
  switch (m_Board[square]) {
    case BLACK_KING: return HasBlackKingFlightSquareFrom(file, rank);
    case BLACK_ROOK: return CanBlackFigureStepOrthogonally(file, rank);
    case BLACK_BISHOP: return CanBlackFigureStepDiagonally(file, rank);
    case BLACK_QUEEN: return CanBlackFigureStepOrthogonally(file, rank) || CanBlackFigureStepDiagonally(file, rank);
    case BLACK_KNIGHT: return CanBlackKnightMove(file, rank);
    case BLACK_PAWN: return CanBlackPawnMove(square);
    default: return false;
  }
}

// The king's own square is emptied for the attack test, because he would otherwise shield the
// target. With the king on e5, a white rook on e1 also covers e6 once he has left e5. What stands
// on the target is not examined.
bool TChessboard::CanBlackKingTakeOn(int square) {
  return AreAdjacentOrEqual(square, m_BlackKing.Square()) &&
         !IsSquareAttackedByWhiteWithSquareEmptied(FileOf(square), RankOf(square), m_BlackKing.Square());
}

// Each test yields 0 or 1, which is added directly. Only bishops, rooks and knights are looked at.
uint8_t TChessboard::CountWhiteFiguresWalledInByBlockedPawns() const {
  uint8_t count = 0;
  for (int square = 0; square < 64; ++square) {
    switch (m_Board[square]) {
      case WHITE_BISHOP: count += IsWhiteBishopWalledIn(square); break;
      case WHITE_ROOK: count += IsWhiteRookWalledIn(square); break;
      case WHITE_KNIGHT: count += IsKnightHemmedByStuckPawns(*this, square); break;
    }
  }
  return count;
}

// Needs at least one black pawn and no heavy figures on either side. After that a single free
// white pawn or knight refutes it, so a position with no white pawns or knights passes the loop.
bool TChessboard::AreWhitePawnsAndKnightsLocked() const {
  const uint8_t* counts = m_aFigureCounts;
  if (!counts[FC_BLACK_PAWNS] || CountHeavyFigures(counts, WHITE) || CountHeavyFigures(counts, BLACK)) return false;
  for (int square = 0; square < 64; ++square) {
    if (m_Board[square] == WHITE_PAWN && !IsBlockedWhitePawn(FileOf(square), RankOf(square))) return false;
    if (m_Board[square] == WHITE_KNIGHT && !IsKnightHemmedByStuckPawns(*this, square)) return false;
  }
  return true;
}

// Looks for a black pawn one step from promotion that has a white officer in front of it and an
// unpinned black pawn guarding it. For a pawn on e2 (12) the officer stands on e1 (4), and the
// guards are sought on d3 (19) and f3 (21).
bool TChessboard::IsWhiteOfficerOnBlackPawnPromotionSquare() const {
  for (int pawn = 8; pawn < 16; ++pawn) {
    if (m_Board[pawn] != BLACK_PAWN) continue;
    const TFigureCode front = m_Board[pawn - 8];
    if (!IsWhite(front) || KindOf(front) < BISHOP) continue;
    for (int side : {-1, +1}) {
      const int file = FileOf(pawn) + side;
      if (file < 0 || file > 7) continue;
      const int protector = pawn + 8 + side;
      if (m_Board[protector] == BLACK_PAWN) {
        if (!IsFigurePinnedForMove<BLACK>(protector, pawn)) return true;
        break;
      }
    }
  }
  return false;
}

uint8_t TChessboard::CountUnblockadedBlackPawnsOnSecondRank() const {
  uint8_t count = 0;
  for (int pawn = 8; pawn < 16; ++pawn) {
    if (m_Board[pawn] != BLACK_PAWN) continue;
    const TFigureCode front = m_Board[pawn - 8];
    // The file tests must come before the board reads. For a pawn on a2 (8) the left target would
    // be -1, outside the board, and for h2 (15) the right one would be 8, which is a2.
    const bool capture = (FileOf(pawn) > 0 && IsWhite(m_Board[pawn - 9])) || (FileOf(pawn) < 7 && IsWhite(m_Board[pawn - 7]));
    // A black king in front does not count as a blockade, since he can step aside. Pins are not
    // considered.
    count += front == EMPTY || front == BLACK_KING || capture;
  }
  return count;
}

// An unattacked queen is never trapped. Otherwise the answer depends on the check: in double check
// only the king may move, without check she needs a safe square, and in single check what matters
// is whether she can take the checker. `alone` becomes 1 only when the checker is her sole
// attacker, it is defended, and no second white figure attacks it.
bool TChessboard::IsWhiteQueenTrapped(uint8_t& alone) {
  alone = 0;
  const int queens = m_aFigureCounts[FC_WHITE_QUEENS];
  // Without valid figure lists `m_WhiteQueen` is not used and the queen is searched for on the
  // board, which is done only for a single queen. The count of at least one is what makes that
  // search end.
  if (!queens || (!m_bFigureListsValid && queens > 1)) return false;
  int queen = m_WhiteQueen;
  if (!m_bFigureListsValid)
    for (queen = 0; m_Board[queen] != WHITE_QUEEN; ++queen) {
    }
  uint8_t attackers[40];
  const uint8_t attacked = ListBlackAttackersOfSquare<King, MarkPinned, XRay>(FileOf(queen), RankOf(queen), attackers);
  if (attacked == 0) return false;
  const uint8_t checker = m_WhiteKingChecker;
  if (checker == CHECKER_DOUBLE) return true;
  if (checker == CHECKER_NONE) {
    TMove moves[32];
    uint8_t count = GenerateWhiteFigureMoves(queen, moves);
    count = FilterPinnedWhiteMoves(moves, count);
    // The moves are generated and filtered first, while the queen still stands on the board. She
    // is then lifted so that she neither hides squares behind her from black attackers nor counts
    // as protecting her own destination.
    TLiftedFigure lifted(*this, static_cast<TSquare>(queen));
    for (int i = 0; i < count; ++i) {
      const int to = moves[i].m_To;
      uint8_t taker;
      if (FindBlackAttackerOfSquare<NoKing, SkipPinned>(FileOf(to), RankOf(to), taker)) continue;
      // Next to the black king a destination is safe only if another white figure covers it,
      // because then the king may not take there.
      if (!AreAdjacentOrEqual(to, m_BlackKing.Square()) || IsSquareAttackedByWhite(FileOf(to), RankOf(to))) return false;
    }
    return true;
  }
  if (!ShareLine(queen, checker) || !IsPathEmpty(queen, checker)) return true;
  uint8_t defenders[40], whiteAttackers[40];
  const int black = ListBlackAttackersOfSquare<King, MarkPinned, XRay>(FileOf(checker), RankOf(checker), defenders);
  const int white = ListWhiteAttackersOfSquare<King, MarkPinned, XRay>(FileOf(checker), RankOf(checker), whiteAttackers);
  if (black == 0) return false;
  // The low six bits of an entry hold the square, so the mask is needed before comparing it with
  // the checker.
  if (attacked == 1 && (attackers[0] & 63) == checker) {
    if (white > 1) return false;
    alone = 1;
    return true;
  }
  // With a defended checker and attackers beyond the checker alone, the queen counts as trapped if
  // she has several attackers or if White does not outnumber Black on the checker's square. Two
  // white against one black attacker, with a single attacker on the queen, gives false.
  return white <= black || attacked != 1;
}

namespace {

// Helpers of the board tests.
template <bool bQueen>
uint8_t CountBlackLineFigureEscapes(TChessboard& position, int square) {
  constexpr TFigureCode outright = bQueen ? WHITE_QUEEN : WHITE_ROOK;
  // Lifting the figure opens the lines behind it to White and keeps it from counting as its own
  // supporter in `holds`. It returns to the board when this object goes out of scope.
  TLiftedFigure lifted(position, static_cast<TSquare>(square));
  auto whiteAttacks = [&](int target) {
    return position.IsSquareAttackedByWhiteByRays(FileOf(target), RankOf(target));
  };
  // Black can hold the square against White's cheapest attacker.
  auto holds = [&](int target) {
    if (!position.IsSquareAttackedByBlackExceptKing(FileOf(target), RankOf(target))) return false;
    const TFigureCode cheapest = position.GetCheapestWhiteAttackerCode(FileOf(target), RankOf(target));
    // Holding means that White's cheapest attacker is worth the trade: a queen against the queen,
    // or a figure with the ROOK bit against the rook. A cheaper attacker makes the square lost
    // even if Black covers it.
    return bQueen ? cheapest == WHITE_QUEEN : (cheapest & ROOK) != 0;
  };
  auto continues = [&](int target, int fileStep, int rankStep) {
    // The two counts take the direction differently: the rook's gets the step with both signs
    // turned, the queen's gets it as it is.
    return bQueen ? position.CountBlackQueenContinuations(target, fileStep, rankStep) != 0
                  : position.CountBlackRookContinuations(target, -fileStep, -rankStep) != 0;
  };
  // Whether the figure escapes by the direction, judged on its own.
  auto escapes = [&](int fileStep, int rankStep) {
    const int file = FileOf(square) + fileStep, rank = RankOf(square) + rankStep;
    if (!IsOnBoard(file, rank)) return false;
    const int next = MakeSquare(file, rank);
    const TFigureCode code = position.m_Board[next];
    if (IsBlack(code)) return false;
    // If the first square can be entered, the answer rests on the continuations from there alone,
    // and the squares beyond it are not scanned here.
    if (!whiteAttacks(next) || holds(next)) return continues(next, fileStep, rankStep);
    if (code == outright || (!bQueen && (code == WHITE_ROOK || code == WHITE_QUEEN || code == WHITE_KNIGHT)))
      return true;
    if (IsWhite(code)) {
      uint8_t takers[40];
      // Another white figure on an attacked first square closes the direction if an unpinned white
      // pawn protects it or if no other black figure supports the capture.
      if (position.IsSquareAttackedByUnpinnedWhitePawn(file, rank) ||
          position.ListBlackAttackersOfSquare<King, SkipPinned, NoXRay>(file, rank, takers) == 0)
        return false;
    }
    bool counted = false, ended = false;
    // The first square is lost, so the scan looks for a better one farther along the line. For a
    // rook on d8 with d7 and d6 empty, attacked and not held, the scan passes over d6 and counts
    // the direction if d5 is not attacked.
    for (int f = file + fileStep, r = rank + rankStep; IsOnBoard(f, r) && !counted && !ended; f += fileStep, r += rankStep) {
      const int beyond = MakeSquare(f, r);
      const TFigureCode seen = position.m_Board[beyond];
      if (IsBlack(seen)) break;
      if (seen == outright || (!bQueen && seen == WHITE_QUEEN)) {
        counted = true;
      } else if (!whiteAttacks(beyond) || holds(beyond)) {
        counted = true;
      } else if (seen == EMPTY) {
        continue;
      } else if (!bQueen && seen == WHITE_KNIGHT) {
        counted = true;
      } else {
        ended = true;
      }
    }
    return counted || (!whiteAttacks(next) && continues(next, fileStep, rankStep));
  };
  uint8_t count = 0;
  // Each direction adds 0 or 1, so a rook gets at most 4 and a queen at most 8.
  for (const auto& step : g_abOrthogonalSteps) count += escapes(step[0], step[1]);
  if constexpr (bQueen)
    for (const auto& step : g_abDiagonalSteps) count += escapes(step[0], step[1]);
  return count;
}

}  // namespace

uint8_t TChessboard::CountBlackRookEscapeDirections(int square) {
  return CountBlackLineFigureEscapes<false>(*this, square);
}
uint8_t TChessboard::CountBlackQueenEscapeDirections(int square) {
  return CountBlackLineFigureEscapes<true>(*this, square);
}

// Tries the mate first, then each move that promotes to a queen. Such a move counts when it can be
// made and Black cannot take the new queen in the position after it.
bool TChessboard::HasWhiteMateInOneOrSafeQueenPromotion() {
  if (HasWhiteMateInOne()) return true;
  TMove moves[MAX_SIDE_MOVES];
  uint8_t count = 0;
  if (m_WhiteKingChecker != CHECKER_NONE) {
    count = GenerateWhiteCheckEvasions(moves);
  } else {
    // Each square's moves are appended behind those already collected, so the array has to hold
    // the moves of the whole side.
    for (int square = 0; square < 64; ++square) count += GenerateWhiteFigureMoves(square, moves + count);
  }
  for (int i = 0; i < count; ++i) {
    if (moves[i].PromotedKind() != QUEEN) continue;
    TChessboard& child = CopyToNextPly();
    if (child.MakeWhiteMove(moves[i]) != MM_MADE) continue;
    if (child.CanBlackTakeNewWhiteFigure(moves[i].m_To)) continue;
    return true;
  }
  return false;
}

// Meant for the position after White's move, with Black to answer. The king is tried first, since
// he may take even in double check. CHECKER_DOUBLE equals neither the target nor CHECKER_NONE, so
// it rules out all other takers, and pinned figures do not count.
bool TChessboard::CanBlackTakeNewWhiteFigure(int to) {
  if (CanBlackKingTakeOn(to)) return true;
  // Under a discovered check only the king may take.
  const uint8_t checker = m_BlackKingChecker;
  uint8_t taker;
  return (checker == to || checker == CHECKER_NONE) &&
         FindBlackAttackerOfSquare<NoKing, SkipPinned>(FileOf(to), RankOf(to), taker);
}

// Whether black figures can move.

namespace {

// Stops at the first legal move. In check only the evasions are generated and tested with the
// in-check rule, otherwise the figures are tried square by square. A false result therefore means
// mate when the king is in check and stalemate when he is not.
template <uint8_t Side>
bool HasLegalMoveOf(TChessboard& position) {
  constexpr bool bWhite = Side == WHITE;
  TMove moves[MAX_SIDE_MOVES];
  if ((bWhite ? position.m_WhiteKingChecker : position.m_BlackKingChecker) != CHECKER_NONE) {
    const uint8_t count =
        bWhite ? position.GenerateWhiteCheckEvasions(moves) : position.GenerateBlackCheckEvasions(moves);
    for (int i = 0; i < count; ++i)
      if (position.IsLegalWhenInCheck<Side>(moves[i])) return true;
    return false;
  }
  for (int square = 0; square < 64; ++square) {
    if (!(position.m_Board[square] & Side)) continue;
    const uint8_t count =
        bWhite ? position.GenerateWhiteFigureMoves(square, moves) : position.GenerateBlackFigureMoves(square, moves);
    for (int i = 0; i < count; ++i)
      if (position.IsLegalWhenNotInCheck<Side>(moves[i])) return true;
  }
  return false;
}

}  // namespace

bool TChessboard::HasBlackLegalMove() { return HasLegalMoveOf<BLACK>(*this); }
bool TChessboard::HasWhiteLegalMove() { return HasLegalMoveOf<WHITE>(*this); }

// Uses the quick mobility tests instead of generating moves, and asks the king first. The board is
// written to during the call despite the `const`, so an object itself defined as const must not be
// asked.
bool TChessboard::IsBlackStalemated() const {
  if (m_BlackKingChecker != CHECKER_NONE) return false;
  // The mobility tests lift figures for a moment and put them back; the
  // position is the same afterwards.
  TChessboard& position = const_cast<TChessboard&>(*this);
  if (position.HasBlackKingFlightSquareFrom(m_BlackKing.m_File, m_BlackKing.m_Rank)) return false;
  for (int square = 0; square < 64; ++square) {
    const TFigureCode code = m_Board[square];
    if (code == BLACK_PAWN && CanBlackPawnMove(square)) return false;
    if (IsBlack(code) && KindOf(code) > PAWN && position.CanBlackFigureMove(FileOf(square), RankOf(square)))
      return false;
  }
  return true;
}

// Shared scan behind the five wrappers below. The query selects which figures are left out and at
// what count the scan may stop, with 0 for no stop. `pSquares` may be null; after a pass it is
// handed on, so it receives the squares found in the passed position.
template <TChessboard::TBlackMobilityQuery Query>
uint8_t TChessboard::CollectMobileBlackFiguresOf(TSquareSet* pSquares) {
  // Zugzwang questions: with White to move, ask them after a White pass.
  if (m_nMoves & 1) return PlayWhitePassOnNextPly().CollectMobileBlackFiguresOf<Query>(pSquares);
  constexpr int MAX_FIGURE_MOVES = 32;
  const int checker = CheckerBeforeWhitePass(*this);
  uint8_t count = 0;
  for (int square = 0; square < 64; ++square) {
    const TFigureCode figure = m_Board[square];
    if (!IsBlack(figure) || (Query.m_bExceptKing && figure == BLACK_KING) ||
        (Query.m_bExceptPawns && figure == BLACK_PAWN))
      continue;
    // White passed in check: the checker could take the king, whatever its moves.
    const bool bChecker = square == checker;
    if (!bChecker) {
      TMove moves[MAX_FIGURE_MOVES];
      // The generator runs first, as an argument, and fills the array that the filter then reduces
      // in place to the legal moves.
      if (FilterLegalBlackMoves(moves, GenerateBlackFigureMoves(square, moves)) == 0) continue;
    }
    ++count;
    if (pSquares) pSquares->AddUnique(TSquare(square));
    // The checker counts but does not end the scan. With a limit of 1, a checker on square 10 and
    // a movable figure on square 20 both enter the set, while the returned value is still 1.
    if (Query.m_nEnough != 0 && count >= Query.m_nEnough && !bChecker) return Query.m_nEnough;
  }
  return count;
}

uint8_t TChessboard::CollectMobileBlackFigures(TSquareSet* pSquares) {
  return CollectMobileBlackFiguresOf<TBlackMobilityQuery{}>(pSquares);
}
// Returns 0 or 1. The scan stops early, so the set is not a full list of the mobile figures.
uint8_t TChessboard::CollectMobileBlackFiguresExceptKing(TSquareSet* pSquares) {
  return CollectMobileBlackFiguresOf<TBlackMobilityQuery{.m_bExceptKing = true, .m_nEnough = 1}>(pSquares);
}
uint8_t TChessboard::CountBlackFiguresAbleToMove() {
  return CollectMobileBlackFiguresOf<TBlackMobilityQuery{.m_bExceptKing = true}>(nullptr);
}
// The king counts here, and the result is capped at 2.
uint8_t TChessboard::CountMovableBlackNonPawns() {
  return CollectMobileBlackFiguresOf<TBlackMobilityQuery{.m_bExceptPawns = true, .m_nEnough = 2}>(nullptr);
}
bool TChessboard::HasBlackMobileFigure() {
  return CollectMobileBlackFiguresOf<TBlackMobilityQuery{.m_nEnough = 1}>(nullptr) != 0;
}

// True only if no officer can move, no unpinned black figure other than a pawn covers the king's
// square, and no pawn guarded by a figure can push or take. Pawns guarded only by other pawns do
// not matter.
bool TChessboard::IsBlackKingStuckWithoutOfficerMove() {
  if (CanBlackOfficerMove()) return false;
  uint8_t guards[MAX_SAFE_CAPTURERS];
  const uint8_t count =
      ListBlackAttackersOfSquare<NoKing, SkipPinned, NoXRay>(m_BlackKing.m_File, m_BlackKing.m_Rank, guards);
  for (int i = 0; i < count; ++i)
    if (m_Board[guards[i] & 63] != BLACK_PAWN) return false;
  // A guarded pawn that can still push or take would free the king's camp.
  for (int square = 8; square < 64; ++square) {
    if (m_Board[square] != BLACK_PAWN || !IsBlackPawnGuardedByFigure(*this, square)) continue;
    const TFigureCode below = m_Board[square - 8];
    // The black king directly below the pawn does not count as an obstacle, because he can move
    // out of its way.
    if (below == EMPTY || below == BLACK_KING) return false;
    const int file = FileOf(square);
    if ((file > 0 && IsWhite(m_Board[square - 9])) || (file < 7 && IsWhite(m_Board[square - 7]))) return false;
  }
  return true;
}

namespace {

// The king counts as a guard, so a pawn beside him is guarded even without another figure. Pinned
// guards are left out.
bool IsBlackPawnGuardedByFigure(const TChessboard& position, int square) {
  uint8_t guards[MAX_SAFE_CAPTURERS];
  const uint8_t count =
      position.ListBlackAttackersOfSquare<King, SkipPinned, NoXRay>(FileOf(square), RankOf(square), guards);
  for (int i = 0; i < count; ++i)
    if (position.m_Board[guards[i] & 63] != BLACK_PAWN) return true;
  return false;
}

}  // namespace

// Requires that Black is not in check, since it applies the legality test for that case. `found`
// grows only for legal moves, and the second one ends the search.
bool TChessboard::HasBlackExactlyOneLegalMove() const {
  TMove moves[MAX_SIDE_MOVES];
  int found = 0;
  for (int square = 0; square < 64; ++square) {
    if (!IsBlack(m_Board[square])) continue;
    const uint8_t count = GenerateBlackFigureMoves(square, moves);
    for (int i = 0; i < count; ++i)
      if (IsLegalWhenNotInCheck<BLACK>(moves[i]) && ++found > 1) return false;
  }
  return found == 1;
}

namespace {

// True if one step leads to a square not held by the figure's own side and does not break a pin,
// so captures count as well. A check against the king is not considered; callers have to deal with
// it first.
template <uint8_t Side = BLACK, typename Steps>
bool CanStep(const TChessboard& position, int file, int rank, const Steps& steps) {
  const int from = MakeSquare(file, rank);
  for (const auto& step : steps) {
    const int toFile = file + step[0], toRank = rank + step[1];
    if (!IsOnBoard(toFile, toRank) || (position.m_Board[MakeSquare(toFile, toRank)] & Side)) continue;
    if (!position.IsFigurePinnedForMove<Side>(from, MakeSquare(toFile, toRank))) return true;
  }
  return false;
}

}  // namespace

bool TChessboard::CanBlackFigureStepOrthogonally(int file, int rank) const {
  return CanStep(*this, file, rank, g_abOrthogonalSteps);
}
bool TChessboard::CanBlackFigureStepDiagonally(int file, int rank) const {
  return CanStep(*this, file, rank, g_abDiagonalSteps);
}
bool TChessboard::CanBlackKnightMove(int file, int rank) const { return CanStep(*this, file, rank, g_abKnightJumps); }
bool TChessboard::CanWhiteKnightMove(int file, int rank) const {
  return CanStep<WHITE>(*this, file, rank, g_abKnightJumps);
}

uint8_t TChessboard::CountMobileWhitePawns() {
  if (!m_aFigureCounts[FC_WHITE_PAWNS]) return 0;
  uint8_t mobile = 0;
  // Leaving out the first and last rank keeps `ahead` on the board. A double step needs no test,
  // because it requires the single push to be possible.
  for (TBitboard pawns = FiguresWithBits(WHITE, PAWN) & ~RankSquares(0) & ~RankSquares(7); pawns;) {
    const int pawn = PopLowestSquare(pawns), ahead = pawn + 8;
    // A pinned pawn still pushes along its king's file and takes along its pin diagonal.
    auto free = [&](int to) { return !IsFigurePinnedForMove<WHITE>(pawn, to); };
    bool moves = m_Board[ahead] == EMPTY && free(ahead);
    for (int side : {-1, +1}) {
      const int toFile = FileOf(pawn) + side;
      // Once one move is found the other side is skipped, so a pawn counts once. The file limits
      // also keep the next read from wrapping to the opposite edge.
      if (moves || toFile < 0 || toFile > 7) continue;
      const TFigureCode target = m_Board[ahead + side];
      moves = IsBlack(target) && target != BLACK_KING && free(ahead + side);
    }
    mobile += moves;
  }
  return mobile;
}

// Tests of single moves and counts of moves.

bool TChessboard::CanWhiteOfficerMoveTo(int from, int to) const {
  // Tests geometry, a free path and pins, but not whether White is in check. Staying put or
  // landing on a white figure is refused at once.
  if (from == to || IsWhite(m_Board[to])) return false;
  const bool straight = FileOf(from) == FileOf(to) || RankOf(from) == RankOf(to);
  bool reaches;
  switch (m_Board[from]) {
    case WHITE_BISHOP: reaches = ShareDiagonal(from, to); break;
    case WHITE_ROOK: reaches = straight; break;
    case WHITE_QUEEN: reaches = straight || ShareDiagonal(from, to); break;
    case WHITE_KNIGHT:
      // A pinned knight can never stay on the pin line, so any pin rules the jump out. Line
      // figures are tested against the target instead, as they may slide along the pin.
      return IsKnightJump(from, to) &&
             !IsWhiteFigurePinned(FileOf(from), RankOf(from));
    default: return false;
  }
  return reaches && IsPathEmpty(from, to) && !IsFigurePinnedForMove<WHITE>(from, to);
}

// The pawn must not stand on rank index 0, where the square ahead would be negative. An unpinned
// pawn on e2 with e1 empty and a white rook on d1 yields 4 + 4 = 8.
uint8_t TChessboard::CountBlackPawnMovesFrom(int file, int rank) const {
  const int from = MakeSquare(file, rank);
  const int weight = rank == 1 ? 4 : 1;  // a promotion weighs four moves
  int count = 0;
  const int ahead = from - 8;
  if (m_Board[ahead] == EMPTY && !IsFigurePinnedForMove<BLACK>(from, ahead)) {
    count += weight;
    // The double step needs no pin test of its own, since it stays on the file of the single push
    // that was just allowed.
    if (rank == 6 && m_Board[ahead - 8] == EMPTY) ++count;
  }
  for (int side : {-1, +1}) {
    const int target = ahead + side;
    // The file limits come first because the target would wrap: from a7 (48) the left target is
    // 39, which is h5.
    if (file + side >= 0 && file + side <= 7 && IsWhite(m_Board[target]) && !IsFigurePinnedForMove<BLACK>(from, target))
      count += weight;
  }
  return static_cast<uint8_t>(count);
}

// Without check the weighted counts are summed, and eight pawns with at most 12 each give 96,
// which fits the return type. In single check each legal evasion by a pawn counts as one entry,
// without the weight. In double check only the king may move, so the result is 0.
uint8_t TChessboard::CountBlackPawnMoves() {
  if (m_BlackKingChecker == CHECKER_DOUBLE) return 0;
  if (m_BlackKingChecker == CHECKER_NONE) {
    int count = 0;
    for (int square = 0; square < 64; ++square)
      if (m_Board[square] == BLACK_PAWN) count += CountBlackPawnMovesFrom(FileOf(square), RankOf(square));
    return static_cast<uint8_t>(count);
  }
  TMove evasions[MAX_SIDE_MOVES];
  const uint8_t legal = FilterLegalBlackMoves(evasions, GenerateBlackCheckEvasions(evasions));
  return static_cast<uint8_t>(
      std::count_if(evasions, evasions + legal, [&](const TMove& move) { return m_Board[move.m_From] == BLACK_PAWN; }));
}

// Compares the target square on the parent's board with the present count, so it is false while
// another black queen remains.
bool TChessboard::WasLastBlackQueenJustCaptured() const {
  return m_pParent && m_LastMove.m_To < 64 && m_pParent->m_Board[m_LastMove.m_To] == BLACK_QUEEN &&
         m_aFigureCounts[FC_BLACK_QUEENS] == 0;
}

// Asks whether Black can take back the figure White just moved. Kings, pawns and positions with
// much white material are refused, as are moves that captured a black figure other than a pawn,
// and captures of a pawn beside the black king.
bool TChessboard::CanBlackCaptureLastMovedWhiteFigure() {
  if (!m_pParent) return false;
  const int target = m_LastMove.m_To;
  const TFigureCode moved = m_Board[target];
  const uint8_t* counts = m_aFigureCounts;
  if (moved == WHITE_KING || moved == WHITE_PAWN) return false;
  if (CountHeavyFigures(counts, WHITE) >= 2 && CountOfficers(counts, WHITE) > 3) return false;
  const TFigureCode captured = m_pParent->m_Board[target];
  const bool kingBeside = AreAdjacentOrEqual(target, m_BlackKing.Square());
  if (IsBlack(captured) && KindOf(captured) != PAWN && KindOf(captured) != KING) return false;
  if (captured == BLACK_PAWN && !m_LastMove.IsPass() && kingBeside) return false;
  auto kingTakes = [&] {
    if (!kingBeside) return false;
    // The king is lifted so that he does not shield the target from a line figure behind him. He
    // is back on his square when the lambda returns, before other takers are searched.
    TLiftedFigure king(*this, static_cast<TSquare>(m_BlackKing.Square()));
    return !IsSquareAttackedByWhiteByRays(FileOf(target), RankOf(target));
  };
  // Against a check from elsewhere, or a double check, taking the moved figure with another figure
  // would leave the king attacked, so only he may take.
  if (m_BlackKingChecker != CHECKER_NONE && m_BlackKingChecker != target) return kingTakes();
  uint8_t attacker;
  return kingTakes() || FindBlackAttackerOfSquare<NoKing, SkipPinned>(FileOf(target), RankOf(target), attacker);
}

// Needs White to have an officer and Black at most one. The square must be attacked by White
// alone, and the pawn race is examined only after these cheaper tests.
bool TChessboard::IsSquareHeldByWhiteWithRunningPawn(int square) {
  const uint8_t* counts = m_aFigureCounts;
  if (CountOfficers(counts, BLACK) > 1 || CountOfficers(counts, WHITE) == 0) return false;
  const int file = FileOf(square), rank = RankOf(square);
  if (!IsSquareAttackedByWhite(file, rank) || IsSquareAttackedByBlack(file, rank)) return false;
  for (int pawn = 8; pawn < 56; ++pawn)
    if (m_Board[pawn] == WHITE_PAWN && DoesWhitePawnWinPromotionRace(pawn)) return true;
  return false;
}

// Whether a black move was Black's only real choice: king steps, pawn moves
// and captures count as choices; quiet moves of the line figures and pawn
// double steps do not.

bool TChessboard::WasBlackMoveForced(const TMove& move) {
  // Must be asked before the move is played, while `m_LastMove` is still White's. Ruling out check
  // here also lets the king steps be tested without lifting him: a line figure attacking a square
  // through him would be giving check.
  if (m_BlackKingChecker != CHECKER_NONE) return false;
  const int from = move.m_From, to = move.m_To;
  // Another move than the one played, that keeps the king covered.
  auto isOtherChoice = [&](int source, int target) {
    // Only the two squares are compared, so promoting to another kind on the same square is not a
    // different choice.
    return (source != from || target != to) && !IsFigurePinnedForMove<BLACK>(source, target);
  };
  const int king = m_BlackKing.Square();
  for (TBitboard steps = g_abbKingAttacks[king] & ~FiguresOf(BLACK); steps;) {
    const int step = PopLowestSquare(steps);
    if ((king != from || step != to) && !IsSquareAttackedByWhite(FileOf(step), RankOf(step))) return false;
  }
  for (TBitboard pawns = FiguresWithBits(BLACK, PAWN); pawns;) {
    const int pawn = PopLowestSquare(pawns);
    const int file = FileOf(pawn), rank = RankOf(pawn);
    if (rank == 0) continue;
    if (m_Board[pawn - 8] == EMPTY && isOtherChoice(pawn, pawn - 8)) return false;
    for (int side : {-1, +1}) {
      if (file + side < 0 || file + side > 7) continue;
      const int target = pawn - 8 + side;
      if (IsWhite(m_Board[target]) && isOtherChoice(pawn, target)) return false;
      // En passant of a white pawn that has just stepped two squares beside it.
      const int passed = pawn + side;
      // For a black pawn on d4 (27) and a white one on e4 (28), the last move must have started on
      // e2 (12 = 28 - 16), and the capture lands on e3 (20).
      if (rank == 3 && m_LastMove.m_To == passed && m_LastMove.m_From == passed - 16 &&
          m_Board[passed] == WHITE_PAWN && (pawn != from || target != to) &&
          !WouldBlackMoveExposeKingWithSquareEmptied(file, rank, file + side, rank - 1, passed))
        return false;
    }
  }
  // With only king and pawns left, every possible choice has been ruled out by now, so the move
  // was forced.
  if (m_aFigureCounts[FC_BLACK_QUEENS] + m_aFigureCounts[FC_BLACK_ROOKS] + m_aFigureCounts[FC_BLACK_BISHOPS] +
          m_aFigureCounts[FC_BLACK_KNIGHTS] ==
      0)
    return true;
  for (TBitboard knights = FiguresWithBits(BLACK, KNIGHT); knights;) {
    const int knight = PopLowestSquare(knights);
    for (TBitboard jumps = g_abbKnightAttacks[knight] & ~FiguresOf(BLACK); jumps;)
      if (isOtherChoice(knight, PopLowestSquare(jumps))) return false;
  }
  // Line figures count only with their captures.
  auto capturesAlong = [&](uint8_t kindBit, const int8_t(&rays)[4][2]) {
    for (TBitboard figures = FiguresWithBits(BLACK, kindBit); figures;) {
      const int figure = PopLowestSquare(figures);
      for (const auto& ray : rays) {
        // Only the first figure on a ray can be taken. A black one closes the ray, and NO_SQUARE
        // means that the ray met nothing.
        const TSquare target = FirstFigureOnRay(FileOf(figure), RankOf(figure), ray[0], ray[1]);
        if (target != NO_SQUARE && IsWhite(m_Board[target]) && isOtherChoice(figure, target)) return true;
      }
    }
    return false;
  };
  return !capturesAlong(ROOK, g_abAttackScanLines) && !capturesAlong(BISHOP, g_abAttackScanDiagonals);
}
