#pragma once
// The loop shared by the iterative-deepening probes and the quicker-mate
// probe: the white node is asked on the position itself with horizons 1, 3,
// 5 ... plies, so a short mate is found at the cost of a short search.
//
// While probes run, the thread's search data says how far the current try
// lies below the real horizon (m_shProbeMoves) and how many moves longer a
// register mate may be and still count (m_shProbeExtraMoves); the outermost
// probe owns both and grants the extra moves three tries before its deepest.
// Every exit, an exception included, gives the caller back the probe state it
// had, and the position its plies left.
//
// Included by the probe members' instance file and by tests, which drive the
// loop with a try of their own.

#include <memory>
#include <utility>

#include "board/chessboard.h"
#include "board/record/material_counts.h"
#include "board/record/search_data.h"
#include "platform/scoped_value.h"
#include "problems/problem.h"

// Raises the probe nesting for one probe and restores the probe state of the
// thread and the position's plies left on every exit.
class TProbeScope {
 public:
  explicit TProbeScope(TChessboard& position)
      : m_Position(position),
        m_Data(*position.m_pSearchData),
        m_nPlies(position.m_nMoves),
        m_shMoves(m_Data.m_shProbeMoves),
        m_shExtraMoves(m_Data.m_shProbeExtraMoves) {
    ++m_Data.m_nProbeNesting;
  }
  ~TProbeScope() {
    m_Position.m_nMoves = m_nPlies;
    const bool bOutermost = m_Data.m_nProbeNesting == 1;
    m_Data.m_shProbeMoves = bOutermost ? 0 : m_shMoves;
    m_Data.m_shProbeExtraMoves = bOutermost ? 0 : m_shExtraMoves;
    --m_Data.m_nProbeNesting;
  }
  TProbeScope(const TProbeScope&) = delete;
  TProbeScope& operator=(const TProbeScope&) = delete;

 private:
  TChessboard& m_Position;
  TSearchData& m_Data;
  const uint16_t m_nPlies;
  const int16_t m_shMoves;
  const int16_t m_shExtraMoves;
};

namespace probe_detail {

// A position searched outside a problem (a display's or a test's own) is
// probed inside a problem of the default settings, which lives as long as
// the probe. The problem (some 29 KB) is on the heap: held in the probe's
// frame it made that frame as large, in every probe of a search, and probes
// nest in the nodes of probes down a line of hundreds of plies.
class TProblemOfTheProbe {
 public:
  explicit TProblemOfTheProbe(TChessboard& position)
      : m_Position(position), m_pProblem(std::make_unique<TProblem>(TProblem::TAtRest{})) {
    m_pProblem->m_nPlies = position.m_nMoves;
    m_pProblem->m_tempRegister.Resize(REGISTER_SLOTS, false);
    position.m_pProblem = m_pProblem.get();
  }
  ~TProblemOfTheProbe() { m_Position.m_pProblem = nullptr; }
  TProblemOfTheProbe(const TProblemOfTheProbe&) = delete;
  TProblemOfTheProbe& operator=(const TProblemOfTheProbe&) = delete;

 private:
  static constexpr uint32_t REGISTER_SLOTS = 0x4000;
  TChessboard& m_Position;
  std::unique_ptr<TProblem> m_pProblem;
};

// The queen-pin quick test may run in this probe: not in the final pass, not
// in check, not inside its own final search, only with enough plies left, and
// not under SH_SWEEPINGWHITEROOK.
inline bool MayRunQueenPinTest(const TChessboard& position) {
  const uint16_t minPlies = position.m_wFlags & F_QUICK_SEARCH_DEEPER ? 13 : 11;
  return position.m_nPass < EXACT_PASS && position.m_WhiteKingChecker == CHECKER_NONE &&
         !position.m_pSearchData->m_bQueenPinTestRunning && position.m_nMoves > minPlies &&
         !(position.m_SpecialHeuristics & SH_SWEEPINGWHITEROOK);
}

// The outermost probe grants extra moves only far from the horizon, without
// precalculated data for the material, and, when the node analysis asks for
// it, only to a lone white officer against none.
inline bool MayGrantExtraMoves(const TChessboard& position, uint16_t plies, uint16_t horizon) {
  const bool bOfficersAllow = !position.m_pSearchData->m_bProbeExtraNeedsLoneOfficer ||
                              (CountWhiteOfficers(position) == 1 && CountBlackOfficers(position) == 0);
  return bOfficersAllow && plies - horizon > 14 && !(position.m_wFlags & F_GLOBAL_REGISTER_PROBE);
}

}  // namespace probe_detail

template <int nBlackNodeKind, class TTry>
bool TChessboard::RunDeepeningTries(uint16_t count, TTry&& tryAt, uint16_t first) {
  if (!m_pProblem) {
    const probe_detail::TProblemOfTheProbe problem(*this);
    return RunDeepeningTries<nBlackNodeKind>(count, std::forward<TTry>(tryAt), first);
  }
  TSearchData& data = *m_pSearchData;
  const uint16_t plies = m_nMoves;
  TProbeScope scope(*this);
  bool bQueenPinTest = probe_detail::MayRunQueenPinTest(*this);
  const bool bOutermost = data.m_nProbeNesting == 1;
  if (bOutermost) {
    data.m_shProbeMoves = 0;
    data.m_shProbeExtraMoves = 0;
    data.m_nProbeStartPlies = plies;
    data.m_pProbeStart = this;
  }
  for (uint16_t horizon = first; horizon <= count; horizon += 2) {
    if (bQueenPinTest && m_bFigureListsValid && (horizon >= plies / 3 || horizon + 1 >= count) &&
        !data.m_bLogSuppressed) {
      // The quick test runs as if outside this probe, once per probe; the
      // probe state comes back however the test ends.
      bQueenPinTest = false;
      m_nMoves = plies;
      const bool bProved = [&] {
        const TScopedValue nesting(data.m_nProbeNesting, uint8_t(data.m_nProbeNesting - 1));
        const TScopedValue moves(data.m_shProbeMoves, int16_t(0));
        const TScopedValue extraMoves(data.m_shProbeExtraMoves, int16_t(0));
        return QuickTestQueenPinsRookBesideBlackKing<nBlackNodeKind>(nullptr);
      }();
      if (bProved) return true;
    }
    const int16_t slack = int16_t((plies - horizon) / 2);
    if (bOutermost) {
      data.m_shProbeMoves = slack;
      if (horizon + 6 == count) {
        if (probe_detail::MayGrantExtraMoves(*this, plies, horizon)) {
          data.m_bProbeExtraMovesUsed = 0;
          data.m_shProbeExtraMoves = slack;
        }
      } else if (horizon + 6 > count && data.m_shProbeExtraMoves != 0) {
        data.m_shProbeExtraMoves = slack;
      }
    } else {
      data.m_shProbeMoves += slack;
      if (data.m_shProbeExtraMoves != 0) data.m_shProbeExtraMoves += slack;
    }
    TChessboard saved;
    saved = *this;  // the plain copy: the copy constructor would clone the search data
    data.m_ashPlyValue[horizon] = data.m_ashPlyValue[plies];
    m_nMoves = horizon;
    const int result = tryAt(*this);
    *this = saved;
    if (!bOutermost) {
      if (data.m_shProbeExtraMoves != 0) data.m_shProbeExtraMoves -= slack;
      if (data.m_shProbeMoves != 0) data.m_shProbeMoves -= slack;
    }
    if (IsMate(result)) return true;
  }
  return false;
}
