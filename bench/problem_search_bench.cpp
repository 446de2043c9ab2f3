// The search for similar positions over a generated file of 10,000
// problems: every problem is read from its text and its placement compared,
// first exactly, then within the tolerance of the searched men.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <string>

#include "problems/files/problem_file.h"
#include "view/dialogs/problem_search.h"
#include "view/dialogs/search_result.h"

namespace {

// Builds a problem file in memory from random placements, parses it into a collection and times
// repeated searches for positions similar to one of them. The searched placement is taken from the
// middle problem, so the collection holds at least one exact match. RunProblemSearch leaves its
// hits in the global g_SearchResult, which is read for the reported count after the loop.
constexpr int PROBLEMS = 10000;

// A placement of the two kings and up to ten other men on random squares.
std::string RandomPlacement(std::mt19937& random) {
  char squares[64];
  std::fill(std::begin(squares), std::end(squares), '.');
  const char men[] = "QRRBBNNPPPqrbnpp";
  std::uniform_int_distribution<int> square(0, 63);
  // Draws again while the square is taken or would put a pawn on the first or last rank. At most
  // 12 men are placed, so a free square always remains.
  const auto place = [&](char man) {
    for (;;) {
      const int s = square(random);
      const int rank = s / 8;
      if (squares[s] != '.' || ((man == 'P' || man == 'p') && (rank == 0 || rank == 7))) continue;
      squares[s] = man;
      return;
    }
  };
  place('K');
  place('k');
  const int others = std::uniform_int_distribution<int>(2, 10)(random);
  // Indexes 0 to 15 cover the 16 letters of men and leave out its terminating zero.
  for (int i = 0; i < others; ++i) place(men[std::uniform_int_distribution<int>(0, 15)(random)]);
  std::string fen;
  for (int rank = 7; rank >= 0; --rank) {
    int empty = 0;
    for (int file = 0; file < 8; ++file) {
      const char c = squares[rank * 8 + file];
      if (c == '.') {
        ++empty;
        continue;
      }
      // A run of empty squares is written before the man that ends it: "...k...." gives "3k4".
      if (empty) fen += char('0' + empty);
      empty = 0;
      fen += c;
    }
    if (empty) fen += char('0' + empty);
    if (rank) fen += '/';
  }
  return fen;
}

void SimilarPositionsOf10000Problems(benchmark::State& state) {
  // The fixed seed repeats the same problems from run to run, which keeps timings comparable.
  std::mt19937 random(20261228);
  std::string text = "UTF-8\n\n";
  std::string searched;
  for (int id = 1; id <= PROBLEMS; ++id) {
    const std::string placement = RandomPlacement(random);
    if (id == PROBLEMS / 2) searched = placement;
    text += std::to_string(id) + " #3\n{\n\tFEN: " + placement + "\n}\n\n";
  }
  TProblemCollection problems;
  ReadProblemFileText(text, problems);
  const auto folder = std::filesystem::temp_directory_path() / "problem_search_bench";
  std::filesystem::create_directories(folder);
  std::filesystem::current_path(folder);
  const TSearchCriteria criteria = SimilarPositionCriteria(searched);
  TSearchControl control;
  control.m_fnIsSolved = [](const TProblem&) { return false; };
  for (auto _ : state) {
    RunProblemSearch(criteria, problems, control);
    benchmark::DoNotOptimize(g_SearchResult.m_setIds.size());
  }
  state.counters["problems"] = PROBLEMS;
  state.counters["found"] = double(g_SearchResult.m_setIds.size());
}
BENCHMARK(SimilarPositionsOf10000Problems)->Unit(benchmark::kMillisecond);

}  // namespace
