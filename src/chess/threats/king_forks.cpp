// The white king's forks: a safe king step beside two or more black targets
// (undefended officers, or promotion squares a single black figure holds) and
// whether Black can parry both threats; what a black move attacks afterwards;
// the black officers that control the centre; and the constant last term of
// the en-passant test.

#include <algorithm>
#include <iterator>
#include <utility>

#include "board/chessboard.h"
#include "board/record/figure_guards.h"
#include "board/record/search_data.h"
#include "board/squares/geometry.h"

namespace {

bool IsPromotionTarget(const TChessboard& position, int square);
bool HasSafeCheckOfFigure(TChessboard& position, int figure);
bool HasSafeUncoveredCheckThrough(TChessboard& position, int figure);
bool CanTakeThreateningPawn(TChessboard& position, int figure, int pawn);
bool HasSafeMoveDefendingAgainstKing(TChessboard& position, int figure);
bool DoesBlackOfficerControlCentre(const TChessboard& position, int square);

// This single comparison relies on the order of the figure codes: any code from BLACK_BISHOP
// upwards is treated as a black officer by the fork and centre tests.
constexpr bool IsBlackOfficer(TFigureCode code) { return code >= BLACK_BISHOP; }

// The ring of a square around the centre: 0 for d4-e5 up to 3 on the edge.
int CentreRing(int square) { return std::max(g_abCentreDistance[FileOf(square)], g_abCentreDistance[RankOf(square)]); }

}  // namespace

// The white king's forking step.

bool TChessboard::HasWhiteKingForkingStep() {
  const int king = m_WhiteKing.Square();
  for (int file = m_WhiteKing.m_File - 1; file <= m_WhiteKing.m_File + 1; ++file)
    for (int rank = m_WhiteKing.m_Rank - 1; rank <= m_WhiteKing.m_Rank + 1; ++rank) {
      // The loop also visits the king's own square, which the white-figure test drops. A square
      // with a black figure stays in, so the step may be a capture.
      if (!IsOnBoard(file, rank) || IsWhite(m_Board[MakeSquare(file, rank)])) continue;
      bool attacked;
      {
        // The king must not hide squares behind itself: with the king on e4 and a black rook on
        // e8, e3 would look free although the king would still stand on the rook's file. The block
        // puts the king back before the fork test starts.
        TEmptiedSquare lifted(*this, king);
        attacked = IsSquareAttackedByBlack(file, rank);
      }
      if (!attacked && IsWhiteKingForkSquare(file, rank)) return true;
    }
  return false;
}

bool TChessboard::IsWhiteKingForkSquare(int file, int rank) {
  const int king = m_WhiteKing.Square(), step = MakeSquare(file, rank);
  uint8_t targets[8];
  int count = 0;
  {
    // The king is lifted so that black line figures guarding a neighbour through its square count
    // as guards. The block has to end before the parry test, which plays the king's step from that
    // square.
    TEmptiedSquare lifted(*this, king);
    for (int f = file - 1; f <= file + 1; ++f)
      for (int r = rank - 1; r <= rank + 1; ++r) {
        if (!IsOnBoard(f, r) || (f == file && r == rank)) continue;
        const int square = MakeSquare(f, r);
        if (IsBlackOfficer(m_Board[square])) {
          // An officer beside the king's present square is no new target.
          if (SquareDistance(square, king) >= 2 && !IsSquareAttackedByBlack(f, r)) targets[count++] = uint8_t(square);
        } else if (IsPromotionTarget(*this, square)) {
          uint8_t attackers[MAX_SAFE_CAPTURERS];
          // With exactly one guard the king tips the balance: the pawn promotes, the guard takes,
          // the king takes back. A second guard, X-rays included, would keep the king from
          // retaking, and with none the pawn needs no help.
          if (ListBlackAttackersOfSquare<King, SkipPinned, XRay>(f, r, attackers) == 1)
            targets[count++] = uint8_t(square);
        }
      }
  }
  if (count < 2) return false;
  // Four targets, or three without a black queen, count as a fork at once; the remaining cases go
  // through the parry test.
  if (count >= 4 || (count == 3 && !m_aFigureCounts[FC_BLACK_QUEENS])) return true;
  const TMove kingStep{static_cast<TSquare>(king), static_cast<TSquare>(step), 0, 0};
  return !CanBlackParryDoubleThreatAfterMove(count, targets, kingStep);
}

namespace {

// Steps of the king-fork tests.
bool IsPromotionTarget(const TChessboard& position, int square) {
  // The rank test comes first and keeps the index square - 8 on the board. For e8, square 60, the
  // pawn is looked for on 52, which is e7.
  return RankOf(square) == 7 && !IsBlack(position.m_Board[square]) && position.m_Board[square - 8] == WHITE_PAWN;
}

}  // namespace

// Black's parry of a double threat.

bool TChessboard::CanBlackParryDoubleThreatAfterMove(int count, const uint8_t* pTargets, const TMove& move) {
  TChessboardRestorer restorer(this);
  PlayMoveInPlace(move);
  // The king's step can open a white line onto the black king. Black must then answer the check
  // first, which counts as having no parry.
  if (IsSquareAttackedByWhite(m_BlackKing.m_File, m_BlackKing.m_Rank)) return false;
  return CanBlackParryDoubleThreat(count, pTargets);
}

namespace {

bool IsBlackMoveLandingSafe(TChessboard& position, const TMove& move) {
  // The mover is lifted from its old square, where it could shield the landing square from a white
  // line figure behind it.
  return !position.CanWhiteTakeOnSquareWithFigureLifted(FileOf(move.m_To), RankOf(move.m_To), move.m_From);
}

bool HasSafeMoveAmong(TChessboard& position, const TMove* pMoves, int count) {
  for (int i = 0; i < count; ++i)
    if (IsBlackMoveLandingSafe(position, pMoves[i])) return true;
  return false;
}

}  // namespace

bool TChessboard::CanBlackParryDoubleThreat(int count, const uint8_t* pTargets) {
  // Only a pair is examined here; any other count is answered as no parry.
  if (count != 2) return false;
  const bool firstPromotes = IsPromotionTarget(*this, pTargets[0]),
             secondPromotes = IsPromotionTarget(*this, pTargets[1]);
  if (firstPromotes && secondPromotes) return false;
  TMove moves[SIDE_MOVE_LIST_SIZE];
  if (!firstPromotes && !secondPromotes) {
    const int first = pTargets[0], second = pTargets[1];
    // The lists share one buffer: each is written and counted before HasSafeMoveAmong reads it,
    // and a safe move in one list keeps the next from being generated.
    return HasSafeMoveAmong(*this, moves, GenerateBlackFigureMovesGuardingSquare(first, second, moves)) ||
           HasSafeMoveAmong(*this, moves, GenerateBlackFigureMovesGuardingSquare(second, first, moves)) ||
           HasSafeMoveAmong(*this, moves, ListBlackMovesCoveringEachOther(first, second, moves));
  }
  // One target is an officer, the other a promotion square. A check by the officer, or one
  // uncovered by moving it, is tried first, then the capture of the pawn one rank below the
  // promotion square, then moves that cover a target.
  const int figure = firstPromotes ? pTargets[1] : pTargets[0];
  const int promotion = firstPromotes ? pTargets[0] : pTargets[1];
  return HasSafeCheckOfFigure(*this, figure) || HasSafeUncoveredCheckThrough(*this, figure) ||
         CanTakeThreateningPawn(*this, figure, promotion - 8) ||
         HasSafeMoveAmong(*this, moves, ListBlackMovesCoveringEachOther(figure, promotion, moves)) ||
         HasSafeMoveDefendingAgainstKing(*this, figure);
}

namespace {

// Intersects the squares the figure reaches with those from which its kind sees the white king,
// then wants one landing that no pin forbids and White cannot take. A knight on e5 against a king
// on e1 gets d3 and f3. A queen is left to TestRaysFromSquare.
bool HasSafeCheckOfFigure(TChessboard& position, int figure) {
  const TFigureCode code = position.m_Board[figure];
  const int king = position.m_WhiteKing.Square();
  if (KindOf(code) == QUEEN) return position.TestRaysFromSquare(figure);
  TBitboard landings;
  if (KindOf(code) == KNIGHT) {
    landings = g_abbKnightAttacks[figure] & g_abbKnightAttacks[king];
  } else if (KindOf(code) == BISHOP) {
    landings = BishopAttacks(figure, position.m_bbOccupied) & BishopAttacks(king, position.m_bbOccupied);
  } else if (KindOf(code) == ROOK) {
    landings = RookAttacks(figure, position.m_bbOccupied) & RookAttacks(king, position.m_bbOccupied);
  } else {
    return false;
  }
  // The squares the figure reaches from which it sees the king, the capture of
  // a lone white figure between them included; never onto a black figure.
  landings &= ~position.m_abbCodeBit[7];
  while (landings) {
    const int landing = PopLowestSquare(landings);
    if (position.IsFigurePinnedForMove<BLACK>(figure, landing)) continue;
    // A knight's start and landing never share a line, so its old square cannot hide an attacker
    // and the plain test is enough. A bishop or rook can, so it is lifted first.
    const bool taken = KindOf(code) == KNIGHT
                           ? position.CanWhiteTakeOnSquare(landing)
                           : position.CanWhiteTakeOnSquareWithFigureLifted(FileOf(landing), RankOf(landing), figure);
    if (!taken) return true;
  }
  return false;
}

// The figure must be the only screen between the white king and a black line figure. The steps
// point from the king to the figure, so the search for the slider goes on beyond it.
bool HasSafeUncoveredCheckThrough(TChessboard& position, int figure) {
  const int king = position.m_WhiteKing.Square();
  if (!ShareLine(figure, king) || !position.IsPathEmpty(figure, king)) return false;
  const int fileStep = Sign(FileOf(figure) - FileOf(king)), rankStep = Sign(RankOf(figure) - RankOf(king));
  const bool straight = fileStep == 0 || rankStep == 0;
  const TSquare slider = straight
                             ? position.FindBlackRookOrQueenOnRay(FileOf(figure), RankOf(figure), fileStep, rankStep)
                             : position.FindBlackBishopOrQueenOnRay(FileOf(figure), RankOf(figure), fileStep, rankStep);
  if (slider == NO_SQUARE || !position.CanBlackFigureMoveOffLine(FileOf(figure), RankOf(figure), fileStep, rankStep))
    return false;
  // If White cannot take the slider, any move off the line will do. Otherwise one is needed after
  // which the slider can no longer be captured.
  if (!position.CanWhiteTakeOnSquare(slider)) return true;
  TMove moves[SIDE_MOVE_LIST_SIZE];
  const uint8_t count = position.ListBlackFigureMovesOffLine(FileOf(figure), RankOf(figure), fileStep, rankStep, moves);
  for (int i = 0; i < count; ++i)
    if (!position.CanWhiteCaptureOnSquareAfterMove(slider, moves[i])) return true;
  return false;
}

// A yes needs one capture that meets both threats: the forked figure takes the pawn itself, or it
// is covered once the pawn has been taken.
bool CanTakeThreateningPawn(TChessboard& position, int figure, int pawn) {
  const int file = FileOf(pawn), rank = RankOf(pawn);
  uint8_t attackers[MAX_SAFE_CAPTURERS];
  if (position.IsSquareAttackedByUnpinnedWhitePawn(file, rank) ||
      position.ListWhiteAttackersOfSquare<NoKing, SkipPinned, NoXRay>(file, rank, attackers))
    return false;
  // A white king beside the pawn can take back unless the capturer is supported, so Black needs
  // two attackers: one to take and one to cover.
  if (SquareDistance(position.m_WhiteKing.Square(), pawn) <= 1 &&
      position.ListBlackAttackersOfSquare<King, MarkPinned, XRay>(file, rank, attackers) <= 1)
    return false;
  TMove captures[SIDE_MOVE_LIST_SIZE];
  const uint8_t count = position.GenerateBlackCapturesOfSquare(pawn, captures);
  for (int i = 0; i < count; ++i)
    if (captures[i].m_From == figure ||
        position.IsSquareAttackedByBlackAfterMove(FileOf(figure), RankOf(figure), captures[i]))
      return true;
  return false;
}

// The white king is lifted because it leaves its square when it takes the figure. With the king on
// e4 and the figure on e3, a rook arriving on e8 guards e3 through e4, provided the rest of the
// file is empty.
bool HasSafeMoveDefendingAgainstKing(TChessboard& position, int figure) {
  TMove moves[SIDE_MOVE_LIST_SIZE];
  const uint8_t count = position.GenerateAllBlackMoves(moves);
  for (int i = 0; i < count; ++i)
    if (IsBlackMoveLandingSafe(position, moves[i]) &&
        position.DoesBlackMoveAttackSquareWithFigureLifted(figure, moves[i], position.m_WhiteKing.Square()))
      return true;
  return false;
}

}  // namespace

uint8_t TChessboard::GenerateBlackCapturesOfSquare(int square, TMove* pMoves) {
  if (!IsWhite(m_Board[square])) return 0;
  TMove moves[SIDE_MOVE_LIST_SIZE];
  const uint8_t legal = GenerateLegalBlackMoves(moves);
  uint8_t count = 0;
  for (int i = 0; i < legal; ++i)
    if (moves[i].m_To == square && moves[i].m_From != square) pMoves[count++] = moves[i];
  return count;
}

uint8_t TChessboard::ListBlackMovesCoveringEachOther(int first, int second, TMove* pMoves) {
  uint8_t count = 0;
  for (const auto& [mover, covered] : {std::pair{first, second}, std::pair{second, first}}) {
    // A promotion target never holds a black figure, so with one in the pair only the other
    // target's moves are listed.
    if (!IsBlack(m_Board[mover])) continue;
    TMove moves[SIDE_MOVE_LIST_SIZE];
    const uint8_t generated = FilterLegalBlackMoves(moves, GenerateBlackFigureMoves(mover, moves));
    for (int i = 0; i < generated; ++i)
      if (DoesBlackMoveAttackSquare(covered, moves[i])) pMoves[count++] = moves[i];
  }
  return count;
}

// What a black move attacks afterwards, judged on the board before it.

bool TChessboard::DoesBlackMoveAttackSquareWithFigureLifted(int target, const TMove& move, int lifted) {
  TLiftedFigure figure(*this, static_cast<TSquare>(lifted));
  return DoesBlackMoveAttackSquare(target, move);
}

// The board is not changed, so the mover still stands on its old square. A line figure backing
// straight away from the target is blocked by itself and gets a no.
bool TChessboard::DoesBlackMoveAttackSquare(int target, const TMove& move) const {
  const int to = move.m_To;
  const uint8_t kind = KindOf(m_Board[move.m_From]);
  if (to == target && kind != PAWN) return false;
  switch (kind) {
    case KING:
      return SquareDistance(to, target) == 1;
    case PAWN:
      // Black pawns strike one rank down: a pawn arriving on e5, rank 4, attacks d4 and f4 on rank
      // 3.
      return RankOf(to) == RankOf(target) + 1 && FileDistance(to, target) == 1;
    case BISHOP:
      return (ShareDiagonal(to, target) && IsPathEmpty(to, target)) || DoesBlackMoveUncoverLineToSquare(move, target);
    case ROOK:
      return (ShareRankOrFile(to, target) && IsPathEmpty(to, target)) || DoesBlackMoveUncoverLineToSquare(move, target);
    case QUEEN:
      return ShareLine(to, target) && IsPathEmpty(to, target);
    case KNIGHT:
      return IsKnightJump(to, target) || DoesBlackMoveUncoverLineToSquare(move, target);
    default:
      return false;
  }
}

bool TChessboard::DoesBlackMoveUncoverLineToSquare(const TMove& move, int target) const {
  const int from = move.m_From;
  const uint8_t kind = KindOf(m_Board[from]);
  if (kind == QUEEN || from == target || !ShareLine(from, target) || !IsPathEmpty(from, target)) return false;
  const bool straight = ShareRankOrFile(from, target);
  // A bishop opens only straight lines and a rook only diagonals, wherever it goes.
  if ((kind == BISHOP && !straight) || (kind == ROOK && straight)) return false;
  const int fileStep = Sign(FileOf(from) - FileOf(target)), rankStep = Sign(RankOf(from) - RankOf(target));
  const TSquare behind = straight ? FindBlackRookOrQueenOnRay(FileOf(from), RankOf(from), fileStep, rankStep)
                                  : FindBlackBishopOrQueenOnRay(FileOf(from), RankOf(from), fileStep, rankStep);
  if (behind == NO_SQUARE) return false;
  if (kind == BISHOP || kind == ROOK) return true;
  // The other figures uncover nothing while they stay on the line.
  return !IsAlongLine(target, from, FileOf(move.m_To) - FileOf(from), RankOf(move.m_To) - RankOf(from));
}

// The black officers that control the centre.

uint8_t TChessboard::ListBlackOfficersControllingCentre(uint8_t* pSquares) const {
  if (!m_aFigureCounts[FC_BLACK_KNIGHTS] && !m_aFigureCounts[FC_BLACK_BISHOPS] && !m_aFigureCounts[FC_BLACK_ROOKS] &&
      !m_aFigureCounts[FC_BLACK_QUEENS])
    return 0;
  uint8_t count = 0;
  for (int square = 0; square < 64; ++square)
    if (IsBlackOfficer(m_Board[square]) && DoesBlackOfficerControlCentre(*this, square))
      pSquares[count++] = uint8_t(square);
  return count;
}

// The en-passant test's last term.

bool TChessboard::ReturnTrue() { return true; }

namespace {

bool DoesBlackOfficerControlCentre(const TChessboard& position, int square) {
  static constexpr uint8_t kRookCornersOfRingOne[4] = {18, 21, 42, 45};  // c3, f3, c6, f6
  static constexpr uint8_t kCentre[4] = {28, 36, 27, 35};                // e4, e5, d4, d5
  const TFigureCode figure = position.m_Board[square];
  const int file = FileOf(square), rank = RankOf(square), ring = CentreRing(square);
  // A rook on c3 looks along the c-file and the third rank and misses all four centre squares; the
  // other three corners are alike. Any other officer this close counts without a look at its
  // lines.
  if (ring <= 1)
    return figure != BLACK_ROOK || std::find(std::begin(kRookCornersOfRingOne), std::end(kRookCornersOfRingOne),
                                             square) == std::end(kRookCornersOfRingOne);
  switch (figure) {
    case BLACK_BISHOP:
    case BLACK_QUEEN:
      for (int centre : kCentre)
        if (position.IsSquareAttackedByFigureAt(centre, square)) return true;
      return false;
    case BLACK_KNIGHT:
      // The squares left out are b2, g2, b7 and g7. A knight on b2 reaches only d1, d3, a4 and c4,
      // while one on b3 reaches d4. From the edge no jump gets to the centre.
      return ring == 2 && square != 9 && square != 14 && square != 49 && square != 54;
    case BLACK_ROOK: {
      // Along its file from the first two or last two ranks, or along its
      // rank from the two outer files, into the centre.
      if (file == 3 || file == 4) {
        // Ranks 2 and 5 on these files were already answered by the ring test. For a rook on d1
        // only d2 and d3 must be empty; what stands on d4 does not matter.
        if (rank <= 1) return position.IsPathEmpty(square, MakeSquare(file, 3));
        if (rank >= 6) return position.IsPathEmpty(square, MakeSquare(file, 4));
      }
      if (rank == 3 || rank == 4) {
        if (file <= 1) return position.IsPathEmpty(square, MakeSquare(3, rank));
        if (file >= 6) return position.IsPathEmpty(square, MakeSquare(4, rank));
      }
      return false;
    }
    default:
      return false;
  }
}

}  // namespace
