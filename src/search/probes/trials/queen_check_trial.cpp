// The black-queen check trial of the special-heuristics selection. Before
// SH_DONTLETBLACKQUEENCHECKTWICE is kept for a root position, a short and
// strongly restricted mate search (the black king kept on the edge, a second
// check by the black queen skipped where it looks harmless) is tried on a
// copy: when it already mates, the heuristic is not needed.
//
// The trial keeps its results in a small register of its own, which the
// thread's search data hands to the register gate for the trial's length;
// the problem's register is neither read nor changed, so other threads of
// the problem and the results found before stay as they are.

#include <algorithm>
#include <cassert>

#include "board/chessboard.h"
#include "board/record/figure_guards.h"
#include "board/record/material_counts.h"
#include "board/record/search_data.h"
#include "board/squares/geometry.h"
#include "platform/scoped_value.h"
#include "problems/problem.h"
#include "registers/temporary/aggregated_temporary_register.h"
#include "registers/temporary/temp_register_gate.h"
#include "search/nodes/node_control.h"

namespace {

// Steps of the black-queen check trial (queen_check_trial.cpp).
enum class TQueenCheckReply : uint8_t { Examined, Skipped, Dropped };

bool RunQueenCheckTrial(TChessboard& position);
bool SearchQueenCheckTrialWhiteNode(TChessboard& position);
bool SearchQueenCheckTrialBlackNode(TChessboard& position);
bool IsLastBlackMoveQueenCheck(const TChessboard& position);
TQueenCheckReply JudgeRepeatedQueenCheck(TChessboard& position, TMove reply);
bool IsBlackReplyMatedInTrial(TChessboard& position, TChessboard& child);

constexpr uint32_t TRIAL_REGISTER_CAPACITY = 0x4000;
// Plies of the trial: longer when few figures are left, as the search is
// then cheap.
constexpr uint16_t TRIAL_PLIES = 13;
constexpr uint16_t TRIAL_PLIES_FEW_FIGURES = 15;
constexpr int FEW_FIGURES = 4;

// Black's material weighed against White's: with two black officers or more
// and twice Black's material less a queen below White's, the queen's checks
// cannot save Black for long.
bool IsBlackTooWeakForQueenChecks(const TChessboard& position) {
  const uint8_t* counts = position.m_aFigureCounts;
  if (CountOfficers(counts, BLACK) < 2) return false;
  return 2 * (CountMaterialPoints(counts, BLACK) - 9) < CountMaterialPoints(counts, WHITE);
}

// Black officers (and the black queens among them) within two files and two
// ranks of the black king.
struct TBoxOfficers {
  int m_nOfficers = 0;
  int m_nQueens = 0;
};

TBoxOfficers CountBlackOfficersNearKing(const TChessboard& position) {
  TBoxOfficers box;
  const int file = position.m_BlackKing.m_File, rank = position.m_BlackKing.m_Rank;
  for (int f = std::max(file - 2, 0); f <= std::min(file + 2, 7); ++f)
    for (int r = std::max(rank - 2, 0); r <= std::min(rank + 2, 7); ++r) {
      const TFigureCode code = position.m_Board[MakeSquare(f, r)];
      if (!IsBlack(code) || code == BLACK_KING || code == BLACK_PAWN) continue;
      ++box.m_nOfficers;
      box.m_nQueens += code == BLACK_QUEEN;
    }
  return box;
}

bool IsWhiteQueenNextToBlackKing(const TChessboard& position) {
  const int king = position.m_BlackKing.Square();
  for (int square = 0; square < 64; ++square)
    if (position.m_Board[square] == WHITE_QUEEN && SquareDistance(square, king) == 1) return true;
  return false;
}

// Officers near the black king that the queen's checks could bring into play,
// unless a white queen stands close enough to the king to settle the matter.
bool AreBlackOfficersNearKingDangerous(const TChessboard& position) {
  const TBoxOfficers box = CountBlackOfficersNearKing(position);
  if (!(box.m_nQueens > 0 ? box.m_nOfficers > 1 : box.m_nOfficers >= 1)) return false;
  if (!position.m_bFigureListsValid) return !IsWhiteQueenNextToBlackKing(position);
  return position.m_aFigureCounts[FC_WHITE_QUEENS] == 0 ||
         SquareDistance(position.m_WhiteQueen, position.m_BlackKing.Square()) > 2;
}

TSquare FindFirstBlackQueen(const TChessboard& position) {
  for (int square = 0; square < 64; ++square)
    if (position.m_Board[square] == BLACK_QUEEN) return TSquare(square);
  return NO_SQUARE;
}

// Whether the lookup of the register may end the search: mate and sure
// no-mate always, a doubtful no-mate only in a pass with special heuristics.
enum class TTrialLookup { Mate, NoMate, Unknown };

TTrialLookup JudgeRegisterAnswer(uint8_t answer, bool bDoubtfulCounts) {
  if (answer == REGISTER_MATE) return TTrialLookup::Mate;
  if (answer == REGISTER_NO_MATE || (answer == REGISTER_DOUBTFUL_NO_MATE && bDoubtfulCounts))
    return TTrialLookup::NoMate;
  return TTrialLookup::Unknown;
}

// The black queen on the square of the reply's target would see the white
// king along a free line (the square it leaves counted empty).
bool DoesQueenReplyCheck(const TChessboard& position, const TMove& reply) {
  const int king = position.m_WhiteKing.Square();
  return ShareLine(reply.m_To, king) && reply.m_To != king && position.IsPathEmptyBut(reply.m_To, king, reply.m_From);
}

// The position k plies above, or null where the line ends first.
const TChessboard* Ancestor(const TChessboard& position, int plies) {
  const TChessboard* ancestor = &position;
  for (int i = 0; i < plies && ancestor; ++i) ancestor = ancestor->m_pParent;
  return ancestor;
}

// The white king was in check by a black queen there (or in double check).
bool WasWhiteKingCheckedByQueen(const TChessboard* position) {
  if (!position) return false;
  const uint8_t checker = position->m_WhiteKingChecker;
  if (checker == CHECKER_DOUBLE) return true;
  return checker < 64 && position->m_Board[checker] == BLACK_QUEEN;
}

}  // namespace

uint8_t TChessboard::IsBlackQueenCheckHeuristicNeeded() {
  constexpr uint8_t KEEP = 1, DROP = 0;
  if (m_aFigureCounts[FC_BLACK_QUEENS] == 0) return DROP;
  if (IsBlackTooWeakForQueenChecks(*this)) return DROP;
  if (m_nMoves < 17) return KEEP;
  uint8_t flights;
  {
    TLiftedFigure king(*this, TSquare(m_BlackKing.Square()));
    flights = CountBlackKingFlightSquares();
  }
  if (flights >= 2) return KEEP;
  if (flights == 1 && !ShareLine(FindFirstBlackQueen(*this), m_WhiteKing.Square())) return KEEP;
  if (CountWhiteNonPawnFiguresNearBlackKing() == 0) return KEEP;
  if (AreBlackOfficersNearKingDangerous(*this)) return KEEP;
  // Level workers of the problem run beside the selection: no trial then.
  if (m_pProblem->m_nMultithreadingLevels > 1) return KEEP;
  return RunQueenCheckTrial(*this) ? DROP : KEEP;
}

namespace {

bool RunQueenCheckTrial(TChessboard& position) {
  // The trial hands its own register to the thread's search data without a
  // lock: only the selection at the root, before any pass thread, asks it.
  assert(position.m_nMoves == position.m_nRootMoves && !position.m_pSearchData->m_pTrialRegister);
  TAggregatedTemporaryChessboardRegister trialRegister;
  trialRegister.m_pProblem = position.m_pProblem;
  trialRegister.Resize(TRIAL_REGISTER_CAPACITY, false);

  TSearchData& data = *position.m_pSearchData;
  const uint16_t plies = CountMenBesidesKings(position) <= FEW_FIGURES ? TRIAL_PLIES_FEW_FIGURES : TRIAL_PLIES;
  TChessboard& trial = data.m_pPlyStack[plies + 1];
  trial = position;
  trial.m_pParent = &position;
  trial.m_nMoves = trial.m_nRootMoves = plies;
  trial.m_SpecialHeuristics = SH_KEEPKINGONTHEEDGE | SH_QUEENCHECKTRIAL;

  TScopedValue strict(data.m_bKeepKingStrict, uint8_t(1));
  TScopedValue owner(data.m_pOwnerChessboard, &trial);
  TScopedValue root(data.m_pRootChessboard, &trial);
  TScopedValue reg(data.m_pTrialRegister, &trialRegister);
  // The parameters are taken while the copy still hangs below this position.
  trial.m_HeurParams = trial.ComputeHeurParams();
  trial.m_pParent = nullptr;
  return trial.SearchMateWithBlackQueenCheckLimit();
}

}  // namespace

bool TChessboard::SearchMateWithBlackQueenCheckLimit() {
  if (IsStopMeantForThread(*this)) return false;
  if (m_nMoves == 1) return HasWhiteMateInOne();
  return (m_nMoves & 1) ? SearchQueenCheckTrialWhiteNode(*this) : SearchQueenCheckTrialBlackNode(*this);
}

namespace {

bool SearchQueenCheckTrialWhiteNode(TChessboard& position) {
  if (IsTempRegisterInUse(position.m_nRootMoves) && position.m_nMoves >= 3) {
    const TTrialLookup known = JudgeRegisterAnswer(position.LookupInTempRegister(position.m_nMoves, position.m_nMoves),
                                                   position.m_nPass < EXACT_PASS);
    if (known != TTrialLookup::Unknown) return known == TTrialLookup::Mate;
  }
  TMove moves[SIDE_MOVE_LIST_SIZE];
  const uint8_t count = GenerateWhiteMoveList(position, moves);
  for (uint8_t i = 0; i < count; ++i) {
    TChessboard& child = CopyToChildSlot(position);
    if (child.MakeWhiteMove(moves[i]) != MM_MADE || !child.SearchMateWithBlackQueenCheckLimit()) continue;
    const TSearchData& data = *position.m_pSearchData;
    const uint16_t extra = data.m_bProbeExtraMovesUsed ? uint16_t(std::max<int16_t>(data.m_shProbeExtraMoves, 0)) : 0;
    position.StoreInTempRegister(uint16_t(position.m_nMoves + 2 * extra), true);
    return true;
  }
  position.StoreDoubtfulNoMateInTempRegister(position.m_nMoves);
  return false;
}

bool SearchQueenCheckTrialBlackNode(TChessboard& position) {
  TMove replies[SIDE_MOVE_LIST_SIZE];
  int count = GenerateBlackReplyList(position, replies);
  const bool bScreened = count >= 3 && position.m_nMoves >= 4;
  if (bScreened) {
    uint8_t dropped = 0;
    count = position.ScreenDefences<0, 1, 0>(uint8_t(count), replies, &dropped);
    if (count < 0) return false;
  }
  const bool bRepeatedQueenCheck = IsLastBlackMoveQueenCheck(position);
  bool bPlayed = false;
  for (int i = 0; i < count; ++i) {
    if (bRepeatedQueenCheck && position.m_Board[replies[i].m_From] == BLACK_QUEEN &&
        DoesQueenReplyCheck(position, replies[i])) {
      const TQueenCheckReply verdict = JudgeRepeatedQueenCheck(position, replies[i]);
      if (verdict == TQueenCheckReply::Skipped) continue;
      if (verdict == TQueenCheckReply::Dropped) {
        bPlayed = true;
        continue;
      }
    }
    TChessboard& child = CopyToChildSlot(position);
    const uint8_t made = child.MakeBlackMove(replies[i], bScreened);
    if (made == MM_NOTMADE) continue;
    if (made != MM_MADE) return false;
    bPlayed = true;
    if (!IsBlackReplyMatedInTrial(position, child)) return false;
  }
  // No reply at all is a mate only when Black is in check: a stalemate is none.
  return bPlayed || position.m_BlackKingChecker != CHECKER_NONE;
}

bool IsLastBlackMoveQueenCheck(const TChessboard& position) {
  const TChessboard* afterBlack = position.m_pParent;
  if (!afterBlack || !afterBlack->m_pParent || afterBlack->m_LastMove.IsPass()) return false;
  return afterBlack->m_WhiteKingChecker != CHECKER_NONE && afterBlack->m_Board[afterBlack->m_LastMove.m_To] == BLACK_QUEEN;
}

TQueenCheckReply JudgeRepeatedQueenCheck(TChessboard& position, TMove reply) {
  TChessboard& child = CopyToChildSlot(position);
  const uint8_t made = child.MakeBlackMove(reply, false);
  if (made == MM_NOTMADE) return TQueenCheckReply::Skipped;
  if (made != MM_MADE) return TQueenCheckReply::Dropped;
  const bool bLoneQueenFarAway =
      child.m_aFigureCounts[FC_WHITE_QUEENS] <= 1 && ::KingDistance(child) > 2;
  const TChessboard* threeAbove = Ancestor(position, 3);
  const bool bKingWasChecked =
      threeAbove && threeAbove->m_pParent && threeAbove->m_WhiteKingChecker != CHECKER_NONE;
  const int target = reply.m_To;
  const bool bLandedInside = FileOf(target) >= 1 && FileOf(target) <= 6 && RankOf(target) >= 1 && RankOf(target) <= 6;
  const bool bLongMove = SquareDistance(reply.m_From, target) > 1;
  if (!(bLoneQueenFarAway || bKingWasChecked) || !(bLandedInside || bLongMove)) return TQueenCheckReply::Examined;
  // With the king boxed by queen and pawn on the seventh, only a long run of
  // queen checks is cut.
  if (child.IsBlackKingBoxedByQueenAndPawnOnSeventh() &&
      !(WasWhiteKingCheckedByQueen(Ancestor(child, 2)) && WasWhiteKingCheckedByQueen(Ancestor(child, 4)) &&
        WasWhiteKingCheckedByQueen(Ancestor(child, 6))))
    return TQueenCheckReply::Examined;
  if (child.CanWhiteWinQueenOnLastTarget()) return TQueenCheckReply::Examined;
  uint8_t attacker;
  const bool bQueenAttacked = child.FindWhiteAttackerOfSquare<NoKing, SkipPinned>(FileOf(target), RankOf(target), attacker);
  if (child.m_aFigureCounts[FC_WHITE_QUEENS] <= 1 || !bQueenAttacked) return TQueenCheckReply::Dropped;
  return TQueenCheckReply::Examined;
}

bool IsBlackReplyMatedInTrial(TChessboard& position, TChessboard& child) {
  const TSearchData& data = *position.m_pSearchData;
  const bool bLookup = position.m_nMoves > 2 && IsTempRegisterInUse(child.m_nRootMoves) &&
                       (child.m_nMoves > 2 || (data.m_nProbeNesting != 0 && data.m_shProbeExtraMoves != 0));
  if (bLookup) {
    const bool bDoubtfulCounts = child.m_nPass != EXACT_PASS && position.m_nPass < EXACT_PASS;
    const TTrialLookup known =
        JudgeRegisterAnswer(child.LookupInTempRegister(child.m_nMoves, child.m_nMoves), bDoubtfulCounts);
    if (known != TTrialLookup::Unknown) return known == TTrialLookup::Mate;
  }
  // Shorter mates first: the child with 1, 3, 5 ... plies, then its own.
  const uint16_t plies = child.m_nMoves;
  for (uint16_t horizon = 1; horizon < plies; horizon += 2) {
    TScopedValue shorter(child.m_nMoves, horizon);
    if (child.SearchMateWithBlackQueenCheckLimit()) return true;
  }
  return child.SearchMateWithBlackQueenCheckLimit();
}

}  // namespace
