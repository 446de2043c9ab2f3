/*
 * Compares the line shown in the move list with the saved variants of the problem. The line comes
 * from two sources: the chain of parent boards behind the shown position, and the problem's list
 * in g_mapRedoMoves. The matching itself is done by the problem, and the functions here turn its
 * answers into comment targets and branch markers. BuildBranchMenu and BranchLabelStopPlies form a
 * pair: the first writes the move labels that the second parses, so their format must change in
 * both together.
 */
#include "view/variants/move_list_variants.h"

#include <algorithm>
#include <charconv>
#include <map>

#include "app/settings.h"
#include "board/chessboard.h"
#include "problems/problem.h"
#include "problems/variants/variant.h"
#include "view/view_state.h"

namespace {

// The moves stepped back over, in the order CountVariantMatch walks them.
std::vector<TMove> RedoMoves(const TProblem& problem) {
  std::vector<TMove> moves;
  // Looks the problem up without operator[], which would leave an empty entry behind for each
  // problem asked about.
  if (const auto redo = g_mapRedoMoves.find(problem.GetId()); redo != g_mapRedoMoves.end())
    for (const TMoveWithText& entry : redo->second) moves.push_back(entry.m_Move);
  return moves;
}

// The positions from the start position to the shown one, in playing order.
std::vector<const TChessboard*> PlayedLine(const TProblem& problem, const TChessboard* shown) {
  std::vector<const TChessboard*> line;
  // A null position gives an empty line. The start position is included and ends the walk even if
  // it has a parent; if it is not met, the walk runs to the end of the chain.
  for (const TChessboard* at = shown; at; at = at->m_pParent) {
    line.push_back(at);
    if (at == problem.GetStartChessboard()) break;
  }
  std::reverse(line.begin(), line.end());
  return line;
}

}  // namespace

std::vector<TMove> ListedLine(const TProblem& problem, const TChessboard* shown) {
  std::vector<TMove> line;
  const std::vector<const TChessboard*> played = PlayedLine(problem, shown);
  // Element 0 is the start position, and the move that led to it is not part of the line. Starting
  // at 1 is also right for an empty list.
  for (size_t i = 1; i < played.size(); ++i) line.push_back(played[i]->m_LastMove);
  const std::vector<TMove> redo = RedoMoves(problem);
  // The redo list holds the next move to replay at its end, so it is read backwards: stepping back
  // over A, B, C stores C, B, A, and the reverse gives playing order again.
  line.insert(line.end(), redo.rbegin(), redo.rend());
  return line;
}

std::optional<TVariantMoveRef> FindCommentableMove(TProblem& problem, const TChessboard* shown, size_t ply) {
  if (!shown) return std::nullopt;
  const std::vector<TMove> redo = RedoMoves(problem);
  // The match is a count and ply an index, hence the strict comparison: a match of 3 moves covers
  // plies 0, 1 and 2.
  if (const TVariant* main = problem.FindMainVariant(); main && ply < problem.CountMainVariantMatch(shown, redo))
    return TVariantMoveRef{main->m_wsName, ply};
  const TVariant* best = nullptr;
  if (problem.FindBestMatchingVariant(shown, redo, &best) > ply && best) return TVariantMoveRef{best->m_wsName, ply};
  return std::nullopt;
}

bool StoreMoveComment(TProblem& problem, const TVariantMoveRef& move, const std::string& text) {
  std::string comment = text;
  // The result reports only that a bracket was removed. It says nothing of whether the comment was
  // stored: an unknown variant or an index past its end changes nothing.
  const bool bBracket = std::erase(comment, ']') > 0;
  const auto variant = problem.m_mapVariants.find(move.m_sVariant);
  if (variant != problem.m_mapVariants.end() && move.m_nMove < variant->second.m_vMoves.size())
    variant->second.m_vMoves[move.m_nMove].m_wsComment = comment;
  return bBracket;
}

std::vector<TBranchMarker> FindBranchMarkers(const TProblem& problem, const TChessboard* shown) {
  std::vector<TBranchMarker> markers;
  if (!shown || problem.m_mapVariants.empty()) return markers;
  TProblem::TVariantSets branching, following;
  std::map<std::string, std::set<std::string>> continuations;
  problem.GetVariantBranches(shown, branching, following, continuations);
  const std::vector<const TChessboard*> line = PlayedLine(problem, shown);
  // The last board is left out because no listed move leaves it; the block below handles it. A
  // line of 4 boards gives plies 0 to 2 here and ply 3 there.
  for (size_t ply = 0; ply + 1 < line.size(); ++ply)
    if (const auto found = branching.find(line[ply]); found != branching.end())
      markers.push_back({ply, found->second});
  if (!continuations.empty()) {
    // The line has at least one board since shown is not null, so the subtraction cannot wrap
    // round.
    TBranchMarker next{line.size() - 1, {}};
    for (const auto& [move, names] : continuations) next.m_setVariants.insert(names.begin(), names.end());
    markers.push_back(std::move(next));
  }
  return markers;
}

std::vector<TBranchMenuItem> BuildBranchMenu(const std::vector<const TVariant*>& candidates, size_t cell, size_t ply) {
  std::vector<TBranchMenuItem> items;
  // Two cells make one full move, White's on the even one: cell 4 gives "3. " and cell 5 gives
  // "3...".
  const std::string label = std::to_string(cell / 2 + 1) + (cell % 2 == 0 ? ". " : "...");
  // Per move label, the variants that play it, listed by name.
  std::map<std::string, std::vector<std::string>> byLabel;
  for (const TVariant* variant : candidates) {
    if (items.size() >= BRANCH_MENU_CAPACITY) break;
    // A variant that ends before this ply has no move to name and is left out of the menu.
    if (ply >= variant->m_vMoves.size()) continue;
    const std::string moveLabel = label + variant->m_vMoves[ply].m_sText;
    items.push_back({variant->m_wsName, "",
                     SelectLangText("Wariant ", "Variant ", "Варіант ") + variant->m_wsName + " (" + moveLabel +
                         SelectLangText(" itd.)", " etc.)", " тощо)")});
    byLabel[moveLabel].push_back(variant->m_wsName);
  }
  if (byLabel.empty() || items.size() + byLabel.size() >= BRANCH_MENU_CAPACITY) return items;
  items.push_back({});
  // The labels in the order of their lists of variants.
  std::vector<std::pair<std::string, std::string>> order;
  // Sorting by the joined names puts a label played by "A,C" before one played by "B", whatever
  // the moves are. Names inside a list keep the order of the candidates.
  for (const auto& [moveLabel, names] : byLabel) {
    std::string list;
    for (const std::string& name : names) list += (list.empty() ? "" : ",") + name;
    order.emplace_back(list, moveLabel);
  }
  std::sort(order.begin(), order.end());
  for (const auto& [list, moveLabel] : order)
    for (const std::string& name : byLabel[moveLabel]) {
      // Each label adds an item per variant, so the cap is checked again for each one.
      if (items.size() >= BRANCH_MENU_CAPACITY) return items;
      items.push_back({name, moveLabel, moveLabel + " (" + name + ")"});
    }
  return items;
}

std::optional<int> BranchLabelStopPlies(const std::string& label, int rootPlies) {
  int number = 0;
  const auto [end, error] = std::from_chars(label.data(), label.data() + label.size(), number);
  // The end of the text is tested before *end is read, so a bare "3" is turned down without
  // reading past the label.
  if (error != std::errc() || end == label.data() || end == label.data() + label.size() || *end != '.')
    return std::nullopt;
  // With 9 plies at the root, "3. Kc2" stops at 9 - 6 + 1 = 4 plies left and "3...Kc2" at 3.
  const bool bBlack = label.compare(size_t(end - label.data()), 3, "...") == 0;
  return rootPlies - 2 * number + (bBlack ? 0 : 1);
}
