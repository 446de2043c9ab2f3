// The key moves a run proves, from whichever search thread proves them.

#include <mutex>

#include "problems/problem.h"
#include "search/found_key_moves.h"

namespace {

std::mutex g_csSolutionKeyMoves;

bool MeetsStopOption(uint32_t options, size_t keys) {
  return ((options & ProblemOption::StopOnDual) && keys >= 2) || ((options & ProblemOption::StopOn3Sol) && keys >= 3) ||
         ((options & ProblemOption::StopOn4Sol) && keys >= 4);
}

}  // namespace

void TProblem::AddSolutionKeyMove(const TMove& move) {
  std::lock_guard lock(g_csSolutionKeyMoves);
  for (const TMove& known : m_vKeyMovesFound)
    if (known.IsSameMove(move)) return;
  // Published before the list: a thread that reads the record skips the move
  // from now on.
  if (m_pFoundKeyMoves) m_pFoundKeyMoves->Append(move);
  m_vKeyMovesFound.Add(move);
  if (MeetsStopOption(m_nOptions, m_vKeyMovesFound.size())) StopAllSolving();
}
