#pragma once
// Small pure routines of the node analysis on squares, square lists, move
// lists and the 64 squares of a position: distance keys, common neighbours,
// pawn and officer scans, and the tree of move lines that the line search
// builds. None of them changes a board.

#include <cstdint>
#include <vector>

#include "board/moves/move.h"
#include "board/squares/bitboards.h"
#include "board/types.h"

class TChessboard;

// The black king's edge code when the king stands at no edge line (or on a
// corner-like square).
inline constexpr uint8_t NO_EDGE = 255;

// The black pawns on the squares within two files and two ranks of the
// square, the box clipped to the board (kings/king_zone_terms.cpp).
uint8_t CountBlackPawnsInBoxAround(const TFigureCode* pSquares, int square);

// Calls visit(square) for each square next to the square, a1 upward.
template <typename Visit>
void ForEachNeighbour(int square, Visit visit) {
  for (TBitboard neighbours = g_abbKingAttacks[square]; neighbours;) visit(PopLowestSquare(neighbours));
}

// a - b as a byte when both squares are given; when one of them is
// NO_SQUARE a fixed offset stands for the missing one, so that a list of
// differences sorts the incomplete pairs apart: 6 with only b, 250 with
// only a, 0 with neither.
uint8_t GetSquareDifference(TSquare a, TSquare b);

// Distance key of two squares: the king distance weighs most, the sum of
// the file and rank distances breaks ties; at most 126.
uint8_t GetSquareDistanceKey(int fileA, int rankA, int fileB, int rankB);
// The smallest key from (file, rank) to a listed square, 127 for an empty
// list; the largest, 255 for an empty list.
constexpr uint8_t NO_NEAREST_SQUARE_KEY = 127;
constexpr uint8_t NO_FARTHEST_SQUARE_KEY = 255;
template <int Capacity>
uint8_t GetNearestSquareDistanceKey(int file, int rank, const TSquareArraySet<Capacity>& list) {
  uint8_t nearest = NO_NEAREST_SQUARE_KEY;
  for (int i = 0; i < list.m_nCount; ++i) {
    const TSquare square = list.m_aSquares[i];
    const uint8_t key = GetSquareDistanceKey(file, rank, FileOf(square), RankOf(square));
    if (key < nearest) nearest = key;
  }
  return nearest;
}
template <int Capacity>
uint8_t GetFarthestSquareDistanceKey(int file, int rank, const TSquareArraySet<Capacity>& list) {
  if (list.m_nCount == 0) return NO_FARTHEST_SQUARE_KEY;
  uint8_t farthest = 0;
  for (int i = 0; i < list.m_nCount; ++i) {
    const TSquare square = list.m_aSquares[i];
    const uint8_t key = GetSquareDistanceKey(file, rank, FileOf(square), RankOf(square));
    if (key > farthest) farthest = key;
  }
  return farthest;
}

// The pawns on squares a and b are in contact (pawns/pawn_terms.cpp): close
// enough on their own or neighbouring files to meet or block each other.
bool ArePawnSquaresInContact(int a, int b);
// The black king's routes to its pawns judged from their total, number and
// longest: a PAWNS_ code, far when they are long on average
// (pawns/pawn_terms.cpp).
uint8_t JudgeBlackKingRoutesToPawns(int total, int count, int longest);

// Walking down the file from rank - 1: the rank of the first pawn of either
// colour, 0 when there is none. bPassedFigure is set (never cleared) when a
// figure other than a pawn stands on the way.
uint8_t FindPawnBelowOnFile(const TFigureCode* pSquares, int file, int rank, uint8_t& bPassedFigure);

// The officer kinds other than the given one (only its low five bits are
// read), in the order bishop, rook, queen, knight; an empty set for a king,
// a pawn or any other kind.
void GetOtherOfficerKinds(uint8_t kind, TSquareSet& kinds);

// 1 when a square next to (file, rank) holds a black bishop, rook, queen or
// knight, else -1.
int8_t IsBlackOfficerNextToSquare(const TFigureCode* pSquares, int file, int rank);
// The black figures, king and pawns included, on the squares next to (file, rank).
uint8_t CountBlackFiguresAroundSquare(const TFigureCode* pSquares, int file, int rank);
// Every square below the square on its file is empty (also on the first rank).
bool IsFileBelowSquareEmpty(const TFigureCode* pSquares, int square);
// Adds to target, once each and without clearing it, the squares of source
// that still hold a black pawn, then every other passed black pawn from a1
// upward: no white pawn below it on its own or a neighbouring file.
void CollectListedAndPassedBlackPawns(const TFigureCode* pSquares, const TSquareSet& source, TSquareSet& target);

// A white pawn stands on the file below the rank (analysis_predicates.cpp).
bool IsWhitePawnOnFileBelowRank(const TFigureCode* pSquares, int file, int rank);
// A black pawn stands on a file from firstFile to lastFile, on a rank from
// firstRank up to the seventh (analysis_predicates.cpp).
bool HasBlackPawnInFileBand(const TFigureCode* pSquares, int firstFile, int firstRank, int lastFile);
// Along the four diagonals from the square (analysis_predicates.cpp): the
// empty squares up to the first figure, and that figure too when it is
// black (a bishop there could take it).
uint8_t CountDiagonalMobility(const TFigureCode* pSquares, int square);

// Black pawns and the squares below them (pawns/black_pawn_guards.cpp).

// Whether a figure on the square stands in the way of the black pawn on
// pawn or of its captures, by the rules of the pawn's advance: 1 or 0.
uint8_t IsSquareInBlackPawnReach(int square, int pawn);
// A black pawn stands on the file at some rank r + 1 (r from 1 to 6) with
// the square below it occupied and no white figure beside that square.
bool HasBlockedBlackPawnOnFile(const TFigureCode* pSquares, int file);
// 1 when a black pawn of the column of black pawns above the square (up to
// the seventh rank) is guarded by a black officer, else 0.
uint8_t IsBlackPawnColumnGuardedByOfficer(const TFigureCode* pSquares, int square);
// A black pawn diagonally above the square (below the seventh rank) that
// may take on it, no pin forbidding the capture.
bool IsDefendedByFreeBlackPawn(const TChessboard& position, int square);

// Walking down the file from below the square: a white pawn with no black
// pawn ahead of it on its own or a neighbouring file comes before any black
// pawn (pawns/white_pawn_races.cpp).
bool HasPassedWhitePawnBelowOnFile(const TFigureCode* pSquares, int square);

// Removes, keeping the order of the rest, the moves from the square whose
// target is within one king step of square b; the new count.
uint8_t RemoveMovesOfFigureNearSquare(TMove* pMoves, uint8_t count, TSquare from, TSquare b);

// A node of a tree of move lines: a move and the lines that go on from it.
// Destroying a node destroys its subtree.
struct TMoveLineNode {
  TMove m_Move{};
  std::vector<TMoveLineNode> m_Children;

  // Appends a node for the move without children and returns it.
  static TMoveLineNode& AppendChild(std::vector<TMoveLineNode>& nodes, const TMove& move);
  // Erases, keeping the order of the rest, every node with the move's from
  // and to squares (promotion and priority bytes are not compared).
  static void RemoveChildrenWithMove(std::vector<TMoveLineNode>& nodes, const TMove& move);
};
