// The probes of the search: short searches that settle a position before the
// full search does, or in its place. The iterative-deepening probes and the
// quicker-mate probe, the queen-pin quick test, the exact shallow mate
// searches with their own move loops (the shortcut searches, the mate in N
// moves, the mate within three plies), the mate within five plies, and the
// mates known without a search.
 public:

// The queen-against-rook search (queen_endings/queen_rook_search.cpp): can
// White, within n moves, mate or win a black rook keeping its queen? Only
// forcing white moves are followed (checks, mate threats, rook captures keeping
// the queen). A stop, pause or redirect meant for the thread answers false.

// White to move: the inner node and the root node, which writes the move it
// found into the search data's m_RookWinMove.
bool CanWhiteWinBlackRookKeepingQueen(uint16_t n);
bool FindWhiteWinOfBlackRookKeepingQueen(uint16_t n);
// Black to move: every reply is answered by the inner node with n - 1.
bool CanWhiteWinBlackRookAfterEveryBlackReply(uint16_t n);
// Depths 1 to limit: the first at which the root node succeeds, its move in
// out; 0 (out unchanged) when none does.
uint16_t FindBlackRookWinByDeepening(TMove& out, uint16_t limit);
// Black to move: 255 when a reply is refused or strong; else the number of
// legal replies, sorted stably with Black's most dangerous replies first.
uint8_t ScoreAndSortBlackReplies(uint8_t count, TMove* moves);
// After a black reply: it stops White's queen plan outright (a king kept on
// the edge leaving it, a safe new queen, a check White cannot simply meet,
// White's queen lost, a lone black major figure far from the kings out of
// reach, or a repetition within the current search).
bool IsStrongBlackReply();
// The same for the pattern win searches: the black king's way to the edge is
// not scored, and a reply by the key square's guard pawn is strong
// unless White then mates in one.
uint8_t ScoreAndSortBlackReplies2(uint8_t count, TMove* moves);
bool IsStrongBlackReply2();

// The pattern win searches (queen_endings/pattern_wins.cpp). White to move.

// Within the given levels of moves White wins by force, a white move winning
// at once when it leaves Black helpless or is a decisive key-square move.
// The second twin judges Black's replies by ScoreAndSortBlackReplies2 and
// IsStrongBlackReply2. False when the search data's pattern key square is negative
// or a stop, pause or redirect is meant for the thread.
bool CanWhiteForceWinByPatterns(uint16_t levels);
bool CanWhiteForceWinByPatterns2(uint16_t levels);
// The pattern-win depth searches of the queen-against-rook endings: the
// first number of white moves (1 to 7, the short form 1 to 4) within which
// White forces a pattern win, its first move written to move; 0 (move
// untouched) when none or the key square is negative. The guard-pawn form
// counts a reply by the key square's guard pawn as strong.
uint16_t FindPatternWinDepth(TMove& move);
uint16_t FindPatternWinDepthGuardPawnRule(TMove& move);
uint16_t FindPatternWinDepthShort(TMove& move);
// One depth of them; on success the first move goes to the search data's
// m_mvPatternWin. The extended form answers a queen-against-rook tempo move
// two moves deeper.
bool CanWhiteForcePatternWin(int n);
bool CanWhiteForcePatternWinGuardPawnRule(int n);
bool CanWhiteForcePatternWinExtended(int n);
// A plain mate in two: the mating first move goes to the search data's key
// move. The answer, mate or not, is stored in the temporary register for
// three plies under its store gate.
bool HasWhiteMateInTwoStored();

// The single-queen mate search (queen_endings/single_queen_mate.cpp) of
// SH_SINGLEQUEENMATE: White's queen moves ordered toward a target square or a
// corner, Black restricted to king moves (and pawn moves in corner mode). The
// nodes answer RESULT_MATE, RESULT_NO_MATE or RESULT_DOUBTFUL.
int8_t SearchQueenMateWhiteToMove();
int8_t SearchQueenMateBlackToMove();
// The root of the single-queen mate mode: the white node's rules at the
// thread's root, over its share of the first moves (move i for the pass
// thread i modulo the root workers). Every first move proved mating goes
// once to m_vecFoundMoves; RESULT_MATE when the list holds one (with a
// single solution asked, at the first). Nothing is stored in the register.
int8_t FindSingleQueenMate();
// Scores and sorts White's moves toward the target (or the chosen corner);
// true when the black king stands on the target and White mates in one.
bool OrderWhiteMovesForQueenMate(uint8_t count, TMove* moves, uint8_t target);
// Keeps Black's king moves (and pawn moves in corner mode) sorted away from
// the target first; -1 when Black escapes (a move White cannot win after, a
// repetition, another figure moving, or White without its lone queen).
int FilterBlackMovesForQueenMate(uint8_t count, TMove* moves, uint8_t target);
// Every black pawn has its square below occupied and, from the third rank
// up, no white pawn diagonally below it.
bool AreBlackPawnsFrozen() const;

// The forced-mate probe with a dynamic blocked-figure list: whiteMoves
// white moves over the moves the node analysis keeps (SH_KEYSQUARE settles
// it without a move). The top level (top non-zero) first asks for a mate in
// one, searches with SH_ASSERTBLACKKINGSURROUNDED, restores the position and
// answers, after a mate, whether the node analysis added squares to the
// list; the inner level answers 1 for a mate.
uint8_t ProbeForcedMateWithDynamicDLFU(int16_t whiteMoves, uint8_t top);

// The iterative-deepening probes (the loop: search/probes/deepening/deepening_probes.h)

// White to move: true as soon as the white node mates with a horizon of 1,
// 3, 5 ... plies, at most the plies the name gives and at most the plies
// left. Afterwards the position, the problem's searched-position count and
// the probe state of the search data are as before, except that a node may
// have set m_bProbeExtraMovesUsed.
bool FindMateByIterativeDeepeningUpTo3Plies();
bool FindMateByIterativeDeepeningUpTo5Plies();
bool FindMateByIterativeDeepeningUpTo7Plies();
bool FindMateByIterativeDeepeningUpTo9Plies();
bool FindMateByIterativeDeepeningUpTo9PliesB();
bool FindMateByIterativeDeepeningUpTo11Plies();
bool FindMateByIterativeDeepeningUpTo13Plies();
bool FindMateByIterativeDeepeningUpTo15Plies();
bool FindMateByIterativeDeepeningUpTo17Plies();
bool FindMateByIterativeDeepeningUpTo19Plies();
// White to move: one try of the white node at min(plies left, 9) plies
// finds a mate.
bool FindMateBySingleTryUpTo9Plies();

bool FindMateByIterativeDeepeningUpToPliesLeft();
// The same up to a bound known only at run time (and at most the plies left).
bool FindMateByIterativeDeepeningUpTo(uint16_t plies);
// The probe behind the forms above, up to N plies (N = 0x7fff: all plies
// left), with the white node of nBlackNodeKind: NODE_KIND_SOLVING, or
// NODE_KIND_DEFENCE_PROOF inside Black's-defence analysis (N = 3, 5 ... 17).
template <int nBlackNodeKind, uint16_t N>
bool FindMateByIterativeDeepening();
// The loop of every probe with horizons first, first + 2 ... count (first:
// 1, or count for a single try): tryAt(position) runs one try on this
// position with its plies left set to the horizon and answers like the white
// node (above 0: mate). nBlackNodeKind: the node kind of the queen-pin quick
// test the loop may run.
template <int nBlackNodeKind = NODE_KIND_SOLVING, class TTry>
bool RunDeepeningTries(uint16_t count, TTry&& tryAt, uint16_t first = 1);

// The quicker-mate probe

// White to move: a mate much shorter than the plies left, by the probe loop
// with a bound from the problem's quicker-mate depth or else from the plies,
// the special heuristics and the material; then a few endgame patterns.
bool LookForQuickerMate();
// Its twin for the black nodes of Black's-defence analysis (nBlackNodeKind
// NODE_KIND_DEFENCE_REPORT or NODE_KIND_DEFENCE_PROOF): the probe loop with
// the white node of the kind, the bound two plies short of the horizon while
// the problem's quicker-mate switch is clear (every ply left below two), and
// no endgame patterns after it. The probe's own nodes count in neither of
// the problem's counters.
template <int nBlackNodeKind>
bool LookForQuickerMateInBlackNode();
// The bound of the quicker-mate probe, called with the probe nesting already
// raised; -1 when the probe gives up at once.
int16_t ComputeQuickerMateBound();

// The queen-pin quick test

// White to move, 21 plies or more: the white queen pins a black rook beside
// the black king on a diagonal and a threat search proves the mate; the key
// move goes to pKeyMove when given. The position is left as it was, except
// for the key-square mark (F_ROOT_PREPARATION_MARK) it may set.
// nBlackNodeKind: NODE_KIND_SOLVING, or NODE_KIND_DEFENCE_PROOF inside
// Black's-defence analysis.
template <int nBlackNodeKind = NODE_KIND_SOLVING>
bool QuickTestQueenPinsRookBesideBlackKing(TMove* pKeyMove);
// The geometry of the queen-pin quick test: queen and black king on one
// diagonal, not adjacent, only black rooks between, the nearest beside the king.
bool IsQueenPinningRookBesideBlackKing() const;

// Exact shallow mate searches with their own move loops

// White to move: White forces mate within min(plies left, K) plies, K = 5 or
// 7, trying every legal move; results are read from and stored into the
// temporary register under K plies.
bool FindMateWithShortcutBelow5Plies();
bool FindMateWithShortcutBelow7Plies();
// The seven-ply shortcut search in its steps, for a test that shares its
// white moves among threads (seven plies left or more): the register's
// verdict on the position, if it has one; the verdict after one white move,
// played in the child slot; and the record of the search's verdict, as
// StoreShortMateResult keeps it.
enum class TShortMateStep : uint8_t { NotPlayed, Mate, NoMate, Inconclusive };
std::optional<bool> KnownShortcutMateBelow7Plies();
TShortMateStep JudgeShortcutMoveBelow7Plies(const TMove& move);
void StoreShortcutMateBelow7Plies(bool bMate, uint32_t refusalsBefore);
// The screened short mate probes (shallow_mates/shortcut_searches.cpp), scoring terms
// that answer quickly rather than exactly: Black's replies are first thinned
// by the reduced screening, and the answers are shared through the temporary
// register under 5 and 7 plies.

// White to move: White mates within five plies (a white move, each kept black
// reply mated within three plies); below five plies the capped three-ply test.
bool HasScreenedMateWithinFivePlies();
// White to move: the same over seven plies, each kept reply answered by the
// five-ply probe; below seven plies the five-ply probe.
bool HasScreenedMateWithinSevenPlies();
// Black to move: after every legal reply White mates in one, within three
// plies or by the five-ply probe; true also when Black has no legal reply.
bool DoesEveryBlackReplyAllowQuickMate();

// Black to move: White, given a free move by a Black pass, mates within the
// shortcut search below 7 plies. False while Black is in check (no pass).
bool HasWhiteMateAfterBlackPass();
// White to move: White forces mate in nMoves moves (2 nMoves - 1 plies),
// whatever the plies left beyond that; nMoves 1 to 4. Stores only mates
// (shallow_mates/mate_in_n.cpp).
bool FindMateInNMoves(uint16_t nMoves);
// White to move: White forces mate in start moves (2 start - 1 plies, at
// most the plies left), on this thread alone: the verified candidate lists of
// levels 3 to 5, the screening with verified heuristics, a rescue by the
// white node for replies that leave Black's officers immobile; stops, pauses
// and redirects of the problem honoured at every move. Stores only mates.
// The caller sets and restores the forced-mate level around the call
// (shallow_mates/mate_in_n.cpp).
bool FindForcedMateSingleThreaded(uint16_t start);

// The mate within three plies

// White to move with 2 or 3 plies left: White mates at once, or has a move
// after which every legal black reply allows a mate in one (a move that
// stalemates does not count). Deep in long searches the answer is read from
// and stored into the temporary register under 3 plies.
bool HasMateWithinThreePlies();
// White to move: mate within min(plies left, 3) plies: the mate in one with
// 1 ply left, else the three-ply test, on a copy cut to 3 plies (in the child
// slot, the position's parent as parent) when more plies are left.
bool HasMateWithinThreePliesCapped();
// The short mate tests of the material rules (TestMatePossibleByMaterial),
// White to move, reading and storing no register: the mate in one, and a
// white move after which every legal reply (the pass too, while Black may
// pass) allows a mate in one, a move that stalemates not counting.
bool HasWhiteMateInOneForGlobalRegister();
bool HasMateWithinThreePliesForGlobalRegister();
// The temporary register may be read for a shallow test of this position:
// a search that uses the register and 3 plies left, or a probe that grants
// extra moves.
bool MayReadTempRegisterInShallowTest() const;

// The short mate searches with the temporary register

// The register protocol they share. The probe reads the register's own
// table (never the sub-registers of doubtful results) under the probe gate
// (MayReadTempRegisterInShallowTest) and the key gate and pass marker of
// LookupInTempRegister, for min(plies left, depth) plies: REGISTER_MATE,
// REGISTER_NO_MATE or REGISTER_UNKNOWN. The store goes through
// StoreInTempRegister's gate, unless a move maker refused a legal move under
// a special heuristic since m_nHeuristicRefusals read refusalsBefore: such
// an answer holds under the heuristic only and is counted, not stored. A
// board without an empty square for the pass marker is neither read nor
// written.
uint8_t ProbeShortSearchRegister(uint16_t depth);
void StoreShortSearchResult(uint16_t plies, bool bMate, uint32_t refusalsBefore);

// White to move: mate within three plies by a checking first move (a failure
// is not stored: quiet first moves were not tried). The second form takes
// its first moves as the five-ply search by forcing moves does: checks, the
// white king's steps to distance two and captures of the black king's guards.
bool HasMateWithinThreePlies2();
bool HasMateWithinThreePliesByChecksOrCaptures();
// White to move: a first move after which every black reply is met by a
// mate in one, or by a forcing second move (a check, or a safe capture of
// the figure Black just moved that threatens mate) after which Black is
// mated at once, has at most two replies each met by a mate in one, or
// (after the capture) has a king with at most one flight and every reply
// met by a mate in one. A mate is stored under 5 plies when a second move
// was needed, else under 3; a failure as no mate within 3 plies.
bool HasMateWithinFivePlies();
// The same with the first moves limited to checks, the white king's steps
// to distance two of the black king (kings at most three apart) and
// captures of the black king's guards; a failure is not stored.
bool HasMateWithinFivePliesByForcingMoves();
// HasMateWithinFivePlies without the probe; the mating first move is written
// to the search data's m_KeyMove.
bool FindMateMoveWithinFivePlies();
// The same with the second moves White's checks and every capture, a capture
// followed only when it lines up on the black king, a queen promotion only
// when the queen is safe; a quiet follow-up leaving many replies must mate
// after each of them.
bool FindMateMoveWithinFivePliesByChecksAndCaptures();
// White to move after a black move: White's safe captures of the figure
// that moved (en passant, a queen promotion on the eighth rank) after which
// White threatens mate in one, into out; their number. Nothing for a
// position without a last move.
uint8_t ListSafeCapturesOfLastMovedFigureWithThreat(TMove* out);

// The quick mate search before the screening

// White to move after a black reply the screening played: the fixed-depth
// search at depths 2, 4 ... up to a limit from the root's length, the plies
// left, a recent promotion or capture of an officer, a pawn race and the
// best-defence analysis; 0 (nothing found) where it is not worth running:
// near the root, with a mate in one, inside another probe, under the
// bishop-pass marker or with precalculated data for the material.
uint8_t TryQuickMateBeforeScreening();
// The deepening itself from depth start up to limit (cut to the largest
// even number not above the plies left): the first nonzero result of
// FindMateAtDepthWhiteToMove, else 0. Not inside an iterative-deepening
// probe; with bSkipAfterMateInOne not when White mates in one; a mate within
// three plies seen before depth 6 ends it with 0.
uint8_t FindQuickMateByDeepening(uint16_t start, uint16_t limit, bool bSkipAfterMateInOne);
// The depth limit TryQuickMateBeforeScreening gives the deepening.
uint16_t ComputeQuickMateDepthLimit() const;
// With at most one officer left on the board: one of the last nine moves of
// the line promoted or took a bishop or more.
bool HadRecentDecisiveEvent() const;

// Mate in three with a forcing second move

// White to move, two plies or more: a first move after which every black
// reply is met by a mate in one or by a forcing second move (a check, a
// capture lining up on the black king, a safe queen promotion; any move
// when White can take a checking figure) that mates, leaves at most two
// replies each met by a mate in one, or, without check, leaves every reply
// met by a mate in one, a mate in two by a check or pinning capture, or
// (when a checker can be taken) a mate within three plies. The first move
// goes to m_KeyMove; a mate is stored under 9 plies when a second move was
// needed, else 3, a failure as no mate within 3 plies (never probed first).
bool HasWhiteMateInThreeWithForcingSecondMove();
// White to move: the black figure that just gave a single check can be
// taken, by the king where Black does not guard it or by an unpinned figure.
bool CanWhiteCaptureCheckingFigure();

// The short mate search with move tree (shallow_mates/move_tree_search.cpp),
// deepened by the node analysis over 1, 3, 5 ... plies. White to move, within
// depth plies: RESULT_MATE with the first move in out and, with a tree, the
// lines that work appended to it; RESULT_NO_MATE; RESULT_DOUBTFUL when the
// register knows the position as no mate under the heuristics in force; or
// RESULT_UNPROVED_MATE without the screening of Black's replies, when a line
// rests on the knight-capture rule alone (out holds its first move too).
// bScreened also lets its mates be stored. The tree may be null.
int8_t FindMateWithMoveTree(uint16_t depth, TMove& out, bool bScreened, TMoveTreeNode* tree);
// Black to move: every legal reply is mated within depth plies (on trust
// too), or Black is checkmated.
bool FindMateWithMoveTreeBlackNode(uint16_t depth, bool bScreened, TMoveTreeNode* tree);
// Its result in the temporary register under the store gate: a mate in the
// register's table, anything else only in the sub-register of the position's
// heuristics, which the final pass does not read.
void StoreMoveTreeSearchResult(int8_t result);

// Mates known without a search

// Black to move: every black reply leads to a mate known from the temporary
// register, a mate in one or the precalculated data, within plies (0: the
// plies left - 1). 1 every reply mated (or Black checkmated), 0 a reply
// holds (or stalemate), -1 some reply stays open; the replies are asked in
// list order until the answer can no longer be 1.
int8_t AreAllBlackRepliesKnownMates(uint16_t plies);
// White to move: the first white move after which Black is checkmated or
// every reply is a known mate within plies - 2 (plies 0: the plies left);
// the null move (all zero) when none is found or the registers cannot be
// asked for this position.
void FindMatingMoveFromRegisters(TMove& out, uint16_t plies);
// White to move, before a search: the first white move that mates at once
// or after which every black reply is mated by what is known (the temporary
// register, a mate within three plies, the precalculated data) within the
// plies left - 2; the null move when none is found, and at once where the
// registers cannot be asked (a search that does not use the register, fewer
// than 3 plies left outside a probe with extra moves, squares that do not tell
// the whole position). The solving drivers ask it for each black reply of a
// first move in the quick pass.
void FindWhiteMoveWithKnownMate(TMove& out);
// The mate search from the displayed position: the white moves that lead to
// known mates when the temporary register knows this position as a mate.
// Without a list the first one; with a list every one. count receives their
// number and out the first (the null move when none).
void FindMatingMovesFromTemporaryRegister(TMove& out, TMoveList* pList, int& count);

// The black-queen check trial of the special-heuristics selection
// (search/probes/trials/queen_check_trial.cpp)

// Root position: 1 when SH_DONTLETBLACKQUEENCHECKTWICE should stay, 0 when
// Black is too weak for the queen's checks to matter or when a short trial
// search with the black king kept on the edge already mates.
uint8_t IsBlackQueenCheckHeuristicNeeded();
// The trial search on its own copy: White forces mate within the plies left,
// a repeated check by the black queen skipped where White need not fear it.
// It reads and writes the register the search data names for the trial.
bool SearchMateWithBlackQueenCheckLimit();

// The black king's safe route (search/probes/king_walks/black_king_route.cpp)

// The king steps from `from` to a square next to target over squares White
// does not attack (the king lifted), nearest candidates first, detours
// refused; the walk so far is pPath[0 .. depth - 1]. On success the path
// holds the walk and the target. The attack table (255: nothing known) and
// the result table (negative: not computed, 0: dead end, else steps) are the
// caller's. BLACK_KING_NO_ROUTE when none, or when the problem was stopped.
int8_t FindSafeBlackKingRoute(int depth, TSquare* pPath, int from, int target, uint8_t* pAttacks, int8_t* pResults);
// A fresh route search: its length, the route (from square first, length + 1
// squares) into pRoute when given; BLACK_KING_ROUTE_NONE when none.
uint8_t FindSafeBlackKingRouteFromSquare(int from, int target, TSquare* pRoute);
// The black bishop's distance map, breadth first from the frontier: how many
// bishop moves the bishop on `bishop` needs to reach each square over squares
// where White cannot win it (distances negative: not yet reached; the caller
// sets the start to 0). A square next to the white king is reached but not
// moved on from unless another black figure guards it. Empties the frontier.
void FillBlackBishopDistanceMap(int8_t* pDistances, TSquareList64& frontier, int bishop);

// The rook block of a black pawn (shallow_mates/pawn_block_mates.cpp).

// The white move (from, to) is legal and every reply of a black figure (not
// a pawn, not the one on `excluded`) is neither a capture nor a defence and
// is met by FindMatingWhiteMoveShallow.
bool DoesWhiteMoveLeaveMateAgainstEveryFigureReply(int from, int to, int excluded);
// White to move: a move after which every black reply is mated by the
// shallow tests (mate within three plies, else the seven-ply shortcut
// search), written to found; a stalemating move never counts.
bool FindMatingWhiteMoveShallow(TMove& found);

// King routes over a table of allowed squares (king_walks/king_routes.cpp)

// The shortest king walk from (fromFile, fromRank) to (toFile, toRank) over
// the table (KING_ROUTE_BARRED: never; KING_ROUTE_AFTER_PAWNS: once the route
// has passed every black pawn that guards the square; else open), written
// into pRoute (64 squares, the start first) from index lengthSoFar on. Its
// length counts both ends; KING_ROUTE_NONE when none within half the plies
// left, when the route would detour, or when the problem stops or redirects
// the thread. Of equal routes the first found in the step order toward the
// target wins. A step cache restricts the next steps of the squares it holds.
// Callers pass lengthSoFar 0 and bestLength KING_ROUTE_NONE.
uint8_t FindKingRoute(int fromFile, int fromRank, int toFile, int toRank, const int8_t* pTable, TSquare* pRoute,
                      uint8_t lengthSoFar, const TKingStepCache* pCache, uint8_t bestLength) const;
// The king-region part of a board-pattern entry for this white king: the
// squares it can walk to over the entry's placement values merged into the
// entry's region, each one's route toward target, and the corners the walk
// must not cut marked in the placement values
// (search/screening/board_pattern_cache.cpp).
void ComputeKingRegionEntry(TBoardPatternEntry& entry, TSquare target) const;
// The sea-snake pattern's placement table for the record (64 values) by the
// key-figure placement analysis, its king steps into steps; and the store of
// such a table with the record's squares in the problem's board-pattern
// cache, nothing without a problem (search/screening/board_pattern_cache.cpp).
void FillSeaSnakePlacementTable(uint8_t* pPlacement, TSeaSnakeRecord& record, TKingStepMap& steps);
void StoreSeaSnakePatternInCache(const uint8_t* pPlacement, const TSeaSnakeRecord& record, const TKingStepMap& steps);

// The sea-snake bind (sea_snake/sea_snake_bind.cpp): one family over the level
// L, 0 to 4, the level setting how deep the follow-up after a black move looks.

// Whether the white king may stand on (file, rank) while Black stays bound
// (1) or not (0), asked after White's pass when White is to move. The square
// must be free, hold the white king, a black pawn or the key figure on B. A
// square Black attacks is refused; with pPawnFlag given, *pPawnFlag tells
// whether it would pass once the unpinned, undefended black pawns guarding
// it were taken (the king takes them first). Otherwise the bind test.
template <int L>
uint8_t CanWhiteKingStandOnSeaSnakeSquare(int file, int rank, const TSeaSnakeRecord& record, TSquareSet* pFollowUps,
                                          uint8_t* pPawnFlag);
// Black to move (after White's pass when White is to move): with the white
// king put on the square, every black move but the key figure's (and the
// king's while it stands between two advanced white pawns; a pawn's only
// where it would pin a white figure) meets a mate in one or White's
// follow-up. A move of a figure of the search data's exemption set ends the
// test with true; a move the move maker judges hopeless for White escapes.
// The follow-ups add the white king's next squares to *pFollowUps. The
// position is restored.
template <int L>
bool DoAllBlackMovesLoseWithWhiteKingOn(int file, int rank, const TSeaSnakeRecord& record, TSquareSet* pFollowUps);
// The move played for the side to move (for Black, with White's standard
// reply: a pass, or the pawn beside the king taking a checking pawn): 0
// illegal, 1 refused or a check without that reply, else whether a black
// line figure then pins a white figure to its king.
uint8_t DoesMoveLeaveBlackPinOnWhiteKingLine(const TMove& move);
// White to move after blackMove: White keeps the bind (1) by a quick mate,
// (levels 2 to 4) a safe officer capture after which every reply loses, or,
// unless blackMove captured, a white move after which Black escapes nowhere
// but by taking blackMove back; with pFollowUps given every such white king
// move adds its square. With fewer than three plies left only the mate
// counts.
template <int L>
uint8_t CanWhiteKeepSeaSnakeAfterBlackMove(TMove blackMove, TSquareSet* pFollowUps, const TSeaSnakeRecord& record);
// Black to move after White's move: a black move other than taking blackMove
// straight back escapes White's quick mate (level 0: any move not checking
// the white king and not mated in one; levels 0 and 1 look three plies deep,
// level 2 five); one back onto blackMove's origin escapes only while a black
// figure still has a move avoiding the quick mate.
template <int L>
bool HasBlackEscapeOtherThanMoveBack(const TMove& blackMove);
// The key-figure placement map of level L (0 to 2;
// sea_snake/key_figure_placement.cpp): per square whether the white king may
// stand there while Black stays bound (the preset: the target open, A and B
// barred). A square whose bind needs further king steps counts only once one of
// them leads on to the target; such squares go with their steps into `steps`.
// The map is stored in the board-pattern cache and the walk's first step from
// the cached entry goes into the record (NO_SQUARE none); without one, the
// problem's extra white-king squares are tried as open squares. The clock times
// the first-step search.
template <int L>
TKeyFigurePlacement& BuildKeyFigurePlacementMap(TKeyFigurePlacement& result, TSeaSnakeRecord& record,
                                                TKingStepMap& steps, const TClock& clock);
template <int L>
TKeyFigurePlacement& BuildKeyFigurePlacementMapWithExtraSquares(TKeyFigurePlacement& result, TSeaSnakeRecord& record,
                                                                TKingStepMap& steps, const TClock& clock);
// The target of the white king's walk: the square beside key square a
// (then b) nearest the white king that the king can reach and stand on with
// Black bound (Black's attack on it gone once the key figure stands on its
// other square), from which only the candidate's own black pawn guards the
// key square. Failing that, a free unattacked square beside a black figure
// next to the black king that White attacks; never for a knight as key
// figure. NO_SQUARE when none. The position is restored.
TSquare FindWhiteKingApproachSquare(TSquare a, TSquare b, const TSeaSnakeRecord& record);


// The sea-snake king walk over its king-walk table (king_walks/king_routes.cpp,
// king_walks/king_walk_plan.cpp).

// The shortest route of the king over the table's marks and step cache,
// written into pRoute (the start first); its length counting both ends (1
// when start is target), -1 when none or when the problem stops or
// redirects the thread. Where several second squares lead on, the first
// after which Black has no check is taken.
int8_t FindShortestWhiteKingRoute(int fromFile, int fromRank, int toFile, int toRank, const TBoardPatternEntry& table,
                                  TSquare* pRoute);
// A path of exactly `steps` king steps from the square over the table's
// positive marks (the step cache respected, the visited squares and on the
// last step the excluded square avoided): the square its last step reaches,
// the one nearest the target by the table's distances, its last step taken
// through a side square so that the king loses a tempo. NO_SQUARE when none
// or when the problem stops the thread. *pFirstStep (when given) receives the
// path's first step.
TSquare FindKingPathFirstStep(uint8_t steps, int square, const TBoardPatternEntry& table, const TSquareList64& visited,
                              int excluded, TSquare* pFirstStep);
// SH_SEASNAKE: the white king's next step toward the key-figure record's
// target (*pNextStep, NO_SQUARE when none) and whether the walk must lose a
// tempo for its parity to fit the plies left; bWhitePawnOnWay: a white pawn
// stands on a watched pawn square or on the route. Without a table the
// parity of the plain king distance answers. `square` (with the record's
// list flag) stands in for the key figure's square in the parity.
bool PlanWhiteKingWalkToKeySquare(const TBoardPatternEntry* pTable, int square, bool& bWhitePawnOnWay,
                                  TSquare* pNextStep);

// The white king's safe walk toward the black king
// (king_walks/safe_king_walk.cpp)

// The first step of a route from the white king to the black king over
// squares free of white figures, not in the search data's barred list, not
// attacked by a black figure other than the king (but for a singly attacked,
// unsupported promotion square) and that no black move could come to guard;
// NO_SQUARE when there is no such route.
TSquare FindSafeWhiteKingStepTowardBlackKing();
// The moves by which black figures not yet guarding the square come to
// guard it, pinned figures left out (the king never); their count.
uint8_t ListBlackMovesGuardingSquare(int file, int rank, TMove* pMoves);
// 1 when the square is an empty eighth-rank square above a white pawn that,
// with the pawn lifted, no unpinned white figure but the king covers and
// exactly one black figure attacks (pinned and x-ray attackers counted).
uint8_t IsSinglyAttackedUnsupportedPromotionSquare(int square);

// Mate tests of the sea-snake candidate stages (sea_snake/sea_snake_mates.cpp)

// White to move: White mates, or promotes to a queen Black cannot take,
// within N white moves (all moves tried, no ordering, no register). The
// first member is HasWhiteMateInOneOrSafeQueenPromotion; a stalemate never
// counts.
template <int N>
bool HasMateOrSafeQueenPromotion();
// White to move: a step of the white king off the first rank forces mate
// within 13 plies, judged without SH_SEASNAKE.
bool CanWhiteKingStepForceMate();
// White to move, after a black promotion: a white move mating within seven
// plies (a full search, Black's replies screened), written to the key-move
// field; the answer goes into the temporary register, a failure only when
// no screening cut a move short. Below seven plies the shortcut search.
bool FindMatingMoveWithinSevenPlies();
// The white move mates within 13 plies against every black reply; a
// promotion is answered with the edge and promotion rules off and the black
// king held surrounded.
bool DoesWhiteMoveForceMateWithin13Plies2(TMove move);
// Appends to the list the quiet moves of the white figure on the square
// that give no check, leave it where Black cannot take it, and threaten a
// mate within three plies; a move already listed is not repeated.
uint8_t AppendQuietThreatMovesOfWhiteFigure(int square, uint8_t count, TMove* pMoves);
// Black can stop a white pawn on the file above the rank: a black figure on
// the file beyond the square ahead, or a black attacker of a square ahead
// that is neither on the sea-snake squares nor on the allowed square.
bool CanBlackControlFileAboveRank(int file, int rank, int allowedSquare);

// White moves forcing a quick mate (sea_snake/quick_mate_lists.cpp)

// White to move: the white moves after which every black reply is mated
// within three plies (the quick form), respectively by the quicker-mate
// probe, written to pMoves as generated; their count. A reply taking Black's
// previous move straight back refutes only when it repeats a position of the
// run, and one onto the square that move vacated is ignored when Black is in
// zugzwang after it. Moves that mate or stalemate are listed.
uint8_t ListWhiteMovesForcingQuickMate(TMove* pMoves);
uint8_t ListWhiteMovesForcingQuickerMate(TMove* pMoves);

// Mate, or a black figure driven back onto a square
// (sea_snake/figure_onto_square.cpp)

// White to move: within a budget of plies White forces mate or a position in
// which the tracked black figure (its square, -1 none; followed through
// Black's replies, lost when White takes it) stands on the goal square. The
// entry (budget 7) always scores White's moves and screens Black's replies
// and grows the budget by 10 plies after safely taking a figure Black has
// just promoted; the deeper levels by 6. A stalemate never counts.
bool CanWhiteForceMateOrFigureOntoSquare(uint16_t budget, int8_t tracked, int8_t goal);
bool CanWhiteForceMateOrFigureOntoSquareDeeper(uint16_t budget, int8_t tracked, int8_t goal);
// White to move, the sea-snake escape test's search after Black's checker
// moved on: the same search over a depth of plies whose budget also grows
// after a safe queen promotion, following the checker (tracked) and counting
// a line won once it stands on the stop square again.
bool FindMateTrackingBlackFigure(uint16_t depth, int8_t tracked, int8_t stop);
// The ancestor, Black to move and not in check, passed: White then mates
// within five plies. The ply slots from the ancestor down to the descendant
// hold the line again afterwards.
bool DoesWhiteThreatenMateAtAncestor(TChessboard& descendant, TChessboard& ancestor);

// Black's escapes after a white check evasion (sea_snake/sea_snake_escapes.cpp)

// Black to move after White took the checker, respectively after any other
// evasion: some black move escapes (refused by the move maker as a no-win,
// an unanswerable promotion, no mate by the 9-ply probe, 11 plies for the
// key figure leaving its squares; after another evasion further rules for
// the checker moving on and the key figure's quiet moves). Pawn steps onto
// empty squares and the checker's way back are not tried.
bool HasBlackEscapeAfterCheckerTaken();
bool HasBlackEscapeAfterEvasion();
// White to move: a white check mates, or leaves exactly one black move that
// avoids mate, and it is (from, to).
bool HasWhiteCheckLeavingOneEscape(int from, int to);
// Black to move: keeps, compacted in order, the moves after which White has
// no mate within three plies nor by the shortcut search; their count.
uint8_t FilterBlackMovesAvoidingMate(TMove* pMoves, uint8_t count);
// White to move: a white pawn on the seventh rank promotes where Black
// cannot take the new figure (a second white pawn on the square counts).
bool HasWhitePawnSafePromotion();

// Steps the forced-mate searches share

// The temporary register's verdict on a mate within plies: RESULT_MATE,
// RESULT_NO_MATE (the heuristics' own no-mate counts while SH_FINDFORCEDMATE
// holds outside the exact pass), else RESULT_NO_VERDICT.
int8_t ReadForcedMateVerdictInTempRegister(uint16_t plies);
// The position to the current-line hook, at 11 plies left and every 32
// plies further down.
void ReportCurrentLineOfForcedMate();
// The quick probe without special heuristics up to bound - 2 plies (3 or
// 5); probePlies receives the plies probed.
bool ProbeMateWithoutHeuristicsWithin(uint16_t bound, uint16_t& probePlies);
// The iterative-deepening probe of the odd depth at most plies (the mate in
// one below 3; none at 0 or from 19 up).
bool FindMateByIterativeDeepeningWithin(uint16_t plies);
// A proved mate within plies, and the extra moves a probe granted, into the
// register's own table.
void StoreMateWithProbeExtraMoves(uint16_t plies);
// On the position after a black reply that the recursion did not mate:
// White took Black's last queen or left Black's officers immobile with its
// move (afterWhiteMove), and a full search proves the mate within the plies
// left (with the edge heuristics traded for saving White's heavy figures
// when the first try fails). bLogMoves picks the white node's logging form.
template <int bLogMoves = 0>
bool IsMatedByRescueSearch(TChessboard& afterWhiteMove);

 private:
// The two forms of the reply judgement (queen_endings/queen_rook_search.cpp):
// the queen searches' and the pattern win searches'.
enum class TReplyForm : uint8_t { QueenSearch, PatternWin };
template <TReplyForm Form>
uint8_t ScoreAndSortBlackRepliesAs(uint8_t count, TMove* moves);
template <TReplyForm Form>
bool IsStrongBlackReplyAs();
// The levels of the pattern win search: an inner one; the top one, which
// records the first move of the win it finds; the tempo top, which answers a
// queen-against-rook tempo move two moves deeper and keeps looking for a
// plain win after such a line.
enum class TPatternLevel : uint8_t { Inner, Top, TempoTop };
template <TReplyForm Form, TPatternLevel Level = TPatternLevel::Inner>
bool CanWhiteForceWinByPatternsAs(uint16_t levels);
// Black to move after the white move: the moved figure can be taken
// (sea_snake/sea_snake_mates.cpp).
bool CanBlackTakeMovedWhiteFigure(const TMove& move);
// Steps of the escape tests (sea_snake/sea_snake_escapes.cpp).
enum class TEscapeProbe : uint8_t { Skipped, Escapes, NoMate, Mated };
TEscapeProbe ProbeBlackMoveForEscape(TMove move, bool bDeep, TChessboard*& pReply);
bool IsCheckerEscapeAfterMove(TChessboard& reply, const TMove& move, int origin);
static bool IsCheckerOnFirstRankUnderPawnCapture(const TChessboard& reply, int square);
// The search of the three, its register probe gate and the budget bonus of
// the checker's tracking (sea_snake/figure_onto_square.cpp).
enum class TFigureTrackingForm : uint8_t { OntoSquareEntry, OntoSquareDeeper, Checker };
template <TFigureTrackingForm Form>
bool SearchMateTrackingFigure(uint16_t budget, int8_t tracked, int8_t goal);
// Steps of the placement map and the approach square
// (sea_snake/key_figure_placement.cpp).
bool IsApproachCandidate(int candidate, int centre, TSquare a, TSquare b, TSeaSnakeRecord& trial, int8_t* pMap);
bool JudgeGuardedApproachSquare(int candidate, TSquare a, TSquare b, TSeaSnakeRecord& trial, int8_t* pMap);
void MoveFigureForApproachTest(TSquare from, TSquare to);
// Steps of the sea-snake king walk (king_walks/king_routes.cpp,
// king_walks/king_walk_plan.cpp).
void PreferSecondSquareWithoutBlackCheck(const TBoardPatternEntry& table, TSquare* pRoute);
// Steps of the sea-snake bind (sea_snake/sea_snake_bind.cpp).
void PlaceWhiteKingForKeyFigureAnalysis(int square);
template <int L>
uint8_t JudgeSquareGuardedByBlackPawns(int file, int rank, const TSeaSnakeRecord& record, uint8_t& pawnFlag);
// Steps of the short mate searches.
// How a member of the five-ply family chooses its moves and uses the register.
struct TFivePlyForm {
  bool bProbe = false;
  bool bForcingFirstMoves = false;
  bool bChecksAndCaptures = false;  // second moves: checks and every capture
  bool bStoreFailure = true;
  bool bReportMove = false;
};
template <TFivePlyForm F>
bool SearchMateWithinFivePlies();
// Black to move after the first white move: every reply is met;
// bSecondMoveNeeded is set when some reply needed a second white move.
template <TFivePlyForm F>
bool AreRepliesMetWithinFivePlies(bool& bSecondMoveNeeded);
template <TFivePlyForm F>
bool HasForcingSecondMoveMate();
// A second move of the checks-and-captures form worth following.
bool IsForcingSecondMove(const TMove& move, bool bCapture);
// Black to move after the second white move: mated, or every reply (two at
// most, or more as many says) is met by a mate in one.
enum class TManyReplies : uint8_t { Refuse, IfKingHemmedIn, Always };
bool AreSecondRepliesMated(TManyReplies many);
// Steps of the mate in three with a forcing second move. The search itself,
// with the mating first move written to pKeyMove when given.
bool SearchMateInThreeWithForcingSecondMove(TMove* pKeyMove);
bool AreRepliesMetByForcingSecondMoves(bool& bSecondMoveNeeded);
bool HasForcingSecondMoveToMateInThree(bool bCheckerTakeable);
bool DoesForcingSecondMoveMate(bool bCheckerTakeable);

// Steps of the shortcut searches and the screened probes

// The two searches of one body: the shortcut searches, and the screened
// probes, whose screening reports a reply dropped as lost (such a white move
// may leave Black without replies), which read the register only below the
// root and believe a doubtful no-mate outside the exact pass.
enum class TShortMateSearch : uint8_t { Shortcut, ScreenedProbe };
// The search behind the five- and seven-ply forms, K = 5 or 7.
template <int K, TShortMateSearch kind>
bool FindShortMateWithin();
// Its steps: the register's verdict, and one white move's.
template <int K, TShortMateSearch kind>
std::optional<bool> KnownShortMate();
template <int K, TShortMateSearch kind>
TShortMateStep JudgeShortMateMove(const TMove& move);
// Black to move after White's move: each of the count kept replies leads to a
// mate within K - 2 plies, and Black is not stalemated.
template <int K, TShortMateSearch kind>
bool AreKeptRepliesMated(uint8_t count, TMove* replies, bool bLostReplyDropped);
// Stores the search's verdict within plies: as doubtful a probe's outside
// the exact pass and one reached past a move refused by a special heuristic
// since m_nHeuristicRefusals read refusalsBefore, every other as a fact.
template <TShortMateSearch kind>
void StoreShortMateResult(uint16_t plies, bool bMate, uint32_t refusalsBefore);

// Steps of the mate in N moves and the single-thread forced mate

// The three searches of one body.
enum class TOwnLoopSearch : uint8_t { MateInN, SingleThreadForcedMate, CandidateMate };
// The search itself; bBeyondBound is set when a rescue search proved the
// mate, which then holds within the plies left but not within nMoves moves.
template <TOwnLoopSearch S>
bool ProveMateOnOwnLoop(uint16_t nMoves, bool& bBeyondBound);
// White's candidates: the forced-mate candidate lists of the level the
// position calls for; bRepetitionAfterCaptures is passed to the builders.
template <TOwnLoopSearch S>
uint8_t BuildMateInNCandidates(TMove* moves, bool bRepetitionAfterCaptures);
// The white move, played in the child slot, mates in nMoves moves.
template <TOwnLoopSearch S>
bool DoesWhiteMoveMateOnOwnLoop(TMove& move, uint8_t index, uint16_t nMoves, bool bRepetitionAfterCaptures,
                                bool& bBeyondBound);

