/*
 * Makes search problems, solves them through the position driver and returns the keys as a set of
 * move texts, which can be compared whatever order they were found in. Random positions come from
 * a seed and pass through a factory that turns unusable ones into null. A further helper compares
 * two board records field by field, to show whether a call changed one.
 */
#include "search/solve_support.h"

#include <algorithm>
#include <random>
#include <stdexcept>
#include <tuple>

#include "app/settings.h"
#include "board/record/search_data.h"
#include "support/positions.h"

// Null stands for a FEN that cannot be set up and also for a position where Black is already in
// check: with White to move that would let the king be taken.
std::unique_ptr<TSearchProblem> TryMakeSearchProblem(const std::string& fen, uint16_t plies) {
  try {
    auto problem = std::make_unique<TSearchProblem>(fen, plies);
    if (problem->Root().m_BlackKingChecker != CHECKER_NONE) return nullptr;
    return problem;
  } catch (...) {
    return nullptr;
  }
}

std::string RandomMiniatureFEN(uint32_t seed) {
  // The standard fixes the output of mt19937, and the plain remainders avoid the library's
  // distributions, which may differ between implementations. A seed therefore names the same
  // position everywhere.
  std::mt19937 random(seed);
  char squares[64];
  std::fill(std::begin(squares), std::end(squares), '.');
  auto place = [&](char figure) {
    // Draws again until the square is empty and, for a pawn, not on the first or last rank. At
    // most seven figures are placed, so a free square is always left.
    for (;;) {
      const int square = int(random() % 64);
      const bool bPawn = figure == 'P' || figure == 'p';
      if (squares[square] != '.' || (bPawn && (RankOf(square) == 0 || RankOf(square) == 7))) continue;
      squares[square] = figure;
      return;
    }
  };
  place('K');
  place('k');
  // A repeated letter is drawn more often: a white rook or pawn has two chances in seven, a black
  // pawn three in six.
  const char whiteFigures[] = "QRRBNPP";
  const char blackFigures[] = "rbnppp";
  // One to three white figures and none to two black ones join the kings.
  const int whiteCount = 1 + int(random() % 3), blackCount = int(random() % 3);
  for (int i = 0; i < whiteCount; ++i) place(whiteFigures[random() % 7]);
  for (int i = 0; i < blackCount; ++i) place(blackFigures[random() % 6]);
  return PlacementOfSquares(squares) + " w - - 0 1";
}

std::set<std::string> SolveKeys(TSearchProblem& search, bool bFinalPassOnly, bool bWithLog) {
  TChessboard& root = search.Root();
  search.Problem().m_nSolveMode = SOLVE_ALL_SOLUTIONS;
  TMoveList keys;
  keys.m_bRefuseDuplicates = true;
  // The three settings are shared by the whole process. Each exchange stores the value for this
  // route and returns the old one, which is put back before the result is judged, so the throw
  // below leaves them restored.
  const uint8_t clearSetting = g_bClearRegisterOnStartSolving.exchange(bFinalPassOnly ? 1 : 0);
  const uint8_t earlySetting = g_bEarlyPassesForEveryKey.exchange(bFinalPassOnly ? 0 : 1);
  const uint8_t knownSetting = g_bKnownResultsOnEmptyRegister.exchange(bFinalPassOnly ? 0 : 1);
  // The log switch is a template argument, so the choice at run time is between two member
  // function pointers.
  const auto solve = bWithLog ? &TChessboard::SolveProblemPosition<1> : &TChessboard::SolveProblemPosition<0>;
  const TChessboard::TSolvePositionOptions options{
      .bClearRegister = bFinalPassOnly, .bReportEnd = true, .nPassKind = uint8_t(bFinalPassOnly ? 2 : 1)};
  const int8_t result = (root.*solve)(root.m_nRootMoves, &keys, options);
  g_bClearRegisterOnStartSolving = clearSetting;
  g_bEarlyPassesForEveryKey = earlySetting;
  g_bKnownResultsOnEmptyRegister = knownSetting;
  // An empty set would read as a position without keys, so a driver that did not finish throws
  // instead.
  if (result != DRIVER_DONE) throw std::runtime_error("the driver answered " + std::to_string(result));
  std::set<std::string> texts;
  for (const TMove& key : keys) texts.insert(MoveText(key));
  return texts;
}

std::set<std::string> AsSet(const std::vector<std::string>& texts) { return {texts.begin(), texts.end()}; }

bool AreSameRecords(const TChessboard& a, const TChessboard& b) {
  auto members = [](const TChessboard& p) {
    // The tuple holds references, so nothing is copied, and pointers are compared by address, not
    // by what they point to.
    return std::tie(p.m_pProblem, p.m_pParent, p.m_pSearchData, p.m_LastMove.m_From, p.m_LastMove.m_To,
                    p.m_LastMove.m_Promotion, p.m_LastMove.m_Priority, p.m_nMoves, p.m_nRootMoves,
                    p.m_SpecialHeuristics, p.m_HeurParams, p.m_wFlags, p.m_wFlags2, p.m_nPass,
                    p.m_WhiteKing.m_File, p.m_WhiteKing.m_Rank, p.m_BlackKing.m_File, p.m_BlackKing.m_Rank,
                    p.m_WhiteKingChecker, p.m_BlackKingChecker, p.m_WhiteQueen, p.m_bFigureListsValid);
  };
  auto bits = [](const TChessboard& p) {
    // Copied as ints instead of tied, because a reference cannot bind directly to a bit-field.
    return std::make_tuple(int(p.m_OneColorPlayMode), int(p.m_nWhiteFiguresCaptured), int(p.m_nBlackFiguresCaptured));
  };
  // The figure lists are compared slot by slot: the same two rooks in the other order count as a
  // difference.
  return members(a) == members(b) && bits(a) == bits(b) && std::ranges::equal(a.m_Board, b.m_Board) &&
         std::equal(a.m_aDLFUSquares, a.m_aDLFUSquares + 8, b.m_aDLFUSquares) &&
         std::equal(a.m_aFigureCounts, a.m_aFigureCounts + FC_COUNT, b.m_aFigureCounts) &&
         std::equal(a.m_aWhiteRooks, a.m_aWhiteRooks + 2, b.m_aWhiteRooks) &&
         std::equal(a.m_aWhiteBishops, a.m_aWhiteBishops + 2, b.m_aWhiteBishops) &&
         std::equal(a.m_aWhiteKnights, a.m_aWhiteKnights + 2, b.m_aWhiteKnights);
}
