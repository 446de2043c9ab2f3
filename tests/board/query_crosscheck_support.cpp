/*
 * Puts the same question to a board and to a square-by-square reference and turns each mismatch
 * into a counted difference. CrossCheckQueries runs the checks for one position: single squares,
 * square pairs, sets of squares, en-passant captures and king flights. They all compare through
 * one TChecker, which adds to the caller's tally and reports the first differences as Google Test
 * failures. VisitTree and VisitRandomPositions produce positions and hand them to a callback,
 * which is where a caller can run the cross-check. The tree walk needs a start position with
 * search data, because its children live in the ply stack there.
 */
#include "query_crosscheck_support.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "board/record/search_data.h"
#include "board/squares/geometry.h"
#include "ray_walk_support.h"
#include "support/legal_moves.h"

namespace {

// The limit applies to a tally, not to a position: positions that share a tally share these 20
// reports.
constexpr uint64_t REPORTED_DIFFERENCES = 20;

// Compares one answer of the record with the reference's.
class TChecker {
 public:
  // Only references are kept, so the position and the tally must outlive the checker.
  TChecker(TChessboard& position, TCrossCheckTally& tally) : m_Position(position), m_Tally(tally) {}

  // Both answers must have the same type T, which is why callers wrap several outputs in a pair,
  // tuple or vector. The answers are computed before the call in an order the language leaves
  // open, so neither query may change what the other one sees.
  template <typename T>
  void Same(const T& actual, const T& expected, const char* query, std::initializer_list<int> arguments) {
    ++m_Tally.m_nCalls;
    if (actual == expected) return;
    // The old value is compared, so differences 1 to 20 are reported and the 21st, which finds 20
    // here, is only counted.
    if (m_Tally.m_nDifferences++ >= REPORTED_DIFFERENCES) return;
    std::ostringstream text;
    text << query << "(";
    const char* separator = "";
    for (int argument : arguments) {
      text << separator << argument;
      separator = ", ";
    }
    text << ") differs in " << m_Position.GetFEN(true) << " (lists " << int(m_Position.m_bFigureListsValid) << ")";
    ADD_FAILURE() << text.str();
  }

  TChessboard& m_Position;

 private:
  TCrossCheckTally& m_Tally;
};

// Copies just the entries that were filled, so leftover bytes in the buffers never take part in a
// comparison. The vectors compare element by element, which means that the board and the reference
// must agree on the order of a list as well as on its contents.
std::vector<int> Entries(const uint8_t* list, int count) { return std::vector<int>(list, list + count); }

// The board takes the king, pin and x-ray choices as template arguments, while the reference takes
// the same values at run time. Passing them on from one template keeps the two sides on the same
// variant; the query text is written by hand at the call and has to match it.
template <uint8_t Side, TAttackerKing K, TAttackerPins P, TAttackerXRay X>
void CheckList(TChecker& check, int file, int rank, const char* query) {
  uint8_t actual[64], expected[64];
  const TChessboard& position = check.m_Position;
  int count;
  if constexpr (Side == WHITE)
    count = position.ListWhiteAttackersOfSquare<K, P, X>(file, rank, actual);
  else
    count = position.ListBlackAttackersOfSquare<K, P, X>(file, rank, actual);
  // The reference fills expected while the arguments of Entries are being evaluated. Entries reads
  // the buffer only once it is entered, so the order of its two arguments does not matter.
  check.Same(Entries(actual, count),
             Entries(expected, ray_walk::ListAttackersOfSquare(position, Side, K, P, X, file, rank, expected)), query,
             {file, rank});
}

template <TAttackerKing K, TAttackerPins P>
void CheckFirstAttacker(TChecker& check, uint8_t side, int file, int rank, const char* query) {
  // Both outputs start from the same marker value. If no attacker is found and neither side
  // writes, they still match, but a write by only one side shows up as a difference even when both
  // return false.
  uint8_t actual = 0xEE, expected = 0xEE;
  const TChessboard& position = check.m_Position;
  const bool found = side == WHITE ? position.FindWhiteAttackerOfSquare<K, P>(file, rank, actual)
                                   : position.FindBlackAttackerOfSquare<K, P>(file, rank, actual);
  const bool expectedFound = ray_walk::FindAttackerOfSquare(position, side, K, P, file, rank, expected);
  check.Same(std::pair{found, actual}, std::pair{expectedFound, expected}, query, {file, rank});
}

// The variants are spelled out because they are template arguments. The two colours do not have
// the same set: White is not asked for NoKing with SkipPinned and XRay, Black not for NoKing with
// MarkPinned and NoXRay. A new variant needs its own line here, with matching text.
void CheckAttackerLists(TChecker& check, int file, int rank) {
  CheckList<WHITE, King, MarkPinned, NoXRay>(check, file, rank, "ListWhiteAttackersOfSquare<King,MarkPinned,NoXRay>");
  CheckList<WHITE, King, MarkPinned, XRay>(check, file, rank, "ListWhiteAttackersOfSquare<King,MarkPinned,XRay>");
  CheckList<WHITE, NoKing, MarkPinned, XRay>(check, file, rank, "ListWhiteAttackersOfSquare<NoKing,MarkPinned,XRay>");
  CheckList<WHITE, King, SkipPinned, XRay>(check, file, rank, "ListWhiteAttackersOfSquare<King,SkipPinned,XRay>");
  CheckList<WHITE, NoKing, MarkPinned, NoXRay>(check, file, rank,
                                               "ListWhiteAttackersOfSquare<NoKing,MarkPinned,NoXRay>");
  CheckList<WHITE, King, SkipPinned, NoXRay>(check, file, rank, "ListWhiteAttackersOfSquare<King,SkipPinned,NoXRay>");
  CheckList<WHITE, NoKing, SkipPinned, NoXRay>(check, file, rank,
                                               "ListWhiteAttackersOfSquare<NoKing,SkipPinned,NoXRay>");
  CheckList<BLACK, King, MarkPinned, XRay>(check, file, rank, "ListBlackAttackersOfSquare<King,MarkPinned,XRay>");
  CheckList<BLACK, NoKing, MarkPinned, XRay>(check, file, rank, "ListBlackAttackersOfSquare<NoKing,MarkPinned,XRay>");
  CheckList<BLACK, King, SkipPinned, XRay>(check, file, rank, "ListBlackAttackersOfSquare<King,SkipPinned,XRay>");
  CheckList<BLACK, NoKing, SkipPinned, XRay>(check, file, rank, "ListBlackAttackersOfSquare<NoKing,SkipPinned,XRay>");
  CheckList<BLACK, King, MarkPinned, NoXRay>(check, file, rank, "ListBlackAttackersOfSquare<King,MarkPinned,NoXRay>");
  CheckList<BLACK, King, SkipPinned, NoXRay>(check, file, rank, "ListBlackAttackersOfSquare<King,SkipPinned,NoXRay>");
  CheckList<BLACK, NoKing, SkipPinned, NoXRay>(check, file, rank,
                                               "ListBlackAttackersOfSquare<NoKing,SkipPinned,NoXRay>");
  // Here all four combinations of king and pin handling are asked for both colours.
  for (uint8_t side : {WHITE, BLACK}) {
    CheckFirstAttacker<King, MarkPinned>(check, side, file, rank, "Find*AttackerOfSquare<King,MarkPinned>");
    CheckFirstAttacker<King, SkipPinned>(check, side, file, rank, "Find*AttackerOfSquare<King,SkipPinned>");
    CheckFirstAttacker<NoKing, MarkPinned>(check, side, file, rank, "Find*AttackerOfSquare<NoKing,MarkPinned>");
    CheckFirstAttacker<NoKing, SkipPinned>(check, side, file, rank, "Find*AttackerOfSquare<NoKing,SkipPinned>");
  }
}

// The checker query has two forms, with a list and with a null pointer in its place, and both are
// compared for both colours. The returned code is compared together with the entries. One checker
// takes two bytes in the list, so the buffer holds 24 of them.
void CheckCheckers(TChecker& check, int file, int rank) {
  const TChessboard& position = check.m_Position;
  for (uint8_t colour : {WHITE, BLACK}) {
    auto checkers = [&](bool bList) {
      uint8_t pairs[2 * 24];
      uint64_t count = 0;
      const uint8_t code = colour == WHITE
                               ? position.FindWhiteCheckersOfSquare(file, rank, bList ? pairs : nullptr, &count)
                               : position.FindBlackCheckersOfSquare(file, rank, bList ? pairs : nullptr, &count);
      return std::pair{code, Entries(pairs, int(2 * count))};
    };
    auto expected = [&](bool bList) {
      uint8_t pairs[2 * 24];
      uint64_t count = 0;
      const uint8_t code =
          ray_walk::FindCheckersOfSquare(position, colour, file, rank, bList ? pairs : nullptr, &count);
      return std::pair{code, Entries(pairs, int(2 * count))};
    };
    check.Same(checkers(false), expected(false), "Find*CheckersOfSquare", {colour, file, rank});
    check.Same(checkers(true), expected(true), "Find*CheckersOfSquare with list", {colour, file, rank});
  }
}

// Runs the queries that depend on one square. Most are asked whatever stands on the square,
// including nothing, so both sides must also agree on squares that ordinary play would not ask
// about.
void CheckSquare(TChecker& check, int square) {
  TChessboard& position = check.m_Position;
  const int file = FileOf(square), rank = RankOf(square);
  // The first flag of the reference says whether the king counts as an attacker; it is false only
  // for the ExceptKing query below.
  check.Same(position.IsSquareAttackedByBlack(file, rank),
             ray_walk::IsSquareAttackedBy(position, BLACK, true, false, file, rank), "IsSquareAttackedByBlack",
             {file, rank});
  check.Same(position.IsSquareAttackedByBlackExceptKing(file, rank),
             ray_walk::IsSquareAttackedBy(position, BLACK, false, false, file, rank),
             "IsSquareAttackedByBlackExceptKing", {file, rank});
  // The second flag is what separates this query from the ByRays one: true here, false there, with
  // the other arguments equal.
  check.Same(position.IsSquareAttackedByWhite(file, rank),
             ray_walk::IsSquareAttackedBy(position, WHITE, true, true, file, rank), "IsSquareAttackedByWhite",
             {file, rank});
  check.Same(position.IsSquareAttackedByWhiteByRays(file, rank),
             ray_walk::IsSquareAttackedBy(position, WHITE, true, false, file, rank), "IsSquareAttackedByWhiteByRays",
             {file, rank});
  check.Same(position.IsSquareAttackedByUnpinnedWhiteBishop(file, rank),
             ray_walk::IsSquareAttackedByUnpinnedWhiteBishop(position, file, rank),
             "IsSquareAttackedByUnpinnedWhiteBishop", {file, rank});
  CheckAttackerLists(check, file, rank);
  CheckCheckers(check, file, rank);
  // This query is defined for empty squares only. Its entries are two bytes each, hence 2 * count;
  // the 64 bytes hold 32 entries.
  if (position.m_Board[square] == EMPTY) {
    for (uint8_t side : {WHITE, BLACK}) {
      uint8_t actual[64], expected[64];
      const int count = side == WHITE ? position.ListWhiteFiguresReachingEmptySquare(file, rank, actual)
                                      : position.ListBlackFiguresReachingEmptySquare(file, rank, actual);
      check.Same(Entries(actual, 2 * count),
                 Entries(expected, 2 * ray_walk::ListFiguresReachingEmptySquare(position, side, file, rank, expected)),
                 "List*FiguresReachingEmptySquare", {side, file, rank});
    }
  }
  check.Same(position.WouldVacatingSquareExposeBlackKing(file, rank),
             ray_walk::WouldVacatingSquareExposeKing(position, BLACK, file, rank), "WouldVacatingSquareExposeBlackKing",
             {file, rank});
  check.Same(position.WouldVacatingSquareExposeWhiteKing(file, rank),
             ray_walk::WouldVacatingSquareExposeKing(position, WHITE, file, rank), "WouldVacatingSquareExposeWhiteKing",
             {file, rank});
  check.Same(position.IsWhiteFigurePinned(file, rank), ray_walk::IsWhiteFigurePinned(position, file, rank),
             "IsWhiteFigurePinned", {file, rank});
  // Each colour is combined with each king, which makes four questions for a square.
  for (uint8_t colour : {WHITE, BLACK})
    for (const TKingSquare& king : {position.m_WhiteKing, position.m_BlackKing})
      check.Same(position.FindLineFigureBehind(colour, square, king.Square()),
                 ray_walk::FindLineFigureBehind(position, colour, square, king.Square()), "FindLineFigureBehind",
                 {colour, square, king.Square()});
  // The rook and bishop queries are both asked along all queen directions. A rook query on a
  // diagonal, or a bishop query on a file, therefore has to give the same answer as the reference
  // too.
  for (const auto& ray : g_abQueenDirections) {
    const int fileStep = ray[0], rankStep = ray[1];
    check.Same(position.FindWhiteRookOrQueenOnRay(file, rank, fileStep, rankStep),
               ray_walk::FindOnRay(position, file, rank, fileStep, rankStep, WHITE | ROOK), "FindWhiteRookOrQueenOnRay",
               {file, rank, fileStep, rankStep});
    check.Same(position.FindBlackRookOrQueenOnRay(file, rank, fileStep, rankStep),
               ray_walk::FindOnRay(position, file, rank, fileStep, rankStep, BLACK | ROOK), "FindBlackRookOrQueenOnRay",
               {file, rank, fileStep, rankStep});
    check.Same(position.FindWhiteBishopOrQueenOnRay(file, rank, fileStep, rankStep),
               ray_walk::FindOnRay(position, file, rank, fileStep, rankStep, WHITE | BISHOP),
               "FindWhiteBishopOrQueenOnRay", {file, rank, fileStep, rankStep});
    check.Same(position.FindBlackBishopOrQueenOnRay(file, rank, fileStep, rankStep),
               ray_walk::FindOnRay(position, file, rank, fileStep, rankStep, BLACK | BISHOP),
               "FindBlackBishopOrQueenOnRay", {file, rank, fileStep, rankStep});
    check.Same(position.FirstFigureOnRay(file, rank, fileStep, rankStep),
               ray_walk::FirstFigureOnRay(position.m_Board, file, rank, fileStep, rankStep), "FirstFigureOnRay",
               {file, rank, fileStep, rankStep});
  }
  check.Same(position.HasBlackKingFlightSquareFrom(file, rank),
             ray_walk::HasBlackKingFlightSquareFrom(position, file, rank), "HasBlackKingFlightSquareFrom",
             {file, rank});
}

// Queries of a square pair: paths, pins of a figure for a move, attacks of one figure.
void CheckPairs(TChecker& check, int from) {
  TChessboard& position = check.m_Position;
  const TFigureCode figure = position.m_Board[from];
  for (int to = 0; to < 64; ++to) {
    // These two queries need a figure on the from square. Their argument order differs: the attack
    // query takes the target first, the pin query takes the origin first.
    if (figure != EMPTY) {
      check.Same(position.IsSquareAttackedByFigureAt(to, from),
                 ray_walk::IsSquareAttackedByFigureAt(position, to, from), "IsSquareAttackedByFigureAt", {to, from});
      const uint8_t side = figure & COLOUR_MASK;
      const bool pinned = side == WHITE ? position.IsFigurePinnedForMove<WHITE>(from, to)
                                        : position.IsFigurePinnedForMove<BLACK>(from, to);
      check.Same(pinned, ray_walk::IsFigurePinnedForMove(position, side, from, to), "IsFigurePinnedForMove",
                 {from, to});
    }
    // The remaining queries are about the squares between two ends, so the pair must be distinct
    // and lie on a common line.
    if (to == from || !ShareLine(from, to)) continue;
    check.Same(position.IsPathEmpty(from, to), ray_walk::IsPathEmpty(position.m_Board, from, to), "IsPathEmpty",
               {from, to});
    // Adding the to square keeps the set from being empty when the two squares are neighbours.
    // From a1 to d1 the lowest square is b1, but from d1 to a1 it is a1 itself, so middle equals
    // to whenever to has the lower index.
    const int middle = LowestSquare(Between(from, to) | SquareBit(to));
    check.Same(position.IsPathEmptyBut(from, to, middle), ray_walk::IsPathEmptyBut(position.m_Board, from, to, middle),
               "IsPathEmptyBut", {from, to, middle});
    // The query imagines a pawn on middle, so middle must be an empty square strictly between the
    // ends. As the lowest square is taken, this happens only when to has the higher index.
    if (middle != to && position.m_Board[middle] == EMPTY) {
      const bool expected = ray_walk::IsLineFreeWithFigureOnSquare(position, FileOf(from), RankOf(from), FileOf(to),
                                                                   RankOf(to), WHITE_PAWN, middle);
      check.Same(
          position.IsLineFreeWithFigureOnSquare(FileOf(from), RankOf(from), FileOf(to), RankOf(to), WHITE_PAWN, middle),
          expected, "IsLineFreeWithFigureOnSquare", {from, to, middle});
    }
  }
}

// En-passant captures by every pawn with an enemy pawn beside it on the
// capture rank, whatever the last move was.
void CheckEnPassantCaptures(TChecker& check) {
  const TChessboard& position = check.m_Position;
  for (uint8_t side : {WHITE, BLACK}) {
    // Ranks count from 0, so 4 is White's fifth rank and 3 is the fourth rank, where Black
    // captures en passant.
    const int rank = side == WHITE ? 4 : 3, forward = side == WHITE ? 8 : -8;
    for (int file = 0; file < 8; ++file) {
      const int from = MakeSquare(file, rank);
      if (position.m_Board[from] != (side | PAWN)) continue;
      for (int beside : {from - 1, from + 1}) {
        // The file distance rejects neighbours that wrap to another rank: beside a5 (32) the index
        // 31 is h4, seven files away.
        if (FileDistance(beside, from) != 1 || position.m_Board[beside] != (Opponent(side) | PAWN)) continue;
        // The capturing pawn lands behind the pawn it takes. With White on e5 (36) and Black on d5
        // (35) the target is 35 + 8 = 43, which is d6.
        const TMove capture{static_cast<TSquare>(from), static_cast<TSquare>(beside + forward), 0, 0};
        const bool exposes = side == WHITE ? position.DoesWhiteEnPassantExposeKing(capture)
                                           : position.DoesBlackEnPassantExposeKing(capture);
        check.Same(exposes, ray_walk::DoesEnPassantExposeKing(position, side, capture), "Does*EnPassantExposeKing",
                   {from, beside + forward});
      }
    }
  }
}

// White's attacks among a set of squares at once, with a square lifted as the
// black king's flight test lifts the king, against the single test on the
// lifted squares: over the whole board and over the ring around the square.
void CheckWhiteAttackSets(TChecker& check) {
  const TChessboard& position = check.m_Position;
  // Steps of 9 follow the diagonal from a1 to h8, so eight squares are lifted in turn, whatever
  // stands on them.
  for (int lifted = 0; lifted < 64; lifted += 9) {
    TChessboard emptied;
    // The figure is lifted on a copy for the reference. The board under test keeps its figure and
    // is only told the lifted square as a bit mask.
    emptied = position;
    emptied.SetSquare(lifted, EMPTY);
    TBitboard expected = 0;
    for (int square = 0; square < 64; ++square)
      if (ray_walk::IsSquareAttackedBy(emptied, WHITE, true, true, FileOf(square), RankOf(square)))
        expected |= SquareBit(square);
    // The reference set is built once for the whole board and then cut down to the squares asked
    // about, so both questions share it.
    for (TBitboard squares : {~TBitboard(0), g_abbKingAttacks[lifted]})
      check.Same(position.WhiteAttacksAmong(squares, SquareBit(lifted)), expected & squares, "WhiteAttacksAmong",
                 {lifted});
  }
}

}  // namespace

// The tally is added to and never reset, so one tally can gather the results of many positions.
void CrossCheckQueries(TChessboard& position, TCrossCheckTally& tally) {
  TChecker check(position, tally);
  ++tally.m_nPositions;
  // Checked first, because bitboards out of step with the squares would explain differences
  // further down. EXPECT_TRUE does not stop the function, so the comparisons still run.
  EXPECT_TRUE(position.AreBitboardsInStep()) << position.GetFEN(true);
  for (int square = 0; square < 64; ++square) {
    CheckSquare(check, square);
    CheckPairs(check, square);
  }
  CheckWhiteAttackSets(check);
  CheckEnPassantCaptures(check);
  // Asked, as mate in one asks it, with valid lists and the king off the edges.
  if (position.m_bFigureListsValid && !IsEdgeSquare(position.m_BlackKing.Square())) {
    // Equal start values make the shape outputs comparable even where a query leaves them
    // unwritten.
    uint8_t pair = 7, line = 7, expectedPair = 7, expectedLine = 7;
    const uint8_t flights = position.CountBlackKingFlightSquaresWithShape(pair, line);
    const uint8_t expected = ray_walk::CountBlackKingFlightSquaresWithShape(position, expectedPair, expectedLine);
    check.Same(std::tuple{flights, pair, line}, std::tuple{expected, expectedPair, expectedLine},
               "CountBlackKingFlightSquaresWithShape", {});
  }
  // A position may lack a white king, and then this question is not asked.
  if (position.m_WhiteKing.IsOnBoard())
    check.Same(position.HasWhiteKingFlightSquareInCheck(), ray_walk::HasWhiteKingFlightSquareInCheck(position),
               "HasWhiteKingFlightSquareInCheck", {});
}

namespace {

// Visits a position before its children, so the callback sees it while its ply-stack slot still
// holds it. The children are copied from it afterwards, so a change the callback leaves behind
// would carry into the whole subtree. Positions reached by different move orders are visited once
// for each path.
void VisitBelow(TChessboard& position, int depth, const std::function<void(TChessboard&)>& visit) {
  visit(position);
  if (depth == 0) return;
  const bool white = position.m_nMoves & 1;
  TMove moves[MAX_SIDE_MOVES];
  const int count = PseudoLegalMoves(position, white, moves);
  // The slot is picked by the plies left. A child has to have a different count after its move, or
  // its own children would be written over it.
  TChessboard& child = position.m_pSearchData->m_pPlyStack[position.m_nMoves];
  for (int i = 0; i < count; ++i) {
    // Copied afresh for each move, since the previous move and its subtree have altered the slot.
    // The parent link is set after the copy, which would otherwise overwrite it.
    child = position;
    child.m_pParent = &position;
    const uint8_t made = white ? child.MakeWhiteMove(moves[i]) : child.MakeBlackMove(moves[i], false);
    // The generated moves are only pseudo-legal; the move maker's result decides which of them are
    // followed.
    if (made != MM_NOTMADE) VisitBelow(child, depth - 1, visit);
  }
}

}  // namespace

// Overwrites the ply counts and the pass of start and does not restore them. The ply stack must
// have a slot for the new count.
void VisitTree(TChessboard& start, int depth, const std::function<void(TChessboard&)>& visit) {
  // Plies enough for the depth, of the side's parity, in the exact pass.
  start.m_nMoves = static_cast<uint16_t>(2 * depth + 20 + (start.m_nMoves & 1));
  // At depth 3 with White to move, the count is 6 + 20 + 1 = 27: the added low bit keeps it odd,
  // and so keeps White to move.
  start.m_nRootMoves = start.m_nMoves;
  start.m_nPass = 2;
  VisitBelow(start, depth, visit);
}

// Calls visit exactly count times, and the same seed gives the same positions again. The reference
// passed to visit is valid only during the call, as each position is a local of the loop.
void VisitRandomPositions(int count, uint32_t seed, const std::function<void(TChessboard&)>& visit) {
  // A figure's share of the draws is the number of times it is listed: a rook of one colour comes
  // up in 3 of 22 entries, a queen in 2.
  static constexpr TFigureCode kFigures[] = {
      WHITE_QUEEN,  WHITE_QUEEN,  WHITE_ROOK,   WHITE_ROOK,   WHITE_ROOK,  WHITE_BISHOP, WHITE_BISHOP, WHITE_KNIGHT,
      WHITE_KNIGHT, WHITE_PAWN,   WHITE_PAWN,   BLACK_QUEEN,  BLACK_QUEEN, BLACK_ROOK,   BLACK_ROOK,   BLACK_ROOK,
      BLACK_BISHOP, BLACK_BISHOP, BLACK_KNIGHT, BLACK_KNIGHT, BLACK_PAWN,  BLACK_PAWN};
  std::mt19937 random(seed);
  // A plain remainder is used with std::mt19937, whose sequence the standard fixes, so the results
  // do not depend on the library's own distributions.
  auto below = [&](int bound) { return int(random() % unsigned(bound)); };
  // The counter moves only for accepted positions; refused ones are drawn again.
  for (int made = 0; made < count;) {
    TChessboard position;
    position.SetSquare(below(64), WHITE_KING);
    int blackKing = below(64);
    while (position.m_Board[blackKing] != EMPTY) blackKing = below(64);
    position.SetSquare(blackKing, BLACK_KING);
    // Makes 2 to 21 attempts. An occupied square, or a pawn drawn for the first or last rank, uses
    // up its attempt, so fewer figures may end up on the board.
    for (int figures = 2 + below(20); figures > 0; --figures) {
      const int square = below(64);
      const TFigureCode figure = kFigures[below(int(std::size(kFigures)))];
      if (position.m_Board[square] != EMPTY || (KindOf(figure) == PAWN && IsEdgeLine(RankOf(square)))) continue;
      position.SetSquare(square, figure);
    }
    // Must precede the lifting below, which relies on counts and lists already built from the full
    // set of figures.
    if (!position.TryRecalculateFromSquares(true)) continue;
    ++made;
    if (made % 3 == 0) {
      // A figure off the squares alone: its count and list entry stay.
      const int square = below(64);
      // Kings are spared. The square drawn may already be empty, so not every third position
      // really loses a figure.
      if (KindOf(position.m_Board[square]) != KING) position.SetSquare(square, EMPTY);
    }
    visit(position);
  }
}
