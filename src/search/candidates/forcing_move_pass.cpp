// The forcing-move pass of the forced-mate lists and the pawn-advance pass
// with a lasting threat. The forcing pass tries every white move in the
// child slot and keeps it when it forces Black: it checks, leaves Black one
// reply, puts a figure in front of a white line piece on the black king's
// line by a capture, wins a mobile black officer near the king for nothing,
// threatens mate by the list's test, or wins material while the black king
// is nearly boxed in. The list's type picks the threat tests.

#include "board/chessboard.h"
#include "board/record/material_counts.h"
#include "board/record/search_data.h"
#include "board/squares/geometry.h"

namespace {

bool IsOfficer(TFigureCode figure) { return KindOf(figure) != PAWN && KindOf(figure) != KING && figure != EMPTY; }

}  // namespace

// The officer-capture rule: a black officer within three squares of its king
// taken for nothing, while Black has few officers and the figure was free to
// move (walled in, it defended nothing).
bool TChessboard::WinsMobileBlackOfficerNearKing(const TMove& move, TChessboard& child) const {
  const TFigureCode captured = m_Board[move.m_To];
  if (!IsBlack(captured) || !IsOfficer(captured)) return false;
  if (SquareDistance(move.m_To, m_BlackKing.Square()) > 3 || CountBlackOfficers(*this) > 4) return false;
  if (!child.IsLastMovedWhiteFigureSafe(move)) return false;
  return !IsBlackFigureWalledIn(*this, FileOf(move.m_To), RankOf(move.m_To));
}

template <int bOneReplyRule, int nOfficerCaptureRule, TThreatTest FirstThreatTest, TThreatTest SecondThreatTest,
          int bFirstOnly>
uint8_t TChessboard::AppendWhiteForcingMoves(uint8_t count, TMove* pMoves) {
  TMove moves[SIDE_MOVE_LIST_SIZE];
  const uint8_t total = GenerateWhiteMoveList(*this, moves);
  const uint8_t given = count;
  const bool bWhiteHeavy = CountHeavyFigures(m_aFigureCounts, WHITE) > 0;
  const bool bFewBlackOfficers = CountBlackOfficers(*this) <= 4;
  for (uint8_t i = 0; i < total && count < CANDIDATE_LIST_SIZE; ++i) {
    TMove move = moves[i];
    if (IsMoveAmong(pMoves, given, move)) continue;
    TChessboard& child = CopyToChildSlot(*this);
    if (child.MakeWhiteMove(move) != MM_MADE) continue;
    const TFigureCode captured = m_Board[move.m_To];
    bool bForcing = child.m_BlackKingChecker != CHECKER_NONE;
    if constexpr (bool(bOneReplyRule)) bForcing = bForcing || child.HasBlackExactlyOneLegalMove();
    bForcing = bForcing || (captured != EMPTY && child.m_Board[move.m_To] != WHITE_PAWN &&
                            child.IsSquareOnOpenLineFromWhiteSliderToBlackKing(move.m_To));
    if constexpr (nOfficerCaptureRule == 1) bForcing = bForcing || WinsMobileBlackOfficerNearKing(move, child);
    if constexpr (nOfficerCaptureRule == 2)
      bForcing = bForcing || (bWhiteHeavy && WinsMobileBlackOfficerNearKing(move, child));
    if (!bForcing) {
      // A quiet move, a small capture that let a black queen en prise go, or
      // a figure Black wins back must show the first threat; a capture that
      // keeps its gain may show the second.
      bool bFirst = captured == EMPTY || !bWhiteHeavy || !bFewBlackOfficers;
      bFirst = bFirst || (FigureValue(captured) <= 3 && m_aFigureCounts[FC_BLACK_QUEENS] && CouldWhiteWinBlackQueen());
      bFirst = bFirst || !child.IsLastMovedWhiteFigureSafe(move);
      bForcing = bFirst ? child.DoesWhiteThreaten<FirstThreatTest>() : child.DoesWhiteThreaten<SecondThreatTest>();
    }
    bForcing = bForcing || (child.m_nMoves > 2 && child.PassesMaterialGate(move, *this));
    if (!bForcing) continue;
    pMoves[count++] = move;
    if constexpr (bool(bFirstOnly)) return count;
  }
  return count;
}

// The pawn advances of the sixth and seventh ranks.

// The pawn on the square may make the move of df files (0 the push) without
// leaving a pin line; from the sixth rank the square before the eighth must
// be free and, the pawn gone, unguarded by black figures besides the king.
bool TChessboard::IsPawnAdvanceCandidate(int pawn, int df) {
  const int file = FileOf(pawn), rank = RankOf(pawn), to = pawn + 8 + df;
  const int kf = m_WhiteKing.m_File, kr = m_WhiteKing.m_Rank;
  if (WouldVacatingSquareExposeWhiteKing(file, rank)) {
    const bool bStays = df == 0    ? file == kf
                        : df < 0 ? file + rank == kf + kr
                                 : file - rank == kf - kr;
    if (!bStays) return false;
  }
  if (rank == 6) return true;
  const int ahead = to + 8;
  if (m_Board[ahead] != EMPTY) return false;
  return !IsSquareAttackedByBlackExceptKingWithSquareEmptied(FileOf(ahead), 7, pawn);
}

template <TThreatTest ThreatTest>
uint8_t TChessboard::AppendPawnAdvancesWithLastingThreat(uint8_t count, TMove* pMoves) {
  if (m_nMoves <= 3) return count;
  TMove collected[3 * 16];
  int found = 0;
  for (int pawn = 40; pawn < 56; ++pawn) {
    if (m_Board[pawn] != WHITE_PAWN) continue;
    for (const int df : {0, -1, +1}) {
      if (!IsOnBoard(FileOf(pawn) + df, RankOf(pawn) + 1)) continue;
      const TFigureCode target = m_Board[pawn + 8 + df];
      if (df == 0 ? target != EMPTY : !IsBlack(target)) continue;
      if (!IsPawnAdvanceCandidate(pawn, df)) continue;
      const uint8_t promotion = RankOf(pawn) == 6 ? QUEEN : 0;
      collected[found++] = TMove{TSquare(pawn), TSquare(pawn + 8 + df), promotion, 0};
    }
  }
  const uint8_t given = count;
  for (int i = 0; i < found && count < CANDIDATE_LIST_SIZE; ++i) {
    if (IsMoveAmong(pMoves, given, collected[i])) continue;
    TChessboard& child = CopyToChildSlot(*this);
    if (child.MakeWhiteMove(collected[i]) != MM_MADE) continue;
    if (child.CanWhiteRenewThreatAfterEveryBlackReply<ThreatTest>()) pMoves[count++] = collected[i];
  }
  return count;
}

template <TThreatTest ThreatTest>
bool TChessboard::CanWhiteRenewThreatAfterEveryBlackReply() {
  if (m_nMoves <= 2) return false;
  // A reply the move maker judges hopeless for White fails the sweep; no
  // reply at all (mate, or stalemate without a pass) passes it.
  TMove replies[SIDE_MOVE_LIST_SIZE];
  const uint8_t count = GenerateBlackReplyList(*this, replies);
  for (uint8_t i = 0; i < count; ++i) {
    TChessboard& reply = CopyToChildSlot(*this);
    const uint8_t made = reply.MakeBlackMove(replies[i], false);
    if (made == MM_NOTMADE) continue;
    if (made != MM_MADE || !reply.HasWhiteMoveThreatening<ThreatTest>()) return false;
  }
  return true;
}

template <TThreatTest ThreatTest>
bool TChessboard::HasWhiteMoveThreatening() {
  TMove moves[SIDE_MOVE_LIST_SIZE];
  const uint8_t total = GenerateWhiteMoveList(*this, moves);
  for (uint8_t i = 0; i < total; ++i) {
    TChessboard& child = CopyToChildSlot(*this);
    if (child.MakeWhiteMove(moves[i]) == MM_MADE && child.DoesWhiteThreaten<ThreatTest>()) return true;
  }
  return false;
}

bool TChessboard::HasWhiteMoveThreateningMateInOne() { return HasWhiteMoveThreatening<TThreatTest::MateInOne>(); }

// The instances the forced-mate lists use, full and first-only.
#define FORCING_PASS(R, O, F, S)                                                                                 \
  template uint8_t TChessboard::AppendWhiteForcingMoves<R, O, TThreatTest::F, TThreatTest::S, 0>(uint8_t, TMove*); \
  template uint8_t TChessboard::AppendWhiteForcingMoves<R, O, TThreatTest::F, TThreatTest::S, 1>(uint8_t, TMove*);
#define FORCING_PASS_FORMS(O, F, S) FORCING_PASS(0, O, F, S) FORCING_PASS(1, O, F, S)
FORCING_PASS_FORMS(0, MateInOne, MateAfterBlackPass)
FORCING_PASS_FORMS(2, MateOrMatingCheck, MateWithinFivePlies)
FORCING_PASS_FORMS(1, MateWithinFivePlies, MateWithShortcutBelow7Plies)
FORCING_PASS_FORMS(1, MateAfterBlackPass, MateWithShortcutBelow5Plies)
FORCING_PASS_FORMS(1, MateWithShortcutBelow5Plies, MateWithShortcutBelow7Plies)
FORCING_PASS_FORMS(1, MateWithShortcutBelow7Plies, MateWithShortcutBelow7Plies)
FORCING_PASS_FORMS(1, MateWithinNinePlies, MateWithShortcutBelow7Plies)
#undef FORCING_PASS_FORMS
#undef FORCING_PASS

#define PAWN_PASS(T) template uint8_t TChessboard::AppendPawnAdvancesWithLastingThreat<TThreatTest::T>(uint8_t, TMove*);
PAWN_PASS(MateInOne)
PAWN_PASS(MateOrMatingCheck)
PAWN_PASS(MateAfterBlackPass)
PAWN_PASS(MateWithinFivePlies)
PAWN_PASS(MateWithShortcutBelow5Plies)
PAWN_PASS(MateWithShortcutBelow7Plies)
PAWN_PASS(MateWithinNinePlies)
#undef PAWN_PASS
