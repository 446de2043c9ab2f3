// Board predicates: what the move makers, the mate tests and the search ask of
// a position beyond its attacks. Lines and pins, the black king's flights and
// surroundings, which figures can move, the line that led to the position,
// winning figures, pawn races and queen endings, and the threat tests. Moves
// are tried in the ply slots below the position; lifted figures and emptied
// squares are put back before returning.
 public:

// Lines and pins.

// True when White controls the square, one white figure other than a pawn
// allowed between a listed line figure and the square.
bool IsSquareControlledByWhiteThroughOwnFigure(int file, int rank) const;
// True when the black figure on the square is pinned to its king along a
// line it cannot move on (a pawn with a free step on the king's file is not).
bool IsBlackFigurePinned(int file, int rank) const;
// True when vacating the square would expose the black king along its line
// (the squares between empty, a white line figure of the line's kind first
// beyond); false for a square on no line with the king.
bool IsSquarePinnedToBlackKing(int square) const;
// Adds to the set the white rooks, bishops and knights pinned to the white king.
void CollectPinnedWhiteOfficers(TSquareSet& set) const;
// Keeps, in order, the moves whose white figure is not pinned to the white
// king for that move; under SH_SINGLEQUEENMATE the full legality filter.
uint8_t FilterPinnedWhiteMoves(TMove* pMoves, uint8_t count);
// True when the black move leaves a black line figure's line open onto the
// square: the line from the square through the from square is empty up to it
// and a black figure of the line's kind stands first beyond (for en passant,
// the lines the capture opens).
bool DoesMoveUncoverBlackLineOn(const TMove& move, int square);
// The same for a white move and the white line figures; where the moving
// figure goes is not examined.
bool DoesMoveUncoverWhiteLineOn(const TMove& move, int square);
// The first figure on the ray from (file, rank), the square itself excluded,
// is a white rook or queen, respectively a white bishop or queen.
bool IsWhiteRookOrQueenFirstOnRay(int file, int rank, int fileStep, int rankStep) const;
bool IsWhiteBishopOrQueenFirstOnRay(int file, int rank, int fileStep, int rankStep) const;
// The code of the cheapest white figure other than the king that attacks the
// square and is not pinned; 0 when none.
TFigureCode GetCheapestWhiteAttackerCode(int file, int rank) const;
// The lines from the square along files and ranks, the excluded direction
// left out, by which a black rook there could go on: the neighbour holds no
// black figure and is not a white figure White holds (a white rook, queen or
// knight there counts at once), and further on a square that White does not
// attack, that Black holds against a cheapest white attacker of the rook's
// kinds, or a white rook or queen. The figure on the square is lifted for
// the attack questions. The queen twin covers the eight directions, leaves
// out both the given direction and its opposite, and counts only the white
// queen at once.
uint8_t CountBlackRookContinuations(int square, int excludedFileStep, int excludedRankStep);
uint8_t CountBlackQueenContinuations(int square, int fileStep, int rankStep);
// 1 when a black bishop, rook or queen pins a white figure to the white king
// (that figure alone between them on the slider's line), else 0.
uint8_t FindBlackPinOnWhiteKingLine() const;
// Squares from `from` reach `to` by a knight's jump, or along one line with
// the squares between empty once the vacated square is (its figure counted away).
bool IsPathClearWithSquareVacated(int vacatedFile, int vacatedRank, int fromFile, int fromRank, int toFile,
                                  int toRank) const;

// Checks prepared by geometry (checking_squares.cpp). A checking square is
// safe when the white king is not in check (or the move takes its single
// checker), the figure's pin allows the move and Black cannot take it there.

// The knight's jumps onto squares a knight's jump from the target, and the
// bishop's squares on a diagonal through the target (the black figure it
// would take in the way when the two share a diagonal already, else where a
// diagonal of each cross and the bishop gets there); their number.
uint8_t ListSafeKnightSquaresAttackingSquare(int knight, int target, TSquare* pSquares);
uint8_t ListSafeBishopSquaresAttackingSquare(int bishop, int target, TSquare* pSquares);
// A white knight, then a white bishop, with a safe checking square that is
// also the sole blocker of a white line to the black king.
bool TestWhiteHeavyFiguresAndKnights();
// The white pawn on (file, rank) can move safely into the black king's
// reach: in check by taking a single checker close in front of the king;
// else a capture or push within two files of the king that stands one to
// three ranks ahead, or a double step from the second rank that Black cannot
// answer by taking, en passant included.
bool CanWhitePawnAdvanceSafelyNearBlackKing(int file, int rank);

// Routes of single figures (figure_routes.cpp).

// From the frontier squares, whose distances the map holds (255: none yet),
// the diagonal distance of every square a black figure reaches by diagonal
// moves, slides passing only empty squares and the white king; a square
// reached is expanded further only when it is the target or White cannot
// take there (beside the white king only while Black defends it, the figure
// on the target lifted). The frontier is used up; returns 0.
uint8_t FillSafeDiagonalDistanceMap(uint8_t* pDistances, TSquareList64& frontier, int target);
// The black knight on the square reaches, jump by jump, never farther from
// the white pawn and never onto a square White wins it on, a square from
// which it stops the pawn; the pawn goes one rank up per jump. The step form
// never jumps back to the previous square.
bool CanBlackKnightCatchWhitePawn(int knight, int pawnFile, int pawnRank);
bool CanBlackKnightCatchWhitePawnFrom(int knight, int pawnFile, int pawnRank, int previous);
// The squares of b2 to g7 holding the figure, added to the set once each.
void CollectInnerSquaresOfFigure(TSquareList64& squares, TFigureCode figure) const;
// The number of king steps of the shortest walk from (fromFile, fromRank) to
// (toFile, toRank) over the allowed squares (the start need not be one);
// KING_ROUTE_NONE when there is none.
uint8_t FindKingRouteLength(int fromFile, int fromRank, int toFile, int toRank, TBitboard allowed) const;

// Lines that an en-passant capture opens (both pawns leave their squares).
// Callers pass only en-passant captures.

// The white line figure that checks the black king after the white capture;
// NO_SQUARE when none.
TSquare GetDiscoveredCheckerOfPawnMove(const TMove& move);
// The line figure of the capturing side whose line onto the target square
// the capture opens; NO_SQUARE when none.
TSquare GetWhiteLineOpenedOntoSquareByEnPassant(const TMove& move, int target);
// The full legality test of a white en-passant capture: the capturing pawn
// pinned, or the capture exposing the white king through the captured pawn.
bool IsWhiteEnPassantIllegal(const TMove& move) const;
// The capture gives a discovered check on the other king.
bool DoesWhiteEnPassantDiscoverCheck(const TMove& move);
bool DoesBlackEnPassantDiscoverCheck(const TMove& move);

// Flight squares of the black king.

// The squares next to the black king that are on the board, hold no black
// figure and are not attacked by White (king not lifted).
uint8_t CountBlackKingFlightSquares() const;
// The same with the black king lifted, so that White's lines through its
// square count on beyond it.
uint8_t CountBlackKingFlightSquaresKingLifted();
// With the figure on (file, rank) lifted: true at the first square next to it
// that is on the board, holds no black figure and is not attacked by White.
// Asked with the black king's square.
bool HasBlackKingFlightSquareFrom(int file, int rank);
// White attacks every square next to both squares (two apart), pinned
// attackers counted; true when there is none.
bool AreCommonNeighboursAttackedByWhite(int file, int rank, int file2, int rank2) const;
// The quick flight count of the mate-in-one pre-tests, for a black king off
// the edge and not in check, White without queen and with valid lists: the
// king's neighbours free of black figures and of cover by the white king,
// pawns, knights and the listed rooks and bishops (lines through the king's
// square count as open). With two free squares pairFlag tells whether they
// lie on one diagonal line through the king's box; with three, lineFlag
// whether they lie on one rank.
uint8_t CountBlackKingFlightSquaresWithShape(uint8_t& pairFlag, uint8_t& lineFlag) const;
// The plain count's flight squares written to the search data's flight
// list, in the order of the count; their number.
uint8_t ListBlackKingFlightSquares();
// The flights the black king would have on (file, rank), it and the figure
// on the lifted square taken off.
uint8_t CountBlackKingFlightSquaresFromWithFigureLifted(int file, int rank, int lifted);
// With the king lifted: from some flight square a further step leads to a
// square two away from the king that is free and not attacked.
bool HasBlackKingTwoStepEscape() const;
// White to move: some legal white move leaves the black king no flight
// square among b2 to g7 (king not lifted).
bool HasWhiteMoveLeavingNoInnerFlightSquare();
// The flight count, king lifted, after the move played in place (callers
// pass legal moves); the position is restored.
uint8_t CountBlackKingFlightSquaresAfterMove(const TMove& move);
// The least count after a white queen promotion (pins respected; in check
// only the promotions that take or block a checker on the eighth rank);
// without one, the present count with the king lifted.
uint8_t GetMinBlackKingFlightSquaresAfterPromotion();
// The least count after a legal white capture on the square; 8 when none.
uint8_t GetMinBlackKingFlightSquaresAfterCapturesOn(int square);
// The count, king lifted, after the move played by the side to move in the
// child slot, which keeps the position; 8 when the move is not made.
uint8_t CountBlackKingFlightSquaresAfterMoveOnPly(const TMove& move);
// Black to move: the largest count, king lifted, over Black's legal moves
// (the pass included while Black may pass); 0 without a legal move, 9 when a
// move ends the search (the move maker answers MM_DEFENDS).
uint8_t GetMaxBlackKingFlightSquaresAfterBlackMove();

// How much room the black king has. A flight square is a square next to the
// black king holding no black figure that White does not attack while the
// king is lifted. Figures lifted for a count are put back before returning.

// More flight squares than limit, all edge flights counting as one.
bool HasBlackKingMoreFlightSquaresThanEdgeOnce(uint8_t limit);
// The flight count (White's lines count through one white figure; black
// figures that White wins beside the king are taken off for a recount when
// the first count exceeds limit), or, above limit, a verdict by mode: 0 the
// count; 1 and -1 (-1 only in some patterns) 0 when from every flight the
// king would again have at most limit flights; other modes judge the excess.
// 3 for four flights against a limit of 3 that White's heavy figures hold.
uint8_t CountBlackKingFlightSquaresInclUndefendedNeighbours(uint8_t limit, int8_t mode);
// The same with edge flights weighing one half.
uint8_t CountBlackKingFlightSquaresInclUndefendedNeighboursEdgeHalf(uint8_t limit, int8_t mode);

// Small tests of the surround counts (king_surround_tests.cpp).

// A corner among the flights, with two edge squares next to a corner, or one
// and another edge flight beside it: one line of White's boxes them all in.
static bool IsCornerFlightPattern(const TSquare* pFlights, uint8_t count);
// A white rook or queen stands where the file (rank) meets the black king's
// rank (file), or is the first figure met along it from there; false off the
// board.
bool IsFileCutByWhiteHeavyFigure(int file) const;
bool IsRankCutByWhiteHeavyFigure(int rank) const;
// An unpinned black figure other than a pawn or the king attacks a square
// next to the black king that holds no black figure.
bool IsBlackKingZoneGuardedByBlackOfficer() const;
// A white rook or queen fences the black king in: beside it on its file or
// rank where Black to move cannot take it, or on a line next to the king's
// with an open way to one line beyond the king.
bool DoesWhiteHeavyFigureFenceBlackKing();
// The squares two steps from the black king holding no black figure that
// White does not attack; 3 as soon as there are more than 2.
uint8_t CountFreeSquaresTwoFromBlackKingCapped() const;
// All of them.
uint8_t CountFreeSquaresTwoFromBlackKing() const;
// The same, all of them, counted with the black king lifted.
uint8_t CountFreeSquaresTwoFromBlackKingKingLifted();
// With the black king lifted: the squares next to (file, rank) holding no
// black figure that White does not attack, less half the edge ones.
uint8_t CountBlackKingFlightSquaresFromEdgeHalf(int file, int rank);
// The white figure on the square can in one move come to see (file, rank),
// next to the black king, along the file (rank): through a single figure
// between, white or a black one it may take that no other black figure
// defends, or moving along its rank (file), a queen also diagonally, onto a
// point of the line that holds no white figure and that no unpinned black
// figure but the king attacks, with an open way from there on; pins kept.
bool CanWhiteFigureTakeOverFileNextToBlackKing(int file, int rank, int figure) const;
bool CanWhiteFigureTakeOverRankNextToBlackKing(int file, int rank, int figure) const;

// The surround count of the black-king-surrounded rules: the flight count
// above with the takeover of a line of three flights (a white rook or queen
// that comes to hold it and that Black cannot take answers 3) and, with mode
// -1, a last white check that Black met by neither taking the checker nor
// moving the king sends it on to the look-ahead too, which then examines
// every flight. Modes -1, 0 and 1; the edge-half form is always mode -1.
uint8_t CountBlackKingSurroundFlightSquares(uint8_t limit, int8_t mode);
uint8_t CountBlackKingSurroundFlightSquaresEdgeHalf(uint8_t limit);

// White's resources against a hemmed-in black king (surround_resources.cpp).
// White has a queen its last move promoted, or a seventh-rank pawn that
// promotes at once without loss (CanWhitePromoteSeventhRankPawn).
bool HasWhitePromotedOrCanPromoteSafely();
// After a black capture, White not in check: the white figure taken stood
// near the black king (a pawn within two ranks of it, another figure reaching
// its zone) and White takes back safely with a figure of its kind (a pawn
// also by a bishop or queen, a bishop or rook also by the queen) or with a
// seventh-rank pawn.
bool CanWhiteRecaptureInKind();
// The kings share a diagonal with nothing between and a white bishop or queen
// stands behind the white king: the king's steps off that diagonal onto
// squares free of white figures that Black does not attack (king lifted),
// written to pSquares; their number (0 without such a battery).
uint8_t ListWhiteKingStepsUncoveringDiagonalCheck(TSquare* pSquares);
// The first black figure on the black king's eight lines (in check: the
// single checker) that a white queen takes along an open line, unpinned,
// where Black cannot take back; -1 when none, in a double check or without a
// white queen. With valid figure lists only the listed queen is asked.
int FindSafeQueenCaptureNearBlackKing();

// Side tests of the black-king-surrounded rules (surround_side_tests.cpp).

// Kings three apart, White to move: a white king step two from the black king
// onto a square no other black figure attacks leaves the black king at most
// one flight (none that it just left and White now guards) and Black without
// a legal move. The position is left as it was.
bool CanWhiteKingStepLeaveBlackWithoutMoves();
// The unpinned black figures other than pawns and the king attacking the
// squares next to the black king, a figure counted once per square.
uint8_t CountBlackOfficerGuardsNextToBlackKing() const;
// Black's only officer checks from the square and White has a pawn on the
// seventh rank: some capture of the checker keeps a pawn on the sixth or
// seventh rank and answers every legal black reply (at least one) with a
// promotion Black cannot stop, or, with more than three plies left, with a
// safe capture on the reply's square on the way to promotion or a check that
// wins the undefended figure there when the pawn decides without it.
bool CanWhitePromoteAfterCapturingChecker(int checker);
// A neighbour of the black king on files c-f and ranks 3-6 that White does
// not attack with the king lifted.
bool HasBlackKingInnerFlightSquare();
// White can win a black figure standing next to the black king.
bool CanWhiteCaptureBlackFigureBesideBlackKing();
// The figure on the square came from a black pawn move of the line, and not
// as a queen made right after White took Black's queen following a quiet
// black move.
bool IsFigureFromBlackPawnMoveNotAfterQueenLoss(int square) const;

// The squares around the black king and the pawn structure.

bool IsWhitePawnNextToBlackKing() const;
// A white pawn next to the black king, on the third rank or higher, protected
// by another white pawn.
bool IsProtectedWhitePawnNextToBlackKing() const;
// A black figure other than the king within king distance radius + 1.
bool IsBlackFigureNearBlackKing(uint8_t radius) const;
// The white king stands beside the file on the seventh rank (rank 5), or on
// the seventh or eighth (ranks 6, 7); false for ranks up to 4.
bool IsWhiteKingBesideFileOnUpperRanks(int file, int rank) const;
// A black pawn on the first three ranks next to the black king, or two away
// on the second rank and defended or unattacked (king below the fifth rank).
bool IsBlackKingNearOwnAdvancedPawn() const;
// Black pawns ahead of (file, rank) up to the seventh rank: on the file, and
// from two ranks ahead on the neighbouring files.
uint8_t CountBlackPawnsAheadOfSquare(int file, int rank) const;
// A black pawn on the file or a neighbouring one, ahead of rank up to the
// seventh rank.
bool IsBlackPawnAheadOnNearFiles(int file, int rank) const;
// With the white king on the square (moved there for the test), some black
// pawn on the second or third rank that White now holds would get free.
bool DoesWhiteKingStepFreeBlackPawn(int square);
// A figure of the sea-snake set, traced from the root, stands within one file
// of the square's file and has a free way up to the eighth rank.
bool HasTrackedPawnFreePathToEighthRank(int square) const;
// The black figure of the last move came to the first rank by promotion.
bool IsLastMovedBlackFigurePromoted() const;
// The first black figure on the long diagonal a1-h8 (the square on it) or
// h1-a8; 255 when none.
TSquare FindFirstBlackFigureOnLongDiagonal(int square) const;
// Black officers within two files and two ranks of the black king.
uint8_t CountBlackOfficersNearBlackKing() const;
// 2 when the square is beside the black king on its rank, 1 when a rook on
// the square would reach the king's zone along its file or rank, else 0.
uint8_t GetRookLineReachToBlackKingZone(int square) const;
// True when a white rook holds the black king in: a check from beside it that
// Black cannot take, or a whole line of the king's zone beside the king.
bool DoesWhiteRookConfineBlackKing();
// True, after a move played in place, when the black figure on (file, rank)
// can reach a square of its own king's zone free of black figures with one
// move.
bool CanBlackFigureReachBlackKingZoneAfterMove(int file, int rank, const TMove& move);

// The black king's zone: the on-board squares next to the black king. Its
// controllers are the figures other than the king that attack a zone square
// and are not pinned (ListWhiteAttackersOfSquare<NoKing,SkipPinned,NoXRay>);
// sets keep the order of the zone (file offsets outside, rank offsets inside).

// White figures, pawns respectively the rest (the white king included),
// within two files and from two ranks below to one above the king
// (respectively the box of radius 1, 2 or 3 around it).
uint8_t CountWhitePawnsNearBlackKing() const;
// The white pawns within three files of the black king, from three ranks
// below it (not below the second rank) to one above it (not above the
// seventh).
uint8_t CountWhitePawnsInWideZoneOfBlackKing() const;
uint8_t CountWhiteNonPawnFiguresNextToBlackKing() const;
uint8_t CountWhiteNonPawnFiguresNearBlackKing() const;
uint8_t CountWhiteNonPawnFiguresWithinThreeOfBlackKing() const;
// The white controllers of the zone into the cleared set, the white king
// first when it stands within king distance 2; their number. The form
// without a set only counts.
uint8_t CollectWhiteFiguresControllingBlackKingZone(TSquareSet& figures) const;
uint8_t CollectWhiteFiguresControllingBlackKingZone() const;
// The black king's distance to the centre box c3-f6 over empty squares
// White does not attack, the king lifted: 0 inside it, at most 6.
uint8_t GetBlackKingDistanceToCentre();

// ANY: every promotion, a capture also when a second pawn covers it;
// UNCOVERED: a capture only onto a square Black cannot take; WITH_CHECK:
// only promotions that give check at once, uncovered.
enum class TPromotionForm : uint8_t { ANY, UNCOVERED, WITH_CHECK };
// The white 7th-rank promotion test: the first white pawn on the 7th rank
// (a7 to h7) whose promotion Black cannot simply take and no pin forbids; in
// check only the capture of a checker on the 8th rank counts. 0 when none.
// The form after a check tests the capture only when the black king stands
// near the pawn and White does not hold its promotion square.
// The UNCOVERED form leaves out the second pawn's cover of a capture.
TSquare CanWhitePromoteSeventhRankPawn(TPromotionForm form = TPromotionForm::ANY);
TSquare CanWhitePromoteSeventhRankPawnAfterCheck();
// The test's capture rule, which the screening's bishop replies share: Black
// takes on the square, the king where White does not guard it (White's
// attacks through the king's square counted), or an unpinned figure unless
// a check by a figure elsewhere leaves only the king's capture.
bool CanBlackTakeOnPromotionSquare(int target);
// Black to move: the black pawn about to promote (black_promotion_threat.cpp):
// the first 2nd-rank pawn with a promotion White cannot take at once and no
// pin forbids (in check only the capture of a checker on the first rank);
// in check else an unstoppable pawn; out of check a 3rd-rank pawn beside the
// white king on the first rank whose squares ahead Black holds, or whose
// step to the 2nd rank leaves White without any move to stop it. NO_SQUARE
// when none.
TSquare FindBlackPromotingPawn();
// The first white queen, rook, bishop or knight from a1 upward; NO_SQUARE
// when none (board_scans.cpp).
TSquare FindFirstWhiteOfficerSquare() const;
// The same test counting only promotions that give check at once (a queen on
// the target square sees the black king along an empty line) and without the
// second pawn's cover of a capture; for the loss of White's queen.
TSquare CanWhitePromoteSeventhRankPawnWithCheck();
// The test for the one white pawn on the 7th-rank square, out of check.
bool CanWhitePawnPromoteFromSeventhRank(int pawn);
// White to move takes the black figure on the square at once: the king where
// Black does not guard it, an unpinned figure, or a pawn en passant; in check
// only a capture that answers the check.
bool CanWhiteCaptureFigureOn(int square);
// No pin on the white king forbids the white pawn's move to target.
bool IsPawnMoveFreeOfPin(int pawn, int target) const;
// The white king's flight squares, the king lifted: neighbours without a
// white figure that Black does not attack.
uint8_t CountWhiteKingFlightSquares();

// King-zone measures of the defence screening (king_zone_measures.cpp).

// Every white attacker of the square, the king, pinned figures and line
// figures behind others included.
uint8_t CountWhiteAttackersOfSquare(int file, int rank) const;
// The black king's steps to the centre box c3-f6 over empty squares White
// does not attack, from its own square with the king lifted; at most 6.
uint8_t GetBlackKingSearchDistance();
// The squares two from the black king without a black figure that White does
// not attack and that the king reaches through a free square next to both
// (the king lifted for that step); edge squares count half. Stops as soon as
// the count exceeds nLimit.
template <int nLimit>
uint8_t CountBlackKingSecondRingEscapes();
// White to move after Black's move: the value of the most valuable white
// figure beside its king that is pinned, attacked by the figure just moved,
// guarded only by the king and lost for want of a guard or a safe check; 0
// when none. The OnLine form also asks for a black line piece bearing on it
// along the line toward the white king.
uint8_t GetWinnablePinnedWhiteFigureValue();
uint8_t GetWinnablePinnedWhiteFigureValueOnLine();
// The white officers next to the black king (low byte) and how many of them
// are loose (high byte): unguarded, or guarded only by a loose one. With
// fewer than two officers only their number.
uint16_t TestWhiteOfficersAdjacentToBlackKing() const;
// The white officers a knight jump from the square; 0 when the black figure
// on it is pinned to its king.
uint8_t CountWhiteOfficersAKnightJumpFrom(int square) const;
// A black pawn within three squares of its king lost the guard it had in
// the parent position.
bool HasBlackPawnNearKingLostProtection() const;
// Under SH_ASSERTBLACKKINGSURROUNDED: the black king had and has five flight
// squares or more (the king lifted) and White has no mate within three plies.
bool IsBlackKingFreeWithoutQuickMate();
// The screening's white pawn race, White to move (pawn_race_estimate.cpp):
// the moves the fastest white pawn needs to promote (0xFFFF without white
// pawns), plus a tempo each for a check to answer, a spare black move, a
// black back-rank defence and, in a pawn ending, the black king's tempo;
// without the tempi when the pawn is more than the moves left away or one
// step from promotion.
uint16_t EstimateWhitePawnRace();

// The white controllers other than pawns; King: the white king counted too
// when within king distance 2; MarkPinned: pinned attackers counted too.
template <TAttackerKing K, TAttackerPins P = SkipPinned>
uint8_t CountWhiteNonPawnFiguresControllingBlackKingZone() const;
// The white controllers other than pawns added to what the set holds; the
// count of the whole set.
uint8_t AddWhiteNonPawnFiguresControllingBlackKingZone(TSquareSet& figures) const;
// The black controllers of the zone (the non-pawn form without pawns), into
// the cleared set; their number.
uint8_t CollectBlackFiguresControllingBlackKingZone(TSquareSet& figures) const;
uint8_t CollectBlackNonPawnFiguresControllingBlackKingZone(TSquareSet& figures) const;
// The white figure on (file, rank) can come into the zone's reach: a pawn or
// knight close enough, a line figure whose line toward the king is open up
// to a line next to it.
bool IsWhiteFigureInRangeOfBlackKing(int file, int rank) const;
// The squares around centre (the centre included) that the figure on the
// other square reaches along its lines toward it, or by a knight's jump; a
// rook or queen beside the centre enters its own square too.
uint8_t CountKingZoneSquaresOnLinesOf(int centre, int figureSquare) const;
// The zone squares that only the white figure on the square guards (it
// lifted, no other white figure attacks them) into the cleared set; their number.
uint8_t CollectBlackKingZoneSquaresGuardedOnlyBy(int figureSquare, TSquareSet& squares);
// The white king's neighbours free of white figures that Black does not
// attack, the king standing on its square; the Lifted form empties it.
uint8_t CountSafeFlightSquaresOfWhiteKing() const;
bool HasWhiteKingFlightSquare() const;
bool HasWhiteKingFlightSquareKingLifted() { return HasWhiteKingFlightSquareInCheck(); }
// With the black king lifted: the flights the king would have on (file, rank).
uint8_t CountBlackKingFlightSquaresFrom(int file, int rank) const;
// White to move: the move played in the child slot; the white figures
// (pins and x-rays counted, as before the move) that alone guard a free
// square next to the black king, then the white figures pinning a black
// figure that could take on the move's target, added to the set. False when
// a free square there has no guard, or several, not yet listed.
bool CollectSoleGuardsOfBlackKingSquares(TSquareSet& guards, TMove move);
// The white pawn attacking (file, rank) that is not in the set, the one
// from the lower file first; NO_SQUARE when none (pins not looked at).
TSquare FindUnlistedWhitePawnAttacker(int file, int rank, const TSquareSet& listed) const;
// A white officer attacking (file, rank), neither pinned nor behind another
// attacker, that cannot move for its own figures around it.
bool IsSquareAttackedByWalledInWhiteOfficer(int file, int rank) const;

// White figures near the black king and Black's promotion square
// (chess/king_approach.cpp).

// The white bishops, then queens, that see the square along a diagonal over
// empty squares, into pSquares; their number.
uint8_t ListWhiteBishopsOrQueensSeeingSquare(int square, TSquare* pSquares) const;
// Moving the white figure off the square opens a white line onto the black
// king's surroundings: it alone stands between a rook or queen and the king's
// rank (file), on a file (rank) beside the king, or between a bishop or queen
// and a square next to the king.
bool DoesVacatingSquareOpenWhiteLineNextToBlackKing(int square);
// The same with white rooks and queens only, and of the diagonals only
// those of a white queen: moving the figure away uncovers a white line onto
// the black king (a double check when the figure itself checks).
bool IsSoleBlockerOfWhiteLineToBlackKing(int square);
// Some square next to the black king has the figure on (file, rank) for its
// only white guard.
bool IsWhiteFigureSoleGuardNextToBlackKing(int file, int rank);
// The white figure on the square can, in one move, come to attack a square
// next to the black king that it does not attack yet (a castled rook and a
// promoted pawn included), or step off a white line it screens from one.
bool CanWhiteFigureCoverBlackKingNeighbourInOneMove(int square);
// A white figure other than the queen can move off a white line it alone
// screens from the black king's surroundings and still tighten the net, or
// the white king can step, safely, from distance 3 to distance 2 of the black
// king while unmasking such a line. False without white rooks, bishops and
// queens.
bool HasWhiteApproachMoveTowardBlackKing();
// The figure on the square, moving like a queen along a direction its pin
// allows, reaches the black queen, or a square where Black cannot take it.
bool HasWhiteQueenSafeMoveFromSquare(int square);
// With the figure on figureSquare gone (and no check looked at), White still
// guards the first-rank square of the file: the king beside it on a square
// Black does not attack, or an unpinned figure attacking it.
bool DoesWhiteGuardPromotionSquareWithoutFigure(int file, int figureSquare);
// After the move played in place: the white non-pawn figures controlling
// the zone, pinned ones and the white king from king distance 2 included.
uint8_t CountWhiteFiguresControllingBlackKingZoneAfterMove(const TMove& move);

// Figures reaching the king zones, by geometry alone (empty squares on the
// way, no legality). A queen reaches a king's zone from king distance 2, or
// along its file (rank) within one line of the king up to the line next to
// it, or along its diagonal toward the king up to the first square touching it.

// The white queens reaching the black king's zone (only the listed one while
// the lists are valid); some black queen reaching either king's zone; the
// cached form keeps its answer in the caller's byte (negative: not asked yet).
uint8_t CountWhiteQueensReachingBlackKingZone() const;
bool CanBlackQueenReachBlackKingZone() const;
bool CanBlackQueenReachWhiteKingZone() const;
bool CanBlackQueenReachWhiteKingZoneCached(int8_t* pCache) const;
// The figure on the square reaches the black king's zone by its kind (its
// colour not looked at): a bishop from distance 2 or along its diagonal, a
// rook beside the king or along its line, a queen by the queen rule, a knight
// within distance 3 but not from the box's corners.
bool IsFigureNearBlackKingZone(int square) const;
// White queens and rooks (bishops and knights) near the black king's zone.
uint8_t CountWhiteHeavyFiguresNearBlackKing() const;
uint8_t CountWhiteMinorFiguresNearBlackKing() const;
// White rooks and queens bearing on the black king's zone along their lines
// (within one line of the king: two squares away, or the line open up to
// the king's neighbourhood); a queen counts once more by its diagonals.
uint8_t CountWhiteHeavyFiguresBearingOnBlackKing() const;
// The first figure east, west, north or south of the square is a white
// bishop or knight that White does not defend.
bool SeesUndefendedWhiteMinorFigureOnRookLines(int square) const;
// A black knight a jump away from the square (an even number of steps, at
// most 6, from the white king, holding no knight) has a check and stands
// where White does not attack it.
bool IsUndefendedBlackKnightNearSquare(int square) const;

// The key white figure of SH_KEYWHITEFIGURE (key_white_figure.cpp).

// A white rook (bishop) on a line of the black king holding one black bishop
// or knight (knight or rook) against it; on true SH_KEYWHITEFIGURE is set and
// the two squares are stored in the search data.
bool TrySelectKeyWhiteFigure();
// The hold of the black figure on `black` by the white figure on `white` is
// worth keeping: no two white majors take it over beside the held figure, and
// Black cannot come to the white figure's square without being mated at once.
bool IsKeyFigureHoldSecure(int white, int black);
// The white queens and the white rooks reaching the square in one move, or in
// two over a free corner Black does not attack, are two or more.
bool CanTwoWhiteMajorsReachSquare(int file, int rank) const;
// The black king on ranks 1 to 4 with a black pawn of ranks 1 to 3 beside it,
// or two away on ranks 1 to 2 where Black guards it or White does not attack it.
bool IsBlackKingShelteredByPawn();

// Black figures with a safe move, into a set (black_safe_mobility.cpp).

// White to move: after a White pass. The black figures, king included, with
// a safe move (pawns by captures only; the Any form counts pawn pushes too);
// the figure whose check White's pass answered counts untested. Their
// squares are added to the set; the byte is not read.
uint8_t CountBlackFiguresWithSafeMoveIntoSet(uint8_t unused, TSquareSet& squares);
uint8_t CountBlackFiguresWithAnySafeMove(uint8_t unused, TSquareSet& squares);
// The black king, not in check, has exactly one flight square.
bool IsBlackKingLimitedToOneFlightSquare() const;

// Heuristic choice and pattern tests (heuristic_choice_tests.cpp).

// SH_ASSERTBLACKKINGSURROUNDED rather than SH_KEEPKINGWITHINEXTEDGE in place
// of SH_KEEPKINGONTHEEDGE: White strong enough and the black king with at
// most two flight squares, short of the patterns that keep it on the edge.
bool PrefersAssertBlackKingSurrounded();
// The first black rook stands clear of its king and of the white knight's
// forks (false without a black rook).
bool IsBlackRookClearOfKingAndForks();
// The kings on a free diagonal with a white bishop or queen behind the white
// king: the king's steps off that diagonal onto squares Black does not attack.
uint8_t ListWhiteKingStepsUncoveringCheck(TSquare* pOut);
// The white pawn on the square runs through to promotion.
bool IsWhitePawnRunDecisive(int square);
// A black pawn ahead of the white pawn on its file or a neighbouring one, up
// to the seventh rank; false from the seventh rank on.
bool IsWhitePawnObstructedByBlackPawns(int file, int rank) const;
// Black pawns on the pawn's file from the next rank, and beside it from two
// ranks ahead, up to the seventh rank.
uint8_t CountBlackPawnsInFrontSpan(int file, int rank) const;

// Reaching a stored position (stored_position_reach.cpp). The target is a
// position the problem stored; the pawn set names the squares where pawn
// differences from it are tolerated (empty: away from the black king only).

// On this board, a black pawn on `square` could come down to (file, rank):
// pushes over empty squares or black pawns, captures of white figures, the
// last step a push or a diagonal step onto the square.
bool CanBlackPawnReachSquare(int file, int rank, int square) const;
// The white (black) officers the target has more of, returned at once when
// there are any; else 0, and the squares where a figure of that colour stands
// that the target does not show there are added to the differences (a pawn
// excused when a black pawn could have come down to take it, respectively
// when an origin of the pawn set, used once, explains it).
uint8_t CompareWhiteMaterialWithStoredPosition(const TChessboard& target, const TSquareSet& pawns,
                                               TSquareSet& differences) const;
uint8_t CompareBlackMaterialWithStoredPosition(const TChessboard& target, const TSquareSet& pawns,
                                               TSquareSet& differences) const;
// The position is the target but for pawn differences the pawn set allows.
bool MatchesStoredPositionUpToPawns(const TChessboard& target, const TSquareSet& pawns) const;
// Scores the white moves toward the target (-128 reaches it, checks before
// quiet moves, safe targets before exposed ones, 127 illegal) and sorts them.
void OrderWhiteMovesTowardStoredPosition(TMove* moves, uint8_t count, const TChessboard& target,
                                         const TSquareSet& pawns);
// Within the plies (White to move when odd) White reaches the target, or
// mates on the way; bChecksOnly limits White's moves before the last to
// checks, bQuickerMate lets a quicker mate after a black reply count.
bool CanReachStoredPositionWithin(uint16_t plies, const TChessboard& target, const TSquareSet& pawns, bool bChecksOnly,
                                  bool bQuickerMate);

// Escape squares of a black bishop under quick-mate threats
// (black_bishop_escapes.cpp).

// The black bishop on (file, rank) has at most one escape square on its
// diagonals (no quick mate at once): a square not guarded by a free white
// figure, where neither a quick mate nor a white capture line it no longer
// stops follows, and no white rook or queen comes up behind a white pawn.
// Set A (safe) gains the bishop's square and its escapes, B (tied) the
// figures whose capture the bishop stops, C (guards) the white guards met;
// the walk passes over the excluded squares (D) without a test; E (listed)
// is only read.
bool IsBlackBishopShortOfSafeSquares(int file, int rank, TSquareSet& safe, TSquareSet& tied, TSquareSet& guards,
                                     const TSquareSet& excluded, const TSquareList64& listed);
// Two free black attackers of the square (not tied, not listed), or no white
// guard of it other than the king and the tied figures not held on their line;
// a guard found goes into the guards.
bool IsSquareUnguardedForBlackFigure(int file, int rank, const TSquareSet& tied, TSquareSet& guards,
                                     const TSquareList64& listed);
// The white rook (bishop) on (file, rank) cannot leave the line on which it
// watches the target square: both flank squares beside it hold.
bool IsWhiteLineFigureHeldOnLine(int file, int rank, int targetFile, int targetRank);
// The black figure on (file, rank) is held against its king by a pin of the
// white line figure on (whiteFile, whiteRank) in a way that matters.
bool IsBlackFigurePinnedByWhiteLineFigure(int file, int rank, int whiteFile, int whiteRank) const;
// The white king steps two or more away from the square (Off: off it), to a
// neighbour Black does not attack, preferring one that leaves Black without
// a safe figure move; true at once when already so. May move the king.
bool StepWhiteKingAwayFromSquare(int file, int rank);
bool StepWhiteKingOffSquare(int file, int rank);
// White to move: a white capture after which Black cannot take back and every
// black reply is mated by the shortcut search (or Black is mated at once);
// written to the search data's found move.
bool FindWhiteCaptureWithQuickMate();

// Line and king-zone tests of node analysis.

// A white figure arriving on the move's target stands across two different
// black lines (the lines run on past the target).
bool DoesMoveCutTwoBlackLines(const TMove& move) const;
// Seen from the move's target along a clear line through the square, a black
// line figure of the line's kind stands first behind it.
bool IsBlackSliderBehindSquareFromMoveTarget(const TMove& move, int square) const;
// From x on the black king's file (rank), a clear path along x's rank (file)
// to a square on a diagonal through the king, and on along a diagonal to y.
bool HasPathViaBlackKingDiagonalSquare(int x, int y) const;
// The lowest black bishop, else knight, else rook, else queen; NO_SQUARE when none.
TSquare FindFirstBlackOfficerSquare() const;
// A neighbour of the black king off the edge (in c3-f6) White does not attack.
bool HasUnattackedInnerKingNeighbour() const;
bool HasUnattackedCentralKingNeighbour() const;

// Small tests of a node for the node analysis, the candidate sub-searches and
// the pattern evaluator (node_tests.cpp).

// SH_KEEPKINGONTHEEDGE or SH_KEEPKINGWITHINEXTEDGE is set, or, with the flag,
// SH_ASSERTBLACKKINGSURROUNDED.
bool IsBlackKingConfinementHeuristicOn(bool bWithSurrounded) const;
// Black's last move took a bishop or knight off the edge, where Black did not
// protect it, to an inner square Black protects; a bishop only when it had
// one diagonal way out on the edge and has more than one now.
bool DidBlackMinorLeaveEdgeForDefendedSquare() const;
// SH_FINDFORCEDMATE is set and the thread's forced-mate level is 4 or more.
bool IsFindForcedMateLevelAboveThree() const;
// A white rook or queen on the square's file or rank reaches it with at most
// one figure between (queen diagonals are not looked at).
bool IsSquareOnWhiteRookLineThroughOneFigure(int file, int rank) const;
// The first diagonal neighbour of the square (a1 side first: file - 1 rank
// - 1, file - 1 rank + 1, file + 1 rank - 1, file + 1 rank + 1) one king step
// from the black king; NO_SQUARE when none.
TSquare FindDiagonalNeighbourNextToBlackKing(int square) const;
// Black has two officers, or one that is not a figure Black has just
// promoted (below the root of the search).
bool HasBlackOfficerBesidesFreshPromotion() const;
// A white king step to a square Black does not attack (the king lifted)
// after which Black has no safe move.
bool HasWhiteKingStepLeavingBlackNoSafeMove();

// Close range around the black king and single figures.

// The other black figures in the 5 x 5 (3 x 3) box around the black king.
uint8_t CountBlackFiguresInBlackKingBox() const;
uint8_t CountBlackFiguresAroundBlackKing() const;
// The black king's flight squares (king not lifted), counted up to two.
uint8_t CountBlackKingFlightSquaresUpToTwo() const;
// Black not in check: one flight square, which has one flight of its own
// (king lifted), and no black figure beside the king or that square can move.
bool IsBlackKingOnNarrowPath() const;
// A white pawn on the seventh rank, on the black king's file or next to it,
// with the square in front empty.
bool HasWhitePawnOnSeventhBesideBlackKing() const;
// Every jump square of the black knight holds a black figure other than the king.
bool IsBlackKnightBoxedIn(int file, int rank) const;
// The black knight has no jump onto a free square it could hold; false when
// a jump square holds its own king.
bool HasBlackKnightNoSafeJump(int file, int rank);
// The black figure may move to the square as far as a pin goes and White's
// attackers of the square do not outnumber Black's other guards of it.
bool CanBlackFigureSafelyMoveToSquare(int from, int to);
// The reach of the material rules: a black figure other than the king, the
// black pawns, the white pawns within king distance range + 1 of the black
// king (for the white pawns a box ending on the third rank reaches the second).
bool IsBlackFigureWithinBlackKingRange(int range) const;
uint8_t CountBlackPawnsWithinBlackKingRange(int range) const;
uint8_t CountWhitePawnsWithinBlackKingRange(int range) const;
// The black officers, and all black figures, on the squares next to the king.
uint8_t CountBlackOfficersNextToBlackKing() const;
uint8_t CountBlackFiguresNextToBlackKing() const;
// The first black rook from a1 is safe from White's tactics: not next to its
// king, not attacked, off the king's diagonals, not skewered along a diagonal
// the kings share, not forkable by a white knight. False without a rook.
bool IsBlackRookSafelyPlaced() const;
// Every square that the queen lines from the square reach, up to the first
// black figure and including the first white one, is held by White: by an
// unpinned white pawn, or attacked by White and not by Black with the square
// emptied (material_rules.cpp).
bool AreAllLineSquaresCoveredByWhite(int square);
// The first square after start (from a1 for NO_SQUARE) holding a black
// bishop, rook, queen or knight; NO_SQUARE when none.
static TSquare FindNextBlackOfficerSquare(const TFigureCode* pSquares, int start);
// A marked figure of at least the square's figure's value touches the
// square: a king or queen beside it, a bishop diagonally, a rook
// orthogonally, a knight a jump away.
bool IsSquareTouchedByMarkedFigureOfEqualValue(int square, const uint8_t* pMarks) const;

// The kings' neighbourhoods and Black's mobility near its king.

// Black with queen and pawn against a lone white queen (with fewer officers
// than Black's heavy figures less one) or a lone white pawn: the black
// king's flights with the king lifted decide (3 or more: false; 2: kings
// within distance 3 and White not in check; 1: White not in check); any
// other material: true.
bool TestBlackKingMobilityInQueenEnding();
// The white figure on the square moves legally next to the black king onto
// a square White still guards with the figure's square emptied and no
// unpinned black figure but the king attacks; some white queen does so.
bool CanWhiteFigureMoveSafelyNextToBlackKing(int square);
bool CanWhiteQueenMoveSafelyNextToBlackKing();
// For a listed square two steps from the white king: a square next to both,
// free of white figures, that Black does not attack with the king lifted.
bool CanWhiteKingStepTowardListedSquare(int count, const TSquare* pSquares);
// The three squares of the black king's next rank (file) toward the white
// king that White does not attack by rays with the black king lifted,
// whatever stands on them.
uint8_t CountFreeSquaresOfBlackKingTowardWhiteKing();
// From (file, rank), over neighbours White does not attack, within steps
// king steps a square from which the black king would have more than three
// flights.
static bool CanBlackKingReachOpenSquareInSteps(TChessboard& position, int steps, int file, int rank);
// White in check, the square on the first two ranks: the white king's
// first-rank square nearby is held by Black through the last move's line.
bool TestWhiteKingCheckNearFirstRank(int square);
// The only mobile black figure is a rook or queen and the king has no flight.
bool HasOnlyMobileBlackRookOrQueenAndNoKingFlight();
// Some black figure (not one on the seventh or eighth rank that an unpinned
// white pawn attacks) has a safe move.
bool IsAnyBlackFigureOpenToTacticalTest();
// The figure on the square sees its own king along an open line and the
// other square along another (or the same) open line.
bool HasOpenLinesToOwnKingAndSquare(int square, int other) const;
// With the figure shifted from `from` to `to` (a figure there lifted), Black
// attacks the white king; everything is put back.
bool IsWhiteKingAttackedAfterFigureShift(int from, int to);

// White closing in on the black king, without a search.

// The white bishops and knights within reach of the black king (the listed
// ones while the lists are valid), by the wide rule (a knight within distance
// 4 and 7 steps, a bishop from 3 lines or along its diagonal to distance 2)
// or the narrow one (IsWhiteFigureInRangeOfBlackKing).
uint8_t CountWhiteMinorFiguresNearBlackKingWide() const;
uint8_t CountWhiteMinorFiguresNearBlackKingNarrow() const;
// The wide rule for the white figure on the square: a pawn up to three
// files aside and one rank above to three below the king; a knight within
// distance 4 and 7 steps; a rook or queen within two lines, or along its file
// (rank) up to the lines within two of the king's; a bishop or queen from
// three lines, four along the king's own line with a free square to step
// through (b- to g-file), or along its diagonal to within two of the king.
bool IsWhiteFigureNearBlackKingWide(int file, int rank) const;
// The squares within one of the centre that the figure on figureSquare
// reaches by its own rules (a rook or queen along a file or rank within one
// of the centre's, a bishop or queen along the diagonals heading for it, a
// knight's jumps) and that no other figure of its colour attacks, the figure
// lifted for the test. A rook or queen on the centre's own rank (file)
// counts its file (rank) both ways.
uint8_t CountZoneSquaresCoveredOnlyByWhiteFigure(int centre, int figureSquare);
uint8_t CountZoneSquaresCoveredOnlyByBlackFigure(int centre, int figureSquare);
// The black king off the edge: a white queen can go quietly and safely (path
// free, pins and checks respected, Black cannot take it there) two squares
// from the king with the three squares between empty and, of those and the
// square on the king's other side, at most one (strict form: none) already
// attacked; or, not yet bearing on the zone, jump in a knight's move from the
// king where it alone covers four squares of the king's block.
bool CanQueenReachSquareTwoFromBlackKing();
bool CanQueenReachSquareTwoFromBlackKing2();

// How freely the black king runs, the king lifted (the caller lifts it for
// the path search).

// The king steps from the square to an empty square of c3-f6 over empty
// squares White does not attack (the first square's attack not asked), the
// tables filled with 255 by the caller; BLACK_KING_NO_PATH when none. The
// distance is the one the fixed visiting order finds.
uint8_t SearchBlackKingPathToCentre(int square, uint8_t* pAttacked, uint8_t* pDistances, int8_t depth);
// Over the free squares next to the square (on the board, no black figure,
// not attacked by White), the most free squares next to one of them.
uint8_t CountBlackKingEscapesAroundSquare(int square);
// The same after the move played in place; the position is restored.
uint8_t TestBlackKingSquareAfterMove(int square, const TMove& move);

// Guarding a square in one move (guard_moves.cpp): the moves of a side after
// which the square is attacked by that side or occupied by the moved figure.
// A figure standing on the square never counts; pinned figures move only
// along their pins; in check only legal moves count. Lists may hold a move
// twice (by a figure's own rule and again by the line it uncovers).

// Room a caller gives for the guard moves of one figure, and of a whole side.
static constexpr int MAX_FIGURE_GUARD_MOVES = 2 * MAX_FIGURE_MOVES;
static constexpr int MAX_SIDE_GUARD_MOVES = 255;
// White's guarding moves, in the order of the figures from a1 up.
uint8_t ListWhiteMovesControllingSquare(int file, int rank, TMove* pMoves);
// The moves of the black figure on the square that guard the target (none
// for an empty square or a white figure); the boolean form.
uint8_t GenerateBlackFigureMovesGuardingSquare(int square, int target, TMove* pMoves);
bool CanBlackFigureGuardSquare(int square, int target);
// Black's guarding moves of every figure but the one on the excluded square.
uint8_t ListBlackMovesGuardingSquareExcept(int file, int rank, TMove* pMoves, int excluded);
// The side attacks (file, rank) after the move played in place (a pawn
// reaching the last rank with promotion 0 becomes a queen).
bool IsSquareAttackedByWhiteAfterMove(int file, int rank, const TMove& move);
bool IsSquareAttackedByBlackAfterMove(int file, int rank, const TMove& move);
// After the black move, not yet played, the moved figure (the promoted one,
// the castled rook) or a line it uncovers attacks the square.
bool DoesBlackMoveGuardSquare(const TMove& move, int square);
// The promotions of the pawn onto the promotion square from which the new
// figure reaches the target, the pawn's square counted empty: the knight for
// a jump, queen then rook along a rank or file, queen then bishop along a
// diagonal; 0, 1 or 2 moves written. Colours are not looked at.
uint8_t ListPromotionsAttackingSquare(int pawnFile, int pawnRank, int promotionFile, int promotionRank,
                                      int targetFile, int targetRank, TMove* pMoves);
// The figure of the side on the square may try to guard despite a pin: the
// king, an unpinned figure, a pawn that can still push along its king's file
// or take the figure pinning it on a diagonal.
template <uint8_t Side>
bool MayFigureGuardDespitePin(int square) const;

// Black's answers of one move around a square (black_guards.cpp).

// Black's guarding moves of the figures not on the excluded square nor on the
// target, not attacking the target already, that White cannot take at once: no
// white figure but the king attacks the landing square once the mover has
// left, nor does the white king stand beside it undefended. In the order of
// the figures; the caller gives room for MAX_SIDE_GUARD_MOVES.
uint8_t ListSafeBlackMovesGuardingSquare(int file, int rank, TMove* pMoves, int excluded);
// The same from every black figure but the one on the target, those that
// attack the target already included.
uint8_t ListSafeBlackMovesGuardingSquare(int file, int rank, TMove* pMoves);

// Interpositions and pawn guards on a line (line_interpositions.cpp).

// The black moves that block the line between squares a and b (on one rank,
// file or diagonal): in check the evasions landing between them, else for
// each square between them from a one legal move of each black figure but
// the king that reaches it (a pawn arriving on the first rank as queen, rook,
// bishop and knight); their number, 0 for adjacent squares.
uint8_t ListBlackInterpositions(int a, int b, TMove* pMoves);
// The white move lands where black lines cross: its target holds no black
// figure, and looking out from it in the eight directions, the first figures
// met include at least three black line figures moving along their
// direction, or two that do not stand on one line through the target.
bool IsInterferenceSquareOfBlackLines(const TMove& move) const;
// ListBlackInterpositionsAfterMove, with the guards after a move below.
// Two white pawns guard the square from the rank below, neither pinned off
// the diagonal it would capture along.
bool IsSquareGuardedByTwoFreeWhitePawns(int file, int rank) const;
uint8_t ListSafeBlackGuardingMoves(int file, int rank, TMove* pMoves) {
  return ListSafeBlackMovesGuardingSquare(file, rank, pMoves, NO_SQUARE);
}
// The safe guarding moves of either square that also guard the other; a move
// guarding both can come twice.
uint8_t ListBlackMovesGuardingBothSquares(int first, int second, TMove* pMoves);
// Black to move: a reply, up to the first one onto the excluded square, that
// White cannot win against, that leaves an unpinned black figure other than
// the king attacking the square, or after which, White passing, the moved
// figure has a guarding move.
bool CanBlackReplyGuardSquare(int square, int excluded);
// Black can guard the square with one move, or move away the figure on it
// (not a pawn).
bool CanBlackGuardOrVacateSquare(int file, int rank);
// 1 when a black bishop, rook, queen or knight has a legal move (White to
// move: after White's pass), else 0.
uint8_t CanBlackOfficerMove();
// A move of the black figure on the square (with bCapturesOnly a capture)
// after which White has no mate in one; the move maker's verdict that White
// cannot win counts too.
bool CanBlackFigureMoveAvoidMateInOne(int square, bool bCapturesOnly);
// The same with either side to move: White to move passes first, or in check
// must leave the figure an escape after every answer (taking it ends it).
bool CanBlackFigureAvoidMateInOne(int square);
// Black to move: a black move guarding the square after which White has no
// mate in one (or that the move maker judges hopeless for White). White to
// move: the same after a White pass.
bool CanBlackGuardSquareWithoutMateInOne(int square);
// The black queen on the square has a legal move (a capture included) from
// which it sees the white king.
bool CanBlackQueenGiveCheck(int square);
// After the move played in place (a pawn reaching its last rank becomes a
// queen), the guard test and the safe guarding moves of the square.
bool CanAnyBlackFigureGuardSquareAfterMove(int square, int from, int to);
uint8_t ListSafeBlackGuardingMovesAfterMove(int square, int from, int to, TMove* pMoves);
// After the move played in place (a pawn reaching its last rank becomes a
// queen): ListBlackInterpositions between lineSquare and square
// (line_interpositions.cpp); the position is restored.
uint8_t ListBlackInterpositionsAfterMove(int lineSquare, int square, int from, int to, TMove* pMoves);

// Black rescues and safe black captures (black_rescues.cpp). A landing
// square is safe when White cannot take the figure there at once.

// The black figure on the square (not a pawn) steps to a safe square, or
// another black figure guards the square from a safe one; the list form
// writes every such move in square order of the moving figure.
bool CanBlackRescueFigureOnSquare(int file, int rank);
uint8_t ListBlackRescueMoves(int file, int rank, TMove* pMoves);
// The black officer on the square attacks a white officer it wins: a dearer
// one, or one White cannot take back on; the same after a move in place.
bool DoesBlackFigureWinWhiteOfficer(int square);
bool DoesBlackFigureWinWhiteOfficerAfterMove(int square, const TMove& move);
// A black queen (or rook) takes on the square and White cannot take back.
bool CanBlackQueenOrRookTakeOnSquareSafely(int square);
bool CanBlackQueenTakeOnSquareSafely(int square);

// Black to move: the black pawn on the square has a legal push or capture
// (black_pawn_threat.cpp).
bool HasBlackPawnLegalMove(int square);
// White's figures on the white king's lines and forks around a square
// (king_line_and_fork_tests.cpp). A black rook or queen (bishop or queen)
// attacks the white figure on the square, which stands on a file or rank
// (diagonal) of the white king, from beyond it along that line, or can step
// onto that stretch of the line, its pin allowing.
bool CanBlackRookOrQueenAttackOnLine(int square) const;
bool CanBlackBishopOrQueenAttackOnDiagonal(int square) const;
// 1 when a first white figure on one of the white king's lines (in check:
// the checking figure, on a line of the white king) is neither covered by
// the king nor defended by another free white figure and a black line
// figure can attack it along that line; 0 otherwise, and without black rooks
// and queens.
uint8_t TestWhiteFiguresOnWhiteKingLines();
// An unpinned white knight stands a jump away from the square.
bool CanWhiteKnightReachSquare(int file, int rank) const;
// What White wins around the square (normally where a white knight lands):
// the black officers a knight jump away that a white knight reaches, and the
// first black figures on the square's lines that a fitting white line figure
// or the white king takes, each kept only when Black cannot take back. 0 for
// none, 1 for pawns only, 2 with an officer, 3 with Black's only officer or
// its only heavy figure.
uint8_t TestKnightForkFromSquare(int square);

// Line tests of White's heavy figures (heavy_figure_lines.cpp).
// A white queen (2) or else a white rook (1) bears on the square along an
// open line and may move there; 0 for neither.
uint8_t CanWhiteHeavyFigureReachSquareLine(int square);
// White's only queen checks and hits the square at once: she takes on it
// where she is safe, or checks from a safe square that sees it, the black
// king more than two from it (two only with both squares between them held
// by White). The win form also asks that Black does not defend the square.
bool CanSoleWhiteQueenAttackKingLineAndSquare(int file, int rank);
bool CanWhiteQueenWinFigureByCheck(int file, int rank);
// The first legal move of the figure on the square after which the opponent
// cannot capture on its target; a pass (from = to) when none.
TMove FindSafeMoveOfFigure(int square);

// The threat of a black pawn (black_pawn_threat.cpp).

// Black pawns count 1 each, black officers their value unless pinned or
// walled in; the officer form leaves the pawns out.
static uint16_t GetActiveBlackMaterial(const TChessboard& position);
static uint16_t GetActiveBlackOfficerMaterial(const TChessboard& position);
// Black has play enough that a white guard on a pawn's way counts only as
// doubtful: White has few officers, or Black has plenty of active officers
// against White's and a king with room.
bool HasBlackStrongCounterplay();
// The black pawn on (file, rank) (or assumed there, over the white figure it
// would take): 0 White stops or wins it, 1 it runs through or wins by a
// capture, 255 doubtful. With White to move White's captures of it come
// first; with Black to move its captures, judged from the square taken on.
uint8_t EvaluateBlackPawnThreat(int file, int rank);
// White's figure on `attacker` may take the pawn: no other black pawn on the
// second rank then promotes on a free square that only that figure guarded
// (true when Black has no other such pawn).
bool CanWhiteFigureTakePawnKeepingPromotionGuards(int attacker, int pawn);
// Black's most advanced pawn off the square's file stands on the first three
// ranks, and a black pawn of the third rank stands beside a file whose
// first-rank square a black figure other than the king attacks.
bool HasBlackPawnPromotionThreat(int square) const;

// Attack tests around the black king and of single white moves.

// A square next to (file, rank) that Black does not attack is attacked by two
// or more white figures, the queen among them.
bool HasQueenBackedSquareAround(int file, int rank);
// A white figure not on the square can reach or guard it in one legal move.
bool CanWhiteGuardSquareInOneMove2(int file, int rank, uint8_t mode);
// The white move would leave the white king attacked, as the move maker
// judges it: a king step onto a square Black attacks (the king lifted),
// castling out of or through check, a figure leaving its pin line, an
// en-passant capture that opens a line onto the king; in check, any move
// that does not answer it.
bool DoesWhiteMoveExposeKing(const TMove& move);
// White can put a figure on the empty square by a legal move, or win the
// black figure on it with an officer (an unpinned attacker; while in check
// from elsewhere, none). False for a square with a white figure.
bool CanWhiteOccupyOrWinSquare(int file, int rank);
// With the figure on lifted taken off: White can legally take on (file, rank).
bool CanWhiteTakeOnSquareWithFigureLifted(int file, int rank, int lifted);
// White can take on (file, rank) without losing the capturer.
bool CanWhiteCaptureOnSquareSafely(int file, int rank);
// A white pawn of the 6th or 7th rank goes through to promotion whatever
// Black does (White to move: one or two pawn steps; Black to move: every
// legal reply answered). The second form also accepts a sixth-rank step that
// leaves Black a legal move.
bool IsWhitePawnPromotionUnstoppable();
bool IsWhitePawnPromotionUnstoppable2();

// Board tests the search asks of a position. Moves are tried in the child
// slot of the ply stack; lifted figures and emptied squares are put back.

// FindBlackAttackerOfSquare with one or two squares emptied for the question.
template <TAttackerKing K, TAttackerPins P>
bool FindBlackAttackerOfSquareWithSquareEmptied(int file, int rank, uint8_t& attacker, int emptied);
bool FindBlackAttackerOfSquareWithTwoSquaresEmptied(int file, int rank, uint8_t& attacker, int first, int second);
// Under SH_DONTLETFIGUREUNBLOCK: the values of the listed blocked figures next
// to the square that attack it (0 otherwise).
uint8_t SumValueOfListedFiguresNextToSquare(int square) const;
// Black figures other than pawns with a safe move (0, 1 or 2; White to move:
// after a White pass). A move is safe when it defends, or when White then
// neither mates in one nor wins the moved figure.
uint8_t CountBlackFiguresWithSafeMove();
// Black officers with a safe move (the listed blocked ones only when they
// started on a square the analysis marked); no early stop.
uint8_t CountMobileBlackOfficers();
// The black figure on the square has a legal move, judged locally.
bool CanBlackFigureMove(int file, int rank);
// White bishops, rooks and knights that cannot get out past blocked pawns.
uint8_t CountWhiteFiguresWalledInByBlockedPawns() const;
// A locked position: Black has a pawn, no side a rook or queen, every white
// pawn is blocked with nothing to take and White's knights can only jump
// onto such pawns.
bool AreWhitePawnsAndKnightsLocked() const;
// A white officer stands on the promotion square of a black pawn on the
// second rank that another black pawn protects.
bool IsWhiteOfficerOnBlackPawnPromotionSquare() const;
// Black pawns on the second rank free to promote or to take.
uint8_t CountUnblockadedBlackPawnsOnSecondRank() const;
// The white queen is attacked and cannot get away; the byte is 1 in the case
// of a single checker as the queen's only attacker that White can take once.
bool IsWhiteQueenTrapped(uint8_t& alone);
// Directions in which the black rook (queen) on the square has a way out.
uint8_t CountBlackRookEscapeDirections(int square);
uint8_t CountBlackQueenEscapeDirections(int square);
// White mates in one or promotes to a queen that Black cannot take.
bool HasWhiteMateInOneOrSafeQueenPromotion();
// The first white pawn, a7 to h7, that promotes at once without losing the
// new figure and without opening a line onto its own king: a push onto an
// empty square, or a capture, Black unable to take on the promotion square
// (a capture also counts when a second free white pawn covers the square and
// with both pawns lifted Black has at most one taker); in check only the
// capture of a checker on the eighth rank. NO_SQUARE when none.
TSquare FindSafeWhitePromotion();
// The same test of the white pawn on the square (seventh rank).
bool IsWhitePawnPromotionSafe(int pawn);
// Black to move after White's move to the square: Black can take the figure
// there (the king when White does not guard it with the king lifted, another
// unpinned figure unless a discovered check leaves only the king).
bool CanBlackTakeNewWhiteFigure(int to);

// Whether figures can move.

// True as soon as Black has a legal move (the check evasions when in check).
bool HasBlackLegalMove();
// The same for White.
bool HasWhiteLegalMove();
// True when Black is not in check and has no move.
bool IsBlackStalemated() const;
// Black not in check: true when Black has exactly one legal move.
bool HasBlackExactlyOneLegalMove() const;
// Every black bishop, rook, queen and knight has only black men other than
// the king on the squares it steps to, and no man in front of a line piece
// can step aside (boxed_officers.cpp). The set is not used.
bool AreBlackOfficersBoxedInByOwnFigures(TSquareSet& work);
// Only the first half of that: every black officer has black men other than
// the king on all the squares it steps to, whether or not they can step aside.
bool AreBlackOfficersWalledInByOwnFigures() const;
// The black figure on the square has a first step its pin allows: a pawn's
// push or capture of a white figure, an officer's step (knight: jump) onto a
// square without a black figure, the king's own move.
bool CanBlackFigureStepAway(int square);
// A black man next to the black officer on the square, in one of its own
// directions (knight: a jump square) and with the board going on behind it
// (line pieces), can step away.
bool CanBlockingNeighbourStepAway(int square);
// A black queen stands on the square with at most two moves: along its
// lines the empty squares and a first white figure count, a black one ends
// the line.
bool IsBlackQueenNearlyImmobile(int square) const;

// White's pawns on the second to seventh rank that have a move (a pawn on a
// line with its own king only where the move keeps the king covered); 0
// without white pawns.
uint8_t CountMobileWhitePawns();
// The black figures (king included) that have a legal move, their squares
// added to the set when one is given; their number. With White to move the
// question is asked after a White pass; a black figure checking the king of
// a White that passed counts as mobile. The ExceptKing form leaves the king
// out and answers 1 at the first figure found mobile by its moves.
uint8_t CollectMobileBlackFigures(TSquareSet* pSquares);
// No black officer can move, only pawns guard the black king's square, and
// no pawn a black figure guards can still push or take.
bool IsBlackKingStuckWithoutOfficerMove();
uint8_t CollectMobileBlackFiguresExceptKing(TSquareSet* pSquares);
// The black figures other than the king that have a legal move, all of
// them (with White to move, after a White pass).
uint8_t CountBlackFiguresAbleToMove();

// Tests of single moves and counts of moves.

// True when a stored move still fits the position: the figure on its from
// square moves that way on the present squares (castling by the figures of
// the first or eighth rank only; rights and attacks are not examined; the
// colour on the to square is not looked at). A null move fits while Black
// may pass.
bool IsMovePseudoLegal(const TMove& move) const;
// The white bishop, rook, queen or knight on from can move to to: the path is
// free and the move does not expose the white king (checks are not asked).
bool CanWhiteOfficerMoveTo(int from, int to) const;
// White's moves onto the square (one per attacker, pins respected; only a
// king step there while the white king is in check from elsewhere); the count.
uint8_t GenerateWhiteMovesOntoSquare(TSquare target, TMove* moves);
// The moves of the black pawn on (file, rank), a promoting move weighing 4.
uint8_t CountBlackPawnMovesFrom(int file, int rank) const;
// Black's pawn moves: the weighted sum when not in check, the legal pawn
// evasions in a single check, 0 in a double check.
uint8_t CountBlackPawnMoves();
// White's last move took Black's last queen.
bool WasLastBlackQueenJustCaptured() const;
// Black can take the white figure that made the last move.
bool CanBlackCaptureLastMovedWhiteFigure();
// White holds the square that Black does not, and a white pawn wins its race
// to promotion (Black with at most one officer, White with one).
bool IsSquareHeldByWhiteWithRunningPawn(int square);

// Small counts and predicates over the position.

// Black pawns on the first and second ranks (squares 0 to 15).
uint8_t CountBlackPawnsOnSecondRank() const;
// Black pawns on rank indices 1 to n, all files.
uint8_t CountBlackPawnsUpToRank(int n) const;
// Black officers less the officers the special-heuristics analysis lists at
// the root (as an unsigned byte).
uint8_t CountBlackOfficersMinusRootList() const;
// The highest square holding a white pawn; NO_SQUARE when there is none.
TSquare FindLastWhitePawnSquare() const;
// Neighbours one file or rank away (or diagonal ones) on the board that hold
// no figure of the colour of the figure on the square.
uint8_t CountOrthogonalNeighboursNotOwn(int square) const;
uint8_t CountDiagonalNeighboursNotOwn(int square) const;
// True when every knight square of (file, rank) holds a black figure; the
// black king counts only when bKingCounts.
bool AreAllKnightSquaresBlack(int file, int rank, bool bKingCounts) const;
// The same for the squares next to (file, rank).
bool AreAllNeighbourSquaresBlack(int file, int rank, bool bKingCounts) const;

// White figures stuck under guarded black pawns.

// True when every white figure other than the queens (the pawns only when
// White has a queen; the king included) stands on ranks 1 to 6 directly
// below a black pawn guarded by a black officer or a chain of black pawns
// leading to one.
bool AreWhiteFiguresBlockedByGuardedBlackPawns() const;

// Questions about the line that led to the position.

// True when the figure on the square came there, through the moves of its
// side in the line, from a black pawn (a pawn that moved or promoted). At the
// search root the moves before it are followed only while the problem is the
// working copy of a mate search from the current position.
bool IsFigureFromBlackPawnMove(int square) const;
// The position whose last move was that black pawn move; null when none.
const TChessboard* FindBlackPawnMoveOfFigure(int square) const;
// True when one of the last three moves of the side that moved before the
// last move promoted to a queen (false without a white queen, and while the
// special-heuristics analysis has marked the root).
bool HasWhitePromotedToQueenRecently() const;

// Winning figures.

// With White to move: White can win the black figure that has just moved
// (not the king, not after a capture), weighing attackers against defenders,
// checks and pins. With Black to move: the white figure that has just moved
// is unguarded and attacked.
bool CanSideToMoveWinLastMovedFigure() const;

// Material and exchanges: what a capture wins, the figure that has just
// moved, what Black wins back, and the small material searches. Values are
// the figure values of the board (pawn 1, bishop and knight 3, rook 5, queen
// 9, king 10); a value-and-square pair names nothing by (0, NO_SQUARE).
// Figures lifted for a test are put back before the answer.

// The figure that has just moved (on the last move's target square).
// Black to move, after a white pawn move: Black wins the pawn, en passant
// included, or by outnumbering its defenders.
bool CanBlackWinLastMovedWhitePawn() const;
// The figure on the last target, counted as a queen, falls to White: a
// cheaper white attacker, or more attackers than the black king can meet.
bool CanWhiteWinQueenOnLastTarget() const;
// After a black move from the sixth or seventh rank: a white pawn promotes
// safely on an eighth-rank square a knight on the vacated square would cover.
bool CanWhitePromoteOnKnightSquareOfLastOrigin();
// Black's only queen stands on a diagonal through the last move's origin and
// White can take it safely.
bool CanWhiteCaptureSoleBlackQueenOnLastOriginDiagonal();
// White to move: the black figure that has just moved falls to White by the
// static count (a cheaper attacker, or more attackers than defenders and the
// cheapest defender worth at least the dearest attacker). Its mirror asks the
// same of the white figure that has just moved, with Black to capture.
bool CanWhiteWinLastMovedBlackFigure() const;
bool IsLastMovedWhiteFigureEnPrise() const;
// White can take the black figure that has just given check (not a
// discovered check): the king when the checker is unguarded, or an unpinned figure.
bool CanWhiteCaptureLastMovedChecker();

// White wins a black figure by the static exchange rules: the cheapest
// attacker first, the count of attackers against defenders, the black king
// next to the square. SH_SWEEPINGWHITEROOK lets only white rooks capture.
// The square of the most valuable black figure the white figure on the
// square wins by capturing it (the earlier capture on equal values);
// NO_SQUARE when none.
TSquare FindWinningCaptureOfFigure(int square);
// The first black queen, rook, bishop or knight (by kind, then square) that
// White wins with its next move; NO_SQUARE when none.
TSquare FindBlackFigureWhiteCanWin();
// Some black officer (on the squares the one-colour mode leaves in play) can
// be taken safely by a white figure after which Black can take no other
// white officer.
bool CanWhiteWinBlackOfficerCleanly();
// The first black figure on the eight lines from the black king that a white
// queen takes without Black taking back (in check: the checker); NO_SQUARE
// when none. The first form takes the listed queen, the scanning form every
// white queen in square order.
TSquare FindQueenCaptureOnBlackKingLines();
TSquare FindQueenCaptureOnBlackKingLinesScanning();

// What the side to move wins at once, in the coarse values: 9 a promotion
// the opponent cannot answer by winning the new queen, or a queen taken; 5 a
// rook; 3 a bishop or knight; 1 a pawn (en passant included); 0 nothing.
// Any legal capture counts at full value.
uint8_t GetBestMaterialGainOfSideToMove();

// Promotions judged by the exchange on the promotion square: whether the
// pawn may go there, and the net gain in pawn units.
// A white pawn onto the eighth rank: 8 unopposed; against a single black
// defender White can take in turn, that defender's value less 1.
TPromotionOutcome EvaluateWhitePromotionMove(int fromFile, int fromRank, int toFile, int toRank);
// A white pawn onto (target): (1, 8) when Black cannot take there, the
// exchange margin when White wins it back, (0, 0) when the pawn is lost or
// may not move there.
TPromotionOutcome EvaluateWhitePawnExchangeOnSquare(int pawnFile, int pawnRank, int toFile, int toRank);
// A black pawn onto the first rank: (1, 8) when White cannot take the new
// queen; the strict form stops there, the other counts White's recapture
// against Black's support of the square.
TPromotionOutcome EvaluateBlackPromotionSquareStrict(int pawnFile, int pawnRank, int toFile, int toRank);
TPromotionOutcome EvaluateBlackPromotionSquare(int pawnFile, int pawnRank, int toFile, int toRank);
// Can a white pawn promote from one square to the other without losing the
// new figure?
bool IsWhitePromotionSafe(int from, int to);

// What Black wins.
// The most valuable white bishop, rook, queen or knight Black wins at once
// (in check: the checker or the king's capture), the lower square on equal
// values; the AfterMove probe asks it after the move played in place.
TValueAndSquare FindWhiteFigureWonByBlack();
TValueAndSquare FindWhiteFigureWonByBlackAfterMove(const TMove& move);
// The same near the black king only (IsWhiteFigureInRangeOfBlackKing), with
// the AfterMove probe.
TValueAndSquare FindBestBlackCaptureInPlace();
TValueAndSquare FindBestBlackCaptureAfterMove(const TMove& move);
// The most valuable white officer Black can take (CanBlackTakeOnSquare), the
// lower square on equal values; in check the checker or the king's capture.
TValueAndSquare FindBestBlackCapture();
// The best gain of a black promotion on the first rank: 8 plus the figure
// taken; the Safe form counts only promotions White cannot answer by taking
// the new queen.
uint8_t GetBestBlackPromotionGain();
uint8_t GetBestSafeBlackPromotionGain();
// Black to move after a white move: what Black wins at once, mostly the
// figure that has just moved, else White's single queen or rook. With
// bEvenMinorTrade an even trade of a minor figure counts as value - 1. Sets
// the search data's winnable-figure square (NO_SQUARE for its own answers).
uint8_t GetBlackGainAfterWhiteMove(bool bEvenMinorTrade);
// White's single queen (or, without a queen, single rook) that Black wins at
// once: 9 or 5, its square into the search data's winnable-figure square; 0.
uint8_t GetWinnableSingleWhiteMajorFigure();
// The black king stepping from the interior onto the edge square (file,
// rank): the value of the black officer it leaves attacked and undefended
// (0, 3, 5 or 9). The After form asks it of the position after the step.
uint8_t GetValueLeftHangingByBlackKingStepToEdge(int file, int rank);
uint8_t GetValueLeftHangingAfterBlackKingStep() const;
// After a black move of a boxed-in figure: it has room again (two free
// directions), or a line leads it to a safe square or a worthwhile capture.
bool CanMovedBlackSliderEscapeOrCapture() const;
// After Black took a white figure: the white figure that has lost its only
// guard by it; NO_SQUARE when none. The second form asks, of the position
// before the capture, about the figure on the square.
TSquare GetSquareGuardedOnlyByCapturedFigure() const;
TSquare FindSquareGuardedOnlyByFigureOn(int square) const;
// After Black took a white figure that was pinned: White cannot take back.
bool IsCaptureOfPinnedWhiteFigureUnanswered() const;

// Material counts around the kings.
// The black pawn that alone attacks the square and stands unguarded; 0 when none.
TSquare FindUndefendedBlackPawnSoleAttacker(int square) const;
// One of the first count squares (below 64) holds a figure worth less than value.
bool HasListedFigureBelowValue(int count, const uint8_t* pSquares, int value) const;
// The black queen on the square has at most two squares along its lines.
bool HasBlackQueenFewerThanThreeSquares(int square) const;
// Black officers within two files and ranks of the black king; one on the
// excepted square (-1: none) counts only while White does not attack it.
uint8_t CountBlackOfficersNearBlackKingExcept(int square) const;
// The black officers the figure on the square attacks (a white figure) or
// protects (a black one), ATTACKER_PINNED added where a pin forbids the move;
// their number.
uint8_t ListBlackOfficersSeenByFigure(int square, uint8_t* pSquares) const;
// The same for the white figures the figure reaches; on an empty square the
// white figures next to it.
uint8_t ListWhiteFiguresReachedBy(int square, uint8_t* pSquares) const;

// The small material searches. Children go into the ply slots below the
// position.
// Black wins, within plies (odd: Black to move), material reaching the
// threshold from the balance that White cannot win back; with a list, every
// such black move is written and their number returned.
uint8_t CanBlackWinMaterialWithinPlies(int plies, int16_t threshold, int16_t balance, TMove* pMoves);
// White, within plies (odd: White to move), wins a net two pawns or more
// into a position the search data's m_pfnWinMaterialTest accepts.
bool CanWhiteWinMaterialWithinPlies(int plies, int16_t balance);
// Three white figures besides pawns hold the black king's zone and no black
// officer can move.
bool IsBlackKingZoneHeldWithOfficersStuck();
// With five plies or more left: White wins material within three plies into
// a held king zone (the leaf test installed for the search and put back).
bool CanWhiteWinMaterialIntoHeldKingZone(int16_t balance);
// Black to move: every reply (king steps toward the edge not examined) lets
// White win a black officer cleanly.
bool DoesEveryBlackReplyLetWhiteWinOfficer();
// Keeps the legal black moves and orders them by the value they capture,
// checks first among equals; the new count.
uint8_t FilterAndOrderBlackMovesByCapture(uint8_t count, TMove* pMoves);

// Small pattern tests around the black king.
// King steps from the square to the centre (files c-f, ranks 3-6) over
// squares White does not attack, 64 when none. The two 64-entry caches
// belong to the caller, which fills them with -1 before its first call and
// resets them between its own calls; depth is 1 for the first square.
int8_t FindBlackKingPathLengthToCentre(int square, int8_t* pAttackCache, int8_t* pLengthCache, int depth) const;
// The obstacles strictly between the two squares of one line (the second
// excluded): 1 each, 8 for a black figure Black defends and for a blocked
// white pawn without a capture.
uint8_t CountObstaclesOnStraightPath(int fromFile, int fromRank, int toFile, int toRank) const;
// The obstacles on the way from the black king's zone toward (file, rank); 0
// within two king steps.
uint8_t CountObstaclesTowardBlackKing(int file, int rank) const;
// Within a file or a rank of the black king, and near it by distance or by
// an open way.
bool IsSquareNearBlackKing(int file, int rank) const;

// White can win the black figure on the square by a pin or by a check that
// every black evasion answers badly (win_by_check.cpp). The flag is unread.
bool CanWhiteWinFigureOnSquareByCheck(int square, uint8_t flag);
// The move threatens at least what it captures: the best white figure the
// move evaluation finds winnable is worth something and no less than the
// figure on the move's target square.
bool IsMoveTestValueAtLeastFigureValue(const TMove& move);
// True when Black can take a white queen (a white rook when White has no
// queen) other than the one on the square (NO_SQUARE: any): the black king
// next to it unprotected, or, unless another figure checks the king, an
// unpinned black figure attacking it.
bool CanBlackCaptureOtherWhiteHeavyFigure(int square);
// White attacks the square (by rays, the king included) while the other
// square is emptied for the question.
bool IsSquareAttackedByWhiteWithSquareEmptied(int file, int rank, int emptied);

// The defence screening's judgements of a black reply: captures, defences
// and pawn moves.

// Black wins the white figure on (file, rank): the king takes it unguarded,
// or an unpinned black figure takes it and White cannot take back (a lone
// attacker never against the white king beside it). In check only the
// checker is taken; in double check only by the king.
bool CanBlackCaptureOnSquare(int file, int rank);
// Black to move: some reply saves the black figure on (file, rank) from
// White's pawns and safe captures (it moves to safety or takes a white
// officer, or another move covers it); a reply ending the attack counts.
bool HasBlackMoveSavingFigureOnSquare(int file, int rank);
// The black figure on (file, rank) reaches the white king's square or a
// neighbour of it in one move (sliders along open lines).
bool CanBlackFigureReachWhiteKingZone(int file, int rank) const;
// Some black pawn can push or take (no pin test; en passant not counted).
bool CanAnyBlackPawnMove() const;
// The black pawn on the square can push, take or take en passant, pins respected.
bool CanBlackPawnMove(int square) const;
// Some black pawn can take a white figure, pins respected (no en passant).
bool CanAnyBlackPawnCapture() const;
// A white figure other than the king diagonally behind the square (one rank
// below) that may step onto it as far as a pin to the black king's line goes.
bool HasFreeWhiteFigureBehindSquare(int square) const;
// Under SH_DONTLETFIGUREUNBLOCK: a movable black pawn stands where a figure
// of the root's blocked-officer list would go (a knight's jump from a knight,
// beside a bishop, rook or queen on its lines), so its move frees the figure.
bool CanBlackPawnMoveFreeListedFigure() const;
// After Black took on the last move's square: White retakes safely with a
// like figure or a queen (a pawn by a pawn or bishop too), or with a pawn
// about to promote, where the square lay within the black king's range.
bool CanWhiteRegainCapturedFigure();
// The white figure on the square has a one-step move its pin allows (the
// king: a safe neighbour; a knight: any jump when not pinned).
bool CanWhiteFigureMoveOneStep(int square);
// Black pawns on the second rank, with the flag also on the third.
uint8_t CountBlackPawnsNearPromotion(bool bThirdRankToo) const;
// Pawns of the colour in the box of radius + 1 around the black king (for
// White a box down to the third rank reaches the second).
uint8_t CountBlackPawnsInBlackKingBox(int radius) const;
uint8_t CountWhitePawnsInBlackKingBox(int radius) const;

// The defence screening's judgements of a black reply: threats against and
// by black figures.

// The black figure on the square attacks a white figure (the king included)
// within two king steps of the black king / a white officer anywhere; its
// lines run through white figures up to the first black one.
bool DoesBlackFigureAttackWhiteFigureNearBlackKing(int square) const;
bool DoesBlackFigureAttackWhiteOfficer(int square) const;
// The white figure on `from` taking the black figure on `victim` would free a
// square beside the black king that it alone covers, or leave a white officer
// beside the king unprotected: true when it frees a square and Black then
// wins a white figure worth at least the victim.
bool DoesWhiteCaptureLoosenGripOnBlackKing(int from, int victim);
// The highest threat score over the listed black figures (pFlags[i] set:
// only unpinned white pawns count, or a black queen attacked by a cheaper
// figure); a figure that has just moved is followed. Scores: the threat
// level (pawn 1, bishop and knight 2, rook 3, queen 4, king 5; a minor figure
// 3 when no rook or queen is left, extra counted) times 4, or graded 0, 2, 6,
// 10, 18, 19.
uint8_t GetMaxThreatScoreOnListedFigures(int count, const uint8_t* pSquares, const uint8_t* pFlags, int extra,
                                         bool bGraded);

// The defence screening's judgements of a black reply: pins and lines that
// the last move made.

// Black's last move put a black line figure in front of a single white figure
// on a line to the white king: 0 no pin (a check, a white line figure that
// may take back along the line, a pawn that keeps its moves; NoPawns: any
// pawn), 1 the pinned figure is or can at once be defended, 2 it is neither.
enum TPinnedPawns : bool { NoPawns = false, WithPawns = true };
template <TPinnedPawns Pawns>
uint8_t RateWhitePinByLastBlackMove();
// The line figure of the last mover's colour that now looks from the vacated
// square away from (file, rank) (which shares a line with it) and is held:
// defended by a figure other than the king, or beside its king and attacked
// at most once; NO_SQUARE otherwise.
TSquare FindSliderUncoveredByLastMove(int file, int rank);
// White can win the black figure that has just moved.
bool IsLastMovedBlackFigureCapturable() const;

// The defence screening's judgements of a black reply: the white king's forks.

// Some safe step of the white king (onto a square Black does not attack with
// the king gone) is a fork square.
bool HasWhiteKingForkingStep();
// From (file, rank) beside it the white king would attack two or more
// targets Black cannot both save: black officers at least two steps from the
// king now and undefended, or an empty eighth-rank square before a white pawn
// that one black figure holds (three without a black queen, or four, always
// decide; two, or three with a queen, when Black cannot parry the step).
bool IsWhiteKingForkSquare(int file, int rank);
// After the move played in place: Black, not in check, saves both targets
// (pairs only) by guarding one with the other, by a safe check, an uncovered
// check, taking the pawn, or a move that defends the figure against the king.
bool CanBlackParryDoubleThreatAfterMove(int count, const uint8_t* pTargets, const TMove& move);
bool CanBlackParryDoubleThreat(int count, const uint8_t* pTargets);
// The black queen (or other figure) on the square has a move onto an empty
// square or a white figure from which it checks the white king along an open
// line, its pin allowing it, where White cannot take it.
bool TestRaysFromSquare(int square);
// The legal black captures of the white figure on the square.
uint8_t GenerateBlackCapturesOfSquare(int square, TMove* pMoves);
// The legal moves of the black figure on first after which it attacks
// second, then those of the figure on second attacking first.
uint8_t ListBlackMovesCoveringEachOther(int first, int second, TMove* pMoves);
// Judged on the board before the move (its own square still occupied): the
// black move attacks the target from its landing square, or uncovers a black
// line figure onto it; the lifted form takes a figure off meanwhile.
bool DoesBlackMoveAttackSquare(int target, const TMove& move) const;
bool DoesBlackMoveAttackSquareWithFigureLifted(int target, const TMove& move, int lifted);
bool DoesBlackMoveUncoverLineToSquare(const TMove& move, int target) const;
// The black officers on or bearing on the centre, in square order; their number.
uint8_t ListBlackOfficersControllingCentre(uint8_t* pSquares) const;

// The defence screening's judgements of a black reply: material, kings,
// exposed figures and Black's mate threats.

// A white king, white pawn or black pawn on the first `ranks` ranks of the
// file or a neighbouring one.
bool HasPawnOrWhiteKingInFileBandBelowRank(int file, int ranks) const;
// The listed squares of the second rank (and a1's neighbour 16) whose square
// below lies within two steps of the black king.
uint8_t CountListedSquaresNearBlackKing(const TSquareSet& squares) const;
// White has no rook or queen left and the last move took its last hope: a
// rook or queen while a minor figure is left, any officer otherwise.
bool DidLastMoveTakeDecisiveWhiteFigure() const;
// On the sixth rank or higher: the white king, on the sixth to eighth rank,
// within two steps and two files of (file, rank), and White covering the
// square above it.
bool IsSquareAboveGuardedNearWhiteKing(int file, int rank) const;
// Black can take White's only rook or queen, or White's only officer.
bool CanBlackCaptureSingleWhiteOfficer();
// White takes a black officer beside the black king that no other black
// figure defends, with its only attacker (x-rays and pins counted).
bool CanWhiteCaptureBlackOfficerBesideBlackKing();
// A black officer that a white line figure sees through the square the last
// move left, worth more than that figure or not retaken; NO_SQUARE when
// none (or White is in check).
TSquare FindBlackFigureExposedByLastMove();
// The black queen when it is the only black officer controlling the centre.
TSquare GetBlackQueenAsSoleCentreControllingFigure() const;
// Every legal white move lets Black mate at once (asked of White's mate test
// on the mirrored board, a black pass first where the plies want it); true in
// check without a legal move, false when stalemated.
bool DoAllWhiteMovesAllowBlackMateInOne();
// Always false: White attacks every square around its own king, its king
// among the attackers (see the definition).
bool HasWhiteKingUnguardedNeighbour() const;
// White to move: some white move leaves Black without a mate in two (asked
// on the mirrored board with three plies), respectively without a mating
// reply or a reply that ends White's attack.
bool HasWhiteMoveWithoutBlackMateInTwo();
bool HasWhiteMoveWithoutBlackMateInOne();
// Black to move, the special heuristics off for the test: some black move
// leaves White without a legal move, or the move maker judges it hopeless
// for White.
bool CanBlackMateWhiteInOne();
// White in check has a legal answer.
bool HasWhiteAnswerToCheck();
// Black's checks against the white king (black_checks.cpp), asked after a
// black reply. A check counts when White cannot simply take the checker. The
// count of Black's legal checks that count (1 at once while the white king,
// White to move, is already in check); into the cleared set the from squares
// of the queen or 2nd-rank pawn checks that count next to the white king.
int8_t CountBlackCheckingMoves(TSquareSet& nearKing, uint8_t unused);
// Some such check lands next to the white king (true while it is in check).
bool HasBlackCheckingMoveNextToWhiteKing(int unused, uint8_t unused2);
// The white figure behind the checked king on the checking line that the
// check wins: worth more than the line checker, White's only one of its
// sort at equal value, or else unguarded; NO_SQUARE when none.
TSquare GetCheckerExchangeSquare();
struct TBlackCheck {
  bool bCounts = false;
  bool bDirectSingle = false;  // the moved figure alone checks
};
TBlackCheck JudgeBlackCheck(const TMove& move);

// The defence screening's judgements of a black reply: pawn runs.

// The white pawn on (file, rank), sixth or seventh rank, promotes (pushing,
// or taking and then promoting) where Black cannot take it.
bool CanWhitePawnPromoteUncaptured(int file, int rank);
// The white pawn on the square has a push or capture, legal and safe, after
// which its figure stands near the black king (in check only a block or a
// capture of the checker).
bool HasWhitePawnSafeApproachToBlackKing(int square);
// The figure on the square bears on the black king's surroundings by its
// kind, over open lines; the after-move form plays the move in place first.
bool IsFigureNearBlackKingAfterMove(int square, TMove move);
bool IsFigureNearBlackKing(int square) const;
// A listed black pawn on a free file whose run the last move helped: White
// cannot win it, and on the way down White lost control of a square, or
// Black gained it where White holds it.
bool HasListedBlackPawnWithFreePath(const TSquareSet& squares);
bool DidLastMoveSupportBlackPawnRun(int square);

// The defence screening's judgements of a black reply: Black's defence after
// a white move, Black to move.

// After every black reply (a mate: true; a stalemate or a reply ending
// White's attack: false) White still takes the black figure on the square,
// followed when it moves, safely.
bool CanWhiteStillCaptureFigureAfterEveryBlackMove(int square);
// Black is lost already: without a rook and with White's queen safe, nothing
// to promote; or checked with no answer, no useful flight (a cornered king
// facing the white king) or no way to save its heavy figures, or a rook that
// White wins after every reply.
bool DoesWhiteMoveLeaveBlackHelpless();
// The last move went to the key square of the search data and every black
// reply is met: a pawn stays off the key square and promotes only to be
// taken, any other move allows a mate within three plies or leaves a lone
// black rook that White takes safely.
bool IsKeySquareMoveDecisive();
// A black pawn can step (or double-step) to a square from which it attacks
// the square, pins respected (never for squares on the sixth rank or higher).
bool CanBlackPawnMoveToGuardSquare(int square) const;
// In the queen-against-rook ending with the kings two steps apart: no safe
// black figure move is left, the queen stays, and a black pawn can still come
// to guard the key square without a mate after a pass; node analysis then
// searches three moves further.
bool CanBlackPawnStillGuardKeySquare();
// The last move took a figure within three steps of the black king that Black
// cannot take back.
bool IsLastCaptureNearBlackKingUnanswerable();

// The defence screening's judgements of a black reply: the white moves a
// win by a pin is built from.

// The white rooks, respectively bishops, that can move to (file, rank) along
// their lines, pins respected (never queens); their squares into the list
// when one is given; their number.
uint8_t ListWhiteRooksReachingSquare(int file, int rank, uint8_t* pSquares);
uint8_t ListWhiteBishopsReachingSquare(int file, int rank, uint8_t* pSquares);
// White pawns on both lower diagonal neighbours of (file, rank), neither
// pinned off the capture.
bool IsSquareAttackedByTwoUnpinnedWhitePawns(int file, int rank) const;
// A white pawn can in one move (a step, a double step, a capture) come to
// attack the square, landing off the line strictly between lineStart and
// lineEnd where Black cannot take it (or two pawns hold the capture square);
// the after-move form plays the move in place first.
bool CanWhitePawnGuardSquare(int square, int lineStart, int lineEnd);
bool CanWhitePawnGuardSquareAfterMove(int square, int lineStart, int lineEnd, const TMove& move);
// A white pawn can step (or double-step) onto the square, pins respected,
// where Black cannot take it and White could take back.
bool CanWhitePawnAdvanceSafelyTo(int square);
// White wins the black figure on the square, which stands first on a line
// from the black king: a rook or bishop comes in behind it, or a white figure
// behind it steps off and uncovers a line piece, and Black can neither take
// the pinner, hold the figure, interpose nor answer with a counter-check.
bool CanWhiteWinFigureByPin(int pinned);
// After the white move played in place: the black figure on the square can
// check the white king where White cannot take the checking figure.
bool CanBlackFigureGiveSafeCheckAfterMove(int square, const TMove& move);

// Questions of the guard and material tests that the judgements ask.

// Some white figure other than the king comes to guard (file, rank) in one
// move (screening_guards.cpp): a bishop or queen already on a clear line to
// it counts, a rook or knight already guarding it does not; in check only
// legal moves count.
bool CanWhiteGuardSquareInOneMove(int file, int rank);
// White has a checking move that ends on the square: with the king out of
// check, or taking the checker there, any unpinned attacker (the king where
// Black does not guard the square); in double check a king step uncovering
// a white line on the black king.
bool CanWhiteMoveToSquareWithCheck(int target);

// Pawns one or two steps from promotion, judged without a search.

// A white pawn on the seventh rank can promote on a square no black figure
// other than the king guards and the king does not reach.
bool CanWhitePawnPromoteSafely();
// White cannot stop the black pawn on the square (second rank); the first
// such pawn, 255 when none.
bool IsBlackPawnUnstoppable(int square) const;
TSquare FindBlackUnstoppablePawn() const;
// White to move, Black's last move made: the threat of the black pawn on the
// square (second rank), 0, 1 or 2.
uint8_t ScoreBlackPromotionThreat(int square);
// The black pawn with the highest threat score (first on ties); (0, 255) when
// none scores above 0.
void GetBestBlackPromotionCandidate(int8_t& score, TSquare& square);
// A white pawn decides once the figure on the square is gone (for either side
// to move); the square is lifted for the test.
bool IsWhitePawnDecisiveWithoutFigure(int square);
// The same test on the position as it stands.
bool IsWhitePawnDecisive();
// A queen made on the way is still there, or the decisive promotion rule holds.
bool HasDecisiveWhitePromotionOrPromotedQueen();
// White's previous move made a queen that is still there, or the rule holds.
bool HasDecisiveWhitePromotionOrNewQueen();
// The pawn race of the wrong-bishop ending: true when two black pawns can
// break the fortress of the white rook pawn on the square.
bool HasBlackPawnPairAheadOfSquare(int square) const;

// Black pawns against the attack: what a black pawn's step is worth, and the
// two-move reach and sole guards the pattern evaluator weighs beside it.

// Whether the black pawn may step to the target and keep what it gets there,
// and what Black gains: a free step is worth 8 (a queen for a pawn), a step
// White can take only at a loss the difference less the pawn.
struct TBlackPawnStep {
  bool m_bSafe;
  uint8_t m_nGain;
};
TBlackPawnStep EvaluateBlackPawnStep(int pawnFile, int pawnRank, int targetFile, int targetRank);
// The cost of clearing the squares between two squares (both excluded),
// walked a king step at a time: 8 for a defended black figure or a white pawn
// stuck in front of one, 1 for any other figure.
uint8_t CountLineObstructionCost(int fromFile, int fromRank, int toFile, int toRank) const;
// The white rook or queen on the square reaches the target in two moves, the
// last along the target's file (rank): through the one figure standing
// between on that line, or by way of a corner square Black does not guard.
bool CanWhiteFigureReachSquareViaFile(int targetFile, int targetRank, int figureSquare);
bool CanWhiteFigureReachSquareViaRank(int targetFile, int targetRank, int figureSquare);
// The first square next to the black king, free of black figures, that only
// the white figure on the square guards, into the emptied set; 1 when found.
uint8_t FindBlackKingFlightGuardedOnlyBy(int figureSquare, TSquareSet& found);
bool IsSoleWhiteGuardOfBlackKingFlight(int file, int rank);

// The white moves that stop a black pawn, or any black move from A to B,
// and their building blocks (pawn_stopping_moves.cpp). A move list holds
// PAWN_STOP_LIST_SIZE moves; the graded lists come sorted by their grade in
// the priority byte, equal grades in the order found.
static constexpr int PAWN_STOP_LIST_SIZE = 256;
// QUICK_LEGALITY_LEGAL, _ILLEGAL, or _UNDECIDED for castling and en passant.
uint8_t GetWhiteMoveQuickLegality(const TMove& move) const;
// After the move White attacks the square: by the moved figure (a promoted
// pawn as its new kind) or by a white line figure the move uncovers.
bool DoesWhiteMoveAttackSquare(const TMove& move, int square);
// Black can take the moved figure where it lands (only the king, when no
// other black figure attacks there and White does not defend it), and the
// move uncovers no check.
bool IsWhiteMoveLooseWithoutDiscoveredCheck(const TMove& move);
// White in check: the king's capture of the pawn, king steps onto or toward
// the target square, captures of a single checker from whose square the
// taker bears on the target, and king steps that unmask a line onto it.
uint8_t ListWhiteMovesAgainstPromotionInCheck(int pawnFile, int pawnRank, int targetFile, int targetRank,
                                              TMove* pMoves);
// The white moves that stop the black move from (fromFile, fromRank) to
// (toFile, toRank): those that take the figure, block a pawn's push, cover
// the target with the figure gone, or pin it where Black cannot sidestep the
// pin; graded STOP_SOUND, STOP_PUNISHABLE (while Black has strong
// counterplay, Black takes back) or STOP_CHECK (only a check); in check the
// answers in check.
uint8_t ListWhiteRepliesStoppingBlackMove(int fromFile, int fromRank, int toFile, int toRank, TMove* pMoves);
// The pawn's form: takes, blocks and covers, a loose move punishable, and
// checks, without the pin.
uint8_t ListWhiteMovesStoppingBlackPawn(int pawnFile, int pawnRank, int targetFile, int targetRank, TMove* pMoves);
// Grades of the lists, in the priority byte.
static constexpr int8_t STOP_SOUND = 0;
static constexpr int8_t STOP_PUNISHABLE = 1;
static constexpr int8_t STOP_CHECK = 2;

// Black pawn promotion tests (black_promotions.cpp). Black pawns promote from
// the second rank.

// A black pawn of the second rank can promote: Black to move, unless pinned
// for its push; White to move, when White can neither take it nor guard its
// promotion square safely.
bool HasBlackPawnFreeToPromote();
// How White answers the promotion of the black pawn on (file, rank): a
// PROMOTION_ code; PROMOTION_ANSWERED when no second-rank black pawn stands
// there, PROMOTION_DOUBTFUL also when Black wins a white figure blocking the
// promotion square that White cannot replace.
int8_t EvaluateBlackPawnPromotionOnFile(int file, int rank);
// After the white move the black figure on the square is pinned to its king
// for its move to the target.
bool DoesWhiteMovePinBlackFigure(const TMove& move, int square, int target);
// The white move does not stop the black pawn beside its king after all:
// refused, a repetition, or the king steps beside the target out of the pin
// and White has no sound answer (with more than 13 plies left only).
bool CanBlackSidestepPinOfPromotingPawn(const TMove& move, int pawn, int target);
// With the black pawn lifted, the white king steps next to its promotion
// square where Black does not guard it, or a white figure attacks the square.
bool CanWhiteCaptureOnPromotionSquare(int pawn);
// The white moves after which a white figure other than the king guards the
// first-rank target (a black pawn's promotion square), in the order of the
// figures from a1 and at most MAX_SIDE_GUARD_MOVES; priority 0.
uint8_t ListWhiteMovesGuardingSquare(int target, TMove* pMoves);
// One of those moves lands where Black cannot take the moved figure.
bool CanWhiteGuardSquareSafelyInOneMove(int target);

// White promotion tactics near the black king (white_promotion_tactics.cpp).

// False when, with the black king on the seventh rank, a white pawn beside
// it has a quiet preparation of its promotion after which Black has no safe
// move; true otherwise.
bool TestWhitePawnPromotionBesideBlackKing();
// A legal white capture on the square leaves a white pawn a safe checking
// promotion: at once when the capture does not check, after every black
// reply when it does (or it mates).
bool CanWhiteForcePromotionOrMateViaSquare(int square);
// The black king on the seventh rank beside white pawns there: a legal white
// check that wins (discovered, opening a line onto a promotion square, or
// with its figure safe: two promotion squares, the first guarded with the
// king gone, or the king's step onto it mated at once).
bool HasWhiteWinningCheckWithBlackKingBesidePawns();
// The move opens a line from a white line figure behind it onto the square.
bool DoesWhiteMoveUnmaskSquare(const TMove& move, int square) const;
// After the move played in place, with the figure on `lifted` gone, White
// attacks the square; the position is restored.
bool DoesWhiteMoveGuardSquareWithFigureLifted(const TMove& move, int square, int lifted);
// The eighth-rank square of the square's file has a single black guard (not
// the king) on the eighth rank, not next to the square: a legal white capture
// on the square beside, toward the guard, leaves the eighth-rank square of
// that file with fewer than two black guards.
bool CanWhiteCaptureBesideAgainstSinglePromotionGuard(int square);
// Black's attackers of the square, the king included, after the move played
// in place; the position is restored.
uint8_t CountBlackGuardsOfSquareAfterMove(int square, const TMove& move);

// Pawn races and promotion checks (pawn_race_checks.cpp). White's moves left
// are (m_nMoves + 1) / 2.

// A black pawn stands ahead of the white pawn on its file or a file beside,
// up to the seventh rank; the black pawns that can stop it (on its file ahead,
// on the files beside from two ranks ahead).
bool IsWhitePawnNotPassed(int file, int rank) const;
uint8_t CountBlackPawnsStoppingWhitePawn(int file, int rank) const;
// The white pawn on the square promotes before Black can stop it: at once
// from the seventh rank, by the rule of the square against the black king
// when no black officer is free, or against at most a lone black knight.
bool CanWhitePawnPromoteInTime(int square);
// The seventh-rank pawn's move, promoting to a queen, checks and Black cannot
// take the new queen; the first form also accepts it as an interposition
// against a check by a figure pinned to the black king.
bool IsWhitePawnMoveCheckingUnanswerably(int fromFile, int fromRank, int toFile, int toRank);
bool IsWhitePawnMoveCheckingUnanswerably2(int fromFile, int fromRank, int toFile, int toRank);
// The black pawn on the square can come down to the target, or attack it from
// the rank above, by pushes and captures of white figures now on the board.
bool CanBlackPawnReachSquareFrom(int targetFile, int targetRank, int pawnSquare) const;

// Defence against promotion (promotion_defence.cpp). White pawns promote
// from the seventh rank.

// The black figure that alone guards the promotion square of a white
// seventh-rank pawn, a target for deflection (a later pawn wins); NO_SQUARE
// when there is none, also when a promotion square has no black guard at all.
TSquare FindLoneDefenderOfPromotionSquare() const;
// Into the emptied set: the undefended black pawns that stop a white pawn
// directly (or a square ahead) which, with the black pawn gone, runs free.
void CollectBlackPawnsStoppingWhitePassers(TSquareSet& stoppers);
// With the figure on `lifted` taken off, nothing stands on the white pawn's
// way up to the seventh rank and no black pawn beside that way.
bool IsWhitePawnFreeRunnerWithoutFigure(int pawnSquare, int lifted);
// The black figure on the square (not a pawn) can legally take a white pawn
// of the seventh rank.
bool CanBlackFigureCaptureSeventhRankWhitePawn(int square);
// The black figure on the square (not a pawn) can move to guard the promotion
// square of a white seventh-rank pawn that Black does not hold yet.
bool CanBlackFigureGuardPromotionSquare(int square);
// No path of pushes and captures of white figures now on the board takes the
// black pawn on the square to the first rank; with the flag the square must
// hold a black pawn.
bool IsBlackPawnPathBlocked(int square, bool bMustHoldBlackPawn) const;
// A black pawn on (file, rank) can never promote, judged from the figures
// alone: walking down its file, a black man other than the king or the
// white king stops it, while every other white figure may step aside or be
// taken (a capture beside the file is followed from there). Unlike the test
// above, a white figure on the file does not block and the black king does
// not either.
bool IsBlackPawnPathBlockedFrom(int file, int rank) const;
// The black move (not played) takes away the only black guard of the empty
// promotion square of the white pawn on the seventh-rank square: the mover
// guards it (through the pawn), no other black figure or the black king
// does, and the mover's new square no longer bears on it.
bool DoesBlackMoveReleasePromotionSquare(const TMove& move, int pawn);

// Stopping a black pawn (black_pawn_stops.cpp), for the heuristic selection's
// analysis of trapped black figures.

// What the selection hands to the pawn test and gets back.
struct TBlackPawnStopOptions {
  // White pawns the selection counts on elsewhere: they do not stop this pawn.
  const TSquareSet& m_KnownPawns;
  // Receives the squares of the white figures that stop the pawn.
  TSquareSet& m_Stoppers;
  // The white rook that blocks the promotion square; NO_SQUARE when none.
  TSquare& m_RookSquare;
  // Bit 7: no rook block; the byte also names a square whose figure's
  // replies the rook block leaves aside.
  uint8_t m_Flags;
  // White pawns diagonally in front of the pawn's first step do not count.
  bool m_bSkipFirstStepCaptures;
};
// 1 when White stops the black pawn on (file, rank) on its way down.
uint8_t CanWhiteStopBlackPawn(int file, int rank, const TBlackPawnStopOptions& options);
// The white figure on the square has no free step (knight jumps, rook and
// queen steps along lines, bishop and queen steps along diagonals, onto
// white figures other than the king or off the board); a bishop next to the
// black king never counts.
bool IsWhiteFigureHemmedIn(int square) const;
// A hemmed-in white figure (not the king, not a pawn, neither pinned nor
// behind another) attacks the square.
bool IsSquareAttackedByHemmedInWhiteFigure(int file, int rank) const;
// A white pawn diagonally behind the white pawn on (file, rank), the left one
// first, not in the set; NO_SQUARE when none.
TSquare FindWhitePawnProtectingPawn(int file, int rank, const TSquareSet& excluded) const;

// Promotion and capture tests of pawn moves.

// The white pawn on the square wins its race to promotion: from the seventh
// rank onto a square Black does not attack; from lower down on an empty file
// that no free black officer or black pawn can stop, outside the black king's
// square and within the plies left.
bool DoesWhitePawnWinPromotionRace(int square);
// Black, with at most one officer, leaves the square to White (White attacks
// it, Black does not) while a white pawn wins its race to promotion; White
// needs an officer and a pawn.
bool IsUndefendedSquareWithWinningPawn(int square);

// How far the white pawns are from promotion and the black king from them.

// The fewest moves a white pawn needs to promote, each square Black holds on
// its way (or a blocking black pawn, two) added; 0xFFFF without white pawns.
uint16_t GetMinWhitePawnMovesToPromotion();
// The square of the only black figure that can take on (file, rank) (pinned
// figures left out, the king where White does not guard the square); -1 for
// none or several. The second form asks with the figure on square lifted.
int8_t GetSingleBlackDefenderOfSquare(int file, int rank);
int8_t GetSingleBlackDefenderOfSquareWithFigureLifted(int file, int rank, int square);
// The fewest steps a white pawn makes before the black king's zone stops it;
// 255 without white pawns.
uint8_t GetMinWhitePawnRunBeforeBlackKing() const;
// The square's distance to the edge or, if nearer, its king distance to the
// band in front of a white pawn.
uint8_t GetDistanceToEdgeOrWhitePawn(int square) const;
// How far the black king is from the path of a pawn on (file, rank): 0 in
// front of it, 255 on its square, 12 a rank when the king is below it.
uint8_t GetBlackKingDistanceToPawnPath(int file, int rank) const;

// The pawn races of the pattern evaluator.

// The moves a white pawn needs to promote while Black only meets checks
// (passing otherwise); 1 when Black is mated on the way, 255 for no race.
// Captures by the pawn are tried only with bCaptures.
uint8_t CountWhitePawnRaceMoves(bool bCaptures);
// The same after the white king takes the last black officer on the square;
// 255 when it cannot.
uint8_t CountPawnRaceAfterKingTakesOfficer(int square);
// White to move, a white pawn on the sixth rank: Black stops it after each of
// its moves.
bool CanBlackStopEveryPawnAdvance(int pawn);
// Black to move, the white pawn just arrived on the seventh rank: 1 when
// Black stops it, else 0.
uint8_t CanBlackStopPawnOnSquare(int pawn);
// Black to move: a black move keeps the square in hand against every white
// answer (attacked, or a guard or a way off it left).
bool CanBlackControlSquare(int square);
// White to move: after every white move Black can take on the square.
bool CanBlackCaptureOnSquareAfterEveryWhiteMove(int square);
// A white pawn decides by itself: a promotion Black cannot prevent, every
// black reply answered, or a passed pawn outside the lone black king's square.
bool HasDecisiveWhitePawn();
// The promotion part of it: a pawn on the sixth or seventh rank that Black
// cannot stop (a sixth-rank run needs only that Black has no check), or, Black
// to move, every black reply answered.
bool HasDecisiveWhitePromotion();

// The black figure on the guard square holds up a white pawn of the sixth or
// seventh rank: it covers the square the pawn needs while every other way
// forward is closed. The finder answers the first black officer that does,
// NO_SQUARE when none.
bool IsBlackFigureGuardingWhitePawnPath(int guard);
TSquare FindBlackGuardOfWhitePawnPath();
// A pawn of either colour or the white king on the file or a neighbouring
// one, from rank + 1 up to the seventh rank.
bool HasPawnOrWhiteKingInFileBandAboveRank(int file, int rank) const;

// Promotions now: scans over the pawns of the seventh (Black: second) rank,
// the push before the captures toward the a- and the h-file. The finders
// answer the pawn's square, 0 when none.

// The first white pawn with a legal promotion (the white king not left in check).
TSquare FindWhitePawnWithLegalPromotion();
// The same without regard to a check on the white king: only a pin on the
// pawn's own line stops its promotion.
TSquare FindWhitePawnWithPromotionMove() const;
// White, a pawn on its seventh rank and more than two plies left, takes on
// the square so that after every legal black recapture there a seventh-rank
// pawn still promotes legally.
bool CanWhiteCaptureOnSquareKeepingPromotion(int square);
// Some white promotion is legal and the new queen cannot be taken at once.
bool HasWhitePawnWithSafeLegalPromotion();
// The first white pawn whose promotion is safe and gives check; the second
// form leaves White's own check out; the third asks after the move (of
// either side, played in place and taken back).
TSquare FindWhitePawnWithSafeCheckingPromotion();
TSquare FindWhitePawnWithSafeCheckingPromotionIgnoringOwnCheck();
TSquare FindWhitePawnWithSafeCheckingPromotionAfterMove(const TMove& move);
// The white pawn on the square promotes with check: a push that keeps the
// queen, or a checking capture whatever Black then takes.
bool CanWhitePawnPromoteWithCheck(int pawn);
bool HasWhitePawnWithCheckingPromotion();
// A move of the black pawn on the square (second rank) promotes with a safe
// check; some black pawn has one.
bool CanBlackPawnPromoteWithSafeCheck(int square);
bool HasBlackPawnWithSafeCheckingPromotion();

// Short forced lines toward a promotion or a quick mate.

// A white figure goes onto the square (a pawn of the seventh or eighth rank
// on the board, more than two plies left) and each black capture there still
// leaves a safe promotion.
bool CanWhiteDeflectOntoSquareKeepingPromotion(int square);
// A safe promotion now, or a white move (sixth-rank pawn moves, forcing
// moves, quiet captures) after which every black reply leaves one.
bool CanWhiteForceSafePromotion();
// Black to move: every legal reply is met by a mate within three plies (the
// plies left permitting); Black checkmated already counts, stalemated not.
bool IsEveryBlackReplyMatedWithinThreePlies();
// A white move onto the square (in practice: taking what Black has just put
// there) still forces a promotion: Black's every reply answered, or, White
// to move, a pawn that goes through. Either side may be to move.
bool CanWhiteMoveOntoSquareAndPromote(int square);
// The first listed white move to or guarding (file, rank) whose destination
// Black cannot take with the mover lifted.
bool CanWhiteControlSquareSafely(int file, int rank);

// The single-queen-mate pattern of the board display: White has, or is about
// to have, a single queen, and with that queen off the board no black figure
// other than the king can ever move while every other white figure is stuck
// under a guarded black pawn. The argument is not used.
bool IsSingleQueenMatePattern_Ctl(uint8_t mode);

// Queen endings (queen_endings.cpp, blocked_figures.cpp, queen_mate_switch.cpp):
// the single-queen-mate pattern of the search, the switch that turns on
// SH_SINGLEQUEENMATE, and the pawn tests that decide races around it.

// The single-queen-mate pattern of the search: at least 8 plies left, two
// or more black officers, White with one queen (or a pawn about to make
// one) and, the queen lifted, the black figures blocked (mode 0: now; any
// other mode: for good) and the other white figures stuck under guarded
// black pawns.
bool IsSingleQueenMatePattern(uint8_t mode);
// The display's form of TrySetSingleQueenMate: true when SH_SINGLEQUEENMATE
// is set on the position afterwards (HeurParams are not recomputed).
bool TrySetSingleQueenMateForDisplay();
// Some white pawn beyond Black's reach promotes within White's moves left.
bool HasWhitePawnPromotingWithinMoves();
// Some white pawn promotes in time; with out, 0 when the pawn is clear of
// the black king (far on a file, above its rank, or breaking through beside
// it), else 1.
bool FindWhitePawnPromotingInTime(uint8_t* out);
// With the figure on vacated lifted: the pawn's file up to the seventh rank
// holds no pawn and no black pawn stands beside it.
bool IsWhitePawnPathFreeWithSquareVacated(int pawn, int vacated);
// The black pawn on pawn can get onto (file, rank) or diagonally above it by
// steps and by captures of white figures.
bool CanBlackPawnReachSquare(int file, int rank, int pawn);
// Adds the white officers not yet in the set whose moves pass the move test
// against Black's attacks; the set's count.
uint8_t CollectWhiteOfficersPassingMoveTest(TSquareSet& set);

// Small board scans (board_scans.cpp).

// The first white figure on the diagonals from the square (black figures
// passed over), walking (-1,-1), (-1,+1), (+1,-1), (+1,+1); NO_SQUARE none.
TSquare FindFirstWhiteFigureOnDiagonals(int square) const;
// The white queen, else the first white rook; NO_SQUARE none.
TSquare GetWhiteQueenOrRookSquare() const;
// Squares a line figure on the square would reach: empty squares and the
// first figure of the other colour on each line; pins are not considered.
uint8_t CountWhiteBishopMobility(int square) const;
uint8_t CountBlackBishopMobility(int square) const;
uint8_t CountWhiteRookMobility(int square) const;
uint8_t CountBlackRookMobility(int square) const;
// After a black pawn move to (file, rank): a white pawn stands below it with
// no white figure beside it and nothing to take.
bool IsWhitePawnBelowBlockedWithoutCapture(int file, int rank) const;
// A white pawn on the files fileFrom..fileTo and ranks rankFrom..rankTo.
bool HasWhitePawnInRectangle(int fileFrom, int rankFrom, int fileTo, int rankTo) const;
// A black pawn on the files fileFrom..fileTo from rankFrom up to the seventh rank.
bool HasBlackPawnInArea(int fileFrom, int rankFrom, int fileTo) const;
// The seventh-rank white pawn beside the square (of the other colour) that
// promotes with nothing to take; 0 none.
TSquare FindPromotingWhitePawnBesideSquare(int square) const;
// The first position of the parent chain.
const TChessboard& GetRootPosition() const;

// Queen box tests of the queen-against-rook ending (queen_box.cpp).

// White's move leaves Black only replies that keep the stored queen box
// pattern, or the first reply that leaves it is still mated quickly.
bool DoesWhiteMoveForceQueenVersusRookPattern(const TMove& move);
// A white rook or queen backs the square from beyond it, on a file or rank
// beside the black king's.
bool IsSquareBackedByWhiteRookOrQueen(int file, int rank) const;
// The last move takes back White's or Black's move of two plies before.
bool DoesLastMoveUndoMoveTwoPliesBack() const;
// Four plies below the root, after a black king step that left it without
// flights two steps from where it stood: the step's origin is recorded as
// the trap square of the search data.
bool TryRecordBlackKingStepTrap();

// White move scoring (white_move_scoring.cpp). Both score the moves into
// their priority bytes and sort them stably by it, legal moves first;
// the result is the number of legal moves.

// Checks first, then mate threats, then quiet moves; a safe new queen
// earlier, a figure left to be taken and a black promotion threat later.
uint8_t ScoreAndSortWhiteMoves(uint8_t count, TMove* moves);
// Mates, rook captures keeping the queen, double checks and safe queen
// checks first; other legal moves keep their priority.
uint8_t ScoreAndSortWhiteMovesByRookCapture(TMove* moves, uint8_t count);
// The largest gain of a black second-rank pawn promoting next move without
// White taking the new figure (8 plus a captured figure's value); 0 none.
uint8_t GetBlackPromotionThreatValue();

// Threat tests and blocking patterns that the board tests and the move
// makers ask. Moves are tried in the ply slots below the position.

// Black to move: false in check; else after a Black pass White mates in one.
bool DoesWhiteThreatenMateInOne2();
// Black to move: false in check; else after a Black pass White mates in one
// or, with more than one ply left, within three plies (never deeper).
bool DoesWhiteThreatenMateAfterBlackPass();
// Some black figure has a move after which White neither mates in one nor
// wins the moved figure nor takes the black queen on a diagonal through its
// origin, or a move the move maker judges hopeless for White (White to
// move: after a White pass; a pass out of check: any legal black move).
bool HasBlackSafeMoveAfterWhitePass();
// The same for the black figure on the square; with bCapturesOnly only its
// captures (en passant included).
bool HasBlackFigureUnpunishedMove(int square, bool bCapturesOnly);
// SH_ASSERTBLACKKINGSURROUNDED broken (White to move after a black move):
// the black king had and has five flight squares or more (king lifted) and
// White has no mate within three plies by a check; writes the heuristic
// into the search data's doubtful reason when true.
bool IsBlackKingSurroundedAssertionBroken();
// Black to move: the first unpinned black figure other than the king that
// attacks (file, rank) has a move there after which White has no mate in
// one (or that the move maker judges hopeless for White). White to move:
// the same after a White pass; in check, whether such a figure exists.
bool CanBlackReachSquareWithoutMateInOne(int file, int rank);
// White to move: the first white check (in the order of the checking-move
// generator) after which every legal black answer either takes Black's last
// move back without repeating a position of the line, or puts another figure
// on the square that move vacated and leaves Black no figure move avoiding
// the quick mate (SH_SEASNAKE after the answer; else the mate in one). A
// mating check qualifies. 1 with the check written to pMove[0], else 0. The
// two ply slots below the position are as before (retreat_check.cpp).
uint8_t FindWhiteCheckForcingRetreatWithoutRepetition(TMove* pMove);
// No black figure other than the king can move now / can ever move; the set
// receives squares of the test.
bool AreBlackFiguresBlocked(TSquareSet& squares);
bool AreBlackFiguresPermanentlyBlocked(TSquareSet& squares);
// With 8 plies or more left, two black officers or more and White's one
// queen lifted, Black's figures are blocked (mode 1: for good, mode 0: now)
// and White's by guarded black pawns (screening_mobility_tests.cpp).
bool IsLockedExceptWhiteQueen(int mode);
// The search-path decision for SH_SINGLEQUEENMATE (Black not in check): sets
// the bit and returns true when the single-queen-mate pattern holds.
bool TrySetSingleQueenMate();
// Some black figure other than one standing on the square has a move after
// which it guards the square.
bool CanAnyBlackFigureGuardSquare(int file, int rank);

// Board predicates that the mate search's nodes, their cuts and their
// special branches ask.

// Every white knight is within three files and ranks of the black king and
// the only white figure covering its square toward the king.
bool AreWhiteKnightsSoleGuardsNearBlackKing();
// The tests of the bishop-pass reduction (bishop_pass_tests.cpp), in the
// order the reduction asks them: the black bishop on square guards nothing
// next to its king that White needs; every white knight is the one guard of
// a square next to the black king; no pawn gives either side a tempo or a
// target on the bishop's colour (colour: that of the white bishop's squares).
bool TestBlackBishopForPassReduction(int square);
bool TestWhiteKnightsForBishopPassReduction();
bool TestPawnsForBishopPassReduction(int colour);
// With black pawns on the board the bishop must have more than 4 moves, so
// that Black never lacks a waiting move the pass would not give.
bool IsBlackBishopMobileForPassReduction(int square) const;
// The queen-against-rook pattern of the thread's search data still matches.
bool MatchesQueenVersusRookPattern() const;
// On rank of square toward the black king's file: the square of the first
// black figure other than the king when it is pinned, else 0.
uint8_t FindPinnedBlackFigureOnRank(int square);
// Zugzwang after a pass and Black's escapes from a short mate
// (black_escapes.cpp). Replies are played on the ply slots below.

// Black to move (White to move: after a White pass, made even in check): some
// legal move of a black figure other than a pawn is refused as holding or
// leaves White without a mate in one (the quick form: without a mate within
// three plies). After a pass out of check any legal move, or the checker
// itself, counts. Above 0 when one does.
int HasBlackFigureMoveAvoidingMateInOne();
int HasBlackFigureMoveAvoidingQuickMate();
// Black to move: the single black reply (the pass too while Black may pass)
// after which White has no mate in one / no short mate (mate in one, then
// within three or five plies by the plies left, five at most) / neither that
// nor a check chain against single defences of seven plies. ESCAPE_SINGLE
// with the reply written, ESCAPE_NONE, or ESCAPES_OPEN (see results.h).
uint8_t FindSingleBlackEscapeFromMateInOne(TMove& escape);
uint8_t FindSingleBlackEscapeFromShortMate(TMove& escape);
uint8_t FindSingleBlackEscapeFromShortOrForcedMate(TMove& escape);
// Black to move: the single defence against a check chain. A king move, a
// capture of the checker, any move out of check, or a move White cannot
// mate in one defends; replies onto the excluded square (NO_SQUARE: none) are
// not tried; more than one flight (two beside an excluded square) is open.
uint8_t FindSingleBlackMoveAvoidingMateInOne(TMove& defence, int excluded);
// Black to move: every reply is mated within three plies (checkmate true,
// stalemate false, a reply that holds by itself false).
bool IsMateWithinThreePliesAfterEveryBlackMove();
// Black to move: a reply other than the given one (from * 256 + to) escapes
// White's quick mate; one onto the given move's target must also leave Black
// a figure move that avoids the mate after a White pass.
bool HasOtherBlackReplyAvoidingQuickMate(uint16_t excluded);

// Mobility, material and pawn tests of the defence screening
// (screening_mobility_tests.cpp).

// Black has two figures other than the king that can move, or one that White
// cannot take at once. The twin also refuses a lone pawn whose step lands
// next to the white king where the king takes it unguarded.
bool AreTwoBlackFiguresMobile();
bool AreTwoBlackFiguresMobileTwin();
// Black's material exceeds four thirds of White's, rounded down.
bool IsBlackMaterialAboveFourThirdsOfWhite() const;
// White to move: Black's last move took a guard off the promotion square of a
// white seventh-rank pawn, or left that square from in front of the pawn.
bool CanWhitePawnPromoteAfterLastMove();
// The king distance from the square to the nearest black pawn with a black
// figure below it, when no black figure other than the king can move; 255
// otherwise or without such a pawn.
uint8_t GetNearestBlockedBlackPawnDistance(int square);
// Some white pawn (bishop) passes its test against the black king.
bool AnyWhitePawnPassesTest();
bool AnyWhiteBishopPassesTest();
// The white pawn on (file, rank) can capture near the black king; the white
// bishop on (file, rank) has lines toward the black king's zone.
bool TestWhitePawnNearBlackKing(int file, int rank);
bool TestWhiteBishopAgainstBlackKing(int file, int rank);

// How free the black king stands against light white material
// (free_king_tests.cpp).

// The white pawns within two files of the black king and zero to two ranks
// below it.
uint8_t CountWhitePawnsBelowBlackKing() const;
// A black pawn stands on the file above the rank, up to the 7th rank.
bool IsBlackPawnOnFileAboveRank(int file, int rank) const;
// The kings three apart on (nearly) one file or rank: the white king can
// step to the opposition square two in front of the black king.
bool CanWhiteKingStepToOppositionSquare();

// Capture and recapture tests of the defence screening
// (capture_recapture_tests.cpp); Black's recapture test is CanBlackTakeOnSquare.

// The square of White's only queen; without queens of the only rook; without
// either of the only bishop or knight; NO_SQUARE when the top kind present
// has two figures or White has no officer.
TSquare GetSoleTopWhiteOfficerSquare() const;
// The exchange test: White wins the figure on the square by taking it,
// counting White's attackers against Black's defenders; the square of the
// white taker, NO_SQUARE when none. With the king-zone proviso a lone taker
// of a minor figure is kept when the capture gives up the squares of the
// black king's zone that it alone guards against a strong black army.
enum class TKingZoneProviso : uint8_t { Ignored, Applied };
TSquare CanWhiteWinFigureOnSquare(int square, TKingZoneProviso proviso = TKingZoneProviso::Ignored);
// Black to move: White has one rook or queen in all and Black can take it.
bool CanBlackCaptureSoleHeavyFigure();
// Black to move: Black can take the white figure on the square, and the
// figure neither has a check Black cannot take nor wins a black officer.
bool CanBlackCaptureFigureOnSquare(int square);
// White to move: a legal white check takes a black officer, and no black
// figure but the king guards the square while the king cannot take back.
bool CanWhiteCaptureBlackOfficerSafely();
// White to move: the highest capture class (pawn 1, bishop and knight 2,
// rook 3, queen 4, king 5) among the listed moves (White's legal checks) that
// take a black figure, the white king only onto a square Black does not
// guard; a minor figure counts 3 with no rooks or queens on the board and
// extra 0. 0 when none takes.
uint8_t GetBestCaptureValueInPresetList(const TMove* pList, uint8_t count, uint8_t extra);
// White to move: the first legal white capture on the square that checks,
// directly (a queen only so) or by uncovering a line; from = to = 0 when none.
TMove FindCheckingWhiteCaptureOnSquare(int square);
// The black bishops, knights, rooks and queens that the figure on the square
// attacks by its move pattern (the first figure on each line); an entry the
// figure could not take for a pin to its king has ATTACKER_PINNED added.
uint8_t ListBlackOfficersAttackedFromSquare(int square, uint8_t* pList) const;
// White to move: for each black officer that the figure of Black's last move
// guarded from its origin and that could reach White's king zone, the first
// white taker (figures, then the king) Black cannot take back on that square:
// appends (target, capturer) pairs after count, one per target.
void CollectWhiteCapturesOfTargetsFromSquare(TSquare* pTargets, TSquare* pCapturers, uint8_t& count);
// White to move: a legal capture on the square, worth its price by the move
// evaluation, whose won figure Black could not take back in the parent.
bool CanWhiteCaptureOnSquareWithoutRecapture(int square);
// White to move after Black's last move: White wins the moved figure, and
// Black, in check before the move or by taking a white taker first without
// White taking back on that square or on the move's origin, had better.
bool TestLastMoveCaptureAnswers();
// The black king on its 3rd rank or higher: a white pawn two ranks below it
// can take a black figure on the rank in front of the king, no pin forbidding.
bool CanWhitePawnCaptureBeforeBlackKing() const;
// White to move: 0 when a move of the white figure on the square checks and
// Black cannot take the checker, else 1.
uint8_t AreChecksOfWhiteFigureCapturable(int square);
// Plays the move in place and writes the value and square of the most
// valuable white officer Black could then win (value 0 when none); the board
// is restored.
void GetBestWinnableWhiteFigureAfterMove(uint8_t* pValueAndSquare, const TMove& move);

// Black figures that can move without being punished at once, and the
// counts over them (surviving_moves.cpp). Black to move unless told.

// The black figure on the square has a move (with captures only: a capture
// or en passant) that the move maker refuses as holding, or after which
// White neither wins the moved figure (on the spot, the lone queen on the
// origin's diagonal, or by exchange) nor mates in one. 2: a pawn push onto a
// square an unpinned white pawn and a second white attacker hold, with no
// black defender, loses the pawn. 3: as 2 without the exchange test.
bool HasBlackFigureMoveSurvivingWhiteAnswer(int square, bool capturesOnly);
bool HasBlackFigureMoveSurvivingWhiteAnswer2(int square, bool capturesOnly);
bool HasBlackFigureMoveSurvivingWhiteAnswer3(int square, bool capturesOnly);
// As the first, but a figure White wins still survives while every White
// move afterwards frees the black king.
bool HasBlackFigureSurvivingMove(int square, bool capturesOnly);
// As the first without captures only, a moved pawn never counting as lost.
bool HasBlackFigureSurvivingMove2(int square);
// White to move: every legal White move leaves the black king a flight and
// a move out of the mate in one, or loses the figure that moved.
bool DoesEveryWhiteMoveFreeBlackKing();
// After a White move: nonzero when Black wins the figure that moved (the
// argument is not used).
uint8_t EvaluateLastWhiteMoveLoss(int mode);
// The black figure on (file, rank) has room: the king a flight, a pawn a
// push or capture its pin allows, a knight a move, a line figure a first
// step free of black figures with a second square beyond (another first
// step, or a step on); the queen is judged by its first free neighbour alone.
bool HasBlackFigureRoomToMove(int file, int rank);
bool HasBlackRookRoomToMove(int file, int rank) const;
bool HasBlackBishopRoomToMove(int file, int rank) const;
bool HasBlackQueenRoomToMove(int file, int rank) const;
bool HasBlackRookSecondSquare(int file, int rank, int firstFile, int firstRank) const;
bool HasBlackBishopSecondSquare(int file, int rank, int firstFile, int firstRank) const;
bool HasBlackQueenSecondSquare(int file, int rank, int firstFile, int firstRank) const;
// After a White pass when White is to move: the black figures with a
// surviving move (pawns by captures); after a pass out of check the checker
// and every figure with a legal move.
uint8_t CountSafelyMovableBlackFigures();
// After a Black pass when Black is to move (0 while Black is in check): the
// white figures other than pawns with a move that neither gives the black
// king a first flight nor leaves the figure en prise; their squares listed.
uint8_t CountWhiteFiguresWithUsefulMove(TSquareList64* pSquares);

// White's mobility after a Black pass (white_mobility.cpp). Black to move:
// Black passes first; the counts asked with Black in check answer 0 (no pass
// is possible) except CountMobileWhiteFigures, whose pass sees the checker.
// A pass out of check counts the white checker. Squares are listed once.

// The white figures with a legal move; under SH_DONTLETFIGUREUNBLOCK not one
// under a black pawn a listed figure touches, nor one whose only move goes
// onto a listed figure that cannot move while Black guards the square.
uint8_t CountMobileWhiteFigures();
// The white figures with a kept move: not refused, no first flight for the
// black king, the figure not en prise, a moved pawn not won, and no pawn
// parked under a held black pawn; the same exceptions under
// SH_DONTLETFIGUREUNBLOCK.
uint8_t CountWhiteFiguresWithSafeMoveAfterBlackPass(TSquareList64* pSquares);
// The same for figures other than pawns, without the pawn and listed-figure
// rules; White in check: judged after the king's first accepted step (its
// new square listed as its old one); no legal king step: 0.
uint8_t CountWhiteFiguresWithSafeMove(TSquareList64* pSquares);
// White's legal checks after which Black cannot take on the target; a single
// king step only when it uncovers the check.
uint8_t CountSafeWhiteChecks();
// White to move: the fewest safely movable black figures after a quiet legal
// White move (no check, no stalemate); the black officer count plus 1 when
// there is none.
uint8_t FindLeastBlackMobilityAfterQuietWhiteMove();
// Black keeps a safe figure move now (unless White is in check) and after
// every legal white king move (Black to move: after a pass; in check false).
bool DoesEveryWhiteKingMoveLeaveBlackSafeMove();
// A black bishop stands diagonally next to (file, rank).
bool IsSquareNextToBlackBishop(int file, int rank) const;

// The black king's surroundings (king_surroundings.cpp).

// White's hold on the squares around the black king: safe white checks, plus
// for each square two steps away its white attackers less its black ones
// (not the king), and for each square beside it 2 per white attacker (1
// pinned or behind another, 3 an unmarked queen; 1 more on a black figure
// attacked twice) less 2 per black defender (1 pinned or behind another).
int16_t ScoreWhitePressureOnBlackKingZone();
// Keeps, in order, the moves that take a black bishop, rook, queen or knight
// standing where it works on the black king's zone; the new count.
uint8_t RemoveMovesNotTakingOfficerNearBlackKing(TMove* pMoves, uint8_t count);
// The squares next to the square: 8, 5 on an edge, 3 in a corner.
static uint8_t CountSquareNeighbours(int square);
// Black figures beside the black king: none in a corner, fewer than 2 on an
// edge, fewer than 4 elsewhere / every neighbour square.
bool HasFewBlackFiguresAroundBlackKing() const;
bool IsBlackKingWalledInByOwnFigures() const;
// No black officer can move, only pawns guard the black king's square, and
// no black pawn an officer defends can move.
bool AreBlackOfficersFrozen();
bool HasMobileOfficerDefendedBlackPawn() const;
// The white officers pawn walls shut in (bishop, rook, queen, knight by
// their own tests), listed when a list is given; their number.
uint8_t CollectWhiteFiguresShutInByPawns(TSquareList64* pSquares);

// Black rook escapes (rook_escapes.cpp), asked by the heuristic selection
// with its sets (see the file): the rook on (file, rank) has no escape one
// step away (1) / reaches safely only squares of one rank and one file, at
// most two per line (1). A target is safe for the rook when White's cheapest
// plain attacker outside the ignore set is no pawn that wins it, Black
// defends it besides the rook, and White then has no quick mate; a line
// square the same with the pinned attackers that take along their pin, the
// guard set receiving the white pawn or undefended-square attacker.
bool IsBlackRookWithoutEscape(int file, int rank, TSquareSet& area, const TSquareSet& ignored, TSquareSet& guards,
                              const TSquareList64& ignoredDefenders);
bool IsBlackRookConfinedToOneRankAndFile(int file, int rank, TSquareSet& area, const TSquareSet& ignored);
// From (file, rank) along its rank and file: a white rook or queen, or a safe
// square beyond the rook's neighbours (the guard set then as it was).
bool DoesLineOfferBlackRookEscape(int file, int rank, int rookFile, int rookRank, TSquareSet& guards);
bool CanBlackRookStepToSquareSafely(int file, int rank, int rookFile, int rookRank, const TSquareSet& ignored);
bool IsLineSquareSafeForBlackRook(int file, int rank, int rookFile, int rookRank, TSquareSet& guards);
// The cheapest entry of a white attacker list, x-rays skipped, a pinned one
// only toward a given target (negative: none) it takes along its pin line;
// the first among equals; NO_SQUARE when none.
TSquare SelectLeastValuableWhiteAttacker(int count, const uint8_t* pAttackers, int target) const;
// The target shares a line with the square, whose figure sees its own king
// along a line, with the squares to both empty.
bool IsFigureLinedUpWithOwnKingAndTarget(int square, int target) const;

// Check chains against single defences (check_chains.cpp), White to move:
// White checks, every reply but one is mated at once, and the one is met by
// the next check. Checks Black answers by taking the checker are not tried.
// The entries search min(plies left, 7) plies (false with one ply); the
// steps first ask a mate in one, then min(plies left, bound) plies.
bool HasForcedMateWithSingleDefences();
bool HasForcedMateWithSingleDefencesInPlies(uint16_t bound);
// Black to move: its one good reply (after it White has no mate in one, nor
// within three plies with 2 or 3 plies left, nor within five with more; the
// strict form also no forced mate against single defences). A reply the
// move maker judges hopeless for White ends the search without a verdict.
TSingleGoodReply FindSingleBlackGoodReply(TMove& reply);
TSingleGoodReply FindSingleBlackGoodReplyStrict(TMove& reply);
// The deep form: after the reply also no mate by the shortcut search below
// seven plies, the five-ply test asked with five plies left.
TSingleGoodReply FindSingleBlackGoodReplyDeep(TMove& reply);
// Black has exactly one reply after which White has no quick mate and cannot
// win the figure that replied.
bool HasSingleBlackGoodReply(TMove& reply);
bool HasWhiteMateByChecksWithSingleReplies();
bool HasForcedMateWithSingleEscapesInPlies(uint16_t bound);
// The same chain over every check, those Black can answer by taking the
// checker included: a mate in one, else min(plies left, limit) plies; the
// entry searches min(plies left, 5) plies without asking the mate in one.
bool HasWhiteMateByCheckChain(uint16_t limit);
bool HasWhiteMateByCheckChainWithinFivePlies();
// The chain of safe checks that also tries a check Black could take back
// when it captures, White keeps a queen besides the checker and the black
// king has at most one flight; the taking reply is then followed too. The
// entry searches min(plies left, 7) plies without asking the mate in one.
bool HasWhiteMateBySafeOrCapturingChecks(uint16_t limit);
bool HasWhiteMateBySafeOrCapturingChecksWithinSevenPlies();
// White mates by quiet moves that leave the black king no flight and the
// black rooks and queens no move and threaten mate in one, Black having at
// most one defence (onto an empty square) each time. After such a White
// move, Black to move: the move qualifies.
bool HasWhiteMateByQuietThreats();
// Black to move, before the move: the move (from and to are read) was
// Black's only choice. Other king steps, pawn moves, knight jumps and
// captures by line figures are choices; quiet line moves and double steps
// are not. False while Black is in check.
bool WasBlackMoveForced(const TMove& move);
// The white figures other than the king, pinned ones left out, that attack a
// square next to the black king; each counted once.
uint8_t CountWhiteFiguresCoveringBlackKingZone() const;
// White without pawns: the position with the black pawns far from the black
// king (and off White's lines onto it) lifted is known to the global
// register as no mate, or as a mate longer than the plies left plus 2. Lifts
// pawns in place: callers save and restore the position.
bool IsReducedPositionNoMateInGlobalRegister();
// White has a battery against the square: a rook, bishop or queen behind one
// white figure on a line to it, the front figure free to step off the line
// (the king too). In check: the king in front stepping off, or a figure
// taking the checker from in front of a line piece. The safe form wants the
// rear figure safe from Black's next move, or the front figure's move taking
// or blocking the rear figure's single attacker.
bool HasWhiteBatteryAgainstSquare(int square);
bool HasWhiteSafeBatteryAgainstSquare(int square);
// White to move, more than one ply left: a check after which every evasion
// the move maker plays is met by a mate in one (or Black is mated), or a
// quiet move that threatens mate in one after a pass and whose figure Black
// cannot take. Optimistic for quiet moves: other defences are not looked at.
bool HasWhiteQuickMateInTwo();
// The screening's short mate tests, White to move, false with one ply left:
// a mate in one or the quick mate in two above; and the weaker form in which
// a quiet move counts as soon as it threatens mate in one after a pass,
// whether or not Black can take the moved figure.
bool HasWhiteMateInTwo();
bool HasWhiteMateInTwoOrMateThreat();
// White's checks that Black cannot simply answer by taking the checker (for
// a discovered check: the moved figure does not stand unguarded beside the
// black king); a white king step counts only when it uncovers a line piece's
// check. With Black to move they are counted after a black pass (none while
// Black is in check). The first writes the kept moves of the given list
// (White's legal checks, which the screening keeps) to pOut; the second
// counts them among White's checking moves.
uint8_t FindWhiteKingDiscoveredCheckInPresetList(const TMove* pList, uint8_t count, TMove* pOut);
uint8_t FindWhiteKingDiscoveredCheckMove();
// Of the defence screening's capture group, built with the exchange tests
// (chess/pending.cpp meanwhile): White wins the black figure that has just
// moved.
bool CanWhiteWinLastMovedFigure();
// The white figure on the square bears on the black king's zone: a knight
// within three steps and five lines, a line reaching a square next to the
// king before any figure stops it (figure_geometry.cpp).
bool DoesWhiteFigureReachBlackKingZone(int square) const;
// Black to move, helpless: every legal black move (the pass included) is a
// king move allowing a mate in one or a rook or queen move onto a square
// White takes safely (the first test), or a rook or queen move onto a square
// no other black figure guards and, beside its own king, White hits twice
// (the second). No legal move: true.
bool DoesEveryBlackMoveLoseHeavyFigureOrAllowMate();
bool DoesEveryBlackMoveLeaveHeavyFigureUnguarded();

// Board tests of the quicker-mate probe's endgame patterns and of the
// queen-pin quick test.

// The queen promotions of the white pawn on the seventh rank that its pins
// and a check allow: the push (in single check only onto the checking line),
// then the captures toward the a-file and the h-file (in check only of the
// checker), into list (room for 3); their number.
uint8_t GenerateWhitePawnQueenPromotions(TMove* list, int pawn) const;
// The white move, played on a copy, is met after every legal black reply by
// a mate within 13 plies (no reply: true only for checkmate).
bool DoesWhiteMoveForceMateWithin13Plies(const TMove& move);
// The square between the kings when they face each other two squares apart
// on a file or rank, else 0.
uint8_t GetSquareBetweenKingsInOpposition() const;
// The smaller of the numbers of files and ranks among the squares the black
// king can reach; the same after the move played in place.
uint8_t CountLinesOfListedSquares();
uint8_t CountLinesOfListedSquaresAfterMove(const TMove& move);
// Kings at most three apart: a white king move that takes the opposition
// forces mate within 13 plies.
bool HasWhiteKingOppositionMoveForcingMate();
// Mobility after a White pass (mobility_counts.cpp). White to move: White
// passes (even in check) and the count is taken on the copy. A pass out of
// check counts the black checker, which could take the king.

// The position was reached by a pass while the passing side's king was in
// check (the recursive mobility tests pass even then): the parent's checker
// code, a square or CHECKER_DOUBLE; CHECKER_NONE otherwise.
uint8_t GetCheckerBeforePass() const;
// The black figures, king included, with a legal move (flag 0: pawn pushes
// do not count, captures and en passant do).
uint8_t CountMobileBlackFigures(bool bCountPawnPushes);
uint8_t CountBlackFiguresWithLegalMoveAfterWhitePass();
// The same as flag 0, each counted square added to the set (null: none).
uint8_t CollectBlackFiguresWithLegalMoveAfterWhitePass(TSquareSet* pSquares);
// 1 as soon as a black figure other than a pawn (other than the king) has a legal move.
uint8_t HasBlackNonPawnLegalMove();
uint8_t HasBlackNonKingLegalMove();
// The black bishops, rooks, queens and knights with a legal move, counted up
// to one / two; the last one found goes to the search data.
uint8_t FindMobileBlackOfficer();
uint8_t CountMobileBlackOfficersUpToTwo();
// Black figures with a safe move (pass out of check: with a legal move; the
// set receives the counted squares): other than the king by
// HasBlackFigureMoveSurvivingWhiteAnswer, 1 at the first; all figures by the
// second member of that family (pawns by captures) / by the third (all
// moves); officers by a legal move after which White has no mate in one,
// counted up to 127 / 1 at the first.
uint8_t HasBlackNonKingSafeMoveAfterWhitePass();
uint8_t CountBlackFiguresWithSafeMoveAfterWhitePass(TSquareSet* pSquares);
uint8_t CountBlackFiguresWithSafeMoveAfterWhitePass2(TSquareSet* pSquares);
uint8_t CountBlackOfficersWithSafeMoveAfterWhitePass();
uint8_t HasBlackOfficerWithSafeMoveAfterWhitePass();
// The black officers with a safe move: one the move maker refuses as
// holding, or after which White neither mates in one, nor forces a safe
// promotion, nor wins the officer; the first officer whose moves all lose it
// (or hold by refusal) is excused, later ones count. Up to 127.
uint8_t CountBlackOfficersWithSafeMove();
// Free black figures: a move the move maker refuses as holding, or one after
// which White has no mate in one. Every figure, each free square added to
// the set (uncapped); figures but pawns, up to two / up to 127.
uint8_t CollectFreeBlackFigures(TSquareSet& squares);
uint8_t CountFreeBlackFiguresUpToTwo();
uint8_t CountFreeBlackFigures();
// 1 at the first black officer with a move that holds, or after which the
// short mate search finds no mate in the plies left.
uint8_t HasBlackOfficerEscapingQuickMate();
// With one losing figure excused as above: the black figures but pawns with
// a move after which White neither mates in one nor wins the figure, up to
// three; 1 at the first black officer with a move White cannot win it after.
uint8_t CountSafelyFreeBlackFiguresUpToThree();
uint8_t HasBlackOfficerSafeMove();
// The moves of the black figure on the square that hold, or after which
// White neither wins it, nor takes the lone queen, nor mates in one. White
// to move: after a pass; in check, 1 when every legal evasion leaves the
// figure standing with such a move, else 0.
uint8_t CountSafeMovesOfBlackFigure(int square);
uint8_t CountSafeMovesOfBlackFigureBlackToMove(int square);
// Black to move: a reply that holds, that is one the move maker refuses,
// one the pattern evaluator judges free of mate, or one after which White's
// quick mate search by deepening (2 plies up to depthLimit) finds no mate; a
// reply met by a mate in one never holds. The replies are the check evasions
// in check, else every figure move and the pass while Black may pass. White's
// search runs without SH_FINDFORCEDMATE.
bool HasBlackReplyAvoidingQuickMate(uint16_t depthLimit);
// The first black pawn on ranks 2 to 4 that can push, or take a white pawn,
// without exposing its king onto a square White does not guard; 255 when none.
uint8_t FindMobileBlackPawnOnLowerRanks();
// White's checks, moves that keep a mate threat (the narrower mate in one
// after a pass where Black could take back or many black figures remain),
// and, with more than two plies left after the move, quiet moves that pass
// the material gate, into list (room for 256); their number.
uint8_t ListWhiteMovesKeepingMateThreat(TMove* list);
// White's captures onto the square (a pawn promoting to a queen) not among
// the first count moves of the list, after which White threatens mate and
// Black cannot take back an officer that took, appended; the new count.
uint8_t AppendWhiteCapturesOnSquareThreateningMate(int target, uint8_t count, TMove* list);
// The white bishop on the square is shut in by pawns.
bool TestLinesAroundSquare(int square);
// A bishop cannot pass the square: a white pawn blocked by a black figure
// with nothing to take, or a square a black pawn is free to take on.
bool IsSquareClosedForBishop(int file, int rank) const;
// Fills the queen-pin record of the search data for the queen on the square
// (on a diagonal of the black king): the king's reflection through the queen
// when a black rook stands pinned between them, the box corners on the
// king's file and rank that the queen holds without giving the king a
// flight, the queen's own square, and the rook with its squares on the
// king's file and rank; NO_SQUARE for each one missing.
void ComputeQueenPinRecord(int queenSquare);
// With the white queen moved to the square for the question: some square
// beside the black king holds no black figure and is not attacked by White.
bool HasBlackKingFlightSquareWithWhiteQueenOn(int square);

// Captures onto a square: attack questions with a square emptied, the white
// moves and captures that end on one square, interposers, safe captures and
// exchanges, and the in-place probes that ask about captures. Squares emptied
// and figures lifted for a question are put back before returning; move
// lists onto one square hold at most MAX_WHITE_MOVES_ONTO_SQUARE moves, square
// lists of capturers at most MAX_SAFE_CAPTURERS squares.

// Attack questions with one square emptied: the squares alone change, so
// counts, lists, king fields and checker codes still name its figure, while
// every line through it counts as open.
bool IsSquareAttackedByBlackWithSquareEmptied(int file, int rank, int emptied);
bool IsSquareAttackedByBlackExceptKingWithSquareEmptied(int file, int rank, int emptied);
bool IsSquareAttackedByWhiteExceptKingWithSquareEmptied(int file, int rank, int emptied);
template <TAttackerKing K, TAttackerPins P, TAttackerXRay X>
uint8_t ListBlackAttackersOfSquareWithSquareEmptied(int file, int rank, uint8_t* pAttackers, int emptied);
// Black's pawns hold the centre: unpinned black pawns cover all of d5, e5,
// e4 and d4, or three of them and at least two of c4, c5, f4 and f5.
bool DoBlackPawnsControlCentre() const;

// White's moves and captures onto one square, in fixed orders (the search
// tries them first to last).

// White's captures onto a square holding a black figure (or the black pawn
// that has just made its double step, taken en passant). PieceLists and
// RayScan make no pin or check test and give the same moves, through the
// figure lists or along the rays: pawns (promotions queen, knight, rook,
// bishop), en passant, knights, line figures, the king last when next to the
// square. AttackerList: the unpinned attackers, a legal en passant, the king
// last when next to the square. Legal: legal captures only (promotions queen,
// rook, bishop, knight); in check only captures of the checker or the king's;
// the king last, onto an unguarded square.
template <TCaptureSource S>
uint8_t GenerateWhiteCapturesOnSquare(TMove* pMoves, int target);
// Every legal white move onto a square holding no white figure: captures,
// interpositions, pushes and double steps, en passant (promotions queen,
// rook, bishop, knight). The pseudo-legal form tests no pin and not the
// king's step.
uint8_t GenerateLegalWhiteMovesToSquare(int target, TMove* pMoves);
uint8_t GeneratePseudoLegalWhiteMovesToSquare(int target, TMove* pMoves);
// The captures of one white figure, unchecked. A pawn while the white king is
// in check gives only its captures of the checker; otherwise its captures
// (promotions queen, rook, bishop, knight) and en passant. Line captures by
// direction: rook up, down, right, left; bishop up-right, up-left,
// down-right, down-left. A queen gives its rook captures first.
uint8_t GenerateWhitePawnCaptures(int file, int rank, TMove* pMoves) const;
uint8_t GenerateWhiteRookLineCaptures(int square, TMove* pMoves) const;
uint8_t GenerateWhiteBishopLineCaptures(int square, TMove* pMoves) const;
uint8_t GenerateWhiteKnightCaptures(int file, int rank, TMove* pMoves) const;
uint8_t GenerateWhiteFigureCaptures(int square, TMove* pMoves) const;
// With the white king in single check: the legal captures of the checker by
// the white pawn on (file, rank), en passant of a checking pawn included.
uint8_t ListWhitePawnCapturesOfChecker(int file, int rank, TMove* pMoves) const;
// The white captures onto the square that give check: by the king (when the
// square is unguarded with the king lifted) and the unpinned attackers, a pawn
// promoting to a rook or bishop only when the queen checks as well. In check
// from elsewhere only a king capture that uncovers a check.
uint8_t ListWhiteCheckingCapturesOnSquare(int square, TMove* pMoves);
// A white figure other than the king that can legally move onto the empty
// square; its file and rank into the first two bytes.
bool FindWhiteInterposerForSquare(int file, int rank, uint8_t* pFigure) const;
// White in single check from a line figure that is not next to the king: a
// white figure can step between. False when White is not in check.
bool CanWhiteInterposeAgainstCheck() const;
// White in check: the check can be met other than by a king step, by taking
// the checker (the king beside it always counts, whether or not the square
// is guarded) or by stepping between. Never in double check.
bool CanWhiteParryCheckByCaptureOrBlock() const;

// Safe captures and exchanges. White can take on a square when the king may
// (next to it, the square unguarded with the king lifted), when an unpinned
// figure attacks it, or en passant; while White is in check from elsewhere
// only the king may.

// The same with two figures lifted (counts and lists kept) and no check in
// force for the question.
bool CanWhiteTakeOnSquareWithTwoFiguresLifted(int file, int rank, int first, int second);
// The value of the most valuable black figure White can take at once: in
// check the undefended figures the king can take or the checker; otherwise
// black officers only.
uint8_t GetBestWhiteCaptureValue();
// CanWhiteCaptureOnSquareSafely counting only captures that give check (the
// king's when it uncovers one).
bool CanWhiteCaptureOnSquareSafelyByMoves(int file, int rank);
// The first safe capturer of the square (attackers, the king, en passant) into
// the first byte; every safe capturer, in that order, and their number.
bool FindWhiteSafeCaptureOnSquare(int file, int rank, uint8_t* pSquares);
uint8_t ListWhiteSafeCapturersOfSquare(int file, int rank, uint8_t* pSquares);
// Under SH_SWEEPINGWHITEROOK only rooks count as white attackers: keeps the
// entries of the list that name a white rook, in order.
void KeepWhiteRookSquares(uint8_t* pSquares, uint8_t& count) const;
// The white figure that wins the figure on the square by taking it (cheaper,
// or the square undefended and not retaken by the black king); the excluded
// square does not capture. NO_SQUARE when none.
TSquare FindWhiteCapturerWinningFigureOn(int file, int rank, int excluded);
// The white figure on the square can legally take a black figure of its own
// class (pawn, minor figure, rook, queen).
bool CanFigureCaptureBlackFigureOfSameClass(int square) const;
// Black can take a white officer (other than the one on the square).
bool CanBlackTakeWhiteOfficer();
bool CanBlackTakeWhiteOfficerExcept(int square);
// The first black figure (queens, rooks, bishops, knights, pawns) White can
// take safely by a checking capture, after a Black pass when Black is to
// move; NO_SQUARE when none or when Black is in check.
TSquare FindBlackOfficerWhiteCanCapture();
// A white bishop or queen (rook or queen) can take on the square and Black
// cannot take back.
bool CanWhiteBishopOrQueenTakeOnSquareFree(int file, int rank);
// The same without the recapture test: an unpinned white bishop or queen
// (rook or queen) attacks the square, in check only the checker's.
bool CanWhiteBishopOrQueenTakeOnSquare(int file, int rank);
bool CanWhiteRookOrQueenTakeOnSquare(int file, int rank);
bool CanWhiteRookOrQueenTakeOnSquareFree(int file, int rank);
// The most valuable undefended white figure next to the black king.
TValueAndSquare FindBestBlackKingCapture();
// White has one rook or one queen (not both) and a black figure other than
// the king can take it unpinned, while it gives no check and stands away
// from the black king.
bool CanBlackCaptureSingleWhiteRookOrQueen() const;

// In-place probes about captures: each saves the record, plays the move in
// place, asks its question and restores every byte.

// Black attacks (file, rank) after the move with the figure on `lifted` taken
// from the squares.
bool IsSquareAttackedByBlackAfterMoveWithFigureLifted(int file, int rank, const TMove& move, int lifted);
// White attacks every square of the set after the move (an empty set: true).
bool AreSquaresAttackedByWhiteAfterMove(const TSquareSet& squares, const TMove& move);
// White wins the figure on (file, rank) by an exchange after the move (the
// square form promotes to a queen), after two moves.
bool CanWhiteWinOnSquareAfterMove(int file, int rank, int from, int to);
bool CanWhiteWinOnSquareAfterMoveOf(int file, int rank, const TMove& move);
bool CanWhiteWinOnSquareAfterTwoMoves(int file, int rank, const TMove& first, const TMove& second);
// White's legal moves after which a white figure attacks the square unpinned.
uint8_t ListWhiteMovesAfterWhichSquareIsAttacked(TMove* pMoves, int square);
// Black's unpinned attackers of the eighth-rank square of the file after the move.
uint8_t ListBlackAttackersOfEighthRankSquareAfterMove(int file, const TMove& move, uint8_t* pAttackers);
// Black can take the figure on the square after the move (the ByRef form also
// with the king); both recompute the black king's checker first.
bool CanBlackTakeFigureAfterMove(int square, const TMove& move);
bool CanBlackCaptureOnSquareAfterMoveByRef(int square, const TMove& move);
// White attacks the square after the move with the figure on `removed` taken
// off the board (counted and listed no more).
bool IsSquareAttackedByWhiteAfterMoveAndRemoval(int square, const TMove& move, int removed);

// Line and figure geometry.

// The white line figure on the square pins a black figure to the black king,
// or stands behind a white figure towards it (a battery).
bool IsWhiteSliderBehindOneFigureOnBlackKingLine(int square) const;
// The black figure on (file, rank) cannot step: its own figures surround it
// (kings and empty squares: true).
bool IsBlackFigureHemmedIn(int file, int rank) const;
// The squares the figure on the square attacks, honouring pins to its own king.
void CollectSquaresCoveredByFigure(int square, TSquareList64& squares) const;
// The white figure on (file, rank) attacks the black king's square or a
// square next to it.
bool DoesWhiteFigureReachBlackKingZone2(int file, int rank) const;

// Safe checks: checks after which the defender cannot take the figure that
// moved. White's moves are tried in the ply slot of m_nMoves, Black's in
// place. With Black to move the white questions are asked after a Black pass
// (no repetition test then); asked while Black is in check they answer no.

// A square argument with bit 7 set (NO_SQUARE included) names every figure of the side.
static constexpr int ALL_FIGURES = 0x80;

// Black can take on the square at once, without playing the capture: the
// king where White does not guard the square once the king has left, or an
// unpinned figure; in check from elsewhere only the king.
bool CanBlackTakeOnSquare(int file, int rank) const;

// The side to move can take on the square with a legal move: the king next to
// it and the square unguarded with the king lifted, a figure free to move
// there (a double check or a check from elsewhere leaves only the king; White
// also counts a square between its king and a single checker, where a move
// blocks the check), or en passant of the pawn that has just made its double
// step. The in-place probe's capture tests.
bool CanWhiteTakeOnSquare(int square);
// The defence screening asks Black's capture with a white pawn guard first:
// a square an unpinned white pawn guards is no capture worth making there.
enum class TWhitePawnGuard : uint8_t { Ignored, Refuses };
bool CanBlackTakeOnSquare(int square, TWhitePawnGuard guard = TWhitePawnGuard::Ignored);
// The white figure on the square has a checking move after which Black
// cannot take it; the Entry form skips checks that repeat an earlier position
// of the line (within the plies of the search root); the list form writes
// every such check (room for MAX_FIGURE_CHECKS) and returns their number.
bool HasWhiteFigureSafeCheck(int square);
bool HasWhiteFigureSafeCheckEntry(int square);
uint8_t ListWhiteFigureSafeChecks(int square, TMove* pSafe);
// The defence screening's form of the list: with White to move the checks
// that repeat a position of the line are left out; with Black to move the
// checks after a Black pass (none while Black is in check). A square without
// a white figure, NO_SQUARE included, lists nothing.
uint8_t ListSafeMovesOfWhiteFigure(int square, TMove* pSafe);
// A legal check of the figure on the square after which Black cannot legally
// take on its target; with Black to move after a Black pass (false while
// Black is in check). The KeepBoard form gives the record back as it was:
// the caller's own child may stand in the slot the Black pass overwrites.
bool TestWhiteFigureMovesAgainstBlackAttacks(uint8_t square, uint8_t flag);
bool TestWhiteFigureMovesAgainstBlackAttacksKeepBoard(uint8_t square, TChessboard& kept);
// White to move: a legal check of the figure on the square that is safe as
// above. Black to move: after a Black pass, any legal check of that figure
// (no, without a question, while Black is in check).
bool HasWhiteFigureSafeCheckOrCheckThreat(int square);
// A legal move of the white figure on the square gives check.
bool HasWhiteFigureCheckingMove(int square);
// The same over all of White's checking moves.
bool HasWhiteSafeCheck();
bool HasWhiteSafeCheckEntry();
// White's safe checks in the order of GenerateWhiteCheckingMoves (room for
// MAX_SIDE_MOVES); with Skipped those that repeat a position are left out.
enum class TRepeatedChecks : uint8_t { Listed, Skipped };
uint8_t ListWhiteSafeChecks(TMove* pSafe, TRepeatedChecks repeated = TRepeatedChecks::Listed);
uint8_t ListWhiteSafeChecksWithoutRepetition(TMove* pSafe);
// White's legal checks, each probed in place: a safe one (no repetition test,
// and a double step is never taken en passant here).
bool HasWhiteSafeLegalCheck();
// Black's checking moves against the white king, pseudo-legal: every black
// figure's direct checks then its discovered ones (a move that is both is
// written twice), castling when the rook checks; while Black is in check its
// check evasions that check. Room for MAX_SIDE_MOVES.
uint8_t GenerateBlackCheckingMoves(TMove* pMoves);
// A legal check of the black figure on the square (ALL_FIGURES: of Black)
// after which White cannot take the checker (in double check the moved
// figure), en passant aside; the number of such checks. Both answer yes at
// once when White is to move in check.
bool HasBlackFigureSafeCheck(int square);
uint8_t CountBlackSafeChecks();
// The first legal checking move of the figure on the square, of either
// colour, after which the other side cannot take it on its new square; from,
// to and promotion 0 when there is none.
void FindSafeCheckingMoveOfFigure(TMove& found, int square);

// Safe moves: a legal move of the figure after which the opponent cannot take
// it on its new square (a move into a position White cannot win counts for
// Black). With the other side to move, asked after its pass; no pass out of
// check, so then no. A white king's single step counts for the side (ALL_FIGURES)
// only when it uncovers a check.
bool HasWhiteFigureSafeMove(int square);
// The black-to-move node's form of the same question.
bool HasWhiteFigureSafeMoveEntry(int square);
bool HasWhiteSafeMove();
bool HasBlackFigureSafeMove(int square);

// White's checking chances around the black king.

// A legal check of the white figure on the square onto a square next to the
// black king that another white figure guards and no black figure but the
// king attacks; the same for some white queen.
bool HasWhiteFigureSafeContactCheck(int square);
bool HasWhiteQueenSafeContactCheck();
// A black figure (not the king) a white queen can take, not pinned, without
// Black taking back; NO_SQUARE when none or without a white queen. The first
// two ask the listed queen, respectively every queen on the board.
TSquare FindSafeWhiteQueenCaptureNearBlackKing();
TSquare FindSafeWhiteQueenCaptureNearBlackKingByScan();
TSquare FindWhiteQueenWinOfBlackFigure();
// Some white queen has a safe move (Black to move: not the checking queen,
// none in double check).
bool HasWhiteQueenSafeMove();
// The white queen on the square can step next to the black king, or take the
// black figure that checks the white king from there, onto a square no black
// figure but the king attacks and another white figure guards.
bool TestBlackKingSquaresBehindFigure(int queen);
// A white pawn can check the black king at once by a push, a double step or a
// capture its pin allows (en passant not included).
bool CanWhitePawnCheckBlackKing() const;
// White checks only, Black answers only by taking the checker or the moved
// figure: true when Black is not mated by checks within the plies (at least
// 1; with one ply left White to move, when White has no safe check).
bool CanBlackSurviveWhiteChecksForPlies(uint8_t plies);
// After the move played in place, Black has a safe move.
bool HasBlackSafeMoveAfterMove(TMove move);
// White has a safe check, or a safe move among the selected ones.
bool HasWhiteSafeCheckOrSafeSelectedMove();
bool HasSafeWhiteMoveAmongSelected();

// Captures after a move played in place. The move is played on the record
// itself (PlayMoveInPlace) and the record copied back whole before the answer
// is returned. A side may take on a square with its king (next to the square,
// which the other side does not attack once the king is lifted), an unpinned
// figure, or en passant of a pawn that has just made its double step; in
// check from another square only the king may take, except that White may
// also take or step onto a square between its king and a single checker.

// Black can take on the square after the move; en passant only while
// m_nMoves is even (the record's own side to move is read, not the mover's).
bool CanBlackCaptureOnSquareAfterMove(int square, TMove move);
// White can take on the square after the move; en passant only with a parent
// position and m_nMoves odd.
bool CanWhiteCaptureOnSquareAfterMove(int square, const TMove& move);
// No move played: with the figure on lifted taken off (counts kept), Black can
// take on (file, rank). Checker codes and the last move are not recomputed; a
// lifted white rook, bishop or knight first of two in its list comes back second.
bool CanBlackCaptureOnSquareAfterLiftingFigure(int file, int rank, int lifted);
// The lifted-figure test on the record after the move.
bool CanBlackCaptureOnSquareAfterMoveWithFigureLifted(int file, int rank, TMove move, int lifted);
// FindBlackAttackerOfSquare<King, MarkPinned> after the move.
bool FindBlackAttackerOfSquareAfterMove(int file, int rank, uint8_t& attacker, const TMove& move);
// IsSquareAttackedByBlackExceptKing after the move (can a discovered checker be taken?).
bool IsSquareAttackedByBlackExceptKingAfterMove(int file, int rank, const TMove& move);

// Checks given by a move not yet played. Exact for every legal move: a direct
// check from the target square (lines looked at with the from square empty),
// a line opened behind the from square, castling by the rook's new square,
// and en passant by the lines both pawns leave.

bool DoesWhiteMoveGiveCheck(const TMove& move);
bool DoesBlackMoveGiveCheck(const TMove& move);
bool DoesWhiteEnPassantGiveCheck(const TMove& move);
bool DoesBlackEnPassantGiveCheck(const TMove& move);
// The promoted figure (a queen for kind 0) checks from the target square, or
// the pawn opens a line behind it.
bool DoesWhitePromotionGiveCheck(const TMove& move) const;
bool DoesBlackPromotionGiveCheck(const TMove& move) const;
// A white line figure behind the from square checks once the move is made
// (the target off that line); castling never; en passant by the lines both
// pawns leave.
bool DoesWhiteMoveDiscoverCheck(const TMove& move);
// The square holds a black figure checking the white king along a line with a
// white rook, bishop or queen behind the king: the white king's steps off that
// line onto squares without white figures that Black does not attack (king
// lifted), file step outer; their number, 0 without such a figure.
uint8_t ListWhiteKingStepsUnmaskingLine(int file, int rank, TMove* pMoves);
// The white figure on the square can take part in a check on White's next
// move: a legal move of its own that checks (tried on the next ply slot), or,
// as a line figure aimed at the black king, being uncovered by the single
// white figure in between. Black to move: after a Black pass; false while
// Black is in check (no pass is possible).
bool CanWhiteFigureGiveCheck(int square);

// Checking moves of the side to move, found without a move list: the common
// checks first, the first legal one answers. With the asking side in check
// the question goes to its checking evasions.

bool HasBlackCheckingMove();
bool HasWhiteCheckingMove();
// A black bishop, rook, queen or knight has a checking move that its pins
// allow (also while Black is in check: the check is not looked at).
bool HasBlackOfficerCheckingMove();
// The queen on the square has a checking move that its pins allow.
bool HasWhiteQueenCheckingMove(int square) const;
bool HasBlackQueenCheckingMove(int square) const;
// The en-passant capture of the pawn on (file, rank) after the last move's
// double step opens a line onto the other king.
bool DoesBlackEnPassantUncoverCheck(int file, int rank);
bool DoesWhiteEnPassantUncoverCheck(int file, int rank);
// With the square emptied for the question (the figure put back): the move
// from the first square to the second breaks a pin to the side's own king.
bool WouldBlackMoveExposeKingWithSquareEmptied(int fromFile, int fromRank, int toFile, int toRank, int emptied);
bool WouldWhiteMoveExposeKingWithSquareEmptied(int fromFile, int fromRank, int toFile, int toRank, int emptied);
// The side is in check: a legal reply (capture of the checker, en passant,
// interposition, king move) also checks the other king.
bool HasBlackCheckingEvasion();
bool HasWhiteCheckingEvasion();

// Moves onto and off lines.

// The figures of the side other than the king that can legally move onto the
// empty square, as (file, rank) byte pairs in the order of the reachers
// (pawns, knights, diagonals, ranks and files); their number. The caller
// gives room for 24 pairs.
uint8_t ListBlackFiguresMovableOntoSquare(int file, int rank, uint8_t* pSquares) const;
uint8_t ListWhiteFiguresMovableOntoSquare(int file, int rank, uint8_t* pSquares) const;
// The figure on (file, rank) has a legal move that does not run along the
// direction (fileStep, rankStep) or its opposite: a king step off the line
// onto a square the other side does not attack (king lifted), a pawn's push
// (not for a vertical direction) or capture, one step of a line figure, any
// knight jump; pins respected. The list writes every such move (whole rays).
bool CanBlackFigureMoveOffLine(int file, int rank, int fileStep, int rankStep);
// The black figure has a move off the line after which White cannot capture on the square.
bool HasBlackFigureSafeMoveOffLine(int file, int rank, int fileStep, int rankStep, int square);
bool CanWhiteFigureMoveOffLine(int file, int rank, int fileStep, int rankStep);
uint8_t ListBlackFigureMovesOffLine(int file, int rank, int fileStep, int rankStep, TMove* pMoves);
bool CanWhiteKnightMove(int file, int rank) const;
// The white figure on the square has a legal move (king: a flight with the
// king lifted; pawn: a push or capture its pin allows; others by kind).
bool HasWhiteFigureLegalMove(int square);
// The black figure that the white line figure on the square pins to the black
// king (not a pawn, not a figure moving along that line); 0 when none.
TSquare FindBlackFigurePinnedByWhiteFigure(int square) const;
// The target has exactly one unpinned black attacker other than the king and
// the black king does not guard it too: 1 when the white figure on the square
// can take that attacker or step between it and the target, pins respected.
bool CanWhiteFigureParrySingleAttackerOfSquare(int figureSquare, int target);

// Open lines to the black king and pin-aware pawn tests.

// Vacating the square would open a line from a white line figure to the black
// king; what stands on the square is not looked at (false for the king's own).
bool IsSquareOnOpenLineFromWhiteSliderToBlackKing(int square) const { return IsSquarePinnedToBlackKing(square); }
// The white pawn that can take on (file, rank) as far as pins go: its square,
// 64 for two, NO_SQUARE for none (the target's content is not looked at).
TSquare FindUnpinnedWhitePawnAttackerOfSquare(int file, int rank) const;

// Figure moves without move lists: who can go where, found by looking out
// from the square or the figure, with the pin rule applied inline
// (IsFigurePinnedForMove). Figures lifted for a question are put back; a
// move list onto one square needs room for 25 moves.

// The white figure on the square has a move that does not simply lose it: a
// capture worth having, or a move onto a square where Black cannot take it at
// a profit (cheapest attacker against cheapest defender). In double check
// false; in check only taking the checker or interposing count.
bool CanWhiteFigureMoveWithoutLoss(int square);
bool CanWhiteFigureAnswerCheckWithoutLoss(int square);
// Black wins the white figure moved (not played) from the first square to the
// second: after a discovered check only by the king; otherwise by an attacker
// worth less than the figure, or one White cannot retake.
bool CanBlackWinMovedWhiteRook(int fromFile, int fromRank, int toFile, int toRank);
bool CanBlackWinMovedWhiteMinor(int fromFile, int fromRank, int toFile, int toRank);
bool CanBlackWinMovedWhitePawn(int fromFile, int fromRank, int toFile, int toRank);
// With both figures' squares emptied and no check in force: White can take on
// (file, rank) by the king, an unpinned figure, or en passant.
bool CanWhiteRecaptureOnSquare(int file, int rank, int whiteSquare, int blackSquare);

// The first white pawn move (capture from the a-side first, push, double step)
// onto the square that its pin allows; a queen promotion onto the eighth
// rank; the null move from a1 when none.
TMove FindWhitePawnMoveOntoSquare(int target) const;
// Every legal black move onto a square holding no black figure: knights,
// diagonals, ranks and files, pawns (a promoting capture four times, queen
// first; a push with promotion byte 0), en passant, the king last. In check
// from elsewhere only interpositions, the en-passant capture of a pawn that
// checks by its double step, and the king.
uint8_t GenerateLegalBlackMovesToSquare(int target, TMove* pMoves);
// The same order without pin tests, the king's step last.
uint8_t GenerateBlackMovesOntoSquare(int target, TMove* pMoves) const;
// The captures onto the square by unpinned figures other than the king (none
// in check from elsewhere); a promoting pawn capture is written as a knight.
uint8_t ListBlackCapturesOnSquare(int target, TMove* pMoves) const;
uint8_t ListWhiteCapturesOnSquare(int target, TMove* pMoves) const;

// A black figure of the kind can move onto (file, rank), pins respected.
bool CanBlackKnightMoveToSquare(int file, int rank) const;
bool CanBlackBishopMoveToSquare(int file, int rank) const;
bool CanBlackRookMoveToSquare(int file, int rank) const;
bool CanBlackQueenMoveToSquare(int file, int rank) const;
// The pawn move is legal and Black cannot win the pawn (or new figure) on its
// target; in check from elsewhere only an interposition against a checker
// that is pinned to its own king counts.
bool IsWhitePawnMoveLegalAndSafe(int fromFile, int fromRank, int toFile, int toRank);
bool IsBlackPawnCheckingPromotionSafe(int fromFile, int fromRank, int toFile, int toRank);
// The white promotion is safe and gives check, by the new queen or by the
// line the pawn opens; the second form leaves White's own check out.
bool IsWhitePromotionSafeCheck(int fromFile, int fromRank, int toFile, int toRank);
bool IsWhitePromotionSafeCheckIgnoringOwnCheck(int fromFile, int fromRank, int toFile, int toRank);
// A white knight, queen, rook or bishop that reaches the square over empty
// squares (no pin test); its file and rank.
bool FindWhiteFigureReachingSquare(int file, int rank, uint8_t& figureFile, uint8_t& figureRank) const;
// At most one figure stands between the two squares of one line, and it can
// get out of the way or be taken: White can clear the line in one move.
bool CanLineBeClearedForWhite(int fromFile, int fromRank, int toFile, int toRank) const;
// White rooks beside the black king's file or rank that hold its line and
// that Black cannot win.
uint8_t CountSafeWhiteRooksCuttingBlackKing() const;

// White's line pieces and winning captures.

// White wins the black figure on target by taking it with the figure on
// capturer: a cheaper capturer, or an undefended target away from the black
// king; in check from elsewhere only the king, on an unguarded square; under
// SH_SWEEPINGWHITEROOK only a rook.
bool CanWhiteWinBlackFigureAt(int target, int capturer);
// The white queens, rooks and bishops whose line through the empty square
// wins the first black figure (not a pawn) beyond it: pairs of (target,
// piece) into the two arrays (room for 8); their number. Callers read the
// pairs as a set: the order differs with and without valid figure lists.
uint8_t CollectWhiteLinePiecesReachingSquare(int square, TSquare* pTargets, TSquare* pPieces);
// The white figure on the square wins a black officer by taking it now.
bool CanWhiteFigureWinBlackOfficer(int square);
// The move checks by its promoted figure or by uncovering a line piece of its
// side (en passant: the lines both pawns leave); a direct check by an
// unpromoted figure is not asked.
bool DoesWhiteMoveCheckByPromotionOrDiscovery(const TMove& move);
bool DoesBlackMoveCheckByPromotionOrDiscovery(const TMove& move);
// The white line piece whose line onto the square the move uncovers; 255 when none.
TSquare FindWhiteLineUncoveredByMoveOn(const TMove& move, int square);
// The white figure of the move, once on its target, attacks the square (a
// pawn from the seventh rank as its promoted figure, a castling king by its
// rook, a plain king step not by itself), or the move uncovers a white line
// onto it (not for a queen).
bool DoesMovedWhiteFigureAttackSquare(const TMove& move, int square);
// The jumps of the black knight on (file, rank) that check the white king.
uint8_t ListBlackKnightChecks(int file, int rank, TMove* pMoves) const;

// Figure lists and move-list operations.

// The white rooks, then queens, on the file (rank): from the figure lists
// while they are valid (at most two rooks and one queen), else from the board.
uint8_t ListWhiteRooksAndQueensOnFile(int file, TSquare* pSquares) const;
uint8_t ListWhiteRooksAndQueensOnRank(int rank, TSquare* pSquares) const;
// One move of the white figure (not the king) that its pin allows: in check
// the capture of the checker or the interposition nearest the king; out of
// check a pawn's push or capture, or one step of a line figure or knight.
// The null move from a1 when none.
TMove FindFirstLegalMoveOfWhiteFigure(int square) const;
// The kept moves of the scored list all start from the first move's square,
// which holds no black pawn.
static bool AreAllKeptMovesOfOneFigure(const TChessboard& position, const TMove* pMoves, int count);
// Lowers the scores of the first figure's moves that box the white king in
// beside it near the edge (18, 9, 5 by the edge distance, else 4 beside it)
// and re-sorts a changed list by score, ties kept in order.
void LowerScoreOfMovesBesideWhiteKingNearEdge(TMove* pMoves, int count) const;

// Pawn walls. A blocked white pawn has a black figure in front and nothing
// to take; a square is closed to White when it holds such a pawn or a black
// pawn diagonally above may take on it (not for a square holding a black
// officer). FindFreeBlackPawnCaptureOnto gives that pawn (the left-hand one
// first; ranks 1 to 6 only), NO_SQUARE when none may take.
TSquare FindFreeBlackPawnCaptureOnto(int file, int rank) const;
bool IsBlockedWhitePawn(int file, int rank) const;
bool IsSquareClosedByPawns(int file, int rank) const;
// A black pawn (free to take) or bishop covers the square and no unpinned
// white pawn, bishop or knight attacks it.
bool IsSquareCoveredOnlyByBlack(int file, int rank) const;
// A white knight can jump onto the square: it attacks it and is not pinned
// to the white king.
bool CanWhiteKnightJumpTo(int file, int rank) const;
// The white bishop or rook on the square cannot get out past blocked pawns
// and squares the black pawns hold.
bool IsWhiteBishopWalledIn(int square) const;
bool IsWhiteRookWalledIn(int square) const;
// The white rook, queen or knight on the square is sealed in by pawn walls.
bool IsSquareSealedByPawnWalls(int square);
bool AreRaysFromSquareClosedByPawns(int square);
bool AreKnightSquaresClosedByPawns(int square);
// Below the black pawn on (file, rank), on its file and the files beside it,
// no white king or pawn, no sealed white figure covering its file, and no
// black figure pinned on its file.
bool IsZoneBelowSquareClear(int file, int rank);
// The same without the test of pinned black blockers.
bool IsZoneBelowSquareClear2(int file, int rank);

// Walled-in and blocked figures. A black figure walled in has no step at all
// because of its neighbours (a king is always walled in); the ByNeighbours
// form does not ask whether a heavy neighbour can move away itself.
static bool IsBlackFigureWalledIn(const TChessboard& position, int file, int rank);
static bool IsBlackFigureWalledInByNeighbours(const TChessboard& position, int file, int rank);
// Every line neighbour (jump square of a knight) holds a white figure other
// than the king.
bool IsWhiteFigureWalledInByOwnFigures(int square) const;
// The white figure cannot leave its square for its neighbours, white figures.
bool IsWhiteFigureWalledIn(int square) const;
// The white officer on the square cannot usefully move; the count of such
// bishops, rooks, queens and knights.
bool IsWhiteOfficerImmobile(int square);
// At least 14 plies at the root, no white pawn able to move and black pawns
// on the board: a white rook sweeps the first rank while White's other line
// figures stay free and Black hardly has a safe move.
bool IsSweepingWhiteRookPattern();
static uint8_t CountImmobileWhiteOfficers(TChessboard& position);
// A white pawn takes on the square (en passant included) as its pin allows;
// false in check from elsewhere and on the first two ranks.
bool CanUnpinnedWhitePawnCaptureOnSquare(int target) const;
// The white figure on (file, rank) can leave its square: not held by a black
// pawn in front that a listed figure or a shut-in black officer guards; the
// king by a safe step, other figures without loss.
bool CanWhiteFigureMoveUnlessBlockedByGuardedPawn(int file, int rank);
// A listed figure (SH_DONTLETFIGUREUNBLOCK list of the position) can take on
// the square as its pin allows.
bool CanListedFigureTakeOnSquare(int target) const;

// Key-line and black queen patterns of the special heuristics. The white
// rook (bishop) behind a black figure that cannot move along the line from
// the black king toward the key white figure of SH_KEYWHITEFIGURE, flag 0;
// or the key rook itself, flag 1, when the king has just stepped off its line
// and a white move without a repetition answer remains; (NO_SQUARE, 0) else.
TSquareAndFlag& FindWhiteSliderPinningOnKeyLine(TSquareAndFlag& result);
// Black king h7 (a7) boxed by a white queen f7 (c7) and pawn g7 (b7) that
// Black cannot take, the white king near g6 (b6), g8 (b8) empty.
bool IsBlackKingBoxedByQueenAndPawnOnSeventh() const;
// White is in check by the black queen for the given number of checking
// positions in a row, the queen leaving its checking square each time.
bool HasBlackQueenCheckedRepeatedly(int checks) const;
// Safe mode for a White with one figure besides the king: 1 when set.
uint8_t SetSafeModeForSingleWhiteFigure();

// The blocked-figure list of SH_DONTLETFIGUREUNBLOCK. The position keeps
// the present squares of the listed figures (NO_SQUARE: gone), the search
// data the squares as listed and where each figure stood at the root.
// Index of the square in the position's list, NO_SQUARE when absent.
uint8_t IndexInBlockedFigureList(int square) const;
// Installs the search data's list and its extra squares into the position
// (at most eight), traces the origins below the root, and rebuilds the
// per-root counts of blocked listed figures at the root.
void InstallDLFUListFromSearchData();
// The same from the given squares; nothing in a pass without heuristics.
void SetDLFUList(int count, const TSquare* pSquares);
// Lists a black figure that SH_DONTLETFIGUREUNBLOCK keeps blocked and
// switches the heuristic on: the new entry's index, 255 when refused (listed
// already, list full, or a pawn-derived figure while pawns are not admitted).
uint8_t AddDLFUSquare(uint8_t square);
// The same, with HeurParams recomputed after a square was listed.
uint8_t AddDLFUSquareWithHeurParams(uint8_t square);
// Takes entry index out of the list (the position's squares, the listed and
// the origin squares); the count is *pCount, or the search data's when null.
void RemoveDLFUSquareAt(uint8_t index, uint8_t* pCount = nullptr);
// Questions the node analysis asks of the list. The first two are false
// while SH_DONTLETFIGUREUNBLOCK is off. A listed figure stands within one
// file and one rank of the square (the square itself included):
bool IsNextToDLFUFigure(int square) const;
// A listed figure stands on the square and was listed there:
bool IsDLFUFigureOnListedSquare(int square) const;
// The first listed figure on the square was listed on one of the search
// data's extra squares:
bool IsDLFUExtraSquareFigure(int square) const;
// A listed figure near the square, listed on an extra square, stands where
// Black does not defend it:
bool HasUndefendedDLFUExtraFigureNear(int square);
// Narrows the list to the entries whose figure stands on the square (none:
// the list is emptied); the free slots get NO_SQUARE in all three arrays.
// The caller recomputes m_HeurParams.
void KeepOnlyDLFUSquare(int square);
// The only black officer not listed is a rook beside the black king.
bool IsOnlyUnlistedBlackOfficerRookBesideKing() const;
// Listed black figures of one kind that are still blocked (counts of the
// root cached; below the root traced from the root), and the black rooks and
// queens on listed squares.
uint8_t CountBlockedListedBlackQueens();
uint8_t CountBlockedListedBlackRooks();
uint8_t CountBlockedListedBlackBishops();
uint8_t CountBlockedListedBlackKnights();
uint8_t CountBlackRooksAndQueensOnListedSquares() const;
// Every knight's jump square on the board holds a black figure.
bool AreAllKnightJumpSquaresBlack(int square) const;
// With the heuristic in force: the index of the square's first entry in the
// position's list (gone figures skipped), NO_LIST_INDEX when not listed; the
// square is listed; the last move went onto a listed square.
static constexpr uint8_t NO_LIST_INDEX = 255;
uint8_t FindUnblockListIndex(int square) const;
bool IsDLFUSquare(int square) const;
bool IsLastMoveTargetInDLFUList() const;
// The listed figures near the square c are still shut in once a black figure
// stands there (x does not count as a free square): 0, 1 or 2.
uint8_t TestDLFUFiguresStillBlocked(int c, int x);
// After Black's move from, to: the moved figure comes near a listed figure
// that the square to lets out (1, else 0); the position's list follows the
// moved figure on the way.
uint8_t DoesMoveApproachBlockedDLFUFigure(int from, int to);
// The same test with the list left as it stands (from is not read).
bool CanDLFUFigureUnblock(int from, int to) const;
// The move from, to frees a listed figure: 0 no, 1 only toward a black
// figure or the edge, 2 yes.
uint8_t DoesMoveUnblockDLFUFigure(int from, int to) const;
// A still-blocked listed figure could use the square a white move gives up
// (the position's list follows a listed figure's last move); 1 or 0.
uint8_t CanBlockedBlackFigureReachSquare(int unused, int target);
// A listed figure (entry index) can move out along a line toward the square
// the last move vacated or toward the root square of entry otherIndex; with
// the positions' own lists only when it gets more than one square from its
// root square, or turns off beside it.
bool CanListedBlackFigureMoveOut(int index, int otherIndex);
// Another listed figure worth more than the figure of the entry (NoWeaker:
// at least as much), within two squares of the entry's square or of its root
// square, can move out toward it (a figure taken off is valued by its root
// square in the search's root position).
bool CanStrongerDLFUFigureGetFree(int entry);
bool CanNoWeakerDLFUFigureGetFree(int entry);
bool CanListedFigureTurnOffNearRootSquare(int root, int beside, TFigureCode figure, int fileStep,
                                          int rankStep) const;
// After White's move and Black's reply: the square White vacated lets a black
// pawn step down and free a listed figure, White having nothing better.
bool DoesVacatedSquareLetBlackPawnUnblockListedFigure();
// Drops the black knight farthest from the black king from the list.
void RemoveFarthestBlackKnightFromSquareList(TSquare* pSquares, uint8_t& count);
// The black line figures not confined (queens, else rooks, else bishops) and
// the knights not boxed in; White's figures not shut in by pawns likewise.
void ListUnconfinedBlackFigures(TSquareList64& squares);
void ListWhiteFiguresNotShutInByPawns(TSquareList64& squares);

// Confinement of black line figures (SH_DONTLETFIGUREUNBLOCK): can the
// figure reach, along its lines, a square where White does not win it. The
// walks add the white guards of its surroundings to the guard set; a free
// figure leaves the queen walk's guard set as it was. The pin test of a step
// counts an edge square as pinnable only along the king's edge line.
bool IsBlackFigurePinnedForStep(int file, int rank, int fileStep, int rankStep) const;
// The cheapest white guard of an attacker list (x-rays skipped; a pinned
// guard only when it has a clear line both to the reference square and to
// its own king); NO_SQUARE when none.
TSquare PickLeastValuableUsableWhiteAttacker(int count, const uint8_t* pAttackers, int reference) const;
// The black figure on the figure square could stand on the square without
// being won; singleGuard tells whether a single white figure guards it.
bool IsSquareSafeForBlackFigure(int file, int rank, int figureFile, int figureRank, uint8_t& singleGuard,
                                TSquareSet& guards) const;
// From the square one step away, the figure can go on along the lines
// (officerFlag 0: only a white rook or queen met on the line frees it; else
// any white figure but king and pawn).
bool HasEscapeAlongRookLinesFrom(int file, int rank, int figureFile, int figureRank, uint8_t officerFlag,
                                 TSquareSet& guards) const;
bool HasEscapeAlongDiagonalsFrom(int file, int rank, int figureFile, int figureRank, uint8_t officerFlag,
                                 TSquareSet& guards) const;
// True when confined. The counter starts at 1 and counts the usable squares
// beside the figure; the reached set collects the queen's usable squares.
bool IsBlackQueenConfined(int file, int rank, TSquareSet& reached, TSquareSet& guards);
bool IsBlackBishopConfined(int file, int rank, uint8_t& counter, TSquareSet& guards, uint8_t officerFlag) const;
bool IsBlackRookConfined(int file, int rank, uint8_t& counter, TSquareSet& guards) const;

// Directions in which the black rook or queen on the square has a move to a
// square where White does not win it.
uint8_t CountSafeDirectionsOfBlackRook(int square) const;
uint8_t CountSafeDirectionsOfBlackQueen(int square) const;

// Boxed-in black figures: every neighbour the figure steps to holds a black
// figure (the black king only with kingCounts), or, with confinement, the
// confinement walk keeps it shut in. A firmly held white pawn on a bishop's
// diagonal closes that side unless pawnRuleOff.
struct TBoxedInOptions {
  bool kingCounts = false;
  bool confinement = false;
  bool pawnRuleOff = false;
  uint8_t officerFlag = 1;
};
bool IsBlackFigureBoxedIn(int square, const TBoxedInOptions& options);
bool IsBlackQueenBoxedIn(int file, int rank, TSquareSet& reached, TSquareSet& guards, const TBoxedInOptions& options);
bool IsBlackRookBoxedIn(int file, int rank, uint8_t& counter, TSquareSet& guards,
                        const TBoxedInOptions& options) const;
bool IsBlackBishopBoxedIn(int file, int rank, uint8_t& counter, TSquareSet& guards,
                          const TBoxedInOptions& options) const;
// Every on-board square next to the square holds a black figure, the black
// king counting only with kingCounts.
bool AreAllNeighbourSquaresBlack(int square, bool kingCounts) const;
// The black figure on the square has a one-step move its pin allows (the
// king: a flight square; a pawn: its push or a capture).
bool CanBlackFigureMoveOneStep(int square);
// One of the black figures walling in the figure on the square can step away.
bool CanBlockingBlackNeighbourMove(int square);
// The last move ended beside a listed figure on a side it moves to, and every
// listed figure still stands walled in on its root square (the position's
// list is rewritten with the traced squares on the way).
bool IsLastMoveBesideBoxedInListedFigure();

// Sacrifice and single-escape tests of the candidate sub-search
// (candidate_sacrifices.cpp). Moves are tried in the ply slots below the
// position.

// The record for a root move: every field cleared, the move stored, the two
// pressure minima at 32767.
static TCandidateMoveAnalysis& InitCandidateRecord(TCandidateMoveAnalysis& record, const TMove& move);
// Asked of the position before the candidate, with after the position the
// candidate leads to: sets the record's material-loss flag when Black wins
// material at once (2 or more), and clears it or sets the compensation flag
// when the loss buys a capture Black cannot afford, a safe check or a
// recapture that keeps every black officer frozen, a running black pawn, or a
// rook lift to the seventh rank beside the black king.
void ClassifyMaterialLossOfCandidate(TCandidateMoveAnalysis& record, TChessboard& after);
// After the candidate: Black takes on target with the figure on capturer
// (a pawn reaching the first rank becomes a queen). 2 when the move maker
// refuses the capture or White then mates in one; 1 when the capture checks
// and a white figure stands pinned to its king; 0 otherwise.
uint8_t ClassifyBlackCaptureOfCandidate(int target, int capturer);
// Black to move: after every black move onto the square White has a safe
// check; false as soon as a move defends outright.
bool DoesEveryBlackMoveOntoSquareAllowSafeCheck(int square);
// Black to move: every black move onto the square is met by a legal white
// recapture that keeps a rook or queen and four officers, cannot be taken
// back, keeps three white figures other than pawns on the black king's zone
// and leaves no black officer a legal move.
bool CanWhiteRecaptureKeepingBind(int square);
// White to move after a black reply: for every legal white move after which
// exactly one black reply escapes a quick mate (mate in one with the flag,
// else within three plies), the squares after that reply, unless castling or
// en passant would make them stand for another position.
void CollectSingleEscapePositions(std::vector<TBoardImage>& images, bool bMateInOneOnly);

// Tests on a changed position (changed_position_tests.cpp): the record is
// saved whole and copied back on every path.

// After the move played in place, the black bishop on (file, rank) is boxed
// in (king counts, confinement walk, pawn rule, officer flag 1); counter and
// guards keep what the test wrote.
bool IsBlackBishopBoxedInAfterMove(TMove move, int file, int rank, uint8_t& counter, TSquareSet& guards);
// With the figure shifted from (fromFile, fromRank) to (toFile, toRank), no
// legality asked: White mates quickly (within three plies, after a black pass
// when Black is to move; within the shortcut search below 5 plies when the
// shifted figure checks the white king and White takes it safely). False for
// a shift that leaves a pawn on the first or eighth rank, an impossible
// position or Black in check. Equal squares ask the position as it is.
bool HasQuickWhiteMateAfterShiftingFigure(int fromFile, int fromRank, int toFile, int toRank);
// The black figure on `figure` may go to `target` without being won there:
// its pin allows the step, and White does not attack the target (the white
// king beside it counting) or Black defends it (the black king beside it
// counting, the figure itself not).
bool IsBlackFigureMoveToSquareSafe(int figure, int target);

// Reply sweeps: every black reply played on a ply copy and one question asked
// of the position it reaches. A reply the move maker judges hopeless for
// White fails the sweep; without a legal reply only checkmate passes.

// Black to move: every black move allows a mate in one. The second form is
// the same test under the name the global-register search asks it by.
bool IsMateInOneAfterEveryBlackMove();
bool IsMateInOneAfterEveryBlackMove2();
// White to move: a white capture onto the square after which every black
// reply allows a mate in one.
bool HasWhiteMateInTwoByCaptureOn(int square);
// Black to move: after every black move a white pawn of the seventh rank
// promotes on a square Black cannot win back.
bool CanWhitePromoteAfterEveryBlackMove();

// Mating checks: a white check (an evasion while White is in check) that
// mates, or, with more than one ply left, after which every black reply
// allows a mate in one. Only checking moves are generated.

// White to move: such a check exists; a checker Black can take counts only
// when it mates at once.
bool HasWhiteMatingCheck();
// The same, the first such move written to the search data's m_KeyMove.
bool FindWhiteMateInTwoByCheck();
// One white move judged that way (promotion: the promotion byte).
bool IsWhiteCheckForcingMateWithPromotion(int from, int to, uint8_t promotion);
// The white move checkmates at once.
bool IsWhiteMoveMate(int from, int to);
// Black can take on the square: the king next to it where White does not
// guard it, or a black figure other than the king not pinned.
bool CanBlackCaptureOnSquare2(int file, int rank) const;
// White to move: a checkmate, a strong check (above) after which every reply
// allows a mate in one, or, with more than one ply left, a capture that
// lines up on the black king (a battery or a pin) with the same effect.
// While White is in check: an evasion that mates, or such a capture.
bool HasWhiteMateInTwoByCheckOrPinningCapture();

// Forcing white moves: a check, a move leaving Black one legal move, a
// capture opening a white line onto the black king, a move keeping a mate
// threat (in one after a pass; within three plies after a capture Black
// cannot answer by winning a queen or the capturer), or, with more than two
// plies left after it, a move passing the material gate (White ahead, the
// black king's flights no more than the move's capture earns, no white
// figure hanging, Black with a safe move after a White pass exactly when
// its king has a flight).

// White's forcing moves not among the first count moves of the list,
// appended; the new count.
uint8_t AppendForcingWhiteMoves(uint8_t count, TMove* pMoves);
// The leaner list of node analysis (a check counts only by the threat test
// or the gate), written from the start; their number.
uint8_t ListForcingWhiteMoves(TMove* pMoves);
// Some move of that list leaves the moved figure (in single check the
// checker) where Black cannot win it at once.
bool HasForcingWhiteMoveWithSafeFigure();
// After a Black pass (none in check) White mates in one by a figure move.
bool HasWhiteMateInOneAfterBlackPass2();
// The black pawn first met above the square on its file, when a white rook
// taking it leads to mate: at once by the plain rules, or by a rook check
// Black cannot answer, or by a forcing move after which every reply allows
// mate in one and Black can neither guard its target nor the threatened
// mating square; 0 when there is none. The position is restored.
uint8_t FindDecisiveRookCaptureOfBlackPawn(int square);

// The forced-mate advice (forced_mate_advice.cpp, forced_mate_grade.cpp):
// whether SH_FINDFORCEDMATE suits a root position and how strongly. The
// material arguments count queen 9, rook 5, bishop and knight 3, pawn 1; the
// flights are the black king's, counted with the king lifted.

// 0: no forced-mate run; else the relaxation grade in the low byte and the
// levels added to the start level in the high byte.
uint16_t AdviseForcedMate(int16_t whiteMaterial, int16_t blackMaterial, uint8_t flights);
// Writes the non-zero advice into the thread's forced-mate block: level,
// start level and relaxation count, VerifyHeuristics -1 and the captures
// beside the black king added. Nothing else is written.
void ApplyForcedMateAdvice(uint16_t advice);
// White's material, 8 more with a decisive pawn and 7 less with a lone
// trapped queen.
int16_t EstimateWhiteAttackMaterial(int16_t whiteMaterial);
// The first screen of clear cases: 0 no opinion, else 1, 2, 3 or 0x302.
uint16_t ScreenForcedMateAdvice(int16_t whiteMaterial, int16_t blackMaterial, uint8_t flights);
// The relaxation grade 0 to 4 of a run judged worth it, from White's
// attacking material, Black's material with promoting pawns and whether
// White's rooks (no queen) all do little.
uint8_t GradeForcedMateRelaxation(int16_t attack, int16_t blackMaterial, uint8_t rookFlag);
// 1 for the kings within four steps, and 1 for each white bishop, rook,
// queen and each white knight within five steps of the black king.
uint8_t CountWhiteFiguresInPlay() const;
// A cornered black king, the white king far, with a black rook that comes
// to the king's lines, Black's pawns holding the centre and at most one
// white guard of the king's squares.
bool IsCorneredBlackKingShieldedByRook();
// The black rook on the square stands beside its king, or reaches the
// king's rank or file along its own file or rank (not already on them).
bool CanBlackRookReachBlackKingLine(int square) const;
// The square through which the black officer on `figure` comes next to its
// king on `king` (the king's own square when it gets there directly);
// NO_SQUARE when it has no such way.
static TSquare FindDefenderRouteSquare(const TFigureCode* squares, int figure, int king);
// White stops the black defender on `square` on its way to `route`: takes
// it, or, for a line figure, pushes a pawn onto its path where another pawn
// covers it.
bool CanWhiteStopDefenderOnSquare(int square, int route);

// Board tests of the forced-mate advice (forced_mate_board_tests.cpp).

// The white rook on the square does little: it cannot get at the black
// king's zone, or the king sits in a crowd of figures.
bool IsWhiteRookOfLittleUse(int square);
// No square the rook reaches in one move, safe from Black, brings it onto a
// line of the black king's zone (the rook's own square does not either).
bool IsWhiteRookCutOffFromBlackKing(int square);
// Occupied squares within radius (1 or 2) of the black king, its own square
// not counted.
uint8_t CountOccupiedSquaresNearBlackKing(int radius) const;
// White's queen with a bishop or a second queen against a king whose black
// officers stay away.
bool IsQueenBishopAttackOnBareKing(int16_t whiteMaterial, int16_t blackMaterial);
// Appends to the region (the caller clears it) the squares the black king
// could walk to from the square through squares free of black figures that
// White does not attack, white figures' squares included.
void CollectBlackKingRegion(int square, TSquareList64& region);
// White pawns not stopped by a pawn in front, or that can take a black
// figure: a pawn before a piece counts.
uint8_t CountWhitePawnsFreeToAdvance() const;
// The forced-mate search starts a level higher, with a threat: a queen
// against a king without black figures near it, or four white figures near
// the king, a rook or queen among them.
bool ShouldForcedMateStartWithThreat() const;

// Holding the black king on the edge (edge_hold.cpp): White, for the given
// number of moves, keeps the black king on the edge (with the near flag also
// within two steps of the white king), checking, winning a black officer
// with the queen left safe, or mating; either side to move.
bool CanWhiteKeepBlackKingOnEdge(uint8_t moves, uint8_t near);
// Black to move: after every legal reply the king is still held, or White
// keeps holding it with a move less (at the last move: mates, has a
// decisive pawn, or wins the first black officer that can move).
bool IsBlackKingHeldOnEdgeAfterEveryReply(uint8_t moves, uint8_t near);

// Endgame patterns of the heuristic selection (selection_patterns.cpp).

// A white bishop or queen shares a diagonal with the black king, whatever
// stands between.
bool IsWhiteBishopOrQueenOnBlackKingDiagonal() const;
// Takes White's queen off (its count lowered, the listed square kept);
// NO_SQUARE and nothing changed without one. TLiftedWhiteQueen puts it back.
TSquare LiftWhiteQueen();
void PutBackWhiteQueen(TSquare square);
// Takes White's queen off for the lifetime of the guard.
class TLiftedWhiteQueen {
 public:
  explicit TLiftedWhiteQueen(TChessboard& position) : m_Position(position), m_Square(position.LiftWhiteQueen()) {}
  ~TLiftedWhiteQueen() { m_Position.PutBackWhiteQueen(m_Square); }
  TLiftedWhiteQueen(const TLiftedWhiteQueen&) = delete;
  TLiftedWhiteQueen& operator=(const TLiftedWhiteQueen&) = delete;
  TSquare Square() const { return m_Square; }

 private:
  TChessboard& m_Position;
  TSquare m_Square;
};
// The squares next to (file, rank) that White attacks.
uint8_t CountSquaresAroundAttackedByWhite(int file, int rank) const;
// The white bishop or queen on the square pins a black rook or knight to
// the black king along a diagonal.
bool DoesWhiteLineFigurePinBlackFigure(int square) const;
// A white rook holds the black king against its pawns from the first rank,
// the other line figures busy pinning, Black nearly without moves.
bool IsWhiteRookFirstRankPattern();
// The first white rook stands above the first rank, or the black king is
// off it or has a flight, or a black pawn stands on another file.
bool IsFirstRankRookPatternAbsent();
// White's bishops of one colour alone against black pawns all on the a-file
// or all on the h-file; the level grows with the black king's distance
// from the edges (1 in the corner, 7 in the centre), 0 when not.
bool IsBishopsVersusRookFilePawns() const;
uint8_t GetBishopsVersusRookFilePawnsLevel() const;
// A queen and three more officers against a king one step off the edge with
// at most two flights.
bool IsBlackKingNearEdgeWithFewFlights() const;
// 1 when a lone white queen against a rook, pawns and a bishop (or two
// knights with more than 50 plies left) may reduce to precalculated data
// with the black king on the edge, else 0.
int8_t GetQueenVersusRookReductionKind() const;

// The sea-snake key figure and Black's remaining play in its bind
// (key_figure_mobility.cpp).

// SH_SEASNAKE: the square of the key figure, among the record's candidates
// or beside key square B (then A) placed to reach the other; 255 when none.
TSquare FindKeyFigureSquare(const TSeaSnakeRecord& record) const;
// A line figure (the given code, or BLACK for any black figure) standing
// beside key square B, else A, placed to reach the other key square; 255 when none.
TSquare FindLineFigurePlacedBesideKeySquares(TSquare a, TSquare b, TFigureCode figure) const;
// The key figure's square: square A or B of the record when it holds the
// record's figure, else where FindKeyFigureSquare finds it; NO_SQUARE when
// A is none or nothing is found.
TSquare FindSeaSnakeKeySquare(const TSeaSnakeRecord& record) const;
// Black to move: every black move allows White a mate within three plies,
// except the key figure's quiet moves and quiet pawn moves toward a white
// figure on the pawn's file that threaten no white officer. The key figure is
// the record's under SH_SEASNAKE, else on the pair's first square when that
// holds a black figure, else on its second (pSquarePair may be null).
bool DoAllBlackMovesExceptKeyFigureAllowQuickMate(const TSquare* pSquarePair);
// The black pawn that made the last move attacks a white officer, or can do
// so after one more step that the white king does not stop.
bool DoesLastBlackPawnMoveThreatenWhiteOfficer();
// Black pawns (but the excluded one) with a push or capture their pins
// allow; under SH_SEASNAKE a push onto a key square does not count.
uint8_t CountMovableBlackPawns(TSquare excluded);
// Black pawns on the second rank with a free push or a capture; pins ignored.
uint8_t CountMovableBlackPawnsOnSecondRank() const;

// The white king walk pattern (king_walk_pattern.cpp).

// A long white king walk wins: Black has a rook or queen but fewer than two
// officers with a useful move, the kings are four or more squares apart,
// White has a safe check and at most two officers not walled in, and the
// white king has a route to the black king over squares Black guards with
// its king only. bOnlyWithBlockedFigures: only under SH_DONTLETFIGUREUNBLOCK,
// which also asks that a listed blocked black figure can move.
bool IsWhiteKingWalkPattern(uint8_t bOnlyWithBlockedFigures);
// The pattern after up to n + 1 forcing white moves (checks for n below 2,
// else the king-walk candidates), each met by Black's single defence; false
// with three plies or fewer left.
bool FindWhiteKingWalkPatternInPlies(uint8_t n);
// White to move after a white pass: the black officers with a legal move
// after which White has no mate in one and cannot win the moved figure (or
// one the move maker judges hopeless for White).
uint8_t CountBlackOfficersWithUsefulMove();

// Target squares of the sea-snake analysis (sea_snake_targets.cpp).

// The second key square on the lines of the black figure on keySquare (rook
// lines left, down, up, right, then the diagonals): the first square before
// a black figure, squares of passedOver passed over, that no unpinned white
// pawn covers and that White does not hold (its attackers all on
// pWhiteAllowed when given, else none) or Black holds with more than the
// key figure; a white figure ends its line after being judged. NO_SQUARE
// when none.
TSquare FindKeySquareOnFigureLines(int keySquare, const TSquareSet* pWhiteAllowed, const TSquareSet& passedOver) const;
// With both kings lifted the black king has no flight: next to it a black
// figure guarded by nothing but its king (or one blocked, unguarded pawn)
// and attacked by exactly one white figure gives the first free square
// beside it that Black does not attack. NO_SQUARE when none.
TSquare FindTargetBesideLooseBlackFigure();
// A king square from which White's capture of the key figure leaves every
// black reply mated shortly: the key figure is tried on its square A, then on
// B, and the first white capture there with such squares gives the one
// nearest the white king. NO_SQUARE when White can take on neither square.
TSquare FindTargetForKeyFigureCapture(const TSeaSnakeRecord& record);
// The empty squares Black does not attack, off the capture's destination and
// its line, where the white king could stand when the capture is played so
// that every black reply is mated within three plies. Black to move: after a
// black pass (nothing when Black is in check). The blocked-figure rule is
// off meanwhile: the capture may free a blocked figure.
void CollectKingSquaresForCapture(TSquareList64& squares, const TMove& capture);

// The board questions the knight, rook and queen replies of the defence
// screening ask (black_figure_safety.cpp). A black figure stands safe after
// its move when no white figure but the king attacks its square and the
// white king is not beside it or another black figure guards it.
// The black figure on the square (not a pawn) has a legal move to safety.
bool CanBlackFigureMoveToSafety(int file, int rank);
// The safe black moves that concern the square: the legal moves onto it of
// the figures other than the king, or, for a black figure other than a pawn
// standing on it, that figure's legal moves; their count.
uint8_t ListBlackMovesForSquare(int file, int rank, TMove* pMoves);
// The black move, played in place, attacks by the mover's own lines or jump
// a white rook or queen, or a white bishop or knight while White cannot take
// the mover; a mover pinned to its king only along the pin line.
bool DoesBlackMoveThreatenWhiteOfficer(int to, const TMove& move);
// The defence screening's scores of a reply after the checking scores.
// The first square of the white king's way toward the black king: the safe
// walk's step, else the step over a looser map where a square Black could
// cover stays open when every covering move lets a seventh-rank pawn promote
// (search/probes/safe_king_walk.cpp); NO_SQUARE when it has none.
TSquare FindWhiteKingPathStepTowardBlackKing();

// The black figure on (file, rank) has a step to a rank or file neighbour,
// respectively a diagonal neighbour, holding no black figure that does not
// expose its king; attacks on the target are not looked at.
bool CanBlackFigureStepOrthogonally(int file, int rank) const;
bool CanBlackFigureStepDiagonally(int file, int rank) const;
// The same for the jumps of the black knight on (file, rank).
bool CanBlackKnightMove(int file, int rank) const;

private:
// Steps of the king-zone measures (king_zone_measures.cpp).
template <bool bOnKingLine>
uint8_t GetWinnablePinnedWhiteFigureValueOf();
// Steps of the guard and check-move tests (screening_guards.cpp).
bool CanPinnedWhitePawnMoveAlongPin(int square) const;
bool CanWhitePawnGuardSquare(int square, int target) const;
bool DoesWhiteKingStepUncoverCheck(int target);
// Steps of the 7th-rank promotion test (seventh_rank_promotion.cpp): a
// capture is covered by a second pawn; the pawn promotes by taking the
// checker, or out of check.
bool CanPawnPromoteFreely(int pawn, TPromotionForm form = TPromotionForm::ANY);
// The centre-path search of GetBlackKingDistanceToCentre: the square's value
// (64 no path), memos of White's attacks and of valued or visited squares.
uint8_t FindBlackKingPathToCentre(int square, int8_t* pAttacked, int8_t* pValue, int depth);
// Steps of the sea-snake targets (sea_snake_targets.cpp).
void CollectKingSquaresOnWhiteMove(TSquareList64& squares, const TMove& capture);
// Steps of the black bishop's escapes (black_bishop_escapes.cpp).
enum class TBishopEscapeVerdict : uint8_t { PassedOver, SecondExamination };
bool IsBishopEscapeSquare(int bishop, int square, TSquareSet& tied);
TBishopEscapeVerdict ExamineBishopOnSquare(int bishop, int square, TMove& capture, bool& bCoveredFromSquare);
bool IsSquareCoveredByHeavyFigureBehindPawn(int bishop, int square);
bool StepWhiteKingFrom(int file, int rank, bool bAway);
void MoveWhiteKingTo(int square);
// Step of the safe black mobility into a set (black_safe_mobility.cpp).
uint8_t CountBlackFiguresWithSafeMoveInto(TSquareSet& squares, bool bPawnPushes);
// A black pawn stepping this way leaves a line on which it shields its king (key_figure_mobility.cpp).
bool IsBlackPawnPinnedForStep(int pawn, int fileStep, int rankStep) const;
// The zone test below a square, with or without the pinned black blockers (pawn_walls.cpp).
bool IsZoneBelowSquareClearFor(int file, int rank, bool bPinnedBlackBlockers);
// Pawns of the colour in the box around the black king (capture_defence_tests.cpp).
// Steps of the forced-mate advice and its grade.
// HasBlackReplyAvoidingQuickMate under the heuristics in force (mobility_counts.cpp).
bool HasBlackReplyAvoidingQuickMateInner(uint16_t depthLimit);
// Steps of the mate-threat, screening and pawn-run tests.
// Where the guard rules put the moves they find: the caller's list, never
// written past its room, or without a list only the news that one exists.
struct TGuardMoveSink {
  TMove* m_pMoves = nullptr;
  uint8_t m_Capacity = 0;
  uint8_t m_Count = 0;
  // True when the search may stop: at the first move when there is no list.
  bool Add(const TMove& move);
  bool Add(int from, int to, uint8_t promotedKind = 0);
};
// The guard rules of one figure of the side (guard_moves.cpp), by its kind:
// the moves after which the target is attacked by the side or occupied by
// the moved figure, every move within the figure's pin; true when the sink
// says stop. In check only legal moves count.
template <uint8_t Side>
bool CollectFigureGuardMovesOf(int from, int target, TGuardMoveSink& sink);
template <uint8_t Side>
bool CollectGuardEvasionsOf(int from, int target, TGuardMoveSink& sink);
template <uint8_t Side>
bool CollectKingGuardMovesOf(int from, int target, TGuardMoveSink& sink);
template <uint8_t Side>
bool CollectPawnGuardMovesOf(int from, int target, TGuardMoveSink& sink);
template <uint8_t Side>
bool CollectLineGuardMovesOf(int from, int target, uint8_t kindBits, TGuardMoveSink& sink);
template <uint8_t Side>
bool CollectRookGuardMovesOf(int from, int target, TGuardMoveSink& sink);
// The figure alone screens a line figure of its side from the target and moves off the line.
template <uint8_t Side>
bool CollectUnmaskingGuardMovesOf(int from, int target, TGuardMoveSink& sink);
// The same over the side's figures in square order, the one on the target
// and the excluded square left out, pinned ones with the pawn exceptions.
template <uint8_t Side>
bool CollectSideGuardMovesOf(int target, int excluded, TGuardMoveSink& sink);
template <uint8_t Side>
bool DoesMovedFigureAttackSquareOf(const TMove& move, int square);
// Steps of the black rescues (black_rescues.cpp).
bool IsSafeBlackLanding(const TMove& move);
// The safe guarding moves, with or without the figures that attack the
// target already (black_guards.cpp).
template <bool bSkipAttackers>
uint8_t CollectSafeBlackGuardMoves(int file, int rank, TMove* pMoves, int excluded);
template <bool bList>
uint8_t CollectBlackRescueMoves(int file, int rank, TMove* pMoves);
// Steps of the black pawn threat (black_pawn_threat.cpp).
bool HasBlackPawnWinningCapture(int file, int rank);
uint8_t JudgeWhiteCaptureOfBlackPawn(int file, int rank);
uint8_t WalkBlackPawnPath(int file, int rank, uint8_t result, uint8_t* pFlag = nullptr);
// Helpers of the line tests: the first figure on the ray from (file, rank) is
// a black rook or queen, respectively a black bishop or queen; the line an
// en-passant capture opens, by side.
bool IsBlackRookOrQueenFirstOnRay(int file, int rank, int fileStep, int rankStep) const;
bool IsBlackBishopOrQueenFirstOnRay(int file, int rank, int fileStep, int rankStep) const;
TSquare GetBlackLineOpenedOntoSquareByEnPassant(const TMove& move, int target);
template <uint8_t Side>
bool DoesMoveUncoverLineOn(const TMove& move, int square);

// The flight counts and the surround counts above, edge flights weighing one
// half with bEdgeHalf.

// True when the black figure on (file, rank) can reach a square of its own
// king's zone free of black figures with one move.
bool CanBlackFigureReachBlackKingZone(int file, int rank) const;

// Helpers of the board tests.
bool IsSafeBlackMove(TMove& move, bool& bDefends);
bool CanBlackKingTakeOn(int square);

// Among the unpinned black attackers of the square other than the king there
// is an officer, or a pawn whose own square passes the same test.
bool IsSquareGuardedByBlackOfficerThroughPawns(int file, int rank) const;

// Helpers of the pawn tests.
// What a two-step run from the sixth rank must leave Black for the pawn to
// go through: no legal move, no checking move, or merely no hold on the
// promotion square.
enum TSixthRankRun : uint8_t { kBlackWithoutMove, kBlackWithoutCheck, kSquareUnheld };
// The unstoppable-promotion test and its steps.
template <TSixthRankRun Run>
bool IsWhitePawnPromotionUnstoppableAs();
// White to move: a seventh-rank pawn promotes, or a sixth-rank one runs.
template <TSixthRankRun Run>
bool CanWhitePawnGoThrough();
template <TSixthRankRun Run>
bool IsSixthRankPawnDecisive();
// Black to move: every legal black move is answered by the pawn test.
template <TSixthRankRun Run>
bool IsEveryBlackMoveAnsweredByPawn();
// White to move after Black's move onto target.
template <TSixthRankRun Run>
bool IsBlackMoveAnsweredByPawn(int target);

// Helpers of the captures onto a square.
// The en-passant condition: the square on the fifth rank holds a black pawn
// that the last move brought there by its double step.
bool IsBlackPawnJustDoubleStepped(int square) const;
// The white king stands next to the square and Black does not guard it once
// the king has left its own.
bool CanWhiteKingTakeOn(int square);
template <bool bLegal>
uint8_t GenerateWhiteMovesToSquare(int target, TMove* pMoves);
template <bool bByMoves>
bool CanWhiteCaptureOnSquareSafelyAs(int file, int rank);
template <bool bEvery>
uint8_t FindWhiteSafeCapturers(int file, int rank, uint8_t* pSquares);
bool CanWhiteWinOnSquare(int file, int rank);
template <TAttackerKing K>
bool CanBlackTakeOnSquareAfterMove(int square, const TMove& move);

// A single white king step counts as a check only when it leaves the king's
// line to the black king with a white line figure of that line behind it.
bool DoesWhiteKingStepUncoverCheck(const TMove& move);
// How the candidate checks are judged.
struct TWhiteCheckScan {
  bool bSkipRepetitions = false;     // a check that repeats a position of the line fails
  bool bOnlyMovesThatCheck = false;  // every candidate is played; one that gives no check fails
  bool bSafetyTest = true;           // Black must not be able to take the moved figure
};
// White to move: the candidates that pass, written to pPassed (null: stop at
// the first); their number.
uint8_t ScanWhiteChecks(const TMove* pCandidates, uint8_t count, TWhiteCheckScan scan, TMove* pPassed);
uint8_t ScanWhiteFigureChecks(int square, TWhiteCheckScan scan, TMove* pPassed);
uint8_t ScanWhiteSideChecks(TWhiteCheckScan scan, TMove* pPassed);

// Steps of the safe-move tests.
enum class TKingSteps : uint8_t { Counted, OnlyUncoveringCheck };
template <uint8_t Side>
bool HasSafeMoveOf(int square, TKingSteps kingSteps);

// Helpers of the checks given by a move and of the checking moves, one body
// for both colours: Side is the side that moves and checks.
template <uint8_t Side>
bool DoesMoveGiveCheckOf(const TMove& move);
template <uint8_t Side>
bool DoesEnPassantGiveCheckOf(const TMove& move);
template <uint8_t Side>
bool DoesPromotionGiveCheckOf(const TMove& move) const;
template <uint8_t Side>
bool DoesCastlingGiveCheck(int from, int to) const;
template <uint8_t Side>
bool DoesFigureCheckFrom(uint8_t kind, int square, int vacated) const;
template <uint8_t Side>
bool DoesLeavingSquareUncoverCheck(int from, int to) const;
template <uint8_t Side, bool bOfficersOnly>
bool HasCheckingMoveOf();
template <uint8_t Side>
bool HasCheckingEvasionOf();
template <uint8_t Side>
bool HasPawnCheckingMove();
template <uint8_t Side>
bool HasPromotionCheck(int square) const;
template <uint8_t Side>
bool HasCastlingCheck() const;
template <uint8_t Side>
bool WouldMoveExposeKingWithSquareEmptiedOf(int from, int to, int emptied);
template <uint8_t Side>
bool DoesReplyCheck(int from, int to);
template <uint8_t Side>
uint8_t ListFiguresMovableOntoSquareOf(int file, int rank, uint8_t* pSquares) const;
template <uint8_t Side, bool bList>
uint8_t FindMovesOffLine(int file, int rank, int fileStep, int rankStep, TMove* pMoves);
template <uint8_t Side, TAttackerKing K = King>
bool CanCaptureOnSquare(int square);

// An attacker worth less than the moved figure wins it whatever White retakes with.
bool CanBlackWinMovedWhiteFigure(uint8_t movedKind, int fromFile, int fromRank, int toFile, int toRank);
// The white pawn move legal and its figure safe on the target; bOwnCheck:
// White's check must be met; bChecking: the move must give check.
template <bool bOwnCheck, bool bChecking>
bool IsWhitePawnMoveSafeAs(int from, int to);
// Steps of the evaluator's pawn races (pawn_race_counts.cpp, pawn_races.cpp).
bool CanBlackUndermineCoveringPawn(int cover, int promotion);
// White not in check, or in check along the eighth rank with the push square
// between the king and the checker (promotions.cpp).
template <uint8_t Side>
bool DoesMoveCheckByPromotionOrDiscoveryOf(const TMove& move);

// Helpers of the pawn walls and walled-in figures.
bool IsWhiteFigureSealedByPawns(int square);
template <bool bNeighboursToo>
static bool IsBlackFigureWalledInAs(const TChessboard& position, int file, int rank);
// Which black figures the mobility collection asks about, and the count at
// which it stops (0: it counts them all).
struct TBlackMobilityQuery {
  bool m_bExceptKing = false;
  bool m_bExceptPawns = false;
  uint8_t m_nEnough = 0;
};
template <TBlackMobilityQuery Query>
uint8_t CollectMobileBlackFiguresOf(TSquareSet* pSquares);
// Steps of the figures reaching the king zones.
bool DoesDiagonalWalkReachKingZone(int from, int king, int reach) const;
bool DoesStraightWalkReachKingZone(int from, int king) const;
bool DoesQueenReachKingZone(int queen, int king) const;
bool CanBlackQueenReachKingZone(int king) const;
uint8_t CountBlackKingFlightSquaresUpToTwo(TSquare* pLast) const;
// Steps of the confinement tests.
template <bool bStrict>
bool CanQueenCloseInOnBlackKing(int queen);
template <bool bStrict>
bool CanQueenReachSquareTwoFromBlackKingBy();
// After the white move played in place: the squares of the block around the
// king that the white figure then on the square alone attacks.
uint8_t CountKingZoneSquaresCoveredOnlyAfterMove(int king, int square, const TMove& move);
// Steps of the in-check answers to a black pawn (pawn_stopping_moves.cpp).
bool IsSquareAttackedByBlackWithWhiteKingLifted(int square);
void AppendKingStepsTowardPromotionSquare(int pawn, int target, TMove* pMoves, uint8_t& count);
// Steps of the pawn races (pawn_race_checks.cpp).
int CountFreeBlackOfficers();
enum class TStopList { RepliesToMove, PawnStoppers };
template <TStopList List>
uint8_t ListWhiteMovesStoppingBlackMoveVariant(int fromFile, int fromRank, int toFile, int toRank, TMove* pMoves);
template <TStopList List>
int8_t GradeStoppingMove(const TMove& move, int a, int b, bool bStrongCounterplay);
int8_t GradeCastlingOrEnPassantReply(const TMove& move, int a, int b, bool bStrongCounterplay);
bool CanBlackPunishPlayedReply(int to, int b);
bool IsSquareAttackedByWhiteByRaysWithSquareEmptied(int square, int emptied);
bool CanBlackTakeWhiteMoverAfter(const TMove& move);
// No grade: the move does not stop the black move.
static constexpr int8_t STOP_NONE = -1;
// Steps of the black promotion tests (black_promotions.cpp).
bool IsBlackPawnFreeAgainstWhiteMove(int pawn);
// Step of the promotion tactics (white_promotion_tactics.cpp).
bool IsCheckWinningBesidePawns(const TMove& check, const TSquare* pPromotions, int promotionCount);
// Steps of the reply sweeps and the mating checks.
bool CanWhitePawnPromoteSafely(int pawn);
bool IsPromotionSquareSafe(int square);
// Steps of the threat tests.
bool IsBlackKingWideOpen();
bool HasMateWithinThreePliesOrFewer();
// The material gate of a quiet candidate, asked after the move.
bool PassesMaterialGate(const TMove& move, const TChessboard& before);
bool DoesWhiteMoveKeepThreat(const TMove& move, TChessboard& child) const;
bool CouldWhiteWinBlackQueen() const;
bool IsLastMovedWhiteFigureSafe(const TMove& move);
