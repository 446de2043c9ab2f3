#include "search/screening/global_rules/global_rules.h"

#include <algorithm>

#include "app/settings.h"
#include "board/record/figure_guards.h"
#include "board/record/material_counts.h"
#include "board/record/search_data.h"
#include "board/squares/geometry.h"
#include "search/screening/defence_screening.h"

namespace screening {

namespace {

constexpr uint16_t NO_PAWN_RACE = 0xFFFF;
// The minor-figures rule looks no further than seven white moves ahead.
constexpr uint16_t MINOR_FIGURES_RULE_MAX_PLIES = 13;
constexpr uint16_t FREE_KING_RULE_MAX_PLIES = 14;
constexpr uint16_t FREE_KING_HEAVY_BRANCH_MAX_PLIES = 8;

// What the rules read of the reply position, White to move.
struct TReplyPicture {
  explicit TReplyPicture(TChessboard& child)
      : nPlies(child.m_nMoves),
        nWhiteMoves((child.m_nMoves + 1) / 2),
        nWhiteQueens(child.m_aFigureCounts[FC_WHITE_QUEENS]),
        nHeavy(CountHeavyFigures(child.m_aFigureCounts, WHITE)),
        nMinor(CountMinorFigures(child.m_aFigureCounts, WHITE)),
        nWhitePawns(child.m_aFigureCounts[FC_WHITE_PAWNS]),
        nKingDistance(KingDistance(child)),
        nEdgeDistance(child.BlackKingEdgeDistance()),
        sqBlackKing(child.m_BlackKing.Square()) {}
  int nPlies;
  int nWhiteMoves;  // W
  int nWhiteQueens;
  int nHeavy;  // H
  int nMinor;  // N, u
  int nWhitePawns;
  int nKingDistance;  // D
  int nEdgeDistance;  // e, d
  int sqBlackKing;
};

// The black king's flights with the king lifted, so that the squares behind
// it on a white line count as attacked.
int CountLiftedKingFlights(TChessboard& position) {
  TLiftedFigure king(position, TSquare(position.m_BlackKing.Square()));
  return position.CountBlackKingFlightSquares();
}

// A white queen stands where the black king's squares behind it are hers.
bool DoesWhiteQueenHoldKingSquaresBehind(TChessboard& child) {
  if (child.m_aFigureCounts[FC_WHITE_QUEENS] == 0) return false;
  for (int square = 0; square < 64; ++square)
    if (child.m_Board[square] == WHITE_QUEEN && child.TestBlackKingSquaresBehindFigure(square)) return true;
  return false;
}

// White can press on the king at once: a battery against its square or an
// approach move of the white king.
bool HasWhitePressureOnBlackKing(TChessboard& child, int sqBlackKing) {
  return child.HasWhiteBatteryAgainstSquare(sqBlackKing) || child.HasWhiteApproachMoveTowardBlackKing();
}

uint8_t CountBlackFiguresNextToBlackKing(const TChessboard& child) {
  const int kingFile = child.m_BlackKing.m_File, kingRank = child.m_BlackKing.m_Rank;
  uint8_t count = 0;
  for (int f = kingFile - 1; f <= kingFile + 1; ++f)
    for (int r = kingRank - 1; r <= kingRank + 1; ++r)
      if (IsOnBoard(f, r) && (f != kingFile || r != kingRank)) count += IsBlack(child.m_Board[MakeSquare(f, r)]);
  return count;
}

// The black figures within two files and two ranks of the black king, the king itself not counted.
uint8_t CountBlackFiguresInKingBox(const TChessboard& child) {
  const int kingFile = child.m_BlackKing.m_File, kingRank = child.m_BlackKing.m_Rank;
  uint8_t count = 0;
  for (int f = std::max(0, kingFile - 2); f <= std::min(7, kingFile + 2); ++f)
    for (int r = std::max(0, kingRank - 2); r <= std::min(7, kingRank + 2); ++r) {
      const TFigureCode figure = child.m_Board[MakeSquare(f, r)];
      count += IsBlack(figure) && KindOf(figure) != KING;
    }
  return count;
}

// The squares strictly between two squares on one file hold nothing.
bool IsFileOpenBetween(const TChessboard& child, int a, int b) {
  const int low = std::min(a, b), high = std::max(a, b);
  for (int square = low + 8; square < high; square += 8)
    if (child.m_Board[square] != EMPTY) return false;
  return true;
}

// The parent of the outermost deepening probe's start position, where the
// probe began its count of moves; null when none is recorded.
const TChessboard* FindProbeStartParent(const TChessboard& child) {
  const TChessboard* start = child.m_pSearchData ? child.m_pSearchData->m_pProbeStart : nullptr;
  return start ? start->m_pParent : nullptr;
}

// The pawn-race rule.

// No white heavy figure: the king needs five flights on both sides of the
// reply, six beside the edge against minor figures; none when Black alone keeps officers.
TGlobalRoute RouteWithoutHeavyFigure(TChessboard& child, const TReplyPicture& p, int t, int f) {
  const int v = CountWhiteOfficers(child) == 0 && CountBlackOfficers(child) >= 1 ? -1 : 0;
  if (p.nEdgeDistance <= 1 && p.nMinor > 0) {
    if (p.nEdgeDistance == 0 || t < v + 6) return TGlobalRoute::FREE_KING_RULE;
  } else if (t < v + 5) {
    return TGlobalRoute::FREE_KING_RULE;
  }
  if (f < v + 5 || HasWhitePressureOnBlackKing(child, p.sqBlackKing)) return TGlobalRoute::FREE_KING_RULE;
  return TGlobalRoute::REFUTES;
}

// One white rook against a king one square in from the edge but central on the other line.
TGlobalRoute RouteRookAgainstKingBesideEdge(TChessboard& child, const TReplyPicture& p, int t, int f) {
  const int centrality = std::max(g_abEdgeDistance[FileOf(p.sqBlackKing)], g_abEdgeDistance[RankOf(p.sqBlackKing)]);
  if (centrality < 2) return TGlobalRoute::FREE_KING_RULE;
  const int needed = p.nMinor >= 2 && p.nKingDistance <= 3 ? 8 : 7;
  if (t < needed || HasWhitePressureOnBlackKing(child, p.sqBlackKing) || f < 6) return TGlobalRoute::FREE_KING_RULE;
  return TGlobalRoute::REFUTES;
}

// The extra flights a queen's reach and White's further chances ask of the king.
int CountQueenCaseExtraFlights(TChessboard& child, const TReplyPicture& p) {
  const bool reach = child.CountBlackPawnsNearBlackKing() >= 5 ? child.CanQueenReachSquareTwoFromBlackKing()
                                                                  : child.CanQueenReachSquareTwoFromBlackKing2();
  const int a = int(reach) + int(child.CountBlackKingSecondRingEscapes<5>() < 6) +
                int(!child.AreTwoBlackFiguresMobile()) + int(child.AnyWhiteBishopPassesTest());
  if (a >= 2) return 2;
  if (a == 1) return 1;
  return p.nMinor >= 3 && child.TestWhiteHeavyFiguresAndKnights() ? 1 : 0;
}

// One white heavy figure against a king two or more squares from the edge.
TGlobalRoute RouteHeavyFigureAgainstCentralKing(TChessboard& child, const TReplyPicture& p, int t, int f) {
  if (t < 6) return TGlobalRoute::FREE_KING_RULE;
  const bool queen = p.nWhiteQueens != 0;
  bool nearBound = queen;
  if (!queen && p.nMinor >= 2 && p.nKingDistance <= 3) {
    const uint8_t movers = child.CountBlackFiguresAbleToMove();
    const uint8_t minorsNear = movers > 1 ? child.CountWhiteMinorFiguresNearBlackKingNarrow()
                                          : child.CountWhiteMinorFiguresNearBlackKingWide();
    nearBound = minorsNear >= 2;
  }
  if (nearBound && p.nKingDistance <= 3 &&
      t < 6 + p.nMinor + int(child.CountWhitePawnsBelowBlackKing() >= 2))
    return TGlobalRoute::FREE_KING_RULE;
  if (HasWhitePressureOnBlackKing(child, p.sqBlackKing)) return TGlobalRoute::FREE_KING_RULE;
  if (queen && p.nMinor >= 2 &&
      (p.nMinor >= 3 || child.CountWhitePawnsBelowBlackKing() != 0 || DoesWhiteQueenHoldKingSquaresBehind(child)))
    return TGlobalRoute::FREE_KING_RULE;
  if (f < 6) return TGlobalRoute::FREE_KING_RULE;
  if (queen && (DoesWhiteQueenHoldKingSquaresBehind(child) ||
                (p.nKingDistance <= 3 && p.nMinor > 0 && !child.AreTwoBlackFiguresMobile())))
    return TGlobalRoute::FREE_KING_RULE;
  if (child.CountBlackKingSecondRingEscapes<2>() <= 2) return TGlobalRoute::FREE_KING_RULE;
  const int extra = queen ? CountQueenCaseExtraFlights(child, p) : 0;
  return t >= extra + 6 ? TGlobalRoute::REFUTES : TGlobalRoute::FREE_KING_RULE;
}

// The free-king rule.

// Whether White in check loses a tempo before a pawn can run: not when a
// seventh-rank pawn answers the check by taking the checker as it promotes.
int CountCheckTempo(TChessboard& child) {
  const uint8_t checker = child.m_WhiteKingChecker;
  if (checker == CHECKER_NONE) return 0;
  if (checker == CHECKER_DOUBLE || RankOf(checker) != 7) return 1;
  for (int side : {-1, +1}) {
    const int file = FileOf(checker) - side;
    if (file < 0 || file > 7) continue;
    const int pawn = MakeSquare(file, 6);
    if (child.m_Board[pawn] == WHITE_PAWN && child.IsPawnMoveFreeOfPin(pawn, checker)) return 0;
  }
  return 1;
}

// A white pawn on the 7th rank on the black king's file with nothing between them.
bool IsSeventhRankPawnFacingBlackKing(const TChessboard& child) {
  const int king = child.m_BlackKing.Square();
  const int pawn = MakeSquare(FileOf(king), 6);
  return pawn != king && child.m_Board[pawn] == WHITE_PAWN && IsFileOpenBetween(child, pawn, king);
}

// Case 1a: a black king off the edge that the white king is too far to help hem in.
bool DoesFreeKingOffEdgeRefute(TChessboard& child, const TReplyPicture& p, int flights) {
  if (CountBlackFiguresNextToBlackKing(child) >= 2 || child.CountWhitePawnsNearBlackKing() >= 2) return false;
  if (flights < 5) return false;
  if (flights == 5 && p.nKingDistance <= 3 && child.CountFreeSquaresOfBlackKingTowardWhiteKing() >= 3) return false;
  if (child.CountFreeSquaresTwoFromBlackKingKingLifted() < 12) return false;
  if (HasWhitePressureOnBlackKing(child, p.sqBlackKing)) return false;
  const bool queen = p.nWhiteQueens != 0;
  if (queen && DoesWhiteQueenHoldKingSquaresBehind(child)) return false;
  const int x = p.nKingDistance - 2 + (queen ? child.GetDistanceToEdgeOrWhitePawn(p.sqBlackKing) : p.nEdgeDistance);
  if (p.nWhiteMoves > x) return false;
  if (p.nWhiteMoves == x && !child.AreTwoBlackFiguresMobile()) return false;
  if (p.nWhitePawns == 0) return true;
  const int c = CountCheckTempo(child);
  const int promotion = child.GetMinWhitePawnMovesToPromotion();
  const bool quickQueen = queen || IsSeventhRankPawnFacingBlackKing(child) ||
                          (c == 0 && promotion == 1 && child.GetMinBlackKingFlightSquaresAfterPromotion() <= 2);
  const int q = promotion + (quickQueen ? 1 : 2);
  return p.nWhiteMoves < q + c;
}

// The moves of a white pawn from its rank to promotion, a double step counted once.
int PawnMovesToPromotion(int pawn) { return RankOf(pawn) == 1 ? 5 : 7 - RankOf(pawn); }

// Step 4 of case 1b: a white pawn that can run at the king's file gains a
// move on the promotion count.
int CountPawnRunBonus(const TChessboard& child, int promotion) {
  const int king = child.m_BlackKing.Square();
  if (RankOf(king) == 7) return 1;
  if (promotion <= 0) return 0;
  for (int pawn = MakeSquare(0, std::max(1, 7 - promotion)); pawn <= MakeSquare(7, 6); ++pawn) {
    if (child.m_Board[pawn] != WHITE_PAWN) continue;
    const bool blocked = child.m_Board[pawn + 8] != EMPTY;
    if (FileOf(pawn) == FileOf(king) && !(PawnMovesToPromotion(pawn) >= promotion && blocked) &&
        IsFileOpenBetween(child, pawn, king))
      return 1;
    for (int side : {-1, +1}) {
      const int file = FileOf(pawn) + side;
      if (file < 0 || file > 7) continue;
      const int target = pawn + 8 + side;
      if (IsBlack(child.m_Board[target]) && file == FileOf(king) && IsFileOpenBetween(child, target, king)) return 1;
    }
  }
  return 0;
}

// Case 1b: a black king on the edge, out of the corner, far from the white king and alone.
bool DoesFreeKingOnEdgeRefute(TChessboard& child, const TReplyPicture& p) {
  const int king = p.sqBlackKing;
  if (FileOf(king) % 7 == 0 && RankOf(king) % 7 == 0) return false;
  if (p.nKingDistance < p.nWhiteMoves + 2) return false;
  if (const TChessboard* start = FindProbeStartParent(child); start && start->m_nMoves + 7 >= start->m_nRootMoves)
    return false;
  if (child.CountBlackFiguresInBlackKingBox() != 0 || child.IsBlackPawnOnFileAboveRank(FileOf(king), RankOf(king)) ||
      child.CountWhitePawnsInWideZoneOfBlackKing() != 0 || child.HasWhiteApproachMoveTowardBlackKing())
    return false;
  const bool queen = p.nWhiteQueens != 0;
  if (queen && DoesWhiteQueenHoldKingSquaresBehind(child)) return false;
  if (p.nWhitePawns != 0) {
    const int promotion = child.GetMinWhitePawnMovesToPromotion();
    if (promotion < p.nWhiteMoves + CountPawnRunBonus(child, promotion)) return false;
  }
  if (child.GetNearestBlockedBlackPawnDistance(king) < p.nWhiteMoves) return false;
  if (queen && child.m_WhiteKingChecker == CHECKER_NONE && child.AnyWhitePawnPassesTest()) return false;
  const int k = RankOf(king) == 7 ? 1 : 0;
  if ((queen || k == 1) && child.GetMinWhitePawnRunBeforeBlackKing() < p.nWhiteMoves + k) return false;
  return child.AreTwoBlackFiguresMobileTwin();
}

// Branch 2: one heavy and one minor figure against a king far off and away from the edge.
bool DoesFreeKingAgainstHeavyAndMinorRefute(TChessboard& child, const TReplyPicture& p, int flights) {
  if (p.nKingDistance - 2 < p.nWhiteMoves || p.nEdgeDistance < p.nWhiteMoves) return false;
  if (CountBlackFiguresNextToBlackKing(child) >= 1) return false;
  if (child.GetMinWhitePawnMovesToPromotion() < p.nWhiteMoves) return false;
  if (CountBlackFiguresInKingBox(child) > 1) return false;
  const bool queen = p.nWhiteQueens != 0;
  if (queen && child.CountWhiteNonPawnFiguresControllingBlackKingZone<King, MarkPinned>() >= 2) return false;
  if (flights < 5 || HasWhitePressureOnBlackKing(child, p.sqBlackKing)) return false;
  return !queen || !DoesWhiteQueenHoldKingSquaresBehind(child);
}

}  // namespace

TGlobalRoute RouteByPawnRace(TChessboard& node, TChessboard& child) {
  const TReplyPicture p(child);
  if (!child.m_bFigureListsValid || p.nHeavy >= 2) return TGlobalRoute::FREE_KING_RULE;
  const int whiteMoves = child.m_nMoves / 2 + 1;
  uint16_t promotion = child.GetMinWhitePawnMovesToPromotion();
  if (whiteMoves >= promotion) promotion = child.EstimateWhitePawnRace();
  if (whiteMoves >= promotion) return TGlobalRoute::FREE_KING_RULE;
  const int t = CountLiftedKingFlights(child);
  const int f = CountLiftedKingFlights(node);
  if (p.nHeavy == 0) return RouteWithoutHeavyFigure(child, p, t, f);
  if (p.nEdgeDistance <= 1) {
    if (p.nEdgeDistance == 0 || p.nWhiteQueens != 0) return TGlobalRoute::FREE_KING_RULE;
    return RouteRookAgainstKingBesideEdge(child, p, t, f);
  }
  return RouteHeavyFigureAgainstCentralKing(child, p, t, f);
}

bool DoesFreeKingRuleRefute(TChessboard& child) {
  const TReplyPicture p(child);
  if (p.nPlies > FREE_KING_RULE_MAX_PLIES || p.nHeavy > 1) return false;
  const int flights = CountLiftedKingFlights(child);
  if ((p.nHeavy == 0 && p.nMinor <= 2) || p.nMinor == 0) {
    const TChessboard* start = FindProbeStartParent(child);
    if (start && start->m_nMoves + 5 >= start->m_nRootMoves && CountMen(child) < 8) return false;
    if (p.nEdgeDistance != 0) return DoesFreeKingOffEdgeRefute(child, p, flights);
    if (p.nMinor + p.nHeavy <= 1) return DoesFreeKingOnEdgeRefute(child, p);
    return false;
  }
  if (p.nMinor == 1 && p.nHeavy == 1 && p.nPlies <= FREE_KING_HEAVY_BRANCH_MAX_PLIES)
    return DoesFreeKingAgainstHeavyAndMinorRefute(child, p, flights);
  return false;
}

bool DoesMinorFiguresRuleRefute(TChessboard& child) {
  const TReplyPicture p(child);
  if (p.nPlies > MINOR_FIGURES_RULE_MAX_PLIES || p.nEdgeDistance == 0 || p.nHeavy != 0 || p.nMinor > 2) return false;
  if (CountBlackOfficers(child) < 2 || CountFiguresBesidesKing(child.m_aFigureCounts, BLACK) < 4) return false;
  const int flights = CountLiftedKingFlights(child);
  if (p.nKingDistance <= 2 && (p.nMinor != 0 || flights < 4)) return false;
  const uint16_t race = p.nWhitePawns != 0 ? child.EstimateWhitePawnRace() : NO_PAWN_RACE;
  if (p.nWhiteMoves > race) return false;
  int b = 0;
  if (p.nKingDistance == 3 && child.CanWhiteKingStepToOppositionSquare())
    b = child.m_aFigureCounts[FC_WHITE_BISHOPS] >= 2 ? 2 : 1;
  const int below = p.sqBlackKing - 8;
  const bool pawnBelow = RankOf(p.sqBlackKing) != 0 && child.m_Board[below] == WHITE_PAWN &&
                         child.IsSquareAttackedByUnpinnedWhitePawn(FileOf(below), RankOf(below));
  const int c = p.nKingDistance == 3 || pawnBelow ? 6 : 4;
  return flights >= c + b && !child.HasWhiteSafeMove();
}

bool DoGlobalRulesRefute(TChessboard& node, TChessboard& child) {
  if (!g_bUseGlobalRules.load(std::memory_order_relaxed) || child.m_nMoves < GLOBAL_RULES_MIN_PLIES) return false;
  const bool bPawnRaceRuleDue = child.m_nRootMoves >= PAWN_RACE_RULE_MIN_ROOT_PLIES &&
                                child.m_nPass == EXACT_PASS && child.m_nMoves == PAWN_RACE_RULE_PLIES;
  if (bPawnRaceRuleDue) {
    const TGlobalRoute route = RouteByPawnRace(node, child);
    if (route == TGlobalRoute::REFUTES) return true;
    if (route == TGlobalRoute::FREE_KING_RULE && DoesFreeKingRuleRefute(child)) return true;
  }
  return DoesMinorFiguresRuleRefute(child);
}

TStageExit ApplyGlobalRules(TScreeningState& state, TScreenedReply& reply) {
  if (DoGlobalRulesRefute(state.node, reply.child)) return TStageExit::EndScreening(SCREENING_NO_MATE);
  return TStageExit::GoOn();
}

}  // namespace screening
