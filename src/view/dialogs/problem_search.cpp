/*
 * Searches the problem collection by text, tags, position, move count, men counts and heuristics,
 * and leaves the matches in the global g_SearchResult. RunProblemSearch wraps SearchProblems and
 * turns exceptions into messages. For each problem TProblemTests runs the cheap checks first, and
 * only survivors go to the heuristics engine. A search by FEN that finds no exact match may sweep
 * the collection a second time, accepting similar positions. The remaining functions check the
 * typed ranges and translate between the heuristics list and the criteria. The men-count tables
 * share one index order, that of TMenCount.
 */
#include "view/dialogs/problem_search.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <memory>
#include <regex>

#include "app/settings.h"
#include "app/string_utils.h"
#include "board/chessboard.h"
#include "board/text/chessboard_id.h"
#include "board/text/position_text.h"
#include "board/text/special_heuristic_names.h"
#include "platform/files.h"
#include "problems/problem.h"
#include "view/dialogs/search_result.h"

// The search functions here take their criteria as a parameter and do not read this global.
TSearchCriteria g_SearchCriteria;
// Holds 1 while a search that wants heuristics runs, and goes back to 0 when SearchProblems
// leaves, also by an exception.
std::atomic<uint8_t> g_bSmallTempRegister{0};

namespace {

// The largest int32_t. The search loop stops at the entry with this id, so neither it nor anything
// after it is examined.
constexpr int32_t END_OF_REGULAR_PROBLEMS = 2147483647;
constexpr const char* PROBLEMS_LOG = "SearchProblems.log";
constexpr const char* HEURISTICS_LOG = "SearchHeuristics.log";

// Values of the heuristics list that name a variant of a bit.
constexpr int32_t FFM_WITHOUT_OTHERS = 512;
// 511, 513, 5 and 6 each have several bits set, so they cannot be confused with a plain one-bit
// entry. 512 is 1 << 9, a single bit, and ApplyHeuristicsEntryValue reads it as the forced mate
// variant.
constexpr int32_t FFM_WITH_OTHERS = 513;
constexpr int32_t FFM_PARTIALLY = 511;
constexpr int32_t DONT_LET_KING_MOVE = 5;
constexpr int32_t DONT_LET_KING_MOVE_WITH_EXCEPTIONS = 6;

// Picks the message by the number of the kind, so the three tables must keep the order of
// TMenCount. In these texts "pieces" includes pawns and "figures" does not, as CountMen counts
// them.
const char* RangeMessage(TMenCount kind) {
  static constexpr const char* english[MEN_COUNT_KINDS] = {
      "Improper number of pieces on chessboard.",        "Improper number of figures on chessboard.",
      "Improper number of white pieces on chessboard.",  "Improper number of black pieces on chessboard.",
      "Improper number of white figures on chessboard.", "Improper number of black figures on chessboard.",
      "Improper number of major figures on chessboard.", "Improper number of white major figures.",
      "Improper number of black major figures.",         "Improper number of pawns on chessboard.",
      "Improper number of white pawns on chessboard.",   "Improper number of black pawns on chessboard."};
  static constexpr const char* polish[MEN_COUNT_KINDS] = {
      "Nieprawidłowa liczba bierek na szachownicy.",        "Nieprawidłowa liczba figur na szachownicy.",
      "Nieprawidłowa liczba białych bierek na szachownicy.", "Nieprawidłowa liczba czarnych bierek na szachownicy.",
      "Nieprawidłowa liczba białych figur na szachownicy.",  "Nieprawidłowa liczba czarnych figur na szachownicy.",
      "Nieprawidłowa liczba ciężkich figur na szachownicy.", "Nieprawidłowa liczba białych ciężkich figur.",
      "Nieprawidłowa liczba czarnych ciężkich figur.",       "Nieprawidłowa liczba pionów na szachownicy.",
      "Nieprawidłowa liczba białych pionów na szachownicy.", "Nieprawidłowa liczba czarnych pionów na szachownicy."};
  static constexpr const char* ukrainian[MEN_COUNT_KINDS] = {
      "Неправильна кількість фігур і пішаків на шахівниці.", "Неправильна кількість фігур на шахівниці.",
      "Неправильна кількість білих фігур і пішаків.",          "Неправильна кількість чорних фігур і пішаків.",
      "Неправильна кількість білих фігур на шахівниці.",     "Неправильна кількість чорних фігур на шахівниці.",
      "Неправильна кількість важких фігур на шахівниці.",    "Неправильна кількість білих важких фігур.",
      "Неправильна кількість чорних важких фігур.",          "Неправильна кількість пішаків на шахівниці.",
      "Неправильна кількість білих пішаків на шахівниці.",   "Неправильна кількість чорних пішаків на шахівниці."};
  const int i = int(kind);
  return SelectLangText(polish[i], english[i], ukrainian[i]);
}

// The men of a position by the twelve counts.
std::array<int, MEN_COUNT_KINDS> CountMen(const TChessboard& position) {
  std::array<int, MEN_COUNT_KINDS> n{};
  auto add = [&n](TMenCount kind) { ++n[int(kind)]; };
  for (int square = 0; square < 64; ++square) {
    const TFigureCode code = position.m_Board[square];
    if (code == EMPTY || code == NO_FIGURE) continue;
    const bool bWhite = IsWhite(code);
    add(TMenCount::Pieces);
    add(bWhite ? TMenCount::WhitePieces : TMenCount::BlackPieces);
    const uint8_t kind = KindOf(code);
    if (kind == PAWN) {
      add(TMenCount::Pawns);
      add(bWhite ? TMenCount::WhitePawns : TMenCount::BlackPawns);
      // A pawn is a piece but never a figure, so the figure counts below must be skipped.
      continue;
    }
    add(TMenCount::Figures);
    add(bWhite ? TMenCount::WhiteFigures : TMenCount::BlackFigures);
    if (kind == QUEEN || kind == ROOK) {
      add(TMenCount::MajorFigures);
      add(bWhite ? TMenCount::WhiteMajorFigures : TMenCount::BlackMajorFigures);
    }
  }
  return n;
}

// Only the letters a to z change case: the program keeps the classic locale.
std::string UpperAscii(std::string text) {
  // Bytes outside a to z pass unchanged, so "ł" and "Ł" stay different even in a search that
  // ignores case.
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return text;
}

// The placement of a FEN text: up to its first blank.
std::string PlacementOf(const std::string& fen) {
  const std::string trimmed = TrimBlanks(fen);
  // Without a blank, find gives npos and substr keeps the whole text. "8/8/8/8/8/8/8/K1k5 w - -"
  // becomes "8/8/8/8/8/8/8/K1k5".
  return trimmed.substr(0, trimmed.find(' '));
}

// How the search text is understood; the mode decides which comparison PassesText makes.
enum class TTextMode { Description, Fen, Id };

// The placement and the men count are filled only in Fen mode, the squares count only in Id mode.
// The default is a plain description search.
struct TClassifiedText {
  TTextMode m_Mode = TTextMode::Description;
  std::string m_sPlacement;
  int m_nMen = 0;
  TFigureCode m_aSquares[64] = {};
};

// Tries the readings in a fixed order: FEN, then position id, then description. An exception from
// either parser only means that the text is not of that kind, so it never ends the search.
TClassifiedText Classify(const std::string& text) {
  TClassifiedText classified;
  if (text.empty()) return classified;
  bool bFen = false;
  try {
    bFen = IsValidFEN(text);
  } catch (...) {
  }
  if (bFen) {
    classified.m_Mode = TTextMode::Fen;
    classified.m_sPlacement = PlacementOf(text);
    // Letters in the placement are men, digits and slashes are not: "K1k5" holds 2. The count sets
    // the tolerance of the second sweep. The cast is needed because isalpha is undefined for
    // negative char values.
    classified.m_nMen = int(std::count_if(classified.m_sPlacement.begin(), classified.m_sPlacement.end(),
                                          [](char c) { return std::isalpha(static_cast<unsigned char>(c)); }));
    return classified;
  }
  TChessboardId id;
  if (id.FromAlphanum6(text)) {
    try {
      id.ToChessboard(classified.m_aSquares);
      // Set only after the squares are decoded: if ToChessboard throws, the mode stays Description
      // and half-filled squares are never compared.
      classified.m_Mode = TTextMode::Id;
    } catch (...) {
    }
  }
  return classified;
}

// The regular expression of the search: ".*" is never needed, so without
// the switch nothing is compiled. The polynomial form keeps the matcher's
// stack flat over long descriptions; a pattern it refuses (back-references)
// is compiled in the usual form.
std::optional<std::regex> CompileExpression(const TSearchCriteria& criteria) {
  if (!criteria.m_bRegularExpression || criteria.m_wsText.empty()) return std::nullopt;
  auto flags = std::regex::ECMAScript;
  if (!criteria.m_bCaseSensitive) flags |= std::regex::icase;
  try {
    return std::regex(criteria.m_wsText, flags | std::regex_constants::__polynomial);
  } catch (const std::regex_error& error) {
    // Only the refusal of the polynomial form leads to the second attempt. Other errors are faults
    // in the pattern itself and go up to RunProblemSearch, which shows them.
    if (error.code() != std::regex_constants::error_complexity) throw;
  }
  return std::regex(criteria.m_wsText, flags);
}

// Describes only the criteria that differ from their defaults, so an untouched dialog yields no
// lines. Moves from 2 to 3 give "from #2 to #3", while the full range gives nothing.
std::vector<std::string> CriteriaLines(const TSearchCriteria& c) {
  std::vector<std::string> lines;
  if (!c.m_wsText.empty())
    lines.push_back(SelectLangText<std::string>("Szukaj problemów wg FEN lub z opisem zawierającym: ",
                                                "Search for problems by FEN or with description containing: ",
                                                "Пошук задач за FEN або з описом, що містить: ") +
                    c.m_wsText);
  if (!c.m_setTags.empty()) {
    std::string tags;
    for (const std::string& tag : c.m_setTags) tags += (tags.empty() ? "" : ", ") + tag;
    lines.push_back(SelectLangText<std::string>("Szukaj problemów oznaczonych: ",
                                                "Search for problems tagged/labelled with: ",
                                                "Пошук задач з мітками: ") +
                    tags);
  }
  if (!c.m_sFenFilter.empty())
    lines.push_back(SelectLangText<std::string>("Szukaj wg kodu FEN: ", "Search by FEN code: ", "Пошук за кодом FEN: ") +
                    c.m_sFenFilter);
  if (c.m_nMovesFrom != 1 || c.m_nMovesTo != MAX_STIPULATION_MOVES)
    lines.push_back(SelectLangText<std::string>("Szukaj wg warunku (liczby ruchów) : od #",
                                                "Search by stipulation (num.of moves) : from #",
                                                "Пошук за умовою (кількість ходів) : від #") +
                    std::to_string(c.m_nMovesFrom) + SelectLangText(" do #", " to #", " до #") +
                    std::to_string(c.m_nMovesTo));
  if (c.m_bBlackKingOnEdgeOnly)
    lines.push_back(SelectLangText("Szukaj pozycji z czarnym królem na brzegu",
                                   "Search positions when black king on band only",
                                   "Пошук позицій лише з чорним королем на краю"));
  if (c.m_bUnsolvedOnly)
    lines.push_back(
        "Search for unsolved problems only (solved problems are marked with book(s) sign in the left bottom corner)");
  // The rules and m_aCounts share one index, so each range is named by the words of its own rule.
  const auto& rules = CountRangeRules();
  for (int i = 0; i < MEN_COUNT_KINDS; ++i)
    if (c.m_aCounts[i] != rules[i].m_Default)
      lines.push_back(std::string("Search by num.of ") + rules[i].m_szWords + " on board: from " +
                      std::to_string(c.m_aCounts[i].m_nFrom) + " to " + std::to_string(c.m_aCounts[i].m_nTo));
  if (c.m_nHeuristic != 0)
    lines.push_back("Search by the following heuristics: " + GetSpecialHeuristicName(c.m_nHeuristic));
  if (c.m_bForcedSafeModeOnly) lines.push_back("Search positions with forced SafeMode only");
  return lines;
}

// The cheap tests of one problem; the heuristics come after them.
class TProblemTests {
 public:
  TProblemTests(const TSearchCriteria& criteria, const TSearchControl& control)
      : m_Criteria(criteria),
        m_Control(control),
        m_Text(Classify(criteria.m_wsText)),
        m_Expression(CompileExpression(criteria)),
        m_sUpperText(UpperAscii(criteria.m_wsText)),
        m_sFilterPlacement(PlacementOf(criteria.m_sFenFilter)),
        m_bCountsAtDefault(criteria.m_aCounts == TSearchCriteria::DefaultCounts()) {}

  bool IsFenSearch() const { return m_Text.m_Mode == TTextMode::Fen; }
  int Men() const { return m_Text.m_nMen; }

  // A problem must pass every test, and the first failure ends the chain. The tolerance matters
  // only to a FEN text: 0 asks for the same placement, a larger value is the number of differences
  // allowed. A problem without a start position never passes.
  bool Passes(const TProblem& problem, int tolerance) const {
    const TChessboard* root = problem.GetStartChessboard();
    if (!root) return false;
    return PassesText(problem, *root, tolerance) && PassesTags(problem) && PassesFilter(*root) &&
           PassesStipulation(problem) && (!m_Criteria.m_bBlackKingOnEdgeOnly || root->BlackKingEdgeDistance() == 0) &&
           (!m_Criteria.m_bUnsolvedOnly || !IsSolved(problem)) && PassesCounts(*root);
  }

 private:
  bool PassesText(const TProblem& problem, const TChessboard& root, int tolerance) const {
    if (m_Criteria.m_wsText.empty()) return true;
    switch (m_Text.m_Mode) {
      case TTextMode::Fen: {
        // The typed side to move and whatever else follows the first blank were cut off by
        // PlacementOf, so only the placement is compared.
        const bool bSame = root.GetFEN(true) == m_Text.m_sPlacement;
        // With similar positions only, the exact sweep rejects everything. That keeps the result
        // empty, which is what lets SearchProblems start the second sweep.
        if (tolerance == 0) return bSame && !m_Criteria.m_bSimilarPositionsOnly;
        // The wanted position itself would pass the tolerance with no differences, so it has to be
        // excluded first.
        if (m_Criteria.m_bSimilarPositionsOnly && bSame) return false;
        return root.CountPlacementDifferences(m_Text.m_sPlacement, true) <= tolerance;
      }
      // All 64 squares must agree; the tolerance plays no part, since the second sweep runs for
      // FEN texts only.
      case TTextMode::Id: return std::equal(m_Text.m_aSquares, m_Text.m_aSquares + 64, root.m_Board.begin());
      case TTextMode::Description: break;
    }
    // Reached only when the text is neither a FEN nor an id, so such a text is compared as a
    // position even with the regular expression switch on.
    if (m_Expression) return std::regex_search(problem.m_wsDescription, *m_Expression);
    if (m_Criteria.m_bCaseSensitive) return problem.m_wsDescription.find(m_Criteria.m_wsText) != std::string::npos;
    return UpperAscii(problem.m_wsDescription).find(m_sUpperText) != std::string::npos;
  }
  bool PassesTags(const TProblem& problem) const {
    // Every wanted tag must be present, and no wanted tags lets each problem through.
    // std::includes needs both ranges sorted in the same order.
    return std::includes(problem.m_setTags.begin(), problem.m_setTags.end(), m_Criteria.m_setTags.begin(),
                         m_Criteria.m_setTags.end());
  }
  bool PassesFilter(const TChessboard& root) const {
    // The filter is exact in both sweeps and comes on top of the text test, so it also narrows a
    // search for similar positions.
    return m_sFilterPlacement.empty() || root.GetFEN(true) == m_sFilterPlacement;
  }
  bool PassesStipulation(const TProblem& problem) const {
    // Plies are rounded up to whole moves: 3 plies and 4 plies are both 2 moves, 5 plies are 3.
    const int moves = (problem.m_nPlies + 1) / 2;
    return moves >= m_Criteria.m_nMovesFrom && moves <= m_Criteria.m_nMovesTo;
  }
  bool PassesCounts(const TChessboard& root) const {
    // More than a shortcut: with untouched ranges no count is tested at all, so bare kings pass
    // although the default for pieces starts at 3. Once one range is changed, all twelve apply,
    // the default ones included.
    if (m_bCountsAtDefault) return true;
    const auto n = CountMen(root);
    for (int i = 0; i < MEN_COUNT_KINDS; ++i)
      if (n[i] < m_Criteria.m_aCounts[i].m_nFrom || n[i] > m_Criteria.m_aCounts[i].m_nTo) return false;
    return true;
  }
  bool IsSolved(const TProblem& problem) const {
    // A callback supplied by the caller replaces the stored summary as the source of the answer.
    return m_Control.m_fnIsSolved ? m_Control.m_fnIsSolved(problem) : HasSolvedProblemsSummary(problem);
  }

  // Both are references, so the criteria and the control must outlive this object. They must not
  // change meanwhile either, because the members below are derived from the criteria once.
  const TSearchCriteria& m_Criteria;
  const TSearchControl& m_Control;
  TClassifiedText m_Text;
  std::optional<std::regex> m_Expression;
  std::string m_sUpperText;
  std::string m_sFilterPlacement;
  bool m_bCountsAtDefault;
};

// A shared bit is enough for most heuristics. The two that have variants in the list must also
// agree exactly on the variant, so the plain SH_KEEPKINGONTHEEDGE entry, with variant 0, does not
// match a root whose variant is 1 or 2. Without a wanted heuristic the result is false, so callers
// must handle 0 before calling.
bool Matches(const TSearchCriteria& c, const TRootHeuristics& h) {
  if ((c.m_nHeuristic & h.m_nWord) == 0) return false;
  if (c.m_nHeuristic == SH_FINDFORCEDMATE) return h.m_chVerifyHeuristics == c.m_chVerifyHeuristicsWanted;
  if (c.m_nHeuristic == SH_KEEPKINGONTHEEDGE) return h.m_nKingMoveVariant == c.m_nKingMoveVariantWanted;
  return true;
}

// The heuristics test of one problem; the text H goes to the log when it passes.
bool PassesHeuristics(const TSearchCriteria& c, TSearchHeuristics& engine, int32_t id, bool bShown,
                      std::string& text) {
  const TRootHeuristics root = engine.Compute(id, c.m_nHeuristic == 0 && !bShown);
  if (c.m_bForcedSafeModeOnly && root.m_nFlag == 0) return false;
  if (c.m_bIncludeRelaxedHeuristics) {
    TSpecialHeuristics word = root.m_nWord;
    text = "\t" + engine.Text(id, true, word);
  }
  // With no heuristic wanted the problem has passed, and no relaxation steps are run.
  if (c.m_nHeuristic == 0) return true;
  TRootHeuristics state = root;
  bool bMatch = Matches(c, state);
  // Without relaxation the root state alone decides, so a mismatch is final.
  if (!bMatch && !c.m_bIncludeRelaxedHeuristics) return false;
  if (c.m_bIncludeRelaxedHeuristics) {
    // The relaxation steps run to the end, each adding its line.
    bool bMatched = bMatch;
    // A problem matches if the root or at least one relaxation step does. If only the second step
    // has the wanted bit, the problem is still found, and the later steps still add their lines. A
    // step with an empty word ends the loop.
    for (;;) {
      const TRootHeuristics step = engine.Relax(id);
      if (step.m_nWord == 0) break;
      TSpecialHeuristics word = step.m_nWord;
      text += "\n\t" + engine.Text(id, false, word) + (step.m_nFlag ? "* (time-dependent relaxation)" : "");
      // The first match is kept: later steps no longer replace the state, so they cannot undo it.
      if (!bMatched) {
        state = step;
        bMatched = Matches(c, state);
      }
    }
    bMatch = bMatched;
  }
  if (bMatch) engine.Release(id);
  return bMatch;
}

}  // namespace

// Taken from the rules table, so the comparison that detects untouched ranges and the limits in
// CheckSearchRanges cannot drift apart.
std::array<TCountRange, MEN_COUNT_KINDS> TSearchCriteria::DefaultCounts() {
  std::array<TCountRange, MEN_COUNT_KINDS> counts{};
  for (int i = 0; i < MEN_COUNT_KINDS; ++i) counts[i] = CountRangeRules()[i].m_Default;
  return counts;
}

// One row per kind in the order of TMenCount; moving a row would pair counts with the wrong
// limits, controls and messages. Each default is also the widest range that CheckSearchRanges
// accepts. The table is built on the first call, so it is ready even for globals initialised
// before this file's own.
const std::array<TCountRangeRule, MEN_COUNT_KINDS>& CountRangeRules() {
  namespace C = FindDialogControl;
  static const std::array<TCountRangeRule, MEN_COUNT_KINDS> rules = {{
      {{3, 64}, C::PiecesFrom, C::PiecesTo, "pieces"},
      {{2, 64}, C::FiguresFrom, C::FiguresTo, "figures"},
      {{2, 63}, C::WhitePiecesFrom, C::WhitePiecesTo, "white pieces"},
      {{1, 63}, C::BlackPiecesFrom, C::BlackPiecesTo, "black pieces"},
      {{1, 63}, C::WhiteFiguresFrom, C::WhiteFiguresTo, "white figures"},
      {{1, 63}, C::BlackFiguresFrom, C::BlackFiguresTo, "black figures"},
      {{0, 62}, C::MajorFiguresFrom, C::MajorFiguresTo, "major figures"},
      {{0, 62}, C::WhiteMajorFiguresFrom, C::WhiteMajorFiguresTo, "white major figures"},
      {{0, 62}, C::BlackMajorFiguresFrom, C::BlackMajorFiguresTo, "black major figures"},
      {{0, 62}, C::PawnsFrom, C::PawnsTo, "pawns"},
      {{0, 62}, C::WhitePawnsFrom, C::WhitePawnsTo, "white pawns"},
      {{0, 62}, C::BlackPawnsFrom, C::BlackPawnsTo, "black pawns"},
  }};
  return rules;
}

// Returns the message for the first bad range, or an empty string when all are good.
// SearchProblems does not call it, so the caller must do so beforehand. Equal ends are allowed;
// for pieces, 2 to 10 is refused because the lowest limit is 3, and 5 to 4 because the ends are
// reversed.
std::string CheckSearchRanges(const TSearchCriteria& c) {
  if (c.m_nMovesFrom < 1 || c.m_nMovesTo > MAX_STIPULATION_MOVES || c.m_nMovesFrom > c.m_nMovesTo) {
    std::string text = SelectLangText("Nieprawidłowa liczba ruchów", "Improper number of moves",
                                      "Неправильна кількість ходів");
    // The limit is added only when the upper end exceeds it; other mistakes get the plain message.
    if (c.m_nMovesTo > MAX_STIPULATION_MOVES) text += "\n\nmax = " + std::to_string(MAX_STIPULATION_MOVES);
    return text;
  }
  const auto& rules = CountRangeRules();
  for (int i = 0; i < MEN_COUNT_KINDS; ++i) {
    const TCountRange range = c.m_aCounts[i];
    if (range.m_nFrom < rules[i].m_Default.m_nFrom || range.m_nTo > rules[i].m_Default.m_nTo ||
        range.m_nFrom > range.m_nTo)
      return RangeMessage(TMenCount(i));
  }
  return {};
}

// Runs one or two sweeps and stores the result at the end. A stopped search keeps what it found so
// far, while an exception drops the matches gathered up to then. It changes two global switches
// for its duration, so two searches must not overlap.
void SearchProblems(const TSearchCriteria& criteria, TProblemCollection& problems, const TSearchControl& control) {
  const uint8_t quickMode = g_bQuickMode;
  if (criteria.m_bForcedSafeModeOnly) g_bQuickMode = 1;
  // The destructor puts the switch back on every way out, including a bad expression thrown
  // further down.
  struct TRestoreQuickMode {
    uint8_t m_nValue;
    ~TRestoreQuickMode() { g_bQuickMode = m_nValue; }
  } restore{quickMode};
  // Each start position analysed by heuristics gets the smallest register.
  struct TSmallRegisters {
    bool m_bOn;
    explicit TSmallRegisters(bool bOn) : m_bOn(bOn) { if (bOn) g_bSmallTempRegister = 1; }
    ~TSmallRegisters() { if (m_bOn) g_bSmallTempRegister = 0; }
  } small(criteria.HeuristicsWanted());

  // Both logs start empty; neither is written through a link planted at its name.
  if (std::FILE* emptied = OpenForWriting(HEURISTICS_LOG)) std::fclose(emptied);
  // If the log cannot be opened the pointer is null: the search goes on without it, and no fclose
  // is made.
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> log(OpenForWriting(PROBLEMS_LOG), &std::fclose);
  ClearSearchResult();
  g_SearchResult.m_vCriteriaLines.clear();
  g_SearchResult.m_nIndex = 0;

  const TProblemTests tests(criteria, control);  // a bad expression throws here
  std::vector<std::string> lines;
  if (criteria.m_bSimilarPositionsOnly)
    lines.push_back(SelectLangText("Tylko podobne pozycje", "Similar positions only", "Лише схожі позиції"));
  TSearchHeuristics& engine = control.m_pHeuristics ? *control.m_pHeuristics : EngineSearchHeuristics(problems);

  // A set, so ids are unique and ordered however they were met.
  std::set<int32_t> found;
  size_t examined = 0;
  int tolerance = 0;
  bool bStopped = false;
  for (int sweep = 0; sweep < 2 && !bStopped; ++sweep) {
    if (sweep == 1) {
      // The second sweep is for a FEN search that found nothing exact and wants no particular
      // heuristic. The tolerance is still 0 here, so one exact match is enough to end the search.
      if ((!found.empty() && tolerance == 0) || !tests.IsFenSearch() || criteria.m_nHeuristic != 0) break;
      // The tolerance grows with the men on the board: 4 men allow 1 difference, 12 men allow 12 /
      // 5 + 1 = 3.
      tolerance = tests.Men() / 5 + 1;
    }
    // The second sweep counts them as added already, so the lines never appear twice.
    bool bLinesAdded = sweep != 0;
    for (auto& [id, entry] : problems) {
      if (id == END_OF_REGULAR_PROBLEMS) break;
      ++examined;
      // Checked before each problem, so a request to stop takes effect after the current one. A
      // missing flag means that the search cannot be stopped.
      if (control.m_pRunning && !control.m_pRunning->load()) {
        bStopped = true;
        break;
      }
      if (!bLinesAdded) {
        const auto criteriaLines = CriteriaLines(criteria);
        lines.insert(lines.end(), criteriaLines.begin(), criteriaLines.end());
        bLinesAdded = true;
      }
      // Declared before the reference and alive for the whole pass, so that a problem Peek may
      // place in it stays valid as long as it is used.
      std::unique_ptr<TProblem> scratch;
      const TProblem& problem = entry.Peek(scratch);
      if (!tests.Passes(problem, tolerance)) continue;
      std::string heuristicsText;
      if (criteria.HeuristicsWanted()) {
        // Written before the analysis: a crash in it names the problem.
        AppendToFile(HEURISTICS_LOG, std::to_string(id) + "\n");
        // Progress is considered at counts 1, 11, 21 and so on, and only if that problem passed
        // the cheap tests.
        if (examined % 10 == 1 && control.m_fnProgress)
          control.m_fnProgress(double(examined) / double(problems.size()), found.size());
        // The analysis builds the problem for real: a problem that rested
        // goes back to rest after it, one built before stays as it was.
        const TProblemUse use(entry, TProblemUse::TBoardAfterUse::KeptWhenBuiltBefore);
        if (!PassesHeuristics(criteria, engine, id, id == control.m_nShownProblemId, heuristicsText)) continue;
      }
      if (log) {
        std::fprintf(log.get(), "%d\n", int(id));
        if (!heuristicsText.empty()) std::fprintf(log.get(), "%s\n", heuristicsText.c_str());
        // Flushed after each match, so the log holds every problem found so far even if a later
        // analysis ends the program.
        std::fflush(log.get());
      }
      found.insert(id);
    }
  }
  // Published only now: until here the matches live in the local set, and readers of the global
  // see none of them.
  g_SearchResult.m_setIds = std::move(found);
  g_SearchResult.m_vCriteriaLines = std::move(lines);
  // A tolerance above 0 means that the matches come from the second sweep, so they are similar
  // rather than exact. An empty result has nothing to announce.
  if (!g_SearchResult.m_setIds.empty() && tolerance > 0) g_SearchResult.m_Similar = TSearchResult::TSimilar::Untold;
}

// The entry point that lets no exception from the search out: a failure ends as text in
// m_wsMessage. The regex handler must stand before the general one, or the details of the pattern
// error would be lost.
void RunProblemSearch(const TSearchCriteria& criteria, TProblemCollection& problems, const TSearchControl& control) {
  try {
    SearchProblems(criteria, problems, control);
  } catch (const std::regex_error& error) {
    g_SearchResult.m_wsMessage =
        SelectLangText<std::string>("Nieprawidłowe wyrażenie regularne.\n\nSzczegóły błędu:\n",
                                    "Illegal regular expression.\n\nError details:\n",
                                    "Неправильний регулярний вираз.\n\nПодробиці помилки:\n") +
        error.what();
  } catch (...) {
    g_SearchResult.m_wsMessage = SelectLangText("Wystąpił błąd podczas wyszukiwania", "An error occurred during search",
                                                "Під час пошуку сталася помилка");
  }
}

// All other criteria keep their defaults. The placement must be one that IsValidFEN accepts;
// otherwise it is read as an id or a description, and the switch for similar positions no longer
// filters anything.
TSearchCriteria SimilarPositionCriteria(const std::string& placement) {
  TSearchCriteria criteria;
  criteria.m_wsText = placement;
  criteria.m_bSimilarPositionsOnly = true;
  return criteria;
}

// Builds the choices from the 32 single bits, skipping those whose name starts with a dot. The two
// heuristics with variants give three entries each. Every value must be one that
// ApplyHeuristicsEntryValue can turn back into criteria.
std::vector<THeuristicsEntry> HeuristicsSearchEntries() {
  std::vector<THeuristicsEntry> entries;
  for (int bit = 0; bit < 32; ++bit) {
    const TSpecialHeuristics value = TSpecialHeuristics(1) << bit;
    const std::string name = GetSpecialHeuristicName(value);
    if (name.starts_with('.')) continue;
    if (value == SH_FINDFORCEDMATE) {
      entries.push_back({name + " without other heuristics", FFM_WITHOUT_OTHERS});
      entries.push_back({name + " with other heuristics", FFM_WITH_OTHERS});
      entries.push_back({name + " partially with other heuristics", FFM_PARTIALLY});
    } else if (value == SH_KEEPKINGONTHEEDGE) {
      entries.push_back({"SH_DONTLETKINGMOVE", DONT_LET_KING_MOVE});
      entries.push_back({"SH_DONTLETKINGMOVE with exceptions", DONT_LET_KING_MOVE_WITH_EXCEPTIONS});
      entries.push_back({name, int32_t(value)});
    } else {
      // Bit 31 becomes a negative int32_t, so the sign of an entry value says nothing about its
      // validity.
      entries.push_back({name, int32_t(value)});
    }
  }
  return entries;
}

// The reverse of the entry list: special values become a heuristic plus the variant wanted, others
// are taken as the bits themselves. So 6 gives SH_KEEPKINGONTHEEDGE with variant 2, and 0 gives no
// heuristic at all.
void ApplyHeuristicsEntryValue(int32_t value, TSearchCriteria& c) {
  // Both variants are cleared first, or one left from an earlier choice would make Matches refuse
  // problems of the new one.
  c.m_chVerifyHeuristicsWanted = 0;
  c.m_nKingMoveVariantWanted = 0;
  switch (value) {
    case FFM_WITHOUT_OTHERS: c.m_nHeuristic = SH_FINDFORCEDMATE; break;
    case FFM_WITH_OTHERS: c.m_nHeuristic = SH_FINDFORCEDMATE, c.m_chVerifyHeuristicsWanted = 1; break;
    case FFM_PARTIALLY: c.m_nHeuristic = SH_FINDFORCEDMATE, c.m_chVerifyHeuristicsWanted = -1; break;
    case DONT_LET_KING_MOVE: c.m_nHeuristic = SH_KEEPKINGONTHEEDGE, c.m_nKingMoveVariantWanted = 1; break;
    case DONT_LET_KING_MOVE_WITH_EXCEPTIONS:
      c.m_nHeuristic = SH_KEEPKINGONTHEEDGE, c.m_nKingMoveVariantWanted = 2;
      break;
    default: c.m_nHeuristic = TSpecialHeuristics(value);
  }
}

// The name must match exactly, case included. The result 0 means that no heuristic has this name;
// stored as the criterion, it would switch the heuristic test off.
TSpecialHeuristics HeuristicFromTypedName(const std::string& text) {
  for (int bit = 0; bit < 32; ++bit) {
    const TSpecialHeuristics value = TSpecialHeuristics(1) << bit;
    if (GetSpecialHeuristicName(value) == text) return value;
  }
  return 0;
}
