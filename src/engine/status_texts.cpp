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

TStatusPanel g_StatusPanel;  // under g_csStatusText

// The moves of one text ordered by from square, to square and promotion
// kind; the order they were found in is the text's.
struct TMoveOrder {
  bool operator()(const TMove& a, const TMove& b) const {
    return std::make_tuple(a.m_From, a.m_To, a.PromotedKind()) < std::make_tuple(b.m_From, b.m_To, b.PromotedKind());
  }
};

struct TFoundSoFar {
  std::string m_sText;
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

void SetStatusText(const std::string& text) {
  {
    std::lock_guard lock(g_csStatusText);
    g_StatusPanel.m_bStatusMode = true;
    g_StatusPanel.m_nHeuristicsHover = -1;
    g_StatusPanel.m_sText = text;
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
  return g_StatusPanel;
}

std::string GetStatusText() {
  std::lock_guard lock(g_csStatusText);
  return g_StatusPanel.m_sText;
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
  if (found.m_sText.empty())
    found.m_sText = bRefutations ? SelectLangText("Znalezione dotychczas obalenia: ", "Refutations found so far: ",
                                                  "Наразі знайдено спростування: ")
                                 : SelectLangText("Znalezione dotychczas rozwiązania: ", "Solutions found so far: ",
                                                  "Наразі знайдені рішення: ");
  else
    found.m_sText += ", ";
  found.m_sText += moveText;
}

std::string GetFoundSoFarTextOf(int32_t problemId) {
  std::lock_guard lock(g_csFoundSoFar);
  const auto it = g_mapFoundSoFar.find(problemId);
  return it == g_mapFoundSoFar.end() ? std::string() : it->second.m_sText;
}

std::vector<TMove> GetFoundSoFarMoves(int32_t problemId) {
  std::lock_guard lock(g_csFoundSoFar);
  const auto it = g_mapFoundSoFar.find(problemId);
  if (it == g_mapFoundSoFar.end()) return {};
  std::vector<TMove> moves(it->second.m_mapMoves.size());
  for (const auto& [move, place] : it->second.m_mapMoves) moves[place] = move;
  return moves;
}
