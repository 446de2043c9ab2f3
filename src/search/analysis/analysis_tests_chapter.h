// The board tests of the node analysis (search/analysis/): what the scoring
// of White's moves asks of a position beyond the board predicates. Every
// test leaves the position as it found it: lifted figures are put back,
// moves tried in place are taken back, and searches play on the ply slots
// below the position.
 public:

// Square and move utilities (analysis_utilities.cpp).

// The empty squares on the line through the square and the black king, both
// ways from the square (stepping by the signs of the file and rank
// differences to the king) up to the first figure or the edge; the square
// itself is not counted.
uint8_t CountEmptySquaresOnLineToBlackKing(int square) const;
// White to move with three ancestors: the last two white moves shuttle a
// white rook back and forth along one line; (earlier target << 8) | later
// target, 0 when they do not.
uint16_t GetRepeatedWhiteRookMoveSquares() const;
// Below the root: the square of the black officer whose move was the last
// black officer move of the line (looking back up to nine black moves,
// never past the root), when it still stands there; NO_SQUARE otherwise.
TSquare FindLastBlackOfficerMoveSquare(int = 0) const;

// King geometry (kings/king_geometry.cpp). Distances are king steps.

// The white king's steps toward the black king over the squares it may use
// (a breadth-first map from the black king, the white king lifted
// meanwhile), less the two last steps; 255 when it gets no nearer than one
// step or not at all.
uint8_t GetWhiteKingStepsToBlackKing();
// One ring of that map: the accepted neighbours of the frontier get their
// distance, those no black figure but the king attacks form the next
// frontier; repeated until the frontier is empty.
void ExpandWhiteKingDistanceMap(int8_t* pDistances, TSquareList64& frontier);
// The edge a black king on or next to the edge stands at: 0 the first rank,
// 1 the a-file, 2 the eighth rank, 3 the h-file; 255 for a corner-like
// square (a corner, b2, b7, g2, g7) and for a king farther in.
uint8_t GetBlackKingEdgeCode() const;
// Some listed square is next to the square, or (the last one excepted) two
// steps from it with a common neighbour free of white figures that Black
// does not attack.
bool IsSquareWithinSafeWhiteKingStepOfList(const TSquare* pSquares, uint8_t count, int square) const;
// Adds 1 to the counter when the two squares, two steps apart, have a
// common neighbour free of white figures that Black does not attack.
void CountWhiteKingPassagesBetween(uint8_t& counter, int fileA, int rankA, int fileB, int rankB) const;
// Along the ray from the black king, more than one white line figure of the
// ray's kind stands (figures between them do not matter).
bool AreTwoWhiteLinePiecesOnBlackKingRay(int fileStep, int rankStep) const;
// 1 when the black king is next to the square, or two steps from it with a
// common neighbour White does not attack with the king lifted; else 0.
uint8_t CanBlackKingReachSquareInTwoSteps(int square);
// 1 when the black king, lifted, has a neighbour White does not attack that
// is empty and farther from the edge, or holds a white figure; else 0.
uint8_t CanBlackKingStepOffEdgeOrCapture();
// The squares the black king can walk to over squares free of black
// figures that White does not attack, its own square first unless in check.
void CollectBlackKingRegion(TSquareList64& region);
// The smaller of the numbers of files and of ranks the region covers; the
// same after the move played in place (the position restored).
uint8_t GetBlackKingRegionWidth();
uint8_t GetBlackKingRegionWidthAfterMove(int from, int to);
// The white king's route to the black king over the squares it may use:
// its first step and the number of steps; (255, 255) when none.
struct TKingRoute {
  TSquare m_FirstStep = NO_SQUARE;
  uint8_t m_nLength = 255;
};
TKingRoute FindWhiteKingRouteToBlackKing();
// That route's number of steps; 255 when there is none.
uint8_t GetWhiteKingRouteLength();

// Checkers, captures and short threat searches
// (tactics/checkers_and_captures.cpp).

// An edge square whose only black guards, besides perhaps the king, are
// knights (with the king as a guard too, only when the king is far or
// White does not attack the square).
bool IsEdgeSquareGuardedOnlyByBlackKnights(int square);
// A white bishop, rook, queen or knight can take on the square (or, for an
// empty square, attacks it along a clear line).
bool CanWhiteOfficerCaptureOnSquare(int file, int rank);
// A black bishop shut in on the edge by pawns while Black keeps a rook or
// queen (1, or 2 when a black pawn on the second rank lies beyond it from
// the white king), or a black rook walled in by firmly held black figures
// (1); else 0.
uint8_t IsBlackFigureBoxedIn(int square);
// 1 when the white move's path is clear, its target free of white figures
// and no pin forbids it (a king move: Black does not attack the target).
uint8_t IsMoveUnblockedAndUnpinned(const TMove& move) const;
// Black to move: Black wins the white figure on the square within the
// plies (odd), the figure followed as it moves.
bool CanBlackWinFigureWithinPlies(int square, int plies);
// 1 when a black move onto or guarding the square (White to move: after a
// white pass) leaves White without mate in one, or ends the search; else 0.
uint8_t HasBlackEscapeFromMateInOne(int square);
// The square of a figure checking the other side's king, found by
// scanning from the king (pawns, lines, knights); 255 when none.
TSquare FindWhiteCheckerOfBlackKing() const;
TSquare FindBlackCheckerOfWhiteKing() const;
// The checker of the black king; in double check the figure that has just
// moved, or the first found at a root.
TSquare GetWhiteCheckerSquare() const;
// The code of the figure checking the white king, its file and rank written
// out; asked only while the white king is in check.
TFigureCode GetBlackCheckerOfWhiteKing(int& file, int& rank) const;
// 1 when Black can take a white officer at once without loss; else 0.
uint8_t CanBlackWinWhiteOfficer();
// Before the white move: White can then win Black's last officer, the
// move's target staying covered.
bool CanWhiteWinLastBlackOfficerAfterMove(const TMove& move);

// Capture and hanging-figure terms (tactics/capture_terms.cpp).
// FindHangingWhiteFigure is declared with the node analysis.

// The white figure Black can win at once (queens, rooks, bishops, knights,
// each in square order; in check the most valuable of the checker and the
// uncovered officers beside the black king); NO_SQUARE when none.
TSquare FindWhiteFigureBlackCanWin();
// White to move: a capture of a black officer (in check: by the king, or of
// the checker) that wins material by the exchange rule and leaves Black no
// capture of a white officer.
bool HasWhiteWinningCapture();
// After the move played in place (the position restored): Black can take a
// white officer; a queen just promoted on to is left out.
bool CanBlackCaptureOfficerAfterMove(int from, int to);
// Black to move: the king takes a white officer beside it that White does
// not cover, or (unless another figure checks) an unpinned black figure
// takes one; the Except form leaves the figure on the square out.
bool CanBlackCaptureWhiteOfficer();
bool CanBlackCaptureWhiteOfficerExcept(int except);
// White can take some black figure but the king safely; under one-colour
// play only the figures on squares of the played colour are asked about.
bool CanWhiteSafelyCaptureBlackFigure();
// White to move: a capture of a black officer that Black cannot take back,
// and that checks or threatens mate in one.
bool HasWhiteSafeCaptureWithThreat();
// Black to move: a reply ends the search, or the figure on the square moves
// to where it holds against White's takers, or another reply leaves a black
// figure attacking the square.
bool HasBlackMoveCoveringSquare(int square);

// Material and capture terms (tactics/material_terms.cpp);
// ListAttackedBlackOfficers is declared with the node analysis.

// Some black officer White wins: a defended one to an unpinned pawn (the
// queen also to a real attacker worth less than 6), an undefended one to any
// unpinned white attacker.
bool CanWhiteWinBlackOfficer() const;
// A white figure other than the one on excluded attacks the square (x-rays
// and pinned figures count).
bool IsSquareAttackedByOtherWhiteFigure(int square, int excluded) const;
// Over the squares of the set, White's safe captures there.
static constexpr uint8_t SAFE_CAPTURES_NONE = 0;
static constexpr uint8_t SAFE_CAPTURES_INNER = 1;    // only inside the block b2-g7
static constexpr uint8_t SAFE_CAPTURES_ON_EDGE = 2;  // one on the board's edge (the first found decides)
uint8_t ClassifySafeWhiteCapturesOnSquares(const TSquareSet& squares);
// The white rook, bishop or queen on the square pins to the black king a
// black figure that cannot move along the pin line (no pawn).
bool DoesWhiteLinePiecePinImmobileBlackFigure(int square) const;
// The last move attacks a black queen: its moved figure does, or it opened a
// white line through its origin onto the queen.
bool IsBlackQueenAttackedByLastMove() const;

// Small predicates (analysis_predicates.cpp).

// Black attacks a square of the file above the rank, up to the seventh rank.
bool IsFileAttackedByBlackAboveRank(int file, int rank) const;
// The first square of the box spanned by the two squares (widened to the
// neighbouring lines when they share a file or rank), other than a and b,
// that Black does not attack; 255 when none.
TSquare FindUnattackedSquareNear(int a, int b) const;
// A black pawn on the file or a neighbouring one above the rank, up to the
// seventh rank.
bool IsBlackPawnNearFileAboveRank(int file, int rank) const;
// A square next to the black king, off the board's edge (file and rank in
// b..g, 2..7), respectively in the central block c3-f6, that White does not
// attack; whether a figure stands there is not asked.
bool HasUnattackedBlackKingNeighbourOffEdge() const;
bool HasUnattackedBlackKingNeighbourInCentre() const;

// Stalemate and locked positions (tactics/stalemate_tests.cpp);
// DoAllWhiteCapturesOnSquareStalemateBlack is declared with the node
// analysis, and the plain stalemate test IsBlackStalemated with the board
// predicates (chess/mobility/mobility.cpp).

// Black has king and pawns and one pawn move left, by the pawn on (file,
// rank): 1 when a listed white figure stepping in front of it leaves the
// black king without flight; the single-figure form.
uint8_t WouldBlockingLastBlackPawnLeaveNoFlightFromList(int file, int rank, const TSquare* pSquares, uint8_t count);
uint8_t WouldBlockingLastBlackPawnLeaveNoFlight(int file, int rank, int square);
// A locked position in which the black king can only shuttle between its
// square and one other while the white king keeps a move.
bool IsBlackKingShuttleInLockedPosition();
// Black has only pawn moves left and none of them matters against the
// white queen and king.
bool AreBlackPawnMovesHarmless();

// King-and-pawns endings (pawns/king_and_pawn_endings.cpp).

// The first black pawn on the second to fourth rank, not pinned, whose way
// (or a capture onto a white pawn) runs free; 255 when none.
TSquare FindDangerousBlackPawn();
// Black with king and pawns against White's pawns and at most two minor
// figures or one heavy, judged by the race of the pawns and the room of the
// black king: 1, -1, or 0 when nothing is clear.
int8_t JudgeKingAndPawnsEnding();
// White takes Black's last officer safely into a won king-and-pawns ending.
bool CanWhiteWinByCapturingLastBlackOfficer();

// Black pawn promotion guards (pawns/black_pawn_guards.cpp).

// A passed black pawn on ranks 2 to 4 the white king cannot catch and
// whose next square Black does not let White hold; 255 when none.
TSquare FindUnstoppableAdvancedBlackPawn();
// Every square below the black pawn on its file is empty and unattacked by White.
bool IsBlackPawnPathFreeAndUnguarded(int square) const;
// The white move keeps every promotion square of a black pawn on the second
// rank that the moving figure alone guards covered (or checks).
bool DoesWhiteMoveKeepSoleGuardsOfPromotionSquares(int from, int to);
// After the white move every promotion move of the black pawns on the
// second rank lands on a square White attacks (or the king is in check).
bool DoesWhiteMoveStillCoverBlackPromotions(int from, int to);
// The undefended black pawns White stops on their way down, and those that run free.
void ClassifyUndefendedBlackPawns(TSquareSet& stopped, TSquareSet& free);
// 1 when, with the figure on the square lifted, White attacks a square
// below it on its file.
uint8_t IsFileBelowSquareControlledByWhite(int square);
// A black pawn on the third rank next to a file whose first-rank square a
// black figure guards, while the lowest other black pawn is low enough.
bool HasSupportedBlackPromotionThreat(int square);
// How a white figure on a stands against the black pawn on b and the
// listed pawns: 0 lost or in a pawn's reach, 1 weakly placed, 2 safe.
uint8_t RateWhiteFigureAgainstBlackPawns(int a, int b, const TSquareSet& first, const TSquareSet& second);

// The census of White's attacks on the black pawns
// (pawns/black_pawn_census.cpp).
struct TBlackPawnCensus {
  uint8_t m_nAttacked = 0;
  uint8_t m_nCapturable = 0;
  uint8_t m_nNearestKingDistance = 8;            // to a pawn not defended by a pawn, away from the black king
  uint8_t m_nNearestUndefendedKingDistance = 8;  // to a pawn not defended by a pawn
  uint8_t m_nLowAttacked = 0;                    // on the second and third ranks
  uint8_t m_nLowCapturable = 0;
  uint8_t m_nLowStuck = 0;  // low capturable pawns that can neither move nor be protected
};
// Over the listed squares holding black pawns (null: every black pawn):
// fills the census and returns the number of White's attacks on them.
uint8_t CountWhiteAttacksOnBlackPawns(TBlackPawnCensus& census, const TSquareSet* pPawns);

// White pawn promotion races (pawns/white_pawn_races.cpp).

// The white pawn on (file, rank) promotes: no black officer but one bishop
// that cannot stop it, the black king outside its square or off its file,
// and its path free.
bool IsWhitePawnFreeToPromote(int file, int rank);
// Black to move after the white pawn went from previousRank to (file, rank).
bool IsMovedWhitePawnUnstoppable(int previousRank, int file, int rank);
bool CanBlackBishopStopWhitePawn(int bishop, int file, int rank);
// 1 when another white pawn from the square's rank up can push safely or
// take safely; else 0.
uint8_t HasOtherWhitePawnSafeMove(int square);
bool IsFirstFigureBelowUnstoppableWhitePawn(int file, int rank);
bool HasUnstoppableWhitePawnAboveRank(int square);
// Appends the capturable black pawns on the lowest rank among them.
void CollectLowestCapturableBlackPawns(TSquareSet& set);
bool IsCapturableBlackPawnBelowOnTargetFile(int from, int to);
// No free white pawn is overtaken by the black pawn race toward the square.
bool CheckWhitePawnRaceAgainstBlackPawn(int square);
bool HasFartherUnstoppableWhitePawnOnRank(int square);
uint8_t IsPromotionSquareHeldBySingleBlackGuard(int square);
uint8_t DidLastMoveFreeWhitePawnPath();
// The breadth-first bishop-move distances from the map's start squares over
// empty squares, until the bishop's square has its distance (-1 unreached).
void BuildBishopDistanceMap(int8_t* pDistances, TSquareList64& frontier, int bishop) const;

// Rook against black pawns and rook nets (kings/rook_nets.cpp).

// 0; -q when White's first rook wins the black pawn on q from where it
// stands; +q when it wins it after one move along its rank.
int EvaluateSweepingRookAgainstPawns();
// Some black move (the figure on the square excepted) comes to attack or
// defend the square and holds it, or ends the search.
bool CanBlackAttackSquareInOneMove(int square);
// 1 when the first white rook can bear on the black king's file: through a
// single undefended black figure, or by one move along its rank to a
// square Black does not attack.
uint8_t CanWhiteRookAttackBlackKingFile();
// The edge rank (file) a white rook cuts the black king off along, the
// rank (file) the black minor shares with the king, or 255; the rook
// found is written back, and the rook passed in is left out.
uint8_t FindWhiteRookCuttingBlackKingRank(TSquare& rook);
uint8_t FindWhiteRookCuttingBlackKingFile(TSquare& rook);
// How a white bishop (else a knight) reaches the edge file and edge rank: 0 to 2.
uint8_t RateWhiteMinorReachOfEdgeLines(int file, int rank, int = 0);
// 1 for two white rooks and a minor against a lone black minor with the
// black king in a corner, the net holding.
uint8_t IsTwoRooksAndMinorAgainstMinorInCorner();
// On one file or rank, every figure between the squares is a rook or
// queen, at most one of them of the other colour than the first square's.
bool IsLineBetweenHeldByLinePieces(int file1, int rank1, int file2, int rank2) const;
// The white rook (bishop) reaches the square, in more than one move by a
// square Black does not attack.
bool CanWhiteRookReachSquareSafely(int rook, int file, int rank, int moves);
bool CanWhiteBishopReachSquareSafely(int bishop, int file, int rank, int moves);
// A lone white rook on the first rank against black pawns on the second
// rank four files apart: the file between them, else 0.
uint8_t GetRookFileBetweenPromotingBlackPawns(const TSquareSet& pawns) const;
// A lone white rook and pawn against split black pawns on the first ranks.
bool IsFirstRankRookAgainstSplitBlackPawns();
// The pattern of two black pawn files against a white rook on the first
// rank; the files written to pFiles (when given).
bool FindBlackPawnPairAgainstFirstRankRook(uint8_t* pFiles) const;

// Stopping black pawns with a white figure (pawns/pawn_stopping_search.cpp).

// White stops the black pawn on the square with the white figure on the
// other within the budget of plies (3 with White to move, 2 with Black).
bool CanWhiteFigureStopBlackPawn(int pawn, int figure, int budget);
// The white king and one officer deal with the two black pawns of the set.
bool CanWhiteStopTwoBlackPawns(const TSquareSet& set);

// Neighbouring services the tests above call (tactics/checkers_and_captures.cpp,
// pawns/king_and_pawn_endings.cpp and kings/rook_nets.cpp).

// The first white knight, queen, rook or bishop attacking the empty square
// along a clear line; its file and rank written out.
bool FindWhiteOfficerAttackingSquare(int file, int rank, int& fromFile, int& fromRank) const;
// Black to move: some reply ends the search, saves the black figure on the
// square, or leaves a black figure attacking it.
bool TestBlackRepliesForSquare(int square);
// The black pawn heading for (file, rank) cannot be stopped.
bool IsBlackPawnPathUnstoppable(int file, int rank);
// White's moves (the evasions in check) the move maker accepts on the next
// ply after which the moved figure is not en prise (our reading of the rook
// nets' material and capture filters); their number.
uint8_t ListFilteredWhiteMoves(TMove* pMoves);
// Black to move, over its replies in generation order up to and including
// the first onto b: one the move maker judges hopeless for White, or one
// after which a black figure other than the king attacks a. The further
// test on the following ply is not made.
bool HasBlackReplyAgainstThreatSquare(int a, int b);
// Two white rooks against a lone black minor near a corner: the net holds
// (our reading, rook by rook): each of exactly two white rooks stands on a
// rank or file next to the black king's and no black figure but the king
// attacks it, and the black king, lifted off the board, has no flight: every
// neighbour holds a black figure or is guarded by White.
bool TestRookNetAgainstMinor();
// Black to move: after every legal reply (the pass while Black may pass,
// the evasions in check) White mates within the plies: 1 the mate in one, 3
// the capped three-ply test, 5 the screened five-ply probe. False when the
// move maker judges a reply hopeless for White, and without a legal reply
// unless Black is mated. The material adjustment of the depth is not made
// (tactics/reply_tests.cpp).
bool DoAllBlackRepliesAllowQuickMate(int plies);
// The white king, exactly two steps from the square, steps to a free common
// neighbour Black does not attack (black king lifted) from which the lone
// officer's hold of the listed pawns succeeds; the position is restored
// (pawns/pawn_stopping_search.cpp).
bool IsPawnListHeldAfterKingCapture(const TSquareSet& pawns, int square);
// Every black pawn with an empty square in front has that square covered by
// White or off the black king's lines, so no pawn step shields the king
// (our reading of the rook's hold on the pawn pair; pawns/pawn_terms.cpp).
bool IsRookPawnPairHeld() const;

// Material-gain searches (tactics/material_gain_searches.cpp): whether White
// wins a target of material (figure values) within `depth` plies against every
// black reply; `balance` is White's gain so far. Odd depths have White to move.
// With no legal black reply a line counts only when Black is mated.

// Top level: the number of White's first moves that succeed, each written to
// pMoves; without a list 1 at the first success. A net gain counts while
// Black keeps officers only when it reaches 11.
uint8_t CountMaterialWinningWhiteMoves(int depth, int16_t target, int16_t balance, TMove* pMoves = nullptr);
// White wins the target and Black ends without officers.
bool CanWhiteWinMaterialAndBlackOfficers(int depth, int16_t target, int16_t balance);
// White wins the target while the black king stays confined: with edge >= 2
// Black's king moves onto squares of edge distance edge - 2 or less are no
// defence, and on White's last ply a confined king (both edge distances below
// edge) losing an officer after every reply also counts. White's promotions
// gain 3 less, Black taking a seventh-rank pawn counts 3.
bool CanWhiteWinMaterialKingConfined(int depth, int16_t target, int16_t balance, int8_t edge);
// As the confined search, but the white move must itself gain at least 2.
bool CanWhiteWinMaterialByCapture(int depth, int16_t target, int16_t balance, int8_t edge);
// Black to move: after every legal reply White wins back what it took plus
// 2 by the capture search over depth plies, or, with more than depth + 4
// plies left, after a check or an attack on a white officer by a figure
// White can win, over depth + 2 plies without the confinement; a mated Black
// counts, a stalemated one does not.
bool DoesWhiteRecoverMaterialAfterEveryBlackReply(int depth, int8_t edge);
// The four goals of the one search body.
enum class TMaterialGoal : uint8_t { Plain, NoBlackOfficers, KingConfined, ByCapture };
// The conversion search: White keeps a decisive lead (four points with Black
// left without officers) within depth plies, White's moves limited to the
// support of its seventh-rank pawns and safe captures of black officers.
// Top level (pMoves given): the number of first moves that succeed, each
// written to pMoves; inner levels: 1 or 0.
uint8_t CanWhiteConvertMaterialLead(uint16_t depth, TMove* pMoves, int16_t balance);
// The black figure (not a pawn) on the square attacks a white pawn on the
// seventh rank: the king one that White does not defend, a line figure
// along a clear line unless pinned off it, a knight unless pinned.
bool DoesBlackFigureAttackWhitePawnOnSeventh(int square);
// The black figure (not a pawn) on the square can guard, with one legal move,
// the empty promotion square of a white seventh-rank pawn that no other black
// figure guards and the black king cannot take back.
bool CanBlackFigureGuardWhitePromotionSquare(int square);

// King-zone, line and square terms (kings/king_zone_terms.cpp). Static: lifted
// figures are put back before returning.

// White's attacks around the black king: over the king's neighbours, the
// lengths of White's attacker lists there (x-rays counted); the first form
// leaves pinned attackers out, the second counts them.
uint8_t CountUnpinnedWhiteAttacksAroundBlackKing();
uint8_t CountWhiteAttacksAroundBlackKing();
// With the black king lifted: more than n of its neighbours hold no black
// figure and are not attacked by White.
bool HasBlackKingMoreFlightSquaresThan(int n);
// From the square beyond (file, rank) in steps to the edge, occupied squares
// included: the squares no black figure but the king guards, or only black
// pawns that nothing but the king defends.
uint8_t CountWeaklyGuardedSquaresOnRay(int file, int rank, int fileStep, int rankStep) const;
// With the black king on an edge line (not corner-like): 1 when the square
// lies at least two (three) lines away from it along that edge, else 0;
// 255 when the king stands at no edge.
uint8_t IsSquareTwoAlongEdgeFromBlackKing(int square) const;
uint8_t IsSquareThreeAlongEdgeFromBlackKing(int square) const;
// With the figure on the square lifted: White attacks (rays) a square of
// the files firstFile to lastFile, ranks 0 to lastRank.
bool IsFileStretchAttackedByWhiteWithFigureLifted(int firstFile, int lastFile, int lastRank, int square);
// The zone test of the white king's routes over that area, with the figure
// on the square taken off the board for it.
bool HasWhiteControlledSquareInAreaWithFigureLifted(int firstFile, int lastFile, int lastRank, int square);
// The black figure on (file, rank) has a move, judged from its neighbour
// squares (a king from its flights, a pawn from its push, its captures and en
// passant); pins are not considered.
bool CanBlackFigureMoveIgnoringPins(int file, int rank);
// The black queen on (file, rank) has a neighbour that is empty or white.
bool HasBlackQueenFreeNeighbour(int file, int rank) const;
// The bishop on the square can step diagonally into b2-g7 onto a square
// free of its own figures without exposing its own king.
bool CanBishopStepIntoInnerBoard(int square) const;
// A white line piece on the square, walking along its file and then a rank
// toward the black king, meets a black officer beside the king.
bool CanWhiteLinePieceHitOfficerBesideBlackKing(int square) const;
// How the rank and the file through (file, rank) serve a white rook: bits 1
// rank examined, 4 white rook or queen on it, 16 attacked, 64 near the
// black king; 2, 8, 32, 128 the same for the file.
uint8_t RateRookLinesThroughSquare(int file, int rank);

// Check tests and short checking searches (tactics/checking_terms.cpp). Moves
// are played on the ply slots below the position.

// The white figure on the square has a legal move that checks the black
// king (its own check, a discovered one, castling along the f- or d-file).
// Black to move: after a black pass; false while Black is in check.
bool CanWhiteFigureMoveGiveCheck(int square);
// A move of the node's attacker list (the search data's m_pAttackerMoves)
// checks and Black cannot simply take the checking figure. Black to move:
// after a black pass; false while Black is in check.
bool HasUnanswerableCheckInList();
// Black to move: after the black move White forces matters by checks
// within three moves.
bool HasCheckingWinAfterBlackMove(const TMove& move);
// White forces mate or an unanswerable position by checks Black cannot meet
// by capture within n moves.
bool CanWhiteForceByChecks(int n);
// White has a checking capture that Black cannot simply take back; with a
// square given (not -1) it lands there or still holds it.
bool HasSafeWhiteCheckingCapture(int square);
// After the white checking capture White still holds the square against
// every black evasion.
bool DoesCheckingCaptureHoldSquare(int square, const TMove& move);
// Black to move: after the black move the white figure on the square has a
// legal move onto a square Black cannot capture.
bool HasWhiteFigureSafeMoveAfterBlackMove(int square, const TMove& move);
// White to move: the legal checks Black cannot meet by taking the checker and
// that repeat no position of the line, written to pMoves; their number.
// Black to move: after a black pass.
uint8_t ListWhiteChecksNotMetByCapture(TMove* pMoves);

// Tests over every black reply (tactics/reply_tests.cpp). Black to move; each
// reply is played on the slot below.

// Every reply is met by winning back the moved officer, a white promotion,
// or the rook cut-off of a passed white pawn.
bool AreBlackRepliesMetByWinOrPromotion();
// White's rook and queen moves onto files strictly between the file and the
// black king's that Black cannot take on; their number.
uint8_t ListWhiteCutOffMoves(int file, TMove* pMoves);
// Every black capture on the square leaves White a promotion.
bool DoesWhitePromoteAfterBlackTakesOn(int square);
// Black in check: the checker cannot be taken and every king evasion away
// from the edge runs into a short mate.
bool IsCheckOnBlackKingDecisive();
// The white pawn on (file, rank) runs through to promotion unstopped.
bool IsPassedWhitePawnUnstoppable(int file, int rank);

// Black pawn runs (pawns/black_pawn_runs.cpp): whether a black pawn runs
// through to promotion, read along its file without search. ClassifyBlackPawns
// and ListBlackPawnsCapturableByWhite are declared with the node analysis.

// The black pawn on (file, rank): a PAWN_RUN_ code. *pFlag (cleared by the
// caller) is set when only a lone white officer on or bearing on its path,
// with nothing else of either side close by, stops it.
uint8_t TestBlackPawnRun(int file, int rank, uint8_t* pFlag = nullptr);

// Pawn terms (pawns/pawn_terms.cpp). Distance keys: 16 x king distance + file
// difference + rank difference, so nearer squares have smaller keys.
static constexpr uint8_t NO_PAWN_KEY = 127;

// Black has a pawn push onto a square White cannot safely hold, or a pawn
// capture; pins along the pawn's own line do not stop it.
bool HasSafeBlackPawnMove();
// Some white officer can reach the black pawn on the square or its path in
// time.
bool CanWhiteOfficerReachBlackPawnPath(int square);
// A white pawn on the seventh rank whose promotion the black king cannot stop.
bool HasUnstoppableWhitePawnOnSeventh();
// The black pawns no black pawn protects and the black king does not stand
// beside, appended to the list: the smallest key from the white king to one
// of them (NO_PAWN_KEY when none); *pBlackKingKey gets the black king's key
// to that pawn.
uint8_t FindNearestUnprotectedBlackPawn(TSquareList64& list, uint8_t* pBlackKingKey = nullptr);
// The white pawns no unpinned white pawn protects, appended to the list: the
// largest key from the white king to one of them, -1 when none.
int8_t FindFarthestUnprotectedWhitePawn(TSquareList64& list);
// With at most one white officer (lifted meanwhile) and no black one: a
// PAWNS_ code for the black king's routes to the black pawns of the set.
uint8_t AreBlackPawnsFarFromBlackKing(const TSquareSet& pawns);

// Pawn and promotion terms (pawns/promotion_terms.cpp).

// Some white pawn promotes before Black can stop it; the record is left
// exactly as it was, whatever the test does to it.
bool CanSomeWhitePawnPromoteInTime(TChessboard& record);
// A white pawn on the seventh rank whose next square is empty, which Black
// does not attack, and whose promotion square Black neither attacks nor can
// come to guard.
bool HasFreeWhitePawnOnSeventh();
// After White's move: the white king, newly beside a seventh-rank pawn's
// promotion square, escorts it through.
bool CanWhiteKingEscortPawnToPromotion();
// AreBlackPawnsFarFromBlackKing writing into pRoute (64 squares) the black
// king's route, its own square first, to the last pawn examined
// (pawns/pawn_terms.cpp).
uint8_t AreBlackPawnsFarFromBlackKingWithRoute(const TSquareSet& pawns, TSquare* pRoute);
// The white king, stepping onto a square next to the black king's next route
// step, keeps the black king from its pawns.
bool CanWhiteKingObstructBlackKingRoute(const TSquareSet& pawns, const TSquare* pRoute);
// The black figure on the square came there from a black pawn move within
// the last six black moves of the line (at the root only in a mate search
// from the current position).
bool IsFigureFromRecentBlackPawnMove(int square);
// A black pawn beside the black king has a move White cannot punish.
bool HasBlackPawnBesideKingFreeMove();
// The black figure on the square has a move after which White neither mates
// in one nor wins the queen or the moved officer (a move the special
// heuristics refuse counts as free); with White to move, after White's pass
// or, in check, after every white evasion. The Black-to-move part alone.
bool HasUnpunishedBlackPawnMove(int square);
bool HasUnpunishedBlackPawnMoveBlackToMove(int square);

// The white king's route and the king-zone terms (kings/white_king_route.cpp).

// The white king's depth-first route from start to next to target over
// squares Black does not attack, the forbidden ones (a list, may be null)
// left out; the route (start first, target last) into pRoute (64 squares)
// when given. False when none, or when the problem stops the search.
bool FindWhiteKingRoute(int start, int target, TSquare* pRoute = nullptr, const TSquareList64* pForbidden = nullptr);
// One level of that search from `square`, the route so far pRoute[0 .. depth
// - 1]; the safety cache (255 unknown, 0 safe, else unsafe) and the result
// table (negative unknown, 0 none, else the steps) are the caller's.
bool SearchWhiteKingRoute(int depth, TSquare* pRoute, int square, int target, uint8_t* pSafety, int8_t* pResults);
// A move of the white figure on the square after which the white king has a
// way toward the black king (FindWhiteKingPathStepTowardBlackKing), written
// to move.
bool FindWhiteFigureMoveOpeningKingPath(int square, TMove& move);
// A white square on files first to last and ranks 0 to lastRank that Black
// does not hold, White controlling it (beside the black king: twice, one
// control direct).
bool HasWhiteControlledSquareInArea(int firstFile, int lastFile, int lastRank);
// The black bishops, rooks, queens and knights beside the black king.
uint8_t CountBlackOfficersBesideBlackKing() const;
// Any black figure, pawns included, beside the black king.
bool HasBlackFigureBesideBlackKing() const;

// Lift-a-figure probes (kings/lift_probes.cpp): a question asked with the
// figure on square p off the board, the figure put back exactly afterwards.

// The white king's first step toward the black king would be p.
bool DoesFigureBlockWhiteKingPath(int p);
// A white pawn promotes within its moves (HasWhitePawnPromotingWithinMoves).
bool HasWhitePawnPromotingWithFigureLifted(int p);
// GetBishopDistanceToBlackKingZone of the black bishop on s.
uint8_t GetBishopDistanceToBlackKingZoneWithFigureLifted(int s, int p);
// The black bishop on s: 0 on a square of its king's zone, 1 one move from
// one, else its moves to the nearest (FillBlackBishopDistanceMap); 255 when
// it cannot get there.
uint8_t GetBishopDistanceToBlackKingZone(int s);

// The queen manoeuvre search (kings/queen_manoeuvre.cpp): White moves only its
// queen (and passes after forced replies), Black answers; whether White
// forces the target placement of the 64 squares back, or wins the black
// queen, within plies (odd: White to move). The proof is left in nodes.
// SearchQueenManoeuvre lets Black move only its king, the AllReplies form
// any figure. bForced: every black reply so far was Black's only one.
bool SearchQueenManoeuvre(int plies, std::vector<TMoveLineNode>& nodes, const TFigureCode* pTarget, bool bForced);
bool SearchQueenManoeuvreAllReplies(int plies, std::vector<TMoveLineNode>& nodes, const TFigureCode* pTarget,
                                    bool bForced);

 private:
  // Helpers of the king-zone terms: the attack count by the pin rule of the
  // lists; the square's distance along the black king's edge, 1 when at least
  // the minimum; one of the two rook lines; a white line piece reaching the
  // black king's zone along its own file or rank.
  template <bool bFile>
  uint8_t RateRookLineThroughSquare(int file, int rank);
  // Helpers of the check tests. Black to move in check: Black can take the
  // checker on the square (the king where White does not cover it, an
  // unpinned figure, a pawn en passant). White to move: the checking capture
  // does not lose its capturer at once.
  bool IsCheckMetByCapture(int checker);

  // Steps of the material-gain searches.
  template <TMaterialGoal goal>
  uint8_t SearchMaterialGainWhite(int depth, int16_t target, int16_t balance, int8_t edge, TMove* pMoves);
  template <TMaterialGoal goal>
  bool SearchMaterialGainBlack(int depth, int16_t target, int16_t balance, int8_t edge);
