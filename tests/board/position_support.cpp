/*
 * Turns short texts into positions and moves, and counts move trees from them. Perft takes its
 * moves from LegalMoves and lets PlayMoveForTest write each one straight onto the squares of a
 * child, whose other state is then recalculated. No search data or ply stack is involved in that
 * path.
 */
#include "position_support.h"

#include <sstream>
#include <stdexcept>

#include "board/figure_letters.h"

// Expects a small file letter and a rank digit: "e4" becomes file 4, rank 3.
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
  // Combining the kind with BLACK selects the small letter, so White's promotion also reads
  // "b7b8q".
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
  // KindOf drops the colour, so the case of the fifth letter does not matter; four-letter texts
  // get 0.
  uint8_t promotion = move.size() > 4 ? KindOf(g_abLetterToFigure[static_cast<uint8_t>(move[4])]) : 0;
  return TMove{static_cast<TSquare>(SquareOf(text)), static_cast<TSquare>(SquareOf(text + 2)), promotion, 0};
}

const char* const KIWIPETE =
    "Bd2 Be2 Ke1 Nc3 Ne5 Pa2 Pb2 Pc2 Pd5 Pe4 Pf2 Pg2 Ph2 Qf3 Ra1 Rh1 "
    "ba6 bg7 ke8 nb6 nf6 pa7 pb4 pc7 pd7 pe6 pf7 pg6 ph3 qe7 ra8 rh8";
const char* const ROOK_ENDGAME = "Ka5 Pb5 Pe2 Pg2 Rb4 kh4 pc7 pd6 pf4 rh5";
const char* const PROMOTION_TANGLE =
    "Ba4 Bb4 Kg1 Nf3 Nh6 Pa2 Pa7 Pb5 Pc4 Pd2 Pe4 Pg2 Ph2 Qd1 Ra1 Rf1 "
    "bb6 bg6 ke8 na5 nf6 pb2 pb7 pc7 pd7 pf7 pg7 ph7 qa3 ra8 rh8";
const char* const CASTLING_MIDDLEGAME =
    "Bc1 Bc4 Ke1 Nb1 Ne2 Pa2 Pb2 Pc2 Pd7 Pg2 Ph2 Qd1 Ra1 Rh1 "
    "bc8 be7 kf8 nb8 nf2 pa7 pb7 pc6 pf7 pg7 ph7 qd8 ra8 rh8";

// The moves array must have room for all generated moves, since the filter runs only after
// generation.
int LegalMoves(TChessboard& position, bool white, TMove* moves) {
  uint8_t checker = white ? position.m_WhiteKingChecker : position.m_BlackKingChecker;
  int count = 0;
  if (checker != CHECKER_NONE) {
    count = white ? position.GenerateWhiteCheckEvasions(moves) : position.GenerateBlackCheckEvasions(moves);
  } else {
    for (int square = 0; square < 64; ++square)
      count += white ? position.GenerateWhiteFigureMoves(square, moves + count)
                     : position.GenerateBlackFigureMoves(square, moves + count);
  }
  return white ? position.FilterLegalWhiteMoves(moves, static_cast<uint8_t>(count))
               : position.FilterLegalBlackMoves(moves, static_cast<uint8_t>(count));
}

void PlayMoveForTest(TChessboard& parent, const TMove& move, TChessboard& child) {
  child = parent;
  child.m_pParent = &parent;
  child.m_LastMove = move;
  TFigureCode* board = child.m_Board;
  TFigureCode figure = board[move.m_From];
  int fileChange = FileOf(move.m_To) - FileOf(move.m_From);
  if (KindOf(figure) == KING && (fileChange == 2 || fileChange == -2)) {
    // For e1g1 the rook goes from h1 to f1, for e1c1 from a1 to d1, the midpoint of the king's
    // move.
    int corner = fileChange > 0 ? move.m_From + 3 : move.m_From - 4;
    board[(move.m_From + move.m_To) / 2] = board[corner];
    board[corner] = EMPTY;
  }
  // A pawn changing file onto an empty square captures en passant: e5d6 clears d5. The test must
  // come before the target square is written.
  if (KindOf(figure) == PAWN && fileChange != 0 && board[move.m_To] == EMPTY)
    board[MakeSquare(FileOf(move.m_To), RankOf(move.m_From))] = EMPTY;
  board[move.m_From] = EMPTY;
  board[move.m_To] = move.PromotedKind() ? (figure & COLOUR_MASK) | move.PromotedKind() : figure;
  child.RecalculateFromSquaresInChain(false);
}

// Depth must be at least 1, where the recursion ends by counting moves without playing them.
uint64_t Perft(TChessboard& position, bool white, int depth) {
  TMove moves[MAX_SIDE_MOVES];
  int count = LegalMoves(position, white, moves);
  if (depth == 1) return count;
  uint64_t leaves = 0;
  // One child per level is enough, because PlayMoveForTest overwrites it completely for the next
  // sibling.
  TChessboard child;
  for (int i = 0; i < count; ++i) {
    PlayMoveForTest(position, moves[i], child);
    leaves += Perft(child, !white, depth - 1);
  }
  return leaves;
}
