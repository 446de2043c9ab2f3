// The names of the special-heuristic bits, as the logs, the heuristics texts
// and the problem-file header spell them.

#include "board/text/special_heuristic_names.h"

#include <bit>
#include <cstring>
#include <strings.h>

namespace {

// By bit number; the reserved bits 8, 28 and 29 have no name.
constexpr const char* NAMES[32] = {
    "SH_AREKINGSNEAR",
    "SH_SWEEPINGWHITEROOK",
    "SH_KEEPKINGONTHEEDGE",
    "SH_ONECOLORPLAYPOSSIBLE",
    "SH_ZUGZWANGTRIANGLES",
    "SH_DONTLEAVEMAINDIAGONAL",
    "SH_KEEPKINGWITHINEXTEDGE",
    "SH_DONTLETFIGUREUNBLOCK",
    nullptr,
    "SH_FINDFORCEDMATE",
    "SH_DONTRECEDEBLACKKING",
    "SH_DONTLETPROMOTEDQUEENMOVE",
    "SH_KEYLINE",
    "SH_KEYDIAGONAL",
    "SH_SAVEQUEEN/ROOK",
    "SH_DONTLOSEANYFIGURES",
    "SH_DONTLETBLACKQUEENCHECKTWICE",
    "SH_USEBLOCKBLACKPAWNSLEVEL",
    "SH_KEYSQUARE",
    "SH_ASSERTBLACKKINGSURROUNDED",
    "SH_SINGLEQUEENMATE",
    "SH_3MOVESTOMATE",
    "SH_KEYWHITEFIGURE",
    "SH_CAPTUREKNIGHT",
    "SH_SKIPWORSTWHITEMOVES",
    "SH_DONTLETPROMOTEDFIGUREMOVE",
    "SH_KEEPKINGNEARCORNER",
    "SH_SEASNAKE",
    nullptr,
    nullptr,
    "SH_REDUCTIONTOGLOBREGPOS",
    "SH_ZUGZWANG",
};

}  // namespace

std::string GetSpecialHeuristicName(TSpecialHeuristics bit) {
  if (!std::has_single_bit(bit)) return "...";
  const char* name = NAMES[std::countr_zero(bit)];
  return name ? name : "...";
}

int FindSpecialHeuristicByName(std::string_view name) {
  // The reserved bits go by the placeholder "...", so that text names the first of them.
  for (int index = 0; index < 32; ++index) {
    const std::string candidate = GetSpecialHeuristicName(TSpecialHeuristics(1u << index));
    if (candidate.size() == name.size() && strncasecmp(candidate.c_str(), name.data(), name.size()) == 0)
      return static_cast<int>(1u << index);
  }
  return -1;
}
