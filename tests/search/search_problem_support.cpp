#include "search_problem_support.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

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

std::string MoveToText(const TMove& move) {
  std::string text{char('a' + FileOf(move.m_From)), char('1' + RankOf(move.m_From)), char('a' + FileOf(move.m_To)),
                   char('1' + RankOf(move.m_To))};
  switch (move.PromotedKind()) {
    case QUEEN: text += 'q'; break;
    case ROOK: text += 'r'; break;
    case BISHOP: text += 'b'; break;
    case KNIGHT: text += 'n'; break;
    default: break;
  }
  return text;
}

TMove TextToMove(const std::string& text) {
  TMove move{TSquare(MakeSquare(text[0] - 'a', text[1] - '1')), TSquare(MakeSquare(text[2] - 'a', text[3] - '1')), 0,
             0};
  if (text.size() > 4) {
    switch (text[4]) {
      case 'q': move.m_Promotion = QUEEN; break;
      case 'r': move.m_Promotion = ROOK; break;
      case 'b': move.m_Promotion = BISHOP; break;
      case 'n': move.m_Promotion = KNIGHT; break;
      default: throw std::invalid_argument(text);
    }
  }
  return move;
}

std::set<std::string> MoveTexts(const std::vector<TMove>& moves) {
  std::set<std::string> texts;
  for (const TMove& move : moves) texts.insert(MoveToText(move));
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
    if (MatesAfter(root, moves[i])) keys.insert(MoveToText(moves[i]));
  return keys;
}
