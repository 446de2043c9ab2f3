// The moves a problem stores beside its start position (the answer, the
// expected first moves, the saved variants, the line of Black's-defence
// analysis with its defences, the sort indications) follow every edit of
// that position: a transform takes them with the figures, and a move that no
// longer fits the edited position is dropped, so that no stored move names
// a figure that is not on its square and none is judged against a position
// it does not belong to.

#include <algorithm>
#include <optional>

#include "app/settings.h"
#include "board/chessboard.h"
#include "board/moves/move.h"
#include "problems/problem.h"

namespace {

// The start position can be played from: a position the engine accepts,
// with White to move and Black not in check, and a ply stack to play in.
bool CanPlayFrom(TChessboard& start) {
  return start.m_pSearchData && start.m_nMoves % 2 == 1 && start.TryRecalculateFromSquares(false) &&
         start.m_BlackKingChecker == CHECKER_NONE;
}

// What the stored moves are checked against after an edit.
struct TEditedStart {
  const TSquares64& m_Before;
  const TSquareMap* m_pMap;  // null: every figure stayed where it stood
  TStoredMoveColours m_Colours;
  TChessboard& m_Start;
  bool m_bPlayable;
};

bool IsSameFigure(TFigureCode a, TFigureCode b) {
  constexpr uint8_t FIGURE_BITS = COLOUR_MASK | KIND_MASK;
  return (a & FIGURE_BITS) == (b & FIGURE_BITS);
}

TSquare SquareAfter(const TEditedStart& edit, TSquare square) { return edit.m_pMap ? (*edit.m_pMap)[square] : square; }

// A key move as the position before the edit wrote it.
std::string KeyMoveName(const TEditedStart& edit, const TMove& move) {
  char text[MOVE_TEXT_SIZE];
  if (move.m_From >= 64 || move.m_To >= 64) return Move2String(move, text, EMPTY, false);
  const TFigureCode figure = edit.m_Before[move.m_From];
  // A square that held no figure names none: the squares alone.
  return Move2String(move, text, figure == EMPTY ? WHITE_PAWN : figure, edit.m_Before[move.m_To] != EMPTY);
}

// The move with its squares where the edit took them; nothing when one of
// them is no square of the board or left it.
std::optional<TMove> MovedByEdit(const TEditedStart& edit, TMove move) {
  if (move.m_From >= 64 || move.m_To >= 64) return std::nullopt;
  move.m_From = SquareAfter(edit, move.m_From);
  move.m_To = SquareAfter(edit, move.m_To);
  if (move.m_From == NO_SQUARE || move.m_To == NO_SQUARE) return std::nullopt;
  return move;
}

// The key move, its run's mark taken off, where the edit took it; nothing
// when it does not fit the edited position.
std::optional<TMove> FittingKeyMove(const TEditedStart& edit, const TMove& move) {
  std::optional<TMove> moved = MovedByEdit(edit, move);
  if (!moved) return std::nullopt;
  const TFigureCode figure = InColoursAfter(edit.m_Before[move.m_From], edit.m_Colours);
  // The stored moves are White's.
  if (!IsWhite(figure) || !IsSameFigure(edit.m_Start.m_Board[moved->m_From], figure)) return std::nullopt;
  // A pass is no move to play.
  if (moved->IsPass()) return moved;
  const bool bFits =
      edit.m_bPlayable ? edit.m_Start.PlayMoveIfGenerated(*moved) : CouldBeMadeOnItsBoard(edit.m_Start, *moved);
  return bFits ? moved : std::nullopt;
}

// The expected moves are an order: the moves after one that went lose their
// place in it and go too. The answer is a set and keeps every move that fits.
enum class TKeyMoveList : uint8_t { Answer, ExpectedOrder };

std::vector<std::string> KeepFittingKeyMoves(const TEditedStart& edit, TMoveList& moves, TKeyMoveList list) {
  std::vector<std::string> dropped;
  TMoveList kept;
  kept.m_bRefuseDuplicates = moves.m_bRefuseDuplicates;
  for (const TMove& stored : moves) {
    const uint8_t mark = stored.m_From >= EXPECTED_MOVE_FAILED_MARK ? EXPECTED_MOVE_FAILED_MARK : 0;
    TMove move = stored;
    move.m_From -= mark;
    move.m_To -= mark;
    std::optional<TMove> fitting =
        list == TKeyMoveList::ExpectedOrder && !dropped.empty() ? std::nullopt : FittingKeyMove(edit, move);
    if (!fitting) {
      dropped.push_back(KeyMoveName(edit, move));
      continue;
    }
    fitting->m_From += mark;
    fitting->m_To += mark;
    kept.push_back(*fitting);
  }
  moves = std::move(kept);
  return dropped;
}

// A variant keeps its moves up to the first that no longer fits; returns how
// many it kept. With reached: the position its moves were played to when it
// kept them all (see CountFittingMoves).
size_t KeepFittingMoves(const TEditedStart& edit, TVariant& variant, TChessboard** reached = nullptr) {
  if (edit.m_pMap) variant.MoveSquares(*edit.m_pMap);
  const size_t kept = variant.CountFittingMoves(edit.m_Start, edit.m_bPlayable, reached);
  variant.m_vMoves.resize(kept);
  return kept;
}

// One that keeps none goes.
std::vector<TDroppedVariantMoves> KeepFittingVariants(const TEditedStart& edit,
                                                      std::map<std::string, TVariant>& variants) {
  std::vector<TDroppedVariantMoves> dropped;
  for (auto entry = variants.begin(); entry != variants.end();) {
    const size_t stored = entry->second.m_vMoves.size();
    const size_t kept = KeepFittingMoves(edit, entry->second);
    if (kept == stored) {
      ++entry;
      continue;
    }
    dropped.push_back({entry->first, kept});
    entry = kept == 0 ? variants.erase(entry) : std::next(entry);
  }
  return dropped;
}

// An expected best defence where the edit took it; false when it left the
// board or no longer plays at the line's end. Where the line was not played
// to its end (a position being set up, a line to the stipulation's end) or
// ends with White to move, no defence is looked for and it stands as it is.
bool FitBestDefence(const TEditedStart& edit, TChessboard* lineEnd, TMove& defence) {
  const std::optional<TMove> moved = MovedByEdit(edit, defence);
  if (!moved) return false;
  defence = *moved;
  return !lineEnd || lineEnd->m_nMoves % 2 == 1 || lineEnd->m_nMoves == 0 || lineEnd->PlayMoveIfGenerated(defence);
}

// Black's best defences are looked for where the whole line ends, and all of
// them are expected: a line cut short or a defence gone would leave the
// defences of another position, so the line and its defences stay or go
// together. Returns the line when they went.
std::optional<std::string> KeepFittingBestDefences(const TEditedStart& edit, TVariant& line,
                                                   std::vector<TMove>& defences) {
  if (line.m_wsName.empty() && defences.empty()) return std::nullopt;
  const std::string lineText = line.ToText({});
  const size_t stored = line.m_vMoves.size();
  TChessboard* lineEnd = nullptr;
  if (KeepFittingMoves(edit, line, &lineEnd) == stored &&
      std::all_of(defences.begin(), defences.end(),
                  [&](TMove& defence) { return FitBestDefence(edit, lineEnd, defence); }))
    return std::nullopt;
  line = {};
  defences.clear();
  return lineText;
}

// The sort indications order White's moves by their squares. A free edit
// leaves them as they stand: one naming a square with no figure orders no
// move, and one of a later move may name a square a figure reaches by then.
// With the colours exchanged none orders White's moves any more.
std::vector<std::string> KeepFittingSortIndications(const TEditedStart& edit, TSortIndications& indications) {
  if (!edit.m_pMap) return {};
  if (edit.m_Colours == TStoredMoveColours::Kept) return indications.MoveSquares(*edit.m_pMap);
  std::vector<std::string> dropped;
  for (const auto& [number, list] : indications.m_mapIndications)
    for (const TSortIndication& indication : list) dropped.push_back(indication.ToText());
  indications.Clear();
  return dropped;
}

}  // namespace

TFigureCode InColoursAfter(TFigureCode figure, TStoredMoveColours colours) {
  if (colours == TStoredMoveColours::Kept || figure == EMPTY) return figure;
  return static_cast<TFigureCode>((figure & ~COLOUR_MASK) | (IsWhite(figure) ? BLACK : WHITE));
}

bool SameKeyMoves(const std::vector<TMove>& a, const std::vector<TMove>& b) {
  const auto unmarked = [](TMove move) {
    move.m_From %= EXPECTED_MOVE_FAILED_MARK;
    move.m_To %= EXPECTED_MOVE_FAILED_MARK;
    return move;
  };
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [&](const TMove& x, const TMove& y) { return unmarked(x).IsSameMove(unmarked(y)); });
}

TStoredKeyMoves TStoredKeyMoves::Of(const TProblem& problem) {
  return {problem.m_vAnswer, problem.m_vExpectedSortWhiteMoves, problem.m_nOptions & ProblemOption::KeyMoveSections,
          problem.m_variantLookForBestDefencesAfter, problem.m_vLookForBestDefencesAfter};
}

void TStoredKeyMoves::RestoreTo(TProblem& problem) const {
  problem.m_vAnswer = m_vAnswer;
  problem.m_vExpectedSortWhiteMoves = m_vExpectedSortWhiteMoves;
  problem.m_nOptions = (problem.m_nOptions & ~ProblemOption::KeyMoveSections) | m_nKeyMoveOptions;
  problem.m_variantLookForBestDefencesAfter = m_variantLookForBestDefencesAfter;
  problem.m_vLookForBestDefencesAfter = m_vLookForBestDefencesAfter;
}

bool TStoredKeyMoves::AreThoseOf(const TProblem& problem) const {
  return m_nKeyMoveOptions == (problem.m_nOptions & ProblemOption::KeyMoveSections) &&
         SameKeyMoves(m_vAnswer, problem.m_vAnswer) &&
         SameKeyMoves(m_vExpectedSortWhiteMoves, problem.m_vExpectedSortWhiteMoves) &&
         m_variantLookForBestDefencesAfter.EqualTexts(problem.m_variantLookForBestDefencesAfter, true) &&
         SameKeyMoves(m_vLookForBestDefencesAfter, problem.m_vLookForBestDefencesAfter);
}

TDroppedStoredMoves TProblem::DropStoredMovesThatNoLongerFit(const TSquares64& before) {
  return KeepStoredMovesThatFit(before, nullptr, TStoredMoveColours::Kept);
}

TDroppedStoredMoves TProblem::KeepStoredMovesThatFit(const TSquares64& before, const TSquareMap* map,
                                                     TStoredMoveColours colours) {
  TChessboard& start = *m_pStartChessboard;
  const TEditedStart edit{before, map, colours, start, CanPlayFrom(start)};
  TDroppedStoredMoves dropped;
  const bool bHadAnswer = !m_vAnswer.empty();
  dropped.m_vAnswer = KeepFittingKeyMoves(edit, m_vAnswer, TKeyMoveList::Answer);
  // An empty answer says that the problem has no solution: one whose every
  // move went is no answer.
  if (bHadAnswer && m_vAnswer.empty()) m_nOptions &= ~ProblemOption::Answer;
  const bool bHadExpected = !m_vExpectedSortWhiteMoves.empty();
  dropped.m_vExpected = KeepFittingKeyMoves(edit, m_vExpectedSortWhiteMoves, TKeyMoveList::ExpectedOrder);
  if (bHadExpected && m_vExpectedSortWhiteMoves.empty())
    m_nOptions &= ~(ProblemOption::ExpectedSortWhiteMoves | ProblemOption::ExpectedSortWhiteMovesOnly);
  dropped.m_vVariants = KeepFittingVariants(edit, m_mapVariants);
  dropped.m_sBestDefencesLine =
      KeepFittingBestDefences(edit, m_variantLookForBestDefencesAfter, m_vLookForBestDefencesAfter);
  dropped.m_vSortIndications = KeepFittingSortIndications(edit, m_sortIndications);
  return dropped;
}

// What went, for the status line.
namespace {

std::string Listed(const std::vector<std::string>& moves) {
  std::string text;
  for (const std::string& move : moves) text += (text.empty() ? "" : ", ") + move;
  return text;
}

std::string VariantText(const TDroppedVariantMoves& variant) {
  std::string text = SelectLangText("wariant \"", "variant \"", "варіант \"") + variant.m_wsName + "\"";
  if (variant.m_nKept == 0) return text;
  return text + SelectLangText(" od posunięcia ", " from move ", " від ходу ") +
         std::to_string(variant.m_nKept / 2 + 1);
}

// "Rh1" or, for a pawn, "Pc7".
std::string FigureOnSquare(TFigureCode figure, TSquare square) {
  const char letter = KindOf(figure) == PAWN ? 'P' : FigureKindLetter(KindOf(figure));
  return {letter, static_cast<char>('a' + FileOf(square)), static_cast<char>('1' + RankOf(square))};
}

// White's figures, then Black's.
std::string PushedOffText(const std::vector<std::pair<TFigureCode, TSquare>>& pushed) {
  std::string text;
  for (const bool bWhite : {true, false}) {
    std::vector<std::string> figures;
    for (const auto& [figure, square] : pushed)
      if (IsWhite(figure) == bWhite) figures.push_back(FigureOnSquare(figure, square));
    if (figures.empty()) continue;
    text += (text.empty() ? "" : "; ") +
            std::string(bWhite ? SelectLangText("białe ", "white ", "білі ")
                               : SelectLangText("czarne ", "black ", "чорні ")) +
            Listed(figures);
  }
  return SelectLangText("Zepchnięte z szachownicy: ", "Pushed off the board: ", "Зсунуто з шахівниці: ") + text;
}

}  // namespace

std::string TDroppedStoredMoves::Text() const {
  const std::string pushedOff = m_vPushedOff.empty() ? "" : PushedOffText(m_vPushedOff);
  std::vector<std::string> parts;
  if (!m_vAnswer.empty()) parts.push_back(SelectLangText("rozwiązanie ", "answer ", "відповідь ") + Listed(m_vAnswer));
  if (!m_vExpected.empty())
    parts.push_back(SelectLangText("oczekiwane posunięcia ", "expected moves ", "очікувані ходи ") +
                    Listed(m_vExpected));
  for (const TDroppedVariantMoves& variant : m_vVariants) parts.push_back(VariantText(variant));
  if (m_sBestDefencesLine)
    parts.push_back(SelectLangText("obrony czarnych po ", "Black's defences after ", "захисти чорних після ") +
                    *m_sBestDefencesLine);
  if (!m_vSortIndications.empty())
    parts.push_back(SelectLangText("wskazówki sortowania ", "sort indications ", "вказівки сортування ") +
                    Listed(m_vSortIndications));
  if (parts.empty()) return pushedOff;
  std::string text =
      pushedOff + (pushedOff.empty() ? "" : ". ") +
      SelectLangText("Usunięte, bo nie pasują już do pozycji: ", "Dropped as no longer fitting the position: ",
                     "Вилучено, бо більше не відповідає позиції: ");
  for (size_t i = 0; i < parts.size(); ++i) text += (i ? "; " : "") + parts[i];
  return text;
}
