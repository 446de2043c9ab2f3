#include "engine/status_texts.h"

#include <map>
#include <mutex>
#include <tuple>

#include "app/host.h"
#include "app/settings.h"
#include "problems/problem.h"

TRecursiveCriticalSection g_csStatusText;
std::atomic<uint8_t> g_bHighlightMove{0};
std::atomic<uint8_t> g_nHighlightedSquare{NO_HIGHLIGHT};

namespace {

// Under g_csStatusText: the panel, whose text is kept in every language
// beside it, and the text.
TStatusPanel g_StatusPanel;
TUserText g_StatusText;

// The moves of one text ordered by from square, to square and promotion
// kind; the order they were found in is the text's.
struct TMoveOrder {
  bool operator()(const TMove& a, const TMove& b) const {
    return std::make_tuple(a.m_From, a.m_To, a.PromotedKind()) < std::make_tuple(b.m_From, b.m_To, b.PromotedKind());
  }
};

// The moves are named in the text as they were found; its head is put in
// the language of the moment whenever the text is read.
struct TFoundSoFar {
  bool m_bRefutations = false;
  std::string m_sMoves;                            // the move texts, separated by ", "
  std::map<TMove, size_t, TMoveOrder> m_mapMoves;  // move -> its place in the text
};

std::mutex g_csFoundSoFar;
std::map<int32_t, TFoundSoFar> g_mapFoundSoFar;  // under g_csFoundSoFar

// The defence-run flag of the problem: while Black's defence is analysed the
// moves found are refutations.
bool IsDefenceRun(int32_t problemId) {
  const TProblem* problem = g_pCurrentProblem.load();
  return problem && problem->GetId() == problemId && problem->m_bAuxiliaryAnalysis;
}

}  // namespace

void SetStatusText(const TUserText& text) {
  {
    std::lock_guard lock(g_csStatusText);
    g_StatusPanel.m_bStatusMode = true;
    g_StatusPanel.m_nHeuristicsHover = -1;
    g_StatusText = text;
    g_StatusPanel.m_vItems.clear();
  }
  CurrentHost().Redraw(TRedrawArea::ProgressPanel);
}

void LeaveStatusMode() {
  std::lock_guard lock(g_csStatusText);
  g_StatusPanel.m_bStatusMode = false;
  g_StatusPanel.m_vItems.clear();
}

TStatusPanel GetStatusPanel() {
  std::lock_guard lock(g_csStatusText);
  TStatusPanel panel = g_StatusPanel;
  panel.m_sText = g_StatusText.Current();
  return panel;
}

std::string GetStatusText() {
  std::lock_guard lock(g_csStatusText);
  return g_StatusText.Current();
}

void GetFoundSoFarText(const TMove& move, const std::string& moveText, int32_t problemId, const std::string*) {
  const bool bRefutations = IsDefenceRun(problemId);
  std::lock_guard lock(g_csFoundSoFar);
  TFoundSoFar& found = g_mapFoundSoFar[problemId];
  if (moveText.empty()) {
    found = TFoundSoFar{};
    return;
  }
  if (!found.m_mapMoves.emplace(move, found.m_mapMoves.size()).second) return;
  if (found.m_sMoves.empty())
    found.m_bRefutations = bRefutations;
  else
    found.m_sMoves += ", ";
  found.m_sMoves += moveText;
}

std::string GetFoundSoFarTextOf(int32_t problemId) {
  std::lock_guard lock(g_csFoundSoFar);
  const auto it = g_mapFoundSoFar.find(problemId);
  if (it == g_mapFoundSoFar.end() || it->second.m_sMoves.empty()) return {};
  const TFoundSoFar& found = it->second;
  return (found.m_bRefutations ? SelectLangText("Znalezione dotychczas obalenia: ", "Refutations found so far: ",
                                                "Наразі знайдено спростування: ")
                               : SelectLangText("Znalezione dotychczas rozwiązania: ", "Solutions found so far: ",
                                                "Наразі знайдені рішення: ")) +
         found.m_sMoves;
}

std::vector<TMove> GetFoundSoFarMoves(int32_t problemId) {
  std::lock_guard lock(g_csFoundSoFar);
  const auto it = g_mapFoundSoFar.find(problemId);
  if (it == g_mapFoundSoFar.end()) return {};
  std::vector<TMove> moves(it->second.m_mapMoves.size());
  for (const auto& [move, place] : it->second.m_mapMoves) moves[place] = move;
  return moves;
}
