// How the saved variants relate to the line of moves that leads to a
// position: how far they follow it, where they branch off, what they play next.

#include <algorithm>

#include "problems/problem.h"

namespace {

// The positions from the start position to the given one, in playing order.
std::vector<const TChessboard*> LineTo(const TChessboard* position) {
  std::vector<const TChessboard*> line;
  for (; position; position = position->m_pParent) line.push_back(position);
  std::reverse(line.begin(), line.end());
  return line;
}

}  // namespace

// Counts the variant's leading moves that agree with the line, then with the history, which is
// read from its back. For the variant a b c d, a position reached by a b and the history {x, c}, c
// matches and d fails against x, so the result is 3. The position must not be null, because the
// ply count is the line's length less one.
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
    // no variants. On a tie the earlier name stays.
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
  // A cheap length test before the walk, relying on m_nMoves falling by one with each move: from
  // 5, a three-move variant must end at 2.
  if (moves.size() + m_pCurrentChessboard->m_nMoves != m_pStartChessboard->m_nMoves) return false;
  const TChessboard* position = m_pCurrentChessboard;
  // Compares from the last move backwards, since positions link only to their parents here.
  for (auto move = moves.rbegin(); move != moves.rend(); ++move, position = position->m_pParent)
    if (!position->m_pParent || !move->m_Move.IsSameMove(position->m_LastMove)) return false;
  return true;
}

// Follows the played line and drops each variant at the position where it departs. With A = e4 e5,
// B = e4 c5 and the line e4 e5, the position after e4 gets {A, B} in following and {B} in
// branching. Both of these maps are added to without being cleared first; continuations is
// rebuilt.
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
      // A variant that has already ended does not branch; it stays in the set and offers no
      // continuation later.
      if (k < moves.size() && !moves[k].m_Move.IsSameMove(played)) branchingNow.push_back(name);
    }
    if (branchingNow.empty()) continue;
    // Must come before the erasing below, so that the set still includes the variants that branch
    // here.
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
  // A single next move is no choice, so nothing is reported for it.
  if (continuations.size() < 2) continuations.clear();
}
