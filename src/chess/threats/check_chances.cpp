// White's checking chances around the black king: contact checks that the
// king cannot answer by taking, the white queen's safe captures and moves, a
// queen stepping next to the king with a guard behind it, pawn checks, and a
// short chase in which White only checks and Black only survives by taking.

#include "board/chessboard.h"
#include "board/moves/move.h"
#include "board/record/figure_guards.h"
#include "board/record/search_data.h"
#include "board/squares/geometry.h"

namespace {

bool CanBlackSurviveWhiteChecks(TChessboard& position, uint8_t plies);
bool CanBlackSurviveAfterBlackMove(TChessboard& position, uint8_t plies);

}  // namespace

// Contact checks and the white queen.

bool TChessboard::HasWhiteFigureSafeContactCheck(int square) {
  TMove checks[MAX_FIGURE_CHECKS];
  const uint8_t count = FilterLegalWhiteMoves(checks, GenerateWhiteFigureCheckingMoves(square, checks));
  const int blackKing = m_BlackKing.Square();
  for (int i = 0; i < count; ++i) {
    const int to = checks[i].m_To;
    if (SquareDistance(to, blackKing) != 1) continue;
    // The king cannot take a checker that another white figure guards, and
    // no other black figure may take it either.
    TLiftedFigure lifted(*this, static_cast<TSquare>(square));
    uint8_t taker;
    if (IsSquareAttackedByWhiteByRays(FileOf(to), RankOf(to)) &&
        !FindBlackAttackerOfSquare<NoKing, SkipPinned>(FileOf(to), RankOf(to), taker))
      return true;
  }
  return false;
}

bool TChessboard::HasWhiteQueenSafeContactCheck() {
  if (!m_aFigureCounts[FC_WHITE_QUEENS]) return false;
  if (m_bFigureListsValid) return HasWhiteFigureSafeContactCheck(m_WhiteQueen);
  for (int square = 0; square < 64; ++square)
    if (m_Board[square] == WHITE_QUEEN && HasWhiteFigureSafeContactCheck(square)) return true;
  return false;
}

namespace {

// Steps of the tests of White's checking chances.
TSquare FindSafeWhiteQueenCaptureFrom(TChessboard& position, int queen) {
  TMove moves[MAX_FIGURE_MOVES];
  const uint8_t count = position.GenerateWhiteFigureMoves(queen, moves);
  for (int i = 0; i < count; ++i) {
    const int to = moves[i].m_To;
    if (!IsBlack(position.m_Board[to]) || position.m_Board[to] == BLACK_KING ||
        position.IsFigurePinnedForMove<WHITE>(queen, to))
      continue;
    TChessboardRestorer restorer(&position);
    position.PlayMoveInPlace(moves[i]);
    if (!position.CanBlackTakeOnSquare(to)) return static_cast<TSquare>(to);
  }
  return NO_SQUARE;
}

}  // namespace

TSquare TChessboard::FindSafeWhiteQueenCaptureNearBlackKing() {
  return FindSafeWhiteQueenCaptureFrom(*this, m_WhiteQueen);
}

TSquare TChessboard::FindSafeWhiteQueenCaptureNearBlackKingByScan() {
  for (int square = 0; square < 64; ++square) {
    if (m_Board[square] != WHITE_QUEEN) continue;
    const TSquare won = FindSafeWhiteQueenCaptureFrom(*this, square);
    if (won != NO_SQUARE) return won;
  }
  return NO_SQUARE;
}

TSquare TChessboard::FindWhiteQueenWinOfBlackFigure() {
  if (!m_aFigureCounts[FC_WHITE_QUEENS]) return NO_SQUARE;
  return m_bFigureListsValid ? FindSafeWhiteQueenCaptureNearBlackKing()
                             : FindSafeWhiteQueenCaptureNearBlackKingByScan();
}

bool TChessboard::HasWhiteQueenSafeMove() {
  const bool blackToMove = !(m_nMoves & 1);
  if (blackToMove && m_BlackKingChecker == CHECKER_DOUBLE) return false;
  for (int square = 0; square < 64; ++square) {
    if (m_Board[square] != WHITE_QUEEN) continue;
    // A checking queen is in the king's reach; Black is not passing now.
    if (blackToMove && square == m_BlackKingChecker) continue;
    if (HasWhiteFigureSafeMove(square)) return true;
  }
  return false;
}

// The queen's approach to the black king.

namespace {

bool IsQueenStepNextToBlackKingBacked(TChessboard& position, int queen, int square) {
  if (!ShareLine(queen, square) || position.IsFigurePinnedForMove<WHITE>(queen, square) ||
      !position.IsPathEmpty(queen, square))
    return false;
  TLiftedFigure lifted(position, static_cast<TSquare>(queen));
  uint8_t attacker;
  if (position.FindBlackAttackerOfSquare<NoKing, SkipPinned>(FileOf(square), RankOf(square), attacker)) return false;
  // Another white figure guards the square, even one pinned to its king.
  return position.FindWhiteAttackerOfSquare<King, MarkPinned>(FileOf(square), RankOf(square), attacker);
}

}  // namespace

bool TChessboard::TestBlackKingSquaresBehindFigure(int queen) {
  const uint8_t checker = m_WhiteKingChecker;
  const int blackKing = m_BlackKing.Square();
  if (checker == CHECKER_DOUBLE) return false;
  if (checker != CHECKER_NONE)
    return SquareDistance(checker, blackKing) == 1 && IsQueenStepNextToBlackKingBacked(*this, queen, checker);
  for (int fileStep = -1; fileStep <= 1; ++fileStep)
    for (int rankStep = -1; rankStep <= 1; ++rankStep) {
      const int file = m_BlackKing.m_File + fileStep, rank = m_BlackKing.m_Rank + rankStep;
      if ((fileStep == 0 && rankStep == 0) || !IsOnBoard(file, rank)) continue;
      const int square = MakeSquare(file, rank);
      if (!IsWhite(m_Board[square]) && IsQueenStepNextToBlackKingBacked(*this, queen, square)) return true;
    }
  return false;
}

// Pawn checks.

bool TChessboard::CanWhitePawnCheckBlackKing() const {
  const int kf = m_BlackKing.m_File, kr = m_BlackKing.m_Rank;
  if (kr <= 2) return false;
  auto pawnMayMove = [&](int file, int rank, int to) {
    if (!IsOnBoard(file, rank)) return false;
    const int from = MakeSquare(file, rank);
    return m_Board[from] == WHITE_PAWN && !IsFigurePinnedForMove<WHITE>(from, to);
  };
  for (int side : {-1, +1}) {
    const int file = kf + side;
    if (file < 0 || file > 7) continue;
    const int target = MakeSquare(file, kr - 1);
    if (IsBlack(m_Board[target])) {
      if (pawnMayMove(kf, kr - 2, target) || pawnMayMove(kf + 2 * side, kr - 2, target)) return true;
    } else if (m_Board[target] == EMPTY) {
      if (pawnMayMove(file, kr - 2, target)) return true;
      // The double step reaches the fourth rank only.
      if (kr == 4 && m_Board[target - 8] == EMPTY && pawnMayMove(file, 1, target)) return true;
    }
  }
  return false;
}

// The chase of checks.

bool TChessboard::CanBlackSurviveWhiteChecksForPlies(uint8_t plies) {
  return m_nMoves & 1 ? CanBlackSurviveWhiteChecks(*this, plies) : CanBlackSurviveAfterBlackMove(*this, plies);
}

namespace {

bool CanBlackSurviveWhiteChecks(TChessboard& position, uint8_t plies) {
  if (plies <= 1) return !position.HasWhiteSafeCheckEntry();
  TMove checks[MAX_SIDE_MOVES];
  const uint8_t count = position.GenerateWhiteCheckingMoves(checks);
  for (int i = 0; i < count; ++i) {
    TMove move = checks[i];
    TChessboard& child = position.CopyToNextPly();
    if (child.MakeWhiteMove(move) != MM_MADE) continue;
    const uint8_t checker = child.m_BlackKingChecker;
    const int to = move.m_To;
    if (checker == CHECKER_NONE) {
      if (!CanBlackSurviveAfterBlackMove(child, plies - 1)) return false;
      continue;
    }
    // Black answers by taking: the checker, or the king takes the moved figure.
    const bool answered = child.CanBlackTakeOnSquare(to) ||
                          (checker != to && checker != CHECKER_DOUBLE && child.CanBlackTakeOnSquare(checker));
    if (!answered) return false;
  }
  return true;
}

bool CanBlackSurviveAfterBlackMove(TChessboard& position, uint8_t plies) {
  const bool inCheck = position.m_BlackKingChecker != CHECKER_NONE;
  TMove moves[MAX_SIDE_MOVES];
  uint8_t count = inCheck ? position.GenerateBlackCheckEvasions(moves) : position.GenerateAllBlackMoves(moves);
  if (!inCheck && position.m_OneColorPlayMode) {
    TMove* out = moves + count;
    WriteMove(out, position.m_BlackKing.Square(), position.m_BlackKing.Square());
    ++count;
  }
  bool played = false;
  for (int i = 0; i < count; ++i) {
    TMove move = moves[i];
    TChessboard& child = position.CopyToNextPly();
    const uint8_t made = child.MakeBlackMove(move, false);
    if (made == MM_NOTMADE) continue;
    if (made == MM_DEFENDS || CanBlackSurviveWhiteChecks(child, plies - 1)) return true;
    played = true;
  }
  // Without a move: stalemate survives, mate does not.
  return !played && !inCheck;
}

}  // namespace

// Safe moves after a move and the special heuristics' joint test.

bool TChessboard::HasBlackSafeMoveAfterMove(TMove move) {
  TChessboardRestorer restorer(this);
  PlayMoveInPlace(move);
  return HasBlackFigureSafeMove(NO_SQUARE);
}

bool TChessboard::HasWhiteSafeCheckOrSafeSelectedMove() {
  return HasWhiteSafeCheckEntry() || HasSafeWhiteMoveAmongSelected();
}

// The selection's own list of White's moves is specified nowhere: every
// generated white move stands for it (the check evasions when in check).
bool TChessboard::HasSafeWhiteMoveAmongSelected() {
  TMove moves[MAX_SIDE_MOVES];
  const uint8_t count = GenerateWhiteMoveList(*this, moves);
  for (uint8_t i = 0; i < count; ++i) {
    TChessboard& child = CopyToNextPly();
    if (child.MakeWhiteMove(moves[i]) == MM_NOTMADE) continue;
    if (!child.IsSquareAttackedByBlack(FileOf(moves[i].m_To), RankOf(moves[i].m_To))) return true;
  }
  return false;
}
