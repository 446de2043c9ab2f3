// Positions in which Black has (almost) no moves: the stalemate after every
// white capture on a square or after a white figure blocks Black's last pawn,
// the locked position in which the black king only shuttles, and positions
// whose only black moves are harmless pawn moves.

#include <algorithm>

#include "board/chessboard.h"
#include "board/record/figure_guards.h"
#include "board/record/material_counts.h"
#include "board/record/search_data.h"
#include "board/results.h"
#include "board/squares/geometry.h"
#include "search/analysis/analysis_utilities.h"

namespace {

bool EveryDiagonalNeighbourHolds(const TChessboard& position, int square, bool (*holds)(TFigureCode)) {
  for (int fileStep : {-1, 1})
    for (int rankStep : {-1, 1}) {
      const int file = FileOf(square) + fileStep, rank = RankOf(square) + rankStep;
      if (IsOnBoard(file, rank) && !holds(position.m_Board[MakeSquare(file, rank)])) return false;
    }
  return true;
}

bool IsBlackFigureButKing(TFigureCode code) { return IsBlack(code) && code != BLACK_KING; }

// Walking up the file from the square over empty squares and the white king,
// the first figure met is a black pawn.
bool HasBlackPawnAboveOnFile(const TChessboard& position, int square) {
  for (int above = square + 8; above < 64; above += 8) {
    const TFigureCode code = position.m_Board[above];
    if (code == EMPTY || code == WHITE_KING) continue;
    return code == BLACK_PAWN;
  }
  return false;
}

// White's pawns are all blocked and take nothing; its knights and bishops
// stand behind black pawns or among their own pawns.
bool AreWhiteFiguresLocked(const TChessboard& position) {
  for (int square = 0; square < 64; ++square) {
    switch (position.m_Board[square]) {
      case WHITE_PAWN: {
        const TFigureCode front = position.m_Board[square + 8];
        if (front == EMPTY || front == WHITE_KING) return false;
        for (int file : {FileOf(square) - 1, FileOf(square) + 1})
          if (IsOnBoard(file, RankOf(square) + 1) && IsBlack(position.m_Board[MakeSquare(file, RankOf(square) + 1)]))
            return false;
        break;
      }
      case WHITE_KNIGHT:
        if (!HasBlackPawnAboveOnFile(position, square)) {
          const auto& offsets = g_anKnightJumpOffsets[g_abKnightSquareClass[square]];
          for (int i = 0; i < g_abKnightJumpCount[g_abKnightSquareClass[square]]; ++i)
            if (position.m_Board[square + offsets[i]] != WHITE_PAWN) return false;
        }
        break;
      case WHITE_BISHOP:
        if (!HasBlackPawnAboveOnFile(position, square) &&
            !EveryDiagonalNeighbourHolds(position, square, [](TFigureCode c) { return c == WHITE_PAWN; }))
          return false;
        break;
      default: break;
    }
  }
  return true;
}

// Black's knights are surrounded by their own figures and its bishops shut
// in on their diagonals.
bool AreBlackMinorsLocked(const TChessboard& position) {
  for (int square = 0; square < 64; ++square) {
    if (position.m_Board[square] == BLACK_KNIGHT && !position.AreAllNeighbourSquaresBlack(square, false)) return false;
    if (position.m_Board[square] == BLACK_BISHOP && !EveryDiagonalNeighbourHolds(position, square, IsBlackFigureButKing))
      return false;
  }
  return true;
}

}  // namespace

// Stalemate after every white capture on a square.

bool TChessboard::DoAllWhiteCapturesOnSquareStalemateBlack(int square) {
  TMove captures[MAX_WHITE_MOVES_ONTO_SQUARE];
  const uint8_t count = GenerateWhiteCapturesOnSquare<TCaptureSource::Legal>(captures, square);
  for (int i = 0; i < count; ++i) {
    TChessboard& child = CopyToNextPly();
    TMove capture = captures[i];
    if (child.MakeWhiteMove(capture) == MM_MADE && !child.IsBlackStalemated()) return false;
  }
  return true;
}

// Blocking Black's last pawn.

uint8_t TChessboard::WouldBlockingLastBlackPawnLeaveNoFlightFromList(int file, int rank, const TSquare* pSquares,
                                                                     uint8_t count) {
  const int pawn = MakeSquare(file, rank), block = pawn - 8;
  if (CountBlackOfficers(*this) > 0 || m_Board[block] != EMPTY || count == 0) return 0;
  if (m_aFigureCounts[FC_BLACK_PAWNS] > 1)
    for (int other = 8; other < 56; ++other) {
      if (other == pawn || m_Board[other] != BLACK_PAWN) continue;
      // Another pawn that can still push, or that a white figure could
      // block or be taken by, leaves Black a move.
      if (m_Board[other - 8] == EMPTY || other == pSquares[0] + 8) return 0;
      for (int f : {FileOf(other) - 1, FileOf(other) + 1}) {
        if (!IsOnBoard(f, RankOf(other) - 1)) continue;
        const int capture = MakeSquare(f, RankOf(other) - 1);
        if (IsWhite(m_Board[capture]) && (count > 1 || capture != pSquares[0])) return 0;
      }
    }
  TEmptiedSquare lifted(*this, pawn);
  for (int i = 0; i < count; ++i) {
    const int from = pSquares[i];
    const TFigureCode figure = m_Board[from];
    const TKingSquare savedKing = m_WhiteKing;
    const uint8_t savedLists = m_bFigureListsValid;
    SetSquare(from, EMPTY);
    SetSquare(block, figure);
    if (figure == WHITE_KING) m_WhiteKing = TKingSquare{int8_t(FileOf(block)), int8_t(RankOf(block))};
    m_bFigureListsValid = 0;
    const bool flight = HasBlackKingFlightSquareFrom(m_BlackKing.m_File, m_BlackKing.m_Rank);
    SetSquare(block, EMPTY);
    SetSquare(from, figure);
    m_WhiteKing = savedKing;
    m_bFigureListsValid = savedLists;
    if (flight) return 0;
  }
  return 1;
}

uint8_t TChessboard::WouldBlockingLastBlackPawnLeaveNoFlight(int file, int rank, int square) {
  const TSquare figure = TSquare(square);
  return WouldBlockingLastBlackPawnLeaveNoFlightFromList(file, rank, &figure, 1);
}

// Locked positions.

bool TChessboard::IsBlackKingShuttleInLockedPosition() {
  const uint8_t* counts = m_aFigureCounts;
  if (!counts[FC_BLACK_PAWNS] || counts[FC_WHITE_ROOKS] || counts[FC_WHITE_QUEENS] || counts[FC_BLACK_ROOKS] ||
      counts[FC_BLACK_QUEENS])
    return false;
  if (!AreWhiteFiguresLocked(*this) || !AreBlackMinorsLocked(*this)) return false;
  const int blackKing = m_BlackKing.Square(), whiteKing = m_WhiteKing.Square();
  if (SquareDistance(blackKing, whiteKing) == 2) {
    TSquareSet common;
    GetCommonNeighbourSquares(blackKing, whiteKing, common);
    for (int i = 0; i < common.m_nCount; ++i) {
      const int square = common.m_aSquares[i];
      uint8_t attacker;
      if (!IsBlack(m_Board[square]) && !FindWhiteAttackerOfSquare<NoKing, MarkPinned>(FileOf(square), RankOf(square), attacker))
        return false;
    }
  }
  auto isFree = [&](int square) {
    return !IsBlack(m_Board[square]) && !IsSquareAttackedByWhite(FileOf(square), RankOf(square));
  };
  // Exactly one free square beside the king, and no way on from there.
  int shuttle = -1, free = 0;
  ForEachNeighbour(blackKing, [&](int square) {
    if (isFree(square)) {
      shuttle = square;
      ++free;
    }
  });
  if (free != 1) return false;
  bool wayOn = false;
  ForEachNeighbour(shuttle, [&](int square) { wayOn |= square != blackKing && isFree(square); });
  return !wayOn && HasWhiteKingFlightSquare();
}

bool TChessboard::AreBlackPawnMovesHarmless() {
  if (HasBlackNonPawnLegalMove()) return false;
  const int queenFile = FileOf(m_WhiteQueen);
  uint8_t filesSeen = 0, filesAccepted = 0;
  for (int square = 8; square < 56; ++square) {
    const int file = FileOf(square);
    if (m_Board[square] != BLACK_PAWN || (filesSeen & (1 << file))) continue;
    filesSeen |= uint8_t(1 << file);
    if (filesAccepted & ((file > 0 ? 1 << (file - 1) : 0) | (file < 7 ? 1 << (file + 1) : 0))) return false;
    const TFigureCode below = m_Board[square - 8];
    if (IsBlack(below) || below == WHITE_KING) continue;
    const int queenDistance = LineDistance(file, queenFile);
    if (queenDistance < 2 || LineDistance(file, m_WhiteKing.m_File) == 1 || RankOf(square) < 7 - queenDistance)
      return false;
    filesAccepted |= uint8_t(1 << file);
  }
  return true;
}
