// The forced-mate advice: whether SH_FINDFORCEDMATE, the cheaper forced-mate
// search run ahead of the full one, is worth switching on for a root
// position, and how strong it should start and how far it may relax. It is
// judged from White's and Black's material and the black king's room alone,
// as a fixed list of position types: a first screen of clear cases, the
// advice proper, and the grade of the relaxation (forced_mate_grade.cpp).
//
// An answer is 0 (no forced-mate run) or a grade L in the low byte and the
// levels H added to the start level in the high byte.

#include <optional>

#include "board/chessboard.h"
#include "board/record/figure_guards.h"
#include "board/record/material_counts.h"
#include "board/record/search_data.h"
#include "board/squares/geometry.h"

namespace {

std::optional<uint16_t> WeighWhiteAttackForForcedMate(TChessboard& position, int16_t& attack, int16_t blackMaterial,
                                                      uint8_t flights);
uint16_t FinishForcedMateAdvice(TChessboard& position, int16_t attack, int16_t blackMaterial, int16_t blackWithPawns,
                                uint8_t rookFlag);
uint16_t ScreenQueenAttackForForcedMate(TChessboard& position, int a, int b, uint8_t flights);
uint16_t ScreenRookAttackForForcedMate(TChessboard& position, int a, int b, uint8_t flights);

// The levels of the forced-mate search: 2 checks only up to 9, a mate in 5;
// a level with the relaxation count added never passes the strongest.
constexpr uint8_t FFM_LEVEL_CHECK_ONLY = 2;
constexpr uint8_t FFM_LEVEL_MATE_IN_ONE = 3;
constexpr uint8_t FFM_LEVEL_STRONGEST = 9;

constexpr uint8_t AdviceGrade(uint16_t advice) { return uint8_t(advice & 0xFF); }
constexpr uint8_t AdviceLevels(uint16_t advice) { return uint8_t(advice >> 8); }

TBitboard BlackKingBox(const TChessboard& position, int radius) {
  return SquaresWithinKingDistance(position.m_BlackKing.Square(), radius);
}

// The black figures other than the king within the box.
int CountBlackFiguresNearKing(const TChessboard& position, int radius) {
  return CountSquares(BlackKingBox(position, radius) & position.FiguresOf(BLACK)) - 1;
}

bool IsBlackKingInCorner(const TChessboard& position) { return IsCornerSquare(position.m_BlackKing.Square()); }

// Black protects the figure: some black figure other than the king, not
// pinned to its king, attacks its square.
bool IsProtectedByBlack(const TChessboard& position, int square) {
  uint8_t defender;
  return position.FindBlackAttackerOfSquare<NoKing, SkipPinned>(FileOf(square), RankOf(square), defender);
}

int CountProtectedBlackFigures(const TChessboard& position, TBitboard figures) {
  int count = 0;
  while (figures) count += IsProtectedByBlack(position, PopLowestSquare(figures));
  return count;
}

// The white queens of the lists when valid, else every white queen.
TBitboard WhiteQueens(const TChessboard& position) {
  if (position.m_bFigureListsValid && position.m_aFigureCounts[FC_WHITE_QUEENS])
    return SquareBit(position.m_WhiteQueen);
  return position.FiguresWithBits(WHITE, QUEEN);
}

// A black queen with three empty squares in a row in one of her directions
// is free enough to keep checking.
bool HasBlackQueenOpenRun(const TChessboard& position) {
  for (TBitboard queens = position.FiguresWithBits(BLACK, QUEEN); queens;) {
    const int queen = PopLowestSquare(queens);
    for (const auto& step : g_abQueenDirections) {
      const TBitboard ray = RayMask(queen, step[0], step[1]);
      if (CountSquares(ray) < 3) continue;
      const TBitboard firstThree = ray & SquaresWithinKingDistance(queen, 3);
      if (!(firstThree & position.m_bbOccupied)) return true;
    }
  }
  return false;
}

// The white officers shut in by pawns, each by the test of its kind.
int CountWhiteOfficersShutInByPawns(TChessboard& position) {
  int count = 0;
  for (TBitboard officers = position.FiguresOf(WHITE) & ~position.FiguresWithBits(WHITE, PAWN) &
                            ~SquareBit(position.m_WhiteKing.Square());
       officers;) {
    const int square = PopLowestSquare(officers);
    switch (position.m_Board[square]) {
      case WHITE_BISHOP: count += position.TestLinesAroundSquare(square); break;
      case WHITE_ROOK: count += position.IsSquareSealedByPawnWalls(square); break;
      case WHITE_QUEEN: count += position.AreRaysFromSquareClosedByPawns(square); break;
      case WHITE_KNIGHT: count += position.AreKnightSquaresClosedByPawns(square); break;
    }
  }
  return count;
}

int CountWhiteRooksSealedByPawnWalls(TChessboard& position) {
  int count = 0;
  for (TBitboard rooks = position.FiguresWithBits(WHITE, ROOK) & ~position.FiguresWithBits(WHITE, QUEEN); rooks;)
    count += position.IsSquareSealedByPawnWalls(PopLowestSquare(rooks));
  return count;
}

// The white rooks in the order the advice looks at them: the listed ones
// when the lists are valid, else in square order.
int ListWhiteRooks(const TChessboard& position, TSquare (&rooks)[MAX_FIGURES_OF_A_SIDE]) {
  int count = 0;
  if (position.m_bFigureListsValid) {
    for (int i = 0; i < position.m_aFigureCounts[FC_WHITE_ROOKS] && i < 2; ++i) rooks[count++] = position.m_aWhiteRooks[i];
    return count;
  }
  for (TBitboard all = position.FiguresWithBits(WHITE, ROOK) & ~position.FiguresWithBits(WHITE, QUEEN); all;)
    rooks[count++] = TSquare(PopLowestSquare(all));
  return count;
}

int CountWhiteRooksOfLittleUse(TChessboard& position) {
  TSquare rooks[MAX_FIGURES_OF_A_SIDE];
  const int count = ListWhiteRooks(position, rooks);
  int useless = 0;
  for (int i = 0; i < count; ++i) useless += position.IsWhiteRookOfLittleUse(rooks[i]);
  return useless;
}

// The position with the colours exchanged, on a record of its own that the
// advice throws away: its children go into the ply slots below the
// position's own. The heuristics describe the colours before the exchange,
// so the mirror is judged without them. False when the mirror is no position.
bool MirrorSwappingColours(const TChessboard& position, TChessboard& mirror) {
  mirror = position;
  mirror.MirrorBoardSwappingColours();
  if (!mirror.TryRecalculateFromSquaresInChain(true)) return false;
  mirror.m_HeurParams = 0;
  return true;
}

// Black's legal checks, counted as White's in the colour-swapped mirror.
int CountBlackLegalChecks(const TChessboard& position) {
  TChessboard mirror;
  if (!MirrorSwappingColours(position, mirror)) return 0;
  TMove checks[MAX_SIDE_MOVES + 1];
  const uint8_t count = mirror.GenerateWhiteCheckingMoves(checks);
  return mirror.FilterLegalWhiteMoves(checks, count);
}

// Black, on the move or after a pass of its own, has a check that mates or
// wins at once.
bool HasBlackMatingCheck(const TChessboard& position) {
  const TChessboard& blackToMove = (position.m_nMoves & 1) ? position : position.PlayBlackPassOnNextPly();
  TChessboard mirror;
  return MirrorSwappingColours(blackToMove, mirror) && mirror.HasWhiteMatingCheck();
}

}  // namespace

uint16_t TChessboard::AdviseForcedMate(int16_t whiteMaterial, int16_t blackMaterial, uint8_t flights) {
  const int16_t a = whiteMaterial, b = blackMaterial;
  if (const uint16_t screened = ScreenForcedMateAdvice(a, b, flights); screened != 0)
    return screened < 256 ? uint16_t(screened + 2) : uint16_t(screened + 0x200);

  const uint8_t* counts = m_aFigureCounts;
  const int whiteOfficers = CountOfficers(counts, WHITE);
  const int whiteRooks = counts[FC_WHITE_ROOKS], whiteMinors = CountMinorFigures(counts, WHITE);
  const bool whiteQueen = counts[FC_WHITE_QUEENS] != 0;
  const int king = m_BlackKing.Square();
  const uint8_t rookFlag =
      !whiteQueen && whiteRooks >= 1 && whiteRooks <= 2 && CountWhiteRooksOfLittleUse(*this) == whiteRooks;
  const int promotingPawns = CountUnblockadedBlackPawnsOnSecondRank();
  const int figures = CountFiguresBesidesKings(counts);

  // A king without flights, against minor figures or rooks doing little.
  if (flights == 0 && (!(whiteQueen || whiteRooks) || (rookFlag && b - SumValueOfListedFiguresNextToSquare(king) >= a)) &&
      whiteMinors + rookFlag >= 3 && figures >= 8)
    return uint16_t(1 + GradeForcedMateRelaxation(a, int16_t(b + 2 * promotingPawns), rookFlag));

  if (whiteQueen) {
    if (IsQueenBishopAttackOnBareKing(a, b)) return 3;
    const int ring = CountSquares(g_abbKingAttacks[king] & FiguresOf(BLACK));
    TSquareSet blackGuards{};
    if (ring >= 5 && whiteOfficers <= 3 && counts[FC_WHITE_QUEENS] == 1 && whiteRooks == 0 && !HasWhiteQueenSafeMove() &&
        CollectBlackNonPawnFiguresControllingBlackKingZone(blackGuards) >= 3) {
      // A king walled in by its own figures with a long way out.
      TSquareList64 region{};
      CollectBlackKingRegion(king, region);
      if (region.m_nCount > 28) return 4;
    }
    if (CountBlackOfficersMinusRootList() < 3 || figures <= 10) return 0;
    if (CountBlackFiguresNearKing(*this, 2) == 0 && whiteOfficers <= 2) return 0;
    if (ring >= 4 && a < 4 * b / 3 && CountBlackKingFlightSquaresFrom(m_BlackKing.m_File, m_BlackKing.m_Rank) <= 1) {
      TSquareSet black{}, white{};
      if (CollectBlackFiguresControllingBlackKingZone(black) > CollectWhiteFiguresControllingBlackKingZone(white)) return 2;
    }
  }

  const int16_t blackWithPawns = int16_t(b + 2 * promotingPawns);
  int16_t attack = EstimateWhiteAttackMaterial(a);
  if (const std::optional<uint16_t> verdict = WeighWhiteAttackForForcedMate(*this, attack, blackWithPawns, flights))
    return *verdict;
  return FinishForcedMateAdvice(*this, attack, b, blackWithPawns, rookFlag);
}

namespace {

// Pawns of the colour in the box around the black king.
// Steps of the forced-mate advice and its grade.
// White's attacking material m weighed against Black's b' (promoting pawns
// counted twice) and Black's counter-chances. A verdict ends the advice;
// without one the final step grades the relaxation with m as it was left.
std::optional<uint16_t> WeighWhiteAttackForForcedMate(TChessboard& position, int16_t& attack, int16_t blackMaterial,
                                                      uint8_t flights) {
  const uint8_t* counts = position.m_aFigureCounts;
  const int bp = blackMaterial;
  int m = attack;
  const auto toFinal = [&]() -> std::optional<uint16_t> {
    attack = int16_t(m);
    return std::nullopt;
  };
  if (IsBlackKingInCorner(position) ? m <= bp : 4 * m / 3 <= bp) return toFinal();

  // Pinned white officers count for little.
  TSquareSet pinned{};
  position.CollectPinnedWhiteOfficers(pinned);
  for (int i = 0; i < pinned.m_nCount; ++i) m -= FigureValue(position.m_Board[pinned.m_aSquares[i]]) - 1;

  const bool whiteQueen = counts[FC_WHITE_QUEENS] != 0;
  const int whiteRooks = counts[FC_WHITE_ROOKS];
  TSquare rooks[MAX_FIGURES_OF_A_SIDE];
  const bool loneRookOfLittleUse =
      whiteRooks == 1 && ListWhiteRooks(position, rooks) == 1 && position.IsWhiteRookOfLittleUse(rooks[0]);
  if (!whiteQueen && whiteRooks <= 1) {
    m += whiteRooks - 2;
    if (loneRookOfLittleUse) {
      m -= 2;
      if (m <= bp) return toFinal();
    }
  }
  if (4 * m / 3 <= bp) return toFinal();

  // Black's counter-attack: free heavy and minor figures enough to keep
  // checking, or a check that mates or wins at once.
  if (counts[FC_BLACK_QUEENS] >= position.CountBlockedListedBlackQueens() + 1 &&
      counts[FC_BLACK_ROOKS] >= position.CountBlockedListedBlackRooks() + 2 &&
      counts[FC_BLACK_BISHOPS] >= position.CountBlockedListedBlackBishops() + 2 &&
      counts[FC_BLACK_KNIGHTS] >= position.CountBlockedListedBlackKnights() + 2 &&
      (position.m_WhiteKingChecker != CHECKER_NONE || CountBlackLegalChecks(position) >= 2))
    return toFinal();
  if (position.m_WhiteKingChecker == CHECKER_NONE &&
      ((position.m_nMoves & 1) || position.m_BlackKingChecker == CHECKER_NONE) && HasBlackMatingCheck(position))
    return toFinal();

  if (flights == 0 && !whiteQueen && whiteRooks <= 1 && bp >= m) {
    const int blackHeavy = CountHeavyFigures(counts, BLACK);
    if (position.CountWhitePawnsFreeToAdvance() <= 2 || bp >= 5 * m / 4 || blackHeavy >= 2 ||
        (blackHeavy == 1 && CountMinorFigures(counts, BLACK) >= 3) || loneRookOfLittleUse)
      return 2;
  }
  if (bp > m && counts[FC_WHITE_QUEENS] == 1) {
    const int queen = LowestSquare(WhiteQueens(position));
    uint8_t alone;
    const bool trapped = position.IsWhiteQueenTrapped(alone);
    if (trapped ||
        (SquareDistance(queen, position.m_BlackKing.Square()) == 2 && !position.HasWhiteFigureSafeMove(queen)))
      return trapped ? 3 : 2;
  }
  const int blackOfficers = CountOfficers(counts, BLACK);
  if (blackOfficers <= 1) return 0;
  const uint8_t blocked =
      uint8_t(position.CountBlockedListedBlackQueens() + position.CountBlockedListedBlackRooks() +
              position.CountBlockedListedBlackBishops() + position.CountBlockedListedBlackKnights());
  if (uint8_t(blackOfficers - blocked) <= 1) return 0;
  const uint8_t kingFlights =
      position.CountBlackKingFlightSquaresFrom(position.m_BlackKing.m_File, position.m_BlackKing.m_Rank);
  if (IsBlackKingInCorner(position) && int(position.IsWhitePawnDecisive()) >= kingFlights) return 0;
  const int whiteHeavy = CountHeavyFigures(counts, WHITE);
  if (whiteHeavy >= 2 && m > bp && kingFlights == 0 && whiteHeavy - CountWhiteRooksOfLittleUse(position) >= 2) return 0;
  if (m >= 3 * bp / 2 && position.CountWhiteNonPawnFiguresControllingBlackKingZone<King>() >= 5) return 0;
  return toFinal();
}

uint16_t FinishForcedMateAdvice(TChessboard& position, int16_t attack, int16_t blackMaterial, int16_t blackWithPawns,
                                uint8_t rookFlag) {
  const uint8_t* counts = position.m_aFigureCounts;
  if (!counts[FC_WHITE_BISHOPS]) {
    const bool queen = counts[FC_WHITE_QUEENS] != 0;
    if (2 * attack >= blackMaterial ||
        counts[FC_WHITE_KNIGHTS] + counts[FC_WHITE_ROOKS] + counts[FC_WHITE_QUEENS] <= 1 ||
        (queen && (position.m_SpecialHeuristics & SH_DONTLETFIGUREUNBLOCK) &&
         position.m_pSearchData->m_nDLFUSquares >= 4))
      return 0;
  }
  return uint16_t(1 + position.GradeForcedMateRelaxation(attack, blackWithPawns, rookFlag));
}

}  // namespace

void TChessboard::ApplyForcedMateAdvice(uint16_t advice) {
  TSearchData& data = *m_pSearchData;
  const uint8_t grade = AdviceGrade(advice), levels = AdviceLevels(advice);
  data.m_bFFMAddNeighbourCaptures = 1;
  data.m_chVerifyHeuristics = VERIFY_HEURISTICS_PARTIALLY;
  uint8_t level = FFM_LEVEL_CHECK_ONLY, count = 0;
  if (grade > 1) {
    count = grade == 2 && levels == 0 ? 1 : grade;
    if (ShouldForcedMateStartWithThreat()) level = FFM_LEVEL_MATE_IN_ONE;
  }
  level = uint8_t(level + levels);
  if (level == FFM_LEVEL_MATE_IN_ONE && count == 4) count = 3;
  if (level + count > FFM_LEVEL_STRONGEST) count = uint8_t(FFM_LEVEL_STRONGEST - level);
  data.m_nFFMLevel = level;
  data.m_nFFMStartLevel = level;
  data.m_nFFMRelaxCount = count;
}

int16_t TChessboard::EstimateWhiteAttackMaterial(int16_t whiteMaterial) {
  int attack = whiteMaterial;
  // A pawn about to queen is worth nearly a queen; a queen that cannot get
  // away is worth little.
  if (IsWhitePawnDecisive()) attack += 8;
  uint8_t alone;
  if (m_aFigureCounts[FC_WHITE_QUEENS] == 1 && IsWhiteQueenTrapped(alone)) attack -= 7;
  return int16_t(attack);
}

uint16_t TChessboard::ScreenForcedMateAdvice(int16_t whiteMaterial, int16_t blackMaterial, uint8_t flights) {
  const uint8_t* counts = m_aFigureCounts;
  const int a = whiteMaterial, b = blackMaterial;
  const int e = CountBlackPawnsOnSecondRank();
  const int officers = CountOfficers(counts, WHITE);
  if (a < b && CountHeavyFigures(counts, BLACK) >= 2 &&
      (m_WhiteKingChecker != CHECKER_NONE || CountBlackSafeChecks() > 3))
    return 2;
  if (officers >= 2 ? a > b + 2 * e : a > b) return 0;
  if (b + 3 * e > 2 * a && e >= 3) {
    if (officers >= 2) return 1;
    // A lone officer needs a pawn about to decide as well.
    const bool advancedPawn = (FiguresWithBits(WHITE, PAWN) & (RankSquares(5) | RankSquares(6) | RankSquares(7))) != 0;
    if (officers == 1 && advancedPawn && IsWhitePawnDecisive()) return 1;
  }
  return counts[FC_WHITE_QUEENS] ? ScreenQueenAttackForForcedMate(*this, a, b, flights)
                                 : ScreenRookAttackForForcedMate(*this, a, b, flights);
}

namespace {

uint16_t ScreenQueenAttackForForcedMate(TChessboard& position, int a, int b, uint8_t flights) {
  const uint8_t* counts = position.m_aFigureCounts;
  const int officers = CountOfficers(counts, WHITE);
  const int king = position.m_BlackKing.Square();
  if (IsBlackKingInCorner(position))
    return CountSquares(BlackKingBox(position, 3) & position.FiguresOf(BLACK) &
                        ~position.FiguresWithBits(BLACK, PAWN)) == 1 &&
                   officers >= 4
               ? 1
               : 0;

  if (flights >= 2 && CountHeavyFigures(counts, WHITE) - CountWhiteRooksSealedByPawnWalls(position) == 1 &&
      position.CountWhiteNonPawnFiguresWithinThreeOfBlackKing() < 3 && CountFiguresBesidesKing(counts, WHITE) >= 3 &&
      officers - CountWhiteOfficersShutInByPawns(position) > 1)
    return 1;

  if (flights != 0 && b > a + a / 3) {
    // Black's pawns and officers close around the king, defended.
    TBitboard pawnZone = 0;
    for (int file = FileOf(king) - 2; file <= FileOf(king) + 2; ++file)
      for (int rank = RankOf(king) - 1; rank <= RankOf(king) + 2; ++rank)
        if (IsOnBoard(file, rank)) pawnZone |= SquareBit(MakeSquare(file, rank));
    if (CountProtectedBlackFigures(position, pawnZone & position.FiguresWithBits(BLACK, PAWN)) >= 3) {
      const TBitboard officersNear = BlackKingBox(position, 1) & position.FiguresOf(BLACK) &
                                     ~position.FiguresWithBits(BLACK, PAWN) & ~SquareBit(king);
      if (CountProtectedBlackFigures(position, officersNear) >= 1 && officers >= 2) {
        for (TBitboard queens = WhiteQueens(position); queens;)
          if (position.TestBlackKingSquaresBehindFigure(PopLowestSquare(queens))) return 1;
        return 2;
      }
    }
  }

  if (flights <= 1 && a <= b && officers >= 4 && !HasBlackQueenOpenRun(position) &&
      CountFiguresBesidesKings(counts) >= flights + 20)
    return 1;
  if (position.BlackKingEdgeDistance() != 0 || officers <= 1) return 0;
  if (CountBlackFiguresNearKing(position, 1) >= 3 && CountBlackFiguresNearKing(position, 2) >= 7) return 1;

  const TBitboard blackPawns = position.FiguresWithBits(BLACK, PAWN);
  TSquareSet blackGuards{};
  if (position.ScoreWhitePressureOnBlackKingZone() >= 5 && (BlackKingBox(position, 1) & blackPawns) &&
      CountSquares(BlackKingBox(position, 2) & blackPawns) >= 2 && officers + CountOfficers(counts, BLACK) >= 9 &&
      CountHeavyFigures(counts, WHITE) + CountHeavyFigures(counts, BLACK) >= 5 &&
      position.CountWhiteNonPawnFiguresControllingBlackKingZone<King>() >= 3 &&
      position.CollectBlackFiguresControllingBlackKingZone(blackGuards) >= 3 && !position.HasWhiteSafeMove())
    return 3;

  // Black's queen and officers at large against a white king on the queen's
  // side, a white pawn on the seventh and Black's pawns still at home: only
  // the strongest forced-mate levels see through it.
  const int whiteKing = position.m_WhiteKing.Square();
  if (FileOf(whiteKing) > 5 || RankOf(whiteKing) > 5 || !counts[FC_BLACK_QUEENS] || CountOfficers(counts, BLACK) < 5 ||
      officers > 3 || CountSquares(blackPawns & RankSquares(1)) < 2 ||
      !(position.FiguresWithBits(WHITE, PAWN) & RankSquares(6)))
    return 0;
  return position.HasBlackFigureSafeMove(TChessboard::ALL_FIGURES) && !position.HasWhiteSafeMove() ? 0x302 : 0;
}

uint16_t ScreenRookAttackForForcedMate(TChessboard& position, int a, int b, uint8_t flights) {
  const uint8_t* counts = position.m_aFigureCounts;
  if (counts[FC_WHITE_ROOKS] != 2) return 0;
  const int minors = CountMinorFigures(counts, WHITE);
  if (minors >= 3 && position.CountWhiteNonPawnFiguresNextToBlackKing() <= 2) return 1;
  if (minors >= 2 && position.DoesWhiteRookConfineBlackKing()) {
    TSquareSet controllers{};
    const int held = position.CollectWhiteFiguresControllingBlackKingZone(controllers);
    int checking = 0;
    for (TBitboard others = position.FiguresOf(WHITE) & ~SquareBit(position.m_WhiteKing.Square()); others;) {
      const int square = PopLowestSquare(others);
      if (!controllers.Contains(TSquare(square)) && position.CanWhiteFigureGiveCheck(square)) ++checking;
    }
    if (checking + held + (KingDistance(position) == 3) > 2) return b < 2 * a - 2 ? 1 : 2;
  }
  if (flights != 0 || !counts[FC_BLACK_QUEENS] || CountHeavyFigures(counts, BLACK) < 2) return 0;
  return CountBlackFiguresNearKing(position, 1) >= 5 && minors >= 2 ? 1 : 0;
}

}  // namespace
