/*
 * Puts a node into the heuristic state a forced-mate test searches under, and turns the temporary
 * register into records that two runs can compare. Both setups derive m_HeurParams only after the
 * word and flags it depends on are set.
 */
#include "search/forced_mate/forced_mate_support.h"

#include <algorithm>
#include <sstream>

#include "board/record/search_data.h"
#include "problems/problem.h"
#include "registers/temporary/tmpreg_file.h"
#include "support/positions.h"

void SetRootHeuristics(TChessboard& root, int8_t verify) {
  if (verify != VERIFY_HEURISTICS_NO) {
    TMove moves[MAX_SIDE_MOVES];
    uint8_t keys = 0;
    root.PrepareRootMoveList(root.GenerateRootMoves(moves), moves, keys);
    // Or-ed in after the list is prepared, so the bits already in the word stay.
    root.m_SpecialHeuristics |= SH_FINDFORCEDMATE;
  } else {
    root.m_SpecialHeuristics = SH_FINDFORCEDMATE;
  }
  root.m_pSearchData->m_chVerifyHeuristics = verify;
  root.m_HeurParams = root.ComputeHeurParams();
}

std::vector<std::string> RegisterRecords(TProblem& problem, uint16_t maxPlies) {
  std::ostringstream file;
  uint64_t bytes = 0;
  for (uint16_t n = 0; n <= maxPlies + 2; ++n) problem.m_tempRegister.SaveExact(file, UINT64_MAX / 2, bytes, n);
  const std::string text = file.str();
  std::vector<std::string> records;
  // An incomplete record at the end is left out; empty text gives no records.
  for (size_t at = 0; at + TMPREG_RECORD_BYTES <= text.size(); at += TMPREG_RECORD_BYTES)
    records.push_back(text.substr(at, TMPREG_RECORD_BYTES));
  // Sorting makes the comparison independent of the order of saving.
  std::sort(records.begin(), records.end());
  return records;
}

void TryQuietMoveAlone(TChessboard& node, uint16_t plies, const TPatternDroppedReplies& c, TMove& move) {
  TSearchData& data = *node.m_pSearchData;
  node.m_SpecialHeuristics = SH_FINDFORCEDMATE | SH_KEEPKINGONTHEEDGE;
  data.m_bKeepKingStrict = 0;
  data.m_bKeepKingAllowExceptions = 1;
  node.m_HeurParams = node.ComputeHeurParams();
  move = MakeMove(c.quietMove);
  data.m_nRootListMode = 1;
  // Points at the caller's move, which must outlive the search.
  data.m_pRootCandidates = &move;
  data.m_nRootCandidates = 1;
  // With 5 plies this is entry 4; plies must be at least 1.
  data.m_aMoveCount[plies - 1] = 99;
}
