// Endings in which Black has only king and pawns: the black pawn that runs
// to promotion, how such an ending stands given White's material and pawns,
// and whether White gets there by taking Black's last officer.

#include <algorithm>

#include "board/chessboard.h"
#include "board/record/material_counts.h"
#include "board/results.h"
#include "board/squares/geometry.h"
#include "search/analysis/analysis_utilities.h"

namespace {

constexpr TFigureCode FIRST_BLACK_OFFICER = BLACK | BISHOP;

// The black king's neighbours free of black figures that White does not attack.
int CountFreeBlackKingSquares(const TChessboard& position) {
  int free = 0;
  ForEachNeighbour(position.m_BlackKing.Square(), [&](int square) {
    free += !IsBlack(position.m_Board[square]) && !position.IsSquareAttackedByWhite(FileOf(square), RankOf(square));
  });
  return free;
}

// A white pawn whose file and neighbouring files hold no black pawn ahead of
// it, close enough to promote within the white moves left.
bool HasWhitePromotionChance(const TChessboard& position) {
  const int whiteMoves = position.m_nMoves / 2 + 1;
  for (int square = 8; square < 56; ++square)
    if (position.m_Board[square] == WHITE_PAWN && !position.IsBlackPawnNearFileAboveRank(FileOf(square), RankOf(square)) &&
        whiteMoves >= 7 - RankOf(square))
      return true;
  return false;
}

// With two white officers and the kings two steps apart, a white pawn just
// below the black king takes away one more square when the officers also
// hold the king's zone.
bool DoWhitePawnAndOfficersHoldBlackKing(const TChessboard& position) {
  if (CountWhiteOfficers(position) != 2 || SquareDistance(position.m_WhiteKing.Square(), position.m_BlackKing.Square()) != 2)
    return false;
  const int kingFile = position.m_BlackKing.m_File, kingRank = position.m_BlackKing.m_Rank;
  bool pawnBelow = false;
  for (int file = kingFile - 1; file <= kingFile + 1; ++file)
    for (int rank = kingRank - 2; rank < kingRank; ++rank)
      pawnBelow |= IsOnBoard(file, rank) && position.m_Board[MakeSquare(file, rank)] == WHITE_PAWN;
  return pawnBelow && position.CountWhiteNonPawnFiguresControllingBlackKingZone<NoKing>() > 1;
}

}  // namespace

bool TChessboard::IsBlackPawnPathUnstoppable(int file, int rank) {
  const int front = MakeSquare(file, rank);
  if (rank == 0) return SquareDistance(m_WhiteKing.Square(), front) > 1;
  // White figures on the pawn's file and the files beside it, below the
  // square: the king and pawns stop the pawn; an officer that bears on the
  // file is taken to stop it too, so that no pawn counts as running on a
  // figure's uncertain chase.
  for (int f = std::max(0, file - 1); f <= std::min(7, file + 1); ++f)
    for (int r = 0; r < rank; ++r) {
      const int square = MakeSquare(f, r);
      const TFigureCode code = m_Board[square];
      if (!IsWhite(code)) continue;
      if (KindOf(code) == KING || KindOf(code) == PAWN || f == file) return false;
      for (int below = front; below >= 0; below -= 8)
        if (IsSquareAttackedByFigureAt(below, square)) return false;
    }
  return true;
}

TSquare TChessboard::FindDangerousBlackPawn() {
  for (int square = 8; square < 32; ++square) {
    if (m_Board[square] != BLACK_PAWN) continue;
    const int file = FileOf(square), rank = RankOf(square);
    // A pawn on its king's file steps along the pin line, so it is never pinned here.
    if (file != m_BlackKing.m_File && WouldVacatingSquareExposeBlackKing(file, rank)) continue;
    if (IsBlackPawnPathUnstoppable(file, rank - 1)) return TSquare(square);
    for (int side : {file - 1, file + 1}) {
      if (side < 0 || side > 7 || m_Board[MakeSquare(side, rank - 1)] != WHITE_PAWN) continue;
      if (IsBlackPawnPathUnstoppable(side, rank - 1) && !IsSquareAttackedByWhite(side, rank - 1)) return TSquare(square);
    }
  }
  return NO_SQUARE;
}

int8_t TChessboard::JudgeKingAndPawnsEnding() {
  if (!m_aFigureCounts[FC_BLACK_PAWNS] || CountBlackOfficers(*this) > 0) return 0;
  const int officers = CountWhiteOfficers(*this);
  const bool heavy = m_aFigureCounts[FC_WHITE_QUEENS] || m_aFigureCounts[FC_WHITE_ROOKS];
  if (officers > 2 || (officers == 2 && heavy)) return 0;
  const bool promotionChance = HasWhitePromotionChance(*this);
  // How many free squares make the black king mobile: one while White has
  // no queen and few pawns about the king, unless officers and a pawn hold
  // it closely; two otherwise.
  const bool fewPawns = m_aFigureCounts[FC_WHITE_PAWNS] < 3 || CountWhitePawnsNearBlackKing() < 3;
  const int freeNeeded = !m_aFigureCounts[FC_WHITE_QUEENS] && fewPawns && !DoWhitePawnAndOfficersHoldBlackKing(*this) ? 1 : 2;
  const bool mobile = CountFreeBlackKingSquares(*this) >= freeNeeded;
  const bool dangerousPawn = FindDangerousBlackPawn() != NO_SQUARE;
  if (promotionChance) return mobile && dangerousPawn ? -1 : 0;
  const bool loneOfficerAndKingOffEdge =
      !m_aFigureCounts[FC_WHITE_PAWNS] && officers == 1 && BlackKingEdgeDistance() > 0;
  return dangerousPawn && (mobile || loneOfficerAndKingOffEdge) ? 1 : 0;
}

bool TChessboard::CanWhiteWinByCapturingLastBlackOfficer() {
  if (CountBlackOfficers(*this) != 1) return false;
  const int heavy = m_aFigureCounts[FC_WHITE_QUEENS] + m_aFigureCounts[FC_WHITE_ROOKS];
  const int minor = m_aFigureCounts[FC_WHITE_BISHOPS] + m_aFigureCounts[FC_WHITE_KNIGHTS];
  if (!((heavy == 1 && minor == 0) || (heavy == 0 && minor == 2))) return false;
  int officer = 0;
  while (m_Board[officer] < FIRST_BLACK_OFFICER) ++officer;
  uint8_t capturers[MAX_SAFE_CAPTURERS];
  const uint8_t count = ListWhiteSafeCapturersOfSquare(FileOf(officer), RankOf(officer), capturers);
  for (int i = 0; i < count; ++i) {
    const int from = capturers[i] & 63;
    const bool pawn = m_Board[from] == WHITE_PAWN;
    if (pawn && RankOf(from) == 7) continue;
    TMove capture{TSquare(from), TSquare(officer), 0, 0};
    if (pawn && RankOf(officer) == 7) capture.m_Promotion = QUEEN;
    if (pawn && RankOf(from) == RankOf(officer)) capture.m_To = TSquare(officer + 8);
    TChessboard& child = CopyToNextPly();
    if (child.MakeWhiteMove(capture) == MM_MADE && child.JudgeKingAndPawnsEnding() > 0) return true;
  }
  return false;
}
