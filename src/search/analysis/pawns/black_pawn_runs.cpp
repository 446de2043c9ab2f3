// Whether a black pawn runs through to promotion, read along its file
// without search, and the two classifiers that sort every black pawn by it:
// the node analysis and the defence screening weigh a running pawn before
// they trust a mating attempt. The test shares its steps with the pawn
// threat of the board predicates (chess/pawns/black_pawn_threat.cpp).

#include "board/record/figure_guards.h"
#include "board/squares/geometry.h"

namespace {

// A black pawn on this rank that has just made its double step.
constexpr int DOUBLE_STEP_RANK = 4;

bool IsWhiteToMove(const TChessboard& position) { return position.m_nMoves % 2 == 1; }

// The pawn threat's verdict on White's capture of the pawn, as a run code:
// where the threat sees the pawn won, the pawn still runs but White can take it.
uint8_t RunCodeOfWhiteCapture(uint8_t verdict) {
  switch (verdict) {
    case PAWN_HELD: return PAWN_RUN_TAKEABLE;
    case PAWN_THREAT: return PAWN_RUN_UNANSWERED;
    default: return PAWN_RUN_CONTESTED;
  }
}

}  // namespace

// One body with the pawn threat of the defence screening: the same captures
// and the same path walk, except that White's capture of the pawn is a code
// of its own here and the path walk may flag a lone officer's stop.
uint8_t TChessboard::TestBlackPawnRun(int file, int rank, uint8_t* pFlag) {
  uint8_t code = PAWN_RUN_UNANSWERED;
  if (IsWhiteToMove(*this)) code = RunCodeOfWhiteCapture(JudgeWhiteCaptureOfBlackPawn(file, rank));
  else if (HasBlackPawnWinningCapture(file, rank)) return PAWN_RUN_UNANSWERED;
  return WalkBlackPawnPath(file, rank, code, pFlag);
}

namespace {

// How White takes a running black pawn: a PAWN_CAPTURE_ code.
uint8_t GetBlackPawnCaptureValue(TChessboard& position, int pawn) {
  const int file = FileOf(pawn), rank = RankOf(pawn);
  const bool bKingTakes = [&] {
    if (SquareDistance(position.m_WhiteKing.m_File, position.m_WhiteKing.m_Rank, file, rank) > 1) return false;
    TEmptiedSquare king(position, position.m_WhiteKing.Square());
    return !position.IsSquareAttackedByBlack(file, rank);
  }();
  bool bTakes = bKingTakes;
  if (position.m_WhiteKingChecker == CHECKER_NONE || position.m_WhiteKingChecker == pawn) {
    uint8_t attacker;
    bTakes = bTakes || position.FindWhiteAttackerOfSquare<NoKing, SkipPinned>(file, rank, attacker);
    if (!bTakes && rank == DOUBLE_STEP_RANK && IsWhiteToMove(position) && position.m_LastMove.m_To == pawn &&
        position.m_LastMove.m_From == pawn + 16) {
      for (const int captureFile : {file - 1, file + 1}) {
        if (!IsOnBoard(captureFile, rank) || position.m_Board[MakeSquare(captureFile, rank)] != WHITE_PAWN) continue;
        if (!position.DoesWhiteMoveExposeKing(TMove{TSquare(MakeSquare(captureFile, rank)), TSquare(pawn + 8), 0, 0})) {
          bTakes = true;
          break;
        }
      }
    }
  }
  if (!bTakes) return PAWN_CAPTURE_NONE;
  return position.CanWhiteCaptureOnSquareSafely(file, rank) ? PAWN_CAPTURE_SAFE : PAWN_CAPTURE_POSSIBLE;
}

}  // namespace

void TChessboard::ListBlackPawnsCapturableByWhite(TSquareSet& running, TSquareSet& flagged, uint8_t* pCaptureValues) {
  for (int pawn = 0; pawn < 64; ++pawn) {
    if (m_Board[pawn] != BLACK_PAWN) continue;
    uint8_t flag = 0;
    if (TestBlackPawnRun(FileOf(pawn), RankOf(pawn), &flag) != PAWN_RUN_STOPPED) {
      if (running.m_nCount < TSquareSet::CAPACITY)
        pCaptureValues[running.m_nCount] = GetBlackPawnCaptureValue(*this, pawn);
      running.AddUnique(TSquare(pawn));
    } else if (flag) {
      flagged.AddUnique(TSquare(pawn));
    }
  }
}

void TChessboard::ClassifyBlackPawns(TSquareSet& running, TSquareSet& flagged) {
  for (int pawn = 0; pawn < 64; ++pawn) {
    if (m_Board[pawn] != BLACK_PAWN) continue;
    uint8_t flag = 0;
    if (TestBlackPawnRun(FileOf(pawn), RankOf(pawn), &flag) != PAWN_RUN_STOPPED) running.AddUnique(TSquare(pawn));
    else if (flag) flagged.AddUnique(TSquare(pawn));
  }
}
