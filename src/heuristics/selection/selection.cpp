// The automatic selection of the special heuristics for the root position of
// a pass: the word is rebuilt from nothing by a fixed sequence of rules over
// the material and the black king's surroundings, each rule reading what the
// earlier ones decided. Positions with few men take the material selection
// alone; the others add the rules on forced mates, promotions, the king's
// confinement and the late rules. The choice only decides how fast a
// problem is solved: the passes that follow relax it to the exact pass.

#include <algorithm>

#include "board/chessboard.h"
#include "board/record/figure_guards.h"
#include "board/record/material_counts.h"
#include "board/record/search_data.h"
#include "board/squares/bitboards.h"
#include "board/squares/geometry.h"
#include "heuristics/selection/selection_terms.h"
#include "problems/problem.h"

namespace {

// Men on the board below which the material selection decides alone.
constexpr int FEW_MEN = 8;
// The material selection also runs for positions with few men of a kind.
constexpr int MATERIAL_SELECTION_MEN = 13;
constexpr int DEEP_POSITION_MEN = 12;
constexpr uint16_t FORCED_MATE_MIN_PLIES = 11;
constexpr uint16_t PRELIMINARY_PASS_PLIES = 61;
// The fewest plies the rules can look at: a white pass, a black move and a
// white mate in one.
constexpr uint16_t MIN_SELECTION_PLIES = 3;
constexpr uint8_t FFM_LEVEL_MATE_IN_ONE = 3;  // FFMLevel "#1"

// Reset and measurements.

void ResetSearchDataParameters(TSearchData& data) {
  data.m_chSingleQueenChooseTargets = -1;
  data.m_sqMainDiagonalFigure = NO_SQUARE;
  data.m_chVerifyHeuristics = VERIFY_HEURISTICS_PARTIALLY;
  data.m_sqKeepKingExceptionFrom = -1;
  data.m_bKeepKingStrict = 1;
  data.m_bDLFUDynamic = 1;
  data.m_bSaveQueenRookDefer = 1;
  data.m_bKeepKingAllowExceptions = 0;
  data.m_chKingNearCorner = 0;
  data.m_bAssertBKSStrict = 0;
  data.m_bExtEdgeStrict = 0;
  data.m_bEdgeInclCorner = 0;
  data.m_nDontLoseFiguresScope = 0;
  data.m_nRelaxOnCaptures = 0;
  data.m_bRelaxOnCapturesInclPawns = 0;
  data.m_bRelaxOnAdvancedPawn = 0;
  data.m_bDLFUKeyFigureSwapPending = 0;
  data.m_bDLFUOffForOnePass = 0;
  data.m_bDLFUDroppedInVariantB = 0;
  data.m_bDLFUDynamicPending = 0;
  data.m_bDLFUAdmitsPawnFigures = 0;
  data.m_bDLFUOpenedAtRoot = 0;
  data.m_bReductionToGlobRegPartial = 0;
  data.m_bRootPositionFlag = 0;
  data.m_nRelaxationStep = 0;
  data.m_aQueenManoeuvreSquares.Clear();
  data.m_aFigureSquares.Clear();
  data.m_aPawnSquares.Clear();
  data.m_bSeaSnakeByHand = 0;
  data.m_bSeaSnakeInconclusive = 0;
  data.m_nSeaSnakeExtraDepth = 0;
}

void Reset(TChessboard& position, TSelectionTerms& t) {
  t.bGlobalRegisterHit = position.m_wFlags & F_GLOBAL_REGISTER_PROBE;
  if (position.m_pProblem) position.m_pProblem->m_shLookForQuickerMateDepth = -1;
  TSearchData& data = *position.m_pSearchData;
  data.m_pOwnerChessboard = &position;
  data.ClearPlyLists();
  ResetSearchDataParameters(data);
}

// Some white pawn on the sixth rank or higher is needed before the full
// promotion test is worth asking.
bool IsWhitePawnPromotionUnstoppableFast(TChessboard& position) {
  const TBitboard pawns = position.FiguresWithBits(WHITE, PAWN);
  if (!(pawns & (RankSquares(5) | RankSquares(6)))) return false;
  return position.IsWhitePawnPromotionUnstoppable();
}

void Measure(TChessboard& position, TSelectionTerms& t) {
  const uint8_t* c = position.m_aFigureCounts;
  TSearchData& data = *position.m_pSearchData;
  t.wQ = c[FC_WHITE_QUEENS], t.wR = c[FC_WHITE_ROOKS], t.wB = c[FC_WHITE_BISHOPS], t.wN = c[FC_WHITE_KNIGHTS];
  t.wP = c[FC_WHITE_PAWNS], t.bQ = c[FC_BLACK_QUEENS], t.bR = c[FC_BLACK_ROOKS], t.bB = c[FC_BLACK_BISHOPS];
  t.bN = c[FC_BLACK_KNIGHTS], t.bP = c[FC_BLACK_PAWNS];
  t.O = t.wQ + t.wR + t.wB + t.wN;
  t.P = IsWhitePawnPromotionUnstoppableFast(position);
  data.m_bWhitePawnPromotesUnstoppably = t.P;
  data.m_nBlackHeavyFigures = uint8_t(t.bQ + t.bR);
  data.m_nWhiteHeavyFigures = uint8_t(t.wR + t.wQ);
  data.m_nWhiteMinorFigures = uint8_t(t.wB + t.wN);
  data.m_nImmobileWhiteOfficers = TChessboard::CountImmobileWhiteOfficers(position);
  uint8_t trade = 0;
  const bool trapped = t.wQ && position.IsWhiteQueenTrapped(trade);
  data.m_bWhiteQueenTrapped = trapped;
  t.Qc = t.wQ - trapped, t.Hc = t.Qc + t.wR, t.Oc = t.O - trapped;
  position.CountFiguresAndPawns(t.Nk, t.Np, t.Nwk, t.Nwp);
  t.Nbk = t.Nk - t.Nwk, t.Nb = t.Nbk + t.Np - t.Nwp;

  // Only the full form of the reduction arises (m_bReductionToGlobRegPartial stays clear).
  position.m_SpecialHeuristics = position.GetQueenVersusRookReductionKind() ? SH_REDUCTIONTOGLOBREGPOS : 0;
  t.F = CountFlightsWithKingLifted(position);
  t.M = position.CountMobileBlackFigures(true);
  data.m_nMobileBlackFigures = t.M;
  position.UpdateWrongBishopFlag();
  t.Mw = 3 * t.wN + 3 * t.wB + 9 * t.wQ + t.wP + 5 * t.wR;
  t.Mb = 3 * t.bN + 3 * t.bB + 9 * t.bQ + 5 * t.bR + t.bP;
  data.m_shWhiteMaterial = int16_t(t.Mw);
  data.m_shBlackMaterial = int16_t(t.Mb);
  data.m_shWhitePawnsOn7th = t.wP ? position.CountWhitePawnsOnSeventhRank() : 0;
  t.E = position.BlackKingEdgeDistance();
  t.bCorner = IsCornerSquare(position.m_BlackKing.Square());
  t.D = KingDistance(position);
}

// Early rules.

// Strictly between a and b on both the file and the rank axis.
bool IsStrictlyBetweenOnBothAxes(int square, int a, int b) {
  auto between = [](int x, int lo, int hi) { return std::min(lo, hi) < x && x < std::max(lo, hi); };
  return between(FileOf(square), FileOf(a), FileOf(b)) && between(RankOf(square), RankOf(a), RankOf(b));
}

bool IsOnLongDiagonal(int square) { return FileOf(square) == RankOf(square) || FileOf(square) + RankOf(square) == 7; }

bool HasBlackLegalMoveOrIsInCheck(TChessboard& child) {
  return child.m_BlackKingChecker != CHECKER_NONE || child.HasBlackLegalMove();
}

// The one free black figure, a bishop or queen on the long diagonal of the
// cornered black king, that every white capture only stalemates: White
// keeps a bishop on that diagonal behind it.
void ApplyMainDiagonalRule(TChessboard& position, TSelectionTerms& t) {
  if (t.M >= 4) return;
  TSquareSet free{};
  t.bOneFreeFigure = position.CollectFreeBlackFigures(free) == 1;
  if (!t.bOneFreeFigure || free.m_nCount != 1) return;
  const TSquare s = free.m_aSquares[0];
  t.u1Square = s;
  const int king = position.m_BlackKing.Square();
  if (!IsOnLongDiagonal(s) || !(KindOf(position.m_Board[s]) & BISHOP) || !t.bCorner || !ShareDiagonal(s, king))
    return;
  TMove captures[MAX_WHITE_MOVES_ONTO_SQUARE];
  const uint8_t count = position.m_bFigureListsValid
                            ? position.GenerateWhiteCapturesOnSquare<TCaptureSource::PieceLists>(captures, s)
                            : position.GenerateWhiteCapturesOnSquare<TCaptureSource::AttackerList>(captures, s);
  TSquare capturer = NO_SQUARE;
  for (int i = 0; i < count; ++i) {
    const TSquare from = captures[i].m_From;
    if (capturer == NO_SQUARE && position.m_Board[from] == WHITE_BISHOP && ShareDiagonal(from, s) && ShareDiagonal(from, king))
      capturer = from;
    TChessboard& child = CopyToChildSlot(position);
    if (child.MakeWhiteMove(captures[i]) != MM_NOTMADE && HasBlackLegalMoveOrIsInCheck(child)) return;
  }
  if (capturer == NO_SQUARE || !IsStrictlyBetweenOnBothAxes(s, king, capturer)) return;
  position.m_SpecialHeuristics |= SH_DONTLEAVEMAINDIAGONAL;
  position.m_pSearchData->m_sqMainDiagonalFigure = s;
  if (position.m_pProblem) position.m_pProblem->m_bSafeMode = 1;
}

// The sea-snake analysis; a record that names a pendulum becomes the
// thread's record in force.
bool FindSeaSnakePattern(TChessboard& position) {
  TSearchData& data = *position.m_pSearchData;
  TSeaSnakeRecord record;
  std::vector<TSeaSnakeRouteStep> route;
  position.AnalyseSeaSnake(record, data.m_SeaSnakePattern, route);
  if (record.m_nPendulumSquare == NO_SQUARE) return false;
  data.m_SeaSnakeRecord = record;
  return true;
}

void ApplyEarlyRules(TChessboard& position, TSelectionTerms& t) {
  ApplyMainDiagonalRule(position, t);
  if (FindSeaSnakePattern(position)) position.m_SpecialHeuristics |= SH_SEASNAKE;
  if (position.TrySetSingleQueenMate()) {
    TSearchData& data = *position.m_pSearchData;
    position.SplitFigureAndBlackPawnSquareLists(data.m_aFigureSquares, data.m_aPawnSquares);
  }
  const bool onlyPawns = t.bP > 0 && t.bQ + t.bR + t.bB + t.bN == 0;
  if (onlyPawns && ((t.Oc == 1 && t.Qc == 1) || (t.Oc == 0 && t.P)))
    t.L = position.IsAnySquareFarFromWhiteKing(position.PackSquaresWithUnattackedNeighbourhood());
  position.m_SpecialHeuristics |= SH_3MOVESTOMATE;
  t.G = (t.wB + t.wR + t.wN + t.wQ + t.wP == 1 && t.wB == 1) ? F_LONE_WHITE_BISHOP : 0;
}

// Material, forced mate and promotion rules of the many-men path.

void ApplyMaterialSelection(TChessboard& position, TSelectionTerms& t) {
  t.S = false, t.R = false;
  if (!(t.Nk + t.Np < MATERIAL_SELECTION_MEN || t.Nwk + t.Nwp < 7 || t.Nbk < 3 || t.Nwk < 3)) return;
  t.S = true;
  position.SelectSpecialHeuristicsByMaterial(false, t.bGlobalRegisterHit, &t.memo);
  t.R = position.IsWhitePawnEnding();
  if (t.R && (t.Oc == 0 || t.F >= 2)) t.G |= F_PAWN_MATERIAL_FREE_BLACK_KING;
}

void ApplyForcedMateBlock(TChessboard& position, TSelectionTerms& t) {
  TSearchData& data = *position.m_pSearchData;
  data.m_bFFMCycleTwice = 0;
  if (position.m_nMoves < FORCED_MATE_MIN_PLIES || t.M == 0 || !position.HasBlackOfficerEscapingQuickMateOnThreads())
    return;
  if (position.IsPositionForVerifiedForcedMate(int16_t(t.Mw), int16_t(t.Mb), t.F)) {
    data.m_chVerifyHeuristics = VERIFY_HEURISTICS_YES;
    data.m_nFFMRelaxCount = 0;
    if (t.Mw > t.Mb / 2) {
      if (t.Mw + t.Mw / 2 <= t.Mb && t.O < 3 && t.D == 2) data.m_nFFMRelaxCount = 2;
    } else {
      bool skipped = false;
      if (t.wR + t.wQ == 0 && t.D == 2 && t.Mw / 2 + 2 * t.Mw < t.Mb && t.F == 0) {
        data.m_nFFMRelaxCount = 3;
        skipped = true;
      }
      if (!skipped && t.O == 1 && position.CountBlackFiguresAroundBlackKing() >= 2 &&
          position.CountBlackFiguresInBlackKingBox() >= 4)
        data.m_nFFMRelaxCount = 1;
    }
    data.m_nFFMLevel = FFM_LEVEL_MATE_IN_ONE;
    data.m_nFFMStartLevel = FFM_LEVEL_MATE_IN_ONE;
    position.m_SpecialHeuristics |= SH_FINDFORCEDMATE;
    return;
  }
  const uint16_t advice = position.AdviseForcedMate(int16_t(t.Mw), int16_t(t.Mb), t.F);
  if (advice == 0) return;
  if (position.m_nMoves >= 24 && data.m_bDLFUDynamic && position.HasNearlyImmobileBlackHeavyFigure() &&
      position.ProbeForcedMateWithDynamicDLFU(5, 1) != 0)
    return;
  position.ApplyForcedMateAdvice(advice);
  position.m_SpecialHeuristics |= SH_FINDFORCEDMATE;
}

// The lone white queen is worth saving unless the black king gets enough
// room without it for White's other officers to need it.
void ApplySaveLoneQueenRule(TChessboard& position, TSelectionTerms& t) {
  if (t.wQ != 1 || t.wR != 0 || t.Mw >= 22) return;
  if (t.Oc >= 4 && AreAllBlackOfficersBlocked(position, t)) return;
  if (t.bCorner && t.wB + t.wN > 0) {
    if (position.m_BlackKing.m_Rank != 0 || t.wN != 0 || t.wB != 1) return;
    const TSquare bishop = position.m_aWhiteBishops[0];
    if (SquareColour(bishop) == SquareColour(position.m_BlackKing.Square()) && t.F == 0) return;
  }
  if (position.HasWhiteUnstoppablePawn()) return;
  uint8_t flightsWithoutQueen = 0;
  {
    TChessboard::TLiftedWhiteQueen queen(position);
    flightsWithoutQueen = CountFlightsWithKingLifted(position);
  }
  const int O = t.O;
  const bool exception = O >= 2 && flightsWithoutQueen < O &&
                         (position.CountWhitePawnsAroundBlackKing() >= 3 ||
                          (flightsWithoutQueen + 2 < O && position.CountBlackOfficersAvoidingMateInOne() <= O));
  if (!exception || (O <= 3 && t.wR + t.wQ == 1 && t.D >= 3 && position.HasBlackFigureMoveAvoidingMateInOne() <= 0))
    position.m_SpecialHeuristics |= SH_SAVEQUEENROOK;
}

void ApplySaveLoneRookRule(TChessboard& position, TSelectionTerms& t) {
  if (t.wQ != 0 || t.wR != 1 || (t.wB + t.wN) - int(position.HasBlockedBlackPawnBackedByHeavyFigure()) > 1) return;
  const bool save =
      (!position.HasBlackNonPawnLegalMove() && position.CountFreeSquaresTwoFromBlackKing() >= 6) ||
      (position.HasBlackKingFlightSquareFrom(position.m_BlackKing.m_File, position.m_BlackKing.m_Rank) &&
       position.CountPromotableWhitePawnsOnSeventhRank() <= 1 && t.Mb >= 18 &&
       position.CountBlackPawnsNearPromotion(false) >= 6);
  if (save) position.m_SpecialHeuristics |= SH_SAVEQUEENROOK;
}

void ApplyPromotionAndKingRules(TChessboard& position, TSelectionTerms& t) {
  if (t.bP && position.CanFirstBlackPawnPromoteInTime()) {
    const bool queen = t.Oc >= 2 || (t.Qc != 0 && t.Mw >= t.Mb) || (t.Oc == 0 && t.bQ + t.bR == 0);
    position.m_SpecialHeuristics |= queen ? SH_DONTLETPROMOTEDQUEENMOVE : SH_DONTLETPROMOTEDFIGUREMOVE;
  }
  if (t.Hc == 0 && t.bQ + t.bR == 0 && !position.FindWhitePawnPromotingInTime(nullptr) && t.D == 2 && t.E != 0 &&
      position.CountWhitePawnsNearBlackKing() <= 3 && !t.R)
    position.m_SpecialHeuristics |= SH_DONTRECEDEBLACKKING;
  if (t.E >= 2 && position.IsQueenKnightAgainstLooseBlackKing()) position.m_SpecialHeuristics |= SH_DONTRECEDEBLACKKING;
  TSearchData& data = *position.m_pSearchData;
  if (t.bQ > data.m_nBlockedBlackQueens) position.m_SpecialHeuristics |= SH_DONTLETBLACKQUEENCHECKTWICE;
  if (t.bQ && position.IsBlackQueenCheckHeuristicNeeded() == 0)
    position.m_SpecialHeuristics &= ~SH_DONTLETBLACKQUEENCHECKTWICE;
}

void ApplyManyMenMaterialRules(TChessboard& position, TSelectionTerms& t) {
  TSearchData& data = *position.m_pSearchData;
  ApplyMaterialSelection(position, t);
  if (t.Nk >= DEEP_POSITION_MEN) t.G |= F_DEEP_POSITION;
  if (position.HasFewWhiteOfficers()) t.G |= F_SELECTION_MATERIAL_CLASS;
  if (t.bQ + t.bR + t.bB + t.bN + t.bP == 0) t.G |= F_BLACK_BARE_KING;
  if (!(position.m_SpecialHeuristics & SH_DONTLETFIGUREUNBLOCK) && position.m_nMoves >= 7 &&
      (t.wR + t.Qc <= 2 || t.Mb > (2 * t.Mw) / 3) && (data.m_nDLFUSquares > 0 || data.m_setDLFUExtraSquares.m_nCount > 0))
    position.InstallDLFUListFromSearchData();
  if (t.wQ == 1 && t.wB + t.wR + t.wN == 0 && t.bR == 1 && t.bB + t.bN >= 1 && t.bQ == 0) {
    data.m_nRelaxOnCaptures = uint8_t(t.bB + t.bN + 1);
    data.m_nDeferCheckMoves = 0;
  }
  ApplyForcedMateBlock(position, t);
  data.m_bFFMPreliminary = (position.m_SpecialHeuristics & SH_FINDFORCEDMATE) &&
                           data.m_chVerifyHeuristics == VERIFY_HEURISTICS_PARTIALLY &&
                           position.m_nMoves >= PRELIMINARY_PASS_PLIES && t.E <= 1;
  ApplySaveLoneQueenRule(position, t);
  ApplySaveLoneRookRule(position, t);
  ApplyPromotionAndKingRules(position, t);
}

// Closing steps of positions with few men.

uint16_t CloseFewMenPath(TChessboard& position, TSelectionTerms& t) {
  if (t.L) position.m_SpecialHeuristics &= ~SH_AREKINGSNEAR;
  if (t.bQ && (position.m_SpecialHeuristics & SH_DONTLETBLACKQUEENCHECKTWICE) &&
      position.IsBlackQueenCheckHeuristicNeeded() == 0)
    position.m_SpecialHeuristics &= ~SH_DONTLETBLACKQUEENCHECKTWICE;
  position.DecideSafeMode(0, nullptr);
  CloseSelection(position);
  return t.G;
}

}  // namespace

uint16_t TChessboard::SelectSpecialHeuristics(uint8_t, const TQuietMoveMap& moveMap) {
  TSelectionTerms t;
  Reset(*this, t);
  // A mate in one is searched without special heuristics: the rules look at
  // Black's moves after a white pass and at White's mates after them, which
  // a position of one ply cannot hold.
  if (m_nMoves < MIN_SELECTION_PLIES) {
    m_SpecialHeuristics = 0;
    m_HeurParams = ComputeHeurParams();
    return 0;
  }
  Measure(*this, t);
  ApplyEarlyRules(*this, t);
  if (t.Nk + t.Np < FEW_MEN) {
    t.G |= SelectSpecialHeuristicsByMaterial(true, t.bGlobalRegisterHit, &t.memo);
    return CloseFewMenPath(*this, t);
  }
  ApplyManyMenMaterialRules(*this, t);
  ApplyConfinementRules(*this, t);
  return ApplyLateRules(*this, t, moveMap);
}
