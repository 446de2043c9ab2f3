#pragma once
// Square geometry on the 64 squares: lines, steps and rays. Edges are found by
// file and rank arithmetic.

#include "board/figures.h"

constexpr int Sign(int value) { return (value > 0) - (value < 0); }
constexpr int Distance(int value) { return value < 0 ? -value : value; }

constexpr bool ShareDiagonal(int a, int b) {
  return Distance(FileOf(a) - FileOf(b)) == Distance(RankOf(a) - RankOf(b));
}
// True when the squares share a rank, a file or a diagonal (also for a == b).
constexpr bool ShareLine(int a, int b) {
  return FileOf(a) == FileOf(b) || RankOf(a) == RankOf(b) || ShareDiagonal(a, b);
}
constexpr bool AreAdjacentOrEqual(int a, int b) {
  return Distance(FileOf(a) - FileOf(b)) <= 1 && Distance(RankOf(a) - RankOf(b)) <= 1;
}
constexpr bool IsEdgeLine(int line) { return line == 0 || line == 7; }

// The square step from one square towards another on a shared line.
constexpr int StepTowards(int from, int to) {
  return Sign(FileOf(to) - FileOf(from)) + 8 * Sign(RankOf(to) - RankOf(from));
}

// True when a move from the square in the direction (file delta, rank delta)
// stays on the line through the square and the anchor: the two offsets are
// parallel.
constexpr bool IsAlongLine(int anchor, int square, int fileDelta, int rankDelta) {
  return fileDelta * (RankOf(square) - RankOf(anchor)) == rankDelta * (FileOf(square) - FileOf(anchor));
}

// The first occupied square on the ray from (file, rank) in the direction
// (fileStep, rankStep), the start square excluded; NO_SQUARE when the ray
// leaves the board first.
inline TSquare FirstFigureOnRay(const TFigureCode* board, int file, int rank, int fileStep, int rankStep) {
  for (file += fileStep, rank += rankStep; IsOnBoard(file, rank); file += fileStep, rank += rankStep)
    if (board[MakeSquare(file, rank)] != EMPTY) return static_cast<TSquare>(MakeSquare(file, rank));
  return NO_SQUARE;
}

// True when every square strictly between two squares of one line is empty.
inline bool IsPathEmpty(const TFigureCode* board, int from, int to) {
  int step = StepTowards(from, to);
  for (int square = from + step; square != to; square += step)
    if (board[square] != EMPTY) return false;
  return true;
}

// The same with one square of the path counted as empty (a figure leaving it).
inline bool IsPathEmptyBut(const TFigureCode* board, int from, int to, int vacated) {
  int step = StepTowards(from, to);
  for (int square = from + step; square != to; square += step)
    if (square != vacated && board[square] != EMPTY) return false;
  return true;
}
