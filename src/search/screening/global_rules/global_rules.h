#pragma once
// The global rules of the defence screening: fixed endgame rules that judge
// a reply to refute the white move when White's light material cannot mate
// a free black king in the moves left. They run first in the reply chain,
// only while the setting UseGlobalRules is on. Each rule is a predicate of
// its own on the reply position (White to move), so that it can be asked
// alone and checked against an exact search.

#include <cstdint>

#include "board/chessboard.h"
#include "search/screening/reply_stages.h"

namespace screening {

// The pawn-race rule and the free-king rule judge only three white moves
// before the horizon of a long problem's exact pass.
constexpr uint16_t GLOBAL_RULES_MIN_PLIES = 5;
constexpr uint16_t PAWN_RACE_RULE_PLIES = 5;
constexpr uint16_t PAWN_RACE_RULE_MIN_ROOT_PLIES = 19;

// Where the pawn-race rule sends a reply.
enum class TGlobalRoute : uint8_t { REFUTES, FREE_KING_RULE, MINOR_FIGURES_RULE };

// The pawn-race rule: White with at most one heavy figure and no pawn
// promoting in time against a black king with room on both sides of the reply.
// node is the screened position, child the position after the reply.
TGlobalRoute RouteByPawnRace(TChessboard& node, TChessboard& child);
// The free-king rule: a king far from the white king and off the edge (or
// far along it) that few white figures and pawns cannot hem in in time.
bool DoesFreeKingRuleRefute(TChessboard& child);
// The minor-figures rule: White with minor figures and pawns only, without
// any safe move, against a roomy black king and at least two black officers.
bool DoesMinorFiguresRuleRefute(TChessboard& child);

// The global rules in their order, behind UseGlobalRules: true when one of
// them judges that White cannot mate after the reply. Both screenings run
// them first on every reply.
bool DoGlobalRulesRefute(TChessboard& node, TChessboard& child);

// The global rules as the first stage of the chain: a refuted reply ends the
// screening with SCREENING_NO_MATE.
TStageExit ApplyGlobalRules(TScreeningState& state, TScreenedReply& reply);

}  // namespace screening
