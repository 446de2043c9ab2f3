#pragma once
// What an edit of a problem's start position took from the moves the problem
// stores beside it: the answer, the expected first moves, the saved
// variants, the line of Black's-defence analysis with its expected defences
// and the sort indications. A stored move that no longer fits the edited
// position goes, and the user is told which.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// Whether a transform of the start position exchanged the colours of its
// figures.
enum class TStoredMoveColours : bool { Kept, Exchanged };

// A saved variant an edit cut short or took whole.
struct TDroppedVariantMoves {
  std::string m_wsName;
  size_t m_nKept = 0;  // the moves kept from its first; 0: the whole variant went
};

struct TDroppedStoredMoves {
  // The moves that went, in full notation as the position before the edit
  // wrote them.
  std::vector<std::string> m_vAnswer;
  std::vector<std::string> m_vExpected;
  std::vector<TDroppedVariantMoves> m_vVariants;
  // The line after which Black's best defences are looked for, when it went
  // with them.
  std::optional<std::string> m_sBestDefencesLine;
  std::vector<std::string> m_vSortIndications;

  bool IsEmpty() const {
    return m_vAnswer.empty() && m_vExpected.empty() && m_vVariants.empty() && !m_sBestDefencesLine &&
           m_vSortIndications.empty();
  }
  // The status line naming what went, in the window's language; "" when
  // nothing went.
  std::string Text() const;
};
