// The white king walk pattern: the black king is boxed in and has nothing to
// fear but a check that White can give safely; Black keeps a heavy figure
// but no useful play, and White's few officers need the white king to walk
// over to the black king to finish. Such positions are won by a long march
// of the king, which the heuristics must not prune away.

#include <algorithm>

#include "board/record/search_data.h"
#include "board/squares/geometry.h"

namespace {

bool HasMobileBlockedBlackFigure(TChessboard& position);
bool CanWhiteKingWalkToBlackKing(TChessboard& position);

// Kings closer than this are not a walk.
constexpr int WALK_MIN_KING_DISTANCE = 4;
// White's officers beyond those walled in by blocked pawns.
constexpr int WALK_MAX_FREE_WHITE_OFFICERS = 2;

int CountOfficersOf(const TChessboard& position, uint8_t colour) {
  int count = 0;
  for (TFigureCode code : position.m_Board)
    if ((code & COLOUR_MASK) == colour && KindOf(code) >= BISHOP) ++count;
  return count;
}

bool HasBlackHeavyFigure(const TChessboard& position) {
  return std::any_of(position.m_Board.begin(), position.m_Board.end(),
                     [](TFigureCode code) { return code == BLACK_ROOK || code == BLACK_QUEEN; });
}

}  // namespace

bool TChessboard::IsWhiteKingWalkPattern(uint8_t bOnlyWithBlockedFigures) {
  if (!HasBlackHeavyFigure(*this)) return false;
  const bool bBlockedFigures = (m_SpecialHeuristics & SH_DONTLETFIGUREUNBLOCK) != 0;
  if (bOnlyWithBlockedFigures && !bBlockedFigures) return false;
  if (SquareDistance(m_WhiteKing.Square(), m_BlackKing.Square()) < WALK_MIN_KING_DISTANCE) return false;
  if (!HasBlackKingFlightSquareFrom(m_BlackKing.m_File, m_BlackKing.m_Rank)) return false;
  if (!HasWhiteSafeCheck()) return false;
  if (bBlockedFigures && !HasMobileBlockedBlackFigure(*this)) return false;
  int walledIn = CountWhiteFiguresWalledInByBlockedPawns();
  if (walledIn == 0) walledIn = IsWhiteOfficerOnBlackPawnPromotionSquare() ? 1 : 0;
  if (CountOfficersOf(*this, WHITE) - walledIn > WALK_MAX_FREE_WHITE_OFFICERS) return false;
  if (CountBlackOfficersWithUsefulMove() >= 2) return false;
  if (!CanWhiteKingWalkToBlackKing(*this)) return false;
  {
    // Black's legal moves one ply nearer the horizon.
    const uint16_t plies = m_nMoves;
    m_nMoves = uint16_t(plies - 1);
    const bool bBlackMoves = HasBlackLegalMove();
    m_nMoves = plies;
    if (bBlackMoves) return false;
  }
  const int blackKing = m_BlackKing.Square();
  for (int square = 0; square < 64; ++square)
    if (m_Board[square] == BLACK_PAWN && SquareDistance(square, blackKing) == 1 && CanBlackFigureAvoidMateInOne(square))
      return false;
  return true;
}

namespace {

// Steps of the white king walk pattern.
// One of the listed blocked black figures can still move.
bool HasMobileBlockedBlackFigure(TChessboard& position) {
  const int count = std::min<int>(position.m_pSearchData->m_nDLFUSquares, 8);
  for (int i = 0; i < count; ++i) {
    const int square = position.m_aDLFUSquares[i];
    if (square <= 63 && IsBlack(position.m_Board[square]) &&
        position.CanBlackFigureMove(FileOf(square), RankOf(square)))
      return true;
  }
  return false;
}

// A route for the white king to the black king over squares free of white
// figures that Black guards with nothing but its king (or only singly, on a
// promotion square of a white pawn) and that node analysis has not barred.
bool CanWhiteKingWalkToBlackKing(TChessboard& position) {
  const int whiteKing = position.m_WhiteKing.Square(), blackKing = position.m_BlackKing.Square();
  const TSquareList64& barred = position.m_pSearchData->m_aQueenManoeuvreSquares;
  int8_t table[64];
  for (int square = 0; square < 64; ++square) {
    const bool bFree = !IsWhite(position.m_Board[square]) || square == whiteKing;
    const bool bOpen =
        square == blackKing || (!barred.Contains(TSquare(square)) &&
                                (!position.IsSquareAttackedByBlackExceptKing(FileOf(square), RankOf(square)) ||
                                 position.IsSinglyAttackedUnsupportedPromotionSquare(square)));
    table[square] = bFree && bOpen ? KING_ROUTE_OPEN : KING_ROUTE_BARRED;
  }
  TSquare route[64];
  const uint8_t length = position.FindKingRoute(FileOf(whiteKing), RankOf(whiteKing), FileOf(blackKing),
                                                RankOf(blackKing), table, route, 0, nullptr, KING_ROUTE_NONE);
  return !(length & 0x80) && length >= 2;
}

}  // namespace

bool TChessboard::FindWhiteKingWalkPatternInPlies(uint8_t n) {
  if (m_nMoves <= 3) return false;
  TMove moves[SIDE_MOVE_LIST_SIZE];
  const uint8_t count = n >= 2 ? GenerateWhiteKingWalkCandidates(moves) : GenerateWhiteCheckingMoves(moves);
  for (uint8_t i = 0; i < count; ++i) {
    TChessboard& child = CopyToNextPly();
    if (child.MakeWhiteMove(moves[i]) != MM_MADE) continue;
    TMove defence{};
    const bool bSingle = n >= 2 ? child.FindSingleBlackSavingReply(defence) : child.FindSingleBlackReplyNearMate(defence);
    if (!bSingle) continue;
    TChessboard& grandchild = child.CopyToNextPly();
    if (grandchild.MakeBlackMove(defence, false) != MM_MADE) continue;
    if (grandchild.IsWhiteKingWalkPattern(1) || (n != 0 && grandchild.FindWhiteKingWalkPatternInPlies(uint8_t(n - 1))))
      return true;
  }
  return false;
}

uint8_t TChessboard::CountBlackOfficersWithUsefulMove() {
  if (m_nMoves % 2 == 1) return PlayWhitePassOnNextPly().CountBlackOfficersWithUsefulMove();
  uint8_t count = 0;
  for (int square = 0; square < 64; ++square) {
    const TFigureCode figure = m_Board[square];
    if (!IsBlack(figure) || KindOf(figure) < BISHOP) continue;
    TMove moves[MAX_SIDE_MOVES];
    const uint8_t moveCount = GenerateBlackFigureMoves(square, moves);
    for (auto [child, reply, made] : PlayedBlackReplies(*this, moveCount, moves)) {
      if (made == MM_MADE && (child.HasWhiteMateInOne() || child.CanSideToMoveWinLastMovedFigure())) continue;
      ++count;
      break;
    }
  }
  return count;
}
