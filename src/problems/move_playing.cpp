// Playing moves given as text: one move in full or short notation, or a
// numbered sequence of them, each in the next ply slot of the position before.

#include <cctype>

#include "board/figure_letters.h"
#include "board/geometry.h"
#include "problems/move_notation.h"
#include "search/search_data.h"

namespace {

// The most moves the generator writes for one figure (a queen in the centre).
constexpr int FIGURE_MOVES = 28;
// A longer token is no move.
constexpr size_t MAX_TOKEN = 15;

// Reads the move of a text in full notation (after short notation was
// expanded); nothing when the text breaks a rule of the notation.
std::optional<TMove> ReadFullMove(const TChessboard& position, std::string_view text) {
  const bool bWhite = position.m_nMoves % 2 == 1;
  const uint8_t colour = bWhite ? WHITE : BLACK;
  const int homeRank = bWhite ? 0 : 7;
  // Castling is translated from the text alone, as a king move of two files from the e-file;
  // whether it is possible is left to the generator test that MakeMove runs next.
  if (!text.empty() && text[0] == '0') {
    if (text != "0-0-0" && text != "0-0") return std::nullopt;
    const int king = MakeSquare(4, homeRank);
    return TMove{static_cast<TSquare>(king), static_cast<TSquare>(text == "0-0" ? king + 2 : king - 2), 0, 0};
  }
  if (text.size() < 5) return std::nullopt;
  const bool bFigureLetter = std::isalpha(static_cast<unsigned char>(text[1]));
  // Dropping the figure letter brings "Ng1-f3" and "e2-e4" to one layout: origin at 0 and 1,
  // target at 3 and 4. The separator at 2 is not examined, so '-', ':' and 'x' read alike.
  const std::string_view squares = bFigureLetter ? text.substr(1) : text;
  if (squares.size() < 5) return std::nullopt;
  const int fromFile = squares[0] - 'a', fromRank = squares[1] - '1';
  const int toFile = squares[3] - 'a', toRank = squares[4] - '1';
  if (!IsOnBoard(fromFile, fromRank) || !IsOnBoard(toFile, toRank)) return std::nullopt;
  const int from = MakeSquare(fromFile, fromRank), to = MakeSquare(toFile, toRank);

  const uint8_t kind = bFigureLetter ? FigureLetterToKind(text[0]) : PAWN;
  if (position.m_Board[from] != (colour | kind)) return std::nullopt;
  if ((position.m_Board[to] & COLOUR_MASK) == colour) return std::nullopt;
  if (kind != KNIGHT && ShareLine(from, to) && !IsPathEmpty(position.m_Board, from, to)) return std::nullopt;

  const bool bPromotes = kind == PAWN && toRank == 7 - homeRank;
  const bool bLetterFollows =
      squares.size() > 5 && std::isalpha(static_cast<unsigned char>(squares[5])) && squares[5] != 'x';
  // The promotion letter must be there exactly when a pawn reaches its last rank: "a7-a8" and
  // "e2-e4Q" both give nothing, "a7-a8Q" passes.
  if (bPromotes != bLetterFollows) return std::nullopt;
  const uint8_t promotion = bPromotes ? FigureLetterToKind(squares[5]) : 0;
  return TMove{static_cast<TSquare>(from), static_cast<TSquare>(to), promotion, 0};
}

}  // namespace

// Returns the position after the move, or null when the text gives no move. The result lives in
// the ply stack of the search data, so it lasts until something else is written to that slot. The
// callback runs only after the move has been made.
TChessboard* MakeMove(TChessboard& position, const std::string& rawText, const TMoveCallback& callback) {
  try {
    std::string text = rawText;
    // Text that is not short notation comes back empty and is read as it stands; a short move with
    // no single matching figure throws, which the handler below turns into null.
    if (std::optional<std::string> expanded = position.ExpandShortMove(text)) text = *expanded;
    if (position.m_nMoves == 0) return nullptr;
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return nullptr;
    const std::optional<TMove> move = ReadFullMove(position, std::string_view(text).substr(first));
    if (!move || !position.PlayMoveIfGenerated(*move)) return nullptr;

    TChessboard& child = position.m_pSearchData->m_pPlyStack[position.m_nMoves];
    // PlayMoveIfGenerated has already made the move in this same slot, so the position must be
    // copied in afresh before the move is made for the result.
    child = position;
    child.m_pParent = &position;
    TMove played = *move;
    const uint8_t made = position.m_nMoves % 2 == 1 ? child.MakeWhiteMove(played) : child.MakeBlackMove(played, false);
    if (made == MM_NOTMADE) return nullptr;
    if (callback) callback(*move, -1);
    return &child;
  } catch (...) {
    // Every fault of a typed or pasted move means: no move.
    return nullptr;
  }
}

TChessboard* PlayMoveSequenceText(TChessboard& position, const std::string& text, const TMoveCallback& callback) {
  if (text.empty()) return nullptr;
  TChessboard* current = &position;
  int moveNumber = 1;
  size_t at = 0;
  auto skipBlanks = [&] {
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
  };
  while (true) {
    skipBlanks();
    const std::string number = std::to_string(moveNumber) + ".";
    // The number is optional and is skipped only when it is the expected one, so "1.e4 e5 2.Nf3"
    // and "e4 e5 Nf3" play the same moves.
    if (text.compare(at, number.size(), number) == 0) {
      at += number.size();
      skipBlanks();
    }
    // Running out of text is success; a text of blanks therefore returns the starting position
    // itself.
    if (at >= text.size()) return current;
    const size_t end = std::min(text.find(' ', at), text.size());
    if (end - at >= MAX_TOKEN) return nullptr;
    current = MakeMove(*current, text.substr(at, end - at), callback);
    if (!current) return nullptr;
    // An odd m_nMoves after a move means Black has just replied, so the next full move number is
    // due.
    if (current->m_nMoves % 2 == 1) ++moveNumber;
    at = end;
  }
}

// Accepts a move only if the generator lists it for the figure on its origin square and it can
// then be made. The trial overwrites the next ply slot, even when the final answer is false.
bool TChessboard::PlayMoveIfGenerated(const TMove& move) {
  const bool bWhite = m_nMoves % 2 == 1;
  const TFigureCode figure = m_Board[move.m_From];
  if ((figure & COLOUR_MASK) != (bWhite ? WHITE : BLACK)) return false;
  TMove moves[FIGURE_MOVES];
  const int count =
      bWhite ? GenerateWhiteFigureMoves(move.m_From, moves) : GenerateBlackFigureMoves(move.m_From, moves);
  bool bGenerated = false;
  for (int i = 0; i < count && !bGenerated; ++i) bGenerated = moves[i].IsSameMove(move);
  if (!bGenerated) return false;

  TChessboard& child = m_pSearchData->m_pPlyStack[m_nMoves];
  child = *this;
  child.m_pParent = this;
  TMove played = move;
  return bWhite ? child.MakeWhiteMove_Ctl(played) != MM_NOTMADE : child.MakeBlackMove_Ctl(played, false);
}
