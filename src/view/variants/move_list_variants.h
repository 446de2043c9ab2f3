#pragma once
// The list of moves made so far against the problem's saved variants: which
// variant move a listed move's comment belongs to, where saved variants
// branch off the listed line, the items of the branch menu such a branch
// marker opens, and where the board stops when one of them is chosen.
//
// The listed line is the moves from the start position to the shown one,
// then the moves stepped back over (the redo list), latest first.

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "board/moves/move.h"

class TChessboard;
class TProblem;
class TVariant;

// A move of a saved variant: the variant's name and the move's index.
struct TVariantMoveRef {
  std::string m_sVariant;
  size_t m_nMove = 0;
  bool operator==(const TVariantMoveRef&) const = default;
};

// The listed line of the problem at the position: its moves in order.
std::vector<TMove> ListedLine(const TProblem& problem, const TChessboard* shown);

// The variant move the listed move at ply index belongs to: the main
// variant's when the line follows it that far, else that of the saved
// variant that follows the line longest (the first in name order on a tie);
// none when neither reaches the ply.
std::optional<TVariantMoveRef> FindCommentableMove(TProblem& problem, const TChessboard* shown, size_t ply);

// Stores the comment of the variant move with every "]" taken out (the
// bracket ends a comment in the problem file); true when there was one.
bool StoreMoveComment(TProblem& problem, const TVariantMoveRef& move, const std::string& text);

// A branch marker of the listed line: at the ply where saved variants leave
// it (or, past the played moves, where they continue in different ways),
// the variants that play another move there.
struct TBranchMarker {
  size_t m_nPly = 0;
  std::set<std::string> m_setVariants;
};
std::vector<TBranchMarker> FindBranchMarkers(const TProblem& problem, const TChessboard* shown);

// An item of the branch menu; all fields empty for a separator. An empty
// label replays the whole variant; a label ("3. Kc2" or "3...Kc2") stops the
// board right after that move.
struct TBranchMenuItem {
  std::string m_sVariant;
  std::string m_sLabel;
  std::string m_sText;
};
// Each candidate's whole variant, then (when they fit) per move label the
// variants that play it, within the item ids 1900 to 1999. cell is the
// clicked cell of the list and ply the index of its move in the variants.
std::vector<TBranchMenuItem> BuildBranchMenu(const std::vector<const TVariant*>& candidates, size_t cell, size_t ply);
constexpr size_t BRANCH_MENU_CAPACITY = 100;

// The plies left at which the board stops for a label with rootPlies at the
// root: right after White's move n at rootPlies - 2n + 1, after Black's at
// rootPlies - 2n; none for a label without a move number.
std::optional<int> BranchLabelStopPlies(const std::string& label, int rootPlies);
