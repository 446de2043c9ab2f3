#include "position_support.h"

#include <sstream>
#include <stdexcept>

#include "board/figure_letters.h"

int SquareOf(const char* name) { return MakeSquare(name[0] - 'a', name[1] - '1'); }

void PlaceFigures(TChessboard& board, const std::string& figures) {
  std::istringstream stream(figures);
  std::string token;
  while (stream >> token) {
    TFigureCode code = g_abLetterToFigure[static_cast<uint8_t>(token[0])];
    if (!code || token.size() != 3) throw std::invalid_argument("bad figure " + token);
    board.m_Board[SquareOf(token.c_str() + 1)] = code;
  }
}

TChessboard MakePosition(const std::string& figures) {
  TChessboard board;
  PlaceFigures(board, figures);
  board.RecalculateFromSquares(true);
  return board;
}

std::string MoveText(const TMove& move) {
  std::string text{char('a' + FileOf(move.m_From)), char('1' + RankOf(move.m_From)), char('a' + FileOf(move.m_To)),
                   char('1' + RankOf(move.m_To))};
  if (move.PromotedKind()) text += g_abFigureToLetter[BLACK | move.PromotedKind()];
  return text;
}

std::vector<std::string> MoveTexts(const TMove* moves, int count) {
  std::vector<std::string> texts;
  for (int i = 0; i < count; ++i) texts.push_back(MoveText(moves[i]));
  return texts;
}

TMove MakeMove(const char* text) {
  std::string move(text);
  uint8_t promotion = move.size() > 4 ? KindOf(g_abLetterToFigure[static_cast<uint8_t>(move[4])]) : 0;
  return TMove{static_cast<TSquare>(SquareOf(text)), static_cast<TSquare>(SquareOf(text + 2)), promotion, 0};
}
