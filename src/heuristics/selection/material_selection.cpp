// The special heuristics chosen from the material: the forces of both sides,
// the black king's place and the pawn structure classify the root position,
// and each class switches special heuristics on or off, sets their
// parameters, and returns position-class flags. The few probes at the end
// confirm the edge rule by short searches.

#include <algorithm>
#include <array>

#include "board/chessboard.h"
#include "board/record/figure_guards.h"
#include "board/record/material_counts.h"
#include "board/record/search_data.h"
#include "board/squares/bitboards.h"
#include "board/squares/geometry.h"
#include "heuristics/selection/probe_memo.h"
#include "problems/problem.h"

namespace {

// Plies at the root above which the edge rule is confirmed by probes.
constexpr uint16_t EDGE_CONFIRMATION_ROOT_PLIES = 23;
// Plies from which the promotion race and the king rules are judged.
constexpr uint16_t LONG_PROBLEM_PLIES = 11;

// The counts of one side's forces, with the white queen discounted when it
// is trapped (and, in the trade case, one black officer and one more figure
// with it).
struct TMaterialCounts {
  // Counts of figures on the board, never reduced; only the effective counts below give up a
  // trapped queen.
  int wQ, wR, wB, wN, wP, bQ, bR, bB, bN, bP;
  int W, B, T;       // officers of each side, all figures with both kings
  // We and wQe drop by one for a trapped queen, Te by one or two, Be by one in the trade case
  // alone.
  int wQe, We, Te, Be;  // the effective counts
  int Mw, Mb;        // material values by the real counts
};

// Takes the real counts first and copies them to the effective ones before any discount. White
// with queen, rook and pawn against a rook has W = 2, B = 1, T = 6; if the queen is trapped with a
// trade, We = 1, wQe = 0, Te = 4 and Be = 0.
TMaterialCounts CountMaterial(TChessboard& position) {
  const uint8_t* c = position.m_aFigureCounts;
  TMaterialCounts m{};
  m.wQ = c[FC_WHITE_QUEENS], m.wR = c[FC_WHITE_ROOKS], m.wB = c[FC_WHITE_BISHOPS], m.wN = c[FC_WHITE_KNIGHTS];
  m.wP = c[FC_WHITE_PAWNS], m.bQ = c[FC_BLACK_QUEENS], m.bR = c[FC_BLACK_ROOKS], m.bB = c[FC_BLACK_BISHOPS];
  m.bN = c[FC_BLACK_KNIGHTS], m.bP = c[FC_BLACK_PAWNS];
  m.W = m.wQ + m.wR + m.wB + m.wN;
  m.B = m.bQ + m.bR + m.bB + m.bN;
  m.T = 2 + m.W + m.B + m.wP + m.bP;
  m.wQe = m.wQ, m.We = m.W, m.Te = m.T, m.Be = m.B;
  uint8_t trade = 0;
  if (m.wQ && position.IsWhiteQueenTrapped(trade)) {
    --m.wQe, --m.We, --m.Te;
    if (trade) --m.Te, --m.Be;
  }
  // The real counts go in here, so a trapped queen still weighs 9 in every comparison of Mw with
  // Mb.
  m.Mw = 9 * m.wQ + 5 * m.wR + 3 * (m.wB + m.wN) + m.wP;
  m.Mb = 9 * m.bQ + 5 * m.bR + 3 * (m.bB + m.bN) + m.bP;
  return m;
}

// Files and ranks count from 0, so 2 to 5 is the block c3 to f6.
bool IsCentralSquare(int square) {
  return FileOf(square) >= 2 && FileOf(square) <= 5 && RankOf(square) >= 2 && RankOf(square) <= 5;
}

// Scans the board array and not the figure lists, so rules that also run while the lists are
// invalid can use it.
TBitboard PiecesOf(const TChessboard& position, TFigureCode code) {
  TBitboard squares = 0;
  for (int square = 0; square < 64; ++square)
    if (position.m_Board[square] == code) squares |= SquareBit(square);
  return squares;
}

// The rank index of the most advanced black pawn (the first from a1), rank 7
// counted as rank 6; -1 without black pawns.
int MostAdvancedBlackPawnDistance(const TChessboard& position) {
  const TBitboard pawns = PiecesOf(position, BLACK_PAWN);
  if (!pawns) return -1;
  // Black pawns move towards rank 0, and the lowest square has the lowest rank, so this pawn is
  // nearest to promotion.
  const int rank = RankOf(LowestSquare(pawns));
  // The double step makes a pawn on rank index 6 as quick as one on 5: both need five moves to
  // reach rank 0.
  return rank == 6 ? 5 : rank;
}

bool CanMostAdvancedBlackPawnRace(const TChessboard& position) {
  const int d = MostAdvancedBlackPawnDistance(position);
  // Half the plies are Black's moves, and one is needed beyond the promotion so that the new
  // figure can still move. With d = 3 the race needs 8 plies: 8 / 2 = 4 >= 3 + 1.
  return d >= 0 && position.m_nMoves / 2 >= d + 1;
}

// Swaps one rule for another and leaves the word alone when no bit of off is set, so the new rule
// never appears where the old one was not in force.
void Replace(TChessboard& position, TSpecialHeuristics off, TSpecialHeuristics on) {
  if (!(position.m_SpecialHeuristics & off)) return;
  position.m_SpecialHeuristics = (position.m_SpecialHeuristics & ~off) | on;
}

// Rules with the figure lists valid.

struct TMaterialClass {
  // Counted once before the rules run. Later rules see the findings of earlier ones through
  // result, bLoneRook and the position's heuristic word, which is why their order matters.
  TMaterialCounts m;
  bool bUseResult;
  bool bPawnEnding;
  bool bLoneRook = false;
  uint16_t result = 0;
};

// Mixes the real B with the effective We: a rook beside a trapped queen has We = 1 and is treated
// as a lone rook.
void ApplyLoneBlackOfficerRules(TChessboard& position, TMaterialClass& cls) {
  const TMaterialCounts& m = cls.m;
  TSearchData& data = *position.m_pSearchData;
  if (m.B != 1) return;
  const bool knight = m.bN == 1;
  if (m.wR == 1 && m.wP == 0) {
    if (m.We == 1) {
      cls.bLoneRook = true;
      if (!knight) {
        data.m_nRelaxOnCaptures = 1, data.m_nDeferCheckMoves = 1;
      } else if (position.HasBlackKingFlightSquareFrom(position.m_BlackKing.m_File, position.m_BlackKing.m_Rank)) {
        // Each time the rule is switched on its state goes back to 0, so nothing from an earlier
        // selection carries over.
        position.m_SpecialHeuristics |= SH_CAPTUREKNIGHT;
        data.m_nCaptureKnightState = 0;
        data.m_nRelaxOnCaptures = 1, data.m_nDeferCheckMoves = 3;
      }
    } else if (knight && m.We == 2 && m.wB + m.wN == 1) {
      position.m_SpecialHeuristics |= SH_CAPTUREKNIGHT;
      data.m_nCaptureKnightState = 0;
      // The long-problem rules have not run yet, so this swaps only an edge bit that was in the
      // word on entry. One set later is swapped in ApplyAdjustments, and there only without black
      // pawns.
      if (position.BlackKingEdgeDistance() == 0) Replace(position, SH_KEEPKINGONTHEEDGE, SH_KEEPKINGWITHINEXTEDGE);
      data.m_nRelaxOnCaptures = 1, data.m_nDeferCheckMoves = 2;
    }
  }
  // A free queen as the only effective officer rules out an effective rook, so this cannot
  // overwrite the values set above.
  if (m.bR == 1 && m.We == 1 && m.wQe == 1) data.m_nRelaxOnCaptures = 1, data.m_nDeferCheckMoves = 0;
}

void ApplyMinorPairRules(TChessboard& position, TMaterialClass& cls) {
  const TMaterialCounts& m = cls.m;
  // A black officer that can be taken counts like one more white pawn: with wP = 1 and one officer
  // en prise, Black needs B >= 2 for the rule to go on.
  const int enPrise = position.IsBlackOfficerEnPrise(false) ? 1 : 0;
  if (m.wB + m.wN != 2 || m.wP + enPrise - m.B > 0 || !position.HasFewBlackFiguresBesideBlackKing() ||
      cls.bPawnEnding)
    return;
  cls.result |= F_SELECTION_BIT_4;
  // Two knights cannot mate a bare king: Black keeps its officers only while
  // none of them hangs.
  const int hanging = m.wN == 2 ? int(position.IsBlackOfficerEnPrise(true)) : 0;
  // For any pair but two knights the first test is enough. Two knights with nothing hanging need
  // at least one black officer.
  if (m.wN != 2 || m.B > hanging) position.m_SpecialHeuristics |= SH_DONTLOSEANYFIGURES;
  // The pair was reached only by discounting the queen, and the search data keeps note of that.
  if (m.wQe != m.wQ) position.m_pSearchData->m_bWhiteQueenCountedTrapped = 1;
}

// The lone black bishop walled in by its own pawns plays on one colour only.
void ApplyClosedBishopRule(TChessboard& position) {
  const TBitboard bishops = PiecesOf(position, BLACK_BISHOP);
  // The caller has checked that there is exactly one black bishop, so the set is not empty.
  const int bishop = LowestSquare(bishops);
  int open = 0;
  for (const auto& step : {std::array{-1, -1}, std::array{-1, +1}, std::array{+1, -1}, std::array{+1, +1}}) {
    int file = FileOf(bishop) + step[0], rank = RankOf(bishop) + step[1];
    for (; IsOnBoard(file, rank) && position.m_Board[MakeSquare(file, rank)] == EMPTY; file += step[0], rank += step[1])
      ++open;
    // A ray may end at the board's edge or at a black pawn. Any other figure, of either side,
    // could move away and open the diagonal, so the rule gives up.
    if (IsOnBoard(file, rank) && position.m_Board[MakeSquare(file, rank)] != BLACK_PAWN) return;
  }
  // These are the empty squares seen from the bishop along its four rays, not the size of the
  // whole region, which is collected below.
  if (open < 3 || open > 11) return;
  TSearchData& data = *position.m_pSearchData;
  TSquareSet pawns{};
  TSquareList64 region{};
  TSquare path[64];
  const int file = FileOf(bishop), rank = RankOf(bishop);
  if (!TChessboard::CollectSealedDiagonalRegion(position.m_Board, file, rank, path, 0, pawns, region)) return;
  position.m_SpecialHeuristics |= SH_ONECOLORPLAYPOSSIBLE;
  position.m_OneColorPlayMode = 3;
  data.m_ClosedBishopPawns = pawns;
  // Cleared first because the loop only sets flags; squares of an earlier region would otherwise
  // stay marked.
  data.m_ClosedBishopRegion = {};
  for (int i = 0; i < region.m_nCount; ++i) data.m_ClosedBishopRegion.m_aFlags[region.m_aSquares[i]] = 1;
  data.m_ClosedBishopRegion.m_nCount = region.m_nCount;
}

void ApplyOppositeBishopsRule(TChessboard& position, TMaterialClass& cls) {
  const TMaterialCounts& m = cls.m;
  // Runs after the closed-bishop rule: if that has already allowed one-colour play, the screening
  // flag is not set either.
  if (position.m_SpecialHeuristics & SH_ONECOLORPLAYPOSSIBLE || m.wB != 1) return;
  const int black = LowestSquare(PiecesOf(position, BLACK_BISHOP));
  if (SquareColour(position.m_aWhiteBishops[0]) == SquareColour(black)) return;
  cls.result |= F_SCREENING_CLASS;
  // The flag needs only bishops on opposite colours. One-colour play also needs no rook, no free
  // white queen and no black knight.
  if (m.wQe + m.wR == 0 && m.bN == 0) position.m_SpecialHeuristics |= SH_ONECOLORPLAYPOSSIBLE;
}

void ApplyLoneQueenRule(TChessboard& position, TMaterialClass& cls) {
  const TMaterialCounts& m = cls.m;
  const TSquare lastPawn = position.FindLastWhitePawnSquare();
  if (!cls.bUseResult || m.wQe != 1 || m.wR != 0 || (lastPawn != NO_SQUARE && RankOf(lastPawn) > 4)) return;
  const bool edge = position.BlackKingEdgeDistance() == 0;
  // Away from the edge, or with the queen as the only effective officer, she is kept without
  // looking at the pawns further.
  if (!edge || m.We == 1) {
    position.m_SpecialHeuristics |= SH_SAVEQUEENROOK;
    return;
  }
  if (m.We > 2) return;
  // Two officers against an edge king: a pawn that promotes within the
  // moves left, or a knight that must watch a black pawn on the king's
  // file, make the queen worth giving up.
  const int reach = std::min((position.m_nMoves + 1) / 2, 7);
  // Reach is the number of white moves left, at most 7. With 5 plies it is 3, so rank indices 4 to
  // 6 are scanned, and a pawn on 4 needs just those 3 moves to promote.
  for (int rank = 7 - reach; rank < 7; ++rank)
    if (PiecesOf(position, WHITE_PAWN) & RankSquares(rank)) return;
  const int kingFile = position.m_BlackKing.m_File;
  const bool pawnOnKingFile = (PiecesOf(position, BLACK_PAWN) & FileSquares(kingFile) & ~RankSquares(0) & ~RankSquares(7)) != 0;
  if (m.wN && position.m_BlackKing.m_Rank <= 3 && m.bP && pawnOnKingFile) return;
  position.m_SpecialHeuristics |= SH_SAVEQUEENROOK;
}

// Runs only with valid figure lists. The closed-bishop rule must come before the opposite-bishops
// rule, which tests the bit it may set.
void ApplyListRules(TChessboard& position, TMaterialClass& cls) {
  const TMaterialCounts& m = cls.m;
  const int king = position.m_BlackKing.Square();
  if (m.B == 0 && !IsCentralSquare(king) && (m.wQe > 0 || m.wR > 0) && m.wB == 0) cls.result |= F_SELECTION_BIT_4;
  ApplyLoneBlackOfficerRules(position, cls);
  if (position.BlackKingEdgeDistance() == 0 && m.B <= 1 && CountFlightsWithKingLifted(position) > 1)
    cls.result |= F_SELECTION_BIT_4;
  if (m.We == 2) {
    ApplyMinorPairRules(position, cls);
  } else if (m.We == 3 && m.wR == 1 && m.wB == 2 && m.wP == 0) {
    // Rook and two bishops weigh 11, so Black needs at least 14; with a trapped queen White weighs
    // 20 and Black needs 23.
    if (m.Mw + 2 < m.Mb && !cls.bPawnEnding && KingDistance(position) > 4 && position.CountBlackFiguresInBlackKingBox() == 0)
      position.m_SpecialHeuristics |= SH_DONTLOSEANYFIGURES;
  }
  if (m.bQ == 0 && m.bR == 0 && m.bB == 1) {
    if (m.bN == 0) ApplyClosedBishopRule(position);
    ApplyOppositeBishopsRule(position, cls);
  }
  // Needs a black queen that is not blocked, a free white queen with another officer beside her,
  // and at least one pawn on the board.
  if (m.bQ != position.CountBlockedListedBlackQueens() && m.wQe >= 1 && m.We > 1 && m.wP + m.bP > 0)
    position.m_SpecialHeuristics |= SH_DONTLETBLACKQUEENCHECKTWICE;
  ApplyLoneQueenRule(position, cls);
}

// Rules of the longer problems.

void ApplyKingsNearRule(TChessboard& position, TMaterialClass& cls, THeuristicProbeMemo* pMemo) {
  const TMaterialCounts& m = cls.m;
  const int officersAndPawns = m.W + m.wP;
  // The second test uses real counts: with one white officer or pawn in all the rule goes on even
  // if it is a queen or rook.
  if (!cls.bUseResult || !(m.wQe + m.wR == 0 || officersAndPawns == 1)) return;
  const uint8_t edge = position.BlackKingEdgeDistance();
  if (m.We > 0) {
    uint8_t nearKing = 0;
    // With a white officer left, a pawn promoting in time away from the black king ends the rule.
    // One near it ends the rule only if Black has no effective officer and White has three or
    // more, or two with the king less than 2 from the edge.
    if (position.FindWhitePawnPromotingInTime(&nearKing)) {
      if (!nearKing) return;
      if (m.We >= 2 && m.Be == 0 && !(m.We == 2 && edge >= 2)) return;
    }
  }
  // Only three or more officers against an edge king without effective officers go on to the
  // probe; all other cases take the bit at once.
  if (edge != 0 || m.We < 3 || m.Be > 0) {
    position.m_SpecialHeuristics |= SH_AREKINGSNEAR;
    return;
  }
  uint8_t around = 0;
  {
    // The king is lifted for the count alone. The block ends before the probe, which has to search
    // with the king on its square.
    TLiftedFigure king(position, TSquare(position.m_BlackKing.Square()));
    around = position.CountBlackFiguresInBlackKingBox();
  }
  // With nothing around the king the bit is set without a search. Otherwise it is set only if the
  // probe cannot hold the king on the edge.
  if (around == 0 ||
      !position.ProbeKeepKingOnEdge(/*bStrict=*/false, /*bAllowExceptions=*/false, /*bPromotedQueenRule=*/false, pMemo))
    position.m_SpecialHeuristics |= SH_AREKINGSNEAR;
}

// Called with the king on the edge. A corner king makes the rule strict; elsewhere it is made
// loose without a rook or free queen, and with one the strictness stays as it was.
void ApplyEdgeKingRule(TChessboard& position, TMaterialClass& cls) {
  const TMaterialCounts& m = cls.m;
  TSearchData& data = *position.m_pSearchData;
  position.m_SpecialHeuristics |= SH_KEEPKINGONTHEEDGE;
  if (!IsCornerSquare(position.m_BlackKing.Square())) {
    if (m.wQe == 0 && m.wR == 0) data.m_bKeepKingStrict = 0;
    return;
  }
  data.m_bKeepKingStrict = 1;
  // The bishops are read from the figure lists, and this rule also runs when those are invalid,
  // hence the check.
  if (m.W + m.wP != 2 || m.wB != 2 || !position.m_bFigureListsValid) return;
  const int king = position.m_BlackKing.Square();
  for (const TSquare bishop : position.m_aWhiteBishops) {
    // Equal file and rank gives a1-h8, a sum of 7 gives a8-h1. The king is in a corner here, so a
    // bishop sharing its diagonal stands on the long one.
    const bool longDiagonal = FileOf(bishop) == RankOf(bishop) || FileOf(bishop) + RankOf(bishop) == 7;
    if (longDiagonal && ShareDiagonal(bishop, king)) {
      position.m_SpecialHeuristics |= SH_DONTLEAVEMAINDIAGONAL;
      data.m_sqMainDiagonalFigure = NO_SQUARE;
      return;
    }
  }
}

// Every black pawn beside the white king is covered by Black, the white
// king lifted: the king cannot win one to get round the black king.
bool AreBlackPawnsBesideWhiteKingProtected(TChessboard& position) {
  const int king = position.m_WhiteKing.Square();
  // With the king off its square, black lines running through it count as cover. With no black
  // pawn beside the king the answer is true.
  TLiftedFigure lifted(position, TSquare(king));
  for (TBitboard pawns = PiecesOf(position, BLACK_PAWN) & g_abbKingAttacks[king]; pawns;) {
    const int pawn = PopLowestSquare(pawns);
    if (!position.IsSquareAttackedByBlack(FileOf(pawn), RankOf(pawn))) return false;
  }
  return true;
}

void ApplyCentralKingRule(TChessboard& position, TMaterialClass& cls) {
  const TMaterialCounts& m = cls.m;
  // One white pawn that can promote in time cancels the whole rule, including the bits for the
  // black pawns.
  for (TBitboard pawns = PiecesOf(position, WHITE_PAWN); pawns;)
    if (position.CanWhitePawnPromoteInTime(PopLowestSquare(pawns))) return;
  const int minors = m.wB + m.wN;
  // Allowed are up to three minors without a rook, or one rook with up to two minors; a free queen
  // rules it out.
  if (m.wQe != 0 || !((m.wR == 0 && minors <= 3) || (m.wR == 1 && minors <= 2))) return;
  if (position.CountBlackPawnsBesideBlackKing() > 1 || position.CountWhitePawnsAroundBlackKing() > 2) return;
  // A lone rook against a king without officers and with stuck pawns is itself the figure to keep,
  // so this replaces the rule for Black's figures. At 11 plies the distance bound is 11 / 3 = 3.
  if (m.wR == 1 && position.BlackKingEdgeDistance() <= position.m_nMoves / 3 && m.Be == 0 &&
      !position.CanAnyBlackPawnMove())
    position.m_SpecialHeuristics |= SH_SAVEQUEENROOK;
  else if (!cls.bPawnEnding)
    position.m_SpecialHeuristics |= SH_DONTLOSEANYFIGURES;
  if (KingDistance(position) == 2 && !cls.bPawnEnding && AreBlackPawnsBesideWhiteKingProtected(position))
    position.m_SpecialHeuristics |= SH_DONTRECEDEBLACKKING;
  if (m.bP) position.m_SpecialHeuristics |= SH_DONTLETPROMOTEDQUEENMOVE;
}

void ApplyLongProblemRules(TChessboard& position, TMaterialClass& cls, THeuristicProbeMemo* pMemo) {
  const TMaterialCounts& m = cls.m;
  TSearchData& data = *position.m_pSearchData;
  if (m.bP && CanMostAdvancedBlackPawnRace(position)) {
    // Two white minors without pawns fail the second half, as 2 > 2 is false, and with We = 2 they
    // end in the last branch, which holds any promoted figure and not just a queen.
    if ((m.We > 1 || m.wQe > 0) && (m.wQ + m.wR > 0 || m.wB + m.wN > 2 || m.wP > 0))
      position.m_SpecialHeuristics |= SH_DONTLETPROMOTEDQUEENMOVE;
    else if (m.We == 0 && m.bQ + m.bR == 0)
      position.m_SpecialHeuristics |= SH_DONTLETPROMOTEDQUEENMOVE;
    else
      position.m_SpecialHeuristics |= SH_DONTLETPROMOTEDFIGUREMOVE;
  }
  if (m.wQe + m.wR <= 1 && (data.m_nDLFUSquares > 0 || data.m_setDLFUExtraSquares.m_nCount > 0))
    position.InstallDLFUListFromSearchData();
  ApplyKingsNearRule(position, cls, pMemo);
  const uint8_t edge = position.BlackKingEdgeDistance();
  // A king one step from the edge gets neither rule here; ApplyAdjustments looks at that distance.
  if (edge == 0) ApplyEdgeKingRule(position, cls);
  if (edge >= 2) ApplyCentralKingRule(position, cls);
}

// Connected passed black pawns that no white pawn stops and no white figure
// blocks.
void ApplyPassedPawnPairRule(TChessboard& position, TMaterialClass& cls) {
  const TMaterialCounts& m = cls.m;
  if (m.wQe + m.wR != 0 || !m.bP || !CanMostAdvancedBlackPawnRace(position)) return;
  const TBitboard whitePawns = PiecesOf(position, WHITE_PAWN);
  // A pawn on the first or last rank is no pawn that can run, so it must not form a pair.
  const TBitboard blackPawns = PiecesOf(position, BLACK_PAWN) & ~RankSquares(0) & ~RankSquares(7);
  auto lowestBlackPawnRank = [&](int file) {
    const TBitboard onFile = blackPawns & FileSquares(file);
    return onFile ? RankOf(LowestSquare(onFile)) : -1;
  };
  // Below means on the way to rank 0, where the pawn promotes; the white king counts as a blocker
  // too.
  auto hasWhiteBelow = [&](int file, int rank) {
    for (int r = 0; r < rank; ++r)
      if (IsWhite(position.m_Board[MakeSquare(file, r)])) return true;
    return false;
  };
  for (int file = 0; file < 7; ++file) {
    const int left = lowestBlackPawnRank(file), right = lowestBlackPawnRank(file + 1);
    if (left < 0 || right < 0) continue;
    bool stopped = false;
    // Looks at the pair's files and one on each side: for file 3 these are files 2 to 5. The rank
    // of the white pawn does not matter.
    for (int f = std::max(file - 1, 0); f <= std::min(file + 2, 7); ++f) stopped |= (whitePawns & FileSquares(f)) != 0;
    if (stopped || hasWhiteBelow(file, left) || hasWhiteBelow(file + 1, right)) continue;
    cls.result |= F_CONNECTED_PASSED_BLACK_PAWNS;
    // The first pair from the a-file is taken, and the left of its two files is stored.
    position.m_pSearchData->m_nPassedPawnPairFile = uint8_t(file);
    return;
  }
}

void ApplySurroundedKingRule(TChessboard& position, TMaterialClass& cls) {
  const TMaterialCounts& m = cls.m;
  if (position.BlackKingEdgeDistance() == 0) return;
  const uint8_t flights = CountFlightsWithKingLifted(position);
  // Three flights are accepted only if at least four white figures control the zone and Black has
  // no officer.
  if (!(flights <= 2 || (flights == 3 && position.CollectWhiteFiguresControllingBlackKingZone() >= 4 && m.B == 0)))
    return;
  bool surround = false;
  if (m.We >= 3) {
    surround = true;
  } else if (m.We == 2 && KingDistance(position) <= 2 && m.Te > 4) {
    // Two knights with no white pawn near the king must have a pawn on rank index 5 or higher, and
    // then its promotion must decide.
    if (m.wN != 2 || position.CountWhitePawnsNearBlackKing() != 0)
      surround = true;
    else if (PiecesOf(position, WHITE_PAWN) & ~(RankSquares(0) | RankSquares(1) | RankSquares(2) | RankSquares(3) | RankSquares(4)))
      // With two knights only a pawn that promotes decisively surrounds the king.
      surround = position.DoesWhitePromotionDecide();
    // A king without flights counts as surrounded as soon as White has any pawn, even when the
    // knight tests failed.
    surround = surround || (flights == 0 && m.wP > 0);
  }
  if (surround) position.m_SpecialHeuristics |= SH_ASSERTBLACKKINGSURROUNDED;
}

void ApplySmallEndingRule(TChessboard& position, TMaterialClass& cls) {
  const TMaterialCounts& m = cls.m;
  if (position.BlackKingEdgeDistance() != 0 || !position.m_pProblem) return;
  const uint8_t* start = position.m_pProblem->m_aMaterial;
  const int rootFigures = start[PROBLEM_MATERIAL_FIGURES] + start[PROBLEM_MATERIAL_PAWNS];
  const int rootWhiteFigures = start[PROBLEM_MATERIAL_WHITE_FIGURES] + start[PROBLEM_MATERIAL_WHITE_PAWNS];
  // The limit of ten is measured on the problem's own material and the officers on the present
  // position, so captures alone do not bring a large problem under the limit.
  const bool small = rootFigures <= 10 && m.wQe + m.wR + m.bQ + m.bR < 2 && (m.W > 0 || m.B == 0);
  const bool lone = rootWhiteFigures == 2 && m.wB + m.wP > 0;
  if (small || lone) position.m_pSearchData->m_bSmallEdgeEnding = 1;
}

// These corrections need the bits of all the rules above, and they build on one another in this
// order.
void ApplyAdjustments(TChessboard& position, TMaterialClass& cls) {
  const TMaterialCounts& m = cls.m;
  TSpecialHeuristics& word = position.m_SpecialHeuristics;
  // Done before the surround bit may be cleared below, so the recede rule is gone even if the
  // surround rule does not survive.
  if (word & SH_ASSERTBLACKKINGSURROUNDED) word &= ~SH_DONTRECEDEBLACKKING;
  if ((cls.bLoneRook || (word & SH_CAPTUREKNIGHT)) && m.bP == 0) Replace(position, SH_KEEPKINGONTHEEDGE, SH_KEEPKINGWITHINEXTEDGE);
  // Two officers at most, without a free queen or any pawn, rely on the kings being near and not
  // on a surrounded king.
  if (m.wP == 0 && m.bP == 0 && m.We <= 2 && m.wQe == 0) {
    word &= ~SH_ASSERTBLACKKINGSURROUNDED;
    word |= SH_AREKINGSNEAR;
  }
  // A rook facing at most one black pawn or effective officer is worth keeping more than Black's
  // few figures; bP = 1 with Be = 0 qualifies, bP = 1 with Be = 1 does not.
  if ((word & SH_DONTLOSEANYFIGURES) && m.wR > 0 && m.bP + m.Be <= 1) Replace(position, SH_DONTLOSEANYFIGURES, SH_SAVEQUEENROOK);
  if (!cls.bUseResult) return;
  constexpr TSpecialHeuristics confinement = SH_KEEPKINGONTHEEDGE | SH_KEEPKINGWITHINEXTEDGE | SH_ASSERTBLACKKINGSURROUNDED;
  // Fills the gap at distance 1, but only where no confinement rule is in force yet.
  if (position.BlackKingEdgeDistance() == 1 && !(word & confinement) && (m.wQ + m.wR > 0 || m.wN >= 2))
    word |= SH_KEEPKINGWITHINEXTEDGE;
  if ((word & SH_DONTLETPROMOTEDQUEENMOVE) && position.IsWhiteMobilityDominant())
    position.m_pSearchData->m_bRelaxPromotedQueenFirst = 1;
}

// Two knights cannot mate alone: every black officer stays where it is.
void ApplyTwoKnightsRule(TChessboard& position, TMaterialClass& cls) {
  const TMaterialCounts& m = cls.m;
  if (m.wQ + m.wR + m.wB + m.wP != 0 || m.wN != 2) return;
  // Must follow ApplyAdjustments, which can set the next-edge bit for two knights, and precede
  // ConfirmEdgeRule, which then has nothing to probe.
  position.m_SpecialHeuristics &= ~(SH_KEEPKINGONTHEEDGE | SH_KEEPKINGWITHINEXTEDGE);
  TSearchData& data = *position.m_pSearchData;
  // If the rule is not in force, squares left in the list are dropped and it starts empty; if it
  // is, the officers are added behind the existing ones.
  if (!(position.m_SpecialHeuristics & SH_DONTLETFIGUREUNBLOCK)) {
    data.m_nDLFUSquares = 0;
    std::fill(std::begin(position.m_aDLFUSquares), std::end(position.m_aDLFUSquares), NO_SQUARE);
  }
  for (int square = 0; square < 64 && data.m_nDLFUSquares < 8; ++square) {
    const TFigureCode code = position.m_Board[square];
    // Figures already in the blocked list are skipped, so no square is entered twice, and the loop
    // stops at eight entries.
    if (!IsBlack(code) || !IsOfficerKind(KindOf(code)) || position.IndexInBlockedFigureList(square) != NO_SQUARE) continue;
    const uint8_t index = data.m_nDLFUSquares++;
    // The three arrays share one index and must stay in step.
    position.m_aDLFUSquares[index] = data.m_aDLFUSquares[index] = data.m_aDLFUOriginSquares[index] = TSquare(square);
    if (position.m_SpecialHeuristics & SH_DONTLETFIGUREUNBLOCK) continue;
    // Only the first officer gets here with the bit unset, so the opening data is written once and
    // an earlier opening keeps its own.
    position.m_SpecialHeuristics |= SH_DONTLETFIGUREUNBLOCK;
    data.m_bDLFUAdmitsPawnFigures = 0;
    data.m_bDLFUOpenedAtRoot = position.m_nMoves == position.m_nRootMoves;
    data.m_nDLFUOpenedAtMoves = position.m_nMoves;
  }
}

// The probe of a word with the problem in safe mode and the parameters of
// the word in force before and after.
bool ProbeEdgeWord(TChessboard& position, TSpecialHeuristics word, THeuristicProbeMemo* pMemo) {
  // The caller changes the strict and exception settings between probes, and the parameters have
  // to be computed anew to reflect them.
  position.m_HeurParams = position.ComputeHeurParams();
  const bool holds = position.ProbeHeuristicWord(word, pMemo, 0);
  position.m_HeurParams = position.ComputeHeurParams();
  return holds;
}

// Tries ever weaker forms of the edge rule and stops at the first one that holds: as set, with
// exceptions, without strictness, and last the next-edge rule in its place.
void ConfirmEdgeRule(TChessboard& position, THeuristicProbeMemo* pMemo) {
  if (position.m_nRootMoves <= EDGE_CONFIRMATION_ROOT_PLIES || !(position.m_SpecialHeuristics & SH_KEEPKINGONTHEEDGE))
    return;
  TSearchData& data = *position.m_pSearchData;
  // The first two probes carry the promoted-queen bit if it is set; the later ones test the king
  // rule alone.
  const TSpecialHeuristics promoted = position.m_SpecialHeuristics & SH_DONTLETPROMOTEDQUEENMOVE;
  if (ProbeEdgeWord(position, SH_KEEPKINGONTHEEDGE | promoted, pMemo)) return;
  if (data.m_bKeepKingAllowExceptions == 0) {
    data.m_bKeepKingAllowExceptions = 1;
    if (ProbeEdgeWord(position, SH_KEEPKINGONTHEEDGE | promoted, pMemo)) return;
    // Exceptions did not help, so they are taken back before strictness is loosened; the two are
    // not tried together here.
    data.m_bKeepKingAllowExceptions = 0;
  }
  // Stays set even if one of the weaker forms below holds.
  data.m_bEdgeProbeFailed = 1;
  if (data.m_bKeepKingStrict == 1) {
    data.m_bKeepKingStrict = 0;
    if (ProbeEdgeWord(position, SH_KEEPKINGONTHEEDGE, pMemo)) return;
  }
  position.m_SpecialHeuristics &= ~SH_KEEPKINGONTHEEDGE;
  // The wider rule is switched on only if its own probe holds; otherwise no edge rule is left in
  // the word.
  if (ProbeEdgeWord(position, SH_KEEPKINGWITHINEXTEDGE, pMemo)) position.m_SpecialHeuristics |= SH_KEEPKINGWITHINEXTEDGE;
}

void SettlePromotionBits(TChessboard& position, TMaterialClass& cls) {
  const TMaterialCounts& m = cls.m;
  TSpecialHeuristics& word = position.m_SpecialHeuristics;
  // The division is in whole numbers: with Mb = 5 the bound is 15 / 2 = 7, so Mw = 7 is enough.
  if ((word & SH_DONTLETPROMOTEDQUEENMOVE) && (word & (SH_KEEPKINGONTHEEDGE | SH_ASSERTBLACKKINGSURROUNDED)) && m.wQ &&
      m.Mw >= 3 * m.Mb / 2)
    word &= ~SH_DONTLETPROMOTEDQUEENMOVE;
  // Both bits can meet when the race rule chose the figure bit and the central-king rule then
  // added the queen bit. The figure bit wins.
  if ((word & SH_DONTLETPROMOTEDQUEENMOVE) && (word & SH_DONTLETPROMOTEDFIGUREMOVE)) word &= ~SH_DONTLETPROMOTEDQUEENMOVE;
}

}  // namespace

bool TChessboard::HasFewBlackFiguresBesideBlackKing() const {
  const int king = m_BlackKing.Square();
  const int beside = CountSquares(g_abbKingAttacks[king] & FiguresOf(BLACK));
  // Tested before the edge because a corner is an edge square as well: no black figure may stand
  // beside a corner king, at most one beside an edge king, at most three elsewhere.
  if (IsCornerSquare(king)) return beside == 0;
  return IsEdgeSquare(king) ? beside < 2 : beside < 4;
}

uint16_t TChessboard::SelectSpecialHeuristicsByMaterial(bool bUseResult, bool bGlobalRegister,
                                                         THeuristicProbeMemo* pMemo) {
  TSearchData& data = *m_pSearchData;
  if (bUseResult) m_wFlags |= F_QUICK_SEARCH_DEEPER;
  TMaterialClass cls{CountMaterial(*this), bUseResult, IsWhitePawnEnding()};
  const TMaterialCounts& m = cls.m;
  cls.result = F_QUICK_SEARCH_DEEPER | (HasFewWhiteOfficers() ? F_SELECTION_MATERIAL_CLASS : 0);
  if (m.bP + m.B == 0) cls.result |= F_BLACK_BARE_KING;
  if (cls.bPawnEnding) cls.result |= F_PAWN_MATERIAL_FREE_BLACK_KING;
  // Comes before the long-problem rules, which install this list, and leaves the squares alone if
  // they were already fixed at the root.
  if (!data.m_bDLFUAtRoot) data.m_nDLFUSquares = FindBlockedBlackFigures(data.m_aDLFUSquares);
  if (m_bFigureListsValid) ApplyListRules(*this, cls);
  if (m_nMoves >= LONG_PROBLEM_PLIES) ApplyLongProblemRules(*this, cls, pMemo);
  ApplyPassedPawnPairRule(*this, cls);
  ApplySurroundedKingRule(*this, cls);
  ApplySmallEndingRule(*this, cls);
  ApplyAdjustments(*this, cls);
  ApplyTwoKnightsRule(*this, cls);
  ConfirmEdgeRule(*this, pMemo);
  SettlePromotionBits(*this, cls);
  // The settling step can drop a bit after the last probe, so the parameters are brought into line
  // with the final word before the problem applies its own heuristics.
  m_HeurParams = ComputeHeurParams();
  if (m_pProblem) m_pProblem->ApplyProblemSpecialHeuristics(*this);
  return cls.result | (bGlobalRegister ? F_GLOBAL_REGISTER_PROBE : 0);
}
