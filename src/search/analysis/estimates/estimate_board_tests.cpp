// Small board tests of the estimate rules: White's attacks around the black
// king, pins by a white line piece, the black king's edge line, the listed
// blocked figures, and a few square and line tests.

#include <algorithm>

#include "board/chessboard.h"
#include "board/record/material_counts.h"
#include "board/record/search_data.h"
#include "board/squares/geometry.h"
#include "search/analysis/estimates/estimate_pass.h"

namespace {

// Edge code meaning that the black king has no edge line; the distance test answers -1 for it
// instead of yes or no.
constexpr uint8_t NO_EDGE_LINE = 255;
// Ranks run from 0 to 7, so 6 is the seventh rank and SEVENTH_RANK + 1 the promotion rank.
constexpr int SEVENTH_RANK = 6;

// Adds up the attacker counts of the neighbouring squares, so a figure that attacks three of them
// counts three times. The attackers buffer is refilled for each square and only the count is used.
// The template arguments choose how the king, pinned figures and figures behind others are
// treated.
template <TAttackerKing K, TAttackerPins P, TAttackerXRay X>
uint8_t SumWhiteAttackersAroundBlackKing(const TChessboard& position) {
  const int file = position.m_BlackKing.m_File, rank = position.m_BlackKing.m_Rank;
  uint8_t sum = 0;
  for (const auto& step : g_abKingSteps) {
    const int f = file + step[0], r = rank + step[1];
    if (!IsOnBoard(f, r)) continue;
    uint8_t attackers[MAX_SAFE_CAPTURERS];
    sum += position.ListWhiteAttackersOfSquare<K, P, X>(f, r, attackers);
  }
  return sum;
}

// The edge line's distance test: the king's edge by its code, the square
// measured along that edge (by rank for a file edge, by file for a rank edge).
int8_t IsSquareAlongKingEdgeAtLeast(const TChessboard& position, int square, int distance) {
  // The result has three values: -1 without an edge line, else 0 or 1. Compare it with a number,
  // because -1 would pass as true in a plain condition.
  const uint8_t edge = position.GetBlackKingEdgeCode();
  if (edge == NO_EDGE_LINE) return -1;
  // An odd code stands for a file edge, an even one for a rank edge. With the king on e8 and an
  // even code, c3 lies |2 - 4| = 2 away, so a distance of 2 gives 1 and a distance of 3 gives 0.
  const bool bFileEdge = edge & 1;
  const int along = bFileEdge ? LineDistance(RankOf(square), position.m_BlackKing.m_Rank)
                              : LineDistance(FileOf(square), position.m_BlackKing.m_File);
  return along >= distance;
}

}  // namespace

// Leaves out pinned attackers and looks through figures on a line. Rule 37 compares this count on
// the child with the zone count stored in the pass.
uint8_t TChessboard::CountUnpinnedWhiteAttackersAroundBlackKing() const {
  return SumWhiteAttackersAroundBlackKing<King, SkipPinned, XRay>(*this);
}

uint8_t TChessboard::CountWhiteAttackersAroundBlackKing() const {
  return SumWhiteAttackersAroundBlackKing<King, MarkPinned, NoXRay>(*this);
}

bool TChessboard::AreCommonNeighboursGuardedByWhite(int fileA, int rankA, int fileB, int rankB) const {
  // The bounds cut out the squares next to both given squares: files 2 and 4 leave file 3, files 2
  // and 3 leave both. For squares three or more apart the range is empty and the answer is true,
  // so the caller has to check the distance first.
  for (int file = std::max(fileA, fileB) - 1; file <= std::min(fileA, fileB) + 1; ++file)
    for (int rank = std::max(rankA, rankB) - 1; rank <= std::min(rankA, rankB) + 1; ++rank) {
      // For adjacent squares the two squares themselves fall inside the range and must be left
      // out.
      if (!IsOnBoard(file, rank) || (file == fileA && rank == rankA) || (file == fileB && rank == rankB)) continue;
      uint8_t attacker;
      if (!FindWhiteAttackerOfSquare<King, MarkPinned>(file, rank, attacker)) return false;
    }
  return true;
}

// Walks from the white piece towards the king, takes the first figure met and then requires the
// rest of the way to be empty. Zero means no pin; it cannot be mistaken for a1, because a pinned
// figure stands strictly between two squares and a corner never does. Example: rook a5 (32), king
// e5 (36), knight c5 gives 34.
TSquare TChessboard::FindBlackFigurePinnedByPieceOn(int square) const {
  const TFigureCode piece = m_Board[square];
  const int king = m_BlackKing.Square();
  if (!IsWhite(piece) || square == king) return 0;
  const bool bStraight = ShareRankOrFile(square, king), bDiagonal = ShareDiagonal(square, king);
  // The kind of line must suit the piece: a rook on the king's diagonal or a bishop on its file
  // pins nothing.
  if (!(bStraight && IsRookOrQueenOf(WHITE, piece)) && !(bDiagonal && IsBishopOrQueenOf(WHITE, piece))) return 0;
  const int step = StepTowards(square, king);
  int figure = square + step;
  while (figure != king && m_Board[figure] == EMPTY) figure += step;
  // Reaching the king means the line is open, and a white figure met first blocks it; neither is a
  // pin.
  if (figure == king || !IsBlack(m_Board[figure])) return 0;
  const uint8_t kind = KindOf(m_Board[figure]);
  // A line piece moving along the pin line keeps its moves.
  const bool bMovesAlong = bStraight ? (kind & ROOK) : (kind & BISHOP);
  if (kind == PAWN || bMovesAlong) return 0;
  // A second figure before the king would still shield it, so the first one is free to leave.
  for (int between = figure + step; between != king; between += step)
    if (m_Board[between] != EMPTY) return 0;
  return TSquare(figure);
}

int8_t TChessboard::IsSquareOffKingEdgeLine(int square) const { return IsSquareAlongKingEdgeAtLeast(*this, square, 2); }
int8_t TChessboard::IsSquareFarFromKingEdgeLine(int square) const {
  return IsSquareAlongKingEdgeAtLeast(*this, square, 3);
}

// Returns the pawn's square when an unpinned black pawn is the one attacker of the square, king
// and x-ray attackers counted, and no black figure covers that pawn. Zero can serve as "none"
// since no pawn stands on a1.
TSquare TChessboard::GetUndefendedSolePawnDefender(int square) const {
  if (square >= 64) return 0;
  uint8_t attackers[MAX_SAFE_CAPTURERS];
  if (ListBlackAttackersOfSquare<King, SkipPinned, XRay>(FileOf(square), RankOf(square), attackers) != 1) return 0;
  // The low six bits hold the square; the upper ones must be masked off before the entry can index
  // the board.
  const int pawn = attackers[0] & 0x3f;
  if (m_Board[pawn] != BLACK_PAWN || IsSquareAttackedByBlack(FileOf(pawn), RankOf(pawn))) return 0;
  return TSquare(pawn);
}

// Looks at the king's file and its neighbours for a white pawn one step from promotion with an
// empty square in front. Promotion by capture is not considered.
bool TChessboard::HasFreeWhitePawnNearBlackKingFile() const {
  for (int file = m_BlackKing.m_File - 1; file <= m_BlackKing.m_File + 1; ++file)
    if (file >= 0 && file < 8 && m_Board[MakeSquare(file, SEVENTH_RANK)] == WHITE_PAWN &&
        m_Board[MakeSquare(file, SEVENTH_RANK + 1)] == EMPTY)
      return true;
  return false;
}

// Entries of 64 or more are empty slots. Distance 0 counts too, so a listed square itself
// qualifies.
bool TChessboard::IsSquareNextToBlockedFigureSquare(int square) const {
  if (m_pSearchData->m_bDLFUDynamicPending) return false;
  return std::any_of(std::begin(m_aDLFUSquares), std::end(m_aDLFUSquares),
                     [&](uint8_t listed) { return listed < 64 && SquareDistance(listed, square) <= 1; });
}

bool TChessboard::IsLastFreeBlackOfficerRookNextToKing() const {
  const int listed = int(std::count_if(std::begin(m_aDLFUSquares), std::end(m_aDLFUSquares),
                                       [](uint8_t square) { return square < 64; }));
  // One officer more than there are listed squares leaves exactly one free officer, provided that
  // each listed square holds a different black officer. The scan below finds that one, and its
  // kind and distance decide.
  if (CountOfficers(m_aFigureCounts, BLACK) != listed + 1) return false;
  const int king = m_BlackKing.Square();
  for (int square = 0; square < 64; ++square) {
    const TFigureCode code = m_Board[square];
    if (!IsBlack(code) || !IsOfficerKind(KindOf(code))) continue;
    if (std::find(std::begin(m_aDLFUSquares), std::end(m_aDLFUSquares), square) != std::end(m_aDLFUSquares)) continue;
    return code == BLACK_ROOK && SquareDistance(square, king) == 1;
  }
  return false;
}

bool TChessboard::IsSameColouredBishopsOnly() const {
  const uint8_t* counts = m_aFigureCounts;
  // White may have bishops and a king, Black pawns and a king. The bare-king test below only has
  // to rule out the pawns as well.
  if (CountOfficers(counts, BLACK) || counts[FC_WHITE_QUEENS] || counts[FC_WHITE_ROOKS] || counts[FC_WHITE_KNIGHTS] ||
      counts[FC_WHITE_PAWNS] || !counts[FC_WHITE_BISHOPS])
    return false;
  // -1 means no bishop seen yet, so the first one sets the colour the others must match.
  int colour = -1;
  for (int square = 0; square < 64; ++square)
    if (m_Board[square] == WHITE_BISHOP) {
      if (colour >= 0 && SquareColour(square) != colour) return false;
      colour = SquareColour(square);
    }
  return true;
}

bool TChessboard::HasOnlySameColouredBishopsAgainstBareKing() const {
  return IsSameColouredBishopsOnly() && m_aFigureCounts[FC_BLACK_PAWNS] == 0;
}

bool TChessboard::IsLineClearFromMoveTarget(const TMove& move, int square) const {
  const int target = move.m_To;
  // The shared line is required: without it the step would miss the end square and the walk would
  // leave the board.
  if (target == square || !ShareLine(target, square)) return false;
  const int step = StepTowards(target, square);
  for (int between = target + step; between != square; between += step)
    if (m_Board[between] != EMPTY) return false;
  return true;
}

bool TChessboard::CanBlackWinLastMovedFigureWithin(int plies) {
  const TMove& move = m_LastMove;
  // The parent board must have had a figure on the target square, so the test applies after a
  // capture. A pawn taken in passing does not count, as its capture ends on an empty square.
  if (move.IsPass() || !m_pParent || m_pParent->m_Board[move.m_To] == EMPTY) return false;
  if (SquareDistance(move.m_To, m_BlackKing.Square()) > 3) return false;
  return CanBlackWinFigureWithinPlies(move.m_To, plies);
}

// The square only selects the diagonal; the scan starts at the first rank, not at the square. h8
// selects a1-h8, and any square with unequal file and rank selects h1-a8.
TSquare GetFirstBlackFigureOnLongDiagonal(const TFigureCode* squares, int square) {
  const bool bRising = FileOf(square) == RankOf(square);
  // a1-h8 from a1 upward, else h1-a8 from h1 upward.
  for (int i = 0; i < 8; ++i) {
    const int along = bRising ? MakeSquare(i, i) : MakeSquare(7 - i, i);
    if (IsBlack(squares[along])) return TSquare(along);
  }
  return NO_SQUARE;
}

// Checks Black cannot answer by taking the checker.

namespace {

// Black in check takes the checking figure (in double check the one that
// has just moved), also in passing a pawn that checks after its double step.
bool CanBlackTakeChecker(TChessboard& child) {
  const TSquare checker = child.GetWhiteCheckerSquare();
  if (checker >= 64) return false;
  const bool bPawnChecker = child.m_Board[checker] == WHITE_PAWN;
  TMove evasions[SIDE_MOVE_LIST_SIZE];
  const uint8_t count = child.GenerateBlackCheckEvasions(evasions);
  for (uint8_t i = 0; i < count; ++i) {
    TMove evasion = evasions[i];
    // A capture in passing ends one rank below the checking pawn: black d4 takes e4 (28) by
    // landing on e3 (20), and 20 + 8 = 28. The target must be empty, otherwise it is an ordinary
    // capture of something else.
    const bool bInPassing = bPawnChecker && child.m_Board[evasion.m_From] == BLACK_PAWN &&
                            evasion.m_To + 8 == checker && child.m_Board[evasion.m_To] == EMPTY;
    if (evasion.m_To != checker && !bInPassing) continue;
    // Making the evasion on the next ply weeds out the illegal ones and leaves child unchanged for
    // the next try.
    if (child.CopyToNextPly().MakeBlackMove(evasion, false) != MM_NOTMADE) return true;
  }
  return false;
}

}  // namespace

bool TChessboard::HasSafeCheckInPresetList() {
  const TSearchData& data = *m_pSearchData;
  for (uint8_t i = 0; i < data.m_nRootCandidates; ++i) {
    TMove move = data.m_pRootCandidates[i];
    if (move.IsPass()) continue;
    TChessboard& child = CopyToNextPly();
    // A candidate counts only if it was made with the plain result MM_MADE and leaves the black
    // king in check.
    if (child.MakeWhiteMove(move) != MM_MADE || child.m_BlackKingChecker == CHECKER_NONE) continue;
    if (!CanBlackTakeChecker(child)) return true;
  }
  return false;
}

bool TChessboard::CanWhiteTakeWithCheckSafely(int square) {
  TMove moves[MAX_SIDE_MOVES];
  const uint8_t count = GenerateWhiteMovesOntoSquare(TSquare(square), moves);
  for (uint8_t i = 0; i < count; ++i) {
    TChessboard& child = CopyToNextPly();
    if (child.MakeWhiteMove(moves[i]) != MM_MADE || child.m_BlackKingChecker == CHECKER_NONE) continue;
    // Only captures on the target square are asked for. If the check is a discovered one, taking
    // the figure that gives it is not looked at here.
    if (!child.CanBlackTakeOn(FileOf(square), RankOf(square))) return true;
  }
  return false;
}

// Short mates: within five and seven plies, and after every black reply.

bool TChessboard::HasWhiteMateWithinFivePlies() { return FindForcedMateInMoves(3); }
// A mate in n moves takes 2n - 1 plies, so four moves are seven plies and three moves five.
bool TChessboard::HasWhiteMateWithinSevenPlies() { return FindForcedMateInMoves(4); }

bool TChessboard::DoAllBlackRepliesAllowMateWithinFivePlies() {
  return SweepBlackReplies(*this, [](TChessboard& child, const TMove&) { return child.HasWhiteMateWithinFivePlies(); });
}

// Promotion, rook and pawn-lever tests of the estimate rules.

bool TChessboard::IsPromotionSquareHeld(int square) const {
  if (IsSquareAttackedByOtherWhiteFigure(square, square)) return true;
  // Without white cover, Black must be unable to reach the square at all. The king is tested by
  // distance because the attack test leaves it out.
  return SquareDistance(m_BlackKing.Square(), square) > 1 &&
         !IsSquareAttackedByBlackExceptKing(FileOf(square), RankOf(square));
}

bool TChessboard::FindRookTargetNearBlackKing(int square) {
  const int file = FileOf(square), rank = RankOf(square);
  const int kingFile = m_BlackKing.m_File, kingRank = m_BlackKing.m_Rank;
  if (LineDistance(rank, kingRank) <= 1) return false;
  // The rook heads for the rank next to the king's on its own side. From a1 against a king on e5
  // the drop square is a4. With the ranks closer than two there is no such rank to move to, hence
  // the test above.
  const int dropRank = kingRank > rank ? kingRank - 1 : kingRank + 1;
  const int drop = MakeSquare(file, dropRank);
  // The rook's old square counts as empty for the attack test, since leaving it can open a black
  // line to the drop square.
  if (m_Board[drop] != EMPTY || !IsPathEmpty(square, drop) ||
      IsSquareAttackedByBlackWithSquareEmptied(file, dropRank, square))
    return false;
  // From the drop square along its rank to the first square next to the king.
  const int fileStep = kingFile > file ? 1 : kingFile < file ? -1 : 0;
  if (fileStep == 0) return false;
  // The walk heads for the king's file, so it ends before the edge. King e5, rook dropped on a4:
  // b4 and c4 must be empty, and a black figure on d4 is the target.
  for (int f = file + fileStep;; f += fileStep) {
    const TFigureCode code = m_Board[MakeSquare(f, dropRank)];
    if (LineDistance(f, kingFile) <= 1) return IsBlack(code) && KindOf(code) != KING;
    if (code != EMPTY) return false;
  }
}

bool TChessboard::HasBlackPawnLeverNearWhiteKing() {
  const int kingFile = m_WhiteKing.m_File, kingRank = m_WhiteKing.m_Rank;
  if (kingRank < SEVENTH_RANK) return false;
  // A square beside the white king the pawn attacks from `stop`.
  auto attacksShelter = [&](int stop) {
    for (int fileStep : {-1, 1}) {
      const int f = FileOf(stop) + fileStep, r = RankOf(stop) - 1;
      // A distance of 0 is the king's own square, so a pawn that would give check does not count
      // as a lever by that alone.
      if (!IsOnBoard(f, r) || SquareDistance(f, r, kingFile, kingRank) != 1) continue;
      const TFigureCode code = m_Board[MakeSquare(f, r)];
      if (code == EMPTY || code == WHITE_PAWN) return true;
    }
    return false;
  };
  for (int fileStep : {-1, 1}) {
    const int file = kingFile + fileStep;
    if (file < 0 || file > 7) continue;
    for (int rank = 1; rank < 7; ++rank) {
      const int pawn = MakeSquare(file, rank);
      if (m_Board[pawn] != BLACK_PAWN) continue;
      if (attacksShelter(pawn)) return true;
      // The single step, and the double step from the seventh rank.
      for (int stop = pawn - 8, steps = 1; steps <= (rank == SEVENTH_RANK ? 2 : 1); stop -= 8, ++steps) {
        // A blocked or pinned first step also ends the double step. A pawn on d7 (51) tries 43 and
        // then 35.
        if (m_Board[stop] != EMPTY || IsFigurePinnedForMove<BLACK>(pawn, stop)) break;
        if (attacksShelter(stop)) return true;
      }
    }
  }
  return false;
}
