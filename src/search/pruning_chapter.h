// What prunes and orders the move lists of the search: the screening of
// Black's defences, the node analysis of the attacker's moves, the order and
// the candidates of White's moves, the move selection of the king-walk
// search, and the king-zone patterns of the position evaluator. Each concept
// has its room under search/.
 public:

// The screening of Black's defences (search/screening/)

// Black to move: scores, drops and orders the count replies in moves and
// returns how many remain at the front of the list, or a negative code: -1
// doubtful, -2 no mate, below -2 a repetition code whose ply bound stands in
// m_ashPlyValue. *pDropped is set when replies were dropped as losing, so
// that none left does not mean Black had none. The replies left are legal.
template <int bLogMoves, int bVerifyHeuristics, int bReportDefences>
int ScreenDefences(uint8_t count, TMove* moves, uint8_t* pDropped);
// The reduced form, Black to move: orders and thins the count replies in
// moves for the exact shortcut searches and returns how many remain at the
// front of the list, or a negative code that makes the caller's search
// inconclusive. *pFlag is set to 0 on entry.
template <int bLogMoves, int bVerifyHeuristics>
int ScreenDefencesReduced(uint8_t count, TMove* moves, uint8_t* pFlag);

// Node analysis (search/analysis/)

// White to move: scores the attacker's moves of the position into their
// priority bytes (smaller is better; a dropped move sorts behind every kept
// one), orders the list and returns how many moves at its front are worth
// trying. In the exact final pass (m_nPass 2, no special heuristics) only
// illegal moves are dropped. The position keeps what the analysis learnt
// about it (SH_SAVEQUEEN/ROOK, the global-register and promotion flags, a
// blocked-figure list switched on here) for its subtree.
uint8_t ScoreAndFilterAttackerMoves(uint8_t count, TMove* moves);
// The white node's form: bScored is the node's own switch, read by the
// choice of the first pass; bMateFound is set when the tablebase proved the
// node a mate (the list then holds the moves it names); leadCount counts the
// moves the estimate pass singles out, which the scheduler weighs;
// bAppliedDLFU is set (never cleared) when the analysis switched on
// SH_DONTLETFIGUREUNBLOCK by itself and kept it.
uint8_t ScoreAndFilterAttackerMoves(uint8_t count, TMove* moves, bool& bMateFound, uint8_t& leadCount, bool bScored,
                                    bool& bAppliedDLFU);
// Whether a side could capture on the square now (the figure there, of
// either colour, or none; en passant only for a pawn that has just made its
// double step). In check only the king's capture counts, except that White
// may also take on the checking line.
bool CanBlackTakeOn(int file, int rank);
bool CanWhiteTakeOn(int file, int rank);
// With SH_SKIPWORSTWHITEMOVES a list of 25 kept moves or more loses its
// last fifth (never below 25); otherwise kept as it is.
uint8_t CutWorstWhiteMoves(int kept) const;

// The node values of one call, before any move is looked at: key figure,
// strictness, move number, sort indications, the white king's walk,
// material, dynamic blocking (which may switch SH_DONTLETFIGUREUNBLOCK on
// for the subtree), the queen-ending mark and the endgame verdicts.
void ComputeNodeAnalysisSetUp(TNodeAnalysis& analysis);
// Whether the estimate pass scores the moves first (else the main analysis
// does); records the choice in the search data.
bool ChooseEstimatePass(TNodeAnalysis& analysis);

// After a capture on one of the last two moves: sets F_QUICK_SEARCH_DEEPER
// when no white pawn of the sixth or seventh rank still decides by
// promoting (or the material makes the question moot; the bit is the one
// the quick searches read as "deeper"); a decisive
// promotion leaves the flag clear.
void AnalyseDecisivePromotion();

// Black to move, its pawns and White's first rook taken off: the longest
// mate in plies the precalculated no-move data give after Black's replies,
// 1 when every reply was refused, 0 for no answer. The position is left as
// it was, byte for byte.
uint16_t ProbeNoMovePrecalculatedData();

// The black pawns standing on the root squares of the thread's blocked-figure
// list, looked up in the thread's root position.
uint8_t CountBlackPawnsOnBlockedFigureSquares() const;
// Under SH_DONTLETFIGUREUNBLOCK the square of the most valuable listed
// blocked figure (the first on equal values); NO_SQUARE otherwise.
TSquare FindMostValuableBlockedFigureSquare() const;
// The squares the white king should avoid: those Black still holds in the
// mating lines that follow Black's single king move after a white pass.
// Left empty with 16 plies or fewer, or without a white queen.
void CollectSquaresAfterForcedBlackKingMove();
// Replays the move-line tree from this position and adds to the list every
// square a black figure near its king (or any black officer) still bears on
// after White's moves.
void CollectSquaresFromMoveTree(const std::vector<TMoveLineNode>& nodes, TSquareList64& list);
// Black's non-pawns, the king counted, on the black king's square and next to it.
uint8_t CountBlackNonPawnsAroundBlackKing() const;
// SH_KEEPKINGONTHEEDGE or SH_KEEPKINGWITHINEXTEDGE is set, or with
// bWithSurrounded SH_ASSERTBLACKKINGSURROUNDED.
bool HasEdgeKeepingHeuristic(bool bWithSurrounded) const;

// The estimate pass (candidate_estimates.cpp): every move scored by a short
// sub-search and ordered; none when it gives way to the main analysis at the root.
std::optional<uint8_t> RunCandidateEstimatePass(TNodeAnalysis& analysis);
// The second estimate of a move tied at the top: the escapes by capture or
// to unguarded squares that the sub-search counts reply by reply.
uint8_t ReestimateCandidateMove(const TMove& move, const TEstimatePass& pass);
// The scoring rules of the main analysis for a legal move whose first half
// the loop has done (move.m_pChild: the position after it): the rule groups
// add to the move's two scores, and the score byte made of them is returned.
// A rule may ask for the loop to start again (values.m_bRestartRequested).
int8_t ScoreMoveOfMainAnalysis(TNodeAnalysis& analysis, TMainAnalysis& values, TMainAnalysisMove& move);
// Measures of the root preparation. The move is legal and checks.
bool DoesMoveGiveCheck(const TMove& move) const;
// Corrects a surviving-defence count of two or more by the line room a rook
// or queen gains (fewer answers) or loses (more) with the move; never below two.
void ApplyLineMobilityCorrection(const TMove& move, uint8_t& answers) const;
// Summed over the squares one and two steps from the black king: the
// unpinned black figures other than the king that reach each square, and
// the unpinned white figures other than the king that attack it.
uint8_t CountBlackGuardsNearBlackKing() const;
uint8_t CountWhiteAttacksNearBlackKing() const;
// The moves that are legal, do not check, leave the moved figure safe and
// threaten mate.
uint8_t CountSafeMateThreats(uint8_t count, const TMove* moves) const;
// The tablebase narrowing: the moves of the groups that win within the
// plies left (or whose result is unknown) kept in order; the list unchanged
// when no group qualifies. The filter also hands each kept move its distance
// to zeroing in its priority byte. The sorting form keeps only the mates in
// time and the wins of unknown length (mates first), and gives the count and
// the number of mates in time.
uint8_t KeepMovesOfWinningTablebaseGroups(TMove* moves, uint8_t count, const TTablebaseGroups& groups) const;
uint8_t FilterMovesByTablebaseGroups(TMove* moves, uint8_t count, const TTablebaseGroups& groups) const;
std::pair<uint8_t, uint8_t> FilterAndSortMovesByTablebaseGroups(TMove* moves, uint8_t count,
                                                                const TTablebaseGroups& groups) const;
// Some legal white capture of a black officer that Black cannot take back
// and after which White checks or threatens mate in one.
bool CanWhiteWinBlackOfficerWithThreat();
// The squares of black figures the blocked-figure heuristic may hold blocked.
uint8_t FindBlockableBlackFigureSquares(TSquare* squares, uint8_t flag);
// The white officers whose lines or jumps pawns all close, in square order.
uint8_t ListWhiteOfficersClosedByPawns(TSquare* squares);
// With the white figure on the square lifted, the white king has a route
// step toward the black king.
bool CanWhiteKingRouteWithFigureLifted(int square);
// The white bishop on the square reaches the black king's zone, or has an
// approach beside it.
bool CanWhiteBishopReachBlackKingZone(int bishop, int blackKing) const;
bool HasWhiteBishopApproachToBlackKing(int bishop);
// The square of a white figure (queens first, then rooks, bishops, knights)
// that Black can capture without loss, or -1 when there is none; with the
// black king in check, the most valuable of the checker and the uncovered
// officers beside the king.
int FindHangingWhiteFigure();
// White to move: every legal white capture onto the square stalemates Black.
bool DoAllWhiteCapturesOnSquareStalemateBlack(int square);
// The black officers White attacks, each with a flag byte: defended ones,
// or a queen attacked by a lesser figure; undefended ones by their cheapest
// attacker. Returns their number (at most 16).
uint8_t ListAttackedBlackOfficers(TSquare* pSquares, uint8_t* pFlags);
// The black pawns that run (TestBlackPawnRun, in square order) into the
// first set, those only a lone white officer stops into the second.
void ClassifyBlackPawns(TSquareSet& running, TSquareSet& flagged);
// The same, with a PAWN_CAPTURE_ value per running pawn at its index: how
// White can take it now (the king on a square Black does not guard, another
// unpinned figure, or en passant), 2 when safely.
void ListBlackPawnsCapturableByWhite(TSquareSet& running, TSquareSet& flagged, uint8_t* pCaptureValues);
// Among the white pawns on the most advanced rank, the one with the fewest
// obstacles ahead; NO_SQUARE without white pawns.
TSquare FindLeastBlockedMostAdvancedWhitePawn();

// The order and the candidates of White's moves (search/candidates/)

// SH_SEASNAKE: White's candidate moves (sea_snake_candidates.cpp): fills
// moves (room for 256) with at most CANDIDATE_LIST_SIZE of them and returns
// their number, and true when a sub-search proved the mate (the node then
// answers mate at once). May clear SH_SEASNAKE in the node for good and set
// the sea-snake marks of its flag words. No candidates and no mate after a
// stop or redirect seen in the king walk.
std::pair<uint8_t, bool> GenerateWhiteCandidateMoves(TMove* moves);
// The king walk that ends them (sea_snake_king_walk.cpp), given the pendulum
// square (NO_SQUARE when lost) and what the special rules set aside.
std::pair<uint8_t, bool> WalkSeaSnakeKing(int pendulum, const TSeaSnakeCollections& kept, TMove* moves);

// The board tests and sub-searches of the sea-snake candidates.

// White's captures onto the square, from the figure lists while they are valid.
uint8_t GenerateWhiteCapturesOfBlackFigure(int target, TMove* pMoves);

// The legal White moves after which no Black reply is refused by the move
// maker or takes Black's last move straight back into a repetition; their
// number. The twin for a node in check without a king-walk map of its own.
uint8_t FilterWhiteMovesByPendulumReplies(TMove* moves);
uint8_t FilterWhiteMovesByBlackReplies(TMove* moves);
// A short mate after Black's promotion; the mating move as above.
bool FindWhiteMateAfterBlackPromotion();
// The white king may take the key figure on (file, rank).
bool IsKingCaptureOfKeyFigureSafe(int file, int rank);
// White to move after a black reply: White mates.
bool HasWhiteMateAfterReply();
// A white king step off the first rank passes its follow-up test (with the
// sea-snake rules off).
bool HasWhiteKingMoveOffFirstRank();
// White mates once the black officer on `square` has gone back to `origin`
// (NO_SQUARE twice: none moved), within `moves` White moves.
bool HasMateAfterOfficerReturn(int moves, int square, int origin);
// Appends after count the safe moves of the figure on `square` after which
// White threatens mate, without duplicates; returns the new count.
uint8_t AppendSafeMateThreatMovesOfFigure(int square, uint8_t count, TMove* moves);
// On the file above `rank` a black figure stands from two ranks up, or a
// square is attacked by a black figure that is neither bound nor on `exempt`.
bool IsPawnPathBlockedByBlack(int file, int rank, int exempt) const;
// The white figure on `from` may go to `to`: no white figure there; a line
// figure along an empty line without leaving a pin; a knight by its jump.
bool IsWhiteFigureMoveLegal(int from, int to) const;

// SH_SEASNAKE: the pawn and capture rules of the candidates. The pendulum
// square is where FindSeaSnakeKeySquare finds the pendulum figure; a
// placement table (may be null) is the king-walk map's, 1 or more where the
// white king may stand.
//
// The white figure on `attacker` may be used to take the pendulum figure on
// `pendulum` (never beside the black king; the white king only on a square
// Black leaves unguarded; a pinned figure or a key-line figure only as a rook
// whose capture keeps the black king's line closed).
bool CanCapturePendulumFigureFrom(int pendulum, int attacker);
// Writes the captures of the pendulum figure by figures that may take it
// (after its escape, on the square it fled to); returns their number.
uint8_t GeneratePendulumCaptures(TMove* moves);
// The white move (fromFile, fromRank) -> (toFile, toRank), a queen on the
// eighth rank, lets the pendulum figure give a check from a square the king
// cannot simply step next to; bCheck says whether any such check exists, the
// result whether one lands on a square beside the pawn's from-file one rank up.
bool DoesPawnCaptureLetPendulumCheck(int fromFile, int fromRank, int toFile, int toRank, int pendulum, uint8_t& bCheck,
                                     const int8_t* placement, int pendulumSquare1);
// The white pawn on (file, rank), attacked by the black pawn that just
// moved, joins the tracked pawns unless a black pawn holds it or a pawn of
// the far file makes its capture harmless.
TSquareSet& AddThreatenedWhitePawnToSet(TSquareSet& pawns, int file, int rank);
// A white pawn capture for the walk: WALK_CAPTURE_REJECTED, _WANTED, or
// _RESERVE (kept only when nothing better remains).
int8_t ClassifyWhitePawnCapture(int fromFile, int fromRank, int toFile, int toRank);
// Writes the pushes and double steps of the tracked pawns that keep the
// pendulum figure from checking and the pawn from being taken; returns their number.
uint8_t GenerateSeaSnakePawnMoves(const TSquareSet& pawns, int pendulum, TMove* moves, const int8_t* placement,
                                  int pendulumSquare1);
// Priorities of pawn captures (illegal last, captures without recapture and
// away from black pawns first), the list sorted.
void ScoreAndSortWhitePawnCaptures(TMove* moves, int count);
// The black rook, queen (as a rook) or bishop on the square can check the
// white king in one move: over an empty corner square, or by taking the one
// white figure between them.
bool CanBlackFigureCheckWhiteKing(int square);
// The white pawn on the rank below that guards (file, rank) without leaving
// its pin: its square, GUARDING_PAWNS_BOTH when both do, NO_SQUARE when none
// (also below the third rank or without white pawns).
TSquare FindWhitePawnGuardingSquare(int file, int rank) const;
// SH_SEASNAKE: takes a black officer pendulum figure off its pendulum
// square (uncounted) and returns its square and code; (NO_SQUARE, EMPTY)
// when nothing was lifted.
std::pair<TSquare, TFigureCode> LiftPendulumFigure();
// SH_SEASNAKE: the white king, put on (file, rank) with the pendulum figure
// lifted, would be caught there: Black attacks the square, or one black pawn
// move on the file leaves the king no route to the approach square. The
// position is unchanged afterwards. Throws for a square holding anything
// but a black pawn.
bool CanWhiteKingBeTrappedOnSquare(int file, int rank);
// SH_SEASNAKE, White in check: the check can be met with a mate (searched
// up to 11 plies left), or the checking black figure was pinned and an
// evasion leaves Black no reply that avoids the mate.
bool HasQuickMateOrPendulumBlock();
// SH_SEASNAKE: with the white king on the fifth rank two steps from a
// pendulum bishop on the seventh, the pawn beside the bishop promotes by force.
bool IsPawnBreakthroughBesidePendulumWinning(int pendulum);
// SH_SEASNAKE: the order of the king walk. Candidates get a signed
// priority (smaller first) and are sorted; none is dropped. Squares are
// 0..63, NO_SQUARE for none; the placement table is the king-walk map's
// (or a local one), 1 or more where the white king may stand.
//
// Pendulum square 1 is not attacked by Black with the pendulum figure off
// the board (in place when it stands there); the position is unchanged.
bool IsPendulumSquareOneUnguarded();
// The ordering with pendulum square 1 free: king steps toward the target
// (the next-step square or its alternative first), attacks on black pawns
// the king can win, pawn moves. The tempo flag is carried for the caller
// and does not change the order. Returns count.
uint8_t OrderKingWalkMovesFreeApproach(uint8_t count, TMove* moves, int target, int approach, int nextStep,
                                       const int8_t* placement, int pendulum, bool tempo);
// The leaner ordering with pendulum square 1 guarded: no pawn-race tests.
uint8_t OrderKingWalkMovesGuardedApproach(uint8_t count, TMove* moves, int target, int approach, int nextStep,
                                          const int8_t* placement, int pendulum, bool tempo);
// The nearest black pawn, at most five king steps from (kingFile,
// kingRank), that the white king can reach and attack on the map: its
// square and the king steps to it; (NO_SQUARE, 127) when none.
std::pair<TSquare, uint8_t> FindNearestAttackableBlackPawn(int kingFile, int kingRank);
// Over every single black pawn step, the longest king route from the
// square to the first step of the new map's walk, less one; 255 when no
// step gives a map, 254 when some step leaves no route.
uint8_t MaxKingRouteAfterPawnStep(int square);
// King moves to reach the black pawn on pawnSquare from kingSquare and,
// after the pawn's step down, to walk on to target; 255 when none.
uint8_t CountKingMovesAfterPawnAdvance(int kingSquare, int pawnSquare, int target);
// King steps of the first route found from (fromFile, fromRank) to
// (toFile, toRank) over squares the table allows, free of white figures
// and of Black's attacks; 255 when there is none.
uint8_t MeasureKingRouteAvoidingBlockedSquares(int fromFile, int fromRank, int toFile, int toRank,
                                               const int8_t* placement);
// Its depth-first step from route[depth] on: the open neighbours that make no
// detour, nearest the target first; true with the route written up to the
// target. blocked: per square 0 open, KING_ROUTE_NONE not yet asked, else
// barred; deadEnds: squares from which no route was found.
bool ExpandKingRouteAvoidingSquares(int depth, TSquare* route, int target, uint8_t* blocked, uint8_t* deadEnds);
// After a white king move (on the copy): the pendulum figure swinging to
// its other square cannot keep the king from taking the black pawn on
// (pawnFile, pawnRank).
bool CanKingTakePawnAfterPendulumSwing(int pawnFile, int pawnRank);
// After the black figure's guard move onto the white king that took a pawn:
// White still has its answer.
bool HasWhiteAnswerToGuardMove(const TMove& guard);
// SH_SEASNAKE: moves added to the king walk; each appends after count and
// returns the new count, never writing past CANDIDATE_LIST_SIZE entries.
//
// Moves of the tracked white figures that leave every watched square of
// the black figures they hold guarded.
uint8_t AppendTrackedFigureMovesKeepingGuard(uint8_t count, TMove* moves);
// Checking captures of black pawns by white officers that Black cannot
// answer but by a quiet evasion White can drive back with a second check.
uint8_t AppendCheckingPawnCapturesWithReturn(uint8_t count, TMove* moves);
// Moves of the white figures on the recorded squares that give Black no
// more moves than a pass would, then the tracked pawns' moves, less those
// that free the black king; writes from the list's start, returns the number.
uint8_t GenerateRecordedFigureMoves(TMove* moves);
// Black to move after a White move: some black reply escapes the short mate
// probe (the extended twin, two plies deeper, after an evasion that does not
// take the moved figure). Quiet pawn pushes do not count as escapes.
bool HasBlackReplyAvoidingMate();
bool HasBlackReplyAvoidingMateExtended();
// The fixed-depth step of the deepening loops (search/candidates/). The
// depth counts plies below the node: the white node of depth d plays a
// move and asks the black node of depth d - 1. Stored results and the
// pattern evaluator speak about the full plies left, so a no-mate answer
// proves that White has no mate at all. Answers: STEP_MATE_NOT_EXCLUDED,
// STEP_NO_MATE_DOUBTFUL, STEP_NO_MATE, STEP_CUT.
//
// White to move.
uint8_t FindMateAtDepthWhiteToMove(uint16_t depth);
// Black to move, after White's move.
uint8_t FindMateAtDepthBlackToMove(uint16_t depth);
// White to move, after a black reply: the register's word on the position
// (1 mate within the plies left, 0 no mate, -2 none), with the three-ply
// test asked as well when depth is above 5.
int8_t LookupStepPositionInTemporaryRegister(uint16_t depth);

// The short mate searches of the sub-search (search/candidates/)
//
// White to move: White forces mate within nMoves moves (2 nMoves - 1 plies,
// at most the plies left), on this thread alone: the probe with the
// heuristics that still hold, the verified forced-mate lists of the checking
// kinds, the node analysis for deep lists, the verified screening; a reply
// after a white capture cycle gets a second chance from the single-thread
// forced-mate search. Stops, pauses and redirects honoured at every move;
// stores only mates (search/probes/mate_in_n.cpp, the family's one body).
template <int VerifyHeuristics>
bool FindMateInMoves(uint16_t nMoves);
//
// White to move: a chain of checks mates, Black never having more than one
// move that avoids a mate in one; black moves onto excluded (NO_SQUARE: none)
// are not counted.
bool HasMateByForcingChecks(TSquare excluded);

// The sub-search of one candidate move (search/candidates/)
//
// White to move: plays rec.m_move on the child slot (rec.m_pChild), answers
// every black reply with a shallow mate search and fills rec. Returns the
// number of escaping replies, or SUBSEARCH_ILLEGAL, SUBSEARCH_REPETITION,
// SUBSEARCH_SINGLE_ESCAPE_KNOWN, or the escapes before a refutation plus
// SUBSEARCH_REFUTED_BY_PATTERN or SUBSEARCH_REFUTED_BY_STORE. bRetry runs a
// cheap first round and, with exactly two escapes, a second one at the
// normal depth. bSweepingWhiteRook is the form for nodes under
// SH_SWEEPINGWHITEROOK; nCallSite 0 and 1 are the node analysis's first and
// second call, 2 the root move preparation.
template <int bSweepingWhiteRook, int nCallSite>
int16_t SubSearchCandidateMove(TCandidateMoveAnalysis& rec, bool bRetry, bool bCollectPins,
                               bool bWhiteKingInCheckHint);
// Board tests the sub-search asks of the node, the position after the
// candidate or a reply position (search/candidates/pending.cpp until built).
//
// Node, candidate not leaving a pawn on its target: whether the moved figure
// is in danger (rec.m_bWhiteFigureInDanger) and its second verdict
// (rec.m_bMovedFigureHint), judged on child.
void AssessMovedWhiteFigure(TCandidateMoveAnalysis& rec, TChessboard& child);
// The square is in the blocked-figure list and its entry's root square among
// the search data's key squares (false while that list is empty).
bool IsBlockedFigureRootInKeyList(TSquare square) const;
// White rooks and queens beside the black king's file or rank that reach a
// square next to it along a free line.
uint8_t CountLongRangeWhiteRooks() const;
// The black pawn on the square keeps a path that White cannot cut.
bool TestBlackPawnPath(TSquare square, bool bFirstCall) const;
// A figure of the blocked-figure list, other than the one on the square, is
// attacked from the square and not pinned to its king.
bool AttacksUnpinnedBlockedFigure(TSquare square) const;
// After a black move: a black bishop or knight left an undefended edge
// square for a defended inner one.
bool DidBlackMinorLeaveEdgeDefended() const;
// The black king may take on the unattacked edge square next to it.
bool CanBlackKingTakeOnEdgeSquare(int file, int rank);
// After the single escaping reply, under SH_DONTLETFIGUREUNBLOCK: the
// candidate let a black pawn behind it advance.
bool DoesCandidateUnblockBlackPawn();
// The black move's position rated with the blocked-figure list kept; 0 when
// the move is illegal.
uint8_t RateBlackMoveWithBlockedListKept(TMove& move);
// The black figure on the square is boxed in by its kind's test.
bool IsBlackFigureImmobilised(int square, bool bStrict, bool bCountPins);

// The forced-mate candidate lists of White's moves (search/candidates/)
//
// White to move: the short list of moves the forced-mate search tries,
// written from pMoves[0] (room for CANDIDATE_LIST_SIZE moves), stage by stage
// without repeating a move; their number. The list type grows the threat a
// quiet move must show: 0 checks only, 1 and 2 checks and mate-in-one
// threats, 3 a threat of mate in one after a black pass, 4 also a mating
// check, 5 mate in two, 6 within five plies, 7 to 9 the deeper shortcut
// searches. VerifyHeuristics 1 is the form of the searches with verified
// heuristics; Ply FFM_PLY_ROOT the form at the root of a search.
// bRepetitionAfterCaptures (IsRepetitionAfterWhiteCaptures(8)) is read by
// types 1 and 2 only.
template <int Type, int VerifyHeuristics, int Ply>
uint8_t BuildForcedMateCandidates(TMove* pMoves, bool bRepetitionAfterCaptures);
// The builder of a list type in the selector's form, Deeper: types 10 to 12
// build the type-9 list; above 12 nothing (0, the list untouched).
template <int VerifyHeuristics>
uint8_t BuildForcedMateCandidatesOfType(uint8_t type, TMove* pMoves, bool bRepetitionAfterCaptures);
// The list of the search data's forced-mate level, in the form its
// heuristics mode asks, at the root or deeper; a level above 9 builds
// nothing (0, the list untouched).
uint8_t BuildForcedMateCandidates(TMove* pMoves, bool bRepetitionAfterCaptures);
// The early-exit twins: 0 exactly when the builder of the same type and
// forms gives an empty list, found without building the whole list (pMoves
// is scratch room).
template <int Type, int VerifyHeuristics, int Ply>
uint8_t FindFirstForcedMateCandidate(TMove* pMoves, bool bRepetitionAfterCaptures);
uint8_t FindFirstForcedMateCandidate(TMove* pMoves, bool bRepetitionAfterCaptures);
// The level-0 root list: the legal checks, the moves passing the follow-up
// test, the given root move when it threatens mate, captures of the black
// queen with two white queens, and the sort-indication move.
uint8_t BuildRootCandidates(TMove* pMoves, const TMove* pGiven);

// The candidate passes of the lists. Each appends behind the count moves of
// pMoves the moves it accepts that are not among them and returns the new
// count; the first-only forms (bFirstOnly 1) stop at their first move.

// Captures of a black queen, or of the single checker, that do not check
// (nothing with fewer than 2 plies left).
template <int bFirstOnly>
uint8_t AppendCapturesOfBlackQueenOrChecker(uint8_t count, TMove* pMoves);
// White's captures of the only black queen when Black has no rook, unplayed.
uint8_t AppendCapturesOfLoneBlackQueen(uint8_t count, TMove* pMoves);
// Queen promotions of the pawns on the seventh rank, legal by pin and check,
// on squares no nearly immobile black queen guards.
uint8_t AppendSafeWhitePromotions(uint8_t count, TMove* pMoves);
// White's captures of black figures near their king that reach its zone and
// that Black does not defend; a figure that has just moved is taken only
// with five plies left and a threat of mate within five plies after it.
uint8_t AppendCapturesOfUndefendedBlackFiguresNearKing(uint8_t count, TMove* pMoves);
// The black figure on the square reaches its king's zone: a knight within
// distance 3 but not 3 files and 3 ranks off, a rook or queen along its file
// or rank up to the first blocker, a bishop or queen along its diagonal.
bool CanBlackFigureReachBlackKingZoneByLines(int file, int rank) const;
// Captures onto safe squares, bishop moves onto safe empty squares (no
// duplicate test) and pawn moves onto empty squares, each threatening mate
// in one after a black pass (nothing with fewer than 2 plies left).
enum class TThreatMover : uint8_t { SafeCaptures, PawnPushes, SafeBishopMoves };
template <TThreatMover Mover, int bFirstOnly>
uint8_t AppendMovesThreateningMate(uint8_t count, TMove* pMoves);
// White not in check: the legal moves that uncover a check.
uint8_t AppendDiscoveredChecks(uint8_t count, TMove* pMoves);
// The forcing moves: checks; with bOneReplyRule moves leaving Black one
// legal move; captures that put the moved figure on an open line from a
// white line piece to the black king; with nOfficerCaptureRule 1 (2: only
// when White has a queen or rook) a mobile black officer near its king won
// for nothing; a threat by FirstThreatTest (quiet moves and captures Black
// may answer) or SecondThreatTest (captures that keep their gain); material
// ahead with the black king nearly boxed in. Needs 3 plies left.
template <int bOneReplyRule, int nOfficerCaptureRule, TThreatTest FirstThreatTest, TThreatTest SecondThreatTest,
          int bFirstOnly>
uint8_t AppendWhiteForcingMoves(uint8_t count, TMove* pMoves);
// Advances of the pawns on the sixth and seventh ranks (promotions to a
// queen) after which every black reply leaves White a move threatening by
// ThreatTest (nothing with 3 plies left or fewer).
template <TThreatTest ThreatTest>
uint8_t AppendPawnAdvancesWithLastingThreat(uint8_t count, TMove* pMoves);
// Black to move: after every legal reply White has a move threatening by
// ThreatTest; a reply the move maker judges hopeless for White fails it.
template <TThreatTest ThreatTest>
bool CanWhiteRenewThreatAfterEveryBlackReply();
// White to move: some legal move threatens by ThreatTest.
template <TThreatTest ThreatTest>
bool HasWhiteMoveThreatening();
bool HasWhiteMoveThreateningMateInOne();
// The moves White could add at a root: those after which exactly one black
// reply escapes a quick mate while White threatens mate in one, or White is
// ahead with the black king boxed in and nothing hanging.
uint8_t AppendWhiteMovesPassingTestAfterMove(uint8_t count, TMove* pMoves);
// Black to move: exactly one reply escapes a quick mate (written to reply).
bool FindSingleBlackReplyEscapingQuickMate(TMove& reply);

// The threat tests of the passes, on the position after White's move (Black
// to move, at least 2 plies left): false when Black is in check; else Black
// passes in the next slot and White must mate in one, or: have a mating
// check; mate within min(plies, 5) plies; mate by the shortcut search below
// 5, respectively 7, plies; mate by one try of up to 9 plies.
template <TThreatTest Test>
bool DoesWhiteThreaten();
bool DoesWhiteThreatenMateOrMatingCheck();
bool DoesWhiteThreatenMateWithinFivePlies();
bool DoesWhiteThreatenMateWithShortcutBelow5Plies();
bool DoesWhiteThreatenMateWithShortcutBelow7Plies();
bool DoesWhiteThreatenMateWithinNinePlies();

// Stages of the forced-mate candidate lists (search/candidates/). Both append
// after count moves of pMoves, skip moves already among those count moves,
// and return the new count.

// The retreats of a white rook, bishop or queen standing in danger behind one
// white figure that aims at the black king (White not in check).
uint8_t AppendRetreatsOfThreatenedRearLineFigure(uint8_t count, TMove* pMoves);
// White in check: the evasions that give check, or after which (Black
// passing) a white pawn has a legal promotion.
uint8_t AppendChecksAndPromotionThreats(uint8_t count, TMove* pMoves);
// The pushes and captures of white pawns from the sixth rank onto a seventh-
// rank square Black cannot take (the black king only where White holds it)
// that threaten a promotion with check along a clear line next move, onto a
// square Black does not hold; a6 to h6, push first. Never writes at or past
// index capacity.
uint8_t AppendWhitePawnMovesFromSixthRank(uint8_t count, TMove* pMoves, uint8_t capacity);
// White's legal quiet moves onto a square that two or more unpinned black
// bishops, rooks or queens reach, after which one of them no longer guards a
// flight square of the black king (interference). Never writes at or past
// index capacity.
uint8_t AppendMovesToSquaresHitByTwoBlackLinePieces(uint8_t count, TMove* pMoves, uint8_t capacity);
// The black figure on (file, rank) attacks a square next to the black king
// that holds no black figure; the same after the white move played in place.
bool DoesBlackFigureGuardBlackKingFlight(int file, int rank) const;
bool DoesBlackFigureGuardBlackKingFlightAfterMove(int file, int rank, const TMove& move);
// The white king's steps (castling included, no legality test) to squares
// two steps from the black king, appended to the first count moves unless
// already among them; the new count.
uint8_t AppendWhiteKingMovesToDistanceTwo(TMove* pMoves, uint8_t count);
// Keeps, in order, the captures of black officers that guard their king (a
// bishop or queen within two squares or with an open diagonal onto a square
// next to the king, a rook beside it or with an open file or rank onto one,
// a knight within three squares and five steps); the new count.
uint8_t KeepCapturesOfBlackKingGuards(TMove* pMoves, uint8_t count) const;

// The move selection of the king-walk search (search/candidates/): White's
// candidates for its deeper steps and Black's single reply worth playing.
// Moves are tried in the child slot (and for the five-ply test the slot below
// it).

// White to move: the moves that check, leave Black a single legal move,
// threaten a needed mate, or quietly take away the last flights of a black
// king that is short of material; returns their number (room for a whole
// white move list).
uint8_t GenerateWhiteKingWalkCandidates(TMove* pMoves);
// Black to move: true when exactly one legal reply escapes a quick mate,
// written out; false at a reply that defends outright.
bool FindSingleBlackSavingReply(TMove& reply);
// Black to move: true when the black king has at most one flight and exactly
// one reply counts, written out.
bool FindSingleBlackReplyNearMate(TMove& reply);

// The white king's path toward a square (search/candidates/white_king_path.cpp)

// The white king steps from `from` toward target over squares without white
// figures that Black does not attack (the king lifted; pAttacks caches it,
// 255 unknown), nearest candidates first, shortcuts refused; pPath[0 ..
// depth - 1] is the path so far. True with the path continued to a square
// next to target and target itself; pOpen marks squares that may still be
// tried (0: a dead end). False on a stop meant for the thread.
bool FindWhiteKingPathToSquare(int depth, TSquare* pPath, int from, int target, uint8_t* pAttacks, uint8_t* pOpen);
// The square is next to one of the first count path squares, or two steps
// from one but the last of them with a free square between that Black does
// not attack: the king could have come by a shorter way.
bool IsShortcutToPathSquare(const TSquare* pPath, int count, int square);

// The pattern evaluator (search/evaluator/)

// White to move after a black reply (pReply, or null: nothing is marked on
// it): a verdict by patterns on the plies left, without a search. 2 no mate;
// 1 no mate expected under the special heuristics in force (one ply left: no
// mate in one); 0 undecided; -1 undecided, the reply screened early; -2 the
// reply needs no search. LogMoves 1 also records the deciding rule for the
// search log.
template <int LogMoves>
int8_t EvaluateMatePatterns(TMove* pReply);
// The verdict of the special heuristics' own rule blocks alone (the
// three-moves-to-mate rules included), without the checkmate pre-check and
// the material rules of the tail: what the heuristics in force say.
int8_t EvaluateHeuristicRuleBlocks(TMove* pReply);

// The register-probed shallow mate tests of the pattern evaluator (White to
// move). They read the temporary register before searching and store what
// the search proved, under the register protocol of the short searches.

// A check after which Black has a single reply, a capture never and a king
// step only into a corner, and White mates next move; a mate is stored as 3
// plies, a failure not at all (quiet first moves were not tried).
bool HasMateInTwoBySingleReplyCheck();
// Every first move; a reply that no mate in one answers must be met by a
// forcing second move (a check, a capture lining up on the black king or a
// safe queen promotion) that mates, or leaves at most two replies (more
// when it gives no check) each mated in one. A mate is stored as 5 plies
// when a second move was needed, else 3; a failure as no mate within 3.
bool HasMateWithinFivePliesByForcingSecondMove();
// The same shape, deeper: quiet second moves may leave replies that a short
// mate test beats, every answer to a checking reply White can take counts,
// and one such reply may be left to a capture of the checker that mates.
// A mate is stored as 9 plies when a second move was needed, else 3.
bool HasMateWithinNinePliesByForcingSecondMove();
// The same questions knowing the listed blocked figure the unblocked-figure
// rules examine (m_nDLFUExaminedIndex): BLOCKED_MATE, BLOCKED_MATE_BUT_QUIET
// when only quiet escapes that keep the figure contained remain, or
// BLOCKED_NO_MATE. A capture or a freed figure refutes White's move. Only a
// known mate is read; the three- and five-ply forms store no mate within 3
// plies when they answer BLOCKED_NO_MATE.
uint8_t HasMateWithinThreePliesForBlockedFigure();
uint8_t HasMateInTwoBySingleReplyCheckForBlockedFigure();
uint8_t HasMateWithinFivePliesForBlockedFigure();
// White to move after a black reply: listed figure `index` has broken free.
// Near its listed square only after a capture (or, White in check, when a
// neighbour gets out); elsewhere unless White can take it safely.
bool HasBlockedFigureBrokenFree(uint8_t index);
// A listed figure of at least the value of figure `index` (captured) near
// it can move out; a listed figure near figure `index` can move out.
bool IsNearbyStrongerBlockedFigureFreed(uint8_t index);
bool IsNearbyBlockedFigureFreed(uint8_t index);

// Tests of the short rule blocks. A black pawn stands next to the black king.
bool IsBlackPawnNextToBlackKing() const;
// White takes on `to` from `from` and Black takes back from blackSquare (a
// pawn reaching the last rank becomes a queen): false only when both moves
// are played and White then mates in one, or when Black's recapture is
// illegal; true otherwise, also when a move maker refuses a move.
bool IsNoMateAfterCaptureAndRecapture(int from, int to, int blackSquare);

// Black to move after the white move: Black can take the figure that arrived
// (moved: its code before the move): the black king when White does not
// defend the square, an unpinned black figure when the move discovered no
// check, or a pawn en passant.
bool CanBlackTakeMovedWhiteFigure(const TMove& move, TFigureCode moved);

// Tests of the extended-edge rules (extended_edge_rules.cpp). The squares two
// from the black king (lifted) that hold no black figure, White does not
// attack and the king reaches over one of its flights; the argument is not
// read.
uint8_t CountBlackKingEscapeRingSquares(int);

// Tests of the king-on-the-edge rules (edge_rule_tests.cpp).
// Black to move: every legal reply (the pass too, while Black may pass) lets
// White mate within three plies; a reply the move maker judges hopeless for
// White fails; no legal reply is mate in check and stalemate otherwise.
bool DoAllBlackRepliesLeadToMate();
// White to move: a safe pawn on the seventh rank promotes to a queen that
// Black cannot take and that gives check or threatens mate in one.
bool HasWhiteQueenPromotionWithThreat();
// White to move: Black's one defender of the eighth-rank square (file, rank)
// other than the king, line figures behind it counted, can be taken (none:
// true; two: false); in check only by a capture that answers the check or by
// the king. The first form asks it with the square emptied.
bool CanWhiteRemoveDefenderWithSquareEmptied(int file, int rank, int square);
bool CanWhiteRemoveDefenderOfSquare(int file, int rank);
// White to move: up to two checks (in check: evasions that check) that Black
// cannot simply answer by taking the checker; their number.
uint8_t CollectWhiteSafeChecks(TMove* pMoves);
// The only such check, after which the black king has at most one flight
// (none where a white figure stood) and flights and blocks of a line check
// number at most one.
bool FindSingleAnswerSafeCheck(TMove& check);
// That check, Black's one answer, at most one flight left, and a mate in one
// or within three plies by checks or captures.
bool HasWhiteRookCheckSequence();
// White to move after a black pawn move: the pawn is no danger (1): a fresh
// promoted figure White takes safely; a push into a white pawn's capture or
// against a white figure that no black pawn retakes; a white king in time
// for the promotion square; or, a square beside the pawn held by White, a
// mate in one or a check after which every reply is mated. 0 otherwise.
uint8_t CanWhiteHandleBlackPawnMove();
// Black to move after White's capture of a black officer: Black has no
// officer left, or every one is walled in by its own men.
bool DidWhiteCaptureLeaveBlackOfficersBoxedIn() const;
// White to move: a double check (a figure that masks a white line piece
// steps off the line with check of its own) after which the black king,
// lifted, has fewer than three flights (double_check_resource.cpp).
bool HasWhiteDoubleCheckLeavingFewFlights();
// The two stages of the three-moves-to-mate rules: with five plies left
// White cannot queen a pawn in time and the black king stays free; with
// fewer than 15 plies left White's few figures cannot reach the king in time.
bool IsPromotionRaceLostAtFivePlies();
bool IsFewFigureEndingOutOfTime();

// Tests of the save-queen-or-rook rules. The temporary register's own table
// holds the position as a mate (no sub-register, no doubtful answer).
bool IsKnownMateInTemporaryRegister();
// Black to move: 1 when Black has one legal move or is mated, 2 when its two
// moves are pawn moves and its king stands without flight on the edge, else 0
// (stalemate included).
uint8_t TestBlackNearZugzwang();
// White to move: the same after White takes back the figure Black just took,
// answers the check, or passes.
uint8_t TestBlackNearZugzwangAfterWhiteReply();
// White to move with few men left: a move onto the square of Black's last
// move after which every black reply is a known mate.
bool IsRecaptureKnownMate();
// White to move: a forced mate within min(2 * moves - 1, plies left) plies.
bool FindForcedMateInMoves(int moves);
// White to move: the fewest White moves that queen a pawn of the fifth to
// seventh rank along a free file (bWithCaptures: also through a safe
// capture diagonally ahead); -1 when none. After the white king's capture
// on the square: the same count, -1 when that capture is not on.
int8_t CountWhiteMovesToFreePromotion(bool bWithCaptures);
int8_t CountWhiteMovesToFreePromotionAfterKingCapture(int square);
// White to move: a pawn of the sixth to eighth rank queens where Black
// cannot stop it.
bool CanWhitePawnPromoteUnopposed();

 private:
  // Steps of the node analysis.
  uint8_t RunMainAnalysis(TNodeAnalysis& analysis);
  // Steps of the main analysis's node values.
  void ComputePawnNodeValues(TNodeAnalysis& analysis, TMainAnalysis& values);
  void ComputeQueenEndingValues(TMainAnalysis& values);
  bool IsRunningBlackPawnWinnable(int pawn, bool bUndefended);
  bool CanBlackSecondRankPawnMove();
  void ComputeDangerousBlackPawnValues(TMainAnalysis& values);
  void ComputeKnightCaptureValues(TMainAnalysis& values);
  void ComputeKingNodeValues(const TNodeAnalysis& analysis, TMainAnalysis& values);

 public:
// The white queen: the list's entry while the lists are valid, else the
// first in square order; NO_SQUARE without one.
TSquare FindWhiteQueenSquare() const;
// The pawn-race lists of a pure pawn ending. The black pawns more than a
// step from their king that no black pawn guards: the smallest distance key
// from the white king to one of them (127 none), with the black king's key
// to that pawn as the limit. The white pawns no unpinned white pawn guards:
// the largest key from the white king (255 none).
uint8_t BuildBlackPawnRaceList(TSquareList64& list, uint8_t& limit) const;
uint8_t BuildWhitePawnRaceList(TSquareList64& list) const;
// With the figure on the square lifted, a white pawn promotes within the
// moves left.
bool HasWhitePromotionWithoutFigure(int square);
// The king-and-pawns test of a won pawn ending.
bool IsPawnEndingWonForWhite();
// The lone white officer holds the listed black pawns (mode 0).
bool CanSingleOfficerHoldBlackPawns(const TSquareSet& pawns, int mode);
// The first half of the main analysis's scoring of a legal move
// (move.m_pMove, move.m_pChild the position after it): an early verdict
// (repetition, register, sort indication) as the move's score byte; else
// none, with the move's values and the scores of the capture and material
// rules filled in for the scoring rules.
std::optional<int8_t> ScoreFirstHalfOfMainAnalysis(TNodeAnalysis& analysis, TMainAnalysis& values,
                                                   TMainAnalysisMove& move);
// Neighbouring services of the main analysis.
// The material Black wins back on the square of the white figure that has
// just moved (an exchange estimate there), 0 when it stands safe.
uint8_t GetRecaptureValueOfLastMove(int mode);
// Black to move: no reply takes a white officer, and after every reply a
// white pawn still promotes in time or a blocked-pawn break holds.
bool IsWhitePromotionForcedAfterMove();
// Some white pawn of the node promotes in time; the child slot is restored.
bool HasWhitePawnPromotingInTime(TChessboard& child);
// Black to move: the square of a white figure, the queen first, Black can
// take without loss; 255 none.
TSquare FindHangingWhiteFigureAfterMove(int mode);
// SH_DONTLETFIGUREUNBLOCK holds the figure on the square blocked, by the
// position's list and the root's.
bool IsBlockedFigureSquare(int square);
// Black to move: a safe promotion remains after every reply.
bool HasSafePromotionAfterEveryReply();
// With the square emptied, the figure on figureSquare attacks the target.
bool IsAttackedByFigureWithSquareEmptied(int target, int emptied, int figureSquare);
// The move lists and verdicts of the node values: White's mate threats, the
// break moves (with rooks: kind 10, without: kind 1) over a shared work
// list, the queen net after a queen promotion, the single guard of a white
// promotion square (0 an unguarded one, 255 none), the squeeze squares
// (black pawns in front of white pawns), the lone black bishop rated with
// the white queen lifted (255 none), Black's escape verdict over its
// attacked officers, and with Black allowed to pass White's safe capture on
// a square of the open colour.
uint8_t ListMateThreatMoves(int depth, TMove* pMoves, int mode);
uint8_t ListBreakMoves(int depth, int kind, int mode, TMove* pMoves, TMove* pWork, int square);
bool TestQueenNetMoves(int depth, int value, int mode, TMove* pFirst, TMove* pSecond, int square);
TSquare FindSinglePromotionSquareGuard();
void CollectSqueezeSquares(TSquareSet& squares);
uint8_t RateBlackBishopWithoutWhiteQueen(int bishop, int queen);
uint8_t EvaluateBlackEscape();
bool GetPassVerdict();
// The node values of the main analysis, computed once before its move loop:
// pawns, promotions and the queen ending, the black knight to win with the
// root pre-search, then kings, threats and the listed moves.
void ComputeMainAnalysisNodeValues(TNodeAnalysis& analysis, TMainAnalysis& values);
// The promotion verdict of a position: White to move, a pawn of the sixth
// rank or higher promotes decisively; Black to move, every legal reply
// leaves such a promotion (and there is one). False without a white pawn on
// the sixth rank or higher.
bool DoesWhitePromotionDecide();
 private:
  uint8_t OrderScoredMoves(TNodeAnalysis& analysis, int kept);
  // Steps of the estimate pass for one move (candidate_estimates.cpp,
  // estimate_rules.cpp).
  void EstimateCandidateMove(TNodeAnalysis& analysis, TEstimatePass& pass, uint8_t index);
  bool ApplySortIndication(TNodeAnalysis& analysis, TEstimatedMove& mv);
  void ApplyEstimateRules(TNodeAnalysis& analysis, TEstimatePass& pass, TEstimatedMove& mv);

 public:
// The ordering of the estimate pass: its unsigned estimates sorted with the
// dropped moves last, a mate at once to the front, a queen pair beside a
// cornered king and a large tie at the top ordered again, then the
// SH_SKIPWORSTWHITEMOVES cut. None when the root gives way to the main analysis.
std::optional<uint8_t> OrderEstimatedMoves(TNodeAnalysis& analysis, const TEstimatePass& pass);
// The move is legal here and checks the black king.
bool IsCheckingMove(const TMove& move) const;
// From (x, y) in steps of (dx, dy) to the edge: the squares Black does not
// control (no figure but the king on them, or only undefended pawns).
uint8_t CountUncontrolledSquaresOnRay(int x, int y, int dx, int dy) const;
// White to move: the first white pawn of the 7th rank that promotes safely
// at once (Black cannot take on the promotion square, or only its last
// defender can and a second pawn guards it), NO_SQUARE for none.
TSquare FindSafePromotionPawn();
// The estimate pass's values of the node, computed before any move.
void ComputeEstimatePassSetUp(TEstimatePass& pass);
// A quiet queen move that pins a black figure to its king from a square the
// king may reach is worth less (E times 4/3) unless it wins the pinned figure.
void ApplyQuietQueenRule(TNodeAnalysis& analysis, TEstimatedMove& mv);

// Board tests of the estimate rules (estimate_board_tests.cpp).
// Over the squares next to the black king, the white attackers of each:
// unpinned ones with x-rays, or every one with the king and pinned ones.
uint8_t CountUnpinnedWhiteAttackersAroundBlackKing() const;
uint8_t CountWhiteAttackersAroundBlackKing() const;
// Every square next to both squares is attacked by White.
bool AreCommonNeighboursGuardedByWhite(int fileA, int rankA, int fileB, int rankB) const;
// The white line piece on the square pins a black figure (not a pawn, not a
// line piece moving along the pin) to the black king: its square, else 0.
TSquare FindBlackFigurePinnedByPieceOn(int square) const;
// Along the black king's edge the square is at least two (three) lines from
// the king: 1, else 0; -1 when the king stands at no edge line.
int8_t IsSquareOffKingEdgeLine(int square) const;
int8_t IsSquareFarFromKingEdgeLine(int square) const;
// A sole black attacker of the square that is an undefended pawn: its square, else 0.
TSquare GetUndefendedSolePawnDefender(int square) const;
// A white pawn of the seventh rank on or beside the black king's file with
// its promotion square empty.
bool HasFreeWhitePawnNearBlackKingFile() const;
// A listed blocked figure stands within a king step of the square (never
// while dynamic blocking is pending).
bool IsSquareNextToBlockedFigureSquare(int square) const;
// Black's only officer off the blocked list is a rook next to its king.
bool IsLastFreeBlackOfficerRookNextToKing() const;
// Only White's bishops, all of one colour, against Black without officers.
bool IsSameColouredBishopsOnly() const;
// Black has only its king, White only its king and bishops of one colour.
bool HasOnlySameColouredBishopsAgainstBareKing() const;
// The move's target and the square share a line with nothing between.
bool IsLineClearFromMoveTarget(const TMove& move, int square) const;
// Black to move after a white capture near its king: Black wins the
// capturing figure within the plies.
bool CanBlackWinLastMovedFigureWithin(int plies);
// A legal move of the search data's preset list checks, and Black cannot
// take the checker (in double check the figure that moved).
bool HasSafeCheckInPresetList();
// A legal white capture on the square gives check, and Black cannot take
// back there.
bool CanWhiteTakeWithCheckSafely(int square);
// White to move: a forced mate within five (seven) plies, or as many as are
// left; Black to move: after every legal reply a mate within five plies.
bool HasWhiteMateWithinFivePlies();
bool HasWhiteMateWithinSevenPlies();
bool DoAllBlackRepliesAllowMateWithinFivePlies();

// Neighbouring services of the estimate rules built later
// (search/analysis/pending.cpp).
TSquare GetSeaSnakeSquare() const;
void SetSeaSnakePawnSquare(TSquare square);
TSquare GetEdgeTargetSquare() const;
bool HasBlockedFigureReleaseList() const;
int16_t FindQueenWinOfBlackRooks(TMove& move, int depth);
int16_t FindSeaSnakeWinWithin(TMove& move, int moves);
int16_t FindSeaSnakeWinWithinAlt(TMove& move, int moves);
int16_t FindSeaSnakeWinShort(TMove& move, int moves);
bool IsQueenCheckSquareCovered(int square, const TMove& reply);
bool CanWhiteAnswerSingleEscape(const TMove& reply);
bool IsBlackKingEdgeEscapeCovered();
bool IsPromotionSquareHeld(int square);
bool IsSquarePairAlignedWithBlackKing(int a, int b) const;
bool FindWhitePawnBreak();
bool CanBlackFigureReachKingZone(int file, int rank) const;
bool IsUnguardedListedBlockedFigureNear(int square);
bool IsPromotedBlackFigure(int square) const;
bool IsBlockedFigureRootInKeyList(int square) const;
bool IsWhitePawnBelowHeld(int file, int rank) const;
bool FindRookTargetNearBlackKing(int square);
uint8_t GetRookLineStatus(int file, int rank);
bool HasBlackPawnLeverNearWhiteKing();
bool IsLineToBlackKingBlockedForBishop(int file, int rank) const;
bool IsEdgeOppositionPattern(int mode, bool bKingsTwoApart);
bool HasSpecialBlackPawnNextToKing();

private:
// Steps of the decisive-promotion analysis.
// A pawn move of the colour that does not expose its own king.
template <uint8_t Colour>
bool IsPawnMoveSafeForKing(int from, int to) const;
bool PromotesSafelyOnto(int pawn, int target);
bool IsSixthRankAdvanceDecisive();

// Helpers of the forced-mate candidate lists.
template <int Type, int VerifyHeuristics, int Ply, int bFirstOnly>
uint8_t CollectForcedMateCandidates(TMove* pMoves, bool bRepetitionAfterCaptures);
template <int Type, int VerifyHeuristics, int bFirstOnly>
uint8_t AppendForcingMovesOfType(uint8_t count, TMove* pMoves);
uint8_t AppendLegalWhiteChecks(TMove* pMoves);
uint8_t AppendSortIndicationMove(uint8_t count, TMove* pMoves);
bool HasFewBlackKingFlights();
bool HasWhitePromotionMaterial() const;
bool WasBlackQueenJustTaken() const;
bool IsNearRootOfLongSearch() const;
bool MayAnswerCheckByForcingMove();
bool IsPawnAdvanceCandidate(int pawn, int df);
bool WinsMobileBlackOfficerNearKing(const TMove& move, TChessboard& child) const;
// One evaluator call as its rule blocks see it: the black reply they may
// mark (null: no marks), the rank-lower mark that only the
// unblocked-figure rules set, and the rule that decides, for the search log
// of the logging instance: the frame presets the bit of the block it opens;
// a block of several heuristics names the one whose rule decided, the
// material rules their own REASON_ codes.
struct TPatternCall {
  TMove* pReply;
  bool bRankLower = false;
  // ORs the mark into the reply's promotion byte, when there is a reply.
  void Mark(uint8_t mark) {
    if (pReply) pReply->m_Promotion |= mark;
  }
  int32_t nReason = REASON_NONE;
};
// The evaluator after the one-ply shortcut, its nesting counted by the caller.
int8_t EvaluateMatePatternsNested(TPatternCall& call);
// The rule blocks in their fixed order; each opens on its heuristic's bits
// and answers a verdict or PATTERN_GO_ON.
int8_t ApplyRuleBlocks(TPatternCall& call);
int8_t ApplyThreeMovesToMateRules(TPatternCall& call);
int8_t ApplySaveQueenOrRookRules(TPatternCall& call);
int8_t ApplyUnblockedFigureRules(TPatternCall& call);
int8_t ApplyPromotedQueenRules(TPatternCall& call);
int8_t ApplyPromotedFigureRules(TPatternCall& call);
int8_t ApplyKeyLineAndQueenCheckRules(TPatternCall& call);
int8_t ApplyNoFigureLossRule(TPatternCall& call);
int8_t ApplyKingsNearRules(TPatternCall& call);
int8_t ApplyKingNearCornerAndEdgeRules(TPatternCall& call);
int8_t ApplyExtendedEdgeRules(TPatternCall& call);
int8_t ApplyBlackKingSurroundedRules(TPatternCall& call);
int8_t ApplyCaptureKnightRules(TPatternCall& call);
int8_t ApplyKeyWhiteFigureRules(TPatternCall& call);
int8_t ApplyReductionRules(TPatternCall& call);
int8_t ApplyMainDiagonalRules(TPatternCall& call);
int8_t ApplySeaSnakeRules(TPatternCall& call);
int8_t ApplySweepingRookRules(TPatternCall& call);
int8_t ApplyOneColorPlayRules(TPatternCall& call);
// The unblocked-figure rules. Strict: a listed figure that left its listed
// square; lenient: the listed figure the reply moved, judged by its kind
// (a rook or queen, else a bishop, knight or pawn).
struct TListedFigureExam;
enum class TUnblockOutcome : uint8_t { NextEntry, Mark, Doubtful, Drop };
// flights: the black king's flights with the king lifted, 255 when not
// counted yet.
int8_t ApplyLenientUnblockedFigureRules(TPatternCall& call, bool bPawnsHeld, uint8_t flights);
TUnblockOutcome JudgeListedHeavyFigure(TListedFigureExam& exam);
TUnblockOutcome JudgeListedMinorFigure(TListedFigureExam& exam);
// Their shared steps: reasons to let the figure go, the short mate probes
// (BLOCKED_* answers) and the fallbacks when no probe found a mate.
uint8_t ProbeMateWithinFivePlies(uint8_t index);
TUnblockOutcome ApplyTargetFallback(TListedFigureExam& exam);
TUnblockOutcome ApplyQuietThreatFallback();
// Steps of the rules for a bishop, knight or pawn.
bool IsPinnedOnKeyLineAfterMove(const TListedFigureExam& exam);
bool AreBlackHeavyFiguresBlockedOnEdge(const TListedFigureExam& exam, int blackHeavy);
TUnblockOutcome JudgeMatingAttackOnBlockedKing(TListedFigureExam& exam, int nearOfficers);
TUnblockOutcome JudgeAttackWithoutLead(TListedFigureExam& exam, int balance, bool bCapture);
// White's figures bearing on the black king's zone, the white king counted
// within three squares; Black's officers beyond the listed figures; the
// king's flights off the edge, the king lifted.
int CountFreeBlackOfficers() const;
// The blocked-figure mate tests: the white moves each tries, and Black's
// replies after one of them judged as mate, mate but for quiet escapes, or
// a refutation (bSecondMove: a forcing second move may answer a reply).
enum class TBlockedFigureProbe : uint8_t { ThreePlies, SingleReplyCheck, FivePlies };
template <TBlockedFigureProbe P>
uint8_t SearchMateForBlockedFigure();
template <bool bSecondMove>
uint8_t JudgeRepliesForBlockedFigure(TMove* replies, uint8_t count);
// The material rules of the evaluator's tail, group by group (material_rules.cpp).
int8_t ApplyMaterialRules(TPatternCall& call);
struct TMaterialFacts;
int8_t ApplySingleMinorRules(TPatternCall& call, TMaterialFacts& facts);
int8_t ApplyBishopsAndKnightsRules(TPatternCall& call, TMaterialFacts& facts);
int8_t ApplyMinorEndingRules(TPatternCall& call, TMaterialFacts& facts);
int8_t ApplyQueenAgainstQueenRule(TPatternCall& call, TMaterialFacts& facts);

// Steps of the promoted-queen and promoted-figure rules. The promoted queen
// that has just moved is judged by the strict or the plain form; it is out
// of White's reach on a square White does not attack, or after taking a
// white rook or queen White cannot simply take back; the black king (lifted)
// has room when it has two flights, or one that no white battery covers,
// and White's previous move was no queen promotion; White's fresh queen
// still mates an edge king when White, out of check and light in officers,
// keeps a safe queen move and an 11-ply search (skipped inside the quick
// mate deepening) finds the mate.
int8_t JudgeMovedPromotedQueen(TPatternCall& call);
// White with a pawn and two officers against a bare black king: a pawn
// reaches the eighth rank in the moves left. The second form also lets
// White first take Black's last man.
bool CanWhitePawnOutrunBareKing() const;
bool CanWhitePromoteAgainstBareKing();

// Steps of the king-near-corner and king-on-the-edge rules. The corner
// bound: a positive one on the sum of the king's file and rank distances to
// the edge, any other on the larger of them. The edge rule is strict under
// "STRICT", unless the second flag word forces the relaxed form or the
// custom forced-mate cycle runs. The figure White's last move took (EMPTY
// for none or a white one).
TFigureCode FigureTakenByWhitesLastMove() const;
// The relaxed form: the dynamic relaxations by the material balance ("C",
// pawns counted with the pawns flag) and by an unstoppable pawn ("A"); a
// king one off the edge whose inner steps White holds or can close; the
// violation (the king off the edge, just off a corner only with White's
// heavy figures around it, off the key rook's edge line, off the sweeping
// rook's file) unless White wins Black's last queen; the judgement of a
// violation by a mating check or a five-ply probe.
int8_t ApplyRelaxedEdgeRule(TPatternCall& call);
bool IsEdgeRuleRelaxedByMaterial();
// The officers (and with bWithPawns the pawns) White is ahead by now, less
// the balance of the start position: Black's units taken less White's lost.
int CountMaterialGainSinceStart(bool bWithPawns) const;
// The deferred check of both edge rules: a line whose balance can no longer
// change is doubtful now (no white pawn near promotion in D moves), any other
// reply is marked and its line judged once fewer than M = n - 2D plies are
// left. The edge rule sets M only for a reply it marks, the extended-edge
// rule always.
enum class TDeferLimit : uint8_t { WithReplyOnly, Always };
int8_t DeferEdgeKingCheck(TPatternCall& call, TDeferLimit limit);
bool IsEdgeKingViolation(bool& bJustOffCorner);
int8_t JudgeEdgeKingViolation(bool bJustOffCorner);
// The strict form: a black figure's move is judged only under
// "ALMOST_STRICT" with the king off its allowed square; a black king move
// unless it comes back to the allowed square near the root or in a shuffle,
// follows White's win of a figure outside an exchange, leaves a covered
// promotion square, or Black has lost its heavy figures since the root;
// otherwise a mate in one or a probe chosen by the material drops the
// reply, and without one the position is doubtful unless the king may use
// its one allowed step.
int8_t ApplyStrictEdgeRule(TPatternCall& call);
int8_t JudgeStrictEdgeFigureMove(int allowedSquare);
bool IsCheckAnsweredByUnguardedBlock();
int8_t JudgeStrictEdgeKingMove(int allowedSquare);
// Under the sea snake a white pawn Black took before does not make an
// exchange of it.
enum class TWonFigureRule : uint8_t { Plain, SeaSnakePawnsFree };
bool IsKingMoveAfterWhiteWonFigure(TWonFigureRule rule) const;
// PATTERN_UNDECIDED: the probe found no mate and the caller decides.
int8_t ProbeStrictEdgeKingMove();
// The last move goes straight back along the move two plies before it.
bool IsMoveReversingPrevious() const;
// "ALMOST_STRICT": four plies below the root, a black king that stepped two
// from its root square and has no flight there may keep that step once; the
// square it left becomes the allowed square and the heuristic parameters of
// the line are recomputed.
bool TryAllowBlackKingStep();
// Steps of the black-king-surrounded rules: the king has more free squares
// than the limit of the material allows; White keeps a resource of material
// (a won figure, a promotion, a recapture in kind, a double check, a useful
// promotion) or of tactics (a discovering king step, the capture of a lone
// checking officer that leads to a promotion, a quiet king step, its queens
// near the king, a taken checking knight beside the king); otherwise the
// material decides.
bool IsBlackKingFreerThanAllowed();
bool HasWhiteMaterialResourceNearBlackKing();
int8_t JudgeFreeBlackKingByMaterial();
// A seventh-rank pawn promotes to a queen that reaches the black king's
// zone on a square Black cannot take, the move not pinned; the target as
// such (pawn lifted).
bool HasUsefulWhitePromotionNearBlackKing();
bool IsPromotionSquareUseful(int pawn, int target);
// Steps of the extended-edge rules. The strict form judges a black figure's
// move off the edge and every king step off it; the normal form lets a line
// go on once White has won C units (one short: a lone black officer White
// wins, or a pawn that runs through) and otherwise judges the king's run by
// its escape ring, a short probe and the deferred check.
int8_t ApplyStrictExtendedEdgeRule();
bool IsExtendedEdgeRelaxedByMaterial();
int8_t JudgeBlackKingEscapeFromExtendedEdge(TPatternCall& call);

// The evaluator's short mate probes by plies left: the mate in one with one
// ply, otherwise the named shallow test, on a copy cut to its bound (in the
// child slot, the position's own parent as parent) when more plies are left.
// Within five plies: by checks, king steps and captures (in check: every
// move); by a single-reply check within three; by checks within three; the
// plain five-ply test; by a forcing second move within five or nine.
bool ProbeMateWithinFivePlies();
bool ProbeMateBySingleReplyCheck();
bool ProbeMateByChecksInThree();
bool ProbeMateByChecksOrCapturesInThree();
bool ProbeMateInFive();
bool ProbeMateByForcingSecondMoveInFive();
bool ProbeMateByForcingSecondMoveInNine();
// The iterative mate searches of up to 11 or 9 plies with the black king,
// when it stands at the rim (the edge, or b2, g2, b7, g7), held there by
// the plainest king-on-the-edge heuristic; every setting comes back after.
bool ProbeMateOnEdgeUpTo11Plies();
bool ProbeMateOnEdgeUpTo9Plies();
// Steps of the promotion race: the delays added to the pawn's move count,
// whether White can take the black figure on the square, and the trap of a
// black king on the seventh rank between two white pawns.
int CountPawnEndingTempoDelay();
bool IsBlackKingFreeAgainstLightMaterial(int parentFlights);
// Steps of the few-figure endings: one heavy figure with one minor figure,
// and the light endings with the black king off the edge or on it.
bool IsHeavyWithMinorOutOfTime(int whiteMoves);
bool IsLightEndingOffEdgeOutOfTime(int whiteMoves);
// Shared by both stages: no white queen can line up behind the black king's
// squares; White has a battery against the king or a move toward it.
bool HasWhitePressureOnBlackKing();
// The save-queen-or-rook rules: the capture judged at once, or given a
// deadline by which a promotion must bring a new queen.
int8_t ApplySaveQueenImmediateRules();
int8_t ApplySaveQueenDeadlineRules(TPatternCall& call);
// The stage of the deadline rules that a line reaches after the loss.
int8_t JudgeSaveQueenLoss(TPatternCall& call, TFigureCode captured);

// Helpers of the king-walk move selection.
uint8_t GenerateBlackReplies(TMove* pMoves) const;
// A step of the white king's path: no white figure, not on the path, not
// attacked by Black (cached), no shortcut.
