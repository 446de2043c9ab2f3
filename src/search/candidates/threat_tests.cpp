// Mate-threat tests after a black pass: after White's move Black is allowed
// to do nothing, and the move threatens when White then forces mate by a
// given search. The forced-mate lists differ mainly in how deep that search
// goes; a threat of mate in one is always asked first, so it never costs the
// deeper search.

#include "board/chessboard.h"
#include "board/record/search_data.h"

namespace {

// Black passes in the next ply slot; the pass is refused in check, so the
// caller has made sure Black is not in check.
TChessboard& PassForBlack(TChessboard& position) { return position.PlayBlackPassOnNextPly(); }

// A copy of the passed position in the slot after it, searched to five plies
// at most; it stands in the chain in the passed position's place.
TChessboard& CappedAtFivePlies(TChessboard& passed, TChessboard& before) {
  TChessboard& capped = passed.CopyToNextPly();
  capped.m_nMoves = 5;
  capped.m_pParent = &before;
  return capped;
}

}  // namespace

template <TThreatTest Test>
bool TChessboard::DoesWhiteThreaten() {
  if constexpr (Test == TThreatTest::MateInOne) return DoesWhiteThreatenMateInOne2();
  else if constexpr (Test == TThreatTest::MateAfterBlackPass) return DoesWhiteThreatenMateAfterBlackPass();
  else {
    if (m_BlackKingChecker != CHECKER_NONE) return false;
    TChessboard& passed = PassForBlack(*this);
    if (passed.HasWhiteMateInOne()) return true;
    if constexpr (Test == TThreatTest::MateOrMatingCheck) return passed.HasWhiteMatingCheck();
    else if constexpr (Test == TThreatTest::MateWithinFivePlies) {
      const uint16_t plies = passed.m_nMoves;
      if (plies <= 1) return false;
      if (plies <= 3) return passed.HasMateWithinThreePlies();
      if (plies <= 5) return passed.HasMateWithinFivePlies();
      return CappedAtFivePlies(passed, *this).HasMateWithinFivePlies();
    } else if constexpr (Test == TThreatTest::MateWithShortcutBelow5Plies) {
      return passed.FindMateWithShortcutBelow5Plies();
    } else if constexpr (Test == TThreatTest::MateWithShortcutBelow7Plies) {
      return passed.FindMateWithShortcutBelow7Plies();
    } else {
      static_assert(Test == TThreatTest::MateWithinNinePlies);
      return passed.FindMateBySingleTryUpTo9Plies();
    }
  }
}

bool TChessboard::DoesWhiteThreatenMateOrMatingCheck() { return DoesWhiteThreaten<TThreatTest::MateOrMatingCheck>(); }
bool TChessboard::DoesWhiteThreatenMateWithinFivePlies() {
  return DoesWhiteThreaten<TThreatTest::MateWithinFivePlies>();
}
bool TChessboard::DoesWhiteThreatenMateWithShortcutBelow5Plies() {
  return DoesWhiteThreaten<TThreatTest::MateWithShortcutBelow5Plies>();
}
bool TChessboard::DoesWhiteThreatenMateWithShortcutBelow7Plies() {
  return DoesWhiteThreaten<TThreatTest::MateWithShortcutBelow7Plies>();
}
bool TChessboard::DoesWhiteThreatenMateWithinNinePlies() {
  return DoesWhiteThreaten<TThreatTest::MateWithinNinePlies>();
}

template bool TChessboard::DoesWhiteThreaten<TThreatTest::MateInOne>();
template bool TChessboard::DoesWhiteThreaten<TThreatTest::MateOrMatingCheck>();
template bool TChessboard::DoesWhiteThreaten<TThreatTest::MateAfterBlackPass>();
template bool TChessboard::DoesWhiteThreaten<TThreatTest::MateWithinFivePlies>();
template bool TChessboard::DoesWhiteThreaten<TThreatTest::MateWithShortcutBelow5Plies>();
template bool TChessboard::DoesWhiteThreaten<TThreatTest::MateWithShortcutBelow7Plies>();
template bool TChessboard::DoesWhiteThreaten<TThreatTest::MateWithinNinePlies>();
