// The check tests and short checking searches of the node analysis: whether
// White has checks that Black cannot simply meet by taking the checking
// figure, whether a white figure can check at all, and whether White forces
// matters by such checks within a few moves. Moves are played on the ply
// slots below the position, which is left as it was.

#include "board/chessboard.h"
#include "board/record/figure_guards.h"
#include "board/record/search_data.h"
#include "board/squares/geometry.h"
#include "chess/material/exchange_rules.h"

namespace {

// With the black king lifted, White attacks the square along clear lines:
// the king taking there would still stand in check.
bool IsCoveredAgainstBlackKing(TChessboard& position, int square) {
  const TLiftedFigure king(position, TSquare(position.m_BlackKing.Square()));
  return position.IsSquareAttackedByWhiteByRays(FileOf(square), RankOf(square));
}

// Black to move, not in check: the position after a Black pass, where the
// question is asked of White; null while Black is in check (no pass).
TChessboard* PassedForWhite(const TChessboard& position) {
  return position.m_BlackKingChecker == CHECKER_NONE ? &position.PlayBlackPassOnNextPly() : nullptr;
}

}  // namespace

// The check met by capture.

bool TChessboard::IsCheckMetByCapture(int checker) {
  if (SquareDistance(checker, m_BlackKing.Square()) == 1 && !IsCoveredAgainstBlackKing(*this, checker)) return true;
  uint8_t taker = 0;
  if (FindBlackAttackerOfSquare<NoKing, SkipPinned>(FileOf(checker), RankOf(checker), taker)) return true;
  // A pawn that has just stepped two squares may be taken en passant.
  const TMove& last = m_LastMove;
  if (m_Board[checker] != WHITE_PAWN || last.m_To != checker || last.m_From + 16 != checker) return false;
  for (int side : {-1, +1}) {
    if (!IsOnBoard(FileOf(checker) + side, RankOf(checker)) || m_Board[checker + side] != BLACK_PAWN) continue;
    if (!IsBlackEnPassantIllegal(TMove{TSquare(checker + side), TSquare(checker - 8), 0, 0})) return true;
  }
  return false;
}

// Checks of one white figure and of the attacker list.

bool TChessboard::CanWhiteFigureMoveGiveCheck(int square) {
  // Black in check cannot pass: no white move is asked about.
  if (!(m_nMoves & 1) && m_BlackKingChecker != CHECKER_NONE) return false;
  return HasWhiteFigureCheckingMove(square);
}

bool TChessboard::HasUnanswerableCheckInList() {
  if (!(m_nMoves & 1)) {
    TChessboard* passed = PassedForWhite(*this);
    return passed && passed->HasUnanswerableCheckInList();
  }
  const TMove* moves = m_pSearchData->m_pAttackerMoves;
  for (int i = 0; i < m_pSearchData->m_nAttackerMoves; ++i) {
    TMove move = moves[i];
    // A king step counts only for the check it uncovers.
    if (!DoesWhiteKingStepUncoverCheck(move)) continue;
    TChessboard& child = CopyToNextPly();
    if (child.MakeWhiteMove(move) != MM_MADE || child.m_BlackKingChecker == CHECKER_NONE) continue;
    const int king = child.m_BlackKing.Square();
    if (child.IsSquareAttackedByFigureAt(king, move.m_To)) {
      if (!child.IsCheckMetByCapture(move.m_To)) return true;
    } else if (SquareDistance(move.m_To, king) != 1 || IsCoveredAgainstBlackKing(child, move.m_To)) {
      return true;
    }
  }
  return false;
}

// Short checking searches.

uint8_t TChessboard::ListWhiteChecksNotMetByCapture(TMove* pMoves) {
  if (!(m_nMoves & 1)) {
    TChessboard* passed = PassedForWhite(*this);
    return passed ? passed->ListWhiteChecksNotMetByCapture(pMoves) : 0;
  }
  TMove checks[MAX_SIDE_MOVES];
  const uint8_t count = GenerateWhiteCheckingMoves(checks);
  uint8_t listed = 0;
  for (int i = 0; i < count; ++i) {
    TMove move = checks[i];
    TChessboard& child = CopyToNextPly();
    if (child.MakeWhiteMove(move) != MM_MADE || child.m_BlackKingChecker == CHECKER_NONE) continue;
    if (child.IsPositionRepetition()) continue;
    // Two checkers cannot both be taken.
    const uint8_t checker = child.m_BlackKingChecker;
    if (checker != CHECKER_DOUBLE && child.IsCheckMetByCapture(checker)) continue;
    pMoves[listed++] = checks[i];
  }
  return listed;
}

bool TChessboard::CanWhiteForceByChecks(int n) {
  if (n <= 0) return false;
  if (n < 3 && HasWhiteMateInOne()) return true;
  if (n == 1) return HasWhiteSafeCheckEntry();
  TMove checks[MAX_SIDE_MOVES];
  const uint8_t count = ListWhiteChecksNotMetByCapture(checks);
  for (int i = 0; i < count; ++i) {
    TChessboard& child = CopyToNextPly();
    TMove check = checks[i];
    if (child.MakeWhiteMove(check) != MM_MADE) continue;
    // A reply repeating a position of the line escapes the checks.
    if (SweepBlackReplies(child, [&](TChessboard& reply, const TMove&) {
          return !reply.IsPositionRepetition() && reply.CanWhiteForceByChecks(n - 1);
        }))
      return true;
  }
  return false;
}

bool TChessboard::HasCheckingWinAfterBlackMove(const TMove& move) {
  TChessboard& child = CopyToNextPly();
  TMove played = move;
  return child.MakeBlackMove(played, true) == MM_MADE && child.CanWhiteForceByChecks(3);
}

bool TChessboard::HasWhiteFigureSafeMoveAfterBlackMove(int square, const TMove& move) {
  TChessboard& child = CopyToNextPly();
  TMove played = move;
  return child.MakeBlackMove(played, true) == MM_MADE && IsWhite(child.m_Board[square]) &&
         child.TestWhiteFigureMovesAgainstBlackAttacks(uint8_t(square), 0);
}

// Checking captures.

namespace {

bool IsCheckingCaptureSafe(TChessboard& position, const TMove& move) {
  const int from = move.m_From, to = move.m_To;
  const int file = FileOf(to), rank = RankOf(to);
  if (from == position.m_WhiteKing.Square()) {
    const TLiftedFigure king(position, TSquare(from));
    return !position.IsSquareAttackedByBlack(file, rank);
  }
  if (position.IsFigurePinnedForMove<WHITE>(from, to)) return false;
  {
    const TLiftedFigure capturer(position, TSquare(from));
    if (position.IsSquareAttackedByBlackExceptKing(file, rank)) return false;
  }
  if (SquareDistance(to, position.m_BlackKing.Square()) != 1) return true;
  // Beside the black king the capturer needs a second white attacker.
  uint8_t attackers[exchange::MAX_ATTACKERS];
  return position.ListWhiteAttackersOfSquare<King, MarkPinned, XRay>(file, rank, attackers) >= 2;
}

}  // namespace

bool TChessboard::HasSafeWhiteCheckingCapture(int square) {
  TMove checks[MAX_SIDE_MOVES];
  const uint8_t count = FilterLegalWhiteMoves(checks, GenerateWhiteCheckingMoves(checks));
  for (int i = 0; i < count; ++i) {
    const TMove& move = checks[i];
    if (!IsBlack(m_Board[move.m_To]) || !IsCheckingCaptureSafe(*this, move)) continue;
    if (square < 0 || move.m_To == square || DoesCheckingCaptureHoldSquare(square, move)) return true;
  }
  return false;
}

bool TChessboard::DoesCheckingCaptureHoldSquare(int square, const TMove& move) {
  TChessboard& child = CopyToNextPly();
  TMove played = move;
  if (child.MakeWhiteMove(played) != MM_MADE) return false;
  const int to = move.m_To;
  const int file = FileOf(square), rank = RankOf(square);
  if (!child.IsSquareAttackedByWhite(file, rank) || child.IsSquareAttackedByBlackExceptKing(FileOf(to), RankOf(to)) ||
      (SquareDistance(to, child.m_BlackKing.Square()) == 1 && !child.IsSquareAttackedByWhite(FileOf(to), RankOf(to))))
    return false;
  TMove evasions[MAX_SIDE_MOVES];
  const uint8_t count = child.GenerateBlackCheckEvasions(evasions);
  // Each evasion is judged on the position it leaves: the capturer must have
  // been taken, and White must still hold the square.
  return SweepListedBlackReplies(child, count, evasions, [&](TChessboard& after, const TMove&) {
           if (IsWhite(after.m_Board[to])) return false;
           if (move.m_From == square && after.IsSquareAttackedByBlack(FileOf(to), RankOf(to))) return false;
           if (after.IsSquareAttackedByBlackExceptKing(file, rank)) return false;
           return SquareDistance(square, after.m_BlackKing.Square()) != 1 || after.IsSquareAttackedByWhite(file, rank);
         }) != TReplySweep::Failed;
}
