// Capture, defence and pawn tests of the screening and the evaluator: can
// Black win a white figure or save a threatened one, does the white queen
// back a double cover near a square, which black figures come near the white
// king, can black pawns move or capture, can White win back what Black has
// just taken, and the pawn counts around the black king.

#include <algorithm>

#include "board/chessboard.h"
#include "board/record/figure_guards.h"
#include "board/record/search_data.h"
#include "board/squares/geometry.h"

namespace {

// The white figures a piece of the same kind, or a queen, retakes without
// losing the exchange of the piece Black has taken.
bool RetakesLikeForLike(TFigureCode lost, TFigureCode capturer) {
  const uint8_t kind = KindOf(capturer);
  switch (KindOf(lost)) {
    case PAWN:
      return kind == PAWN || kind == BISHOP || kind == QUEEN;
    case BISHOP:
      return kind == BISHOP || kind == QUEEN;
    case ROOK:
      return kind == ROOK || kind == QUEEN;
    case QUEEN:
      return kind == QUEEN;
    case KNIGHT:
      return kind == KNIGHT;
    default:
      return false;
  }
}

}  // namespace

// Black wins a white figure.

bool TChessboard::CanBlackCaptureOnSquare(int file, int rank) {
  const int target = MakeSquare(file, rank), king = m_BlackKing.Square();
  const bool kingNext = SquareDistance(target, king) == 1;
  // The king takes when the square stays unguarded once it has left its own.
  auto kingTakes = [&] {
    TEmptiedSquare lifted(*this, king);
    return !IsSquareAttackedByWhiteByRays(file, rank);
  };
  if (m_BlackKingChecker == CHECKER_DOUBLE) return kingNext && kingTakes();
  const bool inCheck = m_BlackKingChecker != CHECKER_NONE;
  if (inCheck && m_BlackKingChecker != target) return false;
  if (kingNext && (inCheck ? kingTakes() : !IsSquareAttackedByWhite(file, rank))) return true;

  uint8_t attackers[MAX_SAFE_CAPTURERS];
  const uint8_t count = ListBlackAttackersOfSquare<NoKing, MarkPinned, XRay>(file, rank, attackers);
  if (count == 0) return false;
  // A lone attacker loses itself to the white king's recapture.
  if (count == 1 && SquareDistance(target, m_WhiteKing.Square()) == 1 && !kingNext) return false;
  for (int i = 0; i < count; ++i)
    if (attackers[i] < 64 && !CanWhiteTakeOnSquareWithFigureLifted(file, rank, attackers[i])) return true;
  return false;
}

// Black saves a threatened figure.

bool TChessboard::HasBlackMoveSavingFigureOnSquare(int file, int rank) {
  const int figure = MakeSquare(file, rank);
  TMove moves[SIDE_MOVE_LIST_SIZE];
  const uint8_t count = GenerateBlackReplyList(*this, moves);
  for (auto [child, move, made] : PlayedBlackReplies(*this, count, moves)) {
    if (made == MM_DEFENDS) return true;
    if (move.m_From == figure) {
      const int to = move.m_To;
      // Taking a white officer pays for the figure whatever happens next.
      if (KindOf(m_Board[to]) > PAWN && IsWhite(m_Board[to])) return true;
      if (!child.IsSquareAttackedByUnpinnedWhitePawn(FileOf(to), RankOf(to)) &&
          !child.CanWhiteCaptureOnSquareSafely(FileOf(to), RankOf(to)))
        return true;
    } else if (!child.IsSquareAttackedByUnpinnedWhitePawn(file, rank) &&
               !child.CanWhiteCaptureOnSquareSafely(file, rank)) {
      return true;
    }
  }
  return false;
}

// The white queen's double cover around a square.

bool TChessboard::HasQueenBackedSquareAround(int file, int rank) {
  for (const auto& step : g_abKingSteps) {
    const int f = file + step[0], r = rank + step[1];
    if (!IsOnBoard(f, r)) continue;
    uint8_t attacker;
    if (FindBlackAttackerOfSquare<NoKing, MarkPinned>(f, r, attacker)) continue;
    uint8_t attackers[MAX_SAFE_CAPTURERS];
    const uint8_t count = ListWhiteAttackersOfSquare<King, MarkPinned, XRay>(f, r, attackers);
    if (count < 2) continue;
    for (int i = 0; i < count; ++i)
      if (attackers[i] == m_WhiteQueen) return true;
  }
  return false;
}

// Black figures that come near the white king.

bool TChessboard::CanBlackFigureReachWhiteKingZone(int file, int rank) const {
  const int king = m_WhiteKing.Square(), square = MakeSquare(file, rank);
  const int kingFile = m_WhiteKing.m_File, kingRank = m_WhiteKing.m_Rank;
  const int fileDistance = LineDistance(file, kingFile), rankDistance = LineDistance(rank, kingRank);
  // A walk toward the king along one line: true at a square within one file
  // and one rank of the king, false at the first figure in the way.
  auto walkReaches = [&](int fileStep, int rankStep) {
    for (int f = file + fileStep, r = rank + rankStep; IsOnBoard(f, r); f += fileStep, r += rankStep) {
      if (LineDistance(f, kingFile) <= 1 && LineDistance(r, kingRank) <= 1) return true;
      if (m_Board[MakeSquare(f, r)] != EMPTY) return false;
    }
    return false;
  };
  auto straightReach = [&]() -> bool {
    if (rankDistance <= 1 && fileDistance > 1) return walkReaches(Sign(kingFile - file), 0);
    if (fileDistance <= 1) return rankDistance <= 1 || walkReaches(0, Sign(kingRank - rank));
    return false;
  };
  auto diagonalReach = [&]() -> bool {
    if (file == kingFile) return rankDistance < 3;
    if (rank == kingRank) return fileDistance < 3;
    return walkReaches(Sign(kingFile - file), Sign(kingRank - rank));
  };
  switch (m_Board[square]) {
    case BLACK_KNIGHT:
      return SquareDistance(file, rank, kingFile, kingRank) <= 3 && !(fileDistance > 2 && rankDistance > 2);
    case BLACK_ROOK:
      return straightReach();
    case BLACK_QUEEN:
      return straightReach() || diagonalReach();
    case BLACK_BISHOP:
      return diagonalReach();
    case BLACK_KING:
      return SquareDistance(square, king) == 2;
    case BLACK_PAWN:
      return rank >= kingRank && rank <= kingRank + 2 && fileDistance < 3;
    default:
      return false;
  }
}

// Black pawn moves and captures.

bool TChessboard::CanAnyBlackPawnMove() const {
  for (int file = 0; file < 8; ++file)
    for (int rank = 6; rank >= 1; --rank) {
      const int square = MakeSquare(file, rank);
      if (m_Board[square] != BLACK_PAWN) continue;
      if (m_Board[square - 8] == EMPTY) return true;
      if (file > 0 && IsWhite(m_Board[square - 9])) return true;
      if (file < 7 && IsWhite(m_Board[square - 7])) return true;
    }
  return false;
}

bool TChessboard::CanBlackPawnMove(int square) const {
  const int file = FileOf(square), rank = RankOf(square);
  if (rank == 0) return false;
  if (m_Board[square - 8] == EMPTY && !IsFigurePinnedForMove<BLACK>(square, square - 8)) return true;
  for (int side : {-1, +1}) {
    if (file + side < 0 || file + side > 7) continue;
    const int to = square - 8 + side;
    if (IsWhite(m_Board[to]) && !IsFigurePinnedForMove<BLACK>(square, to)) return true;
  }
  if (rank != 3) return false;
  // En passant of a white pawn that has just made its double step beside it.
  for (int side : {-1, +1}) {
    if (file + side < 0 || file + side > 7) continue;
    const int beside = square + side;
    if (m_Board[beside] != WHITE_PAWN || m_LastMove.m_To != beside || m_LastMove.m_From != beside - 16) continue;
    const TMove capture{static_cast<TSquare>(square), static_cast<TSquare>(beside - 8), 0, 0};
    if (!IsFigurePinnedForMove<BLACK>(square, beside - 8) && !DoesBlackEnPassantExposeKing(capture)) return true;
  }
  return false;
}

bool TChessboard::CanAnyBlackPawnCapture() const {
  if (!m_aFigureCounts[FC_BLACK_PAWNS]) return false;
  for (int square = 8; square < 64; ++square) {
    if (m_Board[square] != BLACK_PAWN) continue;
    const int file = FileOf(square);
    if (file > 0 && IsWhite(m_Board[square - 9]) && !IsFigurePinnedForMove<BLACK>(square, square - 9)) return true;
    if (file < 7 && IsWhite(m_Board[square - 7]) && !IsFigurePinnedForMove<BLACK>(square, square - 7)) return true;
  }
  return false;
}

bool TChessboard::HasFreeWhiteFigureBehindSquare(int square) const {
  const int file = FileOf(square);
  for (int side : {-1, +1}) {
    if (file + side < 0 || file + side > 7) continue;
    const int behind = square - 8 + side;
    const TFigureCode figure = m_Board[behind];
    if (!IsWhite(figure) || figure == WHITE_KING) continue;
    // Pinned to the black king's line: the figure may not step off it.
    const int king = m_BlackKing.Square();
    const bool pinned = ShareLine(behind, king) && WouldVacatingSquareExposeBlackKing(FileOf(behind), RankOf(behind)) &&
                        !IsAlongLine(king, behind, FileOf(square) - FileOf(behind), RankOf(square) - RankOf(behind));
    if (!pinned) return true;
  }
  return false;
}

bool TChessboard::CanBlackPawnMoveFreeListedFigure() const {
  if (!m_pSearchData || !m_pSearchData->m_nDLFUSquares || !m_aFigureCounts[FC_BLACK_PAWNS]) return false;
  const TSquareSet& listed = m_pSearchData->m_AuxBlackOfficerSquares;
  for (int i = 0; i < listed.m_nCount; ++i) {
    const int blocked = listed.m_aSquares[i];
    const TFigureCode figure = m_Board[blocked];
    if (figure < BLACK_BISHOP) continue;
    for (int pawn = 8; pawn < 64; ++pawn) {
      if (m_Board[pawn] != BLACK_PAWN) continue;
      bool frees;
      switch (figure) {
        case BLACK_KNIGHT:
          frees = IsKnightJump(pawn, blocked);
          break;
        case BLACK_BISHOP:
          frees = SquareDistance(pawn, blocked) == 1 && ShareDiagonal(pawn, blocked);
          break;
        case BLACK_ROOK:
          frees = SquareDistance(pawn, blocked) == 1 && ShareRankOrFile(pawn, blocked);
          break;
        case BLACK_QUEEN:
          frees = SquareDistance(pawn, blocked) == 1;
          break;
        default:
          frees = false;
      }
      if (frees && CanBlackPawnMove(pawn)) return true;
    }
  }
  return false;
}

// White wins back what Black has taken; white figures with a step.

bool TChessboard::CanWhiteRegainCapturedFigure() {
  if (m_WhiteKingChecker != CHECKER_NONE || !m_pParent) return false;
  const int target = m_LastMove.m_To;
  if (!m_pParent->IsWhiteFigureInRangeOfBlackKing(FileOf(target), RankOf(target))) return false;
  uint8_t capturers[MAX_SAFE_CAPTURERS];
  const uint8_t count = ListWhiteSafeCapturersOfSquare(FileOf(target), RankOf(target), capturers);
  const TFigureCode lost = m_pParent->m_Board[target];
  for (int i = 0; i < count; ++i) {
    const TFigureCode capturer = m_Board[capturers[i] & 63];
    if (capturer == WHITE_PAWN && RankOf(capturers[i] & 63) == 6) return true;
    if (RetakesLikeForLike(lost, capturer)) return true;
  }
  return false;
}

bool TChessboard::CanWhiteFigureMoveOneStep(int square) {
  const int file = FileOf(square), rank = RankOf(square);
  const TFigureCode figure = m_Board[square];
  auto freeStep = [&](int f, int r) {
    return IsOnBoard(f, r) && !IsWhite(m_Board[MakeSquare(f, r)]) &&
           !IsFigurePinnedForMove<WHITE>(square, MakeSquare(f, r));
  };
  auto anyStep = [&](const int8_t(&steps)[4][2]) {
    for (const auto& step : steps)
      if (freeStep(file + step[0], rank + step[1])) return true;
    return false;
  };
  switch (KindOf(figure)) {
    case KING: {
      TEmptiedSquare lifted(*this, square);
      for (const auto& step : g_abKingSteps) {
        const int f = file + step[0], r = rank + step[1];
        if (IsOnBoard(f, r) && !IsWhite(m_Board[MakeSquare(f, r)]) && !IsSquareAttackedByBlack(f, r)) return true;
      }
      return false;
    }
    case PAWN:
      if (rank < 7 && m_Board[square + 8] == EMPTY && !IsFigurePinnedForMove<WHITE>(square, square + 8)) return true;
      for (int side : {-1, +1})
        if (rank < 7 && file + side >= 0 && file + side <= 7 && IsBlack(m_Board[square + 8 + side]) &&
            !IsFigurePinnedForMove<WHITE>(square, square + 8 + side))
          return true;
      return false;
    case ROOK:
      return anyStep(g_abOrthogonalSteps);
    case QUEEN:
      return anyStep(g_abOrthogonalSteps) || anyStep(g_abDiagonalSteps);
    case BISHOP:
      return anyStep(g_abDiagonalSteps);
    case KNIGHT:
      if (IsWhiteFigurePinned(file, rank)) return false;
      for (const auto& jump : g_abKnightJumps) {
        const int f = file + jump[0], r = rank + jump[1];
        if (IsOnBoard(f, r) && !IsWhite(m_Board[MakeSquare(f, r)])) return true;
      }
      return false;
    default:
      return false;
  }
}

// Pawn counts.

uint8_t TChessboard::CountBlackPawnsNearPromotion(bool bThirdRankToo) const {
  uint8_t count = 0;
  for (int square = 0; square < (bThirdRankToo ? 24 : 16); ++square) count += m_Board[square] == BLACK_PAWN;
  return count;
}

namespace {

uint8_t CountPawnsInBlackKingBox(const TChessboard& position, TFigureCode pawn, int radius) {
  const int kingFile = position.m_BlackKing.m_File, kingRank = position.m_BlackKing.m_Rank;
  int lowRank = std::max(0, kingRank - radius - 1);
  // White pawns never stand on the first rank; a box reaching the third rank
  // takes in the second, where White's pawns start.
  if (pawn == WHITE_PAWN && lowRank == 2) lowRank = 1;
  const int highRank = std::min(7, kingRank + radius + 1);
  const int lowFile = std::max(0, kingFile - radius - 1), highFile = std::min(7, kingFile + radius + 1);
  uint8_t count = 0;
  for (int rank = lowRank; rank <= highRank; ++rank)
    for (int file = lowFile; file <= highFile; ++file) count += position.m_Board[MakeSquare(file, rank)] == pawn;
  return count;
}

}  // namespace

uint8_t TChessboard::CountBlackPawnsInBlackKingBox(int radius) const {
  return m_aFigureCounts[FC_BLACK_PAWNS] ? CountPawnsInBlackKingBox(*this, BLACK_PAWN, radius) : 0;
}

uint8_t TChessboard::CountWhitePawnsInBlackKingBox(int radius) const {
  return m_aFigureCounts[FC_WHITE_PAWNS] ? CountPawnsInBlackKingBox(*this, WHITE_PAWN, radius) : 0;
}
