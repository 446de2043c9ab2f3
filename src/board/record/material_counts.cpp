// Material codes of positions for the precalculated endgame data: one 4-bit
// digit per figure, White's figures before Black's.

#include "board/record/material_counts.h"

#include <algorithm>

#include "board/types.h"

namespace {

// Letter numbers of the position types, in the order their digits are written.
constexpr int DIGITS_PER_SIDE = 5;
// Only White's indexes are listed; AppendSideDigits adds 1 for Black, so each black count must
// directly follow its white counterpart in TFigureCountIndex.
constexpr TFigureCountIndex kWhiteDigitOrder[DIGITS_PER_SIDE] = {FC_WHITE_QUEENS, FC_WHITE_ROOKS, FC_WHITE_BISHOPS,
                                                                 FC_WHITE_KNIGHTS, FC_WHITE_PAWNS};
constexpr TPositionTypeCode WHITE_PAWN_ON_RANK_8_DIGIT = 11;
constexpr TPositionTypeCode BLACK_PAWN_ON_RANK_1_DIGIT = 12;

// Appends one 4-bit digit per figure of one side: numbers 1..5 for White,
// 6..10 for Black.
TPositionTypeCode AppendSideDigits(TPositionTypeCode code, const uint8_t* counts, bool black) {
  // The fixed order of kinds gives equal material the same code wherever the figures stand; two
  // white rooks append 0x22.
  for (int digit = 0; digit < DIGITS_PER_SIDE; ++digit)
    for (int figure = 0; figure < counts[kWhiteDigitOrder[digit] + black]; ++figure)
      code = code * 16 + digit + 1 + (black ? DIGITS_PER_SIDE : 0);
  return code;
}

}  // namespace

// White queen against black rook gives the digits 1 and 7, so 0x17, and 0x2E after the shift. The
// result is 0 for more than five counted figures, but also when no digit is appended.
TPositionTypeCode TChessboard::GetPositionTypeCode() const {
  int figures = 0;
  for (uint8_t count : m_aFigureCounts) figures += count;
  if (figures > 5) return 0;
  return AppendSideDigits(AppendSideDigits(0, m_aFigureCounts, false), m_aFigureCounts, true) << 1;
}

// Rebuilds m_aFigureCounts from the squares and leaves the promotion pawn out of them; the counts
// stay changed on return and after an exception.
TPositionTypeCode GetPromotionPawnPositionTypeCode(TChessboard& position) {
  const TFigureCode* board = position.m_Board;
  bool whitePawnOnRank8 = std::any_of(board + 56, board + 64, [](TFigureCode code) { return code == WHITE_PAWN; });
  std::fill(std::begin(position.m_aFigureCounts), std::end(position.m_aFigureCounts), 0);
  int whiteKings = 0, blackKings = 0, promotionPawns = 0;
  for (int square = 0; square < 64; ++square) {
    TFigureCode code = board[square];
    int rank = RankOf(square);
    if (code == WHITE_PAWN && rank == 0) throw ChessException("White pawn cannot be located on first line");
    if (code == BLACK_PAWN && rank == 7) throw ChessException("Black pawn cannot be located on 8th line");
    // Tested before the general count, so this pawn gets only its special digit and no ordinary
    // pawn digit.
    if ((code == WHITE_PAWN && rank == 7) || (code == BLACK_PAWN && rank == 0)) ++promotionPawns;
    else if (code == WHITE_KING) ++whiteKings;
    else if (code == BLACK_KING) ++blackKings;
    else if (int index = FigureCountIndex(code); index >= 0) ++position.m_aFigureCounts[index];
  }
  // With exactly one such pawn, whitePawnOnRank8 being false means that it is Black's.
  if (promotionPawns != 1) throw ChessException("Improper number of pawns on promotion square");
  if (whiteKings != 1 || blackKings != 1) throw ChessException("Improper number of kings");

  const uint8_t* counts = position.m_aFigureCounts;
  TPositionTypeCode code = AppendSideDigits(0, counts, false);
  // The special digit closes its own side's digits: white rook, pawn on rank 8 and black queen
  // give 0x2B6, shifted to 0x56C.
  if (whitePawnOnRank8) return (AppendSideDigits(code * 16 + WHITE_PAWN_ON_RANK_8_DIGIT, counts, true)) << 1;
  return (AppendSideDigits(code, counts, true) * 16 + BLACK_PAWN_ON_RANK_1_DIGIT) << 1;
}

// Taken from the stored counts, not the squares, so the counts must be current.
uint8_t TChessboard::GetWhiteOfficersMaterial() const { return uint8_t(CountOfficerPoints(m_aFigureCounts, WHITE)); }
uint8_t TChessboard::GetBlackOfficersMaterial() const { return uint8_t(CountOfficerPoints(m_aFigureCounts, BLACK)); }
