/*
 * Builds positions from FEN or figure lists, turns moves into text and back, and plays them with
 * the engine's own move makers. In the ply stack helpers an odd number of plies left means White
 * to move, and that number also indexes the child's slot. Children of the same parent therefore
 * share one slot, and each new one overwrites the last. PlyCopy carries this rule for Play and
 * PlayVariantLine, while CountLeaves applies it directly.
 */
#include "support/positions.h"

#include <algorithm>
#include <cstring>
#include <sstream>
#include <stdexcept>

#include "board/moves/move.h"
#include "board/record/search_data.h"

// Goes from rank 8 down to rank 1, as FEN does, and counts runs of empty squares: a rank
// "...k..P." becomes "3k2P1".
std::string PlacementOfSquares(const char* squares) {
  std::string placement;
  for (int rank = 7; rank >= 0; --rank) {
    int empty = 0;
    for (int file = 0; file < 8; ++file) {
      const char figure = squares[MakeSquare(file, rank)];
      if (figure == '.') {
        ++empty;
        continue;
      }
      if (empty) placement += char('0' + empty);
      empty = 0;
      placement += figure;
    }
    // A run reaching the h-file has no figure after it to write it out; an empty rank gives "8"
    // here.
    if (empty) placement += char('0' + empty);
    if (rank) placement += '/';
  }
  return placement;
}

namespace {

// The king of the colour stands where the other side attacks it.
bool IsKingAttacked(const TChessboard& position, uint8_t colour) {
  // A figure code is colour and kind joined, so this finds the first king of that colour.
  const auto king = std::find(std::begin(position.m_Board), std::end(position.m_Board), TFigureCode(colour | KING));
  // A side without a king counts as not attacked, so FENPosition does not refuse it for that.
  if (king == std::end(position.m_Board)) return false;
  const int square = int(king - std::begin(position.m_Board));
  const int file = FileOf(square), rank = RankOf(square);
  return colour == WHITE ? position.IsSquareAttackedByBlack(file, rank) : position.IsSquareAttackedByWhite(file, rank);
}

}  // namespace

TOwnedChessboard FENPosition(const std::string& fen, uint16_t plies) {
  TOwnedChessboard position = TOwnedChessboard::FromFEN(fen, plies);
  // An empty handle means the reader refused the text; it must be tested before the position is
  // used.
  if (!position) throw std::invalid_argument(fen);
  // The side that moved last cannot have left its king in check.
  const bool bWhiteToMove = position->m_nMoves & 1;
  if (IsKingAttacked(*position, bWhiteToMove ? BLACK : WHITE))
    throw std::invalid_argument(fen + ": the side not to move is in check");
  return position;
}

// Expects a small file letter and a rank digit: "e4" gives file 4 and rank 3, both counted from 0.
int SquareOf(const char* name) { return MakeSquare(name[0] - 'a', name[1] - '1'); }

void PlaceFigures(TChessboard& board, const std::string& figures) {
  std::istringstream stream(figures);
  std::string token;
  while (stream >> token) {
    TFigureCode code = g_abLetterToFigure[static_cast<uint8_t>(token[0])];
    // Code 0 marks a letter that is no figure; the length 3 is one letter plus a square, as in
    // "Ke1".
    if (!code || token.size() != 3) throw std::invalid_argument("bad figure " + token);
    board.SetSquare(SquareOf(token.c_str() + 1), code);
  }
}

TChessboard MakePosition(const std::string& figures) {
  TChessboard board;
  PlaceFigures(board, figures);
  // Runs after all figures stand, because it derives the rest of the record from the squares.
  board.RecalculateFromSquares(true);
  return board;
}

TOwnedChessboard MakeOwnedPosition(const std::string& figures) {
  TOwnedChessboard board;
  PlaceFigures(*board, figures);
  board->RecalculateFromSquares(true);
  return board;
}

std::string MoveText(const TMove& move) {
  std::string text{char('a' + FileOf(move.m_From)), char('1' + RankOf(move.m_From)), char('a' + FileOf(move.m_To)),
                   char('1' + RankOf(move.m_To))};
  // The black code gives the small letter whichever side promotes, so White's promotion also reads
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
  // Only a fifth character names a promotion. KindOf drops its colour, so "e7e8q" and "e7e8Q" mean
  // the same move.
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

void PlayMoveForTest(TChessboard& parent, const TMove& move, TChessboard& child) {
  // The child is the caller's own object, not a ply stack slot, so several children of one parent
  // can be kept side by side.
  child = parent;
  child.m_pParent = &parent;
  // The side comes from the moving figure, not from the plies left, which may be 0 in a placed
  // position.
  const bool white = IsWhite(parent.m_Board[move.m_From]);
  // A placed position has no plies left: give the child some, of the mover's parity.
  if (child.m_nMoves == 0) child.m_nMoves = white ? 101 : 100;
  // The move maker works on a copy, leaving the caller's move as it was.
  TMove played = move;
  const uint8_t made = white ? child.MakeWhiteMove_Ctl(played) : child.MakeBlackMove_Ctl(played, false);
  if (made == MM_NOTMADE) throw std::invalid_argument("move not made: " + MoveText(move));
}

namespace {

// Leaves below a position whose side to move follows from its plies left:
// every generated move is offered to the move maker of the search, which
// refuses the illegal ones. The children go into the ply stack.
uint64_t CountLeaves(TChessboard& position, int depth) {
  const bool white = position.m_nMoves & 1;
  TMove moves[MAX_SIDE_MOVES];
  const int count = PseudoLegalMoves(position, white, moves);
  // One slot serves all moves of this node. The recursion uses other slots, as the plies left
  // differ at each level.
  TChessboard& child = position.m_pSearchData->m_pPlyStack[position.m_nMoves];
  uint64_t leaves = 0;
  for (int i = 0; i < count; ++i) {
    // Copied afresh for every move, since the previous one, even if refused, may have changed the
    // slot.
    child = position;
    child.m_pParent = &position;
    const uint8_t made = white ? child.MakeWhiteMove(moves[i]) : child.MakeBlackMove(moves[i], false);
    if (made == MM_NOTMADE) continue;
    // A move made at depth 1 is a leaf itself, so the depth asked must be at least 1.
    leaves += depth == 1 ? 1 : CountLeaves(child, depth - 1);
  }
  return leaves;
}

}  // namespace

uint64_t Perft(TChessboard& position, bool white, int depth) {
  // Plies enough for the depth, of the side's parity, in the exact pass.
  position.m_nMoves = static_cast<uint16_t>(2 * depth + 20 + (white ? 1 : 0));
  position.m_nRootMoves = position.m_nMoves;
  position.m_nPass = 2;
  return CountLeaves(position, depth);
}

TChessboard& PlyCopy(TChessboard& parent) {
  TChessboard& child = parent.m_pSearchData->m_pPlyStack[parent.m_nMoves];
  child = parent;
  // Set after the copy, so that the assignment cannot replace the link with the parent's own.
  child.m_pParent = &parent;
  return child;
}

// The child pointer is filled in even when the move is refused, so m_nResult has to be checked
// first. A second call on the same parent overwrites the child of the first.
TPlayed Play(TChessboard& parent, const char* text) {
  TChessboard& child = PlyCopy(parent);
  TMove move = MakeMove(text);
  const uint8_t result = parent.m_nMoves & 1 ? child.MakeWhiteMove(move) : child.MakeBlackMove(move, false);
  return {result, &child};
}

// Every move goes into a slot of its own, so the earlier positions of the line remain readable
// through the parent links. An empty list returns the start itself.
TChessboard& PlayVariantLine(TChessboard& start, std::initializer_list<const char*> moves) {
  TChessboard* position = &start;
  for (const char* text : moves) {
    TChessboard& child = PlyCopy(*position);
    TMove move = MakeMove(text);
    const bool made = position->m_nMoves & 1 ? child.MakeWhiteMoveForVariant(move) == MM_MADE
                                             : child.MakeBlackMoveForVariant(move, false);
    if (!made) throw std::invalid_argument(text);
    position = &child;
  }
  return *position;
}

TChessboard PlainCopyOf(const TChessboard& position) {
  TChessboard copy;
  // Assignment to a finished board is deliberate: writing "TChessboard copy = position" would call
  // the copy constructor instead.
  copy = position;
  return copy;
}

// Parents are compared by address, so equal positions below different parent objects count as
// different.
bool HasSameRecord(const TChessboard& first, const TChessboard& second) {
  // Compares raw bytes, padding included, and takes the size from the first argument, so both must
  // have the same type.
  const auto same = [](const auto& a, const auto& b) { return std::memcmp(&a, &b, sizeof(a)) == 0; };
  return std::equal(first.m_Board.begin(), first.m_Board.end(), second.m_Board.begin()) &&
         first.m_nMoves == second.m_nMoves && first.m_nRootMoves == second.m_nRootMoves &&
         first.m_SpecialHeuristics == second.m_SpecialHeuristics && first.m_HeurParams == second.m_HeurParams &&
         first.m_wFlags == second.m_wFlags && first.m_wFlags2 == second.m_wFlags2 &&
         same(first.m_WhiteKing, second.m_WhiteKing) && same(first.m_BlackKing, second.m_BlackKing) &&
         first.m_WhiteKingChecker == second.m_WhiteKingChecker &&
         first.m_BlackKingChecker == second.m_BlackKingChecker && same(first.m_aFigureCounts, second.m_aFigureCounts) &&
         same(first.m_aWhiteRooks, second.m_aWhiteRooks) && same(first.m_aWhiteBishops, second.m_aWhiteBishops) &&
         same(first.m_aWhiteKnights, second.m_aWhiteKnights) && first.m_WhiteQueen == second.m_WhiteQueen &&
         first.m_bFigureListsValid == second.m_bFigureListsValid && same(first.m_LastMove, second.m_LastMove) &&
         first.m_pParent == second.m_pParent && same(first.m_abbCodeBit, second.m_abbCodeBit) &&
         first.m_bbOccupied == second.m_bbOccupied;
}

// Throws only for unreadable text; IsKingAttacked is not asked here.
TOwnedChessboard IllegalFENPosition(const std::string& fen, uint16_t plies) {
  TOwnedChessboard position = TOwnedChessboard::FromFEN(fen, plies);
  if (!position) throw std::invalid_argument(fen);
  return position;
}
