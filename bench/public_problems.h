/*
 * Reads tab-separated id, FEN and move count into a vector, locating the table relative to this
 * header's own path. A file that cannot be opened yields an empty vector.
 */
#pragma once
// The public directmates of tests/data/public_problems.tsv, for the
// benchmarks.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

struct TBenchProblem {
  std::string m_sId;
  std::string m_sFEN;
  int m_nMoves;
};

inline std::vector<TBenchProblem> LoadBenchProblems() {
  const auto path = std::filesystem::path(__FILE__).parent_path() / ".." / "tests" / "data" / "public_problems.tsv";
  std::ifstream file(path);
  std::vector<TBenchProblem> problems;
  std::string line;
  // Drops the heading row, which std::stoi below would reject with an exception.
  std::getline(file, line);
  while (std::getline(file, line)) {
    std::istringstream fields(line);
    TBenchProblem problem;
    std::string moves;
    std::getline(fields, problem.m_sId, '\t');
    std::getline(fields, problem.m_sFEN, '\t');
    std::getline(fields, moves, '\t');
    problem.m_nMoves = std::stoi(moves);
    problems.push_back(problem);
  }
  return problems;
}
