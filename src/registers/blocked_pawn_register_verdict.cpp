// The precalculated-data verdict without blocked black pawns. A black pawn
// blocked far from its king often plays no part in a mating attack: take such
// pawns off, ask the precalculated data of the smaller position, and when it
// has no mate within the plies left, take the full position to have none
// either. This is a rule, not a proof: a removed pawn can matter, as a
// target whose capture opens a line for White, or as the last black move that
// spares Black a stalemate. The second case is caught by the stalemate test
// below; the first is accepted as the price of the rule.

#include "board/chessboard.h"
#include "board/record/figure_guards.h"
#include "board/record/material_counts.h"
#include "board/record/search_data.h"
#include "board/squares/geometry.h"
#include "registers/global/global_register.h"

namespace {

bool MayReducedPositionAskPrecalculatedData(TChessboard& position);
bool CanBePinnedToBlackKing(const TChessboard& position, int square);

// The first figure beyond the square, away from the king, moves along that
// line: a line piece of the colour whose kind bits match (rook or bishop).
bool IsShieldingLineAgainst(const TChessboard& position, int square, int king, uint8_t colour) {
  if (!ShareLine(square, king) || square == king) return false;
  const int fileStep = Sign(FileOf(square) - FileOf(king)), rankStep = Sign(RankOf(square) - RankOf(king));
  const TSquare first = FirstOccupiedOnRay(position.m_bbOccupied, square, fileStep, rankStep);
  if (first == NO_SQUARE) return false;
  const uint8_t kind = fileStep && rankStep ? BISHOP : ROOK;
  return HasAllBits(position.m_Board[first], colour | kind);
}

// The pawn stays: near its king, on its file or shielding it, or shielding
// the white king from a black line piece.
bool IsBlackPawnPartOfTheFight(const TChessboard& position, int pawn) {
  const int king = position.m_BlackKing.Square();
  if (SquareDistance(pawn, king) <= 2 || FileOf(pawn) == FileOf(king)) return true;
  const bool bSameRank = RankOf(pawn) == RankOf(king);
  if (bSameRank && !IsEdgeLine(FileOf(pawn))) return true;
  if ((bSameRank || ShareDiagonal(pawn, king)) && IsShieldingLineAgainst(position, pawn, king, WHITE)) return true;
  return IsShieldingLineAgainst(position, pawn, position.m_WhiteKing.Square(), BLACK);
}

bool IsCapture(const TChessboard& position) {
  const TMove& last = position.m_LastMove;
  return position.m_pParent && last.m_From != last.m_To && last.m_To < 64 &&
         position.m_pParent->m_Board[last.m_To] != EMPTY;
}

// The process's precalculated data: the mate length in plies of the position
// (0 none, -1 not read: castling or en passant, or no answer), the register
// given back at once.
std::optional<int16_t> ReadPrecalculatedMateLength(TChessboard& position) {
  TGlobalRegisterContainer* container = g_pGlobalRegisterContainer;
  TGlobalRegister* reg = container ? container->GetRegisterOfPosition(position) : nullptr;
  if (!reg) return std::nullopt;
  const int16_t length = position.HasNoCastlingOrEnPassantRights() ? reg->IsMateByIndex(position) : int16_t(-1);
  TGlobalRegister::TouchLastUse(container, reg, false);
  return length;
}

}  // namespace

bool TChessboard::IsNoMateProvenWithoutBlockedBlackPawns() {
  return IsNoMateProvenWithoutBlockedBlackPawns(ReadPrecalculatedMateLength);
}

bool TChessboard::IsNoMateProvenWithoutBlockedBlackPawns(TMateLengthLookup lookup) {
  if (m_aFigureCounts[FC_WHITE_PAWNS] || !m_aFigureCounts[FC_BLACK_PAWNS] ||
      CountOfficers(m_aFigureCounts, WHITE) == m_aFigureCounts[FC_WHITE_KNIGHTS])
    return false;
  bool bFlag = false, bProven = false;
  {
    // The pawns come off this record only for the question.
    TChessboardRestorer restorer(this);
    bool bRemoved = false, bMobileRemoved = false;
    TBitboard removed = 0;
    TBitboard pawns = FiguresWithBits(BLACK, PAWN);
    while (pawns) {
      const int pawn = PopLowestSquare(pawns);
      if (IsBlackPawnPartOfTheFight(*this, pawn)) continue;
      TakeFigureOff(TSquare(pawn));
      bRemoved = true;
      removed |= SquareBit(pawn);
      bMobileRemoved |= pawn >= 8 && m_Board[pawn - 8] == EMPTY && !HasSquare(removed, pawn - 8);
    }
    if (!bRemoved) return false;
    if (MayReducedPositionAskPrecalculatedData(*this)) {
      if (const std::optional<int16_t> length = lookup(*this)) {
        bFlag = true;
        const bool bNoMateInTime = *length == 0 || *length > m_nMoves + 2;
        bProven = bNoMateInTime && !(bMobileRemoved && HasWhiteStalematingMove());
      }
    }
  }
  SetGlobalRegisterFlag(bFlag);
  return bProven;
}

namespace {

// Steps of the precalculated-data verdict: the smaller position may be asked
// (root, capture or promotion, blocked figures); the white move stalemates;
// the black figure on the square can be pinned to its king.
bool MayReducedPositionAskPrecalculatedData(TChessboard& position) {
  const int figures = CountFiguresBesidesKings(position.m_aFigureCounts);
  if (figures == 0) return false;
  if (figures <= 5) return true;
  if (!(position.m_SpecialHeuristics & SH_SINGLEQUEENMATE)) {
    if (position.m_nMoves != position.m_nRootMoves && !IsCapture(position) && position.m_LastMove.PromotedKind() == 0)
      return false;
    bool bBlocked = false;
    if (position.m_nMoves > 7 && CountBlackOfficers(position) > 1 && position.m_aFigureCounts[FC_WHITE_QUEENS] == 1) {
      TLiftedFigure queen(position, TSquare(LowestSquare(position.FiguresWithBits(WHITE, QUEEN))));
      TSquareSet blocked{};
      bBlocked = position.AreBlackFiguresBlocked(blocked) && position.AreWhiteFiguresBlockedByGuardedBlackPawns();
    }
    if (!bBlocked && !position.IsLockedExceptWhiteQueen(1)) return false;
  }
  if (position.m_nMoves == position.m_nRootMoves) return true;
  if (!position.m_aFigureCounts[FC_WHITE_QUEENS]) return false;
  // A capture on a square the single-queen mate keeps as a fixed figure's
  // must have taken a free black pawn.
  const TSearchData& data = *position.m_pSearchData;
  const TSquare captured = position.m_LastMove.m_To;
  return !(IsCapture(position) && data.m_aFigureSquares.Contains(captured) && !data.m_aPawnSquares.Contains(captured));
}

bool IsStalematingWhiteMove(TChessboard& position, const TMove& move) {
  TChessboard& child = CopyToChildSlot(position);
  TMove played = move;
  if (child.MakeWhiteMove(played) != MM_MADE || child.m_BlackKingChecker != CHECKER_NONE) return false;
  // Black's pass is a move.
  if (child.m_OneColorPlayMode != 0) return false;
  TMove replies[SIDE_MOVE_LIST_SIZE];
  return child.FilterLegalBlackMoves(replies, GenerateBlackReplyList(child, replies)) == 0;
}

}  // namespace

bool TChessboard::HasWhiteStalematingMove() {
  TMove moves[SIDE_MOVE_LIST_SIZE];
  const auto anyStalemates = [&](uint8_t count) {
    for (uint8_t i = 0; i < count; ++i)
      if (IsStalematingWhiteMove(*this, moves[i])) return true;
    return false;
  };
  // Black's figures that could still move: neither pinned nor walled in.
  TSquare free[MAX_FIGURES_OF_A_SIDE];
  int freeCount = 0;
  if (CountBlackOfficers(*this) > 0) {
    TBitboard figures = FiguresOf(BLACK) & ~SquareBit(m_BlackKing.Square());
    while (figures) {
      const int square = PopLowestSquare(figures);
      if (!IsBlackFigurePinned(FileOf(square), RankOf(square)) &&
          !IsBlackFigureWalledIn(*this, FileOf(square), RankOf(square)))
        free[freeCount++] = TSquare(square);
    }
  }
  if (freeCount == 0) return anyStalemates(GenerateWhiteMoveList(*this, moves));

  // Take the free figures off, or pin them.
  uint8_t count = 0;
  if (CountBlackOfficers(*this) > 1) {
    for (int square = 0; square < 64; ++square)
      if (IsWhite(m_Board[square])) count += GenerateWhiteFigureCaptures(square, moves + count);
  } else {
    count = m_bFigureListsValid ? GenerateWhiteCapturesOnSquare<TCaptureSource::PieceLists>(moves, free[0])
                                : GenerateWhiteCapturesOnSquare<TCaptureSource::AttackerList>(moves, free[0]);
  }
  if (anyStalemates(count)) return true;
  count = 0;
  for (int i = 0; i < freeCount; ++i)
    if (CanBePinnedToBlackKing(*this, free[i]))
      count = ListWhiteMovesPinningBlackFigure(moves, FileOf(free[i]), RankOf(free[i]));
  return anyStalemates(count);
}

namespace {

bool CanBePinnedToBlackKing(const TChessboard& position, int square) {
  const int king = position.m_BlackKing.Square();
  const TFigureCode figure = position.m_Board[square];
  const bool bStraight = ShareRankOrFile(square, king);
  if (!bStraight && !ShareDiagonal(square, king)) return false;
  const uint8_t kind = bStraight ? ROOK : BISHOP;
  return !HasAllBits(figure, BLACK | kind) && position.FiguresWithBits(WHITE, kind) != 0;
}

}  // namespace

uint8_t TChessboard::ListWhiteMovesPinningBlackFigure(TMove* pMoves, int file, int rank) const {
  const int figure = MakeSquare(file, rank), king = m_BlackKing.Square();
  if (!ShareLine(figure, king) || figure == king || !IsPathEmpty(figure, king)) return 0;
  const bool bStraight = ShareRankOrFile(figure, king);
  const uint8_t kind = bStraight ? ROOK : BISHOP;
  if (HasAllBits(m_Board[figure], BLACK | kind) || !FiguresWithBits(WHITE, kind)) return 0;
  // A pawn on the king's file is stopped by a pin only when it cannot push
  // and a white figure stands where it could take.
  if (m_Board[figure] == BLACK_PAWN && FileOf(figure) == FileOf(king)) {
    if (rank == 0 || m_Board[figure - 8] == EMPTY) return 0;
    const bool bTarget = (file > 0 && IsWhite(m_Board[figure - 9])) || (file < 7 && IsWhite(m_Board[figure - 7]));
    if (!bTarget) return 0;
  }
  const int fileStep = Sign(file - FileOf(king)), rankStep = Sign(rank - RankOf(king));
  const TBitboard pinners = FiguresWithBits(WHITE, kind);
  uint8_t count = 0;
  for (int f = file + fileStep, r = rank + rankStep; IsOnBoard(f, r); f += fileStep, r += rankStep) {
    const int square = MakeSquare(f, r);
    if (m_Board[square] == EMPTY) {
      TBitboard arriving = pinners;
      while (arriving) {
        const int pinner = PopLowestSquare(arriving);
        if (DoesLineFigureReach(pinner, square, m_Board[pinner] & (BISHOP | ROOK)))
          pMoves[count++] = TMove{TSquare(pinner), TSquare(square), 0, 0};
      }
      if (r == 7 && m_Board[square - 8] == WHITE_PAWN)
        for (uint8_t promoted : {QUEEN, kind})
          pMoves[count++] = TMove{TSquare(square - 8), TSquare(square), promoted, 0};
      continue;
    }
    // A white figure stepping off the line uncovers a pinner behind it.
    const TSquare behind = FirstOccupiedOnRay(m_bbOccupied, square, fileStep, rankStep);
    if (IsWhite(m_Board[square]) && behind != NO_SQUARE && HasAllBits(m_Board[behind], WHITE | kind)) {
      TMove steps[MAX_FIGURE_MOVES];
      const uint8_t stepCount = GenerateWhiteFigureMoves(square, steps);
      const TBitboard line = LineThrough(square, king);
      for (uint8_t i = 0; i < stepCount; ++i)
        if (!HasSquare(line, steps[i].m_To)) pMoves[count++] = steps[i];
    }
    break;
  }
  return count;
}
