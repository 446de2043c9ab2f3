// Threat tests of the defence screening: a black figure pinned on a rank, what
// a black figure attacks (white figures near its king, white officers), the
// white capture that would loosen White's grip on the black king, and the
// highest threat over the black figures the screening keeps an eye on.

#include <algorithm>

#include "board/chessboard.h"
#include "board/record/figure_guards.h"
#include "board/record/material_counts.h"
#include "board/squares/geometry.h"

namespace {

// Threat levels by kind of the threatened figure, and the graded scale.
constexpr uint8_t ThreatLevel(uint8_t kind) {
  switch (kind) {
    case PAWN:
      return 1;
    case BISHOP:
    case KNIGHT:
      return 2;
    case ROOK:
      return 3;
    case QUEEN:
      return 4;
    case KING:
      return 5;
    default:
      return 0;
  }
}
constexpr uint8_t g_abGradedThreat[6] = {0, 2, 6, 10, 18, 19};

uint8_t ThreatScore(uint8_t level, bool bGraded) { return bGraded ? g_abGradedThreat[level] : uint8_t(4 * level); }

// The squares within two king steps of the square.
TBitboard NearSquares(int square) {
  TBitboard near = 0;
  for (int file = std::max(0, FileOf(square) - 2); file <= std::min(7, FileOf(square) + 2); ++file)
    for (int rank = std::max(0, RankOf(square) - 2); rank <= std::min(7, RankOf(square) + 2); ++rank)
      near |= SquareBit(MakeSquare(file, rank));
  return near;
}

}  // namespace

// A black figure pinned on a rank.

uint8_t TChessboard::FindPinnedBlackFigureOnRank(int square) {
  const int kingFile = m_BlackKing.m_File, king = m_BlackKing.Square();
  if (FileOf(square) == kingFile) return 0;
  const TSquare first = FirstFigureOnRay(FileOf(square), RankOf(square), Sign(kingFile - FileOf(square)), 0);
  if (first == NO_SQUARE || !IsBlack(m_Board[first]) || first == king) return 0;
  // Only a pin across the rank counts: along the king's file or a diagonal.
  if (RankOf(first) == m_BlackKing.m_Rank || !(FileOf(first) == kingFile || ShareDiagonal(first, king))) return 0;
  return WouldVacatingSquareExposeBlackKing(FileOf(first), RankOf(first)) ? first : 0;
}

// What a black figure attacks.

namespace {

// Steps of the threat tests: the squares a black
// figure bears on through white figures, and one listed figure's threat.
TBitboard SquaresBlackFigureBearsOn(const TChessboard& position, int square) {
  const TFigureCode figure = position.m_Board[square];
  switch (KindOf(figure)) {
    case PAWN:
      return g_abbPawnAttacks[1][square];
    case KNIGHT:
      return g_abbKnightAttacks[square];
    case BISHOP:
    case ROOK:
    case QUEEN:
      break;
    default:
      return 0;
  }
  // White figures on a line do not stop it; the first black figure does.
  const TBitboard blackFigures = position.m_abbCodeBit[7];
  TBitboard reached = 0;
  for (const auto& direction : g_abQueenDirections) {
    const bool diagonal = direction[0] && direction[1];
    if (!(KindOf(figure) & (diagonal ? BISHOP : ROOK))) continue;
    TBitboard ray = RayMask(square, direction[0], direction[1]);
    const TSquare stop = FirstOccupiedOnRay(blackFigures, square, direction[0], direction[1]);
    if (stop != NO_SQUARE) ray &= ~(RayMask(stop, direction[0], direction[1]) | SquareBit(stop));
    reached |= ray;
  }
  return reached;
}

}  // namespace

bool TChessboard::DoesBlackFigureAttackWhiteFigureNearBlackKing(int square) const {
  return SquaresBlackFigureBearsOn(*this, square) & m_abbCodeBit[6] & NearSquares(m_BlackKing.Square());
}

bool TChessboard::DoesBlackFigureAttackWhiteOfficer(int square) const {
  const TBitboard officers = m_abbCodeBit[6] & (m_abbCodeBit[2] | m_abbCodeBit[3] | m_abbCodeBit[4]);
  return SquaresBlackFigureBearsOn(*this, square) & officers;
}

// Safe checking squares of a black figure.

bool TChessboard::TestRaysFromSquare(int square) {
  const int king = m_WhiteKing.Square();
  // Every square the figure reaches along the eight lines up to the first
  // figure (a white one taken), from which it would see the white king.
  TBitboard checks = QueenAttacks(square, m_bbOccupied) & ~m_abbCodeBit[7] & QueenAttacks(king, m_bbOccupied);
  while (checks) {
    const int landing = PopLowestSquare(checks);
    if (IsFigurePinnedForMove<BLACK>(square, landing)) continue;
    if (!CanWhiteTakeOnSquareWithFigureLifted(FileOf(landing), RankOf(landing), square)) return true;
  }
  return false;
}

// A white capture that loosens White's grip on the black king.

bool TChessboard::DoesWhiteCaptureLoosenGripOnBlackKing(int from, int victim) {
  const bool promotes = KindOf(m_Board[from]) == PAWN && (RankOf(victim) == 0 || RankOf(victim) == 7);
  const TMove capture{static_cast<TSquare>(from), static_cast<TSquare>(victim), promotes ? QUEEN : uint8_t(0), 0};
  TSquareSet freed{};
  const int kingFile = m_BlackKing.m_File, kingRank = m_BlackKing.m_Rank;
  for (int file = kingFile - 1; file <= kingFile + 1; ++file)
    for (int rank = kingRank - 1; rank <= kingRank + 1; ++rank) {
      if (!IsOnBoard(file, rank) || (file == kingFile && rank == kingRank)) continue;
      const int square = MakeSquare(file, rank);
      const TFigureCode figure = m_Board[square];
      const bool whiteOfficer = IsWhite(figure) && KindOf(figure) > PAWN && figure != WHITE_KING;
      if (figure != EMPTY && (!whiteOfficer || square == from)) continue;
      if (!IsSquareAttackedByFigureAt(square, from) || IsSquareAttackedByWhiteAfterMove(file, rank, capture)) continue;
      // A white officer beside the king that only the capturer protects is left hanging.
      if (whiteOfficer) return true;
      freed.AddUnique(static_cast<TSquare>(square));
    }
  if (!freed.m_nCount) return false;
  const uint8_t gain = FindWhiteFigureWonByBlackAfterMove(capture).m_nValue;
  return gain && gain >= FigureValue(m_Board[victim]);
}

// The highest threat over the listed black figures.

namespace {

// How one listed figure is judged.
struct TListedFigureTest {
  bool bPawnsOnly = false;  // its list flag: only unpinned white pawns count (or a queen hit by a cheaper figure)
  bool bGraded = false;     // graded scores
};

bool DoesListedFigureCountAsThreatened(TChessboard& position, int square, TListedFigureTest test, uint8_t& floor) {
  const int file = FileOf(square), rank = RankOf(square);
  if (position.m_WhiteKingChecker != CHECKER_NONE) {
    // In check White threatens only what the king can take.
    if (SquareDistance(square, position.m_WhiteKing.Square()) != 1) return false;
    TEmptiedSquare king(position, position.m_WhiteKing.Square());
    uint8_t defender;
    return !position.FindBlackAttackerOfSquare<King, MarkPinned>(file, rank, defender);
  }
  if (test.bPawnsOnly) {
    if (position.IsSquareAttackedByUnpinnedWhitePawn(file, rank)) return true;
    if (position.m_Board[square] != BLACK_QUEEN) return false;
    uint8_t attackers[MAX_SAFE_CAPTURERS];
    const uint8_t count = position.ListWhiteAttackersOfSquare<King, MarkPinned, XRay>(file, rank, attackers);
    for (int i = 0; i < count; ++i)
      if (attackers[i] < 64 && FigureValue(position.m_Board[attackers[i]]) < 6)
        floor = std::max(floor, test.bGraded ? uint8_t(18) : uint8_t(20));
    return false;
  }
  uint8_t attackers[MAX_SAFE_CAPTURERS];
  const uint8_t attackerCount = position.ListWhiteAttackersOfSquare<King, SkipPinned, NoXRay>(file, rank, attackers);
  if (!attackerCount) return false;
  uint8_t defenders[MAX_SAFE_CAPTURERS];
  uint8_t defenderCount;
  const int last = position.m_LastMove.m_To;
  bool lastMoverDefends;
  if (attackerCount == 1) {
    const int attacker = attackers[0];
    bool kingCannotTake = false;
    if (attacker == position.m_WhiteKing.Square()) {
      TEmptiedSquare king(position, attacker);
      kingCannotTake = position.IsSquareAttackedByBlack(file, rank);
    }
    if (!kingCannotTake && position.DoesWhiteCaptureLoosenGripOnBlackKing(attacker, square)) return false;
    TLiftedFigure lifted(position, static_cast<TSquare>(attacker));
    defenderCount = position.ListBlackAttackersOfSquare<King, SkipPinned, XRay>(file, rank, defenders);
    lastMoverDefends = position.IsSquareAttackedByFigureAt(square, last);
  } else {
    defenderCount = position.ListBlackAttackersOfSquare<King, SkipPinned, XRay>(file, rank, defenders);
    lastMoverDefends = position.IsSquareAttackedByFigureAt(square, last);
  }
  // The figure that has just moved defends no longer when White wins it first.
  const int king = position.m_BlackKing.Square();
  if (last != king && last != square && lastMoverDefends && !position.IsFigurePinnedForMove<BLACK>(last, square) &&
      position.CanSideToMoveWinLastMovedFigure()) {
    uint8_t* end = defenders + defenderCount;
    uint8_t* entry = std::find_if(defenders, end, [&](uint8_t defender) { return (defender & 63) == last; });
    if (attackerCount >= 2 && entry != end) std::copy(entry + 1, end, entry);
    if (defenderCount) --defenderCount;
  }
  if (defenderCount == 0) return true;
  if (attackerCount < 2 || defenderCount != 1) return false;
  const int defender = defenders[0] & 63;
  if (defender == king) return true;
  const TSquare cheapest = position.PickLeastValuableFigure(attackerCount, attackers);
  return cheapest != NO_SQUARE && FigureValue(position.m_Board[defender]) > FigureValue(position.m_Board[cheapest]);
}

}  // namespace

uint8_t TChessboard::GetMaxThreatScoreOnListedFigures(int count, const uint8_t* pSquares, const uint8_t* pFlags,
                                                      int extra, bool bGraded) {
  uint8_t result = 0;
  const int heavyFigures = m_aFigureCounts[FC_WHITE_ROOKS] + m_aFigureCounts[FC_BLACK_ROOKS] +
                           m_aFigureCounts[FC_WHITE_QUEENS] + m_aFigureCounts[FC_BLACK_QUEENS] + extra;
  for (int i = 0; i < count; ++i) {
    int square = pSquares[i];
    if (m_LastMove.m_From == square) {
      // The listed figure has just moved: follow it, unless it took as much as it is worth.
      square = m_LastMove.m_To;
      const TFigureCode taken = m_pParent ? m_pParent->m_Board[square] : EMPTY;
      if (taken != EMPTY && FigureValue(taken) >= FigureValue(m_Board[square])) continue;
    }
    if (m_Board[square] == EMPTY) continue;
    uint8_t level = ThreatLevel(KindOf(m_Board[square]));
    // A minor figure with no rook or queen left is worth as much as a rook.
    if (level == 2 && heavyFigures == 0) level = 3;
    if (DoesListedFigureCountAsThreatened(*this, square, {.bPawnsOnly = pFlags[i] != 0, .bGraded = bGraded}, result))
      result = std::max(result, ThreatScore(level, bGraded));
  }
  return result;
}
