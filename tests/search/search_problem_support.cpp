#include "search_problem_support.h"

#include <algorithm>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

#include "board/position_support.h"
#include "search/search_data.h"

TSearchProblem::TSearchProblem(const std::string& fen, uint16_t plies) : m_pProblem(std::make_unique<TProblem>()) {
  TProblem& problem = *m_pProblem;
  problem.m_nPlies = problem.m_nPliesAsRead = plies;
  problem.SetThreadCount(1);
  problem.m_nSolveMode = SOLVE_ALL_SOLUTIONS;
  TChessboard& root = Root();
  root.m_nMoves = plies;
  bool bCastlingDiffers = false, bEnPassantGiven = false;
  if (!root.SetFromFEN(fen, bCastlingDiffers, bEnPassantGiven)) throw std::invalid_argument(fen);
  root.InitSearchAtStartPosition(plies, false, nullptr);
}

std::unique_ptr<TSearchProblem> TSearchProblem::TryCreate(const std::string& fen, uint16_t plies) {
  try {
    return std::make_unique<TSearchProblem>(fen, plies);
  } catch (...) {
    return nullptr;
  }
}

std::vector<TPublicProblem> LoadPublicProblems() {
  std::ifstream file(CORVANEL_TEST_DATA "/public_problems.tsv");
  if (!file) throw std::runtime_error("public_problems.tsv not found");
  std::vector<TPublicProblem> problems;
  std::string line;
  std::getline(file, line);  // the header
  while (std::getline(file, line)) {
    std::istringstream fields(line);
    TPublicProblem problem;
    std::string moves, keys;
    std::getline(fields, problem.m_sId, '\t');
    std::getline(fields, problem.m_sFEN, '\t');
    std::getline(fields, moves, '\t');
    std::getline(fields, keys, '\t');
    problem.m_nMoves = std::stoi(moves);
    std::istringstream keyWords(keys);
    for (std::string key; keyWords >> key;)
      if (key != "none") problem.m_setKeys.insert(key);
    problems.push_back(problem);
  }
  return problems;
}

std::set<std::string> MoveTextSet(const std::vector<TMove>& moves) {
  std::set<std::string> texts;
  for (const TMove& move : moves) texts.insert(MoveText(move));
  return texts;
}

namespace {

// The legal moves of the side to move.
int LegalMovesOf(TChessboard& position, bool bWhite, TMove* moves) {
  const uint8_t checker = bWhite ? position.m_WhiteKingChecker : position.m_BlackKingChecker;
  int count = 0;
  if (checker != CHECKER_NONE) {
    count = bWhite ? position.GenerateWhiteCheckEvasions(moves) : position.GenerateBlackCheckEvasions(moves);
  } else {
    for (int square = 0; square < 64; ++square)
      count += bWhite ? position.GenerateWhiteFigureMoves(square, moves + count)
                      : position.GenerateBlackFigureMoves(square, moves + count);
    if (!bWhite && position.m_OneColorPlayMode != 0) {
      const TSquare king = TSquare(position.m_BlackKing.Square());
      moves[count++] = TMove{king, king, 0, 0};
    }
  }
  return bWhite ? position.FilterLegalWhiteMoves(moves, uint8_t(count))
                : position.FilterLegalBlackMoves(moves, uint8_t(count));
}

TChessboard& ChildOf(TChessboard& position) {
  TChessboard& child = position.m_pSearchData->m_pPlyStack[position.m_nMoves];
  child = position;
  child.m_pParent = &position;
  return child;
}

bool IsEveryReplyMated(TChessboard& position) {
  TMove replies[MAX_SIDE_MOVES + 1];
  const int count = LegalMovesOf(position, false, replies);
  if (count == 0) return position.m_BlackKingChecker != CHECKER_NONE;
  if (position.m_nMoves == 0) return false;
  for (int i = 0; i < count; ++i) {
    TChessboard& child = ChildOf(position);
    if (!child.MakeBlackMoveForVariant(replies[i], false)) continue;
    if (!ReferenceForcesMate(child)) return false;
  }
  return true;
}

bool MatesAfter(TChessboard& position, TMove move) {
  TChessboard& child = ChildOf(position);
  return child.MakeWhiteMoveForVariant(move) == MM_MADE && IsEveryReplyMated(child);
}

}  // namespace

bool ReferenceForcesMate(TChessboard& position) {
  if (position.m_nMoves == 0) return false;
  TMove moves[MAX_SIDE_MOVES];
  const int count = LegalMovesOf(position, true, moves);
  for (int i = 0; i < count; ++i)
    if (MatesAfter(position, moves[i])) return true;
  return false;
}

std::set<std::string> ReferenceKeys(TChessboard& root) {
  std::set<std::string> keys;
  TMove moves[MAX_SIDE_MOVES];
  const int count = LegalMovesOf(root, true, moves);
  for (int i = 0; i < count; ++i)
    if (MatesAfter(root, moves[i])) keys.insert(MoveText(moves[i]));
  return keys;
}

std::string RandomMiniatureFEN(uint32_t seed) {
  std::mt19937 random(seed);
  char squares[64];
  std::fill(std::begin(squares), std::end(squares), '.');
  auto place = [&](char figure) {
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
  const char whiteFigures[] = "QRRBNPP";
  const char blackFigures[] = "rbnppp";
  const int whiteCount = 1 + int(random() % 3), blackCount = int(random() % 3);
  for (int i = 0; i < whiteCount; ++i) place(whiteFigures[random() % 7]);
  for (int i = 0; i < blackCount; ++i) place(blackFigures[random() % 6]);
  std::string fen;
  for (int rank = 7; rank >= 0; --rank) {
    int empty = 0;
    for (int file = 0; file < 8; ++file) {
      const char figure = squares[MakeSquare(file, rank)];
      if (figure == '.') {
        ++empty;
        continue;
      }
      if (empty) fen += char('0' + empty);
      empty = 0;
      fen += figure;
    }
    if (empty) fen += char('0' + empty);
    if (rank) fen += '/';
  }
  return fen + " w - - 0 1";
}
