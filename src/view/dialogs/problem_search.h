#pragma once
// The search over the problems of the open file: by description text or
// regular expression, by FEN (exact, then similar placements), by position
// id, tags, stipulation, men counts, solved state and the heuristics the
// engine picks for the start position. It fills the search result.

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <set>
#include <string>

#include "board/types.h"
#include "problems/files/problem_file.h"

// The twelve counts of men, in the order they are tested.
enum class TMenCount : uint8_t {
  Pieces,
  Figures,
  WhitePieces,
  BlackPieces,
  WhiteFigures,
  BlackFigures,
  MajorFigures,
  WhiteMajorFigures,
  BlackMajorFigures,
  Pawns,
  WhitePawns,
  BlackPawns,
};
constexpr int MEN_COUNT_KINDS = 12;

// As typed: a bound beyond the limits is kept so that the check refuses it.
struct TCountRange {
  int16_t m_nFrom;
  int16_t m_nTo;
  bool operator==(const TCountRange&) const = default;
};

// The control ids of the Find dialog; each control carries its id as its
// object name. A range is its caption and the edits of its two bounds; a
// white/black split puts the black bounds on the white ones' line.
namespace FindDialogControl {
enum : int {
  Ok = 1,
  Stop = 2,
  TextLabel = 720,
  Text = 710,
  CaseSensitive = 730,
  RegularExpression = 735,
  MovesLabel = 740,
  MovesFrom = 744,
  MovesTo = 748,
  PiecesLabel = 750,
  PiecesFrom = 754,
  PiecesTo = 758,
  PiecesSplitLabel = 770,
  WhitePiecesFrom = 774,
  WhitePiecesTo = 778,
  BlackPiecesFrom = 773,
  BlackPiecesTo = 777,
  FiguresLabel = 760,
  FiguresFrom = 764,
  FiguresTo = 768,
  FiguresSplitLabel = 780,
  WhiteFiguresFrom = 784,
  WhiteFiguresTo = 788,
  BlackFiguresFrom = 783,
  BlackFiguresTo = 787,
  MajorFiguresLabel = 790,
  MajorFiguresFrom = 794,
  MajorFiguresTo = 798,
  MajorFiguresSplitLabel = 800,
  WhiteMajorFiguresFrom = 802,
  WhiteMajorFiguresTo = 804,
  BlackMajorFiguresFrom = 793,
  BlackMajorFiguresTo = 797,
  PawnsLabel = 805,
  PawnsFrom = 807,
  PawnsTo = 809,
  PawnsSplitLabel = 810,
  WhitePawnsFrom = 812,
  WhitePawnsTo = 814,
  BlackPawnsFrom = 763,
  BlackPawnsTo = 767,
  BlackKingOnEdge = 815,
  UnsolvedOnly = 816,
  Reset = 817,
  FenLabel = 820,
  FenFilter = 825,
  TagsLabel = 830,
  FirstTag = 835,
  SecondTag = 836,
  HeuristicsLabel = 840,
  IncludeRelaxedLabel = 841,
  IncludeRelaxed = 842,
  Heuristics = 845,
  Progress = 850,
  ForcedSafeMode = 855,
};
}

// A count range's default, which is also its limits, its dialog controls
// and the message of a range that breaks them.
struct TCountRangeRule {
  TCountRange m_Default;
  int m_nFromControl;
  int m_nToControl;
  const char* m_szWords;  // "white pieces", as the criteria line names the count
};
const std::array<TCountRangeRule, MEN_COUNT_KINDS>& CountRangeRules();

constexpr int16_t MAX_STIPULATION_MOVES = 300;

struct TSearchCriteria {
  std::string m_wsText{};  // words of a description, a FEN or a position id
  bool m_bCaseSensitive = false;
  bool m_bRegularExpression = false;
  int16_t m_nMovesFrom = 1;
  int16_t m_nMovesTo = MAX_STIPULATION_MOVES;
  std::array<TCountRange, MEN_COUNT_KINDS> m_aCounts = DefaultCounts();
  bool m_bBlackKingOnEdgeOnly = false;
  bool m_bUnsolvedOnly = false;
  std::string m_sFenFilter{};
  std::set<std::string> m_setTags{};
  bool m_bForcedSafeModeOnly = false;
  TSpecialHeuristics m_nHeuristic = 0;  // one bit, or 0
  int8_t m_chVerifyHeuristicsWanted = 0;  // with SH_FINDFORCEDMATE only
  uint8_t m_nKingMoveVariantWanted = 0;   // with SH_KEEPKINGONTHEEDGE only
  bool m_bIncludeRelaxedHeuristics = false;
  bool m_bSimilarPositionsOnly = false;

  static std::array<TCountRange, MEN_COUNT_KINDS> DefaultCounts();
  bool HeuristicsWanted() const { return m_nHeuristic != 0 || m_bForcedSafeModeOnly; }
};

// The criteria the Find dialog keeps for the whole run.
extern TSearchCriteria g_SearchCriteria;

// The message of the first range that breaks its limits (stipulation first);
// empty when every range holds.
std::string CheckSearchRanges(const TSearchCriteria& criteria);

// The engine's view of one problem for the heuristics criteria.
struct TRootHeuristics {
  TSpecialHeuristics m_nWord = 0;  // 0: nothing (a missing problem, or no further relaxation)
  uint8_t m_nFlag = 0;             // SafeMode for a computation, time-dependence for a relaxation
  int8_t m_chVerifyHeuristics = 0;
  uint8_t m_nKingMoveVariant = 0;
};

class TSearchHeuristics {
 public:
  virtual ~TSearchHeuristics() = default;
  virtual TRootHeuristics Compute(int32_t problemId, bool bFreeAfterwards) = 0;
  // One relaxation step from the state the last call left.
  virtual TRootHeuristics Relax(int32_t problemId) = 0;
  // The heuristics text of the start position; bSwitchFindForcedMate first
  // switches a forced-mate search to the extended edge.
  virtual std::string Text(int32_t problemId, bool bSwitchFindForcedMate, TSpecialHeuristics& word) = 0;
  // After a problem with a selected heuristic passed: its registers go.
  virtual void Release(int32_t problemId) = 0;
};

// Whether the problem's start position has a solved mark on disk
// (search_heuristics.cpp).
bool HasSolvedProblemsSummary(const TProblem& problem);

// The engine's own answers over the open problems (search_heuristics.cpp).
TSearchHeuristics& EngineSearchHeuristics(TProblemCollection& problems);

struct TSearchControl {
  // Cleared by Stop: the search ends before its next problem.
  const std::atomic<bool>* m_pRunning = nullptr;
  // Every tenth problem of a heuristics search: the share examined and the
  // ids found so far.
  std::function<void(double fraction, size_t found)> m_fnProgress;
  TSearchHeuristics* m_pHeuristics = nullptr;  // the engine's when null
  int32_t m_nShownProblemId = -1;
  // Whether a problem's start position has a solved mark; by default the
  // solved-problems summary on disk is read.
  std::function<bool(const TProblem&)> m_fnIsSolved;
};

// Replaces the search result with the problems of the collection that meet
// the criteria. A regular expression that does not compile throws
// std::regex_error before any problem is examined.
void SearchProblems(const TSearchCriteria& criteria, TProblemCollection& problems, const TSearchControl& control);

// SearchProblems with its failures turned into the result's message.
void RunProblemSearch(const TSearchCriteria& criteria, TProblemCollection& problems, const TSearchControl& control);

// The criteria of the similar-positions command for the placement shown.
TSearchCriteria SimilarPositionCriteria(const std::string& placement);

// The heuristics the list of the Find dialog offers, in ascending bit order:
// the entry's text and its value.
struct THeuristicsEntry {
  std::string m_sText;
  int32_t m_nValue;
};
std::vector<THeuristicsEntry> HeuristicsSearchEntries();
// An entry's value into the three heuristics criteria.
void ApplyHeuristicsEntryValue(int32_t value, TSearchCriteria& criteria);
// A typed heuristic name: the bit with exactly that name, else 0.
TSpecialHeuristics HeuristicFromTypedName(const std::string& text);
