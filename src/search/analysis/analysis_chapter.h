// The node analysis: the scores and cuts of the attacker's moves at a
// white-to-move node, and the estimate pass before it.
 public:

// White to move: scores the attacker's moves of the position into their
// priority bytes (smaller is better; a dropped move sorts behind every kept
// one), orders the list and returns how many moves at its front are worth
// trying. In the exact final pass (m_nPass 2, no special heuristics) only
// illegal moves are dropped. The position keeps what the analysis learnt
// about it (SH_SAVEQUEEN/ROOK, the global-register and promotion flags, a
// blocked-figure list switched on here) for its subtree.
uint8_t ScoreAndFilterAttackerMoves(uint8_t count, TMove* moves);
// The white node's form: bScored is the node's own switch, read by the
// choice of the first pass; leadCount counts the moves the estimate pass
// singles out, which the scheduler weighs; bAppliedDLFU is set (never
// cleared) when the analysis switched on SH_DONTLETFIGUREUNBLOCK by itself
// and kept it. An online tablebase answer only orders the list: the moves it
// sees mating in time first, the ones it sees not winning last, none dropped.
uint8_t ScoreAndFilterAttackerMoves(uint8_t count, TMove* moves, uint8_t& leadCount, bool bScored,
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

// The estimate pass (estimates/candidate_estimates.cpp): every move scored
// by a short sub-search and ordered; none when it gives way to the main
// analysis at the root.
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

// The board tests and sub-searches of the sea-snake candidates.


// The register-probed shallow mate tests of the pattern evaluator (White to
// move). They read the temporary register before searching and store what
// the search proved, under the register protocol of the short searches.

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
// White has one officer, and it or the white king stops each listed black
// pawn within the plies of the pawn stop search (our reading of the lone
// officer's hold; an empty list is not held). Asked on the node and, after a
// white move, on the child.
bool CanSingleOfficerHoldBlackPawns(const TSquareSet& pawns);
// The first half of the main analysis's scoring of a legal move
// (move.m_pMove, move.m_pChild the position after it): an early verdict
// (repetition, register, sort indication) as the move's score byte; else
// none, with the move's values and the scores of the capture and material
// rules filled in for the scoring rules.
std::optional<int8_t> ScoreFirstHalfOfMainAnalysis(TNodeAnalysis& analysis, TMainAnalysis& values,
                                                   TMainAnalysisMove& move);
// Neighbouring services of the main analysis.
// Black's escape verdict: BLACK_OFFICER_ESCAPES when one of the officers
// White attacks (black king lifted) has a move White cannot punish, else 0
// (our reading of the verdict byte).
static constexpr uint8_t BLACK_OFFICER_ESCAPES = 1;
uint8_t EvaluateBlackEscape();
// The node values of the main analysis, computed once before its move loop:
// pawns, promotions and the queen ending, the black knight to win with the
// root pre-search, then kings, threats and the listed moves.
void ComputeMainAnalysisNodeValues(TNodeAnalysis& analysis, TMainAnalysis& values);
// The promotion verdict of a position: White to move, a pawn of the sixth
// rank or higher promotes decisively; Black to move, every legal reply
// leaves such a promotion (and there is one). False without a white pawn on
// the sixth rank or higher.
bool DoesWhitePromotionDecide();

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

// Board tests of the estimate rules (estimates/estimate_board_tests.cpp).
// After a promotion on the square: White keeps it, by another white figure
// bearing on it, or because neither the black king nor any other black
// figure can take there (our reading of holding the promotion square).
bool IsPromotionSquareHeld(int square) const;
// A white rook on the square drops along its file to the rank next to the
// black king, onto a free square Black does not attack, and from there
// meets a black figure other than the king on a square next to the king.
bool FindRookTargetNearBlackKing(int square);
// The white king on the seventh or eighth rank: a black pawn on a file next
// to it attacks, where it stands or after a push, an empty or white-pawn
// square beside the king (our reading of a lever against its shelter).
bool HasBlackPawnLeverNearWhiteKing();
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

// Neighbouring services of the estimate rules.
// Black to move: after every black reply (the evasions in check, the pass
// while Black may pass) the black king stands off the edge or White mates in
// one; a reply the move maker judges hopeless for White fails it. (The edge
// escape is read as the king's reaching the edge unpunished.)
bool IsBlackKingEdgeEscapeCovered();
// Both squares and the black king on one rank or one file, every square
// between the three empty.
bool IsSquarePairAlignedWithBlackKing(int a, int b) const;
// No diagonal from (file, rank) that comes no farther from the black king
// reaches a square next to it over empty squares.
bool IsLineToBlackKingBlockedForBishop(int file, int rank) const;
// The black king on the edge and the kings two apart on one file or rank:
// at once with the flag set, else after some legal white king move (the
// evasions in check). The mode, 2, is that one move's depth.
bool IsEdgeOppositionPattern(int mode, bool bKingsTwoApart);

 private:

// The register-probed shallow mate tests of the pattern evaluator (White to
// move). They read the temporary register before searching and store what
// the search proved, under the register protocol of the short searches.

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

  uint8_t OrderScoredMoves(TNodeAnalysis& analysis, int kept);
  // Steps of the estimate pass for one move (estimates/candidate_estimates.cpp,
  // estimates/estimate_rules.cpp).
  void EstimateCandidateMove(TNodeAnalysis& analysis, TEstimatePass& pass, uint8_t index);
  bool ApplySortIndication(TNodeAnalysis& analysis, TEstimatedMove& mv);
  void ApplyEstimateRules(TNodeAnalysis& analysis, TEstimatePass& pass, TEstimatedMove& mv);

// Steps of the decisive-promotion analysis.
// A pawn move of the colour that does not expose its own king.
template <uint8_t Colour>
bool IsPawnMoveSafeForKing(int from, int to) const;
bool PromotesSafelyOnto(int pawn, int target);
bool IsSixthRankAdvanceDecisive();
