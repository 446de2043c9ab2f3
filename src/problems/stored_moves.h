#pragma once
// What an edit of a problem's start position took from the moves the problem
// stores beside it: the answer, the expected first moves, the saved
// variants, the line of Black's-defence analysis with its expected defences
// and the sort indications. A stored move that no longer fits the edited
// position goes, and the user is told which, as of the figures a shift
// pushed off the board.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "board/moves/move.h"
#include "problems/variants/variant.h"
#include "registers/move_list.h"

class TProblem;

// Whether a transform of the start position exchanged the colours of its
// figures.
enum class TStoredMoveColours : bool { Kept, Exchanged };
TFigureCode InColoursAfter(TFigureCode figure, TStoredMoveColours colours);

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
  // The figures a shift pushed off the board, from their squares before it.
  std::vector<std::pair<TFigureCode, TSquare>> m_vPushedOff;

  bool IsEmpty() const {
    return m_vAnswer.empty() && m_vExpected.empty() && m_vVariants.empty() && !m_sBestDefencesLine &&
           m_vSortIndications.empty() && m_vPushedOff.empty();
  }
  // The status line naming what went, in the window's language; "" when
  // nothing went.
  std::string Text() const;
};

// The moves of a problem that an edit of its start position moves or drops,
// besides its saved variants and sort indications: the answer and the
// expected first moves with the option bits of their sections
// (ProblemOption::KeyMoveSections), and the line of Black's-defence analysis
// with its defences. The undo and the revert snapshots keep them so.
struct TStoredKeyMoves {
  TMoveList m_vAnswer;
  TMoveList m_vExpectedSortWhiteMoves;
  uint32_t m_nKeyMoveOptions = 0;
  TVariant m_variantLookForBestDefencesAfter;
  std::vector<TMove> m_vLookForBestDefencesAfter;

  static TStoredKeyMoves Of(const TProblem& problem);
  void RestoreTo(TProblem& problem) const;
  // The problem holds these moves now, whatever failure marks a run left on
  // the expected ones.
  bool AreThoseOf(const TProblem& problem) const;
};
