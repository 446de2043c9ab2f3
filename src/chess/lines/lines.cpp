// Line predicates: stored moves that still fit the position, pins, uncovered
// lines and the control of squares through a white figure, the pin tests and
// escape counts of the board tests, and the lines that an en-passant capture
// opens.

#include <cstdlib>
#include <initializer_list>

#include "board/chessboard.h"
#include "board/record/figure_guards.h"
#include "board/squares/geometry.h"
#include "board/types.h"

namespace {

// Works on the board as it stands before a move: each query reads squares, the king positions, the
// figure counts and, while m_bFigureListsValid holds, the lists of figure squares. Most pin and
// discovery tests look outward from a king or target past one figure to the first figure behind
// it. En passant needs the helper declared here, because two pawns leave the board at once; it
// lifts a pawn for a moment and puts it back before returning, which is why its callers among the
// methods are not const. It is declared ahead because DoesMoveUncoverLineOn calls it before its
// definition.
template <uint8_t Side>
TSquare GetLineOpenedOntoSquareByEnPassant(TChessboard& position, const TMove& move, int target);

}  // namespace

// Stored moves that still fit the position, lines and pins.

namespace {

// Judges geometry and occupied squares only; whether the move leaves the own king attacked is not
// looked at.
bool IsPawnMovePseudoLegal(const TChessboard& position, int from, int to) {
  const TFigureCode pawn = position.m_Board[from];
  const bool white = IsWhite(pawn);
  const int fileChange = FileOf(to) - FileOf(from), rankChange = RankOf(to) - RankOf(from);
  if (IsEdgeLine(RankOf(from)) || std::abs(fileChange) > 1) return false;
  const int forward = white ? 1 : -1;
  if (fileChange == 0) {
    if (position.m_Board[to] != EMPTY) return false;
    if (rankChange == forward) return true;
    // The double step needs its target and the square passed over to be empty: for a white pawn
    // from 12 to 28, the target 28 was tested above and 20 is tested here.
    return rankChange == 2 * forward && RankOf(from) == (white ? 1 : 6) && position.m_Board[from + 8 * forward] == EMPTY;
  }
  if (rankChange != forward) return false;
  if (position.m_Board[to] != EMPTY) return true;
  // En passant depends on the move just played, so it needs a parent record. For a white pawn
  // going from 36 to 43, beside is 35, and the last move must have run from 51 to 35 with a black
  // pawn now on 35.
  const int beside = MakeSquare(FileOf(to), RankOf(from));
  const TMove& last = position.m_LastMove;
  return RankOf(from) == (white ? 4 : 3) && position.m_pParent && last.m_To == beside &&
         last.m_From == beside + 16 * forward && position.m_Board[beside] == (white ? BLACK_PAWN : WHITE_PAWN);
}

// Checks that king and rook stand on their home squares with nothing between them. Lost castling
// rights and attacked squares are not tested here. Comparing from with home first also keeps the
// fixed offsets below on the home rank.
bool IsCastlingPseudoLegal(const TChessboard& position, int from, int to) {
  const bool white = position.m_Board[from] == WHITE_KING;
  const int home = KingHome(white ? WHITE : BLACK);
  if (from != home || std::abs(to - from) != 2) return false;
  const TFigureCode rook = white ? WHITE_ROOK : BLACK_ROOK;
  const TFigureCode* board = position.m_Board;
  if (to > from) return board[home + 3] == rook && board[home + 1] == EMPTY && board[home + 2] == EMPTY;
  return board[home - 4] == rook && board[home - 1] == EMPTY && board[home - 2] == EMPTY && board[home - 3] == EMPTY;
}

}  // namespace

bool TChessboard::IsMovePseudoLegal(const TMove& move) const {
  const int from = move.m_From, to = move.m_To;
  // A move from a square to itself stands for a pass, which fits only when one colour plays alone.
  if (from == to) return m_OneColorPlayMode != 0;
  const int fileDistance = FileDistance(to, from), rankDistance = RankDistance(to, from);
  switch (KindOf(m_Board[from])) {
    case KING:
      // Ordinary one-square steps are accepted first, so the castling test sees only longer moves
      // along the rank.
      return (fileDistance <= 1 && rankDistance <= 1) || (rankDistance == 0 && IsCastlingPseudoLegal(*this, from, to));
    case PAWN: return IsPawnMovePseudoLegal(*this, from, to);
    case BISHOP: return fileDistance == rankDistance && IsPathEmpty(from, to);
    case ROOK: return (fileDistance == 0 || rankDistance == 0) && IsPathEmpty(from, to);
    case QUEEN: return ShareLine(from, to) && IsPathEmpty(from, to);
    case KNIGHT: return IsKnightJump(from, to);
    default: return false;
  }
}

bool TChessboard::IsSquareControlledByWhiteThroughOwnFigure(int file, int rank) const {
  const int square = MakeSquare(file, rank);
  if (AreAdjacentOrEqual(m_WhiteKing.m_File, m_WhiteKing.m_Rank, file, rank)) return true;
  // White pawns never stand on the first rank, so the lowest rank they can guard has index 2.
  if (rank >= 2)
    for (int side : {-1, +1})
      if (IsOnBoard(file + side, rank - 1) && m_Board[MakeSquare(file + side, rank - 1)] == WHITE_PAWN) return true;
  if (m_aFigureCounts[FC_WHITE_KNIGHTS])
    for (const auto& jump : g_abKnightJumps)
      if (IsOnBoard(file + jump[0], rank + jump[1]) && m_Board[MakeSquare(file + jump[0], rank + jump[1])] == WHITE_KNIGHT)
        return true;

  if (m_bFigureListsValid) {
    // Walks from the square to the figure; one white non-pawn figure may stand between.
    auto controls = [&](int figure, bool straight) {
      // A figure does not control the square it stands on, yet the file test below would accept
      // it.
      if (figure == square) return false;
      bool onLine = straight ? (FileOf(figure) == file || RankOf(figure) == rank) : ShareDiagonal(figure, square);
      if (!onLine) return false;
      const int step = StepTowards(square, figure);
      int passed = 0;
      for (int between = square + step; between != figure; between += step) {
        const TFigureCode code = m_Board[between];
        if (code == EMPTY) continue;
        // With the target on 3 and a rook on 0, one white knight on 2 is allowed; a second white
        // figure on 1 raises passed to 2 and the line no longer counts. A pawn or a black figure
        // shuts it at once.
        if (IsBlack(code) || code == WHITE_PAWN || ++passed > 1) return false;
      }
      return true;
    };
    if (m_aFigureCounts[FC_WHITE_QUEENS] && (controls(m_WhiteQueen, true) || controls(m_WhiteQueen, false)))
      return true;
    for (int slot = 0; slot < m_aFigureCounts[FC_WHITE_ROOKS] && slot < 2; ++slot)
      if (controls(m_aWhiteRooks[slot], true)) return true;
    for (int slot = 0; slot < m_aFigureCounts[FC_WHITE_BISHOPS] && slot < 2; ++slot)
      if (controls(m_aWhiteBishops[slot], false)) return true;
    // With valid lists the answer is final here; the ray scan below serves only positions whose
    // lists cannot be used.
    return false;
  }
  // Any number of white figures other than pawns may stand between.
  auto scan = [&](const int8_t(&rays)[4][2], uint8_t kindBit) {
    for (const auto& ray : rays)
      for (int f = file + ray[0], r = rank + ray[1]; IsOnBoard(f, r); f += ray[0], r += ray[1]) {
        const TFigureCode code = m_Board[MakeSquare(f, r)];
        if (code == EMPTY) continue;
        // This test must come before the blocker test: a white figure with the right kind bit ends
        // the search with success, while any other white figure except a pawn is looked through.
        if (HasAllBits(code, WHITE | kindBit)) return true;
        if (IsBlack(code) || code == WHITE_PAWN) break;
      }
    return false;
  };
  if (m_aFigureCounts[FC_WHITE_QUEENS] + m_aFigureCounts[FC_WHITE_BISHOPS] && scan(g_abDiagonalSteps, BISHOP))
    return true;
  return m_aFigureCounts[FC_WHITE_QUEENS] + m_aFigureCounts[FC_WHITE_ROOKS] && scan(g_abOrthogonalSteps, ROOK);
}

// Pinned here means held on the line to the king: a figure able to slide along that line is
// reported as not pinned, even when a white line figure stands behind it.
bool TChessboard::IsBlackFigurePinned(int file, int rank) const {
  const int square = MakeSquare(file, rank), king = m_BlackKing.Square();
  const TFigureCode figure = m_Board[square];
  const bool sameFile = file == m_BlackKing.m_File, sameRank = rank == m_BlackKing.m_Rank;
  if (sameFile || sameRank) {
    if (figure & ROOK) return false;
    // On the king's file a pawn with a free square in front can still push without leaving the
    // line. The rank test keeps square - 8 on the board.
    if (sameFile && figure == BLACK_PAWN && rank > 0 && m_Board[square - 8] == EMPTY) return false;
  } else if (!ShareDiagonal(square, king) || (figure & BISHOP)) {
    return false;
  }
  if (!IsPathEmpty(king, square)) return false;
  // The steps point from the king through the figure. With the king on 60 and a knight on 44 they
  // are 0 and -1, so the search goes on from 36 downwards; a white rook met first pins, a white
  // bishop or a black figure does not.
  const int fileStep = Sign(file - m_BlackKing.m_File), rankStep = Sign(rank - m_BlackKing.m_Rank);
  TSquare beyond = FirstFigureOnRay(file, rank, fileStep, rankStep);
  if (beyond == NO_SQUARE) return false;
  return (sameFile || sameRank) ? IsRookOrQueenOf(WHITE, m_Board[beyond]) : IsBishopOrQueenOf(WHITE, m_Board[beyond]);
}

// Adds to whatever the set already holds without clearing it, and AddUnique keeps a square from
// entering twice. Queens and pawns are not considered.
void TChessboard::CollectPinnedWhiteOfficers(TSquareSet& set) const {
  auto consider = [&](int square) {
    if (IsWhiteFigurePinned(FileOf(square), RankOf(square))) set.AddUnique(static_cast<TSquare>(square));
  };
  if (m_bFigureListsValid) {
    for (int slot = 0; slot < m_aFigureCounts[FC_WHITE_ROOKS] && slot < 2; ++slot) consider(m_aWhiteRooks[slot]);
    for (int slot = 0; slot < m_aFigureCounts[FC_WHITE_BISHOPS] && slot < 2; ++slot) consider(m_aWhiteBishops[slot]);
    for (int slot = 0; slot < m_aFigureCounts[FC_WHITE_KNIGHTS] && slot < 2; ++slot) consider(m_aWhiteKnights[slot]);
    return;
  }
  for (int square = 0; square < 64; ++square)
    if (m_Board[square] == WHITE_ROOK || m_Board[square] == WHITE_BISHOP || m_Board[square] == WHITE_KNIGHT)
      consider(square);
}

// The result is compared with NO_SQUARE and not used as a truth value, because square 0 is a real
// corner of the board. The three tests below follow the same rule.
bool TChessboard::IsBlackRookOrQueenFirstOnRay(int file, int rank, int fileStep, int rankStep) const {
  return FindBlackRookOrQueenOnRay(file, rank, fileStep, rankStep) != NO_SQUARE;
}

bool TChessboard::IsBlackBishopOrQueenFirstOnRay(int file, int rank, int fileStep, int rankStep) const {
  return FindBlackBishopOrQueenOnRay(file, rank, fileStep, rankStep) != NO_SQUARE;
}

bool TChessboard::IsWhiteRookOrQueenFirstOnRay(int file, int rank, int fileStep, int rankStep) const {
  return FindWhiteRookOrQueenOnRay(file, rank, fileStep, rankStep) != NO_SQUARE;
}

bool TChessboard::IsWhiteBishopOrQueenFirstOnRay(int file, int rank, int fileStep, int rankStep) const {
  return FindWhiteBishopOrQueenOnRay(file, rank, fileStep, rankStep) != NO_SQUARE;
}

template <uint8_t Side>
bool TChessboard::DoesMoveUncoverLineOn(const TMove& move, int square) {
  const int from = move.m_From;
  // A pawn that changes file onto an empty square is capturing en passant. This can only be
  // recognised before the move is played, so the board must still show the position in front of
  // it.
  if (m_Board[from] == (Side | PAWN) && FileOf(from) != FileOf(move.m_To) && m_Board[move.m_To] == EMPTY)
    return GetLineOpenedOntoSquareByEnPassant<Side>(*this, move, square) != NO_SQUARE;
  // The from square on a line with the square, the path between empty, and a
  // line figure of the side first beyond it, away from the square.
  return FindLineFigureBehind(Side, from, square) != NO_SQUARE;
}

// The template body lives in this source file, so both sides are instantiated here for callers in
// other source files.
template bool TChessboard::DoesMoveUncoverLineOn<WHITE>(const TMove&, int);
template bool TChessboard::DoesMoveUncoverLineOn<BLACK>(const TMove&, int);

bool TChessboard::DoesMoveUncoverBlackLineOn(const TMove& move, int square) {
  return DoesMoveUncoverLineOn<BLACK>(move, square);
}
bool TChessboard::DoesMoveUncoverWhiteLineOn(const TMove& move, int square) {
  return DoesMoveUncoverLineOn<WHITE>(move, square);
}

// Pin tests and escape counts of the board tests.

bool TChessboard::IsSquarePinnedToBlackKing(int square) const {
  return WouldVacatingSquareExposeBlackKing(FileOf(square), RankOf(square));
}

uint8_t TChessboard::FilterPinnedWhiteMoves(TMove* pMoves, uint8_t count) {
  // Under this heuristic the pin test is not enough, and the list goes through the full legality
  // filter instead.
  if (m_SpecialHeuristics & SH_SINGLEQUEENMATE) return FilterLegalWhiteMoves(pMoves, count);
  uint8_t kept = 0;
  // Compacts the list in place and keeps its order. Since kept never exceeds i, no unread move is
  // overwritten: if the second of four moves is dropped, the others end up in slots 0 to 2 and 3
  // is returned. Slots past the returned count hold leftovers.
  for (int i = 0; i < count; ++i)
    if (!IsFigurePinnedForMove<WHITE>(pMoves[i].m_From, pMoves[i].m_To)) pMoves[kept++] = pMoves[i];
  return kept;
}

// Has three kinds of result: NO_SQUARE for no free pawn, the pawn's square for exactly one, and 64
// for two. The result must be checked before it is used as a board index.
TSquare TChessboard::FindUnpinnedWhitePawnAttackerOfSquare(int file, int rank) const {
  if (rank < 2 || !m_aFigureCounts[FC_WHITE_PAWNS]) return NO_SQUARE;
  const int target = MakeSquare(file, rank);
  TSquare found = NO_SQUARE;
  int count = 0;
  for (int side : {-1, +1}) {
    if (file + side < 0 || file + side > 7) continue;
    // For target 27 the two candidates are 18 and 20; the file test above stops a candidate from
    // wrapping round the board edge.
    const int pawn = target - 8 + side;
    if (m_Board[pawn] != WHITE_PAWN || IsFigurePinnedForMove<WHITE>(pawn, target)) continue;
    found = static_cast<TSquare>(pawn);
    ++count;
  }
  return count == 2 ? TSquare{64} : found;
}

// The king and pinned figures are left out, so EMPTY means that no other free white figure attacks
// the square, not that White has no influence there.
TFigureCode TChessboard::GetCheapestWhiteAttackerCode(int file, int rank) const {
  uint8_t attackers[40];
  const uint8_t count = ListWhiteAttackersOfSquare<NoKing, SkipPinned, NoXRay>(file, rank, attackers);
  TFigureCode cheapest = EMPTY;
  for (int i = 0; i < count; ++i) {
    const TFigureCode code = m_Board[attackers[i]];
    if (cheapest == EMPTY || g_abFigureValue[KindOf(code)] < g_abFigureValue[KindOf(cheapest)]) cheapest = code;
  }
  return cheapest;
}

namespace {

// How many lines from the square still lead a black rook (queen) standing
// there away: the neighbour is free of black figures and not a square White
// holds, and further on a square White does not hold, one Black holds
// against White's cheapest attacker, or a white figure worth taking.
template <bool bQueen>
uint8_t CountBlackLineFigureContinuations(TChessboard& position, int square, int skipFileStep, int skipRankStep) {
  constexpr uint8_t endingBits = bQueen ? QUEEN : ROOK;
  // Decides which white figures end a line as a worthwhile capture: for the queen only a queen,
  // for the rook anything with the rook bit, which includes the queen.
  const auto ends = [&](TFigureCode code) {
    return IsWhite(code) && (bQueen ? code == WHITE_QUEEN : (code & ROOK) != 0);
  };
  // The attack questions are asked with the figure on the square lifted.
  const auto whiteAttacks = [&](int file, int rank) {
    // The figure being judged would otherwise block rays running through its own square, and
    // squares behind it would look unattacked. The guard object puts it back when the lambda
    // returns.
    TEmptiedSquare lifted(position, square);
    return position.IsSquareAttackedByWhiteByRays(file, rank);
  };
  const auto blackHolds = [&](int file, int rank) {
    TEmptiedSquare lifted(position, square);
    // The square counts as held only if White's cheapest attacker is worth no less than the moving
    // figure: a rook or queen against the rook, a queen against the queen. With no such attacker
    // the code is EMPTY, which lacks the WHITE bit, so the test fails.
    return position.IsSquareAttackedByBlackExceptKing(file, rank) &&
           HasAllBits(position.GetCheapestWhiteAttackerCode(file, rank), WHITE | endingBits);
  };
  const auto blackDefends = [&](int file, int rank) {
    TEmptiedSquare lifted(position, square);
    uint8_t defenders[40];
    // Unlike blackHolds, this question lets the black king count as a defender.
    return position.ListBlackAttackersOfSquare<King, SkipPinned, NoXRay>(file, rank, defenders) != 0;
  };
  uint8_t count = 0;
  for (const auto& step : g_abKingSteps) {
    if (!bQueen && step[0] && step[1]) continue;
    // The rook loses only the given direction, the queen the opposite one as well. With steps 0
    // and 1, the rook keeps three of its four lines and the queen six of her eight.
    if ((step[0] == skipFileStep && step[1] == skipRankStep) ||
        (bQueen && step[0] == -skipFileStep && step[1] == -skipRankStep))
      continue;
    int file = FileOf(square) + step[0], rank = RankOf(square) + step[1];
    if (!IsOnBoard(file, rank)) continue;
    const TFigureCode next = position.m_Board[MakeSquare(file, rank)];
    if (IsBlack(next)) continue;
    // A white rook, queen or knight (for the queen: a queen) is worth the step.
    if (bQueen ? next == WHITE_QUEEN : next == WHITE_ROOK || next == WHITE_QUEEN || next == WHITE_KNIGHT) {
      ++count;
      continue;
    }
    if (next != EMPTY && (position.IsSquareAttackedByUnpinnedWhitePawn(file, rank) ||
                          (whiteAttacks(file, rank) && !blackDefends(file, rank))))
      continue;
    // The walk begins two squares away, so an empty neighbour on the board edge adds nothing to
    // the count.
    for (file += step[0], rank += step[1]; IsOnBoard(file, rank); file += step[0], rank += step[1]) {
      const TFigureCode code = position.m_Board[MakeSquare(file, rank)];
      if (IsBlack(code)) break;
      // One good square is enough and the line is counted once. The capture test comes first
      // because it needs no attack search.
      if (ends(code) || !whiteAttacks(file, rank) || blackHolds(file, rank)) {
        ++count;
        break;
      }
      if (code != EMPTY) break;
    }
  }
  return count;
}

}  // namespace

uint8_t TChessboard::CountBlackRookContinuations(int square, int excludedFileStep, int excludedRankStep) {
  return CountBlackLineFigureContinuations<false>(*this, square, excludedFileStep, excludedRankStep);
}

uint8_t TChessboard::CountBlackQueenContinuations(int square, int fileStep, int rankStep) {
  return CountBlackLineFigureContinuations<true>(*this, square, fileStep, rankStep);
}

// Any white figure standing alone between the king and a matching black line figure counts, even
// one that could still move along the line; IsBlackFigurePinned is stricter.
uint8_t TChessboard::FindBlackPinOnWhiteKingLine() const {
  const int king = m_WhiteKing.Square();
  const TBitboard sliders = (BishopLines(king) & FiguresWithBits(BLACK, BISHOP)) |
                            (RookLines(king) & FiguresWithBits(BLACK, ROOK));
  for (TBitboard lines = sliders; lines;) {
    const int slider = PopLowestSquare(lines);
    // A rook on a diagonal or a bishop on a file pins nothing.
    const uint8_t kindBits = ShareDiagonal(slider, king) ? BISHOP : ROOK;
    if (!HasAllBits(m_Board[slider], BLACK | kindBits)) continue;
    const TBitboard between = Between(slider, king) & m_bbOccupied;
    // The count is tested first, so LowestSquare is never asked about an empty set, and two
    // figures in between mean no pin.
    if (CountSquares(between) == 1 && IsWhite(m_Board[LowestSquare(between)])) return 1;
  }
  return 0;
}

// Tests a path as if one square had been vacated, without touching the board. A knight's jump has
// no squares in between and is clear by definition; squares sharing no line give false.
bool TChessboard::IsPathClearWithSquareVacated(int vacatedFile, int vacatedRank, int fromFile, int fromRank,
                                               int toFile, int toRank) const {
  const int from = MakeSquare(fromFile, fromRank), to = MakeSquare(toFile, toRank);
  if (IsKnightJump(from, to)) return true;
  return ShareLine(from, to) && IsPathEmptyBut(from, to, MakeSquare(vacatedFile, vacatedRank));
}

// Lines that an en-passant capture opens.

namespace {

// Expects an en-passant capture that has not been played yet and returns the line figure it opens
// onto the target, or NO_SQUARE. Each case below covers one way in which a leaving pawn can open a
// line.
template <uint8_t Side>
TSquare GetLineOpenedOntoSquareByEnPassant(TChessboard& position, const TMove& move, int target) {
  const int from = move.m_From, to = move.m_To;
  // The captured pawn stands beside the capturing one: for 36 to 43 it is on 35.
  const int victim = MakeSquare(FileOf(to), RankOf(from));
  const TFigureCode pawn = Side | PAWN, victimPawn = Opponent(Side) | PAWN;
  if (target == victim) {
    // When the target is the captured pawn's own square, only the capturing pawn can have shut the
    // rank, so the search runs from the target through the square that pawn leaves.
    position.SetSquare(from, EMPTY);
    const int fileStep = Sign(FileOf(from) - FileOf(victim));
    const TSquare first = position.FirstFigureOnRay(FileOf(victim), RankOf(victim), fileStep, 0);
    position.SetSquare(from, pawn);
    return first != NO_SQUARE && IsRookOrQueenOf(Side, position.m_Board[first]) ? first : NO_SQUARE;
  }
  // Neither the from square nor the to square lies on a diagonal of the captured pawn, so nothing
  // has to be lifted. With that pawn on 35, a white bishop on 8 opens onto 62.
  if (ShareDiagonal(victim, target)) {
    const TSquare found = position.FindLineFigureBehind(Side, victim, target);
    if (found != NO_SQUARE) return found;
  }
  if (RankOf(target) == RankOf(from)) {
    // With a rook on 32, pawns on 35 and 36 and the target on 39, the pawn on 36 would still block
    // the path if it were left standing.
    position.SetSquare(from, EMPTY);  // both pawns leave the rank
    const TSquare found = position.FindLineFigureBehind(Side, victim, target);
    position.SetSquare(from, pawn);
    if (found != NO_SQUARE) return found;
  }
  // The captured pawn's file needs no test of its own, since the capturing pawn lands on it and
  // keeps it shut. The capturing pawn's own file does open, because the capture takes it to the
  // next file.
  if (FileOf(from) == FileOf(target) || RankOf(from) == RankOf(target)) {
    position.SetSquare(victim, EMPTY);
    const TSquare found = position.FindLineFigureBehind(Side, from, target);
    // The pawn goes back before the result is examined, so both ways out leave the board as it
    // was.
    position.SetSquare(victim, victimPawn);
    if (found != NO_SQUARE) return found;
  }
  // A capture along the diagonal through the pawn's own square keeps it shut.
  if (ShareDiagonal(from, target) && !ShareDiagonal(to, target))
    return position.FindLineFigureBehind(Side, from, target);
  return NO_SQUARE;
}

}  // namespace

// Only for en-passant captures: the helper takes a captured pawn beside the from square for
// granted and does not check the kind of move.
TSquare TChessboard::GetDiscoveredCheckerOfPawnMove(const TMove& move) {
  return GetLineOpenedOntoSquareByEnPassant<WHITE>(*this, move, m_BlackKing.Square());
}
TSquare TChessboard::GetWhiteLineOpenedOntoSquareByEnPassant(const TMove& move, int target) {
  return GetLineOpenedOntoSquareByEnPassant<WHITE>(*this, move, target);
}
TSquare TChessboard::GetBlackLineOpenedOntoSquareByEnPassant(const TMove& move, int target) {
  return GetLineOpenedOntoSquareByEnPassant<BLACK>(*this, move, target);
}

bool TChessboard::IsWhiteEnPassantIllegal(const TMove& move) const {
  // The second test is needed because two pawns vanish from one rank: the king can be exposed
  // along it although neither pawn is pinned by itself.
  return IsFigurePinnedForMove<WHITE>(move.m_From, move.m_To) || DoesEnPassantExposeKing<WHITE>(move);
}

bool TChessboard::DoesWhiteEnPassantDiscoverCheck(const TMove& move) {
  return GetLineOpenedOntoSquareByEnPassant<WHITE>(*this, move, m_BlackKing.Square()) != NO_SQUARE;
}
bool TChessboard::DoesBlackEnPassantDiscoverCheck(const TMove& move) {
  return GetLineOpenedOntoSquareByEnPassant<BLACK>(*this, move, m_WhiteKing.Square()) != NO_SQUARE;
}
