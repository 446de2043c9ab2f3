// Moves in full notation typed into the dialogs, checked against a position.

#include "problems/move_notation.h"

#include <cctype>

#include "app/string_utils.h"
#include "board/chess_exception.h"
#include "board/figure_letters.h"
#include "board/geometry.h"
#include "search/search_data.h"

namespace {

// Turns a move typed in full notation into a TMove, or throws a ChessException when it does not
// fit the position. ParseMoveDescription tests the form of the text first, then the figures on
// both squares, then whether the figure can get there, using the helpers for attacks, pawn steps,
// en passant and castling. Unless m_nMoves is 0, the move is at last made in the next ply slot,
// whose former contents are lost. An odd m_nMoves means White is to move.
constexpr const char* IMPROPER = "Improper move description";
constexpr const char* ILLEGAL = "Illegal move";

bool IsLetter(char c) { return std::isalpha(static_cast<unsigned char>(c)); }

template <uint8_t Side>
bool IsAttackerOfSquare(const TChessboard& position, int from, int to) {
  uint8_t attackers[32];
  const int count =
      Side == WHITE ? position.ListWhiteAttackersOfSquare<King, MarkPinned, NoXRay>(FileOf(to), RankOf(to), attackers)
                    : position.ListBlackAttackersOfSquare<King, MarkPinned, NoXRay>(FileOf(to), RankOf(to), attackers);
  for (int i = 0; i < count; ++i) {
    // An entry is a square with the pin mark added above its low six bits, so the mask is needed
    // before comparing.
    if ((attackers[i] & 63) != from) continue;
    // A pinned figure reaches the square only along its pin line.
    return !(attackers[i] & ATTACKER_PINNED) || !position.IsFigurePinnedForMove<Side>(from, to);
  }
  return false;
}

// A pawn's step or double step onto an empty square.
bool IsPawnAdvance(const TChessboard& position, bool bWhite, int from, int to) {
  const int forward = bWhite ? 8 : -8;
  const int homeRank = bWhite ? 1 : 6;
  if (position.m_Board[to] != EMPTY) return false;
  if (to - from == forward) return true;
  return to - from == 2 * forward && RankOf(from) == homeRank && position.m_Board[from + forward] == EMPTY;
}

// The pawn to be taken stands one rank behind the target and must have got there by a double step
// in the last move: for White going to e6 that is e7-e5, a difference of 16.
bool IsEnPassantAllowed(const TChessboard& position, bool bWhite, int to) {
  if (!position.m_pParent) return false;
  const TMove& last = position.m_LastMove;
  const int passed = bWhite ? to - 8 : to + 8;
  return last.m_To == passed && (last.m_From - last.m_To == 16 || last.m_To - last.m_From == 16) &&
         position.m_Board[passed] == ((bWhite ? BLACK : WHITE) | PAWN);
}

bool IsCastlingAllowed(const TChessboard& position, bool bWhite, int from, int to) {
  const int corner = to > from ? from + 3 : from - 4;
  const TChessboard& owner = position.OwnerChessboard();
  if (position.m_Board[from] != owner.m_Board[from] || position.m_Board[corner] != owner.m_Board[corner]) return false;
  // A king or rook that left and came back stands where it did on the owner board, so the board
  // comparison alone would let it castle; the move chain is asked as well.
  if (position.IsTargetOfMoveChain(static_cast<TSquare>(from)) ||
      position.IsTargetOfMoveChain(static_cast<TSquare>(corner)))
    return false;
  if (!IsPathEmpty(position.m_Board, from, corner)) return false;
  // From e1 to g1 this is the mean of files 4 and 6, file 5, so e1 and f1 are the squares tested
  // for attack.
  const int passed = (from + to) / 2;
  for (int square : {from, passed})
    if (bWhite ? position.IsSquareAttackedByBlack(FileOf(square), RankOf(square))
               : position.IsSquareAttackedByWhite(FileOf(square), RankOf(square)))
      return false;
  return true;
}

TFigureCode ExpectedFigure(const std::string& text, uint8_t colour, bool bCastling) {
  if (bCastling) return colour | KING;
  if (text.size() > 3 && IsLetter(text[0]) && IsLetter(text[1])) {
    try {
      return colour | FigureLetterToKind(text[0]);
    } catch (const std::string& message) {
      throw ChessException(message);
    }
  }
  return colour | PAWN;
}

}  // namespace

TMove ParseMoveDescription(TChessboard& position, const std::string& rawText) {
  if (rawText.empty()) throw ChessException("Empty string");
  const std::string text = TrimBlanks(rawText);
  size_t mark = text.find(':');
  if (mark == std::string::npos) mark = text.find('x');
  if (mark == 0) throw ChessException(IMPROPER);
  const bool bCastling = text.rfind('0', 0) == 0;
  // Full notation has a rank digit before the capture sign, as in "Ng1xf3", while "Nxf3" has a
  // letter there; "e2-e4" is the shortest full text with five characters. Castling is exempt
  // because "0-0" is shorter.
  if (!bCastling && ((mark != std::string::npos && IsLetter(text[mark - 1])) || rawText.size() <= 4))
    throw ChessException("Short notation not supported.");

  const bool bWhite = position.m_nMoves % 2 == 1;
  const uint8_t colour = bWhite ? WHITE : BLACK;
  TMove move;
  try {
    move = String2Move(text, bWhite);
  } catch (const std::string& message) {
    throw ChessException(message);
  }
  const int from = move.m_From, to = move.m_To;
  const TFigureCode figure = position.m_Board[from];
  if (figure != ExpectedFigure(text, colour, bCastling)) throw ChessException(IMPROPER);
  if ((position.m_Board[to] & COLOUR_MASK) == colour) throw ChessException(IMPROPER);

  const bool bPawn = KindOf(figure) == PAWN;
  if (bCastling) {
    if (!IsCastlingAllowed(position, bWhite, from, to)) throw ChessException(ILLEGAL);
  } else {
    const bool bReaches =
        bWhite ? IsAttackerOfSquare<WHITE>(position, from, to) : IsAttackerOfSquare<BLACK>(position, from, to);
    if (!bReaches && !(bPawn && IsPawnAdvance(position, bWhite, from, to))) throw ChessException(ILLEGAL);
  }
  // The attack test also accepts a pawn's diagonal step onto an empty square, which is a legal
  // move only as en passant.
  if (bPawn && FileOf(from) != FileOf(to) && position.m_Board[to] == EMPTY && !IsEnPassantAllowed(position, bWhite, to))
    throw ChessException(ILLEGAL);
  if (move.PromotedKind() && !(bPawn && RankOf(to) == (bWhite ? 7 : 0))) throw ChessException(ILLEGAL);

  if (position.m_nMoves != 0) {
    TChessboard& child = position.m_pSearchData->m_pPlyStack[position.m_nMoves];
    // The move is made on a copy, so the given position keeps its board, and from a copy of the
    // move, so the caller receives it as parsed.
    child = position;
    child.m_pParent = &position;
    TMove played = move;
    const uint8_t made = bWhite ? child.MakeWhiteMove(played) : child.MakeBlackMove(played, false);
    if (made == MM_NOTMADE) throw ChessException(ILLEGAL);
  }
  return move;
}
