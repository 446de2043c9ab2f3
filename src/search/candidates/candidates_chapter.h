// White's candidate moves: the candidate lists of the special heuristics, the
// forced-mate candidate lists and the sub-search of one candidate.
 public:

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

// The short mate searches of the sub-search.
//
// White to move: White forces mate within nMoves moves (2 nMoves - 1 plies,
// at most the plies left), on this thread alone: the probe with the
// heuristics that still hold, the verified forced-mate lists of the checking
// kinds, the node analysis for deep lists, the verified screening; a reply
// after a white capture cycle gets a second chance from the single-thread
// forced-mate search. Stops, pauses and redirects honoured at every move;
// stores only mates (search/probes/shallow_mates/mate_in_n.cpp, the family's one body).
template <int VerifyHeuristics>
bool FindMateInMoves(uint16_t nMoves);
//
// White to move: a chain of checks mates, Black never having more than one
// move that avoids a mate in one; black moves onto excluded (NO_SQUARE: none)
// are not counted.
bool HasMateByForcingChecks(TSquare excluded);

// The sub-search of one candidate move.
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
// Board tests the sub-search asks of the node or of the position after the
// candidate (sub_search_board_tests.cpp).
//
// Node, candidate not leaving a pawn on its target: the moved figure is in
// danger (rec.m_bWhiteFigureInDanger) when Black wins back at least two pawns'
// worth after it on child (a pass or a king move never is). The second
// verdict, rec.m_bMovedFigureHint, is left clear.
void AssessMovedWhiteFigure(TCandidateMoveAnalysis& rec, TChessboard& child);
// A figure of the blocked-figure list, other than the one on the square, is
// attacked from the square and not pinned to its king.
bool AttacksUnpinnedBlockedFigure(TSquare square) const;
// Black to move: the black king may take on the edge square next to it that
// White does not attack with the king lifted, and White has no mate in one
// after the capture.
bool CanBlackKingTakeOnEdgeSquare(int file, int rank);

// The forced-mate candidate lists of White's moves.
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
// The root lists of the forced-mate passes of levels 1 to 9 (Level), in the
// verified form (VerifyHeuristics 1) or the other (0): the level's list at
// the root of a search, with the moves passing the follow-up test and the
// given first move when it threatens mate before the captures, promotions
// and the sort-indication move. bRepetitionAfterCaptures is read by levels 1
// and 2 only. Written from pMoves[0] (room for CANDIDATE_LIST_SIZE moves);
// their number.
template <int Level, int VerifyHeuristics>
uint8_t GenerateRootForcedMateCandidates(TMove* pMoves, const TMove& given, bool bRepetitionAfterCaptures);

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

// The register-probed shallow mate tests of the pattern evaluator (White to
// move). They read the temporary register before searching and store what
// the search proved, under the register protocol of the short searches.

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

// Black to move after the white move: Black can take the figure that arrived
// (moved: its code before the move): the black king when White does not
// defend the square, an unpinned black figure when the move discovered no
// check, or a pawn en passant.
bool CanBlackTakeMovedWhiteFigure(const TMove& move, TFigureCode moved);

 private:

// The register-probed shallow mate tests of the pattern evaluator (White to
// move). They read the temporary register before searching and store what
// the search proved, under the register protocol of the short searches.

// Helpers of the forced-mate candidate lists.
template <int Type, int VerifyHeuristics, int Ply, int bFirstOnly>
uint8_t CollectForcedMateCandidates(TMove* pMoves, bool bRepetitionAfterCaptures, const TMove* pGiven = nullptr);
// The given first move, when it is not listed yet and threatens mate: a king
// walking in to two squares from the black king by the shortcut test, any
// other move by mate in one after a black pass.
uint8_t AppendRootMoveThreateningMate(uint8_t count, TMove* pMoves, const TMove& given);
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

// Helpers of the king-walk move selection.
uint8_t GenerateBlackReplies(TMove* pMoves) const;
