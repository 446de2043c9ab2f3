// Saved variants: reading and writing their texts, the main-variant names
// and their translation, how the variants relate to the line leading to a
// position, and whether a stored move still fits a position.

#include "problems/variants/variant.h"

#include <algorithm>
#include <cctype>

#include "app/settings.h"
#include "board/chessboard.h"
#include "board/moves/move.h"
#include "board/record/search_data.h"
#include "problems/notation/move_notation.h"
#include "problems/problem.h"

// Reading a variant: its move tokens and their comments.
namespace {

// Turns the text of a saved variant into moves and back, and relates the stored moves to the
// positions of a problem. Reading cuts the text into tokens, converts each to a move for the side
// its index implies, and keeps the token text beside the move; later steps rely on both, so a
// square transform rewrites the two together. Matching walks the parent links of a position back
// to the start and compares moves ply by ply. The fitting checks instead go forward from a
// position and judge each stored move by the figure on its square.
bool IsTokenStart(char c) { return std::isalnum(static_cast<unsigned char>(c)); }
bool IsTokenEnd(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

// Anything before a letter or digit is skipped, so blanks and stray punctuation cost nothing.
// Digits must start a token because castling begins with "0"; a move number is therefore not
// skipped but read as part of a token. At a line end the cursor stays on the newline, so calling
// again gives false again.
bool ReadVariantToken(const char*& cursor, std::string& token, std::string& comment) {
  while (*cursor && *cursor != '\n' && !IsTokenStart(*cursor)) ++cursor;
  if (!*cursor || *cursor == '\n') return false;
  const char* start = cursor;
  while (*cursor && !IsTokenEnd(*cursor) && *cursor != '[') ++cursor;
  token.assign(start, cursor);
  comment.clear();
  if (*cursor == '[') {
    const char* commentStart = ++cursor;
    while (*cursor && *cursor != ']') ++cursor;
    // Without a closing bracket the comment runs to the end of the text; a newline inside the
    // brackets does not end it.
    comment.assign(commentStart, cursor);
    if (*cursor == ']') ++cursor;
  }
  return true;
}

void TVariant::Parse(const std::string& text, bool bTranslateName) {
  std::string name;
  size_t movesStart = 0;
  const size_t open = text.find('{');
  // The name counts only when both braces are found; otherwise it stays empty and the moves are
  // read from the beginning of the text.
  const size_t close = open == std::string::npos ? std::string::npos : text.find('}', open);
  if (close != std::string::npos) {
    name = text.substr(open + 1, close - open - 1);
    if (bTranslateName && IsMainVariantName(name)) name = MainVariantName();
    movesStart = close + 1;
  }

  // Moves are gathered in a local list and the members assigned only after the loop, so an
  // exception from String2Move leaves the variant as it was.
  std::vector<TVariantMove> moves;
  const char* cursor = text.c_str() + movesStart;
  std::string token, comment;
  while (ReadVariantToken(cursor, token, comment)) {
    while (!token.empty() && (token.back() == '+' || token.back() == 'x')) token.pop_back();
    TVariantMove move;
    // The side comes from the number of moves already read: 0, 2, 4 are White's, 1, 3, 5 Black's.
    // A missing or extra token would therefore shift the colour of every move after it.
    move.m_Move = String2Move(token, moves.size() % 2 == 0);
    move.m_sText = token;
    move.m_wsComment = comment;
    moves.push_back(std::move(move));
  }
  m_wsName = std::move(name);
  m_vMoves = std::move(moves);
}

// The main-variant name in the three languages, and its translation when a
// file written in another language is read.
namespace {

const std::string POLISH_MAIN_VARIANT = "Wariant główny";
const std::string UKRAINIAN_MAIN_VARIANT = "Основний варіант";

}  // namespace

// Defined outside the unnamed namespace because variant.h declares it extern for other files.
const std::string ENGLISH_MAIN_VARIANT = "Main variant";

const std::string& MainVariantName() {
  return SelectLangText(POLISH_MAIN_VARIANT, ENGLISH_MAIN_VARIANT, UKRAINIAN_MAIN_VARIANT);
}

const std::string& MainVariantNameIn(int language) {
  switch (language) {
    case 0: return POLISH_MAIN_VARIANT;
    case 2: return UKRAINIAN_MAIN_VARIANT;
    default: return ENGLISH_MAIN_VARIANT;
  }
}

bool IsMainVariantName(const std::string& name) {
  return name == POLISH_MAIN_VARIANT || name == ENGLISH_MAIN_VARIANT || name == UKRAINIAN_MAIN_VARIANT;
}

namespace {

// The texts of a stored move name its squares in its last five characters,
// before a promotion letter: "Bd1-b3", "e7:d8Q".
constexpr size_t SQUARES_TEXT_LENGTH = 5;

// Writes exactly two characters and no terminator, so it can overwrite a square inside a longer
// text. The square must be on the board.
void WriteSquareName(char* out, TSquare square) {
  out[0] = static_cast<char>('a' + FileOf(square));
  out[1] = static_cast<char>('1' + RankOf(square));
}

// The bound check keeps NO_SQUARE and other values off the board from indexing the 64 entries of
// the map.
TSquare MappedSquare(const TSquareMap& map, TSquare square) { return square < 64 ? map[square] : NO_SQUARE; }

}  // namespace

// Works in place, move by move: when it returns false, the moves before the cut already carry
// their new squares and the rest are gone.
bool TVariant::MoveSquares(const TSquareMap& map) {
  for (size_t i = 0; i < m_vMoves.size(); ++i) {
    TVariantMove& move = m_vMoves[i];
    std::string& text = move.m_sText;
    const TSquare from = MappedSquare(map, move.m_Move.m_From), to = MappedSquare(map, move.m_Move.m_To);
    // A trailing letter is a promotion and lies outside the squares: "e7:d8Q" has 6 characters, so
    // the squares end at 5, while "Bd1-b3" ends in a digit and they end at 6.
    const size_t squaresEnd =
        !text.empty() && std::isalpha(static_cast<unsigned char>(text.back())) ? text.size() - 1 : text.size();
    if (text.starts_with("0") || from == NO_SQUARE || to == NO_SQUARE || squaresEnd < SQUARES_TEXT_LENGTH) {
      m_vMoves.resize(i);
      return false;
    }
    // For "Bd1-b3" the squares start at 1, so positions 1-2 and 4-5 are overwritten and the
    // separator at 3 is kept. Under the file mirror the text becomes "Be1-g3".
    const size_t squaresStart = squaresEnd - SQUARES_TEXT_LENGTH;
    WriteSquareName(&text[squaresStart], from);
    WriteSquareName(&text[squaresStart + 3], to);
    move.m_Move.m_From = from;
    move.m_Move.m_To = to;
  }
  return true;
}

// File f goes to 7 - f with the rank kept, so b1 and g1 change places and applying the map twice
// gives back the original squares.
TSquareMap FileMirrorMap() {
  TSquareMap mirror;
  for (int square = 0; square < 64; ++square)
    mirror[square] = static_cast<TSquare>(MakeSquare(7 - FileOf(square), RankOf(square)));
  return mirror;
}

bool TVariant::MirrorFiles() { return MoveSquares(FileMirrorMap()); }

// Compares the written texts, not the decoded moves, so two spellings of one move count as
// different.
bool TVariant::EqualTexts(const TVariant& other, bool bCompareName) const {
  if ((bCompareName && m_wsName != other.m_wsName) || m_vMoves.size() != other.m_vMoves.size()) return false;
  for (size_t i = 0; i < m_vMoves.size(); ++i)
    if (m_vMoves[i].m_sText != other.m_vMoves[i].m_sText || m_vMoves[i].m_wsComment != other.m_vMoves[i].m_wsComment)
      return false;
  return true;
}

void TranslateMainVariantName(std::map<std::string, TVariant>& variants) {
  const std::string& current = MainVariantName();
  if (variants.empty() || variants.contains(current)) return;
  // Tries Polish, English, then Ukrainian and moves only the first hit; a further main-variant
  // name in another language stays under its own key.
  for (int language = 0; language < 3; ++language) {
    auto found = variants.find(MainVariantNameIn(language));
    if (found == variants.end()) continue;
    // The variant is moved out before the erase, which invalidates the iterator, and put back
    // under the new key. Its m_wsName must change along with the key, since the two are kept
    // equal.
    TVariant variant = std::move(found->second);
    variants.erase(found);
    variant.m_wsName = current;
    variants.emplace(current, std::move(variant));
    return;
  }
}

// The text form of a saved variant, written with or without a position to
// play its moves on.
namespace {

// How many moves at the start the variant shares with one of the others.
size_t SharedLeadingMoves(const TVariant& variant, const TVariant* diffA, const TVariant* diffB) {
  if (!diffA && !diffB) return 0;
  auto shares = [&](const TVariant* other, size_t i) {
    return other && i < other->m_vMoves.size() && other->m_vMoves[i].m_Move.IsSameMove(variant.m_vMoves[i].m_Move);
  };
  // The count stops at the first index where neither variant has the same move, so later agreement
  // does not matter.
  size_t i = 0;
  while (i < variant.m_vMoves.size() && (shares(diffA, i) || shares(diffB, i))) ++i;
  return i;
}

// The sign of the position a move reached: mate, check or stalemate.
std::string ResultSign(TChessboard& reached, bool bWhiteMoved) {
  // Mate is tested first because a mating move also gives check and would otherwise be written
  // with a plain "+".
  if (const uint8_t mate = reached.IsCheckmate(true)) return "x" + GetMateQualityText(mate);
  switch (reached.GetCheckState()) {
    case 1:
      return "+";
    case 2:
      return "++";
  }
  // Only after White's move is Black the side to move, so only then can Black be stalemated.
  if (bWhiteMoved && reached.IsBlackStalemated()) return "=";
  return {};
}

}  // namespace

std::string TVariant::ToText(const TVariantTextOptions& options) const {
  std::string text;
  if (!(options.nameMode & VARIANT_NAME_NONE)) {
    // Only a main-variant name is put into English; other names are written as stored in every
    // mode.
    const bool bEnglishMain = options.nameMode != VARIANT_NAME_AS_STORED && IsMainVariantName(m_wsName);
    text = "{" + (bEnglishMain ? ENGLISH_MAIN_VARIANT : m_wsName) + "}";
  }

  TChessboard* position = options.position;
  const size_t firstWritten = SharedLeadingMoves(*this, options.diffA, options.diffB);
  for (size_t i = 0; i < m_vMoves.size(); ++i) {
    const TVariantMove& move = m_vMoves[i];
    const bool bWhite = i % 2 == 0;
    // Each move is played from the position the previous one reached, including moves that are
    // then left out, since later ones need their positions. Once there is no position, the
    // remaining moves are written from their stored text without signs.
    TChessboard* reached = position ? MakeMove(*position, move.m_sText) : nullptr;
    position = reached;
    if (i < firstWritten) continue;

    if (!text.empty()) text += ' ';
    if (options.bNumbered) {
      // Two plies share a number: i = 2 and i = 3 both give 2. Black's move gets one only where
      // White's does not stand directly before it, at the start of the written part or after a
      // comment. With three shared moves the text starts at i = 3 with "2. ...".
      const std::string number = std::to_string(i / 2 + 1);
      if (bWhite)
        text += number + ".";
      else if (i == firstWritten || (options.bWithComments && !m_vMoves[i - 1].m_wsComment.empty()))
        text += number + ". ...";
    }
    if (reached && options.bNotationFromPosition)
      text += reached->GetLastMoveShortText();
    else
      text += move.m_sText;
    if (reached) text += ResultSign(*reached, bWhite);
    // Square brackets are the form ReadVariantToken takes as a comment; the numbered text uses
    // round ones.
    if (options.bWithComments && !move.m_wsComment.empty())
      text += options.bNumbered ? "(" + move.m_wsComment + ")" : "[" + move.m_wsComment + "]";
  }
  return text;
}

// No position is passed, so the moves are written from their stored texts and none is played. The
// variants come in the order of their names.
std::string WriteVariantsSection(const std::map<std::string, TVariant>& variants, uint8_t nameMode) {
  if (variants.empty()) return {};
  std::string text = "//!VARIANTS\n";
  for (const auto& [name, variant] : variants)
    text += "//!" + variant.ToText({.bWithComments = true, .nameMode = nameMode}) + "\n";
  return text + "//!ENDVARIANTS\n";
}

// How the saved variants relate to the line of moves that leads to a
// position: how far they follow it, where they branch off, what they play next.
namespace {

// The positions from the start position to the given one, in playing order.
std::vector<const TChessboard*> LineTo(const TChessboard* position) {
  // Both ends are included, so n moves give n + 1 positions and move k is the m_LastMove of entry
  // k + 1. The position must not be null: callers subtract one from the size.
  std::vector<const TChessboard*> line;
  for (; position; position = position->m_pParent) line.push_back(position);
  std::reverse(line.begin(), line.end());
  return line;
}

}  // namespace

// The history counts only when the whole line agrees. With 2 plies played, a variant of 5 moves
// and a history holding its 4th then 3rd move, the line gives 2 and the history, read backwards,
// raises it to 4.
uint16_t CountVariantMatch(const TChessboard* position, std::span<const TMove> history, const TVariant& variant) {
  const std::vector<const TChessboard*> line = LineTo(position);
  const size_t plies = line.size() - 1;
  const std::vector<TVariantMove>& moves = variant.m_vMoves;
  size_t count = 0;
  for (; count < plies; ++count)
    if (count >= moves.size() || !moves[count].m_Move.IsSameMove(line[count + 1]->m_LastMove)) return count;
  for (auto entry = history.rbegin(); entry != history.rend() && count < moves.size(); ++entry, ++count)
    if (!moves[count].m_Move.IsSameMove(*entry)) break;
  return static_cast<uint16_t>(count);
}

// Looks only under the current language's name, so a main variant kept under another language's
// name is not found. The pointer leads into the map and lasts as long as that entry.
TVariant* TProblem::FindMainVariant() {
  auto main = m_mapVariants.find(MainVariantName());
  return main != m_mapVariants.end() ? &main->second : nullptr;
}

uint16_t TProblem::CountMainVariantMatch(const TChessboard* position, std::span<const TMove> history) {
  const TVariant* main = FindMainVariant();
  return main ? CountVariantMatch(position, history, *main) : 0;
}

uint16_t TProblem::FindBestMatchingVariant(const TChessboard* position, std::span<const TMove> history,
                                           const TVariant** bestVariant) const {
  uint16_t best = 0;
  const TVariant* bestFound = nullptr;
  for (const auto& [name, variant] : m_mapVariants) {
    const uint16_t count = CountVariantMatch(position, history, variant);
    // The first variant is taken even with a count of 0, so the result is null only when there are
    // no variants. On equal counts the earlier name wins.
    if (!bestFound || count > best) {
      best = count;
      bestFound = &variant;
    }
  }
  if (bestVariant) *bestVariant = bestFound;
  return best;
}

bool TProblem::IsAtMainVariantEnd() const {
  auto main = m_mapVariants.find(MainVariantName());
  if (main == m_mapVariants.end() || m_pCurrentChessboard == m_pStartChessboard) return false;
  const std::vector<TVariantMove>& moves = main->second.m_vMoves;
  // m_nMoves counts the plies still to play, so the plies played plus those left must equal the
  // start's count: a 3-move variant from a start with 3 ends at 0. This settles the length before
  // the moves are compared from last to first.
  if (moves.size() + m_pCurrentChessboard->m_nMoves != m_pStartChessboard->m_nMoves) return false;
  const TChessboard* position = m_pCurrentChessboard;
  for (auto move = moves.rbegin(); move != moves.rend(); ++move, position = position->m_pParent)
    if (!position->m_pParent || !move->m_Move.IsSameMove(position->m_LastMove)) return false;
  return true;
}

// Walks the line once, dropping variants as they leave it. Only continuations is emptied here;
// entries are added to the other two maps, so the caller decides what they hold beforehand.
void TProblem::GetVariantBranches(const TChessboard* current, TVariantSets& branching, TVariantSets& following,
                                  std::map<std::string, std::set<std::string>>& continuations) const {
  const std::vector<const TChessboard*> line = LineTo(current);
  std::set<std::string> stillFollowing;
  for (const auto& [name, variant] : m_mapVariants) stillFollowing.insert(name);

  const size_t plies = line.size() - 1;
  for (size_t k = 0; k < plies && !stillFollowing.empty(); ++k) {
    const TMove& played = line[k + 1]->m_LastMove;
    std::vector<std::string> branchingNow;
    for (const std::string& name : stillFollowing) {
      const std::vector<TVariantMove>& moves = m_mapVariants.at(name).m_vMoves;
      // A variant that has already ended is not branching; it stays among the followers. Names are
      // collected first because erasing from the set while looping over it would break the loop.
      if (k < moves.size() && !moves[k].m_Move.IsSameMove(played)) branchingNow.push_back(name);
    }
    if (branchingNow.empty()) continue;
    // Stored before the erase, so the followers at a position include those that branch off there.
    // If A plays the move made and B another, following holds A and B, branching only B.
    following[line[k]] = stillFollowing;
    for (const std::string& name : branchingNow) {
      branching[line[k]].insert(name);
      stillFollowing.erase(name);
    }
  }

  continuations.clear();
  for (const std::string& name : stillFollowing) {
    const std::vector<TVariantMove>& moves = m_mapVariants.at(name).m_vMoves;
    if (plies < moves.size()) continuations[moves[plies].m_sText].insert(name);
  }
  // A single next move offers no choice, so continuations is filled only when at least two
  // different move texts follow.
  if (continuations.size() < 2) continuations.clear();
}

// Whether a move stored in a saved variant fits a position: without making
// it, for the window's marks on stored variants that no longer fit the
// problem, and made, for the variants an edit of the start position keeps.
namespace {

// The kind the text names: a pawn unless its second character is "-" or a
// letter; a king for castling.
uint8_t ExpectedKind(std::string_view text) {
  if (text.size() < 2) return PAWN;
  // In "e7:d8Q" the second character is a digit, hence a pawn; in "Bd1-b3" it is a letter, so "B"
  // names the figure; "0-0" has "-" there and gives the king.
  if (text[1] != '-' && !std::isalpha(static_cast<unsigned char>(text[1]))) return PAWN;
  return text[0] == '0' ? KING : FigureLetterToKind(text[0]);
}

// The figure on the move's square is of the side to move and of the kind
// the move's text names.
bool IsMadeByTheFigureNamed(const TChessboard& position, const TVariantMove& move) {
  if (move.m_Move.m_From >= 64) return false;
  const TFigureCode figure = position.m_Board[move.m_Move.m_From];
  // An odd number of remaining plies means White is to move, since White makes the last move of
  // the solution.
  const uint8_t colour = position.m_nMoves % 2 == 1 ? WHITE : BLACK;
  try {
    return (figure & COLOUR_MASK) == colour && KindOf(figure) == ExpectedKind(move.m_sText);
  } catch (const std::string&) {
    // A letter that names no figure throws, and is treated as a move that does not fit.
    return false;
  }
}

}  // namespace

bool CouldBeMadeOnItsBoard(const TChessboard& position, const TMove& move) {
  if (move.m_From >= 64 || move.m_To >= 64) return false;
  const TFigureCode figure = position.m_Board[move.m_From], target = position.m_Board[move.m_To];
  const bool bOntoOwn = target != EMPTY && (target & COLOUR_MASK) == (figure & COLOUR_MASK);
  return figure != EMPTY && !bOntoOwn && position.IsMovePseudoLegal(move);
}

size_t TVariant::CountFittingMoves(TChessboard& start, bool bPlayable, TChessboard** reached) const {
  if (reached) *reached = nullptr;
  TChessboard* position = &start;
  for (size_t played = 0; played < m_vMoves.size(); ++played) {
    // With no plies left nothing more can be played, so the remaining moves count as fitting;
    // reached stays null because they were not played.
    if (position->m_nMoves == 0) return m_vMoves.size();
    const TVariantMove& move = m_vMoves[played];
    if (!IsMadeByTheFigureNamed(*position, move)) return played;
    // Returns on the first pass in either case: the full count if the first move could be made,
    // else 0.
    if (!bPlayable) return CouldBeMadeOnItsBoard(*position, move.m_Move) ? m_vMoves.size() : played;
    // The slot is picked by the mover's remaining plies, before the move is played into it. The
    // position handed out through reached therefore lies in this stack, and the caller does not
    // own it.
    TChessboard* next = &position->m_pSearchData->m_pPlyStack[position->m_nMoves];
    if (!position->PlayMoveIfGenerated(move.m_Move)) return played;
    position = next;
  }
  // An empty variant on a playable start gives the start position itself.
  if (reached && bPlayable) *reached = position;
  return m_vMoves.size();
}

// Judges the move from the board alone, without making it, so the position stays unchanged.
bool TChessboard::IsVariantMovePlausible(const TMove& move, std::string_view text) const {
  const int from = move.m_From, to = move.m_To;
  if (from >= 64 || to >= 64) return false;
  uint8_t kind;
  try {
    kind = ExpectedKind(text);
  } catch (const std::string&) {
    return false;
  }
  const uint8_t colour = m_nMoves % 2 == 1 ? WHITE : BLACK;
  const TFigureCode figure = m_Board[from];
  if ((figure & COLOUR_MASK) != colour || (m_Board[to] & COLOUR_MASK) == colour) return false;

  // The kind is tested by its bits being contained in the figure code, not by equality as in
  // IsMadeByTheFigureNamed.
  if (IsPinnedOffItsLine(*this, figure, from, to) || !HasAllBits(figure, kind)) return false;
  // A knight jumps, so the test for a clear path below must not be applied to it.
  if (KindOf(figure) == KNIGHT) return true;
  // A move on no common line (a stored text the position does not fit) has
  // no path to walk.
  return ShareLine(from, to) && from != to && IsPathEmpty(from, to);
}
