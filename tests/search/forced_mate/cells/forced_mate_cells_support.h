#pragma once
// Every cell of the forced-mate search the level workers reach, taken from
// the cell table (the grid and the heuristics fallback): its six values and
// its instance, for the tests that run each cell or compare twin cells.

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "board/chessboard.h"
#include "board/record/owned_chessboard.h"
#include "problems/problem.h"
#include "search/forced_mate/forced_mate.h"
#include "search/threads/level_spawner.h"

class TSearchProblem;

struct TForcedMateCellEntry {
  TForcedMateCell m_Cell;
  int8_t (TChessboard::*m_Search)(uint16_t);

  int8_t operator()(TChessboard& node, uint16_t whiteMoves) const { return (node.*m_Search)(whiteMoves); }
};

// The 726 cells in the table's order.
std::span<const TForcedMateCellEntry> ForcedMateCells();
// The 72 grid cells of one level.
std::span<const TForcedMateCellEntry> ForcedMateCellsOfLevel(int level);

// The entry of a cell; nullptr for values the table does not hold.
const TForcedMateCellEntry* FindForcedMateCell(const TForcedMateCell& cell);

// "level 3, mode -1, log 0, probe 1, cap 0, depth 9", for failure messages.
std::string ForcedMateCellName(const TForcedMateCell& cell);

// A problem read from FEN as the search-problem tests build it, with a
// small temporary register: the searches over every cell store a few dozen
// records each, and clearing a large table would take most of their time.
class TCellProblem {
 public:
  // plies: plies left at the root, also the stipulation; passKind as the
  // search data's pass (1: a pass with special heuristics).
  TCellProblem(const std::string& fen, uint16_t plies, uint8_t passKind, uint32_t registerSlots = 0x200);
  TCellProblem(const TCellProblem&) = delete;
  TCellProblem& operator=(const TCellProblem&) = delete;

  TChessboard& Root() { return *m_Root; }
  TProblem& Problem() { return m_Problem; }

 private:
  TProblem m_Problem;
  TOwnedChessboard m_Root;
};

// Twin cells: two cells told apart by one switch. A node of plies left
// below a search root of rootPlies, asked for whiteMoves.
struct TTwinNode {
  const char* m_sFEN;
  uint16_t m_nPlies, m_nRootPlies, m_nWhiteMoves;
};
// The nodes the twin tests share.
namespace twin_nodes {
inline constexpr const char* MATE_IN_TWO = "3k1K2/8/8/1B6/8/2Q5/8/8 w - - 0 1";
// Mate in three, the only key the king's step Kd7 with a discovered check.
inline constexpr const char* MATE_IN_THREE = "8/8/R2K1k2/6r1/7R/Q7/8/8 w - - 0 1";
// Mate in three whose key is quiet: level 0 never finds it.
inline constexpr const char* QUIET_KEY = "R7/2P3K1/6P1/8/8/8/8/6k1 w - - 0 1";
// Bb6 stalemates; no other move mates in three.
inline constexpr const char* STALEMATE = "k7/2K5/8/8/3B4/8/8/8 w - - 0 1";
// White has no check to give: level 0's list stays empty.
inline constexpr const char* NO_CHECKS = "7k/8/8/8/8/8/P7/K7 w - - 0 1";
}  // namespace twin_nodes

// The twin a test compares a cell with; nothing for a cell it leaves out.
using TTwinOf = std::optional<TForcedMateCell> (*)(TForcedMateCell);

// Without the register probe against with it.
std::optional<TForcedMateCell> RegisterProbeTwinOf(TForcedMateCell cell);
// Without the queen-move cap against with it (the heuristics fallback has
// no capped form).
std::optional<TForcedMateCell> QueenMoveCapTwinOf(TForcedMateCell cell);
// The depth-9 form against the depth-11 form, and the fallback's two forms.
std::optional<TForcedMateCell> DeepLevelsFormTwinOf(TForcedMateCell cell);
// The depth-9 form against the quicker-mate form.
std::optional<TForcedMateCell> QuickerMateFormTwinOf(TForcedMateCell cell);

// Every cell that twinOf pairs (expectedPairs of them) answers each node as
// its twin does, leaves the same temporary register, and gives the thread's
// level back. The node runs under the forced-mate heuristic in the cell's
// mode with the heuristics fallback on; quickerMateDepth is the problem's
// (negative: unset).
void ExpectTwinsAlike(TTwinOf twinOf, std::initializer_list<TTwinNode> nodes, int16_t quickerMateDepth,
                      size_t expectedPairs);

// The grid cells of one level in the given verification modes, in the
// table's order.
std::vector<TForcedMateCellEntry> ForcedMateCellsOfLevelInModes(int level, std::initializer_list<int> modes);

// A level's shared list handed to the node as a level worker hands it over:
// the moves given ("h1h8"), or every legal move when none is given, taken
// from the front by the node.
struct TSharedListHandOver {
  TSharedListHandOver(TChessboard& node, std::initializer_list<const char*> moves);
  TSharedListHandOver(const TSharedListHandOver&) = delete;
  TSharedListHandOver& operator=(const TSharedListHandOver&) = delete;
  TSharedMoveList m_Shared;
};

// The blocks of cells whose shared steps the level tests run through
// together, in the table's order, the lower level first.
// The 72 cells of level 2, then the 48 of level 3 in the modes NO and PARTIALLY.
std::vector<TForcedMateCellEntry> LevelTwoAndUnverifiedLevelThreeCells();
// The 24 verified cells of level 3, then the 72 of level 4.
std::vector<TForcedMateCellEntry> VerifiedLevelThreeAndLevelFourCells();
// The 72 cells of level 5, then the 48 of level 6 in the modes NO and PARTIALLY.
std::vector<TForcedMateCellEntry> LevelFiveAndUnverifiedLevelSixCells();
// The 24 verified cells of level 6, then the 72 of level 7.
std::vector<TForcedMateCellEntry> VerifiedLevelSixAndLevelSevenCells();

// A node that meets the stored position: a rook wins a black pawn on a2 and
// goes back while the king steps aside and back, so four plies down the
// position is the root's but for the pawn and the node matches; two plies
// further (bOn) the node's grandparent does. rootPliesSeen and pliesSeen
// are what the node reads (-1: its own); list is the list the case expects,
// in the test's own terms.
struct TStoredPositionCase {
  const char* name;
  uint16_t rootPlies;
  bool bOn;
  int16_t rootPliesSeen, pliesSeen;
  int list;
};
// The root of the low levels' cases: Rxa2 wins the black pawn and the rook
// goes back by the default trip.
inline constexpr const char* STORED_POSITION_ROOT = "7k/8/6K1/8/8/1P1B4/p7/R7 w - - 0 1";
// The node of the case, played from the root, with the move counts it reads.
// The moves: the rook's trip (by default the rook on a1 takes on a2 and goes
// back while the king on h8 steps to g8 and back), and the two plies on (by
// default Kh6 Kg8).
TChessboard& PlayToStoredPosition(TChessboard& root, const TStoredPositionCase& c,
                                  std::initializer_list<const char*> rookTrip = {"a1a2", "h8g8", "a2a1", "g8h8"},
                                  std::initializer_list<const char*> on = {"g6h6", "h8g8"});

// The length of the list a node of the case should build, in the builder
// form of the cell's mode; bRepetition: the node's capture-cycle flag.
using TStoredPositionListLength = uint8_t (*)(TChessboard& node, const TForcedMateCell& cell, int list,
                                              bool bRepetition);
// Sets the root of a case's problem up for the cell before the moves.
using TStoredPositionRootSetUp = void (*)(TSearchProblem& problem, const TForcedMateCell& cell);
// Each case through every silent quicker-mate cell of the level, in a
// problem of its own on STORED_POSITION_ROOT (by default set up with the
// quicker-mate depth 0, so that no probe settles the node first): the node's
// move count at its plies shows the list it built, of the length given.
void ExpectStoredPositionChoosesTheList(int level, std::initializer_list<TStoredPositionCase> cases,
                                        TStoredPositionListLength length, TStoredPositionRootSetUp setUp = nullptr);

// Whether levels ran while it lives: the spawner has the display forget each
// worker's current line when the worker's level ends, even a worker that
// searched nothing.
class TForgottenWorkerLines {
 public:
  TForgottenWorkerLines();
  ~TForgottenWorkerLines();
  TForgottenWorkerLines(const TForgottenWorkerLines&) = delete;
  TForgottenWorkerLines& operator=(const TForgottenWorkerLines&) = delete;
  // The lines forgotten so far: one for each worker of each level that ended.
  static int Count();
};

// A node some plies below a search root of rootPlies, in its slot of the
// thread's ply stack, in a pass with the forced-mate heuristic, four pass
// threads and two multithreading levels: where a node may spread its list.
// The search data's mode and level are the cell's; the logging cells write
// no file.
struct TSpreadingNode {
  TSpreadingNode(const char* fen, const TForcedMateCell& cell, uint16_t plies, uint16_t rootPlies);
  TSearchData& Data() { return *m_Problem.Root().m_pSearchData; }

  TCellProblem m_Problem;
  TChessboard& m_Node;
};

// After a capture cycle a reply that the level's quicker-mate cells do not
// mate is searched again at level 3, which finds the quiet move the mate
// needs; the same node reached without the cycle is no mate, and each search
// gives the thread's level back. Every quicker-mate cell of the level, run
// in its own mode.
void ExpectFailedReplyRetriedAtLevelThreeAfterACaptureCycle(int level);
