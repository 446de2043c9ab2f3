// The root of a search: the start position made ready, the one-thread
// solving driver and the steps it shares with the pass threads, the quick
// pass, the preparation of the first moves, the forced-mate root search, the
// known-results test of a first move and the online tablebase query of a
// root position.
 public:

// The start position

// Prepares the position on which a search of `plies` starts (a mate task
// when odd, a mate-defence task when even): plies left and at the root, the
// derived members rebuilt from the squares (validated with bValidate), then
// the problem's progress and search counters zeroed and its material counts
// taken from countSource (this position when null). Throws ChessException for
// an illegal position, or when the side not to move stands in check; the
// problem is then unchanged.
void InitSearchAtStartPosition(uint16_t plies, bool bValidate, const TChessboard* countSource);

// Solving a start position in one thread (template body:
// search/root/solve_position.h)

// How a call of the one-thread driver runs.
struct TSolvePositionOptions {
  // The problem's own run: it may refuse at once when many keys are known,
  // and ask for another thread count.
  bool bMainRun = false;
  bool bClearRegister = false;  // the temporary register emptied first, where the settings allow
  bool bPrepareOnly = false;    // the first moves and the special heuristics prepared, nothing searched
  bool bReportEnd = false;      // the progress callback told when the passes end
  // The final pass left out unless an edge heuristic is in force.
  bool bStopWhenUnrelaxed = false;
  // The pass kind the loop starts with: the quick pass, the passes under the
  // special heuristics or the final pass.
  uint8_t nPassKind = HEURISTICS_PASS;
  // The loop starts with nPassKind even when the register holds an earlier
  // run's results, which otherwise a quick pass tries first: for a search
  // the final pass answers at once from those results.
  bool bNoKnownResultsPass = false;
  // The clock of the relaxation in time; null: the system's.
  const TClock* pClock = nullptr;
  // The passes judge this first move alone (a move the position does not
  // have leaves nothing to judge); null: every first move.
  const TMove* pOnlyFirstMove = nullptr;
};

// Solves the position in the calling thread (bLog: with the search log):
// every first move that forces mate within plies goes to keyMoves. Returns
// DRIVER_KEY_FOUND when a key ended the run, DRIVER_DONE when the passes
// ended, DRIVER_QUICK_REFUSAL, DRIVER_PREPARED_ONLY as asked,
// DRIVER_NOTHING_TO_REPORT when the problem requires special heuristics the
// selection did not choose, ThreadRequest(n) when the position wants n
// threads.
template <int bLog>
int8_t SolveProblemPosition(uint16_t plies, TMoveList* keyMoves, const TSolvePositionOptions& options);

// The list and the per-move results of the driver's passes (defined in
// search/root/solve_position.h).
struct TRootMoves;
// What the driver does after a look at the solving state.
enum class TRootControl : uint8_t { Search, EndPass };

// Steps of the driver that the pass threads share

// The start of a run: the temporary register sized, the root's plies, pass
// kind and global-register flag set, the problem running in one thread.
void StartRootRun(uint16_t plies, uint8_t nPassKind);
// What the problem's temporary register holds when a run starts.
enum class TRegisterAtStart : uint8_t {
  Emptied,       // emptied for the run by ClearRegisterOnStartSolving
  Empty,         // nothing yet: a fresh run
  HoldsRecords,  // results of an earlier run, or of a register file
};
// Empties the problem's temporary register when solving starts, unless a
// register file is pinned to the problem or the run without heuristics of a
// brute-force solve keeps what its pre-run stored; tells what the register
// holds then.
TRegisterAtStart ClearTempRegisterOnStartSolving(bool bClearRegister);
// Whether the run first settles the first moves it can from what is known
// (the quick pass of one thread, the known-results step before the pass
// threads start): only when the register holds an earlier run's results,
// since on an empty one these find nothing the passes would not, at the
// cost of a shallow search of every first move. KnownResultsOnEmptyRegister
// brings back the rule of every register not emptied for the run (and of
// the mate search from a shown position).
bool SettlesFromKnownResultsFirst(TRegisterAtStart registerAtStart) const;
// The global-register flag of the root position, by the test of the given
// form (by default the one the thread's deepening state asks for).
void UpdateRootGlobalRegisterFlag(TRegisterTestVariant variant);
void UpdateRootGlobalRegisterFlag() { UpdateRootGlobalRegisterFlag(GlobalRegisterTestVariant()); }
// White's first moves: checking moves with 1 ply, else all moves or evasions.
uint8_t GenerateRootMoves(TMove* moves) const;
// A stop, pause or redirect of the problem meant for this thread, seen
// before the first move at index; a redirect reorders the moves and sets
// index to the next one to examine.
TRootControl ControlRootMoveLoop(TRootMoves& root, int& index);
// A run for every key of the problem's own search goes straight to the
// final pass: the quick pass and the passes under special heuristics decide
// only keys, and at most a few first moves, while every other first move
// waits for the final pass anyway. So does a run for the first key of a
// problem shorter than FirstKeyEarlyPassesFromMoves moves, and it ends at
// its first proven key: below that length the early passes cost more than
// the keys they find sooner. Not for the window's searches of a shown
// position or of Black's defence, nor when the final pass does not run or
// the setting EarlyPassesForEveryKey asks for the early passes of a run for
// every key.
bool StartsWithFinalPass() const;
// The special heuristics the root preparation chose for the passes a run
// left out (m_bLeftOut), or none left out.
struct TSkippedHeuristics {
  bool m_bLeftOut = false;
  TSpecialHeuristics m_Word = 0;
  uint32_t m_nParams = 0;
};
// Leaves the special heuristics and enters the final pass, whose progress is
// then the whole run's; what was chosen comes back.
TSkippedHeuristics EnterFinalPassAtOnce();
// The problem's heuristics snapshot for a key found at this root: with the
// position's heuristics, or those chosen for the passes left out, as a key
// found in an early pass records them.
void UpdateHeuristicsSnapshotOfKey(const TSkippedHeuristics& skipped);
// Adds a key found at the root and reports it; true when the run ends there
// (solution mode, or as many keys as the problem's stop option wants).
bool RecordRootKey(const TMove& key, TMoveList* keyMoves);
bool HasEnoughKeysToStop(size_t count) const;
// Records the key in the problem's list of the run and tells the problem's
// callback; a key the list holds already is neither.
void ReportRootKey(const TMove& key);
// On the position after a first move: under SH_SEASNAKE the key-figure and
// forced-mate heuristics go off and the move must be in the problem's move
// set.
bool PassesSeaSnakeRootTest(const TMove& move);
// SH_ONECOLORPLAYPOSSIBLE: below the search root (or in the auxiliary mate
// search), a lone black bishop that can be spared becomes Black's right to
// pass on its squares; true when the position was reduced. Used by the
// driver and by the black node.
bool TryBishopPassReduction();

// The quick pass

// The quick pass, on the position after a first move (Black to move): 1 when
// every legal reply is known or quickly shown to be mated (or Black is
// checkmated), 0 for a stalemate, -1 when undecided, -2 when the thread was
// stopped.
int8_t JudgeFirstMoveInQuickPass();

// Preparation of the root's first moves

// The first moves of a root position: draw and tablebase tests, the
// selection of the special heuristics, scoring and filtering. Returns the
// new count; keys proved on the way stand at the front of the list, their
// number in nKeys.
uint8_t PrepareRootMoveList(uint8_t count, TMove* moves, uint8_t& nKeys);
// The passes the run expects, the whole of its progress: the first pass
// under the chosen heuristics, the relaxation steps that bring no new
// setting (a new setting counts itself when it is tried) and the final pass
// when it runs. The aux mate search shows the progress of the depth it
// searches, so its share done starts again with each depth.
void StartProgressOfPasses();
// SH_SEASNAKE at the root, with the record's two pendulum squares set and
// the position's pattern not yet in the board-pattern cache: the squares the
// white king may use (unguarded by Black and usable) are stored there with
// the record's squares, and the sole-guard map replaces the problem's. A
// record typed by hand first gets its white figures classified: the map and
// the blocked-figure list of the search data come from that.
void PrepareSeaSnakeAtRoot();
// A square of the sea-snake pattern the white king may use: none of White's
// other figures stands on it.
bool IsSeaSnakeSquareUsable(int file, int rank) const;

// The forced-mate root search of a first move (search/forced_mate/)

// SH_FINDFORCEDMATE: the root search of the first move that
// m_nCurrentRootMove names; nonzero when the move forces mate.
template <int bLogMoves>
int8_t RunFindForcedMateRoot();
// The forced-mate root search of one level: on the board of a search thread
// whose m_nCurrentRootMove names the first move, with the start argument
// 0x7fff; true when mate after that move is proved. depth: 9 or 11 without a
// quicker-mate depth, 0x7fff with one.
template <int FFMLevel, int VerifyHeuristics, int bLogMoves, int depth>
bool FindForcedMateRoot(uint16_t nMoves);

// The known-results test of a first move

// On the position after a white first move (Black to move): 1 when every
// legal black reply is known to be mated within the plies left - 1 (or
// Black is checkmated), 0 when a reply is known not to be mated (or Black is
// stalemated, or a reply rules the position out for White), 255 when the
// known results do not decide. Known: the temporary register, a mate in one,
// the precalculated data and the registers' mating-move probe.
uint8_t TestBlackRepliesByKnownResults();
// The same within depth plies (0: the plies left - 1), with a mate test of
// at most three plies in place of the mate in one (run only when depth > 2)
// and without the registers' mating-move probe.
uint8_t TestBlackRepliesByKnownResultsToDepth(uint16_t depth);
// The same from the stores alone (the temporary register and the
// precalculated data), without any mate test.
uint8_t DoAllBlackMovesReachKnownMate();
// TestBlackRepliesByKnownResults asked only whether it answers 1: it ends at
// the first reply that is not known to be mated.
bool IsEveryBlackReplyKnownMated();

// The online tablebase queries of a position (online/)

// Starts the online tablebase query of the position in a thread of its own:
// 0 when queries are off or the position has more than five figures besides
// the kings, 255 when no query slot or thread could be had, 1 when started.
// The wait for a query in flight runs on the clock.
uint8_t StartOnlineTablebaseQueryThread(TTablebaseAnswerCallback callback, const TClock& clock) const;
// The search's query of the position, made on the calling thread: 0 when
// queries are off, the position has more than seven men, or the query was
// made (whatever its answer: the caller reads the cache); 255 when another
// query stayed in flight for 1.5 s.
uint8_t QueryLichessForPosition() const;
uint8_t QueryLichessForPosition(const TClock& clock) const;

 private:
// Steps of the one-thread driver

// How a pass over the first moves ended.
enum class TPassOutcome : uint8_t { Done, KeyEndsRun, Stopped };
// At the search root: scores or prepares the first moves, takes the keys the
// preparation proved and chooses the final pass for a run without special
// heuristics. ROOT_PREPARED to go on, else the driver's result.
int PrepareRootMoves(TRootMoves& root, TMoveList* keyMoves, const TSolvePositionOptions& options);
// Before the final pass: relaxes the special heuristics one step (the passes
// with special heuristics then go on) or, when nothing is left to relax,
// drops them, so that the final pass is exact.
void RelaxOrDropSpecialHeuristics(TMoveList* keyMoves);
// One pass over the first moves still open; open counts those left open.
template <int bLog>
TPassOutcome RunRootPass(TRootMoves& root, TMoveList* keyMoves, int& open, bool bAtRoot,
                         const TSkippedHeuristics& skipped);
// The result byte of one first move in the current pass.
template <int bLog>
int8_t JudgeRootMove(TMove& move, int index);
// Sizes the temporary register for the problem's stipulation.
void SizeTempRegisterForProblem();
// Carries out the redirect ControlRootMoveLoop confirmed: reorders the first
// moves and sets index to the next one to examine.
void ApplyRedirect(TRootMoves& root, int& index);
