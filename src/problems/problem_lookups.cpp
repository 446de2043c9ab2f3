/*
 * Searches the problems of a collection by the 64 squares of their start boards, either compared
 * directly or through the placement part of the FEN.
 */
#include "problems/problem_lookups.h"

#include <algorithm>

namespace {

// Compares the squares alone, so two positions that differ just in the side to move count as the
// same. The pointer must lead to 64 codes.
bool HasSquares(const TProblem& problem, const TFigureCode* squares) {
  const TFigureCode* start = problem.GetStartChessboard()->m_Board;
  return std::equal(start, start + 64, squares);
}

}  // namespace

std::string DescribeOtherProblemWithSamePosition(int32_t id, const TProblemFile& file) {
  auto named = file.m_mapProblems.find(id);
  if (named == file.m_mapProblems.end()) return {};
  const TFigureCode* squares = named->second->GetStartChessboard()->m_Board;
  for (const auto& [otherId, other] : file.m_mapProblems) {
    if (otherId == id || !HasSquares(*other, squares)) continue;
    // Turns plies back into moves: 3 plies give (3 + 1) / 2 = 2, shown as "#2".
    return IntToString(otherId) + ". #" + IntToString((other->m_nPlies + 1) / 2) + " " + other->m_wsDescription;
  }
  return {};
}

int32_t FindProblemIdByPosition(const TFigureCode* squares, const TProblemFile& file) {
  for (const auto& [id, problem] : file.m_mapProblems)
    if (HasSquares(*problem, squares)) return id;
  return -1;
}

std::unordered_map<std::string, TProblem*> BuildProblemsByPlacementIndex(const TProblemFile& file) {
  std::unordered_map<std::string, TProblem*> index;
  // Assignment lets a later problem replace an earlier one with the same placement. The pointers
  // stay owned by the collection and are valid as long as their problems remain in it.
  for (const auto& [id, problem] : file.m_mapProblems)
    index[problem->GetStartChessboard()->GetFEN(true)] = problem.get();
  return index;
}

std::string IntToString(int n) { return std::to_string(n); }
