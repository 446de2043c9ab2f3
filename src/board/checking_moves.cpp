/*
 * Lists the white moves that give check to the black king, worked out by geometry on the position
 * as it stands. GenerateWhiteCheckingMoves walks the squares and hands each white figure to the
 * helper for its kind, which derives from the king's square where that figure would attack it. If
 * a white line figure stands behind the mover, the mover's generated moves follow as discovered
 * checks, less those already listed. The helpers share the write pointer, which advances with each
 * move written. A black king must be on the board, since its file and rank drive the helpers.
 */
#include <algorithm>

#include "board/chessboard.h"
#include "board/geometry.h"
#include "board/move_writer.h"

namespace {

// The product is 2 only for distances of 1 and 2, in either order.
bool IsKnightJump(int a, int b) { return Distance(FileOf(a) - FileOf(b)) * Distance(RankOf(a) - RankOf(b)) == 2; }

}  // namespace

// Returns the square of the black pawn that can be taken en passant from the given square, or -1.
// The last move must be a double step, 16 squares down, ending on a neighbouring file: after d7-d5
// (51 to 35), a white pawn on e5 (36) gets 35. A position without a parent gets -1.
int TChessboard::EnPassantVictimBeside(int square) const {
  const TMove& last = m_LastMove;
  if (RankOf(square) != 4 || !m_pParent || m_Board[last.m_To] != BLACK_PAWN || last.m_From != last.m_To + 16 ||
      RankOf(last.m_To) != 4 || Distance(FileOf(last.m_To) - FileOf(square)) != 1)
    return -1;
  return last.m_To;
}

// The rook gives these checks from f1 or d1, so the black king must be on that file with a clear
// path. The caller has already found the white king on square 4.
void TChessboard::AppendCastlingChecks(TMove*& out) const {
  const int king = m_BlackKing.Square();
  if (m_WhiteKingChecker != CHECKER_NONE) return;
  if (m_BlackKing.m_File == 5 && m_Board[5] == EMPTY && m_Board[6] == EMPTY && m_Board[7] == WHITE_ROOK &&
      IsPathEmpty(m_Board, 5, king) && HasCastlingRights(4, 7) && !IsCastlingPathAttackedBy<BLACK>(4, 6))
    WriteMove(out, 4, 6);
  if (m_BlackKing.m_File == 3 && m_Board[3] == EMPTY && m_Board[2] == EMPTY && m_Board[1] == EMPTY &&
      m_Board[0] == WHITE_ROOK && IsPathEmpty(m_Board, 3, king) && HasCastlingRights(4, 0) &&
      !IsCastlingPathAttackedBy<BLACK>(4, 2))
    WriteMove(out, 4, 2);
}

// Writes the pawn's direct checks, chosen by how many ranks ahead the king stands: two for a
// single step or a capture, three for the double step; promotions are tried separately. Checks
// uncovered by the pawn are left to the caller, except en passant, which also takes a black pawn
// off the line.
void TChessboard::AppendPawnChecks(int square, TMove*& out) const {
  const int f = FileOf(square), r = RankOf(square);
  const int kf = m_BlackKing.m_File, kr = m_BlackKing.m_Rank, king = m_BlackKing.Square();
  const int victim = EnPassantVictimBeside(square);
  if (victim >= 0 && (RankOf(victim) == kr || ShareDiagonal(victim, king))) {
    // Both pawns leave their squares; the first other figure decides.
    const int fileStep = Sign(FileOf(victim) - kf), rankStep = Sign(RankOf(victim) - kr);
    int seen = -1;
    // Walks from the king through the victim and beyond, passing over both pawns. With the king on
    // h5, pawns on e5 and d5 and a white rook on a5, the walk ends at the rook and e5xd6 is a
    // check.
    for (int file = kf + fileStep, rank = kr + rankStep; IsOnBoard(file, rank) && seen < 0;
         file += fileStep, rank += rankStep) {
      const int reached = MakeSquare(file, rank);
      if (reached != victim && reached != square && m_Board[reached] != EMPTY) seen = reached;
    }
    const bool diagonal = RankOf(victim) != kr;
    if (seen >= 0 && (diagonal ? IsBishopOrQueenOf(WHITE, m_Board[seen]) : IsRookOrQueenOf(WHITE, m_Board[seen])))
      WriteMove(out, square, victim + 8);
  }
  if (kr == r + 2) {
    if (Distance(kf - f) == 1) {
      if (m_Board[square + 8] == EMPTY) WriteMove(out, square, square + 8);
      // A capture would land on a neighbouring file and attack files f and f - 2 or f + 2, so it
      // cannot check a king one file away.
      return;
    }
    if (kf == f) {
      if (f > 0 && IsBlack(m_Board[square + 7])) WriteMove(out, square, square + 7);
      if (f < 7 && IsBlack(m_Board[square + 9])) WriteMove(out, square, square + 9);
    } else if (Distance(kf - f) == 2 && IsBlack(m_Board[square + 8 + Sign(kf - f)])) {
      // Only the capture towards the king lands next to its file: from e4 (28) with the king on
      // g6, 28 + 8 + 1 = 37, which is f5.
      WriteMove(out, square, square + 8 + Sign(kf - f));
    }
    if (victim >= 0) {
      const int side = FileOf(victim) - f;
      // The pawn lands on the victim's file and attacks the files on both sides of it: its old one
      // and the one beyond the victim.
      if (kf == f || kf == f + 2 * side) WriteMove(out, square, victim + 8);
    }
    return;
  }
  if (r == 1) {
    if (kr == 4 && Distance(kf - f) == 1 && m_Board[square + 8] == EMPTY && m_Board[square + 16] == EMPTY)
      WriteMove(out, square, square + 16);
    return;
  }
  if (r != 6) return;
  int targets[3], count = 0;
  if (m_Board[square + 8] == EMPTY) targets[count++] = square + 8;
  if (f < 7 && IsBlack(m_Board[square + 9])) targets[count++] = square + 9;
  if (f > 0 && IsBlack(m_Board[square + 7])) targets[count++] = square + 7;
  for (int index = 0; index < count; ++index) {
    const int promotion = targets[index];
    const bool open = ShareLine(promotion, king) && IsPathEmptyBut(m_Board, promotion, king, square);  // the pawn leaves its square
    if (open && (kr == 7 || kf == FileOf(promotion))) {
      WriteMove(out, square, promotion, QUEEN);
      WriteMove(out, square, promotion, ROOK);
    } else if (open && ShareDiagonal(promotion, king)) {
      WriteMove(out, square, promotion, QUEEN);
      WriteMove(out, square, promotion, BISHOP);
    }
    // Tested apart from the lines, since a knight needs no open path.
    if (IsKnightJump(promotion, king)) WriteMove(out, square, promotion, KNIGHT);
  }
}

void TChessboard::AppendKnightChecks(int square, TMove*& out) const {
  const int nf = FileOf(square), nr = RankOf(square);
  const int dx = m_BlackKing.m_File - nf, dy = m_BlackKing.m_Rank - nr;
  const int sx = Sign(dx), sy = Sign(dy);
  int offsets[2][2], count = 0;
  auto add = [&](int fileOffset, int rankOffset) {
    offsets[count][0] = fileOffset;
    offsets[count][1] = rankOffset;
    ++count;
  };
  // The key is the file distance times 8 plus the rank distance. Each case is a distance that two
  // knight jumps cover, and adds the possible first jumps; any other distance leaves count at 0. A
  // knight on c3 and a king on e7 give 2 * 8 + 4, hence only d5.
  switch (Distance(dx) * 8 + Distance(dy)) {
    case 1 * 8 + 1: add(2 * dx, -dy), add(-dx, 2 * dy); break;
    case 2 * 8 + 0: add(dx / 2, +2), add(dx / 2, -2); break;
    case 0 * 8 + 2: add(+2, dy / 2), add(-2, dy / 2); break;
    case 3 * 8 + 1: add(2 * sx, -dy), add(sx, 2 * dy); break;
    case 1 * 8 + 3: add(2 * dx, sy), add(-dx, 2 * sy); break;
    case 4 * 8 + 0: add(dx / 2, +1), add(dx / 2, -1); break;
    case 0 * 8 + 4: add(+1, dy / 2), add(-1, dy / 2); break;
    case 3 * 8 + 3: add(sx, 2 * sy), add(2 * sx, sy); break;
    case 2 * 8 + 4: add(sx, 2 * sy); break;
    case 4 * 8 + 2: add(2 * sx, sy); break;
  }
  for (int i = 0; i < count; ++i) {
    const int file = nf + offsets[i][0], rank = nr + offsets[i][1];
    if (IsOnBoard(file, rank) && !IsWhite(m_Board[MakeSquare(file, rank)])) WriteMove(out, square, MakeSquare(file, rank));
  }
}

void TChessboard::AppendBishopChecks(int square, TMove*& out) const {
  const int king = m_BlackKing.Square();
  if (SquareColour(square) != SquareColour(king)) return;
  const int dx = m_BlackKing.m_File - FileOf(square), dy = m_BlackKing.m_Rank - RankOf(square);
  if (ShareDiagonal(square, king)) {
    const TSquare first = FirstFigureOnRay(m_Board, FileOf(square), RankOf(square), Sign(dx), Sign(dy));
    // On the king's diagonal only taking the black figure in between can give a new check: the
    // bishop's other diagonal runs parallel to the king's other one and never meets it.
    if (first != king && IsBlack(m_Board[first]) && IsPathEmpty(m_Board, first, king)) WriteMove(out, square, first);
    return;
  }
  int rays[2][2];
  // Only two rays cross the king's diagonals, both heading towards it along the longer distance.
  // From c1 with the king on e5, dx is 2 and dy is 4, so both go up, and the crossings are b2 and
  // f4.
  if (Distance(dy) < Distance(dx)) rays[0][0] = rays[1][0] = Sign(dx), rays[0][1] = -1, rays[1][1] = +1;
  else rays[0][0] = -1, rays[1][0] = +1, rays[0][1] = rays[1][1] = Sign(dy);
  for (const auto& ray : rays) {
    for (int file = FileOf(square) + ray[0], rank = RankOf(square) + ray[1]; IsOnBoard(file, rank);
         file += ray[0], rank += ray[1]) {
      const int target = MakeSquare(file, rank);
      if (IsWhite(m_Board[target])) break;
      // A ray has one such crossing, so the walk ends here even if the path to the king is
      // blocked. Testing this before the stop at an occupied square lets the bishop capture on the
      // crossing.
      if (ShareDiagonal(target, king)) {
        if (IsPathEmpty(m_Board, target, king)) WriteMove(out, square, target);
        break;
      }
      if (m_Board[target] != EMPTY) break;
    }
  }
}

void TChessboard::AppendRookChecks(int square, TMove*& out) const {
  const int king = m_BlackKing.Square(), file = FileOf(square), rank = RankOf(square);
  if (file == m_BlackKing.m_File || rank == m_BlackKing.m_Rank) {
    const TSquare first = FirstFigureOnRay(m_Board, file, rank, Sign(m_BlackKing.m_File - file), Sign(m_BlackKing.m_Rank - rank));
    if (first != king && IsBlack(m_Board[first]) && IsPathEmpty(m_Board, first, king)) WriteMove(out, square, first);
    return;
  }
  // Off the king's file and rank, two squares can give check, the corners between rook and king:
  // for a rook on a1 and a king on e5, a5 and e1.
  for (int target : {MakeSquare(file, m_BlackKing.m_Rank), MakeSquare(m_BlackKing.m_File, rank)})
    if (IsPathEmpty(m_Board, square, target) && !IsWhite(m_Board[target]) && IsPathEmpty(m_Board, target, king))
      WriteMove(out, square, target);
}

void TChessboard::AppendQueenChecks(int square, TMove*& out) const {
  static constexpr int8_t kDirections[8][2] = {{-1, -1}, {-1, 0}, {-1, +1}, {0, -1},
                                               {0, +1},  {+1, -1}, {+1, 0}, {+1, +1}};
  const int king = m_BlackKing.Square();
  for (const auto& direction : kDirections) {
    for (int file = FileOf(square) + direction[0], rank = RankOf(square) + direction[1]; IsOnBoard(file, rank);
         file += direction[0], rank += direction[1]) {
      const int target = MakeSquare(file, rank);
      if (IsWhite(m_Board[target])) break;
      // This comes before the stop at an occupied square, so that a checking capture is written
      // too.
      if (target != king && ShareLine(target, king) && IsPathEmpty(m_Board, target, king)) WriteMove(out, square, target);
      if (m_Board[target] != EMPTY) break;
    }
  }
}

// Returns the number of moves written to pMoves, which must have room for them all.
uint8_t TChessboard::GenerateWhiteCheckingMoves(TMove* pMoves) const {
  TMove* out = pMoves;
  const int king = m_BlackKing.Square();
  for (int square = 0; square < 64; ++square) {
    const TFigureCode figure = m_Board[square];
    if (!IsWhite(figure)) continue;
    const TMove* direct = out;
    switch (figure) {
      case WHITE_KING: if (square == 4) AppendCastlingChecks(out); break;
      case WHITE_PAWN: AppendPawnChecks(square, out); break;
      case WHITE_KNIGHT: AppendKnightChecks(square, out); break;
      case WHITE_BISHOP: AppendBishopChecks(square, out); break;
      case WHITE_ROOK: AppendRookChecks(square, out); break;
      // The continue belongs to the loop over the squares, so it also skips the discovered checks
      // below.
      case WHITE_QUEEN: AppendQueenChecks(square, out); continue;  // a queen uncovers nothing
    }
    const bool straight = FileOf(square) == m_BlackKing.m_File || RankOf(square) == m_BlackKing.m_Rank;
    // A line figure moving along the line stays in the way.
    if ((figure & (straight ? ROOK : BISHOP)) || FindLineFigureBehind(WHITE, square, king) == NO_SQUARE) continue;
    TMove discovered[32];
    uint8_t count = 0;
    switch (figure) {
      case WHITE_KING: count = GenerateWhiteKingMoves(FileOf(square), RankOf(square), discovered); break;
      case WHITE_PAWN: count = GenerateWhitePawnMovesLeavingKingLine(FileOf(square), RankOf(square), discovered); break;
      case WHITE_KNIGHT: count = GenerateWhiteKnightMoves(FileOf(square), RankOf(square), discovered); break;
      case WHITE_BISHOP: count = GenerateWhiteBishopMoves(square, discovered); break;
      case WHITE_ROOK: count = GenerateWhiteRookMoves(square, discovered); break;
    }
    // The end is fixed before out advances again. Comparing with this figure's own direct checks
    // is enough, as other figures start from other squares; a knight move that both attacks the
    // king and uncovers a rook is listed once.
    const TMove* directEnd = out;
    for (int i = 0; i < count; ++i)
      if (std::none_of(direct, directEnd, [&](const TMove& move) { return move.IsSameMove(discovered[i]); }))
        *out++ = discovered[i];
  }
  return static_cast<uint8_t>(out - pMoves);
}
