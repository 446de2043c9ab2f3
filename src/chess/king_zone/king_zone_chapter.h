// The black king's flights and zone: its flight squares, the squares around it
// and how firmly White holds them, its escapes and the white figures closing
// in.
 public:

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
// every flight. Modes -1, 0 and 1; the edge-half form is always
// mode -1 (king_zone.cpp).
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
// not attack with the king lifted (king_zone.cpp).
bool HasBlackKingInnerFlightSquare();
// White can win a black figure standing next to the black king (king_zone.cpp).
bool CanWhiteCaptureBlackFigureBesideBlackKing();
// The figure on the square came from a black pawn move of the line, and not
// as a queen made right after White took Black's queen following a quiet
// black move (king_zone.cpp).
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

// Control of the black king's zone (king_zone_control.cpp).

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
// (chess/king_zone/king_approach.cpp).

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
// the zone, pinned ones and the white king from king distance 2 included
// (king_zone_control.cpp).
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

// The white figures other than the king, pinned ones left out, that attack a
// square next to the black king; each counted once (king_zone_control.cpp).
uint8_t CountWhiteFiguresCoveringBlackKingZone() const;

// Holding the black king on the edge (edge_hold.cpp): White, for the given
// number of moves, keeps the black king on the edge (with the near flag also
// within two steps of the white king), checking, winning a black officer
// with the queen left safe, or mating; either side to move.
bool CanWhiteKeepBlackKingOnEdge(uint8_t moves, uint8_t near);
// Black to move: after every legal reply the king is still held, or White
// keeps holding it with a move less (at the last move: mates, has a
// decisive pawn, or wins the first black officer that can move).
bool IsBlackKingHeldOnEdgeAfterEveryReply(uint8_t moves, uint8_t near);

 private:

// Steps of the king-zone measures (king_zone_measures.cpp).
template <bool bOnKingLine>
uint8_t GetWinnablePinnedWhiteFigureValueOf();
// The centre-path search of GetBlackKingDistanceToCentre: the square's value
// (64 no path), memos of White's attacks and of valued or visited squares
// (black_king_centre_distance.cpp).
uint8_t FindBlackKingPathToCentre(int square, int8_t* pAttacked, int8_t* pValue, int depth);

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
