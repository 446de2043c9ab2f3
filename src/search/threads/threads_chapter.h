// The search in many threads: the plain multithreading levels of the white
// node, the forced-mate search with its levels, the pass driver's root
// steps, the worker ids of the levels and the stop a thread claims when it
// mates, and what a thread shows of its search: the current line and the
// search log.
 public:

// Plain multithreading levels of the white-to-move node (template body:
// search/threads/levels.h)

// Called with a complete candidate list: when the node's depth and the run
// call for a plain level, the level searches the list and its result is
// returned; 128 leaves the list to the node's own move loop. A level
// worker's failure is thrown on here.
template <int nBlackNodeKind, int bLogMoves>
int8_t HandOffToLevelWorkers(uint8_t count, TMove* moves, bool bProbeTempReg, uint8_t rootListModeAtEntry);
// Spreads the candidate moves of a white node over the workers of a level,
// each running the white node on its own copy; the level's result, or 128
// when the level could not be set up (the node then searches the moves
// itself). bUseWorkerIdPool numbers the workers from the problem's pool.
template <int nBlackNodeKind, int bLogMoves>
int8_t RunFindMateMultithreadingLevel(uint8_t count, const TMove* moves, bool bProbeTempReg, bool bUseWorkerIdPool);

// The forced-mate search and its multithreading levels (template bodies:
// search/forced_mate/)

// The forced-mate search of one cell of the forced-mate family: nMoves
// above 0x3fff searches without a forced-mate depth limit.
template <TForcedMateCell Cell>
int8_t FindForcedMate(uint16_t nMoves);
// Spreads the moves of a forced-mate node over the workers of a level, each
// running the same forced-mate search; the level's result, or 128 when the
// level could not be set up or its search cannot run (the node then searches
// the moves itself).
template <TForcedMateCell Cell>
int8_t RunFindMateMultithreadingLevelFFM(uint8_t count, const TMove* moves, int16_t nMoves);
// The forced-mate search's last quick probe (run without special
// heuristics): a white rook or queen move onto a file or rank beside the
// black king after which every black reply is mated within nine plies, or
// which mates at once. The position is left as it was.
bool TryWhiteLineMovesBesideBlackKing();
// How much stands between the black king and the square, walking like the
// king toward it (a pawn counts twice); 0 within two squares of the king.
uint8_t GetBlackKingLineObstruction(int file, int rank) const;
// The square lies on a file or rank at most one from the black king's and
// near it, or with the line to the king almost free.
bool IsGuardSquareNearBlackKing(int file, int rank) const;

// The pass driver's root steps

// The first moves that give check or threaten mate (in one, or after a
// Black pass): each is made in the child slot.
uint8_t CountForcingRootMoves(uint8_t count, TMove* moves);
// HasBlackOfficerEscapingQuickMate, the officers' moves tested side by side
// on the threads the root preparation may use (m_nPreparationThreads), each
// thread on a copy of its own over the shared register: the first escape
// gives the others up.
bool HasBlackOfficerEscapingQuickMateOnThreads();

// Worker ids of the multithreading levels

// The first worker id of the level spawned from this position, for a level
// of threadsPerLevel workers (0 or less: the default radix), or
// WORKER_IDS_EXHAUSTED when that level's ids would not fit 16 bits.
int32_t GetNextLevelFirstWorkerId(int16_t threadsPerLevel) const;
// The first id above every range the pass threads and the multithreading
// levels of this position's run can use.
int32_t GetEndOfLevelWorkerIds() const;
// Whether an owner id names a worker of the level spawned from this position.
bool IsWorkerOfNextLevel(int16_t id) const;

// The stop a thread claims in its own name when it mates

// Stops the problem in the name of this thread's worker id (the thread found
// a mate); false when the problem is already stopped for all or for this id,
// or when the scheduler cancelled the thread while it waited.
bool TryStopProblemAsWinner();
// When this thread's search stopped the problem in its own name
// (m_bWonStop), the problem runs again, unless it is stopped for every
// thread meanwhile; the flag is cleared.
void GiveBackWonStop();

// The current search line (search/current_line.h)

// The console progress line of the position: pass, special heuristics and
// register counts, the moves from the root, the progress and the positions
// searched; ends in blanks and a carriage return. Writes at most
// PROGRESS_LINE_SIZE characters.
void FormatConsoleProgressLine(char* buffer) const;
// Refills g_vecCurrentLineEntries with the line above the position; returns
// the SH word when the position is its own root without a parent, else 0.
uint32_t BuildCurrentLineEntries() const;

// The search log of the thread (search/current_line.h). Each writes only
// while the thread's log is on, no iterative-deepening probe runs and the log
// is not suppressed, and nothing below depth 600.

// One move line: with bMade the position's own last move, else the given
// move, which was not made as a full ply. Opens the thread's file if needed.
void LogSearchMove(const TMove& move, bool bMade);
// A text line at the depth of the position, into a file already open.
void LogSearchText(const char* text);
// The result line of the position's search (a node result), into a file
// already open.
void LogSearchResult(int8_t result);
