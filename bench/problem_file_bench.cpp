// Reading and saving a problem file of 50,000 entries with CR LF line ends
// and a comment above every tenth entry: the read, a save with nothing
// changed, and a save with one entry changed.

#include <benchmark/benchmark.h>

#include <string>

#include "problems/files/problem_file.h"
#include "problems/problem.h"

namespace {

constexpr int ENTRIES = 50000;

std::string FileText() {
  std::string text = "UTF-8\r\n\r\n";
  for (int id = 1; id <= ENTRIES; ++id) {
    if (id % 10 == 0) text += "// the next ten\r\n";
    text += std::to_string(id) + " #2\r\n{\r\n    Description: problem " + std::to_string(id) +
            "\r\n    FEN: 3k1K2/8/1B6/8/8/2Q5/8/8\r\n    Answer: Kf8-g7\r\n}\r\n\r\n";
  }
  return text;
}

void ReadFileOf50000Entries(benchmark::State& state) {
  const std::string text = FileText();
  for (auto _ : state) {
    TProblemCollection problems;
    ReadProblemFileText(text, problems);
    benchmark::DoNotOptimize(problems.size());
  }
  state.counters["MB"] = double(text.size()) / 1e6;
}
BENCHMARK(ReadFileOf50000Entries)->Unit(benchmark::kMillisecond);

void SaveFileOf50000Entries(benchmark::State& state) {
  const std::string text = FileText();
  TProblemCollection problems;
  ReadProblemFileText(text, problems);
  if (state.range(0) == 1) problems.at(ENTRIES / 2)->m_wsDescription = "changed";
  for (auto _ : state) benchmark::DoNotOptimize(WriteProblemFileText(problems, true).size());
}
BENCHMARK(SaveFileOf50000Entries)->ArgName("changed")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
