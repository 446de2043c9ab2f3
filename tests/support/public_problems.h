#pragma once
// The public directmates of tests/data/public_problems.tsv with their keys,
// for the tests and the benchmarks.

#include <string>
#include <vector>

struct TPublicProblem {
  std::string m_sId;
  std::string m_sFEN;
  int m_nMoves;                     // mate in this many moves
  std::vector<std::string> m_Keys;  // "e1c1", "c7c8b"; empty for "none"
};

// Every problem of the file, in file order; with maxMoves only those of at
// most that many moves.
std::vector<TPublicProblem> LoadPublicProblems(int maxMoves = 1000);

// The problems of fewestMoves to mostMoves moves, in file order.
std::vector<TPublicProblem> PublicProblemsOfLength(int fewestMoves, int mostMoves);

// The five costliest problems of the file (five- to eight-movers with long
// single first moves), the heavy five of the speed benchmarks, in file order.
std::vector<TPublicProblem> HeavyPublicProblems();

// A test name made of text: every character but letters and digits becomes
// '_' ("mt-0295" -> "mt_0295").
std::string AsTestName(std::string text);
