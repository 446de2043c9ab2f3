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
// White to move: the white figure on the square has a legal move onto a
// square Black cannot take (Black to move: after a black pass).
bool TestWhiteFigureMovesAgainstBlackAttacks(uint8_t square, uint8_t flag);

// Node analysis (search/analysis/)

// Scores the attacker's moves of the position into their priority bytes,
// orders them best first and returns how many are kept.
uint8_t ScoreAndFilterAttackerMoves(uint8_t count, TMove* moves);
// The white node's form: bScored lets it prune; bMateFound is set when it
// proved a mating move, leadCount gives the leading moves the scheduler
// weighs (0 none), bAppliedDLFU is set when it switched on
// SH_DONTLETFIGUREUNBLOCK by itself.
uint8_t ScoreAndFilterAttackerMoves(uint8_t count, TMove* moves, bool& bMateFound, uint8_t& leadCount, bool bScored,
                                    bool& bAppliedDLFU);
// True when Black is not in check and has no move.
bool IsBlackStalemated() const;
// The square of a white figure (queens first) that Black can capture without
// loss, or -1 when there is none.
int FindHangingWhiteFigure() const;
// The white pawn on (file, rank) runs through: no black queen, rook or
// knight, no bishop that stops it, the black king cannot catch it and its
// path is free of black figures, white pawns and black pawns beside it.
bool IsWhitePawnBeyondBlackReach(int file, int rank);

// The order and the candidates of White's moves (search/candidates/)

// White's candidate moves under the special heuristics: fills moves with
// them and returns their number, and true when a mate was found on the way
// (the node then answers mate at once).
std::pair<uint8_t, bool> GenerateWhiteCandidateMoves(TMove* moves);
// White to move: the fixed-depth step of the deepening loops, a search of
// depth plies from this position: 0 when Black cannot be shown to escape
// (White mates, or the question stays open), 1 or 2 when Black escapes,
// 3 when the problem is being stopped.
uint8_t FindMateAtDepthWhiteToMove(uint16_t depth);

// The forced-mate candidate lists of White's moves (search/candidates/)

// The candidates of the forced-mate level of the given type (4 "#1+", 5
// "#2") into moves; their number.
template <int nVerifyHeuristics>
uint8_t BuildForcedMateCandidatesOfType(int type, TMove* moves);
// The candidates of a level (3: "threat #1"); bDeeper looks further.
template <int nLevel, int nVerifyHeuristics, int bDeeper>
uint8_t BuildForcedMateCandidates(TMove* moves);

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

// Black to move after the white move: Black can take the figure that arrived
// (moved: its code before the move): the black king when White does not
// defend the square, an unpinned black figure when the move discovered no
// check, or a pawn en passant.
bool CanBlackTakeMovedWhiteFigure(const TMove& move, TFigureCode moved);

 private:
// Helpers of the king-walk move selection.
uint8_t GenerateBlackReplies(TMove* pMoves) const;
bool CouldWhiteHaveTakenABlackQueen();
// A step of the white king's path: no white figure, not on the path, not
// attacked by Black (cached), no shortcut.
bool IsPathCandidate(const TSquare* pPath, int depth, int step, uint8_t* pAttacks);
int CountMaterialBalance() const;
// Steps of the sixth-rank pawn candidates: White holds the square with the
// pawn (and the captured figure, NO_SQUARE for none) lifted; the step onto the
// seventh rank is safe; the pawn there promotes next move with a safe check.
bool IsSquareHeldByWhiteWithPawnLifted(int square, int pawn, int captured);
bool IsSixthRankPawnStepSafe(int pawn, int seventh);
bool CanSeventhRankPawnPromoteWithCheck(int pawn, int seventh, bool bCapture);
