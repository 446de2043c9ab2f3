#include "search/forced_mate/cells/forced_mate_cells_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <vector>

#include "board/record/search_data.h"
#include "search/forced_mate/forced_mate_support.h"
#include "search/instances/ffm_cells.h"
#include "support/positions.h"

namespace {

#define FFM_COUNT_CELL(L, V, G, P, C, D) +1
#define FFM_CELL_ENTRY(L, V, G, P, C, D) {{L, V, G, P, C, D}, &TChessboard::FindForcedMate<L, V, G, P, C, D>},
const TForcedMateCellEntry CELLS[] = {FFM_CELLS(FFM_CELL_ENTRY)};
constexpr size_t CELLS_OF_LEVEL = 0 FFM_CELLS_OF_LEVEL(FFM_COUNT_CELL, 0);
#undef FFM_CELL_ENTRY
#undef FFM_COUNT_CELL

}  // namespace

std::span<const TForcedMateCellEntry> ForcedMateCells() { return CELLS; }

// The grid lists its levels in order, each in one block.
std::span<const TForcedMateCellEntry> ForcedMateCellsOfLevel(int level) {
  return ForcedMateCells().subspan(size_t(level) * CELLS_OF_LEVEL, CELLS_OF_LEVEL);
}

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

TCellProblem::TCellProblem(const std::string& fen, uint16_t plies, uint8_t passKind, uint32_t registerSlots)
    : m_Root(FENPosition(fen, plies)) {
  m_Root->m_pProblem = &m_Problem;
  m_Root->m_nPass = passKind;
  m_Problem.m_nPlies = m_Root->m_nMoves;
  m_Problem.m_tempRegister.Resize(registerSlots, false);
  m_Problem.m_aAnalysedAtDepth = std::make_unique<uint64_t[]>(ANALYSED_DEPTHS);
}

std::optional<TForcedMateCell> RegisterProbeTwinOf(TForcedMateCell cell) {
  if (cell.m_bProbe != 0) return std::nullopt;
  cell.m_bProbe = 1;
  return cell;
}

std::optional<TForcedMateCell> QueenMoveCapTwinOf(TForcedMateCell cell) {
  if (cell.m_bCap != 0 || IsFallbackForcedMateDepth(cell.m_nDepth)) return std::nullopt;
  cell.m_bCap = 1;
  return cell;
}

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

struct TTwinOutcome {
  int8_t m_nResult;
  uint8_t m_nLevel;
  std::vector<std::string> m_Records;
};

TTwinOutcome SearchTwinNode(const TForcedMateCellEntry& entry, const TTwinNode& node, int16_t quickerMateDepth) {
  TCellProblem problem(node.m_sFEN, node.m_nPlies, 1);
  problem.Problem().m_shLookForQuickerMateDepth = quickerMateDepth;
  TChessboard& root = problem.Root();
  TSearchData& data = *root.m_pSearchData;
  root.m_SpecialHeuristics = SH_FINDFORCEDMATE;
  data.m_chVerifyHeuristics = int8_t(entry.m_Cell.m_nVerify);
  data.m_bHeuristicsFallback = 1;
  data.m_nFFMLevel = uint8_t(entry.m_Cell.m_nLevel);
  root.m_HeurParams = root.ComputeHeurParams();
  root.m_nRootMoves = node.m_nRootPlies;
  const int8_t result = entry(root, node.m_nWhiteMoves);
  return {result, data.m_nFFMLevel, RegisterRecords(problem.Problem(), node.m_nRootPlies)};
}

}  // namespace

void ExpectTwinsAlike(TTwinOf twinOf, std::initializer_list<TTwinNode> nodes, int16_t quickerMateDepth,
                      size_t expectedPairs) {
  size_t pairs = 0;
  for (const TForcedMateCellEntry& entry : ForcedMateCells()) {
    const std::optional<TForcedMateCell> twinCell = twinOf(entry.m_Cell);
    if (!twinCell) continue;
    const TForcedMateCellEntry* twin = FindForcedMateCell(*twinCell);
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
      EXPECT_EQ(other.m_nLevel, entry.m_Cell.m_nLevel) << where;
    }
  }
  EXPECT_EQ(pairs, expectedPairs);
}

std::vector<TForcedMateCellEntry> ForcedMateCellsOfLevelInModes(int level, std::initializer_list<int> modes) {
  std::vector<TForcedMateCellEntry> cells;
  for (const TForcedMateCellEntry& entry : ForcedMateCellsOfLevel(level))
    if (std::find(modes.begin(), modes.end(), entry.m_Cell.m_nVerify) != modes.end()) cells.push_back(entry);
  return cells;
}

TSharedListHandOver::TSharedListHandOver(TChessboard& node, std::initializer_list<const char*> moves) {
  for (const char* move : moves) m_Shared.m_aMoves[m_Shared.m_nCount++] = MakeMove(move);
  node.m_pSearchData->m_nRootListMode = 3;
  node.m_pSearchData->m_pSharedMoveList = &m_Shared;
}

std::vector<TForcedMateCellEntry> LevelTwoAndUnverifiedLevelThreeCells() {
  std::vector<TForcedMateCellEntry> cells = ForcedMateCellsOfLevelInModes(
      2, {VERIFY_HEURISTICS_NO, VERIFY_HEURISTICS_YES, VERIFY_HEURISTICS_PARTIALLY});
  const auto levelThree = ForcedMateCellsOfLevelInModes(3, {VERIFY_HEURISTICS_NO, VERIFY_HEURISTICS_PARTIALLY});
  cells.insert(cells.end(), levelThree.begin(), levelThree.end());
  return cells;
}
