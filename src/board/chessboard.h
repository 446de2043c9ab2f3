#pragma once
// TChessboard: the position record of the search.
//
// One record per ply lives in the ply stack of the thread's TSearchData; a move
// is tried by copying the parent record whole into the slot numbered by the
// parent's m_nMoves and changing the copy, so nothing is ever unmade. Besides
// the squares the record carries everything a node needs without looking at
// other structures: the parent link, plies left, the special-heuristics word,
// flag words, king squares and check state, figure counts and short lists of
// the white figures, and the occupancy bitboards. These derived members are
// rebuilt from the squares by the recalculation and kept exact by every move
// maker; the squares are written only through SetSquare and SetSquares, which
// keep the bitboards in step.
//
// Copying: assignment is the plain ply copy (it shares the search data); the
// copy constructor gives the copy its own clone of the search data. The
// constructors and DeleteSearchData are defined in record/position.cpp.
//
// The member functions are many and belong to many areas of the engine; each
// area declares its members in a chapter beside its sources (a header named
// *_chapter.h), included below inside the class body.

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "board/moves/move.h"
#include "board/results.h"
#include "board/squares/bitboards.h"
#include "board/types.h"
#include "online/tablebase_answer.h"

class TClock;
class TProblem;
class TSearchData;
class TMoveList;
class TGlobalRegister;
struct ProblemSourceRecord;
struct TSeaSnakeRecord;
struct TKingStepCache;
struct TBoardPatternEntry;
struct TKeyFigurePlacement;

// Sea-snake king walk: the squares a white king may step to next, by square.
using TKingStepMap = std::map<int8_t, TSquareSet>;
// The root move preparation's quiet candidate moves, by their adjusted
// surviving-defence count, ascending.
using TQuietMoveMap = std::map<int32_t, std::vector<TMove>>;
// The root move preparation's scored moves: by score (the surviving-defence
// count with its extras), ascending, each vector in list order.
using TAnswerCountMap = std::map<int32_t, std::vector<TMove>>;
// SH_SEASNAKE: by black figure, the squares it could reach that only one
// white figure guards.
using TSoleGuardMap = std::map<TSquare, TSquareSet>;
// By white figure, its sole-guard map.
using TSeaSnakeFigureSquares = std::map<TSquare, TSoleGuardMap>;
struct TSeaSnakeRouteStep;
struct TSeaSnakePattern;
struct TSeaSnakeCollections;
// SH_SEASNAKE: the lists the pendulum detection fills for the analysis: the
// white figures that punish the tied black figures, the tied black officers,
// the confinement tests' work squares, the squares where White mates by
// taking a black figure that just went there, the free black figures left
// over, the squares of the black pawns' races, the mating squares a white
// pawn below can reach, and the largest refutation class met (0 mate in one,
// 1 short forced mate, 2 capture followed by mate).
struct THeldPawnWalk;
struct TPendulumSearch;
enum class THeldPawnStep : uint8_t;
struct TSeaSnakeWorkLists {
  TSquareSet m_KeyWhiteFigures{};
  TSquareList64 m_TiedFigures{};
  TSquareSet m_RookWork{};
  TSquareSet m_CaptureMateSquares{};
  TSquareSet m_OtherBlackFigures{};
  TSquareSet m_PawnRaceSquares{};
  TSquareSet m_PawnMateSquares{};
  uint8_t m_nExtraDepth = 0;
};
struct TSortIndication;
struct TMoveTreeNode;
struct TCandidateMoveAnalysis;
struct TEstimatePass;
struct TEstimatedMove;
struct TNodeAnalysis;
struct TMainAnalysis;
struct TMainAnalysisMove;
struct TMoveLineNode;
struct TTablebaseGroups;
struct TRelaxationContext;
struct THeuristicProbeMemo;
struct TSquareFlags64;

// The two forms of a position's global-register test: inside an
// iterative-deepening probe the registers are asked for the position as it
// stands; in the search through their search lookup, which keeps data read
// from disk away from short lines.
enum class TRegisterTestVariant : uint8_t { Deepening, Search };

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

// Checker codes (m_WhiteKingChecker, m_BlackKingChecker): the square of the
// single attacker, CHECKER_DOUBLE for two or more, CHECKER_NONE for none.
constexpr uint8_t CHECKER_DOUBLE = 64;
constexpr uint8_t CHECKER_NONE = 255;

// The 64 squares of the position record: read like the array they are (an
// index, a pointer, a range), written only by TChessboard::SetSquare and
// SetSquares.
class TBoardSquares {
 public:
  operator const TFigureCode*() const { return m_abCodes; }
  const TFigureCode* begin() const { return m_abCodes; }
  const TFigureCode* end() const { return m_abCodes + 64; }

 private:
  friend class TChessboard;
  TFigureCode m_abCodes[64];
};

class TChessboard {
 public:
  // Members in the order of the record; their sizes are part of its layout.
  TBoardSquares m_Board;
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
  uint8_t m_nPass;  // HEURISTICS_PASS while special heuristics may prune, EXACT_PASS in the exact pass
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
  // Occupancy bitboards, derived from the squares: one per bit of the figure
  // codes, by bit number (the kinds king, pawn, bishop, rook, knight, the bit
  // between, the colours White and Black; a queen is in both the bishop and
  // the rook board, as its code holds both bits), and every occupied square.
  TBitboard m_abbCodeBit[8];
  TBitboard m_bbOccupied;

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

  // Member functions, chapter by chapter from the board up: each chapter
  // groups the members of one area by concept, opens with its interface and
  // ends with the private helpers of its own files.
#include "board/attacks_chapter.h"
#include "board/moves_chapter.h"
#include "board/position_chapter.h"
// The board predicates, room by room: what the move makers, the mate tests
// and the search ask of a position beyond its attacks. Moves are tried in
// the ply slots below the position; lifted figures and emptied squares are
// put back before returning.
#include "chess/blocked/blocked_chapter.h"
#include "chess/king_zone/king_zone_chapter.h"
#include "chess/lines/lines_chapter.h"
#include "chess/material/material_chapter.h"
#include "chess/mobility/mobility_chapter.h"
#include "chess/patterns/patterns_chapter.h"
#include "chess/pawns/pawns_chapter.h"
#include "chess/screening/screening_tests_chapter.h"
#include "chess/threats/threats_chapter.h"
#include "engine/engine_chapter.h"
#include "heuristics/heuristics_chapter.h"
#include "problems/problems_chapter.h"
#include "registers/registers_chapter.h"
#include "search/analysis/analysis_chapter.h"
#include "search/analysis/analysis_tests_chapter.h"
#include "search/candidates/candidates_chapter.h"
#include "search/evaluator/evaluator_chapter.h"
#include "search/nodes/nodes_chapter.h"
#include "search/probes/probes_chapter.h"
#include "search/root/root_chapter.h"
#include "search/screening/defence_screening_chapter.h"
#include "search/threads/threads_chapter.h"
};
