// The rules of the save-queen-or-rook heuristic: White never loses its queen,
// nor its rook while it has no queen. The evaluator judges the position right
// after a black reply that took such a figure. In immediate mode the loss is
// doubtful at once unless White mates at once or takes back into a known
// mate. In deadline mode White mates quickly (the reply is no defence), or
// Black is nearly out of moves (the loss is accepted), or the line gets a
// deadline by which a promotion must have brought a new queen; a later
// position past the deadline without one is doubtful.

#include <algorithm>

#include "board/record/figure_guards.h"
#include "board/record/line_rights.h"
#include "board/record/material_counts.h"
#include "board/record/search_data.h"
#include "board/squares/geometry.h"
#include "registers/temporary/temp_register_gate.h"

namespace {

bool IsPromotionFileFree(TChessboard& position, int pawn);

// The answers of the near-zugzwang test.
constexpr uint8_t ZUGZWANG_NONE = 0;
constexpr uint8_t ZUGZWANG_ONE_MOVE = 1;     // one legal move, or mated
constexpr uint8_t ZUGZWANG_PAWN_MOVES = 2;   // two pawn moves, the king hemmed in on the edge
// Black's legal moves beyond this leave it free.
constexpr int NEAR_ZUGZWANG_MOVES = 2;
// The quick mate that makes the capture no defence: ten White moves.
constexpr int QUICK_MATE_MOVES = 10;
constexpr int RECAPTURE_MAX_MEN = 7;

// Black to move: Black's legal moves counted until there are too many, and
// the near-zugzwang answer. Without a legal move Black is mated (in check)
// or stalemated; after a White pass either counts as zugzwang.
uint8_t JudgeBlackMovesNearZugzwang(TChessboard& position, bool bNoMoveIsZugzwang) {
  TMove moves[MAX_SIDE_MOVES];
  int legal = 0;
  bool bOnlyPawns = true;
  const bool bInCheck = position.m_BlackKingChecker != CHECKER_NONE;
  if (bInCheck) {
    legal = position.FilterLegalBlackMoves(moves, position.GenerateBlackCheckEvasions(moves));
    for (int i = 0; i < legal; ++i) bOnlyPawns = bOnlyPawns && position.m_Board[moves[i].m_From] == BLACK_PAWN;
  } else {
    for (TBitboard figures = position.FiguresOf(BLACK); figures && legal <= NEAR_ZUGZWANG_MOVES;) {
      const int square = PopLowestSquare(figures);
      const int count = position.FilterLegalBlackMoves(moves, position.GenerateBlackFigureMoves(square, moves));
      if (count > 0 && position.m_Board[square] != BLACK_PAWN) bOnlyPawns = false;
      legal += count;
    }
  }
  if (legal == 0) return bInCheck || bNoMoveIsZugzwang ? ZUGZWANG_ONE_MOVE : ZUGZWANG_NONE;
  if (legal == 1) return ZUGZWANG_ONE_MOVE;
  if (legal == NEAR_ZUGZWANG_MOVES && bOnlyPawns && position.BlackKingEdgeDistance() == 0 &&
      !position.HasBlackKingFlightSquareFrom(position.m_BlackKing.m_File, position.m_BlackKing.m_Rank))
    return ZUGZWANG_PAWN_MOVES;
  return ZUGZWANG_NONE;
}

void MarkReply(TMove* pReply) {
  if (pReply) pReply->m_Promotion |= PROMOTION_MARK_EVALUATED;
}

// The figure Black's last move took off its target square: EMPTY for a
// pass, en passant, or a position without a parent.
TFigureCode FigureTakenByLastMove(const TChessboard& position) {
  const TMove& last = position.m_LastMove;
  if (!position.m_pParent || last.IsPass() || last.m_To >= 64) return EMPTY;
  return position.m_pParent->m_Board[last.m_To];
}

void ClearMarkAndRecompute(TChessboard& position, uint16_t mark) {
  position.m_wFlags2 &= uint16_t(~mark);
  position.m_HeurParams = position.ComputeHeurParams();
}

}  // namespace

int8_t TChessboard::ApplySaveQueenOrRookRules(TPatternCall& call) {
  return m_pSearchData->m_bSaveQueenRookDefer ? ApplySaveQueenDeadlineRules(call) : ApplySaveQueenImmediateRules();
}

int8_t TChessboard::ApplySaveQueenImmediateRules() {
  if (!m_pParent) return PATTERN_GO_ON;
  const TChessboard& parent = *m_pParent;
  const TFigureCode captured = FigureTakenByLastMove(*this);
  if (captured == EMPTY) return PATTERN_GO_ON;
  const bool bParentHadQueen = parent.m_aFigureCounts[FC_WHITE_QUEENS] > 0;
  if (HasAllBits(captured, bParentHadQueen ? WHITE_QUEEN : WHITE_ROOK)) {
    if (HasWhiteMatingCheck() || IsRecaptureKnownMate()) return PATTERN_UNDECIDED;
    return PATTERN_DOUBTFUL;
  }
  // Where White's bishops hold Black's pawns, a bishop is worth saving too.
  if (!bParentHadQueen && m_pSearchData->m_bRootPositionFlag && captured == WHITE_BISHOP) {
    if (CountBlackOfficers(*this) <= 1 && CountBlackKingFlightSquaresKingLifted() <= 1) return PATTERN_GO_ON;
    return HasWhiteMatingCheck() || IsRecaptureKnownMate() ? PATTERN_DROP : PATTERN_DOUBTFUL;
  }
  return PATTERN_GO_ON;
}

int8_t TChessboard::ApplySaveQueenDeadlineRules(TPatternCall& call) {
  if (!m_pParent) return PATTERN_GO_ON;
  TChessboard& parent = *m_pParent;
  TSearchData& data = *m_pSearchData;
  if (m_wFlags2 & F2_SAVE_QUEEN_ROOK_CAPTURE_DEEP) {
    const int deadline = data.m_nSaveQueenRookDeferUntil, plies = m_nMoves;
    if (plies >= deadline) return PATTERN_GO_ON;
    if (deadline - plies <= 2) {
      const int regained = m_aFigureCounts[FC_WHITE_QUEENS] +
                           (data.m_bSaveQueenRookLostRook ? m_aFigureCounts[FC_WHITE_ROOKS] : 0);
      if (regained > 0 || IsKnownMateInTemporaryRegister()) return PATTERN_GO_ON;
      return PATTERN_DOUBTFUL;
    }
    // Far from the deadline the line is judged afresh.
    ClearMarkAndRecompute(*this, F2_SAVE_QUEEN_ROOK_CAPTURE_DEEP);
    ClearMarkAndRecompute(parent, F2_SAVE_QUEEN_ROOK_CAPTURE_DEEP);
  }
  const int queens = m_aFigureCounts[FC_WHITE_QUEENS], rooks = m_aFigureCounts[FC_WHITE_ROOKS];
  const bool bLastHeavyLost = queens == 0 && (rooks == 0 || parent.m_aFigureCounts[FC_WHITE_QUEENS] > 0);
  if (!bLastHeavyLost) return PATTERN_GO_ON;
  const TFigureCode captured = FigureTakenByLastMove(*this);
  const bool bHeavyTaken = IsWhite(captured) && (captured & ROOK);
  if (!bHeavyTaken && !(m_wFlags2 & F2_SAVE_QUEEN_ROOK_CAPTURE)) return PATTERN_GO_ON;
  return JudgeSaveQueenLoss(call, captured);
}

namespace {

// The forced-mate search of checking moves within the moves, the depth cut
// after a queen move. The list hand-over of a level pending at the node
// under evaluation belongs to the node's own search: kept for it.
bool HasForcedMateByChecks(TChessboard& position, uint16_t moves) {
  TSearchData& data = *position.m_pSearchData;
  const uint8_t listMode = data.m_nRootListMode;
  data.m_nRootListMode = 0;
  const int8_t result = position.FindForcedMate<TForcedMateCell{0, VERIFY_HEURISTICS_NO, 0, 1, 1, 0}>(moves);
  data.m_nRootListMode = listMode;
  return IsMate(result);
}

}  // namespace

int8_t TChessboard::JudgeSaveQueenLoss(TPatternCall& call, TFigureCode captured) {
  TChessboard& parent = *m_pParent;
  TSearchData& data = *m_pSearchData;
  if (CountBlackKingFlightSquaresKingLifted() <= 2) {
    // A quick mate makes the capture no defence; a pawn that queens unopposed
    // spares the search, the deadline will see to it.
    if (HasWhiteMateInOne()) return PATTERN_DROP;
    const bool bAdvancedPawn = FiguresWithBits(WHITE, PAWN) & 0xFFFFFF0000000000ULL;
    if (!(bAdvancedPawn && IsWhitePawnPromotionUnstoppable()) && HasForcedMateByChecks(*this, QUICK_MATE_MOVES))
      return PATTERN_DROP;
  }
  if (IsRecaptureKnownMate()) {
    // Taking back mates: the heuristic has nothing to say about the other replies.
    parent.m_SpecialHeuristics &= ~SH_SAVEQUEENROOK;
    parent.m_HeurParams = parent.ComputeHeurParams();
    return PATTERN_GO_ON;
  }
  if (TestBlackNearZugzwangAfterWhiteReply() == ZUGZWANG_NONE) {
    int8_t moves = CountWhiteMovesToFreePromotion(m_nMoves >= 4);
    if (moves < 0) moves = CountWhiteMovesToFreePromotionAfterKingCapture(m_LastMove.m_To);
    if (moves < 0) return PATTERN_DOUBTFUL;
    data.m_bSaveQueenRookLostRook = captured == WHITE_ROOK;
    MarkReply(call.pReply);
    data.m_nSaveQueenRookDeferUntil = m_nMoves > 2 * moves ? uint16_t(m_nMoves - 2 * moves) : uint16_t(1);
  } else if (!(m_wFlags2 & F2_SAVE_QUEEN_ROOK_CAPTURE)) {
    MarkReply(call.pReply);
    data.m_nSaveQueenRookDeferUntil = 0;
  }
  return PATTERN_GO_ON;
}

// The tests of the rules.

bool TChessboard::IsKnownMateInTemporaryRegister() {
  const TSearchData& data = *m_pSearchData;
  if (!IsTempRegisterInUse(m_nRootMoves)) return false;
  if (m_nMoves < 3 && !(data.m_nProbeNesting != 0 && data.m_shProbeExtraMoves != 0)) return false;
  return LookupInTempRegister(m_nMoves, m_nMoves) == REGISTER_MATE;
}

uint8_t TChessboard::TestBlackNearZugzwang() { return JudgeBlackMovesNearZugzwang(*this, false); }

uint8_t TChessboard::TestBlackNearZugzwangAfterWhiteReply() {
  const int target = m_LastMove.m_To;
  const TFigureCode captured = FigureTakenByLastMove(*this);
  auto testAfter = [&](TMove move) -> uint8_t {
    TChessboard& child = CopyToChildSlot(*this);
    if (child.MakeWhiteMove(move) != MM_MADE) return ZUGZWANG_NONE;
    return child.TestBlackNearZugzwang();
  };
  if (IsWhite(captured) && (captured & ROOK)) {
    if (m_WhiteKingChecker != CHECKER_NONE && m_WhiteKingChecker != target) return ZUGZWANG_NONE;
    uint8_t capturers[32];
    const uint8_t count = ListWhiteSafeCapturersOfSquare(FileOf(target), RankOf(target), capturers);
    for (uint8_t i = 0; i < count; ++i) {
      const int from = capturers[i] & 63;
      if (m_Board[from] != WHITE_KING && IsFigurePinnedForMove<WHITE>(from, target)) continue;
      TMove capture{TSquare(from), TSquare(target), 0, 0};
      if (m_Board[from] == WHITE_PAWN && RankOf(target) == 7) capture.m_Promotion = QUEEN;
      if (const uint8_t answer = testAfter(capture)) return answer;
    }
    return ZUGZWANG_NONE;
  }
  if (m_WhiteKingChecker != CHECKER_NONE) {
    TMove evasions[MAX_SIDE_MOVES];
    const uint8_t count = GenerateWhiteCheckEvasions(evasions);
    for (uint8_t i = 0; i < count; ++i)
      if (const uint8_t answer = testAfter(evasions[i])) return answer;
    return ZUGZWANG_NONE;
  }
  return JudgeBlackMovesNearZugzwang(PlayWhitePassOnNextPly(), true);
}

bool TChessboard::IsRecaptureKnownMate() {
  if (m_nMoves == 1 || CountSquares(m_bbOccupied) > RECAPTURE_MAX_MEN || m_LastMove.IsPass() || m_LastMove.m_To >= 64)
    return false;
  TMove moves[MAX_SIDE_MOVES];
  const uint8_t count = GenerateWhiteMovesOntoSquare(m_LastMove.m_To, moves);
  for (uint8_t i = 0; i < count; ++i) {
    TChessboard& child = CopyToChildSlot(*this);
    if (child.MakeWhiteMove(moves[i]) == MM_MADE && child.AreAllBlackRepliesKnownMates(0) > 0) return true;
  }
  return false;
}

bool TChessboard::FindForcedMateInMoves(int moves) {
  const int plies = std::min(2 * moves - 1, int(m_nMoves));
  if (plies <= 1) return HasWhiteMateInOne();
  if (plies < 5) return HasWhiteMateInOne() || (plies >= 3 && HasMateWithinThreePlies());
  switch (plies) {
    case 5: case 6: return FindMateByIterativeDeepeningUpTo5Plies();
    case 7: case 8: return FindMateByIterativeDeepeningUpTo7Plies();
    case 9: case 10: return FindMateByIterativeDeepeningUpTo9Plies();
    case 11: case 12: return FindMateByIterativeDeepeningUpTo11Plies();
    case 13: case 14: return FindMateByIterativeDeepeningUpTo13Plies();
    case 15: case 16: return FindMateByIterativeDeepeningUpTo15Plies();
    case 17: case 18: return FindMateByIterativeDeepeningUpTo17Plies();
    default: return FindMateByIterativeDeepeningUpTo19Plies();
  }
}

// The free promotions that bring White a new queen.

int8_t TChessboard::CountWhiteMovesToFreePromotion(bool bWithCaptures) {
  if (!(m_nMoves & 1)) {
    // Black to move: the count after Black's pass, or its worst check evasion.
    if (m_BlackKingChecker == CHECKER_NONE) return PlayBlackPassOnNextPly().CountWhiteMovesToFreePromotion(bWithCaptures);
    TMove evasions[MAX_SIDE_MOVES];
    const uint8_t count = FilterLegalBlackMoves(evasions, GenerateBlackCheckEvasions(evasions));
    int8_t worst = count ? 0 : -1;
    for (uint8_t i = 0; i < count && worst >= 0; ++i) {
      TChessboard& child = CopyToChildSlot(*this);
      const int8_t moves =
          child.MakeBlackMove(evasions[i], true) == MM_MADE ? child.CountWhiteMovesToFreePromotion(bWithCaptures) : -1;
      worst = moves < 0 ? int8_t(-1) : std::max(worst, moves);
    }
    return worst;
  }
  int8_t best = -1;
  auto offer = [&best](int moves) {
    if (best < 0 || moves < best) best = int8_t(moves);
  };
  for (TBitboard pawns = FiguresWithBits(WHITE, PAWN) & 0x00FFFFFF00000000ULL; pawns;) {
    const int pawn = PopLowestSquare(pawns);
    if (IsPromotionFileFree(*this, pawn)) offer(7 - RankOf(pawn));
    if (!bWithCaptures) continue;
    for (int side : {-1, 1}) {
      const int file = FileOf(pawn) + side;
      if (file < 0 || file > 7) continue;
      const int target = pawn + 8 + side;
      if (!IsBlack(m_Board[target]) || m_Board[target] == BLACK_KING) continue;
      if (IsSquareAttackedByBlack(FileOf(target), RankOf(target)) || IsFigurePinnedForMove<WHITE>(pawn, target)) continue;
      TMove capture{TSquare(pawn), TSquare(target), uint8_t(RankOf(target) == 7 ? QUEEN : 0), 0};
      TChessboard& child = CopyToChildSlot(*this);
      if (child.MakeWhiteMove(capture) != MM_MADE) continue;
      if (RankOf(target) == 7) {
        offer(1);
        continue;
      }
      const int8_t after = child.CountWhiteMovesToFreePromotion(false);
      if (after >= 0) offer(after + 1);
    }
  }
  return best;
}

namespace {

// A pawn goes from its square to the eighth rank over empty squares that
// Black does not hold.
bool IsPromotionFileFree(TChessboard& position, int pawn) {
  if (position.IsFigurePinnedForMove<WHITE>(pawn, pawn + 8)) return false;
  const int promotion = MakeSquare(FileOf(pawn), 7);
  for (int square = pawn + 8; square <= promotion; square += 8) {
    if (position.m_Board[square] != EMPTY) return false;
    const int file = FileOf(square), rank = RankOf(square);
    if (!position.IsSquareAttackedByBlack(file, rank)) continue;
    // On the last step only the black king may guard the promotion square,
    // and White takes that guard away by covering it.
    if (square != promotion || pawn + 8 != promotion || position.IsSquareAttackedByBlackExceptKing(file, rank) ||
        !position.IsSquareAttackedByWhite(file, rank))
      return false;
  }
  return true;
}

}  // namespace

int8_t TChessboard::CountWhiteMovesToFreePromotionAfterKingCapture(int square) {
  if (square < 0 || square >= 64) return -1;
  const int officers = CountBlackOfficers(*this);
  if (officers > 1 || (officers == 1 && !(IsBlack(m_Board[square]) && m_Board[square] != BLACK_PAWN))) return -1;
  const int king = m_WhiteKing.Square();
  if (SquareDistance(king, square) != 1 || !IsBlack(m_Board[square])) return -1;
  if (IsSquareAttackedByBlackWithSquareEmptied(FileOf(square), RankOf(square), king)) return -1;
  TChessboard& child = CopyToChildSlot(*this);
  TMove capture{TSquare(king), TSquare(square), 0, 0};
  if (child.MakeWhiteMove(capture) != MM_MADE) return -1;
  return child.CountWhiteMovesToFreePromotion(true);
}
