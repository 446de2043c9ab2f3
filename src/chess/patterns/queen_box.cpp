// The queen box of the queen-against-rook ending: with the white queen on a
// diagonal of the black king, the square beyond the queen (the king's
// reflection through it), the corners of the box that king and reflection
// span, and the black rook pinned on that diagonal with its squares on the
// king's lines. The queen-pin test of the search keeps the record and takes
// its key square from it.

#include <algorithm>
#include <iterator>

#include "board/chessboard.h"
#include "board/record/figure_guards.h"
#include "board/record/search_data.h"
#include "board/squares/geometry.h"

bool TChessboard::HasBlackKingFlightSquareWithWhiteQueenOn(int square) {
  const int queen = m_WhiteQueen;
  const TFigureCode held = m_Board[square];
  SetSquare(queen, EMPTY);
  SetSquare(square, WHITE_QUEEN);
  m_WhiteQueen = static_cast<TSquare>(square);
  bool flight = false;
  for (const auto &step : g_abKingSteps) {
    const int file = m_BlackKing.m_File + step[0], rank = m_BlackKing.m_Rank + step[1];
    if (IsOnBoard(file, rank) && !IsBlack(m_Board[MakeSquare(file, rank)]) && !IsSquareAttackedByWhite(file, rank)) {
      flight = true;
      break;
    }
  }
  m_WhiteQueen = static_cast<TSquare>(queen);
  SetSquare(square, held);
  SetSquare(queen, WHITE_QUEEN);
  return flight;
}

namespace {

// A corner of the queen box that the queen holds.
bool IsQueenBoxCornerHeld(TChessboard& position, int corner, int queen, int reflection, int lineEnd) {
  // The queen steps to the corner along its diagonal and holds the king's box
  // from there: the corner free of white figures, the lines to it open, and
  // the king without a flight once the queen stands there.
  return !IsWhite(position.m_Board[corner]) && position.IsPathEmpty(queen, corner) &&
         position.IsPathEmpty(corner, reflection) && position.IsPathEmpty(corner, lineEnd) &&
         !position.HasBlackKingFlightSquareWithWhiteQueenOn(corner);
}

}  // namespace

void TChessboard::ComputeQueenPinRecord(int queen) {
  TQueenRookPattern &record = m_pSearchData->m_QueenRookPattern;
  std::fill(std::begin(record.m_aQueenSquares), std::end(record.m_aQueenSquares), NO_SQUARE);
  std::fill(std::begin(record.m_aRookSquares), std::end(record.m_aRookSquares), NO_SQUARE);
  const int king = m_BlackKing.Square();
  if (queen == king || ShareRankOrFile(queen, king) || !ShareDiagonal(queen, king)) return;
  const int reflectedFile = 2 * FileOf(queen) - FileOf(king), reflectedRank = 2 * RankOf(queen) - RankOf(king);
  if (!IsOnBoard(reflectedFile, reflectedRank)) return;
  const int reflection = MakeSquare(reflectedFile, reflectedRank);
  if (IsWhite(m_Board[reflection]) || !IsPathEmpty(reflection, queen)) return;

  record.m_aQueenSquares[3] = static_cast<TSquare>(queen);
  const int onKingsFile = MakeSquare(FileOf(king), reflectedRank),
            onKingsRank = MakeSquare(reflectedFile, RankOf(king));
  if (IsQueenBoxCornerHeld(*this, onKingsFile, queen, reflection, king))
    record.m_aQueenSquares[1] = TSquare(onKingsFile);
  if (IsQueenBoxCornerHeld(*this, onKingsRank, queen, reflection, king))
    record.m_aQueenSquares[2] = TSquare(onKingsRank);

  // The first black figure from the queen toward the king: a rook there is
  // pinned.
  const TSquare rook = FirstOccupiedOnRay(FiguresOf(BLACK), queen, Sign(FileOf(king) - FileOf(queen)),
                                          Sign(RankOf(king) - RankOf(queen)));
  if (rook == NO_SQUARE || m_Board[rook] != BLACK_ROOK) return;
  record.m_aQueenSquares[0] = static_cast<TSquare>(reflection);
  record.m_aRookSquares[0] = rook;
  record.m_aRookSquares[1] = static_cast<TSquare>(MakeSquare(FileOf(king), RankOf(rook)));
  record.m_aRookSquares[2] = static_cast<TSquare>(MakeSquare(FileOf(rook), RankOf(king)));
}

// Queen box tests: a white move that forces the stored pattern, the backing
// of a square from beyond, and the short history of the line.

bool TChessboard::DoesWhiteMoveForceQueenVersusRookPattern(const TMove& move) {
  TChessboard& after = CopyToNextPly();
  TMove played = move;
  if (after.MakeWhiteMove(played) != MM_MADE) return false;
  TMove replies[SIDE_MOVE_LIST_SIZE];
  const uint8_t count = GenerateBlackReplyList(after, replies);
  TChessboard* leaving = nullptr;
  for (uint8_t i = 0; i < count && !leaving; ++i) {
    TChessboard& reply = after.CopyToNextPly();
    const uint8_t made = reply.MakeBlackMove(replies[i], false);
    if (made == MM_DEFENDS) return false;
    if (made == MM_MADE && !reply.MatchesQueenVersusRookPattern()) leaving = &reply;
  }
  if (!leaving) return true;
  // The first reply that leaves the pattern must still be mated quickly,
  // searched without the zugzwang-triangle heuristic itself.
  TChessboard& reply = *leaving;
  const int limit = std::min<int>(13, reply.m_nMoves);
  const THeuristicsScope withoutTriangles(reply, reply.m_SpecialHeuristics & ~SH_ZUGZWANGTRIANGLES);
  for (int depth = 1; depth <= limit; depth += 2) {
    reply.m_nMoves = uint16_t(depth);
    if (reply.FindMate<NODE_KIND_SOLVING, 0, 1>(true) == RESULT_MATE) return true;
  }
  return false;
}

bool TChessboard::IsSquareBackedByWhiteRookOrQueen(int file, int rank) const {
  const int kingFile = m_BlackKing.m_File, kingRank = m_BlackKing.m_Rank;
  // The line from the king's neighbour line through the square must be open
  // up to it; beyond it, away from the king, any white rook or queen backs
  // it, whatever stands between.
  auto backedAlong = [&](int fileStep, int rankStep, int nearSquare) {
    const int square = MakeSquare(file, rank);
    if (nearSquare != square && !IsPathEmpty(nearSquare, square)) return false;
    for (int f = file + fileStep, r = rank + rankStep; IsOnBoard(f, r); f += fileStep, r += rankStep)
      if ((m_Board[MakeSquare(f, r)] & (WHITE | ROOK)) == (WHITE | ROOK)) return true;
    return false;
  };
  if (LineDistance(file, kingFile) <= 1 && rank != kingRank) {
    const int step = Sign(rank - kingRank);
    if (backedAlong(0, step, MakeSquare(file, kingRank + step))) return true;
  }
  if (LineDistance(rank, kingRank) <= 1 && file != kingFile) {
    const int step = Sign(file - kingFile);
    if (backedAlong(step, 0, MakeSquare(kingFile + step, rank))) return true;
  }
  return false;
}

bool TChessboard::DoesLastMoveUndoMoveTwoPliesBack() const {
  if (!m_pParent || !m_pParent->m_pParent) return false;
  const TMove& earlier = m_pParent->m_pParent->m_LastMove;
  return earlier.m_From == m_LastMove.m_To && earlier.m_To == m_LastMove.m_From;
}

bool TChessboard::TryRecordBlackKingStepTrap() {
  TSearchData& data = *m_pSearchData;
  if (m_nMoves + 4 != m_nRootMoves || !(m_wFlags2 & 4) || data.m_chBlackKingTrapSquare >= 0) return false;
  const TChessboard* owner = data.m_pOwnerChessboard;
  if (!owner || SquareDistance(m_BlackKing.Square(), owner->m_BlackKing.Square()) != 2) return false;
  if (m_Board[m_LastMove.m_To] != BLACK_KING) return false;
  if (HasBlackKingFlightSquareFrom(m_BlackKing.m_File, m_BlackKing.m_Rank)) return false;
  data.m_chBlackKingTrapSquare = int8_t(m_LastMove.m_From);
  // The parameters key the register: the trap square is one of them.
  TChessboard* position = this;
  for (int i = 0; i < 5 && position; ++i, position = position->m_pParent) position->m_HeurParams = position->ComputeHeurParams();
  return true;
}
