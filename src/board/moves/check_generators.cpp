// Checking moves built from the geometry between a figure and the enemy king,
// for either colour: the direct checks of each kind of figure (castling only
// when the rook then checks), then the discovered checks of a figure that
// stands alone between the king and a line figure of its own side. Nothing is
// played: the lists are pseudo-legal and the callers filter them.

#include <algorithm>
#include <cassert>
#include <cstdlib>

#include "board/chessboard.h"
#include "board/moves/move.h"
#include "board/squares/geometry.h"

namespace {

// Ranks counted from the side's own first rank, so one pawn rule serves both.
template <uint8_t Colour>
constexpr int RelativeRank(int rank) {
  // The mirror is its own inverse: Black's second rank, index 6, becomes 7 - 6 = 1, and White's
  // index 1 stays 1.
  return Colour == WHITE ? rank : 7 - rank;
}

// The pawn on square can take en passant after the last move's double step;
// the captured pawn's square, or -1.
template <uint8_t Colour>
int EnPassantVictimBesideOf(const TChessboard& position, int square) {
  // Steps are seen from the capturing side, so the enemy's double step began two of these ahead of
  // where it ended. For a white pawn on e5 (36) and the reply d7-d5, last.m_From is 51 = 35 + 16
  // and the result is 35.
  constexpr int forward = Colour == WHITE ? 8 : -8;
  const TMove& last = position.m_LastMove;
  // The last move is consulted only when the position has a parent. The file distance must be
  // exactly 1, since squares whose numbers are neighbours can lie on opposite edges of the board.
  if (RelativeRank<Colour>(RankOf(square)) != 4 || !position.m_pParent ||
      position.m_Board[last.m_To] != (Opponent(Colour) | PAWN) || last.m_From != last.m_To + 2 * forward ||
      RankOf(last.m_To) != RankOf(square) || FileDistance(last.m_To, square) != 1)
    return -1;
  return last.m_To;
}

// Steps of the checking-move generators, by the colour of the checking side.
// The direct checks of one figure, appended at out.
template <uint8_t Colour>
void AppendCastlingChecksOf(const TChessboard& position, TMove*& out) {
  // Square numbers are built from the side's own first rank, so home is e1 (4) or e8 (60) and one
  // set of offsets serves both colours.
  constexpr int base = Colour == WHITE ? 0 : 56, home = base + 4;
  constexpr TFigureCode rook = Colour | ROOK;
  const TKingSquare& target = Colour == WHITE ? position.m_BlackKing : position.m_WhiteKing;
  const uint8_t ownChecker = Colour == WHITE ? position.m_WhiteKingChecker : position.m_BlackKingChecker;
  // A king in check may not castle, so nothing is written then, even if the rook would check.
  if (ownChecker != CHECKER_NONE) return;
  const int king = target.Square();
  // The rook lands on f1 (d1) and checks along the file.
  if (target.m_File == 5 && position.m_Board[base + 5] == EMPTY && position.m_Board[base + 6] == EMPTY &&
      position.m_Board[base + 7] == rook && position.IsPathEmpty(base + 5, king) &&
      position.HasCastlingRights(home, base + 7) &&
      !position.IsCastlingPathAttackedBy<Opponent(Colour)>(home, base + 6))
    WriteMove(out, home, base + 6);
  // Castling long also needs the b file square empty: the rook crosses it although the king does
  // not. The rook ends on base + 3, and from there the way to the enemy king must be open.
  if (target.m_File == 3 && position.m_Board[base + 3] == EMPTY && position.m_Board[base + 2] == EMPTY &&
      position.m_Board[base + 1] == EMPTY && position.m_Board[base] == rook && position.IsPathEmpty(base + 3, king) &&
      position.HasCastlingRights(home, base) && !position.IsCastlingPathAttackedBy<Opponent(Colour)>(home, base + 2))
    WriteMove(out, home, base + 2);
}

// The line opened by an en passant capture is tried first, whatever the pawn's distance to the
// king. After that the relative ranks select one case: the king two ranks ahead, the double step,
// or promotion.
template <uint8_t Colour>
void AppendPawnChecksOf(const TChessboard& position, int square, TMove*& out) {
  constexpr int forward = Colour == WHITE ? 8 : -8;
  constexpr uint8_t opponent = Opponent(Colour);
  const TKingSquare& target = Colour == WHITE ? position.m_BlackKing : position.m_WhiteKing;
  const int f = FileOf(square), r = RelativeRank<Colour>(RankOf(square));
  const int kf = target.m_File, kr = RelativeRank<Colour>(target.m_Rank), king = target.Square();
  const int victim = EnPassantVictimBesideOf<Colour>(position, square);
  // The victim's file needs no test: the capturing pawn lands on that same file, directly ahead of
  // the victim's square, and keeps it closed. Only the rank and the diagonals through the victim
  // can open.
  if (victim >= 0 && (RankOf(victim) == target.m_Rank || ShareDiagonal(victim, king))) {
    // Both pawns leave their squares; the first other figure decides.
    const int fileStep = Sign(FileOf(victim) - kf), rankStep = Sign(RankOf(victim) - target.m_Rank);
    int seen = -1;
    for (int file = kf + fileStep, rank = target.m_Rank + rankStep; IsOnBoard(file, rank) && seen < 0;
         file += fileStep, rank += rankStep) {
      const int reached = MakeSquare(file, rank);
      if (reached != victim && reached != square && position.m_Board[reached] != EMPTY) seen = reached;
    }
    // The test above admits only a shared rank or a shared diagonal, so not being on the rank
    // means diagonal here, and that decides which line figures count.
    const bool diagonal = RankOf(victim) != target.m_Rank;
    if (seen >= 0 && (diagonal ? IsBishopOrQueenOf(Colour, position.m_Board[seen])
                               : IsRookOrQueenOf(Colour, position.m_Board[seen])))
      WriteMove(out, square, victim + forward);
  }
  // A pawn attacks one rank ahead, so a single step or a capture checks only if the king is two
  // ranks ahead before the move.
  if (kr == r + 2) {
    if (LineDistance(kf, f) == 1) {
      if (position.m_Board[square + forward] == EMPTY) WriteMove(out, square, square + forward);
      // With the king on a neighbouring file, a capture would land on the king's own file or two
      // files from it, and neither square gives a pawn check.
      return;
    }
    if (kf == f) {
      if (f > 0 && (position.m_Board[square + forward - 1] & opponent)) WriteMove(out, square, square + forward - 1);
      if (f < 7 && (position.m_Board[square + forward + 1] & opponent)) WriteMove(out, square, square + forward + 1);
    } else if (LineDistance(kf, f) == 2 && (position.m_Board[square + forward + Sign(kf - f)] & opponent)) {
      WriteMove(out, square, square + forward + Sign(kf - f));
    }
    // The en passant target is empty, so the capture tests above miss it. This cannot repeat the
    // move written for an opened line: here the king is one file and two ranks from the victim,
    // which is neither its rank nor a diagonal.
    if (victim >= 0) {
      const int side = FileOf(victim) - f;
      if (kf == f || kf == f + 2 * side) WriteMove(out, square, victim + forward);
    }
    return;
  }
  if (r == 1) {
    // The double step ends on relative rank 3 and attacks rank 4: e2-e4 checks a king on d5 or f5.
    // Both the square crossed and the target must be empty.
    if (kr == 4 && LineDistance(kf, f) == 1 && position.m_Board[square + forward] == EMPTY &&
        position.m_Board[square + 2 * forward] == EMPTY)
      WriteMove(out, square, square + 2 * forward);
    return;
  }
  if (r != 6) return;
  // Three entries suffice: one step forward and a capture to either side.
  int targets[3], count = 0;
  if (position.m_Board[square + forward] == EMPTY) targets[count++] = square + forward;
  if (f < 7 && (position.m_Board[square + forward + 1] & opponent)) targets[count++] = square + forward + 1;
  if (f > 0 && (position.m_Board[square + forward - 1] & opponent)) targets[count++] = square + forward - 1;
  for (int index = 0; index < count; ++index) {
    const int promotion = targets[index];
    // The pawn leaves its square, which no longer blocks the line.
    const bool open = ShareLine(promotion, king) && position.IsPathEmptyBut(promotion, king, square);
    // A king on the last rank or on the promotion file is checked along a straight line, by queen
    // or rook; otherwise the open line is a diagonal, for queen or bishop. Promotions that would
    // not check are left out.
    if (open && (kr == 7 || kf == FileOf(promotion))) {
      WriteMove(out, square, promotion, QUEEN);
      WriteMove(out, square, promotion, ROOK);
    } else if (open && ShareDiagonal(promotion, king)) {
      WriteMove(out, square, promotion, QUEEN);
      WriteMove(out, square, promotion, BISHOP);
    }
    // This stands apart from the line tests because a knight's jump never lies on a rank, file or
    // diagonal and cannot be blocked.
    if (IsKnightJump(promotion, king)) WriteMove(out, square, promotion, KNIGHT);
  }
}

// The targets are the squares one jump from the knight and one jump from the king. They follow
// from the distance between the two alone, so the table below gives them without trying each jump.
template <uint8_t Colour>
void AppendKnightChecksOf(const TChessboard& position, int square, TMove*& out) {
  const TKingSquare& target = Colour == WHITE ? position.m_BlackKing : position.m_WhiteKing;
  const int nf = FileOf(square), nr = RankOf(square);
  const int dx = target.m_File - nf, dy = target.m_Rank - nr;
  const int sx = Sign(dx), sy = Sign(dy);
  int offsets[2][2], count = 0;
  auto add = [&](int fileOffset, int rankOffset) {
    offsets[count][0] = fileOffset;
    offsets[count][1] = rankOffset;
    ++count;
  };
  // The rank distance is at most 7, so weighting the file distance by 8 gives each pair its own
  // key. Distances that two jumps cannot bridge match no case and leave count at 0.
  switch (std::abs(dx) * 8 + std::abs(dy)) {
    // With the knight on e4 and the king on f5, dx = dy = 1 gives the offsets (2, -1) and (-1, 2):
    // g3 and d6, each a jump from f5.
    case 1 * 8 + 1: add(2 * dx, -dy), add(-dx, 2 * dy); break;
    case 2 * 8 + 0: add(dx / 2, +2), add(dx / 2, -2); break;
    case 0 * 8 + 2: add(+2, dy / 2), add(-2, dy / 2); break;
    case 3 * 8 + 1: add(2 * sx, -dy), add(sx, 2 * dy); break;
    case 1 * 8 + 3: add(2 * dx, sy), add(-dx, 2 * sy); break;
    case 4 * 8 + 0: add(dx / 2, +1), add(dx / 2, -1); break;
    case 0 * 8 + 4: add(+1, dy / 2), add(-1, dy / 2); break;
    case 3 * 8 + 3: add(sx, 2 * sy), add(2 * sx, sy); break;
    // Here both jumps are the same, so there is just one square midway; the next case mirrors it.
    case 2 * 8 + 4: add(sx, 2 * sy); break;
    case 4 * 8 + 2: add(2 * sx, sy); break;
  }
  for (int i = 0; i < count; ++i) {
    const int file = nf + offsets[i][0], rank = nr + offsets[i][1];
    if (IsOnBoard(file, rank) && !(position.m_Board[MakeSquare(file, rank)] & Colour))
      WriteMove(out, square, MakeSquare(file, rank));
  }
}

template <uint8_t Colour>
void AppendBishopChecksOf(const TChessboard& position, int square, TMove*& out) {
  const TKingSquare& target = Colour == WHITE ? position.m_BlackKing : position.m_WhiteKing;
  const int king = target.Square();
  // A bishop never changes square colour, so it can attack only a king standing on its own colour.
  if (SquareColour(square) != SquareColour(king)) return;
  const int dx = target.m_File - FileOf(square), dy = target.m_Rank - RankOf(square);
  if (ShareDiagonal(square, king)) {
    // The ray points at the king, so it meets the king at the latest. If the king comes first the
    // bishop checks already; otherwise only taking a lone enemy figure in between opens the line,
    // as b2xe5 does against a king on g7.
    const TSquare first = position.FirstFigureOnRay(FileOf(square), RankOf(square), Sign(dx), Sign(dy));
    if (first != king && (position.m_Board[first] & Opponent(Colour)) && position.IsPathEmpty(first, king))
      WriteMove(out, square, first);
    // No other move can check: leaving the shared diagonal leads only to squares on neither of the
    // king's diagonals.
    return;
  }
  // Only the two rays toward the king along the longer distance can cross its diagonals, each at
  // one square. From c3 against a king on g5 (dx 4, dy 2) they run down-right to d2 and up-right
  // to f6.
  int rays[2][2];
  if (std::abs(dy) < std::abs(dx))
    rays[0][0] = rays[1][0] = Sign(dx), rays[0][1] = -1, rays[1][1] = +1;
  else
    rays[0][0] = -1, rays[1][0] = +1, rays[0][1] = rays[1][1] = Sign(dy);
  for (const auto& ray : rays) {
    for (int file = FileOf(square) + ray[0], rank = RankOf(square) + ray[1]; IsOnBoard(file, rank);
         file += ray[0], rank += ray[1]) {
      const int reached = MakeSquare(file, rank);
      if (position.m_Board[reached] & Colour) break;
      // This comes before the stop at an occupied square, so that an enemy figure standing on the
      // crossing square can be taken with check.
      if (ShareDiagonal(reached, king)) {
        if (position.IsPathEmpty(reached, king)) WriteMove(out, square, reached);
        break;
      }
      if (position.m_Board[reached] != EMPTY) break;
    }
  }
}

template <uint8_t Colour>
void AppendRookChecksOf(const TChessboard& position, int square, TMove*& out) {
  const TKingSquare& target = Colour == WHITE ? position.m_BlackKing : position.m_WhiteKing;
  const int king = target.Square(), file = FileOf(square), rank = RankOf(square);
  // As with the bishop, a rook already on the king's line can give a new check only by taking the
  // single enemy figure between them; a move off the line reaches neither the king's file nor its
  // rank.
  if (file == target.m_File || rank == target.m_Rank) {
    const TSquare first = position.FirstFigureOnRay(file, rank, Sign(target.m_File - file), Sign(target.m_Rank - rank));
    if (first != king && (position.m_Board[first] & Opponent(Colour)) && position.IsPathEmpty(first, king))
      WriteMove(out, square, first);
    return;
  }
  // The rook's lines and the king's cross at two corners: for a rook on a1 and a king on e5, a5
  // and e1. Both legs must be open, and the corner itself may hold an enemy figure.
  for (int corner : {MakeSquare(file, target.m_Rank), MakeSquare(target.m_File, rank)})
    if (position.IsPathEmpty(square, corner) && !(position.m_Board[corner] & Colour) &&
        position.IsPathEmpty(corner, king))
      WriteMove(out, square, corner);
}

template <uint8_t Colour>
void AppendQueenChecksOf(const TChessboard& position, int square, TMove*& out) {
  const int king = (Colour == WHITE ? position.m_BlackKing : position.m_WhiteKing).Square();
  for (const auto& direction : g_abQueenDirections) {
    for (int file = FileOf(square) + direction[0], rank = RankOf(square) + direction[1]; IsOnBoard(file, rank);
         file += direction[0], rank += direction[1]) {
      const int reached = MakeSquare(file, rank);
      if (position.m_Board[reached] & Colour) break;
      // A queen that already checks can reach the king's square on its walk, and that must not be
      // written as a target.
      if (reached != king && ShareLine(reached, king) && position.IsPathEmpty(reached, king))
        WriteMove(out, square, reached);
      // The stop follows the test, so the capture of an enemy figure is still considered before
      // the ray ends.
      if (position.m_Board[reached] != EMPTY) break;
    }
  }
}

}  // namespace

template <uint8_t Colour>
uint8_t TChessboard::AppendDiscoveredChecksOf(int square, TMove* pMoves) const {
  const TKingSquare& target = Colour == WHITE ? m_BlackKing : m_WhiteKing;
  const TFigureCode figure = m_Board[square];
  const int file = FileOf(square), rank = RankOf(square);
  const bool straight = file == target.m_File || rank == target.m_Rank;
  // A queen, or a line figure moving along the line, stays in the way.
  if (KindOf(figure) == QUEEN || (figure & (straight ? ROOK : BISHOP)) ||
      FindLineFigureBehind(Colour, square, target.Square()) == NO_SQUARE)
    return 0;
  // A bishop that gets here shares the king's rank or file and a rook does not, so whatever move
  // it makes leaves the line. A knight's jump leaves it too, so their full move lists serve.
  switch (KindOf(figure)) {
    case KING:
      return Colour == WHITE ? GenerateWhiteKingMoves(file, rank, pMoves)
                             : GenerateBlackKingMovesLeavingWhiteKingLine(file, rank, pMoves);
    case PAWN:
      return Colour == WHITE ? GenerateWhitePawnMovesLeavingKingLine(file, rank, pMoves)
                             : GenerateBlackPawnMovesLeavingWhiteKingLine(file, rank, pMoves);
    case KNIGHT:
      return Colour == WHITE ? GenerateWhiteKnightMoves(file, rank, pMoves)
                             : GenerateBlackKnightMoves(file, rank, pMoves);
    case BISHOP:
      return Colour == WHITE ? GenerateWhiteBishopMoves(square, pMoves) : GenerateBlackBishopMoves(square, pMoves);
    case ROOK: return Colour == WHITE ? GenerateWhiteRookMoves(square, pMoves) : GenerateBlackRookMoves(square, pMoves);
    default: return 0;
  }
}

template <uint8_t Colour>
uint8_t TChessboard::GenerateFigureChecksOf(int square, TMove* pMoves, TCheckRepeats repeats) const {
  TMove* out = pMoves;
  const TFigureCode figure = m_Board[square];
  // An empty square or an enemy figure yields no moves, so the caller may pass any square of the
  // board.
  if (!(figure & Colour)) return 0;
  switch (KindOf(figure)) {
    case KING:
      if (square == KingHome(Colour)) AppendCastlingChecksOf<Colour>(*this, out);
      break;
    case PAWN: AppendPawnChecksOf<Colour>(*this, square, out); break;
    case KNIGHT: AppendKnightChecksOf<Colour>(*this, square, out); break;
    case BISHOP: AppendBishopChecksOf<Colour>(*this, square, out); break;
    case ROOK: AppendRookChecksOf<Colour>(*this, square, out); break;
    case QUEEN: AppendQueenChecksOf<Colour>(*this, square, out); break;
  }
  // The end of the direct checks is fixed before discovered ones are appended, so each discovered
  // move is compared with the direct ones only.
  const TMove *directBegin = pMoves, *directEnd = out;
  TMove discovered[MAX_FIGURE_MOVES];
  const uint8_t count = AppendDiscoveredChecksOf<Colour>(square, discovered);
  // A move can check both ways: a knight going e4-f6 with its rook on e1 and the king on e8 is in
  // both lists. It is written once when repeats are dropped and twice when they are kept.
  for (int i = 0; i < count; ++i)
    if (repeats == TCheckRepeats::Kept ||
        std::none_of(directBegin, directEnd, [&](const TMove& move) { return move.IsSameMove(discovered[i]); }))
      *out++ = discovered[i];
  return static_cast<uint8_t>(out - pMoves);
}

template <uint8_t Colour>
uint8_t TChessboard::GenerateSideChecksOf(TMove* pMoves, TCheckRepeats repeats) const {
  uint8_t count = 0;
  for (int square = 0; square < 64; ++square) {
    if (!(m_Board[square] & Colour)) continue;
    TMove figureChecks[MAX_FIGURE_CHECKS];
    const uint8_t added = GenerateFigureChecksOf<Colour>(square, figureChecks, repeats);
    // A side's checks are a part of its moves (one figure's at most twice):
    // far below the bound in any position the search meets.
    assert(count + added <= MAX_SIDE_MOVES);
    // Where assert is compiled out, this cuts the copy to the room left. count never exceeds
    // MAX_SIDE_MOVES, so the difference cannot turn negative.
    const uint8_t kept = static_cast<uint8_t>(std::min(added, static_cast<uint8_t>(MAX_SIDE_MOVES - count)));
    std::copy_n(figureChecks, kept, pMoves + count);
    count += kept;
  }
  return count;
}

uint8_t TChessboard::GenerateWhiteCheckingMoves(TMove* pMoves) const {
  return GenerateSideChecksOf<WHITE>(pMoves, TCheckRepeats::Dropped);
}

uint8_t TChessboard::GenerateWhiteFigureCheckingMoves(int square, TMove* pMoves) const {
  return GenerateFigureChecksOf<WHITE>(square, pMoves, TCheckRepeats::Dropped);
}

// The template bodies are in this source file, so these instantiations let other translation units
// link against them.
template uint8_t TChessboard::GenerateFigureChecksOf<WHITE>(int, TMove*, TCheckRepeats) const;
template uint8_t TChessboard::GenerateFigureChecksOf<BLACK>(int, TMove*, TCheckRepeats) const;
template uint8_t TChessboard::GenerateSideChecksOf<BLACK>(TMove*, TCheckRepeats) const;
