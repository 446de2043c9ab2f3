#include "solving_support.h"

#include <unistd.h>

#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

#include "../board/position_support.h"

TTempWorkingDirectory::TTempWorkingDirectory() : m_Previous(std::filesystem::current_path()) {
  std::random_device random;
  do {
    m_Path = std::filesystem::temp_directory_path() /
             ("corvanel-solving-" + std::to_string(::getpid()) + "-" + std::to_string(random()));
  } while (!std::filesystem::create_directory(m_Path));
  std::filesystem::current_path(m_Path);
}

TTempWorkingDirectory::~TTempWorkingDirectory() {
  std::filesystem::current_path(m_Previous);
  std::error_code ignored;
  std::filesystem::remove_all(m_Path, ignored);
}

std::unique_ptr<TProblem> MakeFenProblem(const std::string& fen, int moves, uint8_t mode) {
  auto problem = std::make_unique<TProblem>();
  problem->m_nId = 1;
  problem->m_nRequestedThreads = 1;
  problem->m_nRequestedSolveMode = mode;
  // Built for its thread count before the position is read: a later rebuild
  // would be the thing under test.
  problem->SetThreadCount(1);
  problem->SetMoves(moves);
  TChessboard& root = *problem->m_pStartChessboard;
  root.m_nMoves = root.m_nRootMoves = problem->m_nPlies;
  bool bCastlingDiffers = false, bEnPassantGiven = false;
  if (!root.SetFromFEN(fen, bCastlingDiffers, bEnPassantGiven)) throw std::invalid_argument(fen);
  root.m_nRootMoves = root.m_nMoves;
  problem->m_solvedProblemsRegister.SetRootPosition(root, problem.get());
  return problem;
}

TMoveList MoveListOf(const std::vector<std::string>& moves) {
  TMoveList list;
  for (const std::string& move : moves) list.push_back(MakeMove(move.c_str()));
  return list;
}

std::vector<TPublicProblem> LoadPublicProblems() {
  std::ifstream file(std::string(CORVANEL_TEST_DATA) + "/public_problems.tsv");
  if (!file) throw std::runtime_error("public_problems.tsv not found");
  std::vector<TPublicProblem> problems;
  std::string line;
  std::getline(file, line);  // the header
  while (std::getline(file, line)) {
    std::istringstream fields(line);
    TPublicProblem problem;
    std::string moves, keys;
    std::getline(fields, problem.m_sId, '\t');
    std::getline(fields, problem.m_sFen, '\t');
    std::getline(fields, moves, '\t');
    std::getline(fields, keys, '\t');
    problem.m_nMoves = std::stoi(moves);
    std::istringstream keyWords(keys);
    for (std::string key; keyWords >> key;)
      if (key != "none") problem.m_vKeys.push_back(key);
    problems.push_back(problem);
  }
  return problems;
}
