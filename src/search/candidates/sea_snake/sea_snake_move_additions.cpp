// SH_SEASNAKE: the moves the walk adds to the king's steps. The walk itself
// only shuffles the king; three kinds of figure moves keep the bind while it
// goes: the figures the analysis tracks, moved only where they still guard
// every square their black counterpart could slip to; a checking capture of
// a black pawn whose only answer White can drive back with a second check;
// and the figures recorded on the line, moved only where Black gains no
// move by it. Every move is tried on a copy in the next ply slot; the
// position itself is left as it was.

#include <algorithm>

#include "board/record/figure_guards.h"
#include "board/record/search_data.h"
#include "problems/problem.h"

namespace {

// Appends the move, its priority cleared, while the list has room.
uint8_t AppendCandidate(TMove* moves, uint8_t count, const TMove& move) {
  if (count >= CANDIDATE_LIST_SIZE) return count;
  moves[count] = move;
  moves[count].m_Priority = 0;
  return uint8_t(count + 1);
}

// Where the figure of the root square (or of the square after the line's
// first move, while the problem keeps a move set) stands now.
TSquare TraceProblemFigure(const TChessboard& position, TSquare root) {
  const bool bFromFirstMove = position.m_pProblem && !position.m_pProblem->m_setSeaSnakeMoves.empty();
  return bFromFirstMove ? position.TraceFigureFromAfterFirstMove(root) : position.TraceFigureFromRoot(root);
}

// The black figure on its root square can reach, after the White move of the
// copy, a watched square that no white figure covers any more.
bool DoesBlackFigureSlipAway(const TChessboard& after, TSquare black, const TSquareSet& watched) {
  TMove moves[TChessboard::MAX_FIGURE_GUARD_MOVES];
  const uint8_t count = after.GenerateBlackFigureMoves(black, moves);
  for (int i = 0; i < watched.m_nCount; ++i) {
    const TSquare square = watched.m_aSquares[i];
    const bool bReached = std::any_of(moves, moves + count, [&](const TMove& move) { return move.m_To == square; });
    uint8_t attacker = 0;
    if (bReached && !after.FindWhiteAttackerOfSquare<King, MarkPinned>(FileOf(square), RankOf(square), attacker))
      return true;
  }
  return false;
}

// Black's legal moves that count against a white figure move: every one but
// those of the black figures the analysis found bound.
int CountUnboundBlackMoves(TChessboard& blackToMove) {
  TMove moves[SIDE_MOVE_LIST_SIZE];
  const uint8_t count = blackToMove.GenerateLegalBlackMoves(moves);
  const TSquareList64& bound = blackToMove.m_pSearchData->m_TiedBlackFigures;
  return int(std::count_if(moves, moves + count, [&](const TMove& move) { return !bound.Contains(move.m_From); }));
}

// The reply to the checking capture is harmless: a quiet evasion after which
// the capturing figure's return checks again and Black can only take the
// evasion back (or is mated). Replies the move maker rejects are no answer.
enum class TEvasionVerdict : uint8_t { Harmless, Refutes };

TEvasionVerdict JudgeEvasion(TChessboard& checked, const TMove& capture, TMove evasion) {
  const bool bTakes = checked.m_Board[evasion.m_To] != EMPTY;
  TChessboard& evaded = checked.CopyToNextPly();
  const uint8_t made = evaded.MakeBlackMove(evasion, false);
  if (made == MM_DEFENDS) return TEvasionVerdict::Refutes;
  if (made != MM_MADE) return TEvasionVerdict::Harmless;
  if (bTakes) return TEvasionVerdict::Refutes;
  TChessboard& returned = evaded.CopyToNextPly();
  TMove back{capture.m_To, capture.m_From, 0, 0};
  if (returned.MakeWhiteMove(back) != MM_MADE || returned.m_BlackKingChecker == CHECKER_NONE)
    return TEvasionVerdict::Harmless;
  TMove replies[SIDE_MOVE_LIST_SIZE];
  const uint8_t count = returned.GenerateLegalBlackMoves(replies);
  const bool bOnlyBack = count == 1 && replies[0].m_From == evasion.m_To && replies[0].m_To == evasion.m_From;
  return bOnlyBack ? TEvasionVerdict::Harmless : TEvasionVerdict::Refutes;
}

}  // namespace

uint8_t TChessboard::AppendTrackedFigureMovesKeepingGuard(uint8_t count, TMove* moves) {
  if (!m_pProblem) return count;
  for (const auto& [whiteRoot, watchedByBlack] : m_pProblem->m_mapSeaSnakeFigureSquares) {
    const TSquare figure = TraceProblemFigure(*this, whiteRoot);
    if (figure == NO_SQUARE) continue;
    TMove figureMoves[MAX_FIGURE_GUARD_MOVES];
    const uint8_t figureCount = GenerateWhiteFigureMoves(figure, figureMoves);
    for (int i = 0; i < figureCount; ++i) {
      TChessboard& after = CopyToNextPly();
      TMove played = figureMoves[i];
      if (after.MakeWhiteMove(played) != MM_MADE) continue;
      const bool bRejected = std::any_of(watchedByBlack.begin(), watchedByBlack.end(), [&](const auto& item) {
        const auto& [blackRoot, watched] = item;
        return TraceProblemFigure(*this, blackRoot) == blackRoot && DoesBlackFigureSlipAway(after, blackRoot, watched);
      });
      if (!bRejected) count = AppendCandidate(moves, count, figureMoves[i]);
    }
  }
  return count;
}

uint8_t TChessboard::AppendCheckingPawnCapturesWithReturn(uint8_t count, TMove* moves) {
  TMove all[SIDE_MOVE_LIST_SIZE];
  const uint8_t allCount = GenerateWhiteMoveList(*this, all);
  const int king = m_WhiteKing.Square();
  for (int i = 0; i < allCount; ++i) {
    const TMove& capture = all[i];
    if (capture.m_From == king || m_Board[capture.m_To] != BLACK_PAWN || m_Board[capture.m_From] == WHITE_PAWN)
      continue;
    TChessboard& checked = CopyToNextPly();
    TMove played = capture;
    if (checked.MakeWhiteMove(played) != MM_MADE || checked.m_BlackKingChecker == CHECKER_NONE) continue;
    TMove evasions[SIDE_MOVE_LIST_SIZE];
    const uint8_t evasionCount = checked.GenerateBlackCheckEvasions(evasions);
    bool bRefuted = false;
    for (int j = 0; j < evasionCount && !bRefuted; ++j)
      bRefuted = JudgeEvasion(checked, capture, evasions[j]) == TEvasionVerdict::Refutes;
    if (!bRefuted) count = AppendCandidate(moves, count, capture);
  }
  return count;
}

namespace {

// Helpers of the sea-snake move additions: where the white figure that left
// a recorded square stands now (NO_SQUARE when the line loses it), and the
// moves of the figure on the square that give Black no more moves than a
// white pass would (or take a black figure on a return square), appended.
TSquare FollowRecordedFigure(const TChessboard& position, TSquare square) {
  // Back along the recorded stretch of the line to the White move that left
  // the square, then forward with the figure to where it stands now.
  const TChessboard* line[PLY_STACK_SIZE + 1];
  int depth = 0;
  for (const TChessboard* record = &position;
       record->m_pParent && (record->m_wFlags & F_CANDIDATE_CAPTURE_RECORDED) && depth <= PLY_STACK_SIZE;
       record = record->m_pParent) {
    line[depth++] = record;
    const TMove& move = record->m_LastMove;
    const bool bWhiteMoved = record->m_nMoves % 2 == 0;
    if (!bWhiteMoved) {
      if (move.m_To == square) return NO_SQUARE;
      continue;
    }
    if (move.IsPass()) return NO_SQUARE;
    if (move.m_From != square) continue;
    TSquare now = move.m_To;
    for (int i = depth - 2; i >= 0; --i) {
      const TMove& later = line[i]->m_LastMove;
      if (later.IsPass()) continue;
      const bool bLaterWhite = line[i]->m_nMoves % 2 == 0;
      if (bLaterWhite && later.m_From == now) now = later.m_To;
      if (!bLaterWhite && later.m_To == now) return NO_SQUARE;
    }
    return now;
  }
  return NO_SQUARE;
}

uint8_t AppendRecordedFigureMoves(TChessboard& position, TSquare square, uint8_t count, TMove* moves) {
  const TSquareSet& returnSquares = position.m_pSearchData->m_aReturnSquares;
  // What Black could do if White simply passed: no figure move may give it more.
  TChessboard& passed =
      position.m_WhiteKingChecker == CHECKER_NONE ? position.PlayWhitePassOnNextPly() : position.CopyToNextPly();
  const int passMoves = CountUnboundBlackMoves(passed);
  TMove figureMoves[TChessboard::MAX_FIGURE_GUARD_MOVES];
  const uint8_t figureCount = position.GenerateWhiteFigureMoves(square, figureMoves);
  for (int i = 0; i < figureCount; ++i) {
    const TMove& move = figureMoves[i];
    bool bWanted = returnSquares.Contains(move.m_To) && IsBlack(position.m_Board[move.m_To]);
    if (!bWanted) {
      TChessboard& after = position.CopyToNextPly();
      TMove played = move;
      bWanted = after.MakeWhiteMove(played) == MM_MADE && CountUnboundBlackMoves(after) <= passMoves;
    }
    if (bWanted) count = AppendCandidate(moves, count, move);
  }
  return count;
}

}  // namespace

uint8_t TChessboard::GenerateRecordedFigureMoves(TMove* moves) {
  const TSearchData& data = *m_pSearchData;
  uint8_t count = 0;
  for (int i = 0; i < data.m_aRecordedSquares.m_nCount; ++i) {
    TSquare square = data.m_aRecordedSquares.m_aSquares[i];
    if (!IsWhite(m_Board[square])) square = FollowRecordedFigure(*this, square);
    if (square == NO_SQUARE || !IsWhite(m_Board[square])) continue;
    count = AppendRecordedFigureMoves(*this, square, count, moves);
  }
  for (int i = 0; i < data.m_aTrackedPawnRoots.m_nCount; ++i) {
    const TSquare pawn = TraceFigureFromRoot(data.m_aTrackedPawnRoots.m_aSquares[i]);
    if (pawn == NO_SQUARE) continue;
    TMove pawnMoves[MAX_FIGURE_GUARD_MOVES];
    const uint8_t pawnCount = GenerateWhiteFigureMoves(pawn, pawnMoves);
    for (int j = 0; j < pawnCount; ++j) count = AppendCandidate(moves, count, pawnMoves[j]);
  }
  // A black king without a flight keeps none: a move near it that opens one goes.
  if (count == 0 || CountFlightsWithKingLifted(*this) != 0) return count;
  uint8_t kept = 0;
  for (int i = 0; i < count; ++i) {
    const TMove move = moves[i];
    const bool bOpensFlight = IsWhiteFigureInRangeOfBlackKing(FileOf(move.m_From), RankOf(move.m_From)) &&
                              CountBlackKingFlightSquaresAfterMoveOnPly(move) != 0;
    if (!bOpensFlight) moves[kept++] = move;
  }
  return kept;
}
