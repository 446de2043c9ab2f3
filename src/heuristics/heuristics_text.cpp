// The special heuristics of a position as text: the parameter text of one
// special heuristic, one heuristic by name with its parameters, and the
// one-line text of all those in force.

#include "heuristics/heuristics_text.h"

#include <string>

#include "board/chessboard.h"
#include "board/moves/move.h"
#include "board/record/material_counts.h"
#include "board/record/search_data.h"
#include "board/text/special_heuristic_names.h"
#include "problems/problem.h"

// The parameter text of one special heuristic, shown in brackets behind its
// name: "STRICT,,C3f", "E7,D5", "#2+-Preliminary" ...
namespace {

// Adds "," first unless the text is still empty.
void AppendWithSeparator(std::string& text, const std::string& piece) {
  if (!text.empty()) text += ',';
  text += piece;
}

// The dynamic-relaxation part that both edge heuristics print.
void AppendEdgeRelaxation(std::string& text, const TSearchData& data) {
  if (data.m_nRelaxOnCaptures) {
    AppendWithSeparator(text, "C" + std::to_string(data.m_nRelaxOnCaptures));
    if (!data.m_bRelaxOnCapturesInclPawns) text += 'f';
  }
  if (data.m_bRelaxOnAdvancedPawn) AppendWithSeparator(text, "A");
  if (data.m_nDeferCheckMoves) {
    AppendWithSeparator(text, "D" + std::to_string(data.m_nDeferCheckMoves));
    text += ",M" + std::to_string(data.m_nDeferCheckUntil);
  }
}

std::string KeepKingOnTheEdgeText(const TSearchData& data) {
  std::string text;
  if (data.m_bKeepKingStrict) text = data.m_bKeepKingAllowExceptions ? "ALMOST_STRICT" : "STRICT";
  if (data.m_bEdgeInclCorner) AppendWithSeparator(text, "incl.corner");
  const bool relaxes = data.m_bRelaxOnAdvancedPawn || data.m_nRelaxOnCaptures || data.m_nDeferCheckMoves;
  if (!relaxes || data.m_bRelaxExtEdgeOnly) return text;
  // With the strict form the relaxation part is set off by a comma of its
  // own, on top of its separators: "STRICT,,C3f".
  if (data.m_bKeepKingStrict) text += ',';
  AppendEdgeRelaxation(text, data);
  if (data.m_bExtEdgeStrict) AppendWithSeparator(text, "strict");
  return text;
}

std::string KeepKingWithinExtEdgeText(const TSearchData& data) {
  std::string text;
  AppendEdgeRelaxation(text, data);
  if (data.m_bEdgeInclCorner) AppendWithSeparator(text, "incl.corner");
  if (data.m_bExtEdgeStrict) AppendWithSeparator(text, "strict");
  return text;
}

std::string DLFUText(const TSearchData& data) {
  std::string text = data.m_bDLFUEff ? "EFF" : "";
  for (int i = 0; i < data.m_nDLFUSquares && i < 8; ++i)
    AppendWithSeparator(text, Square2String(data.m_aDLFUSquares[i]));
  return text;
}

std::string FindForcedMateText(const TSearchData& data) {
  static const char* const LEVELS[] = {"CheckOnly", "#1", "#1+", "#2", "#2+", "#3", "#4", "#5"};
  std::string text = data.m_nFFMLevel >= 2 && data.m_nFFMLevel <= 9 ? LEVELS[data.m_nFFMLevel - 2] : "";
  if (data.m_chVerifyHeuristics > VERIFY_HEURISTICS_NO) text += "-WithOtherHeuristics";
  if (data.m_bFFMPreliminary) text += "-Preliminary";
  if (data.m_bFFMCycleTwice) text += "-Custom";
  return text;
}

// The approach and turn-back squares of the walking white king, and the
// extra depth of the search when there is one.
std::string SeaSnakeText(const TSearchData& data) {
  const TSeaSnakeRecord& record = data.m_SeaSnakeRecord;
  std::string text = Square2String(record.m_nApproachSquare) + "," + Square2String(record.m_nTurnBackSquare);
  if (data.m_nSeaSnakeExtraDepth > 0) text += "," + std::to_string(data.m_nSeaSnakeExtraDepth);
  return text;
}

// The key diagonal's two squares: from in the low byte, to in the high byte;
// -1 for none.
std::string KeyDiagonalText(int16_t diagonal) {
  if (diagonal < 0) return {};
  return Square2String(diagonal & 0xFF) + "-" + Square2String((diagonal >> 8) & 0xFF);
}

std::string ProblemParamsText(TSpecialHeuristics bit, const TProblem& problem) {
  if (bit == SH_KEYLINE)
    return problem.m_nKeyLineFile >= 0 ? std::string(1, static_cast<char>('A' + problem.m_nKeyLineFile)) : "";
  if (bit == SH_KEYDIAGONAL) return KeyDiagonalText(problem.m_shKeyDiagonal);
  return {};
}

}  // namespace

std::string TChessboard::GetSpecialHeuristicParamsText(TSpecialHeuristics bit) const {
  if (bit == SH_KEYLINE || bit == SH_KEYDIAGONAL) return m_pProblem ? ProblemParamsText(bit, *m_pProblem) : "";
  if (bit == SH_ONECOLORPLAYPOSSIBLE) {
    static const char* const MODES[] = {"", "WhiteSquaresOnly", "BlackSquaresOnly", "SeparatedBlackBishop"};
    return MODES[m_OneColorPlayMode];
  }
  if (!m_pSearchData) return {};
  const TSearchData& data = *m_pSearchData;
  switch (bit) {
    case SH_KEEPKINGONTHEEDGE: return KeepKingOnTheEdgeText(data);
    case SH_KEEPKINGWITHINEXTEDGE: return KeepKingWithinExtEdgeText(data);
    case SH_DONTLEAVEMAINDIAGONAL: return Square2String(data.m_sqMainDiagonalFigure);
    case SH_DONTLETFIGUREUNBLOCK: return DLFUText(data);
    case SH_FINDFORCEDMATE: return FindForcedMateText(data);
    case SH_DONTLETPROMOTEDQUEENMOVE:
    case SH_DONTLETPROMOTEDFIGUREMOVE: return data.m_bPromotedMoveStrict ? "strict" : "";
    case SH_DONTLOSEANYFIGURES:
      return data.m_nDontLoseFiguresScope == 0   ? ""
             : data.m_nDontLoseFiguresScope == 1 ? "incl.pawns"
                                                 : "incl.pawnsBeforePromo";
    case SH_KEYSQUARE: return Square2String(data.m_sqKeySquare);
    case SH_ASSERTBLACKKINGSURROUNDED: return data.m_bAssertBKSStrict ? "strict" : "";
    case SH_KEYWHITEFIGURE: return Square2String(data.m_sqKeyWhiteFigure);
    case SH_KEEPKINGNEARCORNER: {
      const int v = data.m_chKingNearCorner;
      return v > 0 ? std::to_string(v) + "S" : std::to_string(-v) + "M";
    }
    case SH_SEASNAKE: return SeaSnakeText(data);
    default: return {};
  }
}

// One special heuristic by name with its parameters.

std::string FormatSpecialHeuristicItem(TSpecialHeuristics bit, const TChessboard& position) {
  std::string item = GetSpecialHeuristicName(bit);
  std::string parameters = position.GetSpecialHeuristicParamsText(bit);
  if (!parameters.empty()) item += "(" + parameters + ")";
  if (item == "SH_KEEPKINGONTHEEDGE(strict)" || item == "SH_KEEPKINGONTHEEDGE(STRICT)") return "SH_DONTLETKINGMOVE";
  if (item == "SH_KEEPKINGONTHEEDGE(ALMOST_STRICT)") return "SH_DONTLETKINGMOVE(excptns)";
  return item;
}

// The one-line text of the special heuristics in force at a position, as the
// window, the heuristics dialog, the search log and the run summary show it.

std::set<uint32_t> CollectSpecialHeuristicBits(uint32_t word) {
  std::set<uint32_t> bits;
  for (uint32_t bit = 1; bit != 0; bit <<= 1)
    if (word & bit) bits.insert(bit);
  return bits;
}

bool TChessboard::IsInQuickMode() const {
  if (m_nPass >= EXACT_PASS || (m_pProblem && m_pProblem->m_bSafeMode)) return false;
  const TSearchData* data = m_pSearchData;
  const bool bEdgeAlmostStrict = (m_SpecialHeuristics & SH_KEEPKINGONTHEEDGE) && data && data->m_bKeepKingStrict &&
                                 data->m_bKeepKingAllowExceptions;
  return !bEdgeAlmostStrict || CountWhiteOfficers(*this) > 1;
}

std::string TChessboard::GetSpecialHeuristicsText(bool bWithQuickMode) const {
  std::string text;
  for (uint32_t bit : CollectSpecialHeuristicBits(m_SpecialHeuristics)) {
    if (!text.empty()) text += ", ";
    text += FormatSpecialHeuristicItem(bit, *this);
  }
  if (bWithQuickMode && IsInQuickMode()) {
    if (!text.empty()) text += ", ";
    text += " QuickMode";
  }
  if (m_pSearchData && !m_pSearchData->m_bDLFUDynamic) text += " (CannotApplyDLFUDynamically)";
  return text;
}
