/*
 * Builds snapshots of a problem and compares them with the live problem. Both push functions start
 * from a full snapshot and then overwrite one part with the caller's value. The comparisons split
 * the state in two, the texts (description and tags) and everything else, so that an edit of the
 * texts alone can be told from one that touches the position or its solution data.
 */
#include "problems/undo_snapshots.h"

#include <algorithm>

#include "board/chessboard.h"
#include "problems/problem.h"

TUndoHistory g_dqUndoHistory;
TUndoHistory g_dqRedoHistory;

namespace {

bool SameVariantMoves(const std::vector<TVariantMove>& a, const std::vector<TVariantMove>& b) {
  // With both end iterators given, lists of different length are unequal, so a variant cut short
  // does not pass as the same.
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const TVariantMove& x, const TVariantMove& y) {
    return x.m_Move.IsSameMove(y.m_Move) && x.m_sText == y.m_sText && x.m_wsComment == y.m_wsComment;
  });
}

bool SameVariants(const std::map<std::string, TVariant>& a, const std::map<std::string, TVariant>& b) {
  // Maps iterate in key order, so comparing them pair by pair is enough.
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto& x, const auto& y) {
    return x.first == y.first && x.second.m_wsName == y.second.m_wsName &&
           SameVariantMoves(x.second.m_vMoves, y.second.m_vMoves);
  });
}

// The same problem but for its description and tags.
bool SameBesideTexts(const TUndoSnapshot& snapshot, const TProblem& problem) {
  // Both sides are a count of full moves: a stored 3 gives 3 / 2 + 1 = 2, and a problem with 3 or
  // 4 plies gives 2 as well.
  if (snapshot.m_nPlies / 2 + 1 != (problem.m_nPlies + 1) / 2 || snapshot.m_nType != problem.m_nType) return false;
  const TFigureCode* squares = problem.m_pStartChessboard->m_Board;
  if (!std::equal(std::begin(snapshot.m_Board), std::end(snapshot.m_Board), squares)) return false;
  if (!snapshot.m_KeyMoves.AreThoseOf(problem) ||
      !snapshot.m_sortIndications.EqualsCurrentSnapshot(problem.m_sortIndications))
    return false;
  return SameVariants(snapshot.m_mapVariants, problem.m_mapVariants);
}

bool SameTexts(const TUndoSnapshot& snapshot, const TProblem& problem) {
  return snapshot.m_wsDescription == problem.m_wsDescription && snapshot.m_setTags == problem.m_setTags;
}

bool IsTopTextOnlyChange(const TUndoHistory& history) {
  // Loaded once, so that the null test and the later use see the same board.
  const TChessboard* shown = g_pCurrentChessboard.load();
  if (history.empty() || !shown || !shown->m_pProblem) return false;
  return IsTextOnlyChange(*history.back(), *shown->m_pProblem);
}

}  // namespace

std::unique_ptr<TUndoSnapshot> TakeUndoSnapshot(const TChessboard& start) {
  const TProblem& problem = *start.m_pProblem;
  auto snapshot = std::make_unique<TUndoSnapshot>();
  // Rounds to the odd ply count of the same number of moves: 4 becomes 5 / 2 * 2 - 1 = 3, and 3
  // stays 3.
  snapshot->m_nPlies = static_cast<uint16_t>((problem.m_nPlies + 1) / 2 * 2 - 1);
  snapshot->m_nType = problem.m_nType;
  std::copy(std::begin(start.m_Board), std::end(start.m_Board), snapshot->m_Board);
  snapshot->m_wsDescription = problem.m_wsDescription;
  snapshot->m_mapVariants = problem.m_mapVariants;
  snapshot->m_setTags = problem.m_setTags;
  snapshot->m_KeyMoves = TStoredKeyMoves::Of(problem);
  snapshot->m_sortIndications = problem.m_sortIndications;
  return snapshot;
}

// The description comes from the caller, so the old text can still be recorded when the problem
// already holds the new one.
void PushUndoSnapshotWithText(const TChessboard& start, const std::string& description) {
  std::unique_ptr<TUndoSnapshot> snapshot = TakeUndoSnapshot(start);
  snapshot->m_wsDescription = description;
  g_dqUndoHistory.push_back(std::move(snapshot));
}

void PushUndoSnapshotWithVariants(const TChessboard& start, const std::map<std::string, TVariant>& variants) {
  std::unique_ptr<TUndoSnapshot> snapshot = TakeUndoSnapshot(start);
  snapshot->m_mapVariants = variants;
  g_dqUndoHistory.push_back(std::move(snapshot));
}

// A snapshot equal to the problem in everything gives false here and true in IsSnapshotOf.
bool IsTextOnlyChange(const TUndoSnapshot& snapshot, const TProblem& problem) {
  return !SameTexts(snapshot, problem) && SameBesideTexts(snapshot, problem);
}

bool IsSnapshotOf(const TUndoSnapshot& snapshot, const TProblem& problem) {
  return SameTexts(snapshot, problem) && SameBesideTexts(snapshot, problem);
}

bool IsUndoTopTextOnlyChange() { return IsTopTextOnlyChange(g_dqUndoHistory); }
bool IsRedoTopTextOnlyChange() { return IsTopTextOnlyChange(g_dqRedoHistory); }
