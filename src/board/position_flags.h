#pragma once
// Bits of the two flag words of the position record. The special-heuristics
// selection writes the whole of m_wFlags for the position it prepares; the
// move makers, node analysis and candidate generation adjust single bits, and
// the ply copy carries both words to every later ply.

#include <cstdint>

// m_wFlags: position-class flags.
constexpr uint16_t F_SELECTION_CLASS_BITS = 0x0001 | 0x0004 | 0x0010 | 0x0040 | 0x0080 | 0x0100 | 0x4000;
constexpr uint16_t F_SELECTION_MATERIAL_CLASS = 0x0100;   // the selection's material class routine reported a class
constexpr uint16_t F_SCREENING_CLASS = 0x0010;            // read by the defence screening
constexpr uint16_t F_QUICK_SEARCH_DEEPER = 0x0002;        // quick searches allow 14 plies instead of 12
constexpr uint16_t F_PAWN_MATERIAL_FREE_BLACK_KING = 0x0008;
constexpr uint16_t F_DEEP_POSITION = 0x0020;              // at least 12 figures other than pawns
constexpr uint16_t F_ROOT_PREPARATION_MARK = 0x0200;      // root move preparation, queen-pins-rook test
constexpr uint16_t F_BLACK_BARE_KING = 0x0400;            // Black has only its king
constexpr uint16_t F_GLOBAL_REGISTER_PROBE = 0x0800;      // precalculated data exists for the material
constexpr uint16_t F_CANDIDATE_CAPTURE_RECORDED = 0x1000; // marks of white candidate generation
constexpr uint16_t F_CANDIDATE_SEASNAKE_MARK = 0x2000;

// m_wFlags2: second flag word.
constexpr uint16_t F2_PROMOTED_BLACK_FIGURES = 0x0003;    // promoted black figures on the board, 0..3 (3 sticks)
constexpr uint16_t F2_PASS_ROOT_MARK = 0x0004;            // root of a pass, until a move without mark 0x80
constexpr uint16_t F2_BLACK_KING_EDGE_DISTANCE = 0x0018;  // black king's distance to the nearest edge, 0..3
constexpr int F2_BLACK_KING_EDGE_DISTANCE_SHIFT = 3;
constexpr uint16_t F2_SAVE_QUEEN_ROOK_CAPTURE_DEEP = 0x0020;  // Black took a rook or queen under SH_SAVEQUEEN/ROOK,
constexpr uint16_t F2_SAVE_QUEEN_ROOK_CAPTURE = 0x0040;       // with and without a save-queen depth
constexpr uint16_t F2_QUEEN_PROMOTED = 0x0080;            // a white pawn promoted to a queen on this line
constexpr uint16_t F2_EDGE_KING_STEP = 0x0100;            // marked black king step under the edge heuristics
constexpr uint16_t F2_NODE_ANALYSIS_SUBSEARCH = 0x0200;   // record under a sub-search of node analysis
constexpr uint16_t F2_MATERIAL_CUTOFF = 0x0400;           // the material cut-off tests applied
constexpr uint16_t F2_WRONG_BISHOP_ENDING = 0x0800;
constexpr uint16_t F2_SINGLE_QUEEN_MATE_MINOR_LIFTED = 0x1000;
constexpr uint16_t F2_WHITE_OFFICER_LOST = 0x2000;        // Black took a white officer under SH_DONTLOSEANYFIGURES
constexpr uint16_t F2_KEY_SQUARE_TEST = 0x4000;           // the root's key-square test held
constexpr uint16_t F2_CANDIDATE_MARK = 0x8000;            // mark of white candidate generation
