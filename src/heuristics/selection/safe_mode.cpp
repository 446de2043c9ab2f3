// The safe-mode decision of the special-heuristics selection: whether a
// problem is solved with its safe-mode byte set, the pruning passes then
// judging doubtful positions as the exact pass does. An ordered list of
// material, mobility and pattern rules; most end the decision by setting safe
// mode, a few refuse it, and one adjusts the blocked-figure list on the way.
// The selection runs before the pass threads start, so the byte is written
// while no other thread reads it.

#include <algorithm>

#include "board/chessboard.h"
#include "board/record/figure_guards.h"
#include "board/record/material_counts.h"
#include "board/record/search_data.h"
#include "board/squares/geometry.h"
#include "platform/scoped_value.h"
#include "problems/problem.h"

namespace {

// Steps of the safe-mode decision (safe_mode.cpp).
struct TSafeModeMobility {
  // The counts are kept apart from the square lists, and later steps read sometimes one and
  // sometimes the other, so whoever takes a figure off a list must lower its count as well.
  uint8_t m_nBlack = 0;  // a: black figures with a safe move
  uint8_t m_nWhite = 0;  // m: white figures with a safe move
  TSquareSet m_Black{};
  TSquareList64 m_White{};
};

// These helpers are declared ahead because DecideSafeMode, a class member, stands between the two
// halves of the unnamed namespace. The ones that take a non-const position may play into child
// slots or edit the heuristics.
bool DecideSafeModeByRules(TChessboard& position, const TChessboard::THeuristicAnalysisMap* pMap);
bool DecideSafeModeByKeyFigure(TChessboard& position);
bool IsConfinementWorthAnalysing(const TChessboard& position, const TSafeModeMobility& mobility);
bool AnalyseConfinementForSafeMode(TChessboard& position, const TSafeModeMobility& mobility);
bool DecideSafeModeWhenBehindInMaterial(TChessboard& position, const TSafeModeMobility& mobility,
                                        const TChessboard::THeuristicAnalysisMap* pMap);
int8_t DecideSafeModeWithFewMobileFigures(TChessboard& position, const TSafeModeMobility& mobility);
bool DecideSafeModeByPatterns(TChessboard& position, const TSafeModeMobility& mobility);
bool IsSafeModeBishopRuleDue(TChessboard& position, const TSafeModeMobility& mobility);
bool DecideSafeModeByBlackBishop(TChessboard& position, const TSafeModeMobility& mobility);
bool DecideSafeModeByLoneKings(TChessboard& position, const TSafeModeMobility& mobility);
bool AreBlackRepliesMatedOrChecking(TChessboard& position);

// These values tell whether this call set the byte, not whether safe mode is in force: a problem
// that already has it set also gets SAFE_MODE_REFUSED.
constexpr uint8_t SAFE_MODE_SET = 1;
constexpr uint8_t SAFE_MODE_REFUSED = 0;

template <int N>
bool HoldsFigure(const TChessboard& position, const TSquareArraySet<N>& squares, TFigureCode code) {
  // The list holds squares only, so the figure is read from the board as it stands now.
  for (int i = 0; i < squares.m_nCount; ++i)
    if (position.m_Board[squares.m_aSquares[i]] == code) return true;
  return false;
}

template <int N>
void RemoveSquare(TSquareArraySet<N>& squares, TSquare square) {
  // Closes the gap by shifting the tail down one place, so the order of the rest is kept. A square
  // that is not in the list changes nothing, which is why callers test Contains before they lower
  // their own count.
  auto* end = squares.m_aSquares + squares.m_nCount;
  auto* found = std::find(squares.m_aSquares, end, square);
  if (found == end) return;
  std::copy(found + 1, end, found);
  --squares.m_nCount;
}

bool IsOnPositionDLFUList(const TChessboard& position, TSquare square) {
  // Searches the position's whole array, not just the first m_nDLFUSquares entries.
  return std::find(std::begin(position.m_aDLFUSquares), std::end(position.m_aDLFUSquares), square) !=
         std::end(position.m_aDLFUSquares);
}

TSquare FirstOfficerSquare(const TChessboard& position, uint8_t colour) {
  // Goes upwards from square 0 and takes the first figure of the colour that is neither king nor
  // pawn. The caller indexes the board with the result, so it must first know that such a figure
  // exists.
  for (int square = 0; square < 64; ++square) {
    const TFigureCode code = position.m_Board[square];
    if ((code & colour) && code != (colour | KING) && code != (colour | PAWN)) return TSquare(square);
  }
  return NO_SQUARE;
}

// Sea-snake branch: a black pawn that can only push, with two black pawns
// stacked above it, keeps Black supplied with tempo moves.
bool HasBlackPawnWithTempoReserve(const TChessboard& position) {
  // Ranks two to seven suffice for a pawn and keep square - 8 on the board. With black pawns on
  // d5, d6 and d7, d4 empty and no white figure on c4 or e4, square 35 passes and squares 43 and
  // 51 bring the count to 2.
  for (int square = 8; square < 56; ++square) {
    if (position.m_Board[square] != BLACK_PAWN || position.m_Board[square - 8] != EMPTY) continue;
    const int file = FileOf(square);
    // A pawn that could capture is not limited to pushing. The file tests stop the diagonal from
    // wrapping round the board: from a3, square 16 - 9 would be h1.
    if ((file > 0 && IsWhite(position.m_Board[square - 9])) || (file < 7 && IsWhite(position.m_Board[square - 7])))
      continue;
    int above = 0;
    for (int higher = square + 8; RankOf(higher) <= 6; higher += 8) {
      // A white pawn cuts off the black pawns above it; other figures on the file are passed over
      // without being counted.
      if (position.m_Board[higher] == WHITE_PAWN) break;
      above += position.m_Board[higher] == BLACK_PAWN;
    }
    if (above >= 2) return true;
  }
  return false;
}

// The squares next to the black king one line inside the edge it stands on
// (both edges for a king in the corner).
bool IsInsideEdgeNeighbour(int king, int square) {
  // Adjacency is not tested here, so the caller must pass a neighbour of the king. For a king on
  // e8 the squares d7, e7 and f7 qualify, while d8 and f8 do not; for a king on h8 all three
  // neighbours do.
  const auto inside = [](int line) { return line == 1 || line == 6; };
  return (IsEdgeLine(FileOf(king)) && inside(FileOf(square))) || (IsEdgeLine(RankOf(king)) && inside(RankOf(square)));
}

}  // namespace

uint8_t TChessboard::DecideSafeMode(uint8_t flag, const THeuristicAnalysisMap* pMap) {
  if (m_pProblem->m_bSafeMode || m_nMoves < 13) return SAFE_MODE_REFUSED;
  const TSearchData& data = *m_pSearchData;
  // The condition groups as (sea snake or flag), then the choice. In the sea-snake case the
  // ordinary rules are not consulted at all, and safe mode is set unless the mode is nonzero or
  // Black has the tempo reserve. Both branches yield a refusal, hence the negation of the rules'
  // answer.
  const bool bRefused = (m_SpecialHeuristics & SH_SEASNAKE) || flag
                            ? data.m_nSeaSnakeMode != 0 || HasBlackPawnWithTempoReserve(*this)
                            : !DecideSafeModeByRules(*this, pMap);
  if (bRefused) return SAFE_MODE_REFUSED;
  m_pProblem->m_bSafeMode = 1;
  return SAFE_MODE_SET;
}

namespace {

bool DecideSafeModeByRules(TChessboard& position, const TChessboard::THeuristicAnalysisMap* pMap) {
  const uint8_t* counts = position.m_aFigureCounts;
  const int white = CountMaterialPoints(counts, WHITE), black = CountMaterialPoints(counts, BLACK);
  // This refusal has to precede the rules below, since several of them could otherwise set safe
  // mode for a lone white pawn.
  if (counts[FC_WHITE_PAWNS] == 1 && CountOfficers(counts, WHITE) == 0) return false;
  if (position.m_SpecialHeuristics & SH_SWEEPINGWHITEROOK) return true;
  // The comparison is strict: against a black side of 3 points White needs at least 7.
  if (counts[FC_BLACK_PAWNS] == 0 && CountOfficers(counts, BLACK) == 1 && white > 2 * black) return true;
  // With the white king in check the mobility rules are skipped and the key-figure rule decides
  // alone.
  if (position.m_WhiteKingChecker != CHECKER_NONE) return DecideSafeModeByKeyFigure(position);
  // One officer on each side, neither of them heavy and the two of different kinds. The counts
  // come first so that both calls of FirstOfficerSquare find a figure.
  if (CountOfficers(counts, WHITE) == 1 && CountOfficers(counts, BLACK) == 1 &&
      CountHeavyFigures(counts, WHITE) + CountHeavyFigures(counts, BLACK) == 0 &&
      KindOf(position.m_Board[FirstOfficerSquare(position, WHITE)]) !=
          KindOf(position.m_Board[FirstOfficerSquare(position, BLACK)]))
    return true;

  // The mobility is measured once and then edited by the steps below, so their order matters: the
  // confinement test and the listed-figure refusal see the full lists, the later steps see the
  // reduced ones.
  TSafeModeMobility mobility;
  mobility.m_nBlack = position.CountBlackFiguresWithSafeMoveIntoSet(0, mobility.m_Black);
  mobility.m_nWhite = position.CountWhiteFiguresWithSafeMove(&mobility.m_White);
  if (IsConfinementWorthAnalysing(position, mobility) && AnalyseConfinementForSafeMode(position, mobility)) return true;
  const TSquare blackFigure = mobility.m_Black.m_nCount ? mobility.m_Black.m_aSquares[0] : NO_SQUARE;
  const bool bListed = position.m_SpecialHeuristics & SH_DONTLETFIGUREUNBLOCK;
  // The one mobile black figure is already being held and White still has a mobile pawn, so safe
  // mode is refused before any later rule can set it.
  if (mobility.m_nBlack == 1 && bListed && IsOnPositionDLFUList(position, blackFigure) &&
      HoldsFigure(position, mobility.m_White, WHITE_PAWN))
    return false;
  const TSquare keyFigure = position.m_pSearchData->m_sqKeyWhiteFigure;
  // From here on the key white figure does not count as a mobile one, neither in the list nor in
  // the number.
  if ((position.m_SpecialHeuristics & SH_KEYWHITEFIGURE) && mobility.m_White.Contains(keyFigure)) {
    RemoveSquare(mobility.m_White, keyFigure);
    --mobility.m_nWhite;
  }
  // Besides deciding, this call may extend the blocked-figure list or switch the king heuristics,
  // and those changes stay in force for the steps below even when it returns false.
  if (white < black && DecideSafeModeWhenBehindInMaterial(position, mobility, pMap)) return true;
  const TSquare king = TSquare(position.m_BlackKing.Square());
  // A king with a single flight is not counted as mobile. If Black has only that king and one
  // other mobile figure, the count drops from 2 to 1 and the step for few mobile figures becomes
  // reachable.
  if (position.IsBlackKingLimitedToOneFlightSquare() && mobility.m_nBlack > 0 && mobility.m_Black.Contains(king)) {
    RemoveSquare(mobility.m_Black, king);
    --mobility.m_nBlack;
  }
  if (mobility.m_nBlack <= 1 && mobility.m_nWhite <= 2) {
    const int8_t verdict = DecideSafeModeWithFewMobileFigures(position, mobility);
    // A verdict of -1 leaves the question open, and the patterns and the key-figure rule are still
    // tried.
    if (verdict >= 0) return verdict != 0;
  }
  if (DecideSafeModeByPatterns(position, mobility)) return true;
  return DecideSafeModeByKeyFigure(position);
}

bool IsConfinementWorthAnalysing(const TChessboard& position, const TSafeModeMobility& mobility) {
  // The test of m_nCount protects the access to element 0 on the next line.
  if (mobility.m_nBlack != 1 || mobility.m_nWhite == 0 || mobility.m_Black.m_nCount == 0) return false;
  const TFigureCode confined = position.m_Board[mobility.m_Black.m_aSquares[0]];
  // The white king must be among the mobile figures and no pawn may be; the confined figure must
  // be a black officer.
  return mobility.m_White.Contains(TSquare(position.m_WhiteKing.Square())) && confined != BLACK_KING &&
         confined != BLACK_PAWN && !HoldsFigure(position, mobility.m_White, WHITE_PAWN);
}

bool AnalyseConfinementForSafeMode(TChessboard& position, const TSafeModeMobility& mobility) {
  // Everything below edits the caller's own position, so the restorer has to be in place before
  // the first change.
  TChessboardRestorer restorer(&position);
  position.m_SpecialHeuristics &= ~SH_DONTLETFIGUREUNBLOCK;
  // The parameters are computed again because the heuristics word has just changed; doing it
  // before the bit is cleared would leave the two out of step.
  position.m_HeurParams = position.ComputeHeurParams();
  TSquare kingSquare = NO_SQUARE;
  // The king is relocated only when m_nMoves is odd and the kings are at most two apart; otherwise
  // kingSquare stays NO_SQUARE and the analysis runs with the king where it stands.
  if ((position.m_nMoves & 1) && ::KingDistance(position) <= 2)
    kingSquare = position.FindWhiteKingSquareForConfinement();
  if (kingSquare != NO_SQUARE) {
    const TSquare from = TSquare(position.m_WhiteKing.Square());
    // The old square is emptied first, so that the king survives even if the new square is the
    // same one. The board and m_WhiteKing must both be changed, or attack tests would disagree
    // with the king's stored place.
    position.SetSquare(from, EMPTY);
    position.SetSquare(kingSquare, WHITE_KING);
    position.m_WhiteKing = {int8_t(FileOf(kingSquare)), int8_t(RankOf(kingSquare))};
  }
  TChessboard::TConfinementRecord record;
  // Matters only after a relocation: if the black king is then attacked, the record is left in its
  // default state instead of being prepared for the confined figure.
  const bool bKingChecks = kingSquare != NO_SQUARE &&
                           position.IsSquareAttackedByWhite(position.m_BlackKing.m_File, position.m_BlackKing.m_Rank);
  if (!bKingChecks) position.PrepareConfinementRecord(record, mobility.m_Black.m_aSquares[0]);
  // A positive first-square test clears both leading squares of the record before the analysis
  // reads them.
  if (position.TestConfinementFirstSquare(record)) record.m_aSquares[0] = record.m_aSquares[1] = NO_SQUARE;
  return position.AnalyseConfinement(record);
}

bool DecideSafeModeWhenBehindInMaterial(TChessboard& position, const TSafeModeMobility& mobility,
                                        const TChessboard::THeuristicAnalysisMap* pMap) {
  TSearchData& data = *position.m_pSearchData;
  const bool bListed = position.m_SpecialHeuristics & SH_DONTLETFIGUREUNBLOCK;
  const TSquare figure = mobility.m_Black.m_nCount ? mobility.m_Black.m_aSquares[0] : NO_SQUARE;
  // The lone mobile black figure joins the blocked-figure list if the heuristic is already on,
  // there is room among eight entries, and the figure is neither the king nor listed. A pawn is
  // admitted only if pawns already are, or at the root. The mobility search comes last, so it runs
  // only for a figure that could be listed.
  if (mobility.m_nBlack == 1 && bListed && data.m_nDLFUSquares < 8 && figure != NO_SQUARE &&
      figure != position.m_BlackKing.Square() && !IsOnPositionDLFUList(position, figure) &&
      (position.m_Board[figure] != BLACK_PAWN || data.m_bDLFUAdmitsPawnFigures ||
       position.m_nMoves == position.m_nRootMoves) &&
      position.FindLeastBlackMobilityAfterQuietWhiteMove() == 0) {
    // The old count is the new index: with three squares listed, entry is 3 and the count becomes
    // 4. The count must be raised before CheckDontLetFigureUnblockSquare, which rejects an index
    // not below it and compares the position's copy with the one in the search data.
    const uint8_t entry = data.m_nDLFUSquares++;
    position.m_aDLFUSquares[entry] = data.m_aDLFUSquares[entry] = data.m_aDLFUOriginSquares[entry] = figure;
    if (position.m_Board[figure] == BLACK_PAWN) data.m_bDLFUAdmitsPawnFigures = 1;
    if (pMap && !position.CheckDontLetFigureUnblockSquare(entry, pMap)) {
      // The listed figure cannot be held: keep the king on the edge instead.
      position.m_SpecialHeuristics &= ~(SH_ASSERTBLACKKINGSURROUNDED | SH_KEEPKINGWITHINEXTEDGE);
      // The three king heuristics exclude one another, so the other two bits are cleared before
      // this one is set. The new list entry itself is kept.
      position.m_SpecialHeuristics |= SH_KEEPKINGONTHEEDGE;
      data.m_bKeepKingStrict = data.m_bKeepKingAllowExceptions = 1;
    }
  }
  const uint8_t* counts = position.m_aFigureCounts;
  // Safe mode follows only without the blocked-figure heuristic, so a call that extended the list
  // returns false here. With White at 5 points Black needs at least 20, and six mobile figures
  // besides.
  return !bListed && CountMaterialPoints(counts, BLACK) >= 4 * CountMaterialPoints(counts, WHITE) &&
         mobility.m_nBlack >= 6 && CountOfficers(counts, WHITE) == 1;
}

// Step 11 of the decision: 1 set, 0 refused, -1 go on with the patterns.
int8_t DecideSafeModeWithFewMobileFigures(TChessboard& position, const TSafeModeMobility& mobility) {
  // A bias of zero or more settles the matter at once; everything below is for a negative bias.
  if (position.m_pSearchData->m_chSafeModeBias >= 0) return 1;
  const bool bListed = position.m_SpecialHeuristics & SH_DONTLETFIGUREUNBLOCK;
  if (mobility.m_Black.m_nCount == 1 && bListed && IsOnPositionDLFUList(position, mobility.m_Black.m_aSquares[0])) {
    if (mobility.m_White.m_nCount <= 1) return 1;
    if (mobility.m_White.m_nCount == 2)
      for (int i = 0; i < 2; ++i) {
        const TSquare square = mobility.m_White.m_aSquares[i];
        // The mask accepts a code that has the white bit and all bits of ROOK, whatever else is
        // set, while the bishop is compared as a whole. If neither of the two figures pins
        // anything, the decision goes on below.
        if ((position.m_Board[square] & (WHITE | ROOK)) == (WHITE | ROOK) || position.m_Board[square] == WHITE_BISHOP)
          if (position.FindBlackFigurePinnedByWhiteFigure(square) != 0) return 1;
      }
  }
  bool bBishopRule = false;
  // Without a mobile white queen or rook, the bishop rule applies outright when the white king is
  // not mobile; when it is, IsSafeModeBishopRuleDue decides. An empty white list therefore reaches
  // the bishop rule, which sets safe mode.
  if (!HoldsFigure(position, mobility.m_White, WHITE_QUEEN) && !HoldsFigure(position, mobility.m_White, WHITE_ROOK)) {
    bBishopRule = mobility.m_White.Contains(TSquare(position.m_WhiteKing.Square()))
                      ? IsSafeModeBishopRuleDue(position, mobility)
                      : true;
  }
  if (bBishopRule) return DecideSafeModeByBlackBishop(position, mobility) ? 1 : -1;
  // With a queen or rook on the list this gives -1, because the lone-kings rule demands that the
  // king be the only mobile white figure.
  return DecideSafeModeByLoneKings(position, mobility) ? 1 : -1;
}

bool IsSafeModeBishopRuleDue(TChessboard& position, const TSafeModeMobility& mobility) {
  // First case: at least two mobile white figures, kings exactly two apart and a black king
  // without a flight.
  if (mobility.m_White.m_nCount >= 2 && ::KingDistance(position) == 2 &&
      !position.HasBlackKingFlightSquareFrom(position.m_BlackKing.m_File, position.m_BlackKing.m_Rank))
    return true;
  int whiteAround = 0;
  // Second case: six or more figures crowd the black king, counted from both colours, and the only
  // officers are a black bishop and a white knight.
  for (int square = 0; square < 64; ++square)
    whiteAround += IsWhite(position.m_Board[square]) && SquareDistance(square, position.m_BlackKing.Square()) <= 1;
  const uint8_t* counts = position.m_aFigureCounts;
  return whiteAround + position.CountBlackFiguresAroundBlackKing() >= 6 && counts[FC_BLACK_BISHOPS] == 1 &&
         CountOfficers(counts, BLACK) == 1 && counts[FC_WHITE_KNIGHTS] == 1 && CountOfficers(counts, WHITE) == 1;
}

// Step 11.5: a black bishop that a white bishop can neither shut in nor
// deprive the king of its last flights.
bool DecideSafeModeByBlackBishop(TChessboard& position, const TSafeModeMobility& mobility) {
  const TSquareList64& white = mobility.m_White;
  // Safe mode is the default here: it is set when the black figure is no bishop, when White has no
  // mobile bishop or nothing else mobile, or when pawns already shut the black bishop in. The
  // empty-list test must stay first, as element 0 is read right after it.
  if (mobility.m_Black.m_nCount == 0 || position.m_Board[mobility.m_Black.m_aSquares[0]] != BLACK_BISHOP ||
      white.m_nCount == 0 || !HoldsFigure(position, white, WHITE_BISHOP) || white.m_nCount == 1 ||
      position.IsBlackBishopConfinedByWhitePawns(mobility.m_Black.m_aSquares[0], nullptr))
    return true;
  // HoldsFigure has just found a white bishop on the list, so the search cannot run off the end.
  // Only the first one is tried.
  const TSquare* bishop = std::find_if(white.m_aSquares, white.m_aSquares + white.m_nCount,
                                       [&](TSquare s) { return position.m_Board[s] == WHITE_BISHOP; });
  TMove moves[MAX_SIDE_MOVES];
  const uint8_t count = position.GenerateWhiteFigureMoves(*bishop, moves);
  for (uint8_t i = 0; i < count; ++i) {
    // Each move starts from a fresh copy, so the caller's position is not changed by the trial.
    TChessboard& child = CopyToChildSlot(position);
    if (child.MakeWhiteMove(moves[i]) == MM_MADE &&
        !child.HasBlackKingFlightSquareFrom(child.m_BlackKing.m_File, child.m_BlackKing.m_Rank))
      return DecideSafeModeByLoneKings(position, mobility);
  }
  return true;
}

// Step 11.6: only the kings can move, the black king has one flight, and
// both sides keep three officers or more.
bool DecideSafeModeByLoneKings(TChessboard& position, const TSafeModeMobility& mobility) {
  if (mobility.m_White.m_nCount != 1 || mobility.m_White.m_aSquares[0] != position.m_WhiteKing.Square() ||
      mobility.m_Black.m_nCount != 1 || mobility.m_Black.m_aSquares[0] != position.m_BlackKing.Square())
    return false;
  uint8_t flights;
  {
    // With the king off the board it no longer blocks lines: a rook on e1 checking a king on e5
    // then also covers e6. The inner block ends this state before the position is used further.
    TEmptiedSquare king(position, position.m_BlackKing.Square());
    flights = position.CountBlackKingFlightSquares();
  }
  return flights == 1 && CountOfficers(position.m_aFigureCounts, WHITE) >= 3 &&
         CountOfficers(position.m_aFigureCounts, BLACK) >= 3;
}

bool DecideSafeModeByPatterns(TChessboard& position, const TSafeModeMobility& mobility) {
  const uint8_t* counts = position.m_aFigureCounts;
  const TSearchData& data = *position.m_pSearchData;
  const bool bKingOnEdge = position.BlackKingEdgeDistance() == 0;
  const bool bKingHasFlight =
      position.HasBlackKingFlightSquareFrom(position.m_BlackKing.m_File, position.m_BlackKing.m_Rank);
  // First pattern: a black king on the edge without a flight, facing at most two minor and no
  // heavy white figures, at least one non-pawn figure controlling its zone, and the edge-minor
  // limit still below its bound.
  if (bKingOnEdge && CountMinorFigures(counts, WHITE) <= 2 && CountHeavyFigures(counts, WHITE) == 0 &&
      data.m_shEdgeMinorLimit < data.m_shEdgeMinorBound && !bKingHasFlight &&
      position.CountWhiteNonPawnFiguresControllingBlackKingZone<NoKing>() != 0)
    return true;
  if (mobility.m_nBlack == 1 && mobility.m_Black.Contains(TSquare(position.m_BlackKing.Square()))) {
    // A working copy, because both calls below write to the set they are given. The pattern looks
    // for a king that is the one safely mobile figure, while more than one black figure could move
    // legally if White passed.
    TSquareSet black = mobility.m_Black;
    const bool bOneSafe = position.CountBlackFiguresWithAnySafeMove(0, black) == 1;
    if (bOneSafe && position.CollectBlackFiguresWithLegalMoveAfterWhitePass(&black) > 1 &&
        CountOfficers(counts, WHITE) <= 2) {
      uint8_t flights;
      {
        TEmptiedSquare king(position, position.m_BlackKing.Square());
        flights = position.CountBlackKingFlightSquares();
      }
      // The single-queen mate is tried last, only for a position that meets all the other
      // conditions; its success prevents this pattern from setting safe mode.
      if (flights == 1 && !position.TrySetSingleQueenMate()) return true;
    }
  }
  if (data.m_nDLFUSquares >= 7 && data.m_nDLFUStrictness >= 7 && CountHeavyFigures(counts, WHITE) >= 2) return true;
  // The mate search plays out moves for both sides, so it is left to the end and to kings that
  // still have a flight.
  return bKingHasFlight && position.HasWhiteMateInTwoMoves();
}

bool DecideSafeModeByKeyFigure(TChessboard& position) {
  if (!(position.m_SpecialHeuristics & SH_KEYWHITEFIGURE)) return false;
  // Exactly one mobile black figure is required, or exactly two when the white king is in check.
  if (position.CountMobileBlackFigures(false) != (position.m_WhiteKingChecker != CHECKER_NONE ? 2 : 1)) return false;
  TSquareList64 useful;
  int count = position.CountWhiteFiguresWithUsefulMove(&useful);
  const TSearchData& data = *position.m_pSearchData;
  const TSquare first = data.m_sqKeyWhiteFigure, second = data.m_sqKeyPinnedFigure;
  if (useful.Contains(first)) {
    RemoveSquare(useful, first);
    --count;
  }
  // Besides the key figure at most one white figure has a useful move, which is enough. With more,
  // only the rook pattern below can still set safe mode.
  if (count <= 1) return true;
  const auto isEdgeKeySquare = [](TSquare square) {
    // Squares 0 to 7 and 56 to 63 are the outer ranks; 8 (a2) and 55 (h7) lie on edge files
    // anyway, so the test accepts exactly the edge squares.
    return square <= 8 || square >= 55 || IsEdgeLine(FileOf(square));
  };
  const int king = position.m_BlackKing.Square();
  // Zero means that the king is in line with the key figures: on their file if they share one,
  // otherwise on the first one's rank. With a8, d8 and a king on h8 the files differ and the ranks
  // give 7 - 7 = 0.
  const int line = FileOf(first) == FileOf(second) ? FileOf(king) - FileOf(first) : RankOf(king) - RankOf(first);
  if (!(position.m_SpecialHeuristics & SH_KEEPKINGONTHEEDGE) || position.BlackKingEdgeDistance() != 0 ||
      (first & 0xC0) || (second & 0xC0) || position.m_Board[first] != WHITE_ROOK || !isEdgeKeySquare(first) ||
      !isEdgeKeySquare(second) || line != 0)
    return false;
  // Counts the remaining useful figures that attack none of the squares just inside the king's
  // edge; at most one such figure may be left over.
  int holders = 0;
  for (int i = 0; i < useful.m_nCount; ++i) {
    const TSquare q = useful.m_aSquares[i];
    bool bAttacksZ = false;
    for (const auto& step : g_abKingSteps) {
      const int file = position.m_BlackKing.m_File + step[0], rank = position.m_BlackKing.m_Rank + step[1];
      const int z = MakeSquare(file, rank);
      // The on-board test comes first, since MakeSquare has computed z for neighbours beyond the
      // edge too. A figure's own square is left out.
      if (IsOnBoard(file, rank) && z != q && IsInsideEdgeNeighbour(king, z) &&
          position.IsSquareAttackedByFigureAt(z, q))
        bAttacksZ = true;
    }
    holders += !bAttacksZ;
  }
  return holders <= 1;
}

}  // namespace

bool TChessboard::HasWhiteMateInTwoMoves() {
  TMove moves[SIDE_MOVE_LIST_SIZE];
  const uint8_t count = GenerateWhiteMoveList(*this, moves);
  for (uint8_t i = 0; i < count; ++i) {
    TChessboard& child = CopyToChildSlot(*this);
    if (child.MakeWhiteMove(moves[i]) != MM_MADE) continue;
    // One first move is enough, and moves that cannot be made are skipped. Since checking replies
    // are let through untested, a true result is weaker than a proven mate in two.
    if (AreBlackRepliesMatedOrChecking(child)) return true;
  }
  return false;
}

namespace {

// Black to move after White's first move: Black is mated, or has legal
// replies none of which escapes; a reply that checks the white king does
// not count as an escape. A stalemate is no mate.
bool AreBlackRepliesMatedOrChecking(TChessboard& position) {
  TMove replies[SIDE_MOVE_LIST_SIZE];
  // The inner call fills the list and returns its length before the filter runs on the same array.
  const uint8_t legal = position.FilterLegalBlackMoves(replies, GenerateBlackReplyList(position, replies));
  if (legal == 0) return position.m_BlackKingChecker != CHECKER_NONE;
  for (auto [reply, move, made] : PlayedBlackReplies(position, legal, replies)) {
    // A reply that cannot be played counts against the mate.
    if (made != MM_MADE) return false;
    if (reply.m_WhiteKingChecker == CHECKER_NONE && !reply.HasWhiteMateInOne()) return false;
  }
  return true;
}

}  // namespace

bool TChessboard::IsBlackBishopConfinedByWhitePawns(int square, TSquareList64* pVisited) {
  TSquareList64 fresh;
  // The outermost call starts with its own list and the recursion shares it. Because visited
  // squares are not explored again, the walk ends after at most 64 squares.
  TSquareList64& visited = pVisited ? *pVisited : fresh;
  visited.AddUnique(TSquare(square));
  const auto heldByPawn = [&](int s) { return IsSquareAttackedByUnpinnedWhitePawn(FileOf(s), RankOf(s)); };
  const auto isWhiteOfficer = [&](int s) { return IsWhite(m_Board[s]) && KindOf(m_Board[s]) != KING && KindOf(m_Board[s]) != PAWN; };
  for (int fileStep : {-1, +1})
    for (int rankStep : {-1, +1}) {
      const int file = FileOf(square) + fileStep, rank = RankOf(square) + rankStep;
      const int d = MakeSquare(file, rank);
      // The edge, a black figure or a square already seen closes this direction.
      if (!IsOnBoard(file, rank) || IsBlack(m_Board[d]) || visited.Contains(TSquare(d))) continue;
      visited.AddUnique(TSquare(d));
      // Any white officer within reach breaks the confinement, even one guarded by a pawn, so this
      // test precedes the guard test.
      if (isWhiteOfficer(d)) return false;
      // A guarded pawn or king blocks the diagonal. For a bishop on a8 with white pawns on b7 and
      // an unpinned one on c6, b7 is guarded, the other three directions leave the board, and the
      // answer is true.
      if (m_Board[d] != EMPTY && heldByPawn(d)) continue;
      for (int f = file + fileStep, r = rank + rankStep; IsOnBoard(f, r); f += fileStep, r += rankStep) {
        const int next = MakeSquare(f, r);
        if (IsBlack(m_Board[next])) break;
        visited.AddUnique(TSquare(next));
        // Beyond the neighbouring square the rule is stricter: one square without a pawn guard
        // ends the confinement at once.
        if (isWhiteOfficer(next) || !heldByPawn(next)) return false;
        if (m_Board[next] != EMPTY) break;
      }
      // A guarded neighbour needs no further look. An unguarded one could be occupied by the
      // bishop, so its own diagonal neighbours are explored in turn, and one escape anywhere makes
      // the whole answer false.
      if (heldByPawn(d)) continue;
      for (int nextFile : {file - 1, file + 1})
        for (int nextRank : {rank - 1, rank + 1}) {
          const int next = MakeSquare(nextFile, nextRank);
          if (!IsOnBoard(nextFile, nextRank) || IsBlack(m_Board[next]) || visited.Contains(TSquare(next))) continue;
          if (!IsBlackBishopConfinedByWhitePawns(next, &visited)) return false;
        }
    }
  return true;
}

// No analysis map is built yet, so the entry is judged by the board alone.
bool TChessboard::CheckDontLetFigureUnblockSquare(uint8_t index, const THeuristicAnalysisMap*) {
  const TSearchData& data = *m_pSearchData;
  // The index must be valid both for the entries in use and for the position's array, which is
  // read on the next lines.
  if (index >= data.m_nDLFUSquares || index >= std::size(m_aDLFUSquares)) return false;
  const TSquare square = data.m_aDLFUSquares[index];
  // The entry holds only while both copies of the list agree and a black figure still stands on
  // the square; the range test guards the board access.
  if (square >= 64 || m_aDLFUSquares[index] != square || !IsBlack(m_Board[square])) return false;
  return IsBlackFigureBoxedIn(square, {.kingCounts = true, .confinement = true});
}
