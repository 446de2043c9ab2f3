// Moves as text: the full notation typed into the dialogs, checked against
// a position; the short notation of pasted move lists, turned into full
// notation; the last move of a position written in short notation.

#include "problems/notation/move_notation.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "app/string_utils.h"
#include "board/chessboard.h"
#include "board/moves/move.h"
#include "board/record/search_data.h"
#include "board/squares/geometry.h"
#include "board/types.h"

// Moves in full notation typed into the dialogs, checked against a position.
namespace {

// Converts between move texts and moves. ParseMoveDescription checks a full text against the board
// and, unless m_nMoves is 0, makes the move in the next ply slot, overwriting it. ExpandShortMove
// splits a short text into target, hint and promotion, and FindPosFrom searches back from the
// target for the figure that fits. GetLastMoveShortText goes the other way, using the parent
// position and FindOtherMoversToSquare to decide how much of the origin to write. Parsing faults
// are thrown as ChessException, but FindPosFrom throws std::string.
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
    // The pin mark sits above the six bits of the square, so it is masked off for the comparison
    // and tested separately below.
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
  // For e2-e4 the difference is 16, the origin is on the home rank and e3 must be empty; without
  // the last test a pawn could jump over a figure.
  return to - from == 2 * forward && RankOf(from) == homeRank && position.m_Board[from + forward] == EMPTY;
}

// Needs a parent, because without one there is no last move to look at. The enemy pawn one rank
// behind the target must have just made a double step, recognised by a difference of 16 squares.
bool IsEnPassantAllowed(const TChessboard& position, bool bWhite, int to) {
  if (!position.m_pParent) return false;
  const TMove& last = position.m_LastMove;
  const int passed = bWhite ? to - 8 : to + 8;
  return last.m_To == passed && (last.m_From - last.m_To == 16 || last.m_To - last.m_From == 16) &&
         position.m_Board[passed] == ((bWhite ? BLACK : WHITE) | PAWN);
}

bool IsCastlingAllowed(const TChessboard& position, bool bWhite, int from, int to) {
  // On one rank the king's rook is three squares to the right of the king and the queen's rook
  // four to the left, so the direction of the move picks the corner.
  const int corner = to > from ? from + 3 : from - 4;
  const TChessboard& owner = position.OwnerChessboard();
  if (position.m_Board[from] != owner.m_Board[from] || position.m_Board[corner] != owner.m_Board[corner]) return false;
  // Standing on the original square is not enough: a figure that moved away and returned shows up
  // as the target of an earlier move.
  if (position.IsTargetOfMoveChain(static_cast<TSquare>(from)) ||
      position.IsTargetOfMoveChain(static_cast<TSquare>(corner)))
    return false;
  // The path is tested up to the rook, not just to the king's target, so on the long side the
  // b-file square must be empty too.
  if (!position.IsPathEmpty(from, corner)) return false;
  // For e8-c8 the mean of files 4 and 2 is file 3, the d-file square the king passes over.
  const int passed = (from + to) / 2;
  for (int square : {from, passed})
    if (bWhite ? position.IsSquareAttackedByBlack(FileOf(square), RankOf(square))
               : position.IsSquareAttackedByWhite(FileOf(square), RankOf(square)))
      return false;
  return true;
}

TFigureCode ExpectedFigure(const std::string& text, uint8_t colour, bool bCastling) {
  if (bCastling) return colour | KING;
  // Two leading letters mean a figure letter followed by a file, as in "Ng1-f3"; "e2-e4" has a
  // digit second and so names a pawn.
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

// Works from cheap tests to costly ones: form of the text, figures on the two squares, reach, then
// the special pawn rules, and last the making of the move. The later tests rely on the earlier
// ones, for example the reach test on the origin holding a figure of the side to move.
TMove ParseMoveDescription(TChessboard& position, const std::string& rawText) {
  if (rawText.empty()) throw ChessException("Empty string");
  const std::string text = TrimBlanks(rawText);
  size_t mark = text.find(':');
  if (mark == std::string::npos) mark = text.find('x');
  if (mark == 0) throw ChessException(IMPROPER);
  const bool bCastling = text.rfind('0', 0) == 0;
  if (!bCastling && ((mark != std::string::npos && IsLetter(text[mark - 1])) || rawText.size() <= 4))
    throw ChessException("Short notation not supported.");

  const bool bWhite = position.m_nMoves % 2 == 1;
  const uint8_t colour = bWhite ? WHITE : BLACK;
  TMove move;
  try {
    move = String2Move(text, bWhite);
  } catch (const std::string& message) {
    // String2Move reports faults as std::string; they are rethrown so that callers have one
    // exception type to catch.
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
    // An attack covers a pawn's captures but not its straight steps, so those are tested
    // separately.
    if (!bReaches && !(bPawn && IsPawnAdvance(position, bWhite, from, to))) throw ChessException(ILLEGAL);
  }
  if (bPawn && FileOf(from) != FileOf(to) && position.m_Board[to] == EMPTY && !IsEnPassantAllowed(position, bWhite, to))
    throw ChessException(ILLEGAL);
  // A promotion piece is accepted only for a pawn arriving on the far rank, index 7 for White and
  // 0 for Black.
  if (move.PromotedKind() && !(bPawn && RankOf(to) == (bWhite ? 7 : 0))) throw ChessException(ILLEGAL);

  if (position.m_nMoves != 0) {
    TChessboard& child = position.m_pSearchData->m_pPlyStack[position.m_nMoves];
    // The ply slot receives a copy, so the move can be tried out without changing the board of the
    // given position.
    child = position;
    child.m_pParent = &position;
    TMove played = move;
    const uint8_t made = bWhite ? child.MakeWhiteMove(played) : child.MakeBlackMove(played, false);
    if (made == MM_NOTMADE) throw ChessException(ILLEGAL);
  }
  return move;
}

// Short notation of pasted move lists ("Nf3", "Rfe1", "exd5", "e8Q", "ed")
// turned into full notation by finding the figure that makes the move.
namespace {

bool IsFileLetter(char c) { return c >= 'a' && c <= 'h'; }
bool IsRankDigit(char c) { return c >= '1' && c <= '8'; }

// Used by FindPosFrom both when no figure fits and when several do, so a caller cannot tell the
// two cases apart by the text.
[[noreturn]] void ThrowNotFound() { throw std::string("Error in FindPosFrom()"); }

std::string SquareText(int square) {
  return {static_cast<char>('a' + FileOf(square)), static_cast<char>('1' + RankOf(square))};
}

// The first figure on each ray from the square that holds the code.
void AddLineFigures(const TChessboard& position, int to, TFigureCode code, bool bDiagonal, TSquareSet& candidates) {
  // Looking outward from the target finds what could slide to it; a matching figure behind another
  // one is blocked and is not reported.
  for (const auto& step : bDiagonal ? g_abDiagonalSteps : g_abOrthogonalSteps) {
    const TSquare square = position.FirstFigureOnRay(FileOf(to), RankOf(to), step[0], step[1]);
    if (square != NO_SQUARE && position.m_Board[square] == code) candidates.AddUnique(square);
  }
}

}  // namespace

// Returns the one square from which a figure of this code can come, and throws when the candidates
// do not narrow down to exactly one. Candidates are found by walking the figure's move backwards
// from the target. A blank disambiguation means that the text gave no hint; pins play no part in
// the choice.
TSquare TChessboard::FindPosFrom(TFigureCode code, TSquare to, char disambiguation) const {
  // ExpandShortMove passes a bare kind, which gets the colour of the side to move here; without it
  // no board square would match.
  if (!(code & COLOUR_MASK)) code |= m_nMoves % 2 == 1 ? WHITE : BLACK;
  const bool bWhite = IsWhite(code);
  const int file = FileOf(to), rank = RankOf(to);
  TSquareSet candidates;
  auto addIf = [&](int f, int r, TFigureCode figure) {
    if (IsOnBoard(f, r) && m_Board[MakeSquare(f, r)] == figure)
      candidates.AddUnique(static_cast<TSquare>(MakeSquare(f, r)));
  };

  switch (KindOf(code)) {
    case KING: {
      // A side has one king, so its recorded square is the answer without testing whether it can
      // reach the target; MakeMove checks that later against the generated moves.
      const TKingSquare& king = bWhite ? m_WhiteKing : m_BlackKing;
      if (!king.IsOnBoard()) ThrowNotFound();
      return static_cast<TSquare>(king.Square());
    }
    case PAWN: {
      const int forward = bWhite ? 1 : -1;
      const int doubleStepRank = bWhite ? 3 : 4, passantRank = bWhite ? 5 : 2;
      const TFigureCode enemyPawn = (bWhite ? BLACK : WHITE) | PAWN;
      // An occupied target can only be a pawn capture, from either neighbouring file one rank
      // back. For an empty one the branches try a single step, a double step and en passant in
      // turn.
      if (m_Board[to] != EMPTY) {
        addIf(file - 1, rank - forward, code);
        addIf(file + 1, rank - forward, code);
      } else if (IsOnBoard(file, rank - forward) && m_Board[MakeSquare(file, rank - forward)] == code) {
        addIf(file, rank - forward, code);
      } else if (rank == doubleStepRank) {
        // For White going to e4, e3 is known not to hold a white pawn by now; any other figure
        // there blocks the way from e2.
        if (m_Board[MakeSquare(file, rank - forward)] != EMPTY) ThrowNotFound();
        addIf(file, rank - 2 * forward, code);
        if (!candidates.m_nCount) ThrowNotFound();
      } else if (rank == passantRank && m_Board[MakeSquare(file, rank - forward)] == enemyPawn &&
                 m_LastMove.m_From == MakeSquare(file, rank + forward) &&
                 m_LastMove.m_To == MakeSquare(file, rank - forward)) {
        // Reached for White going to d6, say, when Black has just played d7-d5: the taking pawn
        // stands on c5 or e5, beside the pawn it takes.
        addIf(file - 1, rank - forward, code);
        addIf(file + 1, rank - forward, code);
      }
      break;
    }
    case BISHOP:
      AddLineFigures(*this, to, code, true, candidates);
      break;
    case ROOK:
      AddLineFigures(*this, to, code, false, candidates);
      break;
    case QUEEN:
      AddLineFigures(*this, to, code, true, candidates);
      AddLineFigures(*this, to, code, false, candidates);
      break;
    case KNIGHT:
      for (const auto& jump : g_abKnightJumps) addIf(file + jump[0], rank + jump[1], code);
      break;
  }

  // The hint is used only to choose among several candidates, so a superfluous one is harmless: a
  // lone candidate is taken whatever the hint says.
  if (candidates.m_nCount > 1 && disambiguation != ' ') {
    TSquareSet kept;
    for (int i = 0; i < candidates.m_nCount; ++i) {
      const TSquare square = candidates.m_aSquares[i];
      // Whatever is not a file letter is compared as a rank digit; a hint that matches nothing
      // leaves the set empty and ends in the throw below.
      const bool bMatches = IsFileLetter(disambiguation) ? FileOf(square) == disambiguation - 'a'
                                                         : RankOf(square) == disambiguation - '1';
      if (bMatches) kept.AddUnique(square);
    }
    candidates = kept;
  }
  if (candidates.m_nCount != 1) ThrowNotFound();
  return candidates.m_aSquares[0];
}

// Returns full notation for a short move, or nothing when the text does not look short, in which
// case MakeMove reads the original text. A short move for which no single figure is found throws
// from FindPosFrom instead.
std::optional<std::string> TChessboard::ExpandShortMove(std::string_view text) const {
  // A dash marks full notation or castling. A colon belongs to short notation only as the second
  // character, as in "R:e1"; in "a7:b8Q" it comes later, so that text is left alone.
  if (text.find('-') != std::string_view::npos) return std::nullopt;
  for (size_t i = 0; i < text.size(); ++i)
    if (text[i] == ':' && i != 1) return std::nullopt;

  size_t first = 0;
  while (first < text.size() && text[first] == ' ') ++first;
  if (first == text.size()) return std::nullopt;
  // Case decides here: a small 'b' is the b-file and so a pawn move, a capital 'B' is a bishop.
  const bool bPawn = text.size() == 2 || IsFileLetter(text[first]);
  const bool bCompact = text.size() == 2 && IsFileLetter(text[0]) && IsFileLetter(text[1]);

  size_t end = text.size();
  while (end > first && text[end - 1] == ' ') --end;
  while (end > first && (text[end - 1] == '+' || text[end - 1] == 'x' || text[end - 1] == '#')) --end;
  char promotion = 0;
  // Runs after the check signs are gone, since they follow the promotion letter: "e8Q+" loses '+',
  // then 'Q', and leaves "e8" with the promotion kept.
  while (end > first && (text[end - 1] == 'B' || text[end - 1] == 'N' || text[end - 1] == 'Q' || text[end - 1] == 'R'))
    promotion = text[--end];
  if (end - first < 2) return std::nullopt;

  int to;
  if (bCompact) {
    // "ed": the white pawn of the e-file takes a pawn on the d-file.
    const int fromFile = text[0] - 'a', toFile = text[1] - 'a';
    to = -1;
    // Ranks 1 to 5 are the second to the sixth; from the seventh a pawn would take on the last
    // rank, where no pawn stands. The first pawn that can take decides the target: with pawns on
    // e4 and d5, "ed" gives d5.
    for (int rank = 1; rank <= 5 && to < 0; ++rank) {
      if (m_Board[MakeSquare(fromFile, rank)] != WHITE_PAWN || toFile < 0 || toFile > 7 ||
          (toFile - fromFile != 1 && fromFile - toFile != 1))
        continue;
      const bool bTakes = m_Board[MakeSquare(toFile, rank + 1)] == BLACK_PAWN;
      // In passing, the black pawn is beside the white one on the fifth rank, while the target is
      // the empty square behind it: e5 against d7-d5 gives d6.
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
  // The hint is the character just before the target square. In "Rfe1" the '1' is at 3, so the
  // character at 1, 'f', is taken; "Nf3" is too short to have one, and the 'x' of "Nxf3" is no
  // hint.
  if (!bCompact && rankAt - first >= 3) {
    const char c = text[rankAt - 2];
    if (c == ' ' || IsRankDigit(c) || IsFileLetter(c)) disambiguation = c;
  }
  const uint8_t kind = bPawn ? PAWN : FigureLetterToKind(text[first]);
  const TSquare from = FindPosFrom(kind, static_cast<TSquare>(to), disambiguation);

  std::string expanded = bPawn ? std::string() : std::string(1, text[first]);
  // With a knight on g1, "Nf3" becomes "Ng1-f3". The dash is written for captures as well, because
  // ReadFullMove does not look at the separator.
  expanded += SquareText(from) + "-" + SquareText(to);
  if (promotion) expanded += promotion;
  return expanded;
}

// The last move of a position in short notation, as saved-variant texts and
// the window's move list write it.
namespace {

// The letter of a figure kind in short notation: "" for a pawn.
std::string FigureLetter(uint8_t kind) {
  switch (kind) {
    case KING:
      return "K";
    case QUEEN:
      return "Q";
    case ROOK:
      return "R";
    case BISHOP:
      return "B";
    case KNIGHT:
      return "N";
    case PAWN:
      return "";
    default:
      return "E";
  }
}

std::string PromotionLetter(uint8_t kind) { return kind == PAWN ? " " : FigureLetter(kind); }

char FileLetter(int square) { return static_cast<char>('a' + FileOf(square)); }
char RankDigit(int square) { return static_cast<char>('1' + RankOf(square)); }

// Whether the figure on the square could have moved to the target
// in the position before the move; a pawn only by a capture.
bool CouldReach(const TChessboard& before, int square, int target) {
  // A straight step can come from one file only, so another pawn matters just when the target was
  // occupied and could be taken.
  if (KindOf(before.m_Board[square]) == PAWN && before.m_Board[target] == EMPTY) return false;
  return before.IsSquareAttackedByFigureAt(target, square);
}

}  // namespace

// Collects the other figures of the same kind and colour that could have made the last move, so
// that the short text can tell them apart. Without a parent position, or for a king, the set is
// empty.
uint8_t TChessboard::FindOtherMoversToSquare(TSquareSet& others) const {
  const int target = m_LastMove.m_To;
  // Read from the parent because a promoting pawn has already changed on the current board, and
  // its rivals are pawns, not figures of the new kind.
  const TFigureCode code = m_pParent ? m_pParent->m_Board[m_LastMove.m_From] : m_Board[target];
  others.Clear();
  if (KindOf(code) == KING || !m_pParent) return others.m_nCount;
  const TChessboard& before = *m_pParent;
  for (int square = 0; square < 64; ++square) {
    // The scan uses the board after the move: the mover has left its origin there, and skipping
    // the target drops it at its new place, so it is not counted as its own rival. A pinned figure
    // that could not leave its line is no rival either.
    if (square == target || m_Board[square] != code) continue;
    if (CouldReach(before, square, target) && !IsPinnedOffItsLine(before, code, square, target))
      others.AddUnique(static_cast<TSquare>(square));
  }
  return others.m_nCount;
}

std::string TChessboard::GetLastMoveShortText() const {
  if (!m_pParent) return {};
  const int from = m_LastMove.m_From, to = m_LastMove.m_To;
  const TFigureCode moving = m_pParent->m_Board[from];
  // A king otherwise moves at most one file, so a distance of two identifies castling, and the
  // direction gives the side.
  if (KindOf(m_Board[to]) == KING && FileDistance(from, to) == 2)
    return to > from ? "0-0" : "0-0-0";

  std::string text = FigureLetter(KindOf(moving));
  TSquareSet others;
  std::string disambiguation;
  switch (FindOtherMoversToSquare(others)) {
    case 0:
      break;
    case 1:
      // With one rival the file is enough unless both share it: rooks on a1 and f1 give "Rad1",
      // rooks on e1 and e8 give "R1e4".
      disambiguation = FileOf(others.m_aSquares[0]) == FileOf(from) ? RankDigit(from) : FileLetter(from);
      break;
    default:
      disambiguation = {FileLetter(from), RankDigit(from)};
  }
  const bool bPawn = KindOf(moving) == PAWN;
  // A pawn that changed file took something even when its target was empty, which is how en
  // passant is recognised.
  const bool bCapture = m_pParent->m_Board[to] != EMPTY || (bPawn && FileOf(from) != FileOf(to));
  // A pawn capture without a rival is written with its file and no colon, "ed5"; with one rival it
  // becomes "e:d5", and a knight's capture "N:d5".
  if (bCapture && bPawn && disambiguation.empty()) {
    text += FileLetter(from);
  } else {
    text += disambiguation;
    if (bCapture) text += ':';
  }
  // With the whole origin square written, a separator makes it full notation, "Qa1-d4", which
  // ExpandShortMove passes over because of the dash.
  if (!bCapture && disambiguation.size() == 2) text += '-';
  text += FileLetter(to);
  text += RankDigit(to);
  if (m_LastMove.PromotedKind()) text += PromotionLetter(m_LastMove.PromotedKind());
  return text;
}

// The letter count of a text; of a FEN placement, its figures.
uint8_t CountLetters(std::string_view text) {
  // The cast to unsigned char is needed because isalpha is undefined for negative values; a count
  // above 255 would wrap, far beyond the 32 figures of a placement.
  return static_cast<uint8_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return std::isalpha(static_cast<unsigned char>(c)); }));
}

// The move text of the pass lists.
void WriteMoveText(const TMove& move, char* buffer, const TFigureCode* squares) {
  // Zero-filled, so the promotion letter added by plain assignment below is still followed by a
  // terminator.
  char text[MOVE_LIST_TEXT_SIZE + 8] = {};
  // The squares must be those before the move, as the mover is looked up on its origin. Without
  // them the text has no figure letter and castling is not recognised.
  const TFigureCode figure = squares ? squares[move.m_From] : EMPTY;
  const bool bPawn = KindOf(figure) == PAWN;
  if (squares && KindOf(figure) == KING && FileDistance(move.m_From, move.m_To) > 1) {
    std::snprintf(text, sizeof text, "%s", move.m_To < move.m_From ? "0-0-0" : "0-0");
  } else {
    const bool bCapture = (squares && squares[move.m_To] != EMPTY) || (bPawn && FileOf(move.m_From) != FileOf(move.m_To));
    int length = 0;
    if (squares && !bPawn) text[length++] = FigureKindLetter(KindOf(figure));
    length += std::snprintf(text + length, sizeof text - length, "%c%d%c%c%d", 'a' + FileOf(move.m_From),
                            RankOf(move.m_From) + 1, bCapture ? ':' : '-', 'a' + FileOf(move.m_To), RankOf(move.m_To) + 1);
    if (move.PromotedKind()) text[length] = FigureKindLetter(move.PromotedKind());
  }
  // The longest text, a promotion with capture ("a7:b8Q"), and a figure move
  // with capture ("Ra1:a8") fit the buffer with their terminating zero.
  if (buffer) {
    // Copies a fixed number of bytes whatever the length of the text, so the caller's buffer must
    // hold MOVE_LIST_TEXT_SIZE characters. A null buffer sends the text to standard output.
    std::memcpy(buffer, text, MOVE_LIST_TEXT_SIZE - 1);
    buffer[MOVE_LIST_TEXT_SIZE - 1] = '\0';
  } else {
    std::fputs(text, stdout);
  }
}
