// Moves given as text played on a position; check and checkmate of the side
// to move, with the text of a line whose last move did not mate; the rating
// of a checkmate of Black as a problem mate.

#include <cctype>
#include <set>

#include "app/settings.h"
#include "board/chessboard.h"
#include "board/moves/move.h"
#include "board/record/figure_guards.h"
#include "board/record/material_counts.h"
#include "board/record/search_data.h"
#include "board/squares/geometry.h"
#include "problems/notation/move_notation.h"

// Playing moves given as text: one move in full or short notation, or a
// numbered sequence of them, each in the next ply slot of the position before.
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
  if (!text.empty() && text[0] == '0') {
    if (text != "0-0-0" && text != "0-0") return std::nullopt;
    const int king = MakeSquare(4, homeRank);
    return TMove{static_cast<TSquare>(king), static_cast<TSquare>(text == "0-0" ? king + 2 : king - 2), 0, 0};
  }
  if (text.size() < 5) return std::nullopt;
  const bool bFigureLetter = std::isalpha(static_cast<unsigned char>(text[1]));
  const std::string_view squares = bFigureLetter ? text.substr(1) : text;
  if (squares.size() < 5) return std::nullopt;
  const int fromFile = squares[0] - 'a', fromRank = squares[1] - '1';
  const int toFile = squares[3] - 'a', toRank = squares[4] - '1';
  if (!IsOnBoard(fromFile, fromRank) || !IsOnBoard(toFile, toRank)) return std::nullopt;
  const int from = MakeSquare(fromFile, fromRank), to = MakeSquare(toFile, toRank);

  const uint8_t kind = bFigureLetter ? FigureLetterToKind(text[0]) : PAWN;
  if (position.m_Board[from] != (colour | kind)) return std::nullopt;
  if ((position.m_Board[to] & COLOUR_MASK) == colour) return std::nullopt;
  if (kind != KNIGHT && ShareLine(from, to) && !position.IsPathEmpty(from, to)) return std::nullopt;

  const bool bPromotes = kind == PAWN && toRank == 7 - homeRank;
  const bool bLetterFollows =
      squares.size() > 5 && std::isalpha(static_cast<unsigned char>(squares[5])) && squares[5] != 'x';
  if (bPromotes != bLetterFollows) return std::nullopt;
  const uint8_t promotion = bPromotes ? FigureLetterToKind(squares[5]) : 0;
  return TMove{static_cast<TSquare>(from), static_cast<TSquare>(to), promotion, 0};
}

}  // namespace

TChessboard* MakeMove(TChessboard& position, const std::string& rawText, const TMoveCallback& callback) {
  try {
    std::string text = rawText;
    if (std::optional<std::string> expanded = position.ExpandShortMove(text)) text = *expanded;
    if (position.m_nMoves == 0) return nullptr;
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return nullptr;
    const std::optional<TMove> move = ReadFullMove(position, std::string_view(text).substr(first));
    if (!move || !position.PlayMoveIfGenerated(*move)) return nullptr;

    TChessboard& child = position.m_pSearchData->m_pPlyStack[position.m_nMoves];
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
    if (text.compare(at, number.size(), number) == 0) {
      at += number.size();
      skipBlanks();
    }
    if (at >= text.size()) return current;
    const size_t end = std::min(text.find(' ', at), text.size());
    if (end - at >= MAX_TOKEN) return nullptr;
    current = MakeMove(*current, text.substr(at, end - at), callback);
    if (!current) return nullptr;
    if (current->m_nMoves % 2 == 1) ++moveNumber;
    at = end;
  }
}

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

// Whether the side to move is checkmated or in check, and the text shown
// when the last move of a line did not mate.
uint8_t TChessboard::GetCheckState() const {
  const uint8_t checker = m_nMoves % 2 == 1 ? m_WhiteKingChecker : m_BlackKingChecker;
  if (checker == CHECKER_NONE) return 0;
  return checker == CHECKER_DOUBLE ? 2 : 1;
}

uint8_t TChessboard::IsCheckmate(bool bQuality) {
  if (m_nMoves % 2 == 0) {
    if (m_BlackKingChecker == CHECKER_NONE || HasBlackAnswerToCheck()) return 0;
    return bQuality ? 1 + GetMateQuality() : 1;
  }
  // White's evasions are judged by the rules of chess alone: no special
  // heuristic of the position may turn a check that can be answered into a
  // mate.
  if (m_WhiteKingChecker == CHECKER_NONE) return 0;
  TMove evasions[MAX_SIDE_MOVES];
  return FilterLegalWhiteMoves(evasions, GenerateWhiteCheckEvasions(evasions)) == 0;
}

std::string TChessboard::GetLastMoveNoMateText() {
  if (m_nMoves != 0) return {};
  std::string text = SelectLangText("Ostatni ruch, brak mata. ", "Last move, no mate. ", "Останній хід, без мату. ");
  if (m_BlackKingChecker == CHECKER_NONE) return text;
  TMove replies[MAX_SIDE_MOVES];
  const int count = FilterLegalBlackMoves(replies, GenerateBlackCheckEvasions(replies));
  text += count == 1 ? SelectLangText("Obrona: ", "Defence: ", "Оборони: ")
                     : SelectLangText("Obrony: ", "Defences: ", "Оборону: ");
  for (int i = 0; i < count; ++i) {
    const TMove& reply = replies[i];
    const TFigureCode figure = m_Board[reply.m_From];
    const bool bCapture =
        m_Board[reply.m_To] != EMPTY || (KindOf(figure) == PAWN && FileOf(reply.m_From) != FileOf(reply.m_To));
    char buffer[MOVE_TEXT_SIZE];
    if (i > 0) text += ", ";
    text += Move2String(reply, buffer, figure, bCapture);
  }
  return text;
}

// Rating a checkmate of Black as a problem mate. A mate is pure when every
// square of the king's field is guarded or blocked once; it is then an ideal
// mate when every white figure takes part, and a model mate when the figures
// that do not guard a field square at least hold a black defender off.
namespace {

constexpr uint8_t PLAIN_MATE = 0;
constexpr uint8_t MODEL_MATE = 1;
constexpr uint8_t IDEAL_MATE = 2;

int WhiteFigureCount(const TChessboard& position) {
  return CountFiguresBesidesKing(position.m_aFigureCounts, WHITE) + 1;
}

// Whether lifting the idle line figure would let Black out of the mate: a
// capture of the checker or a block of its line.
bool DoesLiftingFreeBlack(TChessboard& position, TSquare idle, int checker) {
  TLiftedFigure lifted(position, idle);
  const int king = position.m_BlackKing.Square();
  if (AreAdjacentOrEqual(checker, king) || KindOf(position.m_Board[checker]) == KNIGHT)
    return HasUnpinnedBlackAttacker(position, checker);
  if (position.IsSquareAttackedByBlackExceptKing(FileOf(checker), RankOf(checker))) return true;
  const int step = StepTowards(checker, king);
  for (int square = checker + step; square != king; square += step) {
    int file, rank;
    if (position.FindBlackInterposerForSquare(FileOf(square), RankOf(square), file, rank)) return true;
  }
  return false;
}

}  // namespace

uint8_t TChessboard::GetMateQuality() {
  std::set<uint8_t> guards;  // a pinned guard enters as its square plus ATTACKER_PINNED
  {
    const TSquare king = static_cast<TSquare>(m_BlackKing.Square());
    TLiftedFigure liftedKing(*this, king);
    for (int fileStep = -1; fileStep <= 1; ++fileStep)
      for (int rankStep = -1; rankStep <= 1; ++rankStep) {
        const int file = m_BlackKing.m_File + fileStep, rank = m_BlackKing.m_Rank + rankStep;
        if (!IsOnBoard(file, rank)) continue;
        const bool bOwnSquare = fileStep == 0 && rankStep == 0;
        if (!bOwnSquare && IsBlack(m_Board[MakeSquare(file, rank)])) continue;
        uint8_t attackers[64];
        const int count = ListWhiteAttackersOfSquare<King, MarkPinned, NoXRay>(file, rank, attackers);
        if (!bOwnSquare && count > 1) return PLAIN_MATE;
        guards.insert(attackers, attackers + count);
      }
  }
  if (static_cast<int>(guards.size()) == WhiteFigureCount(*this)) return IDEAL_MATE;
  if (m_BlackKingChecker == CHECKER_DOUBLE) return MODEL_MATE;

  for (int square = 0; square < 64; ++square) {
    const TFigureCode figure = m_Board[square];
    if (!IsWhite(figure) || guards.contains(static_cast<uint8_t>(square)) ||
        guards.contains(static_cast<uint8_t>(square + ATTACKER_PINNED)))
      continue;
    const uint8_t kind = KindOf(figure);
    if (kind == KING || kind == PAWN || kind == KNIGHT) return MODEL_MATE;
    if (!PinsBlackFigureToKing(static_cast<TSquare>(square))) return MODEL_MATE;
    if (!DoesLiftingFreeBlack(*this, static_cast<TSquare>(square), m_BlackKingChecker)) return MODEL_MATE;
  }
  return IDEAL_MATE;
}

bool TChessboard::PinsBlackFigureToKing(TSquare square) const {
  const int king = m_BlackKing.Square();
  const bool bStraight = FileOf(square) == FileOf(king) || RankOf(square) == RankOf(king);
  const TFigureCode pinner = m_Board[square];
  if (bStraight ? !(pinner & ROOK) : !(ShareDiagonal(square, king) && (pinner & BISHOP))) return false;
  const int step = StepTowards(square, king);
  int pinned = square + step;
  while (pinned != king && m_Board[pinned] == EMPTY) pinned += step;
  if (pinned == king || !IsBlack(m_Board[pinned])) return false;
  // A black line figure of the same kind of line may move along it.
  if (m_Board[pinned] & (bStraight ? ROOK : BISHOP)) return false;
  return IsPathEmpty(pinned, king);
}

std::string GetMateQualityText(uint8_t code) {
  if (code <= 1) return {};
  if (code == 3) return SelectLangText(" mat idealny", " ideal mate", " ідеальний мат");
  return SelectLangText(" mat wzorowy", " model mate", " зразковий мат");
}
