// The rules of the three-moves-to-mate heuristic: White is expected to mate
// within three moves, so a position in which it plainly cannot is doubtful.
// The first stage looks at five plies left, where White with at most one
// queen or rook mates only with a new queen or against a hemmed-in king: it
// counts the moves to a new queen with the delays Black can force, and calls
// the position doubtful when no promotion comes in time and the black king
// keeps enough room. The second stage looks at the endings in which White's
// few figures stand too far from a free black king for the moves left.
// Neither stage ever says more than "doubtful".

#include <algorithm>

#include "board/record/material_counts.h"
#include "board/record/search_data.h"
#include "board/squares/geometry.h"

namespace {

int CountPromotionCheckOrTempoDelay(TChessboard& position);
int CountBlockingBlackRookOrQueenDelay(TChessboard& position);
bool IsLightEndingOnEdgeOutOfTime(TChessboard& position, int whiteMoves);

constexpr int SEVENTH_RANK = 6, EIGHTH_RANK = 7;
// White's moves in the five plies of the first stage.
constexpr int WHITE_MOVES_AT_FIVE_PLIES = 3;

bool IsCorner(int square) { return (FileOf(square) == 0 || FileOf(square) == 7) && (RankOf(square) == 0 || RankOf(square) == 7); }

// The larger of the edge distances of the square's file and rank.
int CentreDistance(int square) { return std::max(g_abEdgeDistance[FileOf(square)], g_abEdgeDistance[RankOf(square)]); }

// A white pawn on the seventh rank of the black king's file, nothing between
// them: it queens with check or drives the king.
bool IsWhitePawnOnSeventhOnBlackKingFile(const TChessboard& position) {
  const int king = position.m_BlackKing.Square();
  const int pawn = MakeSquare(FileOf(king), SEVENTH_RANK);
  return pawn != king && position.m_Board[pawn] == WHITE_PAWN && position.IsPathEmpty(pawn, king);
}

// The black king on the edge stands in the way of a racing pawn: on the
// eighth rank, or on the file of a pawn that counts in the race (or behind a
// black figure it must take to get there), nothing else between.
bool DoesBlackKingBlockPawnRace(const TChessboard& position, int pawnMoves) {
  const int king = position.m_BlackKing.Square();
  if (RankOf(king) == EIGHTH_RANK) return true;
  const int firstRank = std::max(EIGHTH_RANK - std::min(pawnMoves, EIGHTH_RANK), 1);
  for (int square = MakeSquare(0, firstRank); square < MakeSquare(0, EIGHTH_RANK); ++square) {
    if (position.m_Board[square] != WHITE_PAWN) continue;
    const int distance = RankOf(square) == 1 ? 5 : EIGHTH_RANK - RankOf(square);
    if (distance >= pawnMoves && position.m_Board[square + 8] != EMPTY) continue;
    if (FileOf(square) == FileOf(king) && position.IsPathEmpty(square, king)) return true;
    if (FileDistance(square, king) == 1 && RankOf(king) > RankOf(square)) {
      const int diagonal = MakeSquare(FileOf(king), RankOf(square) + 1);
      if (IsBlack(position.m_Board[diagonal]) && position.IsPathEmpty(diagonal, king)) return true;
    }
  }
  return false;
}

}  // namespace

int8_t TChessboard::ApplyThreeMovesToMateRules(TPatternCall&) {
  if (IsPromotionRaceLostAtFivePlies() || IsFewFigureEndingOutOfTime()) return PATTERN_DOUBTFUL;
  return PATTERN_GO_ON;
}

// Shared tests.

namespace {

// Shared by both stages: no white queen can line up behind the black king's
// squares; White has a battery against the king or a move toward it.
bool PassesQueenTestAgainstBlackKing(TChessboard& position) {
  if (position.m_aFigureCounts[FC_WHITE_QUEENS] == 0) return true;
  if (position.m_bFigureListsValid) return !position.TestBlackKingSquaresBehindFigure(position.m_WhiteQueen);
  for (TBitboard queens = position.FiguresWithBits(WHITE, QUEEN); queens;)
    if (position.TestBlackKingSquaresBehindFigure(PopLowestSquare(queens))) return false;
  return true;
}

}  // namespace

bool TChessboard::HasWhitePressureOnBlackKing() {
  return HasWhiteBatteryAgainstSquare(m_BlackKing.Square()) || HasWhiteApproachMoveTowardBlackKing();
}

// The promotion race at five plies.

bool TChessboard::IsPromotionRaceLostAtFivePlies() {
  const int heavy = m_aFigureCounts[FC_WHITE_QUEENS] + m_aFigureCounts[FC_WHITE_ROOKS];
  if (m_nMoves != 5 || !m_bFigureListsValid || heavy > 1) return false;
  int moves = GetMinWhitePawnMovesToPromotion();
  // A pawn that queens at once decides nothing here.
  if (moves <= 1) return false;
  if (moves <= WHITE_MOVES_AT_FIVE_PLIES)
    moves += CountPromotionCheckOrTempoDelay(*this) + CountBlockingBlackRookOrQueenDelay(*this) +
             CountPawnEndingTempoDelay();
  if (moves <= WHITE_MOVES_AT_FIVE_PLIES || !m_pParent) return false;
  return IsBlackKingFreeAgainstLightMaterial(m_pParent->CountBlackKingFlightSquaresKingLifted());
}

namespace {

bool CanWhiteTakeBlackFigureOn(TChessboard& position, int square) {
  const int checker = position.m_WhiteKingChecker, king = position.m_WhiteKing.Square();
  const bool bKingOnly = checker == CHECKER_DOUBLE ||
                         (checker != CHECKER_NONE && checker != square && !IsSquareBetween(square, checker, king));
  if (SquareDistance(square, king) == 1 &&
      !position.IsSquareAttackedByBlackWithSquareEmptied(FileOf(square), RankOf(square), king))
    return true;
  if (bKingOnly) return false;
  uint8_t taker;
  if (position.FindWhiteAttackerOfSquare<NoKing, SkipPinned>(FileOf(square), RankOf(square), taker)) return true;
  // A pawn that has just made its double step beside a white pawn.
  const TMove& last = position.m_LastMove;
  if (position.m_Board[square] != BLACK_PAWN || RankOf(square) != 4 || last.m_To != square ||
      last.m_From != square + 16)
    return false;
  for (int side : {-1, 1}) {
    const int file = FileOf(square) + side;
    if (file < 0 || file > 7 || position.m_Board[MakeSquare(file, 4)] != WHITE_PAWN) continue;
    const TMove capture{TSquare(MakeSquare(file, 4)), TSquare(square + 8), 0, 0};
    if (!position.DoesWhiteMoveExposeKing(capture)) return true;
  }
  return false;
}

bool IsBlackKingTrappedBetweenTwoPawns(TChessboard& position) {
  const int king = position.m_BlackKing.Square(), file = FileOf(king);
  if (RankOf(king) != SEVENTH_RANK || file == 0 || file == 7) return false;
  if (IsBlack(position.m_Board[king + 8])) return false;
  for (int side : {-1, 1}) {
    const int pawn = king + side, promotion = pawn + 8;
    if (position.m_Board[pawn] != WHITE_PAWN || position.m_Board[promotion] != EMPTY ||
        position.IsFigurePinnedForMove<WHITE>(pawn, promotion))
      return false;
  }
  // With its pawn gone, no black figure but the king may reach either square.
  for (int side : {-1, 1}) {
    const int pawn = king + side, promotion = pawn + 8;
    if (position.IsSquareAttackedByBlackExceptKingWithSquareEmptied(FileOf(promotion), RankOf(promotion), pawn))
      return false;
  }
  return true;
}

// Steps of the promotion race: the delays added to the pawn's move count,
// whether White can take the black figure on the square, and the trap of a
// black king on the seventh rank between two white pawns.
int CountPromotionCheckOrTempoDelay(TChessboard& position) {
  const int checker = position.m_WhiteKingChecker;
  if (checker != CHECKER_NONE) {
    // A check costs a move, unless White takes a checker that guards the pawn's way.
    const bool bTakesGuard = checker != CHECKER_DOUBLE && position.m_Board[checker] != BLACK_PAWN &&
                             position.IsBlackFigureGuardingWhitePawnPath(checker) &&
                             CanWhiteTakeBlackFigureOn(position, checker);
    return bTakesGuard ? 0 : 1;
  }
  if (!position.IsAnyBlackFigureOpenToTacticalTest() || position.HasWhiteApproachMoveTowardBlackKing()) return 0;
  const int king = position.m_BlackKing.Square();
  if (RankOf(king) == SEVENTH_RANK) {
    for (int side : {-1, 1}) {
      const int file = FileOf(king) + side;
      if (file < 0 || file > 7) continue;
      const int pawn = king + side, promotion = pawn + 8;
      const bool bCouldPromote = position.m_Board[pawn] == WHITE_PAWN && position.m_Board[promotion] == EMPTY &&
                                 !position.IsSquareAttackedByWhite(FileOf(promotion), RankOf(promotion)) &&
                                 !position.IsSquareAttackedByBlackExceptKing(FileOf(promotion), RankOf(promotion)) &&
                                 !position.IsFigurePinnedForMove<WHITE>(pawn, promotion);
      if (!bCouldPromote) continue;
      if (IsBlackKingTrappedBetweenTwoPawns(position) || !position.TestWhitePawnPromotionBesideBlackKing() ||
          position.HasWhiteWinningCheckWithBlackKingBesidePawns())
        return 0;
      break;
    }
  }
  if (position.HasWhitePawnSafePromotion()) return 0;
  // Black has a waiting move White cannot punish by taking the figure.
  TSquareSet mobile;
  if (position.CollectMobileBlackFiguresExceptKing(&mobile) == 0 || mobile.m_nCount == 0) return 0;
  return CanWhiteTakeBlackFigureOn(position, mobile.m_aSquares[0]) ? 0 : 1;
}

int CountBlockingBlackRookOrQueenDelay(TChessboard& position) {
  if (position.m_aFigureCounts[FC_BLACK_ROOKS] + position.m_aFigureCounts[FC_BLACK_QUEENS] == 0) return 0;
  for (int square = 57; square <= 62; ++square)
    if (position.m_Board[square] != EMPTY) return 0;
  auto blocksFrom = [&](int from) {
    if (RankOf(from) == EIGHTH_RANK || CanWhiteTakeBlackFigureOn(position, from)) return false;
    const int file = FileOf(from), below = EIGHTH_RANK - RankOf(from);
    int targets[3] = {MakeSquare(file, EIGHTH_RANK), -1, -1};
    if (position.m_Board[from] == BLACK_QUEEN) {
      if (file - below >= 0) targets[1] = MakeSquare(file - below, EIGHTH_RANK);
      if (file + below <= 7) targets[2] = MakeSquare(file + below, EIGHTH_RANK);
    }
    for (int target : targets) {
      if (target < 0 || IsBlack(position.m_Board[target]) || target == position.m_WhiteKing.Square()) continue;
      if (!position.IsPathEmpty(from, target)) continue;
      const TMove move{TSquare(from), TSquare(target), 0, 0};
      if (!position.IsFigurePinnedForMove<BLACK>(from, target) &&
          !position.CanWhiteCaptureOnSquareAfterMove(target, move))
        return true;
    }
    return false;
  };
  bool bBlocker = false;
  for (TFigureCode kind : {BLACK_ROOK, BLACK_QUEEN}) {
    for (int square = 0; square < 64 && !bBlocker; ++square)
      if (position.m_Board[square] == kind) bBlocker = blocksFrom(square);
    if (bBlocker) break;
  }
  if (!bBlocker || IsBlackKingTrappedBetweenTwoPawns(position) || position.HasWhitePawnSafePromotion()) return 0;
  return 1;
}

}  // namespace

int TChessboard::CountPawnEndingTempoDelay() {
  if (CountWhiteOfficers(*this) != 0 || CountBlackOfficers(*this) == 0) return 0;
  const int king = m_BlackKing.Square();
  if (BlackKingEdgeDistance() == 0 && SquareDistance(king, m_WhiteKing.Square()) <= 3) return 0;
  if (CountBlackKingFlightSquaresKingLifted() <= 1 || FindWhitePawnWithLegalPromotion() != NO_PROMOTING_PAWN) return 0;
  const TSquare guard = FindBlackGuardOfWhitePawnPath();
  if (guard != NO_SQUARE && CanWhiteForcePromotionOrMateViaSquare(guard)) return 0;
  if (RankOf(king) < SEVENTH_RANK) return 1;
  // The white king may yet step up to a square where a pawn queens.
  TSquare listed[2];
  int count = 0;
  const int file = FileOf(king);
  for (int side : {-1, 1}) {
    if (file + side < 0 || file + side > 7) continue;
    const int square = MakeSquare(file + side, EIGHTH_RANK);
    if (RankOf(king) == SEVENTH_RANK) {
      if (m_Board[square - 8] == WHITE_PAWN && (m_Board[square] == EMPTY || IsBlack(m_Board[king + 8])))
        listed[count++] = TSquare(square);
    } else if (IsBlack(m_Board[square]) && IsSquareAttackedByUnpinnedWhitePawn(FileOf(square), RankOf(square))) {
      listed[count++] = TSquare(square);
    }
  }
  return count > 0 && CanWhiteKingStepTowardListedSquare(count, listed) ? 0 : 1;
}

bool TChessboard::IsBlackKingFreeAgainstLightMaterial(int parentFlights) {
  const int queens = m_aFigureCounts[FC_WHITE_QUEENS], heavy = queens + m_aFigureCounts[FC_WHITE_ROOKS];
  const int minors = m_aFigureCounts[FC_WHITE_BISHOPS] + m_aFigureCounts[FC_WHITE_KNIGHTS];
  const int edge = BlackKingEdgeDistance(), king = m_BlackKing.Square();
  const int kings = SquareDistance(king, m_WhiteKing.Square());
  const int flights = CountBlackKingFlightSquaresKingLifted();
  if (heavy == 0) {
    // Pawns against black officers leave White a move short.
    const bool bFewer = CountWhiteOfficers(*this) == 0 && CountBlackOfficers(*this) > 0;
    const int need = bFewer ? 4 : 5;
    if (edge <= 1 && minors > 0) {
      if (edge != 1 || flights < need + 1 || parentFlights < need) return false;
    } else if (flights < need || parentFlights < need) {
      return false;
    }
    return !HasWhitePressureOnBlackKing();
  }
  if (edge <= 1) {
    if (queens > 0 || edge != 1 || CentreDistance(king) < 2) return false;
    const int need = minors >= 2 && kings <= 3 ? 8 : 7;
    return flights >= need && !HasWhitePressureOnBlackKing() && parentFlights >= 6;
  }
  if (flights < 6) return false;
  bool bNearKingBound = queens > 0;
  if (queens == 0 && minors >= 2 && kings <= 3) {
    const int mobile = CountBlackFiguresAbleToMove();
    const int near = mobile > 1 ? CountWhiteMinorFiguresNearBlackKingNarrow() : CountWhiteMinorFiguresNearBlackKingWide();
    bNearKingBound = near >= 2;
  }
  if (bNearKingBound && kings <= 3 && flights < 6 + minors + (CountWhitePawnsBelowBlackKing() > 1 ? 1 : 0)) return false;
  if (HasWhitePressureOnBlackKing()) return false;
  if (queens > 0 && minors >= 2 &&
      (minors > 2 || CountWhitePawnsBelowBlackKing() > 0 || !PassesQueenTestAgainstBlackKing(*this)))
    return false;
  if (parentFlights < 6) return false;
  if (queens > 0 &&
      (!PassesQueenTestAgainstBlackKing(*this) || (kings <= 3 && minors > 0 && !AreTwoBlackFiguresMobile())))
    return false;
  if (CountBlackKingSecondRingEscapes<2>() <= 2) return false;
  int extra = 0;
  if (queens > 0) {
    const bool bQueenReach = CountBlackPawnsNearBlackKing() >= 5 ? CanQueenReachSquareTwoFromBlackKing()
                                                                  : CanQueenReachSquareTwoFromBlackKing2();
    const int hints = int(bQueenReach) + int(CountBlackKingSecondRingEscapes<5>() < 6) +
                      int(!AreTwoBlackFiguresMobile()) + int(AnyWhiteBishopPassesTest());
    if (hints == 0)
      extra = minors >= 3 && TestWhiteHeavyFiguresAndKnights() ? 1 : 0;
    else
      extra = hints == 1 ? 1 : 2;
  }
  return flights >= 6 + extra;
}

// The endings with few white figures.

bool TChessboard::IsFewFigureEndingOutOfTime() {
  const int heavy = m_aFigureCounts[FC_WHITE_QUEENS] + m_aFigureCounts[FC_WHITE_ROOKS];
  const int minors = m_aFigureCounts[FC_WHITE_BISHOPS] + m_aFigureCounts[FC_WHITE_KNIGHTS];
  if (heavy > 1 || m_nMoves >= 15) return false;
  const int whiteMoves = (m_nMoves + 1) / 2;
  if (minors > 0 && (heavy > 0 || minors >= 3))
    return m_nMoves < 9 && minors == 1 && IsHeavyWithMinorOutOfTime(whiteMoves);
  // Inside a probe that started close to its root, few men left: the probe
  // is the place where these endings are searched out.
  const TChessboard* probeStart = m_pSearchData->m_pProbeStart;
  const TChessboard* probeParent = probeStart ? probeStart->m_pParent : nullptr;
  if (probeParent && probeParent->m_nMoves + 5 >= probeParent->m_nRootMoves && CountSquares(m_bbOccupied) < 8)
    return false;
  return BlackKingEdgeDistance() > 0 ? IsLightEndingOffEdgeOutOfTime(whiteMoves)
                                     : IsLightEndingOnEdgeOutOfTime(*this, whiteMoves);
}

bool TChessboard::IsHeavyWithMinorOutOfTime(int whiteMoves) {
  const int king = m_BlackKing.Square();
  const int kings = SquareDistance(king, m_WhiteKing.Square());
  if (kings - 2 < whiteMoves || BlackKingEdgeDistance() < whiteMoves) return false;
  if (CountBlackFiguresNextToBlackKing() != 0 || GetMinWhitePawnMovesToPromotion() < whiteMoves) return false;
  // The king's own square is not counted.
  if (CountBlackFiguresInBlackKingBox() > 1) return false;
  if (m_aFigureCounts[FC_WHITE_QUEENS] > 0 && CountWhiteNonPawnFiguresControllingBlackKingZone<King, MarkPinned>() >= 2)
    return false;
  return CountBlackKingFlightSquaresKingLifted() >= 5 && !HasWhitePressureOnBlackKing() &&
         PassesQueenTestAgainstBlackKing(*this);
}

bool TChessboard::IsLightEndingOffEdgeOutOfTime(int whiteMoves) {
  const int queens = m_aFigureCounts[FC_WHITE_QUEENS];
  const int king = m_BlackKing.Square(), edge = BlackKingEdgeDistance();
  const int kings = SquareDistance(king, m_WhiteKing.Square());
  if (CountBlackFiguresNextToBlackKing() > 1 || CountWhitePawnsNearBlackKing() > 1) return false;
  const int flights = CountBlackKingFlightSquaresKingLifted();
  if (flights < 5 || (flights == 5 && kings <= 3 && CountFreeSquaresOfBlackKingTowardWhiteKing() >= 3)) return false;
  if (CountFreeSquaresTwoFromBlackKingKingLifted() < 12) return false;
  if (HasWhitePressureOnBlackKing() || !PassesQueenTestAgainstBlackKing(*this)) return false;
  // The white king's way to the black king.
  const int race = queens > 0 ? kings - 2 + GetDistanceToEdgeOrWhitePawn(king) : kings + edge - 2;
  if (whiteMoves > race || (whiteMoves == race && !AreTwoBlackFiguresMobile())) return false;
  if (m_aFigureCounts[FC_WHITE_PAWNS] == 0) return true;
  // The pawn race: a check White must answer otherwise than by a pawn's
  // capture on the eighth rank costs a move.
  const int pawnMoves = GetMinWhitePawnMovesToPromotion();
  const int checker = m_WhiteKingChecker;
  int checkDelay = 0;
  if (checker != CHECKER_NONE) {
    checkDelay = 1;
    if (checker != CHECKER_DOUBLE && RankOf(checker) == EIGHTH_RANK) {
      for (int side : {-1, 1}) {
        const int file = FileOf(checker) + side;
        if (file < 0 || file > 7) continue;
        const int pawn = MakeSquare(file, SEVENTH_RANK);
        if (m_Board[pawn] == WHITE_PAWN && !IsFigurePinnedForMove<WHITE>(pawn, checker)) {
          checkDelay = 0;
          break;
        }
      }
    }
  }
  int queening;
  if (queens > 0 || IsWhitePawnOnSeventhOnBlackKingFile(*this))
    queening = pawnMoves + 1;
  else if (checkDelay == 0 && pawnMoves == 1 && GetMinBlackKingFlightSquaresAfterPromotion() <= 2)
    queening = pawnMoves + 1;
  else
    queening = pawnMoves + 2;
  return whiteMoves < queening + checkDelay;
}

namespace {

bool IsLightEndingOnEdgeOutOfTime(TChessboard& position, int whiteMoves) {
  const int queens = position.m_aFigureCounts[FC_WHITE_QUEENS],
            heavy = queens + position.m_aFigureCounts[FC_WHITE_ROOKS];
  const int minors = position.m_aFigureCounts[FC_WHITE_BISHOPS] + position.m_aFigureCounts[FC_WHITE_KNIGHTS];
  const int king = position.m_BlackKing.Square(), file = FileOf(king), rank = RankOf(king);
  if (heavy + minors > 1 || IsCorner(king) || SquareDistance(king, position.m_WhiteKing.Square()) < whiteMoves + 2)
    return false;
  const TChessboard* probeStart = position.m_pSearchData->m_pProbeStart;
  const TChessboard* probeParent = probeStart ? probeStart->m_pParent : nullptr;
  if (probeParent && probeParent->m_nMoves + 7 >= probeParent->m_nRootMoves) return false;
  if (position.CountBlackFiguresInBlackKingBox() != 0) return false;
  for (int above = rank + 1; above <= SEVENTH_RANK; ++above)
    if (position.m_Board[MakeSquare(file, above)] == BLACK_PAWN) return false;
  if (position.CountWhitePawnsInWideZoneOfBlackKing() != 0) return false;
  if (position.HasWhiteApproachMoveTowardBlackKing() || !PassesQueenTestAgainstBlackKing(position)) return false;
  if (position.m_aFigureCounts[FC_WHITE_PAWNS] > 0) {
    const int pawnMoves = position.GetMinWhitePawnMovesToPromotion();
    if (pawnMoves < whiteMoves + (DoesBlackKingBlockPawnRace(position, pawnMoves) ? 1 : 0)) return false;
  }
  if (position.GetNearestBlockedBlackPawnDistance(king) < whiteMoves) return false;
  if (queens > 0 && position.m_WhiteKingChecker == CHECKER_NONE && position.AnyWhitePawnPassesTest()) return false;
  const int onBackRank = rank == EIGHTH_RANK ? 1 : 0;
  if (queens + onBackRank > 0 && position.GetMinWhitePawnRunBeforeBlackKing() < whiteMoves + onBackRank) return false;
  return position.AreTwoBlackFiguresMobileTwin();
}

}  // namespace
