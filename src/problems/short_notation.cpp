// Short notation of pasted move lists ("Nf3", "Rfe1", "exd5", "e8Q", "ed")
// turned into full notation by finding the figure that makes the move.

#include <cctype>

#include "board/board_tables.h"
#include "board/chessboard.h"
#include "board/figure_letters.h"
#include "board/geometry.h"

namespace {

bool IsFileLetter(char c) { return c >= 'a' && c <= 'h'; }
bool IsRankDigit(char c) { return c >= '1' && c <= '8'; }

// The text is part of the contract with callers, who get it as a std::string and not as an
// exception class.
[[noreturn]] void ThrowNotFound() { throw std::string("Error in FindPosFrom()"); }

std::string SquareText(int square) {
  return {static_cast<char>('a' + FileOf(square)), static_cast<char>('1' + RankOf(square))};
}

// The first figure on each ray from the square that holds the code.
void AddLineFigures(const TFigureCode* board, int to, TFigureCode code, bool bDiagonal, TSquareSet& candidates) {
  static constexpr int DIAGONAL[4][2] = {{1, 1}, {-1, 1}, {1, -1}, {-1, -1}};
  static constexpr int STRAIGHT[4][2] = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}};
  // Walking outwards from the target, each ray ends at its first figure, so a rook standing behind
  // another figure is not a candidate.
  for (const auto& step : bDiagonal ? DIAGONAL : STRAIGHT) {
    const TSquare square = FirstFigureOnRay(board, FileOf(to), RankOf(to), step[0], step[1]);
    if (square != NO_SQUARE && board[square] == code) candidates.AddUnique(square);
  }
}

}  // namespace

// Works backwards from the target: collects the squares from which such a figure could arrive,
// then narrows them down with the disambiguation character.
TSquare TChessboard::FindPosFrom(TFigureCode code, TSquare to, char disambiguation) const {
  // An odd number of plies left means White is to move.
  if (!(code & COLOUR_MASK)) code |= m_nMoves % 2 == 1 ? WHITE : BLACK;
  const bool bWhite = IsWhite(code);
  const int file = FileOf(to), rank = RankOf(to);
  TSquareSet candidates;
  // Callers may pass files or ranks off the board, such as file -1 for a pawn on the a-file; those
  // are ignored.
  auto addIf = [&](int f, int r, TFigureCode figure) {
    if (IsOnBoard(f, r) && m_Board[MakeSquare(f, r)] == figure)
      candidates.AddUnique(static_cast<TSquare>(MakeSquare(f, r)));
  };

  switch (KindOf(code)) {
    case KING: {
      // The king's stored square is the answer whatever the target, so a castling move written as
      // a king move is resolved as well.
      const TKingSquare& king = bWhite ? m_WhiteKing : m_BlackKing;
      if (!king.IsOnBoard()) ThrowNotFound();
      return static_cast<TSquare>(king.Square());
    }
    case PAWN: {
      const int forward = bWhite ? 1 : -1;
      // Ranks count from 0: a white double step lands on index 3, the fourth rank, and a white
      // capture in passing on index 5, the sixth.
      const int doubleStepRank = bWhite ? 3 : 4, passantRank = bWhite ? 5 : 2;
      const TFigureCode enemyPawn = (bWhite ? BLACK : WHITE) | PAWN;
      // An occupied target can only be a capture, so the pawn comes from a neighbouring file: for
      // White on d5, from c4 or e4.
      if (m_Board[to] != EMPTY) {
        addIf(file - 1, rank - forward, code);
        addIf(file + 1, rank - forward, code);
      } else if (IsOnBoard(file, rank - forward) && m_Board[MakeSquare(file, rank - forward)] == code) {
        // The single step is tried before the double one: with white pawns on e3 and e2, a move to
        // e4 belongs to the pawn on e3.
        addIf(file, rank - forward, code);
      } else if (rank == doubleStepRank) {
        if (m_Board[MakeSquare(file, rank - forward)] != EMPTY) ThrowNotFound();
        addIf(file, rank - 2 * forward, code);
        if (!candidates.m_nCount) ThrowNotFound();
      } else if (rank == passantRank && m_Board[MakeSquare(file, rank - forward)] == enemyPawn &&
                 m_LastMove.m_From == MakeSquare(file, rank + forward) &&
                 m_LastMove.m_To == MakeSquare(file, rank - forward)) {
        // In passing, for White to d6: the last move must have been d7-d5, and the capturing pawn
        // stands on c5 or e5.
        addIf(file - 1, rank - forward, code);
        addIf(file + 1, rank - forward, code);
      }
      break;
    }
    case BISHOP:
      AddLineFigures(m_Board, to, code, true, candidates);
      break;
    case ROOK:
      AddLineFigures(m_Board, to, code, false, candidates);
      break;
    case QUEEN:
      AddLineFigures(m_Board, to, code, true, candidates);
      AddLineFigures(m_Board, to, code, false, candidates);
      break;
    case KNIGHT:
      for (const auto& jump : g_abKnightJumps) addIf(file + jump[0], rank + jump[1], code);
      break;
  }

  // The character is consulted only when several figures qualify; with a single candidate even a
  // wrong one has no effect.
  if (candidates.m_nCount > 1 && disambiguation != ' ') {
    TSquareSet kept;
    for (int i = 0; i < candidates.m_nCount; ++i) {
      const TSquare square = candidates.m_aSquares[i];
      const bool bMatches = IsFileLetter(disambiguation) ? FileOf(square) == disambiguation - 'a'
                                                         : RankOf(square) == disambiguation - '1';
      if (bMatches) kept.AddUnique(square);
    }
    candidates = kept;
  }
  // Reached with no candidate, or with several that the character did not separate.
  if (candidates.m_nCount != 1) ThrowNotFound();
  return candidates.m_aSquares[0];
}

// Strips the marks at the end, reads the target from the last two characters left, and lets
// FindPosFrom supply the from square.
std::optional<std::string> TChessboard::ExpandShortMove(std::string_view text) const {
  // A hyphen marks text already in full notation, or castling.
  if (text.find('-') != std::string_view::npos) return std::nullopt;
  // A colon is accepted only as the second character, as in "N:f3".
  for (size_t i = 0; i < text.size(); ++i)
    if (text[i] == ':' && i != 1) return std::nullopt;

  size_t first = 0;
  while (first < text.size() && text[first] == ' ') ++first;
  if (first == text.size()) return std::nullopt;
  // Case matters: a lower-case "b" at the start is the b-file, an upper-case "B" a bishop.
  const bool bPawn = text.size() == 2 || IsFileLetter(text[first]);
  const bool bCompact = text.size() == 2 && IsFileLetter(text[0]) && IsFileLetter(text[1]);

  size_t end = text.size();
  while (end > first && text[end - 1] == ' ') --end;
  while (end > first && (text[end - 1] == '+' || text[end - 1] == 'x' || text[end - 1] == '#')) --end;
  char promotion = 0;
  // Runs after the check marks are gone, so "e8Q+" gives promotion Q and leaves "e8".
  while (end > first && (text[end - 1] == 'B' || text[end - 1] == 'N' || text[end - 1] == 'Q' || text[end - 1] == 'R'))
    promotion = text[--end];
  if (end - first < 2) return std::nullopt;

  int to;
  if (bCompact) {
    // "ed": the white pawn of the e-file takes a pawn on the d-file.
    const int fromFile = text[0] - 'a', toFile = text[1] - 'a';
    to = -1;
    // Rank indexes 1 to 5 are the second to sixth ranks, so a capture that would promote is not
    // found this way. The lowest pawn that can capture wins. With a white pawn on e4 and a black
    // one on d5, "ed" gives d5.
    for (int rank = 1; rank <= 5 && to < 0; ++rank) {
      if (m_Board[MakeSquare(fromFile, rank)] != WHITE_PAWN || toFile < 0 || toFile > 7 ||
          (toFile - fromFile != 1 && fromFile - toFile != 1))
        continue;
      const bool bTakes = m_Board[MakeSquare(toFile, rank + 1)] == BLACK_PAWN;
      // A white pawn on the fifth rank may also take a pawn that has just made its double step
      // beside it; the target is then the empty square behind that pawn.
      const bool bTakesInPassing = rank == 4 && m_Board[MakeSquare(toFile, 4)] == BLACK_PAWN &&
                                   m_LastMove.m_From == MakeSquare(toFile, 6) &&
                                   m_LastMove.m_To == MakeSquare(toFile, 4);
      if (bTakes || bTakesInPassing) to = MakeSquare(toFile, rank + 1);
    }
    if (to < 0) return std::nullopt;
  } else {
    const char fileLetter = text[end - 2], rankDigit = text[end - 1];
    if (!IsFileLetter(fileLetter) || !IsRankDigit(rankDigit)) return std::nullopt;
    to = MakeSquare(fileLetter - 'a', rankDigit - '1');
  }

  char disambiguation = ' ';
  const size_t rankAt = end - 1;
  // The character sits two places before the rank digit. In "Rfe1" the digit is at index 3 and "f"
  // at index 1; "Nf3" is too short to have one. Anything else there, like the "x" of "Rxe1",
  // leaves the blank.
  if (!bCompact && rankAt - first >= 3) {
    const char c = text[rankAt - 2];
    if (c == ' ' || IsRankDigit(c) || IsFileLetter(c)) disambiguation = c;
  }
  const uint8_t kind = bPawn ? PAWN : FigureLetterToKind(text[first]);
  const TSquare from = FindPosFrom(kind, static_cast<TSquare>(to), disambiguation);

  // The capture sign is not carried over: "N:f3" becomes "Ng1-f3".
  std::string expanded = bPawn ? std::string() : std::string(1, text[first]);
  expanded += SquareText(from) + "-" + SquareText(to);
  if (promotion) expanded += promotion;
  return expanded;
}
