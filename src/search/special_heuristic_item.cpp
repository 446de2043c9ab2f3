/*
 * Builds the text of one heuristic from its name and bracketed parameters, then swaps three exact
 * results for other names.
 */
#include "search/special_heuristic_item.h"

#include "heuristics/special_heuristic_names.h"

std::string FormatSpecialHeuristicItem(TSpecialHeuristics bit, const TChessboard& position) {
  std::string item = GetSpecialHeuristicName(bit);
  std::string parameters = position.GetSpecialHeuristicParamsText(bit);
  if (!parameters.empty()) item += "(" + parameters + ")";
  // The whole text is compared, case included, so a strict form with further parameters keeps its
  // own name.
  if (item == "SH_KEEPKINGONTHEEDGE(strict)" || item == "SH_KEEPKINGONTHEEDGE(STRICT)") return "SH_DONTLETKINGMOVE";
  if (item == "SH_KEEPKINGONTHEEDGE(ALMOST_STRICT)") return "SH_DONTLETKINGMOVE(excptns)";
  return item;
}
