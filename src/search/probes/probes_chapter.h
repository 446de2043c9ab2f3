// The probes of the search: short searches that settle a position before the
// full search does, or in its place. The iterative-deepening probes and the
// quicker-mate probe, the queen-pin quick test, the exact shallow mate
// searches with their own move loops (the shortcut searches, the mate in N
// moves, the mate within three plies), the mate within five plies, and the
// mates known without a search.
 public:

// The forced-mate probe with a dynamic blocked-figure list: whiteMoves
// white moves over the moves the node analysis keeps (SH_KEYSQUARE settles
// it without a move). The top level (top non-zero) first asks for a mate in
// one, searches with SH_ASSERTBLACKKINGSURROUNDED, restores the position and
// answers, after a mate, whether the node analysis added squares to the
// list; the inner level answers 1 for a mate.
uint8_t ProbeForcedMateWithDynamicDLFU(int16_t whiteMoves, uint8_t top);
bool SearchForcedMateWithDynamicDLFU(int16_t whiteMoves, bool bTop = false);
bool DoesWhiteMoveForceMateWithDynamicDLFU(TMove move, int16_t whiteMoves);

// The iterative-deepening probes (the loop: search/probes/deepening_probes.h)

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
bool FindMateByIterativeDeepeningUpToPliesLeft();
// The loop of every probe with horizons 1, 3 ... count: tryAt(position) runs
// one try on this position with its plies left set to the horizon and answers
// like the white node (above 0: mate).
template <class TTry>
bool RunDeepeningTries(uint16_t count, TTry&& tryAt);

// The quicker-mate probe

// White to move: a mate much shorter than the plies left, by the probe loop
// with a bound from the problem's quicker-mate depth or else from the plies,
// the special heuristics and the material; then a few endgame patterns.
bool LookForQuickerMate();
// The bound of the quicker-mate probe, called with the probe nesting already
// raised; -1 when the probe gives up at once.
int16_t ComputeQuickerMateBound();

// The queen-pin quick test

// White to move, 21 plies or more: the white queen pins a black rook beside
// the black king on a diagonal and a threat search proves the mate; the key
// move goes to pKeyMove when given. The position is left as it was, except
// for the key-square mark (F_ROOT_PREPARATION_MARK) it may set.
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
// White to move: White forces mate in nMoves moves (2 nMoves - 1 plies),
// whatever the plies left beyond that; nMoves 1 to 4. Stores only mates.
bool FindMateInNMoves(uint16_t nMoves);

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
// more than 9 plies at the search root and 3 plies left, or a probe that
// grants extra moves.
bool MayReadTempRegisterInShallowTest() const;

// The mate within five plies

// Position with 4 or 5 plies left, White to move: White forces mate within
// five plies.
bool HasMateWithinFivePlies();

// Mates known without a search

// Black to move: every black reply leads to a mate known from the temporary
// register, a mate in one or the precalculated data, within plies (0: the
// plies left - 1). 1 every reply mated (or Black checkmated), 0 a reply
// holds (or stalemate), -1 some reply stays open.
int8_t AreAllBlackRepliesKnownMates(uint16_t plies);
// White to move: the first white move after which Black is checkmated or
// every reply is a known mate within plies - 2 (plies 0: the plies left);
// the null move (all zero) when none is found or the registers cannot be
// asked for this position.
void FindMatingMoveFromRegisters(TMove& out, uint16_t plies);
// The same answer through the pass drivers' probe of the registers.
void FindMatingMoveFromRegistersUnlocked(TMove& out);
// The mate search from the displayed position: the white moves that lead to
// known mates when the temporary register knows this position as a mate.
// Without a list the first one; with a list every one. count receives their
// number and out the first (the null move when none).
void FindMatingMovesFromTemporaryRegister(TMove& out, TMoveList* pList, int& count);

// The black king's safe route (search/probes/black_king_route.cpp)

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

// The rook block of a black pawn (pawn_block_mates.cpp).

// The white move (from, to) is legal and every reply of a black figure (not
// a pawn, not the one on `excluded`) is neither a capture nor a defence and
// is met by FindMatingWhiteMoveShallow.
bool DoesWhiteMoveLeaveMateAgainstEveryFigureReply(int from, int to, int excluded);
// White to move: a move after which every black reply is mated by the
// shallow tests (mate within three plies, else the seven-ply shortcut
// search), written to found; a stalemating move never counts.
bool FindMatingWhiteMoveShallow(TMove& found);

 private:
// Steps of the black king's safe route.
bool IsRouteStepAttacked(int square, uint8_t* pAttacks);
bool IsRouteDetour(int step, const TSquare* pPath, int depth, uint8_t* pAttacks);
bool IsSafeBishopStop(int square, int bishop);

// The iterative-deepening probe

// The probe behind the forms above, up to N plies (N = 0x7fff: all plies
// left).
template <uint16_t N>
bool FindMateByIterativeDeepening();

// The endgame patterns of the quicker-mate probe

// Tried after the probe loop failed: a white pawn's promotion race, the
// chase of the black king by king and queen, and captures or threats after
// which every reply is mated quickly.
bool WinsPromotionRace();
bool MayChaseWithKingAndQueen();
bool WinsKingAndQueenChase();
bool AreAllRepliesMetByOpposition();
bool WinsByCandidateCapture();
bool ForcesSingleReplyIntoMate(const TMove& move);
bool IsCaptureAnsweredByMates(const TMove& move, bool bQueenTaken);
// Black, to move, can take back on the square at once.
bool CanBlackRetakeOn(int square);
// The capture's squares stand as at the search root, untouched by the line,
// and there Black could take back.
bool CouldBlackRetakeAtTheRoot(const TMove& move) const;

// Steps of the shortcut searches

// The search behind the two forms above, K = 5 or 7.
template <int K>
bool FindMateWithShortcutBelow();
// Black to move after White's move in a shortcut search: each of the count
// kept replies leads to a mate within K - 2 plies, and Black is not
// stalemated.
template <int K>
bool AreKeptRepliesMated(uint8_t count, TMove* replies);

// Steps of the mate in N moves

// The entry itself; bBeyondBound is set when a rescue search proved the
// mate, which then holds within the plies left but not within nMoves moves.
bool ProveMateInNMoves(uint16_t nMoves, bool& bBeyondBound);
void ShowCurrentLineForMateInN();
// The quick probe without special heuristics up to bound - 2 plies (3 or
// 5); probePlies receives the plies probed.
bool ProbeMateWithoutHeuristics(uint16_t bound, uint16_t& probePlies);
// A mate within plies (and the extra moves a probe granted) into the register.
void StoreMateFromMateInN(uint16_t plies);
// White's candidates: the forced-mate candidate lists of the level the
// position calls for.
uint8_t BuildMateInNCandidates(TMove* moves);
// What the entry's move loop does after a look at the solving state and the
// scheduler: go on (a redirect may have moved index), or answer.
enum class TMateInNControl : uint8_t { Search, Mate, NoMate };
TMateInNControl ControlMateInNMoveLoop(TMove* moves, uint8_t count, uint8_t& index);
// The white move, played in the child slot, mates in nMoves moves.
bool DoesWhiteMoveMateInN(TMove& move, uint8_t index, uint16_t nMoves, bool& bBeyondBound);
// A redirect carried out below gives the solving state back.
void RestoreRedirectAfterMateInNReply();
// On a reply after which the recursion found no mate: White took Black's
// last queen or left Black's officers immobile, and a full search proves the
// mate (with the edge heuristics traded for saving White's heavy figures
// when the first try fails).
bool IsReplyRescuedForMateInN(TChessboard& afterWhiteMove);

// Steps of the mate within three plies

// The search of the test without the register.
bool SearchMateWithinThreePlies();
// Black to move after White's move: every legal reply allows a mate in one,
// or Black is checkmated. A reply the move maker judges hopeless for White
// fails the move.
bool IsEveryReplyMatedInOne();
// Steps of the shallow mate finder (pawn_block_mates.cpp).
bool IsEveryBlackReplyMatedQuickly(const TMove& blackLastMove);
bool HasBlackFigureMoveAvoidingMate();
