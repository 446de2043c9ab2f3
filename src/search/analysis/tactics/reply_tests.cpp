// The tests over every black reply of the node analysis: after a white
// candidate move, is every black reply met in some cheap, known way? White
// wins back the moved officer, a white pawn promotes, a rook cuts the black
// king off a passed pawn, or the check on the black king leaves only king
// moves into a quick mate. Replies are played on the slot below the
// position, which is left as it was.

#include <algorithm>
#include <vector>

#include "board/chessboard.h"
#include "board/record/figure_guards.h"
#include "board/record/search_data.h"
#include "board/squares/geometry.h"
#include "chess/material/exchange_rules.h"

namespace {

constexpr int SEVENTH_RANK = 6, EIGHTH_RANK = 7;

bool IsWhiteOfficer(TFigureCode code) { return IsWhite(code) && IsOfficerKind(KindOf(code)); }

// Black to move with the reply's target on `to`: the rook cut-off pattern
// applies. White's last move took a black pawn on the square W, W's file is
// two files or more from the black king's, and going down the reply's file
// below its target the first figure is a white pawn, written out.
bool FindCutOffPawn(const TChessboard& position, int to, int& pawn) {
  const int taken = position.m_LastMove.m_To;
  if (!position.m_pParent || position.m_pParent->m_Board[taken] != BLACK_PAWN) return false;
  if (LineDistance(FileOf(taken), position.m_BlackKing.m_File) < 2) return false;
  for (int rank = RankOf(to) - 1; rank >= 1; --rank) {
    const int square = MakeSquare(FileOf(to), rank);
    if (position.m_Board[square] == EMPTY) continue;
    pawn = square;
    return position.m_Board[square] == WHITE_PAWN;
  }
  return false;
}

// The reply answered by the rook cut-off: some cut-off move makes the pawn
// unstoppable. Played in place and taken back.
bool DoesCutOffFreePawn(TChessboard& child, int cutFile, int pawn) {
  TMove cuts[MAX_SIDE_MOVES];
  const uint8_t count = child.ListWhiteCutOffMoves(cutFile, cuts);
  for (int i = 0; i < count; ++i) {
    const TTrialMove trial(child, cuts[i].m_From, cuts[i].m_To, cuts[i].PromotedKind());
    if (child.IsPassedWhitePawnUnstoppable(FileOf(pawn), RankOf(pawn))) return true;
  }
  return false;
}

}  // namespace

bool TChessboard::AreBlackRepliesMetByWinOrPromotion() {
  TMove replies[SIDE_MOVE_LIST_SIZE];
  const uint8_t count = GenerateBlackReplyList(*this, replies);
  bool bReplied = false;
  for (int i = 0; i < count; ++i) {
    const TMove& reply = replies[i];
    const TFigureCode moved = m_Board[reply.m_From], taken = m_Board[reply.m_To];
    TChessboard& child = CopyToNextPly();
    TMove played = reply;
    const uint8_t made = child.MakeBlackMove(played, false);
    if (made == MM_NOTMADE) continue;
    bReplied = true;
    if (made != MM_MADE || IsWhiteOfficer(taken)) return false;
    if ((IsOfficerKind(KindOf(moved)) && child.CanWhiteWinLastMovedBlackFigure()) ||
        child.HasWhitePawnPromotingWithinMoves())
      continue;
    int pawn = NO_SQUARE;
    if (child.m_nMoves < 3 || !FindCutOffPawn(*this, reply.m_To, pawn)) return false;
    // A cut-off that frees the pawn decides the whole test; a reply without
    // one is met as well.
    if (DoesCutOffFreePawn(child, FileOf(m_LastMove.m_To), pawn)) return true;
  }
  return bReplied || m_BlackKingChecker != CHECKER_NONE;
}

uint8_t TChessboard::ListWhiteCutOffMoves(int file, TMove* pMoves) {
  const int kingFile = m_BlackKing.m_File;
  if (LineDistance(kingFile, file) <= 1) return 0;
  const int low = std::min(file, kingFile), high = std::max(file, kingFile);
  uint8_t listed = 0;
  // The queens, then the rooks.
  for (const TBitboard pieces : {FiguresWithBits(WHITE, QUEEN), FiguresWithBits(WHITE, ROOK) & ~FiguresWithBits(WHITE, BISHOP)}) {
    for (TBitboard left = pieces; left;) {
      const int from = PopLowestSquare(left);
      TMove moves[MAX_FIGURE_MOVES];
      const uint8_t count = FilterLegalWhiteMoves(moves, GenerateWhiteFigureMoves(from, moves));
      for (int i = 0; i < count; ++i) {
        const int to = moves[i].m_To;
        if (FileOf(to) > low && FileOf(to) < high && !CanBlackCaptureOnSquareAfterLiftingFigure(FileOf(to), RankOf(to), from))
          pMoves[listed++] = moves[i];
      }
    }
  }
  return listed;
}

// White's promotion after a black capture.

namespace {

// The promotion square as the pawn from `from` reaches it: the black king
// cannot take there unless White still covers it, and no other black figure can.
bool IsPromotionSquareSafe(TChessboard& position, int from, int promotion) {
  const TLiftedFigure pawn(position, TSquare(from));
  const int file = FileOf(promotion), rank = RankOf(promotion);
  const int king = position.m_BlackKing.Square();
  if (SquareDistance(king, promotion) == 1 && !position.IsSquareAttackedByWhiteWithSquareEmptied(file, rank, king))
    return false;
  uint8_t taker = 0;
  return !position.FindBlackAttackerOfSquare<NoKing, SkipPinned>(file, rank, taker);
}

// A capture onto `promotion` that is not safe by itself is good when a second
// white pawn two files away attacks the square too and, with both pawns
// lifted, at most one black figure attacks it.
bool IsCaptureBackedBySecondPawn(TChessboard& position, int from, int promotion) {
  const int second = promotion + (FileOf(promotion) - FileOf(from)) - 8;
  if (!IsOnBoard(FileOf(from) + 2 * (FileOf(promotion) - FileOf(from)), SEVENTH_RANK) ||
      position.m_Board[second] != WHITE_PAWN)
    return false;
  const int file = FileOf(promotion), rank = RankOf(promotion);
  const TLiftedFigure first(position, TSquare(from));
  if (!position.IsSquareAttackedByUnpinnedWhitePawn(file, rank)) return false;
  const TLiftedFigure backer(position, TSquare(second));
  uint8_t attackers[exchange::MAX_ATTACKERS];
  return position.ListBlackAttackersOfSquare<King, SkipPinned, XRay>(file, rank, attackers) <= 1;
}

// White to move: a seventh-rank pawn promotes safely (in check only by
// taking a single checker on the eighth rank).
bool HasSafeSeventhRankPromotion(TChessboard& position) {
  const bool bInCheck = position.m_WhiteKingChecker != CHECKER_NONE;
  for (TBitboard pawns = position.FiguresWithBits(WHITE, PAWN) & RankSquares(SEVENTH_RANK); pawns;) {
    const int from = PopLowestSquare(pawns);
    std::vector<int> targets;
    if (bInCheck) {
      const uint8_t checker = position.m_WhiteKingChecker;
      if (checker != CHECKER_DOUBLE && RankOf(checker) == EIGHTH_RANK && FileDistance(checker, from) == 1)
        targets.push_back(checker);
    } else {
      if (position.m_Board[from + 8] == EMPTY) targets.push_back(from + 8);
      for (int side : {-1, +1})
        if (IsOnBoard(FileOf(from) + side, EIGHTH_RANK) && IsBlack(position.m_Board[from + 8 + side]))
          targets.push_back(from + 8 + side);
    }
    for (const int promotion : targets) {
      const bool bCapture = promotion != from + 8;
      const bool bSafe = IsPromotionSquareSafe(position, from, promotion) ||
                         (bCapture && !bInCheck && IsCaptureBackedBySecondPawn(position, from, promotion));
      if (bSafe && !position.IsFigurePinnedForMove<WHITE>(from, promotion)) return true;
    }
  }
  return false;
}

// White to move, not in check: a sixth-rank pawn goes through. Either both
// squares ahead are White's beside a black king on the eighth rank, or an
// advance to the seventh rank leaves Black without a move and the
// promotion square out of Black's reach.
bool HasDecisiveSixthRankAdvance(TChessboard& position) {
  for (TBitboard pawns = position.FiguresWithBits(WHITE, PAWN) & RankSquares(SEVENTH_RANK - 1); pawns;) {
    const int from = PopLowestSquare(pawns);
    const int ahead = from + 8, promotion = from + 16;
    const int king = position.m_BlackKing.Square();
    if (RankOf(king) == EIGHTH_RANK && FileDistance(king, from) == 1 &&
        !position.IsFigurePinnedForMove<WHITE>(from, ahead)) {
      bool bHeld;
      {
        const TLiftedFigure pawn(position, TSquare(from));
        bHeld = position.IsSquareAttackedByWhite(FileOf(ahead), RankOf(ahead)) &&
                position.IsSquareAttackedByWhite(FileOf(promotion), RankOf(promotion));
      }
      uint8_t guard = 0;
      if (bHeld && !position.FindBlackAttackerOfSquare<NoKing, MarkPinned>(FileOf(ahead), RankOf(ahead), guard) &&
          !position.FindBlackAttackerOfSquare<NoKing, MarkPinned>(FileOf(promotion), RankOf(promotion), guard))
        return true;
    }
    std::vector<int> advances;
    for (int side : {-1, +1}) {
      const int target = ahead + side;
      if (IsOnBoard(FileOf(from) + side, SEVENTH_RANK) && IsBlack(position.m_Board[target]) &&
          position.m_Board[target + 8] == EMPTY)
        advances.push_back(target);
    }
    if (position.m_Board[ahead] == EMPTY && position.m_Board[promotion] == EMPTY) advances.push_back(ahead);
    for (const int target : advances) {
      if (position.IsSquareAttackedByBlack(FileOf(target), RankOf(target))) continue;
      TChessboard& child = position.CopyToNextPly();
      TMove advance{TSquare(from), TSquare(target), 0, 0};
      if (child.MakeWhiteMove(advance) != MM_MADE) continue;
      const int beyond = target + 8;
      if (!child.IsSquareAttackedByBlack(FileOf(beyond), RankOf(beyond)) &&
          !child.CanAnyBlackFigureGuardSquare(FileOf(beyond), RankOf(beyond)) && !child.HasBlackLegalMove())
        return true;
    }
  }
  return false;
}

// White to move after Black took on the square: a white pawn promotes.
bool DoesWhitePromoteAfterCapture(TChessboard& position) {
  if (!(position.FiguresWithBits(WHITE, PAWN) & (RankSquares(5) | RankSquares(6) | RankSquares(7))))
    return position.HasWhitePawnPromotingWithinMoves();
  if (HasSafeSeventhRankPromotion(position)) return true;
  if (position.m_WhiteKingChecker != CHECKER_NONE) {
    if (position.HasWhiteUnstoppablePawn()) return true;
  } else if (position.m_nMoves > 1 && HasDecisiveSixthRankAdvance(position)) {
    return true;
  }
  return position.HasWhitePawnPromotingWithinMoves();
}

}  // namespace

bool TChessboard::DoesWhitePromoteAfterBlackTakesOn(int square) {
  TMove replies[SIDE_MOVE_LIST_SIZE];
  const uint8_t count = GenerateBlackReplyList(*this, replies);
  for (int i = 0; i < count; ++i) {
    if (replies[i].m_To != square) continue;
    TChessboard& child = CopyToNextPly();
    TMove played = replies[i];
    const uint8_t made = child.MakeBlackMove(played, false);
    if (made == MM_NOTMADE) continue;
    if (made != MM_MADE || !DoesWhitePromoteAfterCapture(child)) return false;
  }
  return true;
}

// The decisive check.

bool TChessboard::IsCheckOnBlackKingDecisive() {
  const uint8_t checker = m_BlackKingChecker;
  if (checker == CHECKER_NONE) return false;
  // Two checkers cannot both be taken.
  if (checker != CHECKER_DOUBLE && IsCheckMetByCapture(checker)) return false;
  TMove evasions[MAX_SIDE_MOVES];
  const uint8_t count = FilterLegalBlackMoves(evasions, GenerateBlackCheckEvasions(evasions));
  const int king = m_BlackKing.Square();
  for (int i = 0; i < count; ++i) {
    if (evasions[i].m_From != king) return false;
  }
  for (int i = 0; i < count; ++i) {
    // A step toward the edge is the king's own loss; it is not examined.
    if (EdgeDistance(evasions[i].m_To) < EdgeDistance(king)) continue;
    TChessboard& child = CopyToNextPly();
    TMove played = evasions[i];
    if (child.MakeBlackMove(played, false) != MM_MADE || !child.HasScreenedMateWithinSevenPlies()) return false;
  }
  return true;
}

bool TChessboard::IsPassedWhitePawnUnstoppable(int file, int rank) { return IsWhitePawnFreeToPromote(file, rank); }

// The quick mate after every reply.

bool TChessboard::DoAllBlackRepliesAllowQuickMate(int plies) {
  return SweepBlackReplies(*this, [plies](TChessboard& child, const TMove&) {
    if (plies <= 1) return child.HasWhiteMateInOne();
    if (plies <= 3) return child.HasMateWithinThreePliesCapped();
    return child.HasScreenedMateWithinFivePlies();
  });
}
