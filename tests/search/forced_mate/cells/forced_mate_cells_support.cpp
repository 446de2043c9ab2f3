/*
 * Turns the forced-mate cell table into data that tests can walk, and runs chosen cells on small
 * problems to compare what they do. One macro list expands into a static table that pairs each
 * cell's six values with a member pointer to its search instance; the lookups hand out views,
 * pointers or copies of that table. The checking functions build a new problem for each run, write
 * mode, level and heuristic into the search data, call the entry, then read back result, level,
 * stored records or move counts. Set-up must come before the call, because the search works on
 * that shared search data.
 */
#include "search/forced_mate/cells/forced_mate_cells_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <iterator>
#include <string>
#include <vector>

#include "board/record/search_data.h"
#include "search/current_line.h"
#include "search/forced_mate/forced_mate_support.h"
#include "search/instances/ffm_cells.h"
#include "search/search_problem_support.h"
#include "support/legal_moves.h"
#include "support/positions.h"
#include "support/test_folder.h"

namespace {

// Each use adds one to a running sum, so expanding the list over it yields the number of cells as
// a constant expression.
#define FFM_COUNT_CELL(L, V, G, P, C, D) +1
// The six values appear twice, as stored data and as template argument, so an entry's description
// cannot drift from the instance it calls.
#define FFM_CELL_ENTRY(L, V, G, P, C, D) \
  {{L, V, G, P, C, D}, &TChessboard::FindForcedMate<TForcedMateCell{L, V, G, P, C, D}>},
const TForcedMateCellEntry CELLS[] = {FFM_CELLS(FFM_CELL_ENTRY)};
// The sum starts from 0 and gains 1 for each cell of level 0, 72 in all. That size is then used
// for every level, so a level with more or fewer cells would shift the blocks after it.
constexpr size_t CELLS_OF_LEVEL = 0 FFM_CELLS_OF_LEVEL(FFM_COUNT_CELL, 0);
#undef FFM_CELL_ENTRY
#undef FFM_COUNT_CELL

}  // namespace

std::span<const TForcedMateCellEntry> ForcedMateCells() { return CELLS; }

// The grid lists its levels in order, each in one block.
std::span<const TForcedMateCellEntry> ForcedMateCellsOfLevel(int level) {
  // Level 2, for example, is the 72 entries from index 144 on. subspan does not check its bounds,
  // so the level must be one the grid holds.
  return ForcedMateCells().subspan(size_t(level) * CELLS_OF_LEVEL, CELLS_OF_LEVEL);
}

// A linear search over all six values. The pointer refers to the static table, so it stays valid
// and nobody has to free it.
const TForcedMateCellEntry* FindForcedMateCell(const TForcedMateCell& cell) {
  const auto* found = std::find_if(std::begin(CELLS), std::end(CELLS),
                                   [&](const TForcedMateCellEntry& entry) { return entry.m_Cell == cell; });
  return found == std::end(CELLS) ? nullptr : found;
}

std::string ForcedMateCellName(const TForcedMateCell& cell) {
  return "level " + std::to_string(cell.m_nLevel) + ", mode " + std::to_string(cell.m_nVerify) + ", log " +
         std::to_string(cell.m_bLog) + ", probe " + std::to_string(cell.m_bProbe) + ", cap " +
         std::to_string(cell.m_bCap) + ", depth " + std::to_string(cell.m_nDepth);
}

// The root keeps a pointer to m_Problem, which is why the class cannot be copied. m_Problem is
// declared first and so destroyed last, after the board that points to it.
TCellProblem::TCellProblem(const std::string& fen, uint16_t plies, uint8_t passKind, uint32_t registerSlots)
    : m_Root(FENPosition(fen, plies)) {
  m_Root->m_pProblem = &m_Problem;
  m_Root->m_nPass = passKind;
  m_Problem.m_nPlies = m_Root->m_nMoves;
  m_Problem.m_tempRegister.Resize(registerSlots, false);
  m_Problem.m_aAnalysedAtDepth = std::make_unique<uint64_t[]>(ANALYSED_DEPTHS);
}

// A cell that already has the probe gets no twin; otherwise each pair would be visited from both
// sides and counted twice.
std::optional<TForcedMateCell> RegisterProbeTwinOf(TForcedMateCell cell) {
  if (cell.m_bProbe != 0) return std::nullopt;
  cell.m_bProbe = 1;
  return cell;
}

// Fallback cells are left out here because a capped copy of them would not be found in the table,
// and the caller treats a missing twin as a failure.
std::optional<TForcedMateCell> QueenMoveCapTwinOf(TForcedMateCell cell) {
  if (cell.m_bCap != 0 || IsFallbackForcedMateDepth(cell.m_nDepth)) return std::nullopt;
  cell.m_bCap = 1;
  return cell;
}

// Two independent pairings share this function: within the fallback, deep levels goes to quicker
// mate; within the grid, by-position goes to deep levels. The target forms return nothing, so no
// pair comes up twice.
std::optional<TForcedMateCell> DeepLevelsFormTwinOf(TForcedMateCell cell) {
  if (cell.m_nDepth == FFM_DEPTH_FALLBACK_DEEP_LEVELS) {
    cell.m_nDepth = FFM_DEPTH_FALLBACK_QUICKER_MATE;
    return cell;
  }
  if (cell.m_nDepth != FFM_DEPTH_BY_POSITION) return std::nullopt;
  cell.m_nDepth = FFM_DEPTH_DEEP_LEVELS;
  return cell;
}

std::optional<TForcedMateCell> QuickerMateFormTwinOf(TForcedMateCell cell) {
  if (cell.m_nDepth != FFM_DEPTH_BY_POSITION) return std::nullopt;
  cell.m_nDepth = FFM_DEPTH_QUICKER_MATE;
  return cell;
}

namespace {

// What must agree between twins. The level is read after the search, so a cell that changes the
// thread's level and does not restore it shows up.
struct TTwinOutcome {
  int8_t m_nResult;
  uint8_t m_nLevel;
  std::vector<std::string> m_Records;
};

// Each call builds its own problem, so the records returned come from this one search and cannot
// leak into the twin's run.
TTwinOutcome SearchTwinNode(const TForcedMateCellEntry& entry, const TTwinNode& node, int16_t quickerMateDepth) {
  TCellProblem problem(node.m_sFEN, node.m_nPlies, 1);
  problem.Problem().m_shLookForQuickerMateDepth = quickerMateDepth;
  TChessboard& root = problem.Root();
  TSearchData& data = *root.m_pSearchData;
  root.m_SpecialHeuristics = SH_FINDFORCEDMATE;
  data.m_chVerifyHeuristics = int8_t(entry.m_Cell.m_nVerify);
  data.m_bHeuristicsFallback = 1;
  data.m_nFFMLevel = uint8_t(entry.m_Cell.m_nLevel);
  // Computed once the heuristic, mode and level are in place, so that the parameters match the
  // cell about to run.
  root.m_HeurParams = root.ComputeHeurParams();
  // Replaces the root's own count: the node then stands as if reached from a search root of
  // m_nRootPlies, with m_nPlies left.
  root.m_nRootMoves = node.m_nRootPlies;
  const int8_t result = entry(root, node.m_nWhiteMoves);
  return {result, data.m_nFFMLevel, RegisterRecords(problem.Problem(), node.m_nRootPlies)};
}

}  // namespace

void ExpectTwinsAlike(TTwinOf twinOf, std::initializer_list<TTwinNode> nodes, int16_t quickerMateDepth,
                      size_t expectedPairs) {
  const TTempWorkingDirectory logsFolder;  // the logging cells write their lines into the current folder
  size_t pairs = 0;
  for (const TForcedMateCellEntry& entry : ForcedMateCells()) {
    const std::optional<TForcedMateCell> twinCell = twinOf(entry.m_Cell);
    if (!twinCell) continue;
    const TForcedMateCellEntry* twin = FindForcedMateCell(*twinCell);
    // A fatal assertion returns from this function at once, so the remaining cells and the final
    // pair count are not checked.
    ASSERT_NE(twin, nullptr) << ForcedMateCellName(*twinCell);
    ++pairs;
    for (const TTwinNode& node : nodes) {
      const TTwinOutcome one = SearchTwinNode(entry, node, quickerMateDepth);
      const TTwinOutcome other = SearchTwinNode(*twin, node, quickerMateDepth);
      const std::string where = ForcedMateCellName(entry.m_Cell) + " against " + ForcedMateCellName(*twinCell) +
                                ": " + node.m_sFEN + " at " + std::to_string(node.m_nPlies) + " plies";
      EXPECT_EQ(one.m_nResult, other.m_nResult) << where;
      EXPECT_EQ(one.m_Records, other.m_Records) << where;
      EXPECT_EQ(one.m_nLevel, entry.m_Cell.m_nLevel) << where;
      // Compared with the first cell's level, which holds for both because a twin differs in one
      // switch and never in its level.
      EXPECT_EQ(other.m_nLevel, entry.m_Cell.m_nLevel) << where;
    }
  }
  // Catches a twinOf that pairs too few cells; with none paired, the loop alone would pass without
  // testing anything.
  EXPECT_EQ(pairs, expectedPairs);
}

std::vector<TForcedMateCellEntry> ForcedMateCellsOfLevelInModes(int level, std::initializer_list<int> modes) {
  std::vector<TForcedMateCellEntry> cells;
  for (const TForcedMateCellEntry& entry : ForcedMateCellsOfLevel(level))
    if (std::find(modes.begin(), modes.end(), entry.m_Cell.m_nVerify) != modes.end()) cells.push_back(entry);
  return cells;
}

// The node receives a pointer to m_Shared, so this object must outlive the search that takes moves
// from it. The given moves are appended in order; with an empty list the count comes from the
// legal move generator instead.
TSharedListHandOver::TSharedListHandOver(TChessboard& node, std::initializer_list<const char*> moves) {
  for (const char* move : moves) m_Shared.m_aMoves[m_Shared.m_nCount++] = MakeMove(move);
  if (moves.size() == 0) m_Shared.m_nCount = uint8_t(LegalMoves(node, true, m_Shared.m_aMoves));
  node.m_pSearchData->m_nRootListMode = 3;
  node.m_pSearchData->m_pSharedMoveList = &m_Shared;
}

namespace {

constexpr std::initializer_list<int> EVERY_MODE = {VERIFY_HEURISTICS_NO, VERIFY_HEURISTICS_YES,
                                                   VERIFY_HEURISTICS_PARTIALLY};
constexpr std::initializer_list<int> UNVERIFIED_MODES = {VERIFY_HEURISTICS_NO, VERIFY_HEURISTICS_PARTIALLY};
constexpr std::initializer_list<int> VERIFIED_MODE = {VERIFY_HEURISTICS_YES};

// The cells of the lower level in its modes, then those of the level above.
std::vector<TForcedMateCellEntry> CellsOfBlock(int lower, std::initializer_list<int> lowerModes,
                                               std::initializer_list<int> upperModes) {
  // Levels 2 and 3 with three and two modes give 72 + 48 = 120 cells, since each mode has 24 cells
  // in a level.
  std::vector<TForcedMateCellEntry> cells = ForcedMateCellsOfLevelInModes(lower, lowerModes);
  const auto upper = ForcedMateCellsOfLevelInModes(lower + 1, upperModes);
  cells.insert(cells.end(), upper.begin(), upper.end());
  return cells;
}

}  // namespace

std::vector<TForcedMateCellEntry> LevelTwoAndUnverifiedLevelThreeCells() {
  return CellsOfBlock(2, EVERY_MODE, UNVERIFIED_MODES);
}

std::vector<TForcedMateCellEntry> VerifiedLevelThreeAndLevelFourCells() {
  return CellsOfBlock(3, VERIFIED_MODE, EVERY_MODE);
}

std::vector<TForcedMateCellEntry> LevelFiveAndUnverifiedLevelSixCells() {
  return CellsOfBlock(5, EVERY_MODE, UNVERIFIED_MODES);
}

std::vector<TForcedMateCellEntry> VerifiedLevelSixAndLevelSevenCells() {
  return CellsOfBlock(6, VERIFIED_MODE, EVERY_MODE);
}

// The counts are overwritten after the moves are played, so the line itself runs with the true
// ones. A negative value leaves the node's own count in place.
TChessboard& PlayToStoredPosition(TChessboard& root, const TStoredPositionCase& c,
                                  std::initializer_list<const char*> rookTrip, std::initializer_list<const char*> on) {
  TChessboard& back = PlayVariantLine(root, rookTrip);
  TChessboard& node = c.bOn ? PlayVariantLine(back, on) : back;
  if (c.rootPliesSeen >= 0) node.m_nRootMoves = uint16_t(c.rootPliesSeen);
  if (c.pliesSeen >= 0) node.m_nMoves = uint16_t(c.pliesSeen);  // lowered only: the child slots stay free
  return node;
}

void ExpectStoredPositionChoosesTheList(int level, std::initializer_list<TStoredPositionCase> cases,
                                        TStoredPositionListLength length, TStoredPositionRootSetUp setUp) {
  // Marks slots no list was written to. If the search settles the node before building a list, the
  // slot still reads 238 and the comparison fails unless that length was expected.
  constexpr uint8_t UNTOUCHED = 0xee;
  for (const TStoredPositionCase& c : cases) {
    for (const TForcedMateCellEntry& row : ForcedMateCellsOfLevel(level)) {
      if (row.m_Cell.m_nDepth != FFM_DEPTH_QUICKER_MATE || row.m_Cell.m_bLog) continue;
      const std::string name = std::string(c.name) + ", " + ForcedMateCellName(row.m_Cell);
      TSearchProblem problem(STORED_POSITION_ROOT, c.rootPlies, 1);
      // A custom set-up replaces the default entirely, including the quicker-mate depth of 0, so
      // it has to set that depth itself if it needs it.
      if (setUp != nullptr)
        setUp(problem, row.m_Cell);
      else
        problem.Problem().m_shLookForQuickerMateDepth = 0;
      TChessboard& node = PlayToStoredPosition(problem.Root(), c);
      // Taken after pliesSeen has been applied, because the move count is looked up at the plies
      // the node reads, not at those really left.
      const uint16_t plies = node.m_nMoves;
      const uint8_t count = length(node, row.m_Cell, c.list, node.IsRepetitionAfterWhiteCaptures(8));
      TSearchData& data = *node.m_pSearchData;
      // Filled after the expected length is worked out, so anything that step leaves in the array
      // is wiped before the search.
      std::fill(std::begin(data.m_aMoveCount), std::end(data.m_aMoveCount), UNTOUCHED);
      row(node, 3);
      EXPECT_EQ(int(data.m_aMoveCount[plies]), int(count)) << name;
    }
  }
}

namespace {

// Atomic because the callback may run on several worker threads at once.
std::atomic<int> g_nForgottenWorkerLines{0};

// A null position is the signal that a line is forgotten; ordinary line updates are ignored.
void CountForgottenWorkerLine(TChessboard* position, const char*, const TChessboard*) {
  if (position == nullptr) ++g_nForgottenWorkerLines;
}

}  // namespace

// The counter is cleared before the callback is installed, so no early call is lost. Counter and
// callback are global, so two of these objects must not live at the same time.
TForgottenWorkerLines::TForgottenWorkerLines() {
  g_nForgottenWorkerLines = 0;
  SetCurrentLineCallback(CountForgottenWorkerLine);
}

// Clears the callback rather than putting back one that was set earlier.
TForgottenWorkerLines::~TForgottenWorkerLines() { SetCurrentLineCallback(nullptr); }

int TForgottenWorkerLines::Count() { return g_nForgottenWorkerLines.load(); }

// m_Node is a reference into the ply stack reached through Data(), so m_Problem has to be
// constructed first; the member order in the struct ensures this.
TSpreadingNode::TSpreadingNode(const char* fen, const TForcedMateCell& cell, uint16_t plies, uint16_t rootPlies)
    : m_Problem(fen, rootPlies, 1), m_Node(Data().m_pPlyStack[plies + 1]) {
  TChessboard& root = m_Problem.Root();
  root.m_SpecialHeuristics = SH_FINDFORCEDMATE;
  root.m_HeurParams = root.ComputeHeurParams();
  Data().m_chVerifyHeuristics = int8_t(cell.m_nVerify);
  Data().m_nFFMLevel = uint8_t(cell.m_nLevel);
  Data().m_bLogMoves = 0;
  Data().m_nRootWorkers = 4;
  m_Problem.Problem().m_nMultithreadingLevels = 2;
  m_Node = root;
  // Plies and parent are written last, so that the assignment from the root cannot replace them.
  m_Node.m_nMoves = plies;
  m_Node.m_pParent = &root;
}

namespace {

// Mate in four; the knight on h6 shuttles to f7 and back against the king.
constexpr const char* RETRY_NODE = "7k/7p/7N/7B/8/8/8/K6Q w - - 0 1";
// The same with a black pawn on f7, which the knight's first jump takes.
constexpr const char* CYCLE_START = "7k/5p1p/7N/7B/8/8/8/K6Q w - - 0 1";
constexpr uint16_t RETRY_NODE_PLIES = 7;
// Four rounds of four plies each. The cycle starts with 7 + 16 = 23 plies, so 7 are left at its
// end, as in the fresh problem.
constexpr uint16_t CYCLE_PLIES = 16;

// The node searched for a mate in four without a probe before its lists
// (quicker-mate depth 0) in the cell's mode at the cell's level; the level
// is checked after the search.
int8_t SearchRetryNode(TSearchProblem& problem, TChessboard& node, const TForcedMateCellEntry& row) {
  problem.Problem().m_shLookForQuickerMateDepth = 0;
  TSearchData& data = *node.m_pSearchData;
  data.m_bLogMoves = 0;  // the logging cells search as the silent ones and write no file
  data.m_chVerifyHeuristics = int8_t(row.m_Cell.m_nVerify);
  data.m_nFFMLevel = uint8_t(row.m_Cell.m_nLevel);
  const int8_t result = row(node, 4);
  EXPECT_EQ(data.m_nFFMLevel, row.m_Cell.m_nLevel) << ForcedMateCellName(row.m_Cell) << ": the retry gives the level back";
  return result;
}

}  // namespace

void ExpectFailedReplyRetriedAtLevelThreeAfterACaptureCycle(int level) {
  int rows = 0;
  for (const TForcedMateCellEntry& row : ForcedMateCellsOfLevel(level)) {
    if (row.m_Cell.m_nDepth != FFM_DEPTH_QUICKER_MATE) continue;
    ++rows;
    const std::string name = ForcedMateCellName(row.m_Cell);
    TSearchProblem fresh(RETRY_NODE, RETRY_NODE_PLIES, 2);
    // Confirms the control case: same position and plies, but no capture cycle behind it.
    ASSERT_FALSE(fresh.Root().IsRepetitionAfterWhiteCaptures(8));
    EXPECT_EQ(SearchRetryNode(fresh, fresh.Root(), row), RESULT_NO_MATE) << name << " without the cycle";

    TSearchProblem cycled(CYCLE_START, RETRY_NODE_PLIES + CYCLE_PLIES, 2);
    // The first jump takes the pawn on f7, so after four plies the board equals RETRY_NODE, and
    // the further rounds bring it back three more times.
    TChessboard& node = PlayLine(cycled.Root(), {"h6f7", "h8g8", "f7h6", "g8h8", "h6f7", "h8g8", "f7h6", "g8h8",
                                                 "h6f7", "h8g8", "f7h6", "g8h8", "h6f7", "h8g8", "f7h6", "g8h8"});
    ASSERT_TRUE(node.IsRepetitionAfterWhiteCaptures(8));
    EXPECT_EQ(SearchRetryNode(cycled, node, row), RESULT_MATE) << name << " after the cycle";
  }
  // Three modes times log, probe and cap each off or on: 3 * 8 = 24. A lower number would mean
  // that cells were skipped unnoticed.
  EXPECT_EQ(rows, 24);
}
