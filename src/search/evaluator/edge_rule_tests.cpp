// Tests that the king-on-the-edge rules ask of a position: whether a queen
// promotion comes with a threat, whether Black's one defender of an
// eighth-rank square can be removed, whether a single safe check forces a
// short mate, whether a black pawn move is harmless, whether Black's replies
// all run into a short mate, and whether White's capture left Black's
// remaining officers unable to move. Every trial move is played on a ply
// copy; lifted figures go back on every path.

#include "board/record/figure_guards.h"
#include "board/record/material_counts.h"
#include "board/record/search_data.h"
#include "board/squares/geometry.h"

namespace {

bool IsWhiteKingInTimeForPromotionSquare(TChessboard& position, int file, int rank);

// The flight squares of the lifted black king, listed in the search data.
uint8_t ListLiftedBlackKingFlights(TChessboard& position) {
  TLiftedFigure king(position, TSquare(position.m_BlackKing.Square()));
  return position.ListBlackKingFlightSquares();
}

bool IsLineFigure(TFigureCode code) { return KindOf(code) & (ROOK | BISHOP); }

// The white line figure that a move off `from` unmasks against the black
// king: from shares an open line with the king, the move leaves it, and the
// first figure behind from is a white rook or queen (file, rank) or bishop or
// queen (diagonal). NO_SQUARE otherwise.
TSquare FindUnmaskedWhiteLineFigure(const TChessboard& position, const TMove& move) {
  const int king = position.m_BlackKing.Square(), from = move.m_From, to = move.m_To;
  if (!ShareLine(from, king) || !position.IsPathEmpty(from, king)) return NO_SQUARE;
  if (ShareLine(to, king) && StepTowards(to, king) == StepTowards(from, king)) return NO_SQUARE;
  const int df = Sign(FileOf(from) - FileOf(king)), dr = Sign(RankOf(from) - RankOf(king));
  for (int file = FileOf(from) + df, rank = RankOf(from) + dr; IsOnBoard(file, rank); file += df, rank += dr) {
    const TFigureCode code = position.m_Board[MakeSquare(file, rank)];
    if (code == EMPTY) continue;
    const bool bFits = (df == 0 || dr == 0) ? IsRookOrQueenOf(WHITE, code) : IsBishopOrQueenOf(WHITE, code);
    return bFits ? TSquare(MakeSquare(file, rank)) : NO_SQUARE;
  }
  return NO_SQUARE;
}

bool IsEnPassantCapture(const TChessboard& position, const TMove& move) {
  return KindOf(position.m_Board[move.m_From]) == PAWN && FileOf(move.m_From) != FileOf(move.m_To) &&
         position.m_Board[move.m_To] == EMPTY;
}

// After the move: the figure on the square stands next to the black king and
// no other white figure covers it, so the king simply takes it.
bool IsWhiteFigureLooseBesideBlackKing(const TChessboard& after, int square) {
  return SquareDistance(square, after.m_BlackKing.Square()) == 1 &&
         !after.IsSquareAttackedByWhite(FileOf(square), RankOf(square));
}

// The single checker on `checker`, White just having moved: Black takes it
// with the king, with a free figure, or (a pawn's double step) en passant.
bool CanBlackTakeSingleChecker(TChessboard& after, int checker, const TMove& move) {
  const int king = after.m_BlackKing.Square();
  if (SquareDistance(king, checker) == 1) {
    TLiftedFigure lifted(after, TSquare(king));
    if (!after.IsSquareAttackedByWhiteByRays(FileOf(checker), RankOf(checker))) return true;
  }
  uint8_t taker;
  if (after.FindBlackAttackerOfSquare<NoKing, SkipPinned>(FileOf(checker), RankOf(checker), taker)) return true;
  const bool bDoubleStep = after.m_Board[checker] == WHITE_PAWN && checker == move.m_To && RankOf(move.m_From) == 1 &&
                           RankOf(move.m_To) == 3;
  if (!bDoubleStep) return false;
  for (const int side : {-1, +1}) {
    const int file = FileOf(checker) + side;
    if (!IsOnBoard(file, 3) || after.m_Board[MakeSquare(file, 3)] != BLACK_PAWN) continue;
    if (!after.IsBlackEnPassantIllegal(TMove{TSquare(MakeSquare(file, 3)), TSquare(checker - 8), 0, 1})) return true;
  }
  return false;
}

// The figure arriving on `to` (for a promotion the new one) attacks the black
// king from there, lines counted over the squares as they were before the
// move.
bool DoesArrivalAttackBlackKing(const TChessboard& position, const TMove& move) {
  const int king = position.m_BlackKing.Square(), to = move.m_To;
  const uint8_t kind = move.PromotedKind() ? move.PromotedKind() : KindOf(position.m_Board[move.m_From]);
  if (kind == PAWN) return RankOf(king) == RankOf(to) + 1 && FileDistance(king, to) == 1;
  if (kind == KNIGHT) return IsKnightJump(to, king);
  const bool bLine = ((kind & ROOK) && ShareRankOrFile(to, king)) || ((kind & BISHOP) && ShareDiagonal(to, king));
  return bLine && to != king && position.IsPathEmpty(to, king);
}

}  // namespace

// Promotions and the eighth rank.

bool TChessboard::HasWhiteQueenPromotionWithThreat() {
  for (int pawn = 48; pawn < 56; ++pawn) {
    if (m_Board[pawn] != WHITE_PAWN || !IsWhitePawnPromotionSafe(pawn)) continue;
    for (const int side : {0, -1, +1}) {
      const int file = FileOf(pawn) + side;
      if (file < 0 || file > 7) continue;
      const int target = MakeSquare(file, 7);
      const TFigureCode there = m_Board[target];
      if (side == 0 ? there != EMPTY : !IsBlack(there) || KindOf(there) == KING) continue;
      if (CanBlackCaptureOnSquareAfterLiftingFigure(file, 7, pawn)) continue;
      TMove promotion{TSquare(pawn), TSquare(target), QUEEN, 0};
      TChessboard& child = CopyToNextPly();
      if (child.MakeWhiteMove(promotion) != MM_MADE) continue;
      if (child.m_BlackKingChecker != CHECKER_NONE || child.HasWhiteMateInOneAfterBlackPass()) return true;
    }
  }
  return false;
}

bool TChessboard::CanWhiteRemoveDefenderWithSquareEmptied(int file, int rank, int square) {
  TLiftedFigure lifted(*this, TSquare(square));
  return CanWhiteRemoveDefenderOfSquare(file, rank);
}

bool TChessboard::CanWhiteRemoveDefenderOfSquare(int file, int rank) {
  uint8_t defenders[32];
  const uint8_t count = ListBlackAttackersOfSquare<NoKing, SkipPinned, XRay>(file, rank, defenders);
  if (count != 1) return count == 0;
  const int defender = defenders[0] & 63, king = m_WhiteKing.Square();
  const bool bKingTakes = SquareDistance(king, defender) == 1 &&
                          !IsSquareAttackedByBlackWithSquareEmptied(FileOf(defender), RankOf(defender), king);
  if (bKingTakes) return true;
  // Out of check any free figure may take; in check only a capture that
  // also answers the check.
  const uint8_t checker = m_WhiteKingChecker;
  const bool bAnswersCheck = checker == CHECKER_NONE || checker == defender ||
                             (checker != CHECKER_DOUBLE && IsSquareBetween(defender, king, checker));
  uint8_t taker;
  return bAnswersCheck && FindWhiteAttackerOfSquare<NoKing, SkipPinned>(FileOf(defender), RankOf(defender), taker);
}

// Safe checks and the rook check sequence.

namespace {

// Helpers of the edge rules' tests: a check that
// Black cannot simply answer by taking the checker, out of check and as an
// evasion; a free black pawn retakes on the square; the white king reaches
// the black pawn's promotion square on its file within rank + 1 steps.
bool IsSafeWhiteCheck(TChessboard& position, const TMove& move) {
  const TFigureCode moved = position.m_Board[move.m_From];
  const bool bEnPassant = IsEnPassantCapture(position, move);
  const TSquare unmasked =
      bEnPassant ? position.GetDiscoveredCheckerOfPawnMove(move) : FindUnmaskedWhiteLineFigure(position, move);
  const bool bKingStep = KindOf(moved) == KING && FileDistance(move.m_From, move.m_To) <= 1;
  const bool bPawnToEmpty = KindOf(moved) == PAWN && position.m_Board[move.m_To] == EMPTY;
  if (unmasked == NO_SQUARE && (bKingStep || (KindOf(moved) != KING && !bPawnToEmpty))) {
    // A direct check: the checker must stay, and must not unpin onto its king.
    const int king = position.m_WhiteKing.Square();
    const bool bLeavesKingLine = ShareLine(move.m_From, king) &&
                                 !(ShareLine(move.m_To, king) && StepTowards(move.m_To, king) == StepTowards(move.m_From, king));
    if (bLeavesKingLine && position.WouldVacatingSquareExposeWhiteKing(FileOf(move.m_From), RankOf(move.m_From)))
      return false;
    return !position.CanBlackCaptureOnSquareAfterLiftingFigure(FileOf(move.m_To), RankOf(move.m_To), move.m_From);
  }
  TMove played = move;
  TChessboard& after = position.CopyToNextPly();
  if (after.MakeWhiteMove(played) != MM_MADE) return false;
  if (IsWhiteFigureLooseBesideBlackKing(after, move.m_To)) return false;
  const uint8_t checker = after.m_BlackKingChecker;
  if (checker == CHECKER_DOUBLE) return unmasked == NO_SQUARE || !IsWhiteFigureLooseBesideBlackKing(after, unmasked);
  return checker != CHECKER_NONE && !CanBlackTakeSingleChecker(after, checker, move);
}

bool IsSafeWhiteCheckEvasion(TChessboard& position, const TMove& move) {
  const bool bUnmasks = IsEnPassantCapture(position, move) ? position.DoesWhiteMoveDiscoverCheck(move)
                                                           : FindUnmaskedWhiteLineFigure(position, move) != NO_SQUARE;
  if (bUnmasks) {
    TMove played = move;
    TChessboard& after = position.CopyToNextPly();
    return after.MakeWhiteMove(played) == MM_MADE && !IsWhiteFigureLooseBesideBlackKing(after, move.m_To);
  }
  return KindOf(position.m_Board[move.m_From]) != KING &&
         !position.CanBlackCaptureOnSquareAfterLiftingFigure(FileOf(move.m_To), RankOf(move.m_To), move.m_From) &&
         DoesArrivalAttackBlackKing(position, move);
}

}  // namespace

uint8_t TChessboard::CollectWhiteSafeChecks(TMove* pMoves) {
  const bool bInCheck = m_WhiteKingChecker != CHECKER_NONE;
  TMove candidates[MAX_SIDE_MOVES];
  const uint8_t count = bInCheck ? GenerateWhiteCheckEvasions(candidates) : GenerateWhiteCheckingMoves(candidates);
  uint8_t found = 0;
  for (uint8_t i = 0; i < count && found < 2; ++i) {
    const bool bSafe =
        bInCheck ? IsSafeWhiteCheckEvasion(*this, candidates[i]) : IsSafeWhiteCheck(*this, candidates[i]);
    if (bSafe) pMoves[found++] = candidates[i];
  }
  return found;
}

bool TChessboard::FindSingleAnswerSafeCheck(TMove& check) {
  TMove checks[2];
  if (CollectWhiteSafeChecks(checks) != 1) return false;
  TChessboard& after = CopyToNextPly();
  if (after.MakeWhiteMove(checks[0]) != MM_MADE) return false;
  const uint8_t flights = ListLiftedBlackKingFlights(after);
  if (flights > 1) return false;
  // A flight onto a square White just left is no hold at all.
  if (flights == 1 && IsWhite(m_Board[m_pSearchData->m_aBlackKingFlights[0]])) return false;
  const uint8_t checker = after.m_BlackKingChecker;
  if (checker != CHECKER_NONE && checker != CHECKER_DOUBLE && IsLineFigure(after.m_Board[checker])) {
    TMove blocks[MAX_SIDE_MOVES];
    if (flights + after.ListBlackInterpositions(checker, after.m_BlackKing.Square(), blocks) > 1) return false;
  }
  check = checks[0];
  return true;
}

bool TChessboard::HasWhiteRookCheckSequence() {
  TMove check;
  if (!FindSingleAnswerSafeCheck(check)) return false;
  TChessboard& checked = CopyToNextPly();
  if (checked.MakeWhiteMove(check) != MM_MADE) return false;
  // Black's one answer: the king's flight, else a block of the line check.
  TMove answers[MAX_SIDE_MOVES];
  uint8_t count = 0;
  const TSquare king = TSquare(checked.m_BlackKing.Square());
  if (ListLiftedBlackKingFlights(checked) > 0) {
    answers[count++] = TMove{king, m_pSearchData->m_aBlackKingFlights[0], 0, 0};
  } else {
    const uint8_t checker = checked.m_BlackKingChecker;
    if (checker != CHECKER_NONE && checker != CHECKER_DOUBLE && IsLineFigure(checked.m_Board[checker]))
      count = checked.ListBlackInterpositions(checker, king, answers);
  }
  if (count != 1) return false;
  TChessboard& answered = checked.CopyToNextPly();
  if (answered.MakeBlackMove(answers[0], false) != MM_MADE) return false;
  if (ListLiftedBlackKingFlights(answered) >= 2) return false;
  return answered.ProbeMateByChecksOrCapturesInThree();
}

// Black's pawn moves.

namespace {

bool CanBlackPawnRetakeOn(const TChessboard& position, int square) {
  const int file = FileOf(square), rank = RankOf(square);
  if (rank >= 7) return false;
  for (const int side : {-1, +1}) {
    const int from = MakeSquare(file + side, rank + 1);
    if (file + side < 0 || file + side > 7 || position.m_Board[from] != BLACK_PAWN) continue;
    if (!position.IsFigurePinnedForMove<BLACK>(from, square)) return true;
  }
  return false;
}

}  // namespace

uint8_t TChessboard::CanWhiteHandleBlackPawnMove() {
  const int from = m_LastMove.m_From, to = m_LastMove.m_To;
  if (m_Board[to] != BLACK_PAWN) {
    // A fresh promotion is harmless when White takes the new figure safely.
    const bool bPromotion = m_pParent && m_pParent->m_Board[from] == BLACK_PAWN;
    return bPromotion && CanWhiteCaptureOnSquareSafely(FileOf(to), RankOf(to));
  }
  if (FileOf(from) != FileOf(to)) return 0;
  const int file = FileOf(to), rank = RankOf(to);
  // Walk the pawn's way down: a white pawn that takes it, or a white figure
  // in its path, stops it unless a black pawn retakes.
  bool bRetaken = false;
  for (int r = rank; r >= 0 && !bRetaken; --r) {
    const int square = MakeSquare(file, r);
    const bool bWhitePawnTakes = r > 0 && ((file > 0 && m_Board[square - 9] == WHITE_PAWN) ||
                                           (file < 7 && m_Board[square - 7] == WHITE_PAWN));
    if (bWhitePawnTakes) {
      if (!CanBlackPawnRetakeOn(*this, square)) return 1;
      bRetaken = true;
    } else if (r < rank) {
      if (m_Board[square] == BLACK_PAWN) return 1;
      if (IsWhite(m_Board[square]) && !CanBlackPawnRetakeOn(*this, square)) return 1;
    }
  }
  if (!bRetaken && IsWhiteKingInTimeForPromotionSquare(*this, file, rank)) return 1;
  bool bBesideHeld = false;
  for (const int side : {-1, +1})
    if (file + side >= 0 && file + side <= 7) bBesideHeld = bBesideHeld || CanWhiteOccupyOrWinSquare(file + side, rank);
  if (!bBesideHeld) return 0;
  if (HasWhiteMateInOne()) return 1;
  if (m_nMoves <= 1 || ListLiftedBlackKingFlights(*this) >= 2) return 0;
  TMove checks[MAX_SIDE_MOVES];
  const uint8_t count = GenerateWhiteCheckingMoves(checks);
  for (uint8_t i = 0; i < count; ++i) {
    TChessboard& checked = CopyToNextPly();
    if (checked.MakeWhiteMove(checks[i]) == MM_MADE && checked.DoAllBlackRepliesLeadToMate()) return 1;
  }
  return 0;
}

namespace {

bool IsWhiteKingInTimeForPromotionSquare(TChessboard& position, int file, int rank) {
  const int king = position.m_WhiteKing.Square(), promotion = MakeSquare(file, 0);
  if (SquareDistance(king, promotion) > rank + 1) return false;
  // The king walks over squares free of white figures and of Black's
  // figures' attacks (Black's king is left to the race itself).
  TBitboard allowed = 0;
  for (int square = 0; square < 64; ++square)
    if (!IsWhite(position.m_Board[square]) &&
        !position.IsSquareAttackedByBlackExceptKing(FileOf(square), RankOf(square)))
      allowed |= SquareBit(square);
  return position.FindKingRouteLength(FileOf(king), RankOf(king), file, 0, allowed) <= rank + 1;
}

}  // namespace

bool TChessboard::DoAllBlackRepliesLeadToMate() {
  return SweepBlackReplies(*this, [](TChessboard& child, const TMove&) { return child.HasMateWithinThreePliesCapped(); });
}

bool TChessboard::DidWhiteCaptureLeaveBlackOfficersBoxedIn() const {
  if (!m_pParent || m_LastMove.m_To >= 64) return false;
  const TFigureCode taken = m_pParent->m_Board[m_LastMove.m_To];
  if (!IsBlack(taken) || KindOf(taken) == KING || KindOf(taken) == PAWN) return false;
  return CountBlackOfficers(*this) == 0 || AreBlackOfficersWalledInByOwnFigures();
}
