// Safe checks: checks after which the defender cannot simply take the figure
// that moved. A check worth trying in an attack keeps its checker; the tests
// here ask it of one white figure, of the white side, with or without the
// repetition test of the line, and list such checks; of Black's checks, which
// White must not be able to answer by taking the checker; and of one figure
// of either colour, its first safe checking move.

#include <algorithm>
#include <cassert>

#include "board/chessboard.h"
#include "board/moves/move.h"
#include "board/record/figure_guards.h"
#include "board/squares/geometry.h"

namespace {

// Steps of the safe-check tests.
// Black to move: the questions of the family are asked of the position after
// a Black pass. Black in check has no pass to play, and the family answers no.
TChessboard* PassForWhiteCheckQuestion(const TChessboard& position) {
  assert(position.m_BlackKingChecker == CHECKER_NONE && "a safe-check question needs a Black pass");
  if (position.m_BlackKingChecker != CHECKER_NONE) return nullptr;
  return &position.PlayBlackPassOnNextPly();
}

}  // namespace

bool TChessboard::DoesWhiteKingStepUncoverCheck(const TMove& move) {
  // Castling moves two files and is judged by its rook.
  const int whiteKing = m_WhiteKing.Square();
  if (move.m_From != whiteKing || FileDistance(move.m_To, whiteKing) > 1) return true;
  return DoesWhiteMoveDiscoverCheck(move);
}

uint8_t TChessboard::ScanWhiteChecks(const TMove* pCandidates, uint8_t count, TWhiteCheckScan scan, TMove* pPassed) {
  assert(m_nMoves & 1);
  uint8_t passed = 0;
  for (int i = 0; i < count; ++i) {
    TMove move = pCandidates[i];
    if (!scan.bOnlyMovesThatCheck && !DoesWhiteKingStepUncoverCheck(move)) continue;
    TChessboard& child = CopyToNextPly();
    if (child.MakeWhiteMove(move) != MM_MADE) continue;
    if (scan.bSkipRepetitions && child.IsPositionRepetition()) continue;
    if (scan.bOnlyMovesThatCheck && child.m_BlackKingChecker == CHECKER_NONE) continue;
    // The check is safe when Black cannot take the figure that moved; for a
    // castling that is the king, which stays out of Black's reach.
    if (scan.bSafetyTest && child.CanBlackTakeOnSquare(move.m_To)) continue;
    if (!pPassed) return 1;
    pPassed[passed++] = pCandidates[i];
  }
  return passed;
}

uint8_t TChessboard::ScanWhiteFigureChecks(int square, TWhiteCheckScan scan, TMove* pPassed) {
  TMove candidates[MAX_FIGURE_CHECKS];
  return ScanWhiteChecks(candidates, GenerateWhiteFigureCheckingMoves(square, candidates), scan, pPassed);
}

uint8_t TChessboard::ScanWhiteSideChecks(TWhiteCheckScan scan, TMove* pPassed) {
  TMove candidates[MAX_SIDE_MOVES];
  return ScanWhiteChecks(candidates, GenerateWhiteCheckingMoves(candidates), scan, pPassed);
}

// Checks of one white figure.

bool TChessboard::HasWhiteFigureSafeCheck(int square) {
  if (!(m_nMoves & 1)) {
    TChessboard* passed = PassForWhiteCheckQuestion(*this);
    return passed && passed->HasWhiteFigureSafeCheck(square);
  }
  return ScanWhiteFigureChecks(square, {}, nullptr) != 0;
}

bool TChessboard::HasWhiteFigureSafeCheckEntry(int square) {
  // After a pass the line holds a null move: no repetition is looked for.
  if (!(m_nMoves & 1)) return HasWhiteFigureSafeCheck(square);
  return ScanWhiteFigureChecks(square, {.bSkipRepetitions = true}, nullptr) != 0;
}

uint8_t TChessboard::ListWhiteFigureSafeChecks(int square, TMove* pSafe) {
  if (!(m_nMoves & 1)) {
    TChessboard* passed = PassForWhiteCheckQuestion(*this);
    return passed ? passed->ListWhiteFigureSafeChecks(square, pSafe) : 0;
  }
  return ScanWhiteFigureChecks(square, {}, pSafe);
}

bool TChessboard::HasWhiteFigureSafeCheckOrCheckThreat(int square) {
  // With Black to move a check in hand is threat enough, safe or not. The
  // defence screening also asks about the figure that checks Black now.
  if (!(m_nMoves & 1)) {
    if (m_BlackKingChecker != CHECKER_NONE) return false;
    return PlayBlackPassOnNextPly().HasWhiteFigureCheckingMove(square);
  }
  return ScanWhiteFigureChecks(square, {.bOnlyMovesThatCheck = true}, nullptr) != 0;
}

bool TChessboard::HasWhiteFigureCheckingMove(int square) {
  if (!(m_nMoves & 1)) {
    TChessboard* passed = PassForWhiteCheckQuestion(*this);
    return passed && passed->HasWhiteFigureCheckingMove(square);
  }
  return ScanWhiteFigureChecks(square, {.bOnlyMovesThatCheck = true, .bSafetyTest = false}, nullptr) != 0;
}

// Checks of the white side.

bool TChessboard::HasWhiteSafeCheck() {
  if (!(m_nMoves & 1)) {
    TChessboard* passed = PassForWhiteCheckQuestion(*this);
    return passed && passed->HasWhiteSafeCheck();
  }
  return ScanWhiteSideChecks({}, nullptr) != 0;
}

bool TChessboard::HasWhiteSafeCheckEntry() {
  if (!(m_nMoves & 1)) return HasWhiteSafeCheck();
  return ScanWhiteSideChecks({.bSkipRepetitions = true}, nullptr) != 0;
}

uint8_t TChessboard::ListWhiteSafeChecks(TMove* pSafe, TRepeatedChecks repeated) {
  if (!(m_nMoves & 1)) {
    TChessboard* passed = PassForWhiteCheckQuestion(*this);
    return passed ? passed->ListWhiteSafeChecks(pSafe, TRepeatedChecks::Listed) : 0;
  }
  return ScanWhiteSideChecks({.bSkipRepetitions = repeated == TRepeatedChecks::Skipped}, pSafe);
}

uint8_t TChessboard::ListWhiteSafeChecksWithoutRepetition(TMove* pSafe) {
  return ListWhiteSafeChecks(pSafe, TRepeatedChecks::Skipped);
}

bool TChessboard::HasWhiteSafeLegalCheck() {
  if (!(m_nMoves & 1)) {
    TChessboard* passed = PassForWhiteCheckQuestion(*this);
    return passed && passed->HasWhiteSafeLegalCheck();
  }
  TMove checks[MAX_SIDE_MOVES];
  const uint8_t count = FilterLegalWhiteMoves(checks, GenerateWhiteCheckingMoves(checks));
  for (int i = 0; i < count; ++i)
    if (DoesWhiteKingStepUncoverCheck(checks[i]) && !CanBlackCaptureOnSquareAfterMove(checks[i].m_To, checks[i]))
      return true;
  return false;
}

// Black's checks.

uint8_t TChessboard::GenerateBlackCheckingMoves(TMove* pMoves) {
  if (m_BlackKingChecker == CHECKER_NONE) return GenerateSideChecksOf<BLACK>(pMoves, TCheckRepeats::Kept);
  const uint8_t count = GenerateBlackCheckEvasions(pMoves);
  const TMove* end =
      std::remove_if(pMoves, pMoves + count, [&](const TMove& move) { return !DoesBlackMoveGiveCheck(move); });
  return static_cast<uint8_t>(end - pMoves);
}

namespace {

// With the move played in place: Black checks and White cannot take the checker.
bool IsBlackCheckSafeAfterMove(TChessboard& position, const TMove& move) {
  TChessboardRestorer restorer(&position);
  position.PlayMoveInPlace(move);
  const uint8_t checker = position.m_WhiteKingChecker;
  if (checker == CHECKER_NONE) return false;
  // In double check only the king may take the figure that moved; otherwise
  // the checker (for a discovered check the uncovered line figure) is at stake.
  const int target = checker == CHECKER_DOUBLE ? move.m_To : checker;
  uint8_t taker;
  if (checker != CHECKER_DOUBLE &&
      position.FindWhiteAttackerOfSquare<NoKing, SkipPinned>(FileOf(target), RankOf(target), taker))
    return false;
  if (SquareDistance(position.m_WhiteKing.Square(), target) != 1) return true;
  TLiftedFigure king(position, position.m_WhiteKing.Square());
  return position.IsSquareAttackedByBlack(FileOf(target), RankOf(target));
}

uint8_t ScanBlackSafeChecks(TChessboard& position, int square, bool bStopAtFirst) {
  // White in check with White to move: Black's checks have already told.
  if ((position.m_nMoves & 1) && position.m_WhiteKingChecker != CHECKER_NONE) return 1;
  TMove candidates[MAX_SIDE_MOVES];
  uint8_t count = square & TChessboard::ALL_FIGURES
                      ? position.GenerateBlackCheckingMoves(candidates)
                      : position.GenerateFigureChecksOf<BLACK>(square, candidates, TChessboard::TCheckRepeats::Dropped);
  count = position.FilterLegalBlackMoves(candidates, count);
  uint8_t safe = 0;
  for (int i = 0; i < count; ++i) {
    // The side's list may name a move twice; it is one check.
    const TMove& move = candidates[i];
    if (std::any_of(candidates, candidates + i, [&](const TMove& earlier) { return earlier.IsSameMove(move); }))
      continue;
    if (!IsBlackCheckSafeAfterMove(position, move)) continue;
    if (bStopAtFirst) return 1;
    ++safe;
  }
  return safe;
}

}  // namespace

bool TChessboard::HasBlackFigureSafeCheck(int square) { return ScanBlackSafeChecks(*this, square, true) != 0; }

uint8_t TChessboard::CountBlackSafeChecks() { return ScanBlackSafeChecks(*this, ALL_FIGURES, false); }

// The first safe checking move of a figure of either colour.

namespace {

template <uint8_t Colour>
TMove FindSafeCheckingMoveOf(TChessboard& position, int square) {
  constexpr bool white = Colour == WHITE;
  TMove candidates[MAX_FIGURE_CHECKS];
  uint8_t count = position.GenerateFigureChecksOf<Colour>(square, candidates, TChessboard::TCheckRepeats::Dropped);
  count = white ? position.FilterLegalWhiteMoves(candidates, count) : position.FilterLegalBlackMoves(candidates, count);
  for (int i = 0; i < count; ++i) {
    const TMove& move = candidates[i];
    const bool taken = white ? position.CanBlackCaptureOnSquareAfterMove(move.m_To, move)
                             : position.CanWhiteCaptureOnSquareAfterMove(move.m_To, move);
    if (!taken) return move;
  }
  return TMove{0, 0, 0, 0};
}

}  // namespace

void TChessboard::FindSafeCheckingMoveOfFigure(TMove& found, int square) {
  const TFigureCode figure = m_Board[square];
  found = IsWhite(figure)   ? FindSafeCheckingMoveOf<WHITE>(*this, square)
          : IsBlack(figure) ? FindSafeCheckingMoveOf<BLACK>(*this, square)
                            : TMove{0, 0, 0, 0};
}

// The defence screening's questions about one white figure's checks.

uint8_t TChessboard::ListSafeMovesOfWhiteFigure(int square, TMove* pSafe) {
  if (square > 63 || !IsWhite(m_Board[square])) return 0;
  if (!(m_nMoves & 1)) return m_BlackKingChecker == CHECKER_NONE ? ListWhiteFigureSafeChecks(square, pSafe) : 0;
  return ScanWhiteFigureChecks(square, {.bSkipRepetitions = true}, pSafe);
}

bool TChessboard::TestWhiteFigureMovesAgainstBlackAttacks(uint8_t square, uint8_t flag) {
  if (square > 63 || !IsWhite(m_Board[square])) return false;
  if (!(m_nMoves & 1)) {
    if (m_BlackKingChecker != CHECKER_NONE) return false;
    return PlayBlackPassOnNextPly().TestWhiteFigureMovesAgainstBlackAttacks(square, flag);
  }
  TMove checks[MAX_FIGURE_CHECKS];
  const uint8_t count = FilterLegalWhiteMoves(checks, GenerateWhiteFigureCheckingMoves(square, checks));
  for (int i = 0; i < count; ++i) {
    if (!DoesWhiteKingStepUncoverCheck(checks[i])) continue;
    if (!CanBlackCaptureOnSquareAfterMove(checks[i].m_To, checks[i])) return true;
  }
  return false;
}

bool TChessboard::TestWhiteFigureMovesAgainstBlackAttacksKeepBoard(uint8_t square, TChessboard& kept) {
  TChessboardRestorer restorer(&kept);
  return TestWhiteFigureMovesAgainstBlackAttacks(square, 0);
}
