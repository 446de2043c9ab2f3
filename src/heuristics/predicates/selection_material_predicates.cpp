// Material and position predicates of the special-heuristics selection:
// whether White's officers are few, whether the position is a white pawn
// ending, a black officer en prise, a mate behind Black's advanced pawn, the
// black king wedged by pawns or a bishop, White's quiet mate threat, White's
// officers with a decisive move, and the removal of squares from the
// SH_DONTLETFIGUREUNBLOCK list.

#include "board/chessboard.h"
#include "board/record/figure_guards.h"
#include "board/record/material_counts.h"
#include "board/record/search_data.h"
#include "board/squares/bitboards.h"
#include "board/squares/geometry.h"

bool TChessboard::HasFewWhiteOfficers() const {
  const uint8_t* counts = m_aFigureCounts;
  const int officers = CountOfficers(counts, WHITE);
  if (officers <= 1) return true;
  const bool bPawns = counts[FC_WHITE_PAWNS] + counts[FC_BLACK_PAWNS] > 0;
  if (officers == 2 && (counts[FC_WHITE_BISHOPS] == 2 || !bPawns)) return true;
  const bool bWhiteHeavy = counts[FC_WHITE_QUEENS] + counts[FC_WHITE_ROOKS] > 0;
  // Minor pieces against a black army that stays away from its king.
  if (!bWhiteHeavy && CountOfficers(counts, BLACK) >= 3 && CountBlackFiguresInBlackKingBox() <= 3 &&
      CountWhitePawnsNearBlackKing() <= 2)
    return true;
  if (!bPawns && counts[FC_BLACK_BISHOPS] + counts[FC_BLACK_KNIGHTS] == 0 && !bWhiteHeavy)
    return counts[FC_WHITE_BISHOPS] + counts[FC_WHITE_KNIGHTS] <= 3;
  return false;
}

bool TChessboard::IsWhitePawnEnding() const {
  const uint8_t* counts = m_aFigureCounts;
  if (counts[FC_WHITE_QUEENS] || counts[FC_WHITE_ROOKS] || counts[FC_WHITE_BISHOPS] + counts[FC_WHITE_KNIGHTS] > 1 ||
      !counts[FC_WHITE_PAWNS])
    return false;
  const int king = m_BlackKing.Square();
  const int beside = CountSquares(g_abbKingAttacks[king] & FiguresOf(BLACK));
  return IsCornerSquare(king) ? beside == 0 : beside <= 1;
}

void TChessboard::RemoveSquaresFromBlockedFiguresList(std::optional<std::pair<TSquare, TSquare>> squares) {
  if (!(m_SpecialHeuristics & SH_DONTLETFIGUREUNBLOCK)) return;
  TSearchData& data = *m_pSearchData;
  if (!squares) {
    if (!(m_SpecialHeuristics & SH_SEASNAKE)) return;
    const TSquareSet& snake = data.m_SeaSnakeSquares;
    squares = std::pair{snake.m_nCount > 0 ? snake.m_aSquares[0] : NO_SQUARE,
                        snake.m_nCount > 1 ? snake.m_aSquares[1] : NO_SQUARE};
  }
  for (uint8_t i = 0; i < data.m_nDLFUSquares;) {
    const TSquare listed = m_aDLFUSquares[i];
    if (listed != NO_SQUARE && (listed == squares->first || listed == squares->second))
      RemoveDLFUSquareAt(i);
    else
      ++i;
  }
  if (data.m_nDLFUSquares == 0) m_SpecialHeuristics &= ~SH_DONTLETFIGUREUNBLOCK;
}

// A black officer White wins.

namespace {

bool IsBlackOfficerAt(const TChessboard& position, int square) {
  const TFigureCode code = position.m_Board[square];
  return IsBlack(code) && IsOfficerKind(KindOf(code));
}

// Fewer than two defenders, a single one only when it is the king or cannot
// take back at once, and more white attackers than defenders.
bool IsOutnumberedOnSquare(const TChessboard& position, int file, int rank) {
  uint8_t defenders[16], attackers[16];
  const uint8_t nDefenders = position.ListBlackAttackersOfSquare<King, MarkPinned, XRay>(file, rank, defenders);
  if (nDefenders >= 2) return false;
  if (nDefenders == 1) {
    const TSquare defender = TSquare(defenders[0] & ~(ATTACKER_PINNED | ATTACKER_XRAY));
    if (IsUnmarkedAttacker(defenders[0]) && position.m_Board[defender] != BLACK_KING) return false;
  }
  return position.ListWhiteAttackersOfSquare<King, MarkPinned, XRay>(file, rank, attackers) > nDefenders;
}

bool IsAttackedOfficerLost(const TChessboard& position, int square) {
  const int file = FileOf(square), rank = RankOf(square);
  if (SquareDistance(square, position.m_WhiteKing.Square()) != 1)
    return position.IsSquareAttackedByWhite(file, rank);
  // Beside the white king: the king takes it unless Black covers it.
  uint8_t attacker = 0;
  return !position.IsSquareAttackedByBlack(file, rank) ||
         position.FindWhiteAttackerOfSquare<NoKing, MarkPinned>(file, rank, attacker);
}

}  // namespace

bool TChessboard::IsBlackOfficerEnPrise(bool bByCount) const {
  for (int square = 0; square < 64; ++square) {
    if (!IsBlackOfficerAt(*this, square)) continue;
    if (bByCount ? IsOutnumberedOnSquare(*this, FileOf(square), RankOf(square)) : IsAttackedOfficerLost(*this, square))
      return true;
  }
  return false;
}

// White's mate without Black's advanced pawn.

bool TChessboard::DoesWhiteMateWithoutAdvancedBlackPawn() {
  if (m_nMoves <= 13) return false;
  const TBitboard pawns = FiguresWithBits(BLACK, PAWN);
  if (!pawns) return false;
  const int pawn = LowestSquare(pawns);
  if (RankOf(pawn) != 1 || SquareDistance(pawn, m_BlackKing.Square()) <= 2) return false;
  if (CountSquares(pawns & RankSquares(1)) > 1) return false;
  // The whole record comes back, the word and the derived fields with it.
  const TChessboardRestorer restorer(this);
  SetSquare(pawn, EMPTY);
  return TryRecalculateFromSquares(false) && m_BlackKingChecker == CHECKER_NONE && FindMateWithShortcutBelow5Plies();
}

// The black king wedged.

namespace {

bool HoldsAt(const TChessboard& position, int file, int rank, TFigureCode code) {
  return IsOnBoard(file, rank) && position.m_Board[MakeSquare(file, rank)] == code;
}

// Pawns close the king in front and on both sides, the white king holds
// the square behind the front pawn, and the king's own pawns block its
// diagonals up the board with none of them in front of it on its file. The
// wedge also stands on files b and g: the outer file beyond the edge holds
// no pawn to spoil it.
bool IsKingInPawnWedge(const TChessboard& position) {
  const int file = position.m_BlackKing.m_File, rank = position.m_BlackKing.m_Rank;
  if (rank < 2 || rank > 5 || file < 1 || file > 6) return false;
  if (!HoldsAt(position, file, rank - 1, WHITE_PAWN) || !HoldsAt(position, file - 1, rank, WHITE_PAWN) ||
      !HoldsAt(position, file + 1, rank, WHITE_PAWN))
    return false;
  if (position.m_WhiteKing.m_File != file || position.m_WhiteKing.m_Rank != rank - 2) return false;
  if (!HoldsAt(position, file - 1, rank + 1, BLACK_PAWN) || !HoldsAt(position, file + 1, rank + 1, BLACK_PAWN))
    return false;
  for (int above = rank + 1; above <= 6; ++above)
    if (HoldsAt(position, file, above, BLACK_PAWN)) return false;
  return true;
}

// A white bishop beside the king on its rank or file with a black pawn or the
// edge on the far side; the last of left, right, below, above.
TSquare FindWedgingBishop(const TChessboard& position) {
  const int file = position.m_BlackKing.m_File, rank = position.m_BlackKing.m_Rank;
  constexpr int kSides[4][2] = {{-1, 0}, {+1, 0}, {0, -1}, {0, +1}};
  TSquare bishop = NO_SQUARE;
  for (const auto& side : kSides) {
    const int df = side[0], dr = side[1];
    if (!HoldsAt(position, file + df, rank + dr, WHITE_BISHOP)) continue;
    if (!IsOnBoard(file - df, rank - dr) || HoldsAt(position, file - df, rank - dr, BLACK_PAWN))
      bishop = TSquare(MakeSquare(file + df, rank + dr));
  }
  return bishop;
}

bool IsKingWedgedByBishop(TChessboard& position) {
  const TSquare bishop = FindWedgingBishop(position);
  if (bishop == NO_SQUARE || SquareDistance(bishop, position.m_WhiteKing.Square()) != 1) return false;
  const int file = FileOf(bishop), rank = RankOf(bishop);
  bool covered;
  {
    TEmptiedSquare liftedKing(position, position.m_BlackKing.Square());
    covered = position.IsSquareAttackedByWhiteByRays(file, rank);
  }
  if (!covered) return false;
  const uint8_t checker = position.m_BlackKingChecker;
  if (checker != CHECKER_NONE && checker != bishop) return true;
  uint8_t attacker = 0;
  return !position.FindBlackAttackerOfSquare<NoKing, SkipPinned>(file, rank, attacker);
}

}  // namespace

uint8_t TChessboard::IsBlackKingWedged() { return IsKingInPawnWedge(*this) || IsKingWedgedByBishop(*this); }

// White's quiet mate threat.

bool TChessboard::HasWhiteQuietMateThreat() {
  TMove moves[SIDE_MOVE_LIST_SIZE];
  const uint8_t count = GenerateWhiteMoveList(*this, moves);
  for (int i = 0; i < count; ++i) {
    TChessboard& child = CopyToChildSlot(*this);
    if (child.MakeWhiteMove(moves[i]) == MM_NOTMADE || child.m_BlackKingChecker != CHECKER_NONE) continue;
    if (child.HasBlackKingFlightSquareFrom(child.m_BlackKing.m_File, child.m_BlackKing.m_Rank)) continue;
    if (child.IsSquareAttackedByBlack(FileOf(moves[i].m_To), RankOf(moves[i].m_To))) continue;
    if (child.HasWhiteMateInOneAfterBlackPass()) return true;
  }
  return false;
}

// White's officers with a decisive move.

uint8_t TChessboard::CountWhiteOfficersWithDecisiveMove(uint8_t) {
  TSquare spared = NO_SQUARE;
  if (m_SpecialHeuristics & SH_KEYWHITEFIGURE) {
    TSquareAndFlag pinning{NO_SQUARE, 0};
    spared = FindWhiteSliderPinningOnKeyLine(pinning).m_Square;
  }
  const uint16_t depth = m_nMoves <= 1 ? 0 : 2;
  uint8_t count = 0;
  for (int square = 0; square < 64 && count < 255; ++square) {
    const TFigureCode code = m_Board[square];
    if (!IsWhite(code) || !IsOfficerKind(KindOf(code)) || square == spared) continue;
    TMove moves[MAX_FIGURE_MOVES];
    const uint8_t n = GenerateWhiteFigureMoves(square, moves);
    for (int i = 0; i < n; ++i) {
      TChessboard& child = CopyToChildSlot(*this);
      if (child.MakeWhiteMove(moves[i]) == MM_NOTMADE || child.HasBlackReplyAvoidingQuickMate(depth)) continue;
      ++count;
      break;
    }
  }
  return count;
}
