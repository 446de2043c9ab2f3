#pragma once
// Scope guards that change a position in place for a test and put it back.
// A lifted figure and a trial move keep the counts, white figure lists and
// king squares exact meanwhile; the restorer saves the whole record and
// copies it back. Nested guards end in the reverse order of their
// construction. The lifted figure and the trial move are defined in
// position.cpp.

#include "board/chessboard.h"

// Takes the figure off one square for the lifetime of the guard. King squares
// are kept while a king is lifted.
class TLiftedFigure {
 public:
  TLiftedFigure(TChessboard& position, TSquare square);
  ~TLiftedFigure();
  TLiftedFigure(const TLiftedFigure&) = delete;
  TLiftedFigure& operator=(const TLiftedFigure&) = delete;

 private:
  TChessboard& m_Position;
  TSquare m_Square;
  TFigureCode m_Figure;
};

// Empties one square for the lifetime of the guard: the squares and the
// bitboards only, so counts, lists, king squares and checker codes still name
// the figure. Attack questions then see every line through the square open.
class TEmptiedSquare {
 public:
  TEmptiedSquare(TChessboard& position, int square)
      : m_Position(position), m_Square(square), m_Figure(position.m_Board[square]) {
    m_Position.SetSquare(square, EMPTY);
  }
  ~TEmptiedSquare() { m_Position.SetSquare(m_Square, m_Figure); }
  TEmptiedSquare(const TEmptiedSquare&) = delete;
  TEmptiedSquare& operator=(const TEmptiedSquare&) = delete;

 private:
  TChessboard& m_Position;
  int m_Square;
  TFigureCode m_Figure;
};

// Plays a move on the squares, counts, lists and king squares only (no last
// move, plies, checker codes, castling rook or en passant; a king's edge
// distance is not updated) and takes it back when the guard ends. A pawn
// reaching its last rank becomes the given kind of its colour, a queen when
// the kind is 0.
class TTrialMove {
 public:
  TTrialMove(TChessboard& position, TSquare from, TSquare to, uint8_t promotedKind);
  ~TTrialMove();
  TTrialMove(const TTrialMove&) = delete;
  TTrialMove& operator=(const TTrialMove&) = delete;

 private:
  TChessboard& m_Position;
  TSquare m_From;
  TSquare m_To;
  TFigureCode m_Moving;
  TFigureCode m_Captured;
  TFigureCode m_Placed;
  uint8_t m_bListsWereValid;
};

// TChessboardRestorer: a scope guard for predicates that change a position in
// place to test something. It saves a plain copy of the target and copies it
// back when the scope is left, normally or by an exception.
class TChessboardRestorer {
 public:
  // A null target saves and restores nothing.
  explicit TChessboardRestorer(TChessboard* pTarget) : m_pTarget(pTarget) {
    if (m_pTarget) m_Saved = *m_pTarget;
  }
  ~TChessboardRestorer() {
    if (m_pTarget) *m_pTarget = m_Saved;
  }
  TChessboardRestorer(const TChessboardRestorer&) = delete;
  TChessboardRestorer& operator=(const TChessboardRestorer&) = delete;

 private:
  TChessboard* m_pTarget;
  TChessboard m_Saved;  // a plain ply copy: it shares the target's search data
};

// Moves a figure on the squares and rebuilds the derived members, for a test
// under a TChessboardRestorer (no move is recorded); false when the position
// cannot stand.
inline bool MoveFigureForTest(TChessboard& position, int from, int to) {
  position.SetSquare(to, position.m_Board[from]);
  position.SetSquare(from, EMPTY);
  return position.TryRecalculateFromSquaresInChain(false);
}

// THeuristicsScope: a trial search under another special-heuristics word.
// The position gets the word and the parameters derived from it; its own
// word and parameters come back when the scope is left, normally or by an
// exception.
class THeuristicsScope {
 public:
  THeuristicsScope(TChessboard& position, TSpecialHeuristics word)
      : m_Position(position), m_SavedWord(position.m_SpecialHeuristics), m_nSavedParams(position.m_HeurParams) {
    m_Position.m_SpecialHeuristics = word;
    m_Position.m_HeurParams = m_Position.ComputeHeurParams();
  }
  ~THeuristicsScope() {
    m_Position.m_SpecialHeuristics = m_SavedWord;
    m_Position.m_HeurParams = m_nSavedParams;
  }
  THeuristicsScope(const THeuristicsScope&) = delete;
  THeuristicsScope& operator=(const THeuristicsScope&) = delete;

 private:
  TChessboard& m_Position;
  const TSpecialHeuristics m_SavedWord;
  const uint32_t m_nSavedParams;
};

// The black king's flight squares counted with the king lifted, so that
// squares behind it on a checking line count as attacked.
inline uint8_t CountFlightsWithKingLifted(TChessboard& position) {
  TEmptiedSquare liftedKing(position, position.m_BlackKing.Square());
  return position.CountBlackKingFlightSquares();
}

