// What the defence screening knows about the screened node before it plays
// the first reply: the material, the room of the black king, a black pawn
// about to promote, the black officers White attacks or can win, the black
// pawns worth watching, and White's lead pawn and promotion. Every reply
// stage reads these instead of asking the board again. The costly analyses
// are left out near the horizon, where their answers would not pay.

#include <algorithm>
#include <optional>
#include <utility>

#include "board/record/figure_guards.h"
#include "board/record/material_counts.h"
#include "board/squares/geometry.h"
#include "chess/material/static_exchange.h"
#include "search/screening/reply_stages.h"

namespace screening {
namespace {

constexpr int COUNTERPLAY_OFFICER_MATERIAL = 11;
constexpr uint8_t COUNTERPLAY_KING_FLIGHTS = 3;
constexpr uint8_t COUNTERPLAY_NEAR_PROMOTION_PAWNS = 3;
constexpr uint8_t WINNABLE_FIGURE_MIN_FLIGHTS = 4;
constexpr uint8_t ROOMY_KING_FLIGHTS = 3;  // no weak zone to look for
constexpr uint8_t WEAK_ZONE_ESCAPES = 5;
constexpr int MATERIAL_WIN_PLIES = 3;
constexpr uint8_t HELD_EDGE_DISTANCE = 2;

int OfficerMaterial(const TChessboard& node, uint8_t colour) {
  return Material(node, colour) - node.m_aFigureCounts[CountIndex(colour, FC_WHITE_PAWNS)];
}

uint8_t CountLiftedKingFlights(TChessboard& node) {
  TLiftedFigure king(node, TSquare(node.m_BlackKing.Square()));
  return node.CountBlackKingFlightSquares();
}

// Black's material measured against White's: enough to hope for more than a
// draw once the king has room. Without special heuristics the bar is lower.
bool IsBlackMaterialStrong(const TChessboard& node, const TScreenedNode& v) {
  if (v.bHorizonWithin8 || v.nBlackKingFlights < 2 || (node.m_SpecialHeuristics & SH_FINDFORCEDMATE)) return false;
  const int white = Material(node, WHITE), black = Material(node, BLACK);
  return node.m_SpecialHeuristics == 0 ? black >= 4 * white / 3 : black >= 3 * white / 2;
}

// Black's only officer, searched rook first, then bishop, knight and queen.
TSquare FindLoneBlackOfficer(const TChessboard& node) {
  constexpr std::pair<TFigureCode, TFigureCountIndex> ORDER[] = {
      {BLACK_ROOK, FC_BLACK_ROOKS}, {BLACK_BISHOP, FC_BLACK_BISHOPS}, {BLACK_KNIGHT, FC_BLACK_KNIGHTS}, {BLACK_QUEEN, FC_BLACK_QUEENS}};
  for (const auto& [officer, count] : ORDER) {
    if (node.m_aFigureCounts[count] == 0) continue;
    for (int square = 0; square < 64; ++square)
      if (node.m_Board[square] == officer) return TSquare(square);
  }
  return NO_SQUARE;
}

TLoneOfficerState JudgeLoneOfficer(TChessboard& node, int officer) {
  const int file = FileOf(officer), rank = RankOf(officer);
  uint8_t attacker = 0, defender = 0;
  const bool bAttacked = node.FindWhiteAttackerOfSquare<NoKing, SkipPinned>(file, rank, attacker);
  const bool bDefended = node.FindBlackAttackerOfSquare<NoKing, SkipPinned>(file, rank, defender);
  const bool bKingAway = SquareDistance(officer, node.m_BlackKing.Square()) >= 2;
  if (!bAttacked) {
    const bool bWhiteKingTakes = SquareDistance(officer, node.m_WhiteKing.Square()) == 1 && !bDefended && bKingAway;
    return bWhiteKingTakes ? TLoneOfficerState::LOSABLE : TLoneOfficerState::SAFE;
  }
  if (bDefended) return TLoneOfficerState::ATTACKED;
  uint8_t attackers[16];
  const bool bSeveral = node.ListWhiteAttackersOfSquare<King, SkipPinned, XRay>(file, rank, attackers) > 1;
  return bKingAway || bSeveral ? TLoneOfficerState::LOSABLE : TLoneOfficerState::ATTACKED;
}

void AnalyseBlackOfficers(TChessboard& node, TScreenedNode& v) {
  if (!v.bHorizonWithin14) {
    if (v.nBlackOfficers >= 2 && !v.bBlackPromotionThreat && v.nBlackKingFlights >= WINNABLE_FIGURE_MIN_FLIGHTS)
      v.sqWinnableBlackFigure = node.FindBlackFigureWhiteCanWin();
    if (v.nBlackOfficers == 1 && !v.bBlackPromotionThreat) {
      v.sqLoneBlackOfficer = FindLoneBlackOfficer(node);
      if (v.sqLoneBlackOfficer != NO_SQUARE) v.nLoneOfficerState = JudgeLoneOfficer(node, v.sqLoneBlackOfficer);
    }
    v.bWhiteTakesOfficerBesideKing = node.CanWhiteCaptureBlackOfficerBesideBlackKing();
  }
  if (!v.bHorizonWithin8) v.sqBlackCentreQueen = node.GetBlackQueenAsSoleCentreControllingFigure();
  if (v.nPliesLeft > v.nAttackedOfficerPlyLimit)
    v.nAttackedBlackOfficers = node.ListAttackedBlackOfficers(v.AttackedBlackOfficers, v.AttackedOfficerFlags);
}

// The black pawns worth watching: by the node analysis's pawn test, or, with
// few white officers far from the horizon, those White can take. With
// counterplay a pawn White can take is no longer merely flagged.
void ListBlackPawns(TChessboard& node, TScreenedNode& v) {
  if (v.bHorizonWithin8 || (node.m_SpecialHeuristics & SH_FINDFORCEDMATE)) return;
  if (v.bHorizonWithin14 || v.nWhiteOfficers >= 3) {
    node.ClassifyBlackPawns(v.BlackPawnsA, v.BlackPawnsB);
  } else {
    v.bPawnListsByCapture = true;
    node.ListBlackPawnsCapturableByWhite(v.BlackPawnsA, v.BlackPawnsB, v.BlackPawnFlags);
    if (v.bBlackCounterplay)
      for (int i = 0; i < v.BlackPawnsA.m_nCount; ++i)
        if (v.BlackPawnFlags[i] == 1) v.BlackPawnFlags[i] = 0;
  }
  v.bBlackPawnPlay = v.BlackPawnsA.m_nCount + v.BlackPawnsB.m_nCount > 0 && v.bBlackCounterplay;
}

// Black's material holds when it is close to White's, or clearly ahead while
// the king stands away from the edge with room and White attacks with little.
bool DoesBlackMaterialHold(TChessboard& node, const TScreenedNode& v) {
  if (node.m_wFlags & F_SELECTION_MATERIAL_CLASS) return true;
  const int white = v.nWhiteMaterial, black = v.nBlackMaterial;
  const uint8_t* counts = node.m_aFigureCounts;
  const bool bQueensAgainstLittle =
      counts[FC_BLACK_QUEENS] >= 2 && counts[FC_WHITE_QUEENS] == 0 && counts[FC_WHITE_ROOKS] < 2 &&
      (v.bHorizonWithin8 || node.HasBlackKingFlightSquareFrom(node.m_BlackKing.m_File, node.m_BlackKing.m_Rank));
  if ((bQueensAgainstLittle ? 1 : 0) + black >= 2 * white - 2) return true;
  if (black <= 3 * white / 2 || v.bHorizonWithin8 || node.BlackKingEdgeDistance() < HELD_EDGE_DISTANCE ||
      v.nBlackKingFlights < 2)
    return false;
  if (v.nWhiteOfficers >= 4 || CountHeavyFigures(counts, WHITE) >= 2 || counts[FC_WHITE_QUEENS] > 0) return false;
  return CountHeavyFigures(counts, BLACK) >= 2;
}

// Black's moves that win material against White's only officer within three
// plies, when Black cannot simply take it and White has no pawn to run.
void ListMaterialWinningReplies(TChessboard& node, TScreenedNode& v) {
  v.nMaterialWinningReplies = 0;
  if (v.bHorizonWithin14 || v.nWhiteOfficers != 1) return;
  const TSquare officer = node.FindFirstWhiteOfficerSquare();
  if (officer == NO_SQUARE || node.CanBlackTakeOnSquare(FileOf(officer), RankOf(officer))) return;
  if (CountHeavyFigures(node.m_aFigureCounts, BLACK) == 0 && node.FindLeastBlockedMostAdvancedWhitePawn() != NO_SQUARE)
    return;
  const int16_t threshold = int16_t(ExchangeValue(node.m_Board[officer]) - 1);
  // The search may list every black move; the node keeps the first ones.
  TMove winning[MAX_SIDE_MOVES] = {};
  const uint8_t count = node.CanBlackWinMaterialWithinPlies(MATERIAL_WIN_PLIES, threshold, 0, winning);
  v.nMaterialWinningReplies = uint8_t(std::min<int>(count, MAX_MATERIAL_WINNING_REPLIES));
  std::copy(winning, winning + v.nMaterialWinningReplies, v.MaterialWinningReplies);
}

// The black king's zone is weak when, with little room, it can take a white
// figure beside it and gain room, or step where White holds the zone with
// two controllers fewer and the king has many escapes around it.
bool IsBlackKingZoneWeak(TChessboard& node, const TScreenedNode& v) {
  if (v.bHorizonWithin14 || v.nBlackKingFlights >= ROOMY_KING_FLIGHTS) return false;
  const int king = node.m_BlackKing.Square();
  for (int fileStep = -1; fileStep <= 1; ++fileStep) {
    for (int rankStep = -1; rankStep <= 1; ++rankStep) {
      const int file = FileOf(king) + fileStep, rank = RankOf(king) + rankStep;
      if ((fileStep == 0 && rankStep == 0) || !IsOnBoard(file, rank)) continue;
      const int square = MakeSquare(file, rank);
      const TFigureCode figure = node.m_Board[square];
      if (IsBlack(figure) || node.IsSquareAttackedByWhiteWithSquareEmptied(file, rank, king)) continue;
      const TMove step{TSquare(king), TSquare(square), 0, 0};
      const bool bTakesOfficer = IsWhite(figure) && KindOf(figure) != PAWN && KindOf(figure) != KING;
      if (bTakesOfficer && node.CountBlackKingFlightSquaresAfterMove(step) > 1) return true;
      if (node.CountWhiteFiguresControllingBlackKingZoneAfterMove(step) + 2 <= v.nWhiteZoneControllers &&
          node.TestBlackKingSquareAfterMove(square, step) >= WEAK_ZONE_ESCAPES)
        return true;
    }
  }
  return false;
}

}  // namespace

TLeadWhitePawn FindLeadWhitePawn(TChessboard& node, uint8_t nWhiteOfficers) {
  TLeadWhitePawn lead;
  if (!(node.m_wFlags & F_PAWN_MATERIAL_FREE_BLACK_KING) && nWhiteOfficers != 0) return lead;
  lead.sqPawn = node.FindLeastBlockedMostAdvancedWhitePawn();
  if (lead.sqPawn == NO_SQUARE) return lead;
  const int file = FileOf(lead.sqPawn), rank = RankOf(lead.sqPawn);
  lead.bSquareAttacked = node.IsSquareAttackedByBlack(file, rank);
  lead.bNextSquareAttacked = rank < 7 && node.IsSquareAttackedByBlack(file, rank + 1);
  return lead;
}

TLastWhitePawn FindLastWhitePawn(const TChessboard& node) {
  for (int square = 63; square >= 0; --square) {
    if (node.m_Board[square] != WHITE_PAWN) continue;
    return {uint8_t(FileOf(square)), uint8_t(RankOf(square)),
            node.GetBlackKingDistanceToPawnPath(FileOf(square), RankOf(square))};
  }
  return {};
}

int16_t LastWhitePawnPathGain(const TChessboard& node, const TChessboard& child, const TLastWhitePawn& pawn) {
  if (!(node.m_wFlags2 & F2_WRONG_BISHOP_ENDING) || node.m_aFigureCounts[FC_WHITE_PAWNS] == 0) return 0;
  return int16_t(child.GetBlackKingDistanceToPawnPath(pawn.nFile, pawn.nRank) - pawn.nDistance);
}

TSquare FindDiagonalKeyFigure(const TChessboard& node) {
  const TSquare key = node.m_pSearchData->m_sqMainDiagonalFigure;
  if (!(node.m_SpecialHeuristics & SH_DONTLEAVEMAINDIAGONAL) || key == NO_SQUARE) return NO_SQUARE;
  const TSquare figure = node.TraceFigureFromRoot(key);
  if (figure == NO_SQUARE) return NO_SQUARE;
  const int king = node.m_BlackKing.Square();
  return FileDistance(figure, king) == RankDistance(figure, king) ? figure : NO_SQUARE;
}

bool HasBlackCounterplay(TChessboard& position, std::optional<uint8_t> kingFlights) {
  const uint8_t* counts = position.m_aFigureCounts;
  const int whiteOfficers = CountOfficers(counts, WHITE), blackOfficers = CountOfficers(counts, BLACK);
  if (whiteOfficers == 1) return true;
  if (whiteOfficers == 2) {
    if (CountHeavyFigures(counts, WHITE) == 0) return true;
    if (blackOfficers - (CountHeavyFigures(counts, BLACK) < 2 ? 1 : 0) >= 3) return true;
  }
  if ((position.m_SpecialHeuristics & SH_KEEPKINGONTHEEDGE) && blackOfficers > 0 &&
      position.CountBlackPawnsNearPromotion(true) >= COUNTERPLAY_NEAR_PROMOTION_PAWNS)
    return true;
  const int blackOfficerMaterial = OfficerMaterial(position, BLACK);
  if (blackOfficerMaterial < COUNTERPLAY_OFFICER_MATERIAL) return false;
  const int active = TChessboard::GetActiveBlackOfficerMaterial(position);
  if (active < COUNTERPLAY_OFFICER_MATERIAL || active < 3 * OfficerMaterial(position, WHITE) / 2) return false;
  const uint8_t flights = kingFlights ? *kingFlights : CountLiftedKingFlights(position);
  return flights >= COUNTERPLAY_KING_FLIGHTS;
}

int8_t BlackKingEdgeWeight(const TChessboard& position, uint16_t wFlags) {
  const int distance = position.BlackKingEdgeDistance();
  if (distance > 0) return int8_t(1 - distance);
  const bool bCorner = IsCornerSquare(position.m_BlackKing.Square());
  if (wFlags & F_PAWN_MATERIAL_FREE_BLACK_KING) return bCorner ? 3 : 1;
  if (wFlags & F_QUICK_SEARCH_DEEPER) return bCorner ? 20 : 12;
  return bCorner ? 8 : 4;
}

void AnalyseScreenedNode(TChessboard& node, TScreenedNode& v) {
  const TSpecialHeuristics word = node.m_SpecialHeuristics;
  if (word & SH_KEYWHITEFIGURE) {
    TSquareAndFlag slider{NO_SQUARE, 0};
    node.FindWhiteSliderPinningOnKeyLine(slider);
    v.sqKeyLineSlider = slider.m_Square;
    v.nKeyLineSliderFlag = slider.m_Flag;
  }
  v.nPliesLeft = node.m_nMoves;
  v.nAttackedOfficerPlyLimit = word & (SH_KEEPKINGONTHEEDGE | SH_FINDFORCEDMATE | SH_ASSERTBLACKKINGSURROUNDED)
                                   ? ATTACKED_OFFICER_PLY_LIMIT_HELD_KING
                                   : ATTACKED_OFFICER_PLY_LIMIT;
  const TSearchData& data = *node.m_pSearchData;
  v.bInQuickMateSearch = data.m_nQuickDeepeningNesting != 0;
  const bool bNested = v.bInQuickMateSearch || data.m_nNodeAnalysisNesting != 0;
  v.bHorizonWithin8 = v.nPliesLeft < NEAR_HORIZON || bNested;
  v.bHorizonWithin14 = v.nPliesLeft < FAR_HORIZON || bNested;

  v.nWhiteOfficers = uint8_t(CountWhiteOfficers(node));
  v.nBlackOfficers = uint8_t(CountBlackOfficers(node));
  // Lifted, so that squares behind the king on a checking line count as attacked.
  if (!v.bHorizonWithin8) v.nBlackKingFlights = CountLiftedKingFlights(node);
  if (!v.bHorizonWithin14 && (word & SH_KEEPKINGWITHINEXTEDGE))
    v.nBlackKingCentreDistance = node.GetBlackKingDistanceToCentre();
  v.bBlackMaterialStrong = IsBlackMaterialStrong(node, v);

  if (!v.bHorizonWithin8) v.sqBlackPromotingPawn = node.FindBlackPromotingPawn();
  v.bBlackPromotionThreat = v.sqBlackPromotingPawn != NO_SQUARE;
  AnalyseBlackOfficers(node, v);
  v.bBlackCounterplay =
      HasBlackCounterplay(node, v.bHorizonWithin8 ? std::nullopt : std::optional<uint8_t>(v.nBlackKingFlights));
  ListBlackPawns(node, v);
}

void AnalyseScreenedNodeAtRestartPoint(TChessboard& node, TScreenedNode& v) {
  v.LeadWhitePawn = FindLeadWhitePawn(node, v.nWhiteOfficers);
  v.nBlackKingEdgeWeight = BlackKingEdgeWeight(node, node.m_wFlags);
  const uint8_t* counts = node.m_aFigureCounts;
  v.nWhiteLineFigures = uint8_t(counts[FC_WHITE_BISHOPS] + counts[FC_WHITE_ROOKS] + counts[FC_WHITE_QUEENS]);
  v.sqWhitePromotingPawn = node.CanWhitePromoteSeventhRankPawn();
  v.nWhiteMaterial = uint16_t(Material(node, WHITE));
  v.nBlackMaterial = uint16_t(Material(node, BLACK));
  v.bBlackMaterialHolds = DoesBlackMaterialHold(node, v);
  v.sqDiagonalKeyFigure = FindDiagonalKeyFigure(node);
  ListMaterialWinningReplies(node, v);
  if (node.m_wFlags2 & F2_WRONG_BISHOP_ENDING) v.LastWhitePawn = FindLastWhitePawn(node);
  const bool bInCheck = node.m_BlackKingChecker != CHECKER_NONE;
  v.bBlackTakesHeavyFigure = !v.bHorizonWithin8 && !(node.m_SpecialHeuristics & SH_FINDFORCEDMATE) && bInCheck &&
                             node.CanBlackCaptureSingleWhiteRookOrQueen();
  v.sqBlackOfficerWhiteCanTake =
      !bInCheck && !v.bHorizonWithin14 ? node.FindBlackOfficerWhiteCanCapture() : TSquare(NO_SQUARE);
  v.bBlackTakesSoleHeavyFigure = !v.bHorizonWithin8 && node.CanBlackCaptureSoleHeavyFigure();
  v.bBlackFigureHasSafeMove = !v.bHorizonWithin8 && node.HasBlackFigureSafeMove(TChessboard::ALL_FIGURES);
  v.bWhiteBatteryOnBlackKing = !v.bHorizonWithin14 && node.HasWhiteSafeBatteryAgainstSquare(node.m_BlackKing.Square());
  v.nWhiteZoneControllers = node.CountWhiteNonPawnFiguresControllingBlackKingZone<King, MarkPinned>();
  v.bBlackKingZoneWeak = IsBlackKingZoneWeak(node, v);
}

}  // namespace screening
