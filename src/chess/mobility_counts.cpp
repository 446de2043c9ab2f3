// Mobility counts after a pass: how many black figures could move if White
// did nothing, which black officer is the mobile one, and which black pawn on
// the low ranks can still advance. Zugzwang and confinement heuristics rest on
// these counts; a pass out of check counts the checker, which could take the
// king.

#include "board/chessboard.h"
#include "board/geometry.h"
#include "board/search_data.h"

namespace {

bool IsBlackOfficer(TFigureCode code) { return IsBlack(code) && KindOf(code) != KING && KindOf(code) != PAWN; }

// The black figure that checked the white king before White passed; -1 when
// White did not pass out of check (a double check names no single square).
int BlackCheckerBeforeWhitePass(const TChessboard& position) {
  if (!position.m_LastMove.IsPass() || !position.m_pParent) return -1;
  return position.m_pParent->m_WhiteKingChecker;
}

bool HasPassedOutOfCheck(int checker) { return checker >= 0 && checker != CHECKER_NONE; }

// The options of one count over Black's figures.
struct TBlackMobilityCount {
  bool (*m_pCounted)(TFigureCode);  // the figures examined
  bool m_bPawnPushes;               // a pawn's pushes count as moves
  uint8_t m_nLimit;                 // the count stops here
  bool m_bRecordFigure;             // the last counted square goes to the search data
  TSquareSet* m_pCollected;         // receives the counted squares (null: none)
};

bool AnyBlackFigure(TFigureCode code) { return IsBlack(code); }
bool BlackNonKing(TFigureCode code) { return IsBlack(code) && KindOf(code) != KING; }
bool BlackNonPawn(TFigureCode code) { return IsBlack(code) && code != BLACK_PAWN; }

// A pawn push: the pawn stays on its file.
bool IsPawnPush(const TMove& move) { return FileOf(move.m_From) == FileOf(move.m_To); }

uint8_t CountBlackFiguresWithLegalMove(TChessboard& position, const TBlackMobilityCount& options) {
  if (position.m_nMoves & 1) return CountBlackFiguresWithLegalMove(position.PlayWhitePassOnNextPly(), options);
  const int checker = BlackCheckerBeforeWhitePass(position);
  uint8_t counted = 0;
  TMove moves[MAX_SIDE_MOVES];
  for (int square = 0; square < 64 && counted < options.m_nLimit; ++square) {
    const TFigureCode figure = position.m_Board[square];
    if (!options.m_pCounted(figure)) continue;
    bool bMobile = HasPassedOutOfCheck(checker) && square == checker;
    if (!bMobile) {
      uint8_t count = position.GenerateBlackFigureMoves(square, moves);
      if (figure == BLACK_PAWN && !options.m_bPawnPushes) {
        uint8_t kept = 0;
        for (int i = 0; i < count; ++i)
          if (!IsPawnPush(moves[i])) moves[kept++] = moves[i];
        count = kept;
      }
      bMobile = position.FilterLegalBlackMoves(moves, count) > 0;
    }
    if (!bMobile) continue;
    ++counted;
    if (options.m_pCollected) options.m_pCollected->AddUnique(static_cast<TSquare>(square));
    if (options.m_bRecordFigure) position.m_pSearchData->m_sqLastMobileBlackFigure = static_cast<TSquare>(square);
  }
  return counted;
}

// The black pawn on the square may step (or take) onto the target without
// exposing its king, and White does not guard the target.
bool IsFreeBlackPawnStep(const TChessboard& position, int from, int to) {
  return !position.IsFigurePinnedForMove<BLACK>(from, to) && !position.IsSquareAttackedByWhite(FileOf(to), RankOf(to));
}

}  // namespace

uint8_t TChessboard::CountMobileBlackFigures(bool bCountPawnPushes) {
  return CountBlackFiguresWithLegalMove(*this, {AnyBlackFigure, bCountPawnPushes, 0xFF, false, nullptr});
}

uint8_t TChessboard::CountBlackFiguresWithLegalMoveAfterWhitePass() { return CountMobileBlackFigures(false); }

uint8_t TChessboard::CollectBlackFiguresWithLegalMoveAfterWhitePass(TSquareSet* pSquares) {
  return CountBlackFiguresWithLegalMove(*this, {AnyBlackFigure, false, 0xFF, false, pSquares});
}

uint8_t TChessboard::HasBlackNonPawnLegalMove() {
  return CountBlackFiguresWithLegalMove(*this, {BlackNonPawn, true, 1, false, nullptr});
}

uint8_t TChessboard::FindMobileBlackOfficer() {
  return CountBlackFiguresWithLegalMove(*this, {IsBlackOfficer, true, 1, true, nullptr});
}

uint8_t TChessboard::CountMobileBlackOfficersUpToTwo() {
  return CountBlackFiguresWithLegalMove(*this, {IsBlackOfficer, true, 2, true, nullptr});
}

uint8_t TChessboard::HasBlackNonKingLegalMove() {
  return CountBlackFiguresWithLegalMove(*this, {BlackNonKing, true, 1, false, nullptr});
}

uint8_t TChessboard::FindMobileBlackPawnOnLowerRanks() {
  // Ranks 2 to 4: a black pawn there is close to promotion, and one that can
  // still move keeps Black out of zugzwang.
  for (int square = 8; square < 32; ++square) {
    if (m_Board[square] != BLACK_PAWN) continue;
    const int below = square - 8, file = FileOf(square);
    if (m_Board[below] == EMPTY && IsFreeBlackPawnStep(*this, square, below)) return static_cast<TSquare>(square);
    for (const int side : {-1, +1}) {
      if (file + side < 0 || file + side > 7) continue;
      const int target = below + side;
      if (m_Board[target] == WHITE_PAWN && IsFreeBlackPawnStep(*this, square, target))
        return static_cast<TSquare>(square);
    }
  }
  return NO_SQUARE;
}
