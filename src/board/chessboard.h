#pragma once
// TChessboard: the position record of the search.
//
// One record per ply lives in the ply stack of the thread's TSearchData; a move
// is tried by copying the parent record whole into the slot numbered by the
// parent's m_nMoves and changing the copy, so nothing is ever unmade. Besides
// the squares the record carries everything a node needs without looking at
// other structures: the parent link, plies left, the special-heuristics word,
// flag words, king squares and check state, figure counts and short lists of
// the white figures. These derived members are rebuilt from the squares by the
// recalculation and kept exact by every move maker.
//
// Copying: assignment is the plain ply copy (it shares the search data); the
// copy constructor gives the copy its own clone of the search data.
//
// The member functions are many and belong to many areas of the engine; each
// area declares its members in a fragment beside its sources, included below
// inside the class body.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "board/attacker_switches.h"
#include "board/figures.h"
#include "board/move.h"
#include "board/move_forms.h"
#include "board/move_text.h"
#include "board/position_flags.h"
#include "board/special_heuristics.h"
#include "board/square_sets.h"
#include "online/tablebase_answer.h"

class TProblem;
class TSearchData;
class TMoveList;
class TGlobalRegister;
struct ProblemSourceRecord;

// Material code of a position for the precalculated endgame data: one 4-bit
// digit per figure, shifted left by one bit.
using TPositionTypeCode = uint64_t;

// A king square kept as a file and a rank; -1, -1 when there is no king.
struct TKingSquare {
  int8_t m_File;
  int8_t m_Rank;
  int Square() const { return m_File + 8 * m_Rank; }
  bool IsOnBoard() const { return m_File >= 0; }
};

// Results of the move makers. MM_DEFENDS (the byte 255) comes only from the
// search form of the black move maker: the move was made and White can no
// longer force mate, so the node's other replies need not be examined.
constexpr uint8_t MM_NOTMADE = 0;
constexpr uint8_t MM_MADE = 1;
constexpr uint8_t MM_DEFENDS = 255;

// Checker codes (m_WhiteKingChecker, m_BlackKingChecker): the square of the
// single attacker, CHECKER_DOUBLE for two or more, CHECKER_NONE for none.
constexpr uint8_t CHECKER_DOUBLE = 64;
constexpr uint8_t CHECKER_NONE = 255;

class TChessboard {
 public:
  // Members in the order of the record; their sizes are part of its layout.
  TFigureCode m_Board[64];
  TProblem* m_pProblem;
  uint8_t m_aDLFUSquares[8];  // squares SH_DONTLETFIGUREUNBLOCK keeps blocked; 0xFF free
  TChessboard* m_pParent;     // the position before m_LastMove; null at a root
  TSearchData* m_pSearchData;
  TMove m_LastMove;
  uint16_t m_nMoves;      // plies left; odd: White to move, even: Black to move
  uint16_t m_nRootMoves;  // plies at the root of the current search
  TSpecialHeuristics m_SpecialHeuristics;
  uint32_t m_HeurParams;  // key of the heuristic parameters in force
  uint16_t m_wFlags;      // position-class flags
  uint16_t m_wFlags2;     // second flag word; bits 3-4 black king's edge distance
  uint8_t m_OneColorPlayMode : 2;
  uint8_t m_nWhiteFiguresCaptured : 2;  // white figures taken by Black on this line, 0..3
  uint8_t m_nBlackFiguresCaptured : 2;  // black figures taken by White on this line, 0..3
  uint8_t m_UnusedBits : 2;
  uint8_t m_nPass;  // 1 while special heuristics may prune, 2 in the exact pass
  TKingSquare m_WhiteKing;
  TKingSquare m_BlackKing;
  uint8_t m_WhiteKingChecker;
  uint8_t m_BlackKingChecker;
  uint8_t m_aFigureCounts[FC_COUNT];
  TSquare m_aWhiteRooks[2];
  TSquare m_aWhiteBishops[2];
  TSquare m_aWhiteKnights[2];
  TSquare m_WhiteQueen;
  uint8_t m_bFigureListsValid;  // 1 while the four lists above hold every such white figure

  // A free-standing empty position; with bWithSearchData it owns a new search
  // data record whose owner is this position.
  explicit TChessboard(bool bWithSearchData = false);
  // Copies every member and gives the copy its own clone of the search data.
  TChessboard(const TChessboard& source);
  // The plain ply copy: every member, the search data shared.
  TChessboard& operator=(const TChessboard&) = default;
  ~TChessboard() = default;

  // Frees the search data this position owns.
  void DeleteSearchData();

  // Member functions by area.
#include "board/fen.members.inc"
#include "board/line_rights.members.inc"
#include "board/move_text.members.inc"
#include "board/placement.members.inc"
#include "board/recalculation.members.inc"
#include "board/movegen.members.inc"
#include "board/legality.members.inc"
#include "board/attacks.members.inc"
#include "board/lines.members.inc"
#include "board/line_behind.members.inc"
#include "chess/checkers.members.inc"
#include "chess/black_line_moves.members.inc"
#include "chess/figure_list_repair.members.inc"
#include "chess/dlfu_squares.members.inc"
#include "chess/mirror_board.members.inc"
#include "chess/trace_figure.members.inc"
#include "problems/notation.members.inc"
#include "problems/position_ops.members.inc"
#include "engine/position_tests.members.inc"
#include "registers/global_register_marking.members.inc"
#include "registers/global_register_mate_tests.members.inc"
#include "problems/problem_source.members.inc"
#include "registers/register_hash.members.inc"
#include "registers/register_probes.members.inc"
#include "search/heur_params.members.inc"
#include "search/node_analysis.members.inc"
#include "chess/castling_path.members.inc"
#include "chess/en_passant_exposure.members.inc"
#include "chess/pawn_check_evasions.members.inc"
#include "heuristics/special_heuristic_text.members.inc"
#include "chess/moves_onto_square.members.inc"
#include "search/known_results.members.inc"
#include "search/last_target_mate.members.inc"
#include "search/current_line.members.inc"
#include "board/white_move.members.inc"
#include "board/black_move.members.inc"
#include "board/mate_in_one.members.inc"
#include "board/checking_moves.members.inc"
#include "board/search_tests.members.inc"
#include "board/king_walk_moves.members.inc"
#include "board/single_queen_pattern.members.inc"
#include "chess/in_place_probe.members.inc"
#include "chess/black_king_flights.members.inc"
#include "chess/line_predicates.members.inc"
#include "chess/incremental_movegen.members.inc"
#include "chess/pawn_endgame_rules.members.inc"
#include "chess/en_passant_lines.members.inc"
#include "chess/castling_en_passant_rights.members.inc"
#include "chess/unpinned_attackers.members.inc"
#include "chess/attacker_find.members.inc"
#include "chess/position_predicates.members.inc"
#include "chess/ply_slot_copies.members.inc"
#include "chess/line_history.members.inc"
#include "chess/pawn_material_tests.members.inc"
#include "chess/black_mobility.members.inc"
#include "chess/pins_and_escapes.members.inc"
#include "chess/discovering_king_moves.members.inc"
#include "chess/heavy_figure_captures.members.inc"
#include "chess/guarded_pawn_blocks.members.inc"
#include "chess/last_moved_figure.members.inc"
#include "chess/shallow_tests.members.inc"
#include "search/short_mates.members.inc"
#include "search/hanging_figure.members.inc"
#include "heuristics/material_lists.members.inc"
#include "search/search_log.members.inc"
#include "search/online_query_start.members.inc"
#include "search/start_position.members.inc"
#include "search/solve_position.members.inc"
#include "search/stop_claim.members.inc"
#include "search/worker_ids.members.inc"

  // Mate search: leaf code.
#include "search/position_identity.members.inc"
#include "search/temp_register_access.members.inc"
#include "search/node_primitives.members.inc"
#include "search/mate_in_one_by_figures.members.inc"
#include "search/boxed_black_officers.members.inc"
#include "search/black_figure_mobility.members.inc"
#include "chess/flight_counts.members.inc"
#include "chess/move_tests.members.inc"
#include "chess/candidate_appenders.members.inc"
#include "chess/king_zone_predicates.members.inc"
#include "chess/pawn_races.members.inc"
#include "search/king_zone_patterns.members.inc"
#include "chess/king_zone_attacks.members.inc"
#include "chess/pawn_move_tests.members.inc"
#include "heuristics/king_line_tests.members.inc"
#include "chess/queen_backed_squares.members.inc"
#include "search/win_by_check.members.inc"

  // Mate search: nodes.
#include "search/white_node.members.inc"
#include "search/black_node.members.inc"
#include "search/white_move_cuts.members.inc"
#include "search/king_edge_retry.members.inc"
#include "search/passing_bishop_proof.members.inc"
#include "search/key_figure_lists.members.inc"
#include "search/screening.members.inc"
#include "search/level_handoff.members.inc"
#include "search/candidate_moves.members.inc"
#include "chess/node_predicates.members.inc"
#include "chess/white_move_order.members.inc"
#include "heuristics/stored_position_moves.members.inc"

  // Mate search: probes and drivers.
#include "search/deepening_probes.members.inc"
#include "search/shortcut_searches.members.inc"
#include "search/known_mate_replies.members.inc"
#include "search/reduced_screening.members.inc"
#include "search/root_preparation.members.inc"
#include "search/forced_mate_root.members.inc"
#include "heuristics/relaxation.members.inc"
#include "chess/quicker_mate_patterns.members.inc"
#include "search/forced_mate_candidates.members.inc"

  // Threads: levels.
#include "search/plain_level.members.inc"
#include "search/forced_mate.members.inc"

  // Threads: passes.
#include "search/pass_driver.members.inc"
#include "search/won_stop.members.inc"
#include "chess/mobility_counts.members.inc"
#include "heuristics/single_queen_steps.members.inc"
};
