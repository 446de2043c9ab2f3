// Heuristics: the special heuristics of a position. Their texts, the
// analyses that choose them and that the move makers ask, the changes the
// root makes to them pass by pass, the moves the problem's move set and
// zugzwang map allow or prefer, and the fixed-depth steps of the single-queen
// mate.
 public:

// Automatic selection of the special heuristics (selection/selection.cpp)

// Chooses the special heuristics of the first pass for this root position:
// rebuilds the word, m_HeurParams and the heuristic parameters of the search
// data and the problem, and returns the root flag word. count (the number of
// root moves) is not read; moveMap is the root move preparation's map of quiet
// candidate moves.
uint16_t SelectSpecialHeuristics(uint8_t count, const TQuietMoveMap& moveMap);

// Board questions the selection asks.

// The black king may be asserted surrounded instead of kept on the edge: not
// while the key white rook holds it along its edge line; not without a white
// queen and a minor figure when the material class flag F_QUICK_SEARCH_DEEPER
// is set or White has at most two officers, nor then where the edge king's
// inner neighbours are all black or a black queen may free it; not against
// two white heavy figures with less black material, nor in a corner against
// four officers with a white heavy figure at it. Otherwise true when the
// lifted king has fewer than three flights.
bool IsBlackKingHeldOnEdge();
// Black officers not in the SH_DONTLETFIGUREUNBLOCK list, and the black
// pawns in it.
uint8_t CountUnlistedBlackOfficers() const;
uint8_t CountBlackPawnsInDLFUList() const;

// The special heuristics chosen from the material
// (selection/material_selection.cpp). Adds to and removes from the word, sets
// the parameters in the search data, recomputes m_HeurParams and applies the
// problem's own settings; returns the position-class flags
// (F_GLOBAL_REGISTER_PROBE with bGlobalRegister). bUseResult: the caller keeps
// the result, and the rules that shape it for the first pass apply. The memo is
// shared with the caller's other probes.
uint16_t SelectSpecialHeuristicsByMaterial(bool bUseResult, bool bGlobalRegister, THeuristicProbeMemo* pMemo);
// The black figures next to the black king are few: none in a corner, at
// most one on the edge, at most three elsewhere.
bool HasFewBlackFiguresBesideBlackKing() const;

// Predefined settings of known problems (selection/predefined_settings.cpp)

// Applies the built-in keywords of the position's placement, if it has any,
// to the word, the search data's parameters and the problem; m_HeurParams is
// the caller's to recompute. A grammar error is shown, and ends the
// application with what was applied so far kept.
void ApplyPredefinedAdditionalHeuristics();
// The same with the given keywords, visited in ascending byte order.
void ApplyPredefinedKeywords(const std::set<std::string>& keywords);

// Position tests of the relaxation of the special heuristics
// (relaxation/relaxation_position_tests.cpp). They read the root position and
// leave it as it was; those about Black's mobility ask after a White pass.

// White's only officer is one queen and a white pawn promotes unstoppably.
bool HasLoneQueenUnstoppablePawn();
// White has a queen and a knight but no pawn, rook or bishop, and the black
// king stands on the edge.
bool IsQueenAndKnightsAgainstEdgeKing() const;
// White's figures other than pawns, the king included, within four files
// and four ranks of the black king.
uint8_t CountWhiteFiguresNearBlackKing() const;
// The black figures other than pawns, the king included, that can move: 0,
// 1 or 2, the count stopping above one (chess/mobility/mobility.cpp).
uint8_t CountMovableBlackNonPawns();
// Some black figure, king and pawns included, can move
// (chess/mobility/mobility.cpp).
bool HasBlackMobileFigure();
// The queen against a pawn wall: the black king one square from the edge
// behind three of its pawns, both kings held by pawns, no black officer and
// no white pawn free. 255 with the king on the fourth rank, 1 higher up, 0
// when the pattern does not stand.
uint8_t IsQueenAgainstPawnWallPattern();
// White's figures other than pawns, the king included, within three files
// and three ranks of the black king.
uint8_t CountWhiteFiguresNearBlackKingWithin3() const;
// SH_KEEPKINGWITHINEXTEDGE may take the place of a dropped edge heuristic:
// White's force near the king holds it, or few minor figures face a cornered
// or edge king in a wide free box.
bool CanKeepBlackKingWithinExtEdge();
// SH_DONTLETFIGUREUNBLOCK may rest for one pass: some white figure (not the
// key figure) can leave the net with a move after which Black has no
// saving reply within four plies.
bool CanWhiteFigureLeaveDLFUNet();
// SH_DONTLOSEANYFIGURES may go before the edge heuristics: a white pawn
// decides, or White has force enough to spare figures.
bool MayDropDontLoseAnyFigures();
// A white rook or queen beside the black king on its line, or fencing it
// from the next file or rank with an open line one past the king, where
// Black cannot take it at once.
bool IsWhiteHeavyFigureAtBlackKing();
// White's moves of the figure on the square (after a Black pass when Black
// is to move) to squares where Black cannot take it at once.
uint8_t CountSafeMovesOfWhiteFigure(int square);
// White's figures with a legal move (after a Black pass when Black is to
// move; after the first legal king move when White is in check), leaving out
// figures that keep a listed blocked figure shut in. The flag has no effect.
uint8_t CountMovableWhiteFigures(uint8_t flag);
// The counting part of CountMovableWhiteFigures, White not in check.
uint8_t CountMovableWhiteFiguresTwin();
// A white rook closes the black king's open side: on or beside its file
// (rank) with a clear line to it, every other neighbour of the king black or
// off the board.
bool IsWhiteRookBesideBlackKing() const;
// A white rook or queen within two squares of the black king, or one step
// along a line from a square next to it.
bool IsWhiteHeavyFigureNearBlackKing() const;

// Target squares of the single-queen mate
// (single_queen/single_queen_squares.cpp)

// Up to four squares where the lone white queen can mate the black king,
// the more central first and corners last, packed one byte each with the
// first in the highest used byte and 255 above it; 255 when none.
uint32_t PackSquaresWithUnattackedNeighbourhood();
// The square and one neighbour along a rank or file are open (no white
// attacker but the queen) while the squares around are not, and the target
// beyond is not attacked by a black figure other than the king.
bool IsSingleQueenMatingSquare(int file, int rank);

// Texts of the special heuristics (heuristics_text.cpp). The whole list is
// written beside the problem's heuristics snapshot
// (problems/solving/heuristics_snapshot.cpp).

// The parameter text of one special heuristic ("STRICT", "E7,D5", ...); empty
// when it has none.
std::string GetSpecialHeuristicParamsText(TSpecialHeuristics bit) const;
// Every special heuristic of the position with its parameters, ", " between.
std::string GetSpecialHeuristicsText(bool bWithQuickMode) const;
// Quick mode: the heuristic passes may cut a line at a repetition at once.
// Not in the exact pass, not under the problem's SafeMode, and not while the
// edge heuristic holds the black king "ALMOST_STRICT" against at most one
// white officer, where the search judges as exactly as in the exact pass.
bool IsInQuickMode() const;

// Line and room tests of the special-heuristics selection

// A white queen or rook stands on, or reaches, the black king's lines or the
// lines two away from it.
bool TestWhiteHeavyFigureLinesToBlackKing();

// Black-camp tests of the selection (predicates/selection_position_tests.cpp)

// With 16 plies or more left and no black figure move worth making, at least
// three black pawns stand blocked in front by a white bishop's guard, none
// can take a white figure and none is freed by a pinned neighbour.
bool AreBlackPawnsFrozenUnderWhiteBishop();
// The black king stands on the edge near a corner and the square diagonally
// inside that corner (b2, g2, b7, g7) is empty and not attacked by White.
bool IsCornerEscapeSquareFree() const;
// More than eight black figures and the king walled in by them: held inner
// guards and outer figures on all four sides, or a crowded neighbourhood.
bool IsBlackKingFortified() const;
// Some black figure other than the king has a good move: a legal move after
// which White neither wins it nor mates in one.
bool HasGoodBlackFigureMove();
// The good moves of the black figure on the square, counted up to the limit
// (with White to move: after a white pass).
uint8_t CountGoodMovesOfBlackFigure(int square, uint8_t limit = 0xFF);
// The black bishops, rooks, queens and knights that have a good move.
uint8_t CountBlackOfficersWithGoodMoves();

// Board predicates of the selection (predicates/selection_board_predicates.cpp)

// Sets F2_WRONG_BISHOP_ENDING of m_wFlags2 when White has only bishops of
// one colour and rook-file pawns on one file whose promotion square the
// bishops do not cover; clears it otherwise. Black's material is not read.
void UpdateWrongBishopFlag();
// The men on the board: non-pawn men (kings included) and pawns, of both
// colours and of White alone.
void CountFiguresAndPawns(uint8_t& men, uint8_t& pawns, uint8_t& whiteMen, uint8_t& whitePawns) const;
// Going down the file from the square over black figures: a listed blocked
// officer or the black king is met before a figure that could move.
bool IsBlackFigureBlockedTowardKing(int square) const;
// The black king off the edge with at least five blocked neighbours that
// leave open exactly one side of its 3 x 3 box.
bool IsBlackKingWalledByBlockedFigures() const;
// Offers the black officers (pawns) to the SH_DONTLETFIGUREUNBLOCK list in
// square order; the number listed.
uint8_t AddBlackOfficersToDLFUList();
uint8_t AddBlackPawnsToDLFUList();
// A lone black pawn on the second rank stopped by a white bishop or knight,
// with a black rook or queen first up its file behind it.
bool HasBlockedBlackPawnBackedByHeavyFigure() const;
// The first black pawn from a1 reaches its promotion within the moves left.
bool CanFirstBlackPawnPromoteInTime() const;
// The figure on the square stands in the black king's 3 x 3 box, or reaches
// its edge along its rank or file (a white rook through figures) onto a
// square without a white pawn.
bool CanFigureReachBlackKingZoneAlongLine(int square) const;
// The squares of the input that pass that test, or that hold a rook or queen.
void FilterSquaresReachingBlackKingZone(TSquareSet& out, const TSquareSet& in) const;
void FilterSquaresOfRooksAndQueens(TSquareSet& out, const TSquareSet& in) const;
// White has only a queen and a knight, and fewer than three black figures
// stand next to the black king.
bool IsQueenKnightAgainstLooseBlackKing() const;
// Up to four squares packed one a byte from the lowest, 255 ending them:
// one is more than two king steps from the white king.
bool IsAnySquareFarFromWhiteKing(uint32_t packed) const;
// A black pawn of the second rank has a legal move.
bool HasBlackSecondRankPawnWithLegalMove();
// A white pawn of the third rank or higher beside the black king, protected
// by another white pawn.
bool HasProtectedWhitePawnNextToBlackKing() const;
// Black has a queen, White four officers or more, and the black king one
// square from the edge has fewer than three flights.
bool IsExtendedEdgeStrict();
// Every square next to the black king holds a black figure.
bool IsBlackKingWalledIn();
// Black's one movable figure (White to move: after its pass) is a rook or
// queen, and the black king has no flight.
bool IsLoneMobileBlackHeavyFigure();

// Mobility balance near the black king (predicates/mobility_balance.cpp). Every
// square a ray or jump reaches scores a point when no figure of the mover's
// colour stands on it and another when it is next to the black king; a ray
// stops after its first occupied square.

uint16_t ScoreWhiteRookLines(int file, int rank) const;
uint16_t ScoreWhiteBishopLines(int file, int rank) const;
uint16_t ScoreBlackRookLines(int file, int rank) const;
uint16_t ScoreBlackBishopLines(int file, int rank) const;
// White's figures by their lines and jumps, its king by its nearness to the
// black king, and the white pawns near the black king.
uint16_t ScoreWhiteMobilityNearBlackKing() const;
// Black's figures by their lines and jumps, and the black king's flights
// (none when a white pawn holds it on its last rank).
uint16_t ScoreBlackMobilityNearBlackKing();
// White's pressure on the black king outweighs Black's room near it.
bool IsWhiteMobilityDominant();

// King-zone counts and square lists
// (predicates/king_zone_counts.cpp). Boxes are clipped to the board;
// the neighbours of a king are the squares next to it.

// Black pawns in the 5 x 5 (3 x 3) box centred on the black king.
uint8_t CountBlackPawnsNearBlackKing() const;
uint8_t CountBlackPawnsBesideBlackKing() const;
// White pawns within two files of the black king, from two ranks below it
// (from the second rank for a king on the fifth) up to one above it.
uint8_t CountWhitePawnsAroundBlackKing() const;
// White pawns on the seventh rank, and those that can promote next move.
uint8_t CountWhitePawnsOnSeventhRank() const;
uint8_t CountPromotableWhitePawnsOnSeventhRank() const;
// Neighbours of the black king from which a white rook is the first figure
// along the rank or file.
uint8_t CountBlackKingSquaresOnWhiteRookLines() const;
// Distinct black rooks attacking the white king's neighbours (x-ray
// included, pinned ones not).
uint8_t CountBlackRooksAttackingWhiteKingZone() const;
// Distinct white figures but pawns (line pieces only) that attack a
// neighbour of the black king directly and unpinned.
TSquareSet CollectWhiteGuardsOfBlackKingZone() const;
TSquareSet CollectWhiteLinePiecesGuardingBlackKingZone() const;
// A black figure but the king takes a listed figure unpinned, or the black
// king takes one White does not protect.
bool CanBlackCaptureListedFigure(const TSquareSet& squares) const;
// The first white figure that alone guards a neighbour of the black king and
// that Black can take (a queen with a safe move spared); empty when none.
void FindCapturableSoleGuardOfBlackKingZone(TSquareSet& guard);

// Material predicates of the selection
// (predicates/selection_material_predicates.cpp)

// White's officers are too few to confine the black king without help.
bool HasFewWhiteOfficers() const;
// White has pawns and at most one minor piece, and the black king is nearly
// free of its own figures (none beside it in a corner, at most one elsewhere).
bool IsWhitePawnEnding() const;
// Takes the two squares (without them: the first two sea-snake squares
// under SH_SEASNAKE) out of the SH_DONTLETFIGUREUNBLOCK list; the last one
// taken out ends the heuristic.
void RemoveSquaresFromBlockedFiguresList(std::optional<std::pair<TSquare, TSquare>> squares = std::nullopt);
// A black officer White wins: by count, fewer real defenders than White's
// attackers (a lone defender counts unless it is the king, pinned or behind
// another); otherwise attacked by White, and beside the white king either
// unprotected or attacked by another white figure too.
bool IsBlackOfficerEnPrise(bool bByCount) const;
// With more than 13 plies left, Black's one pawn on its second rank away
// from its king is all that stops White's short mate. The position is left
// as it was.
bool DoesWhiteMateWithoutAdvancedBlackPawn();
// The black king wedged between pawns in front of the white king, or held
// on a line by a covered white bishop beside both kings: 1, else 0.
uint8_t IsBlackKingWedged();
// White to move: a quiet move that leaves the black king no flight, stands
// where Black cannot take it, and threatens mate in one.
bool HasWhiteQuietMateThreat();
// White to move: the white officers (the key figure of SH_KEYWHITEFIGURE
// spared) with a move after which Black has no saving reply. The argument is
// not read.
uint8_t CountWhiteOfficersWithDecisiveMove(uint8_t);

// Nets around the black king (predicates/king_net_tests.cpp)

// The squares next to (file, rank) that White attacks.
uint8_t CountWhiteAttackedNeighbourSquares(int file, int rank) const;
// White's checks whose checking figure Black cannot simply take (Black to
// move and not in check: after Black's pass); a king step only when it
// uncovers the check. The first argument is not read. Their number.
uint8_t ListSafeWhiteChecks(uint8_t, TMove* pMoves);
// White to move: SH_ASSERTBLACKKINGSURROUNDED may take its strict form (set
// in the search data, true): the king without flights in a tight net, or
// with one flight that a safe check takes, leaving one escape beside it.
bool DecideAssertBlackKingSurroundedStrict();
// White to move: the white figure on the square can, in one legal move,
// take a neighbour of the black king under guard: standing there covered,
// attacking it, or uncovering a line onto it.
bool CanWhiteFigureGuardBlackKingZoneInOneMove(int square);
// White to move: a double check after which the black king, and the king
// after each of its steps, keeps fewer than three flights.
bool HasWhiteDoubleCheckNet();

// Heuristic probes by short mate search (selection/heuristic_probes.cpp).
// Each puts its word in force and the problem in safe mode for the probe
// only; true means the word holds: the short search under it did not show
// Black escaping the mate (the fixed-depth step's answer 0 at every depth).
// The memo may be null.

// The probe of the word in force: depth 0 chooses the depth (and a deeper
// confirming depth) from the position.
bool ProbeHeuristicsByShortSearch(THeuristicProbeMemo* pMemo, uint8_t depth);
// The probe of a word (SH_KEYWHITEFIGURE kept beside SH_KEEPKINGONTHEEDGE),
// with Black's right to pass taken away.
bool ProbeHeuristicWord(TSpecialHeuristics word, THeuristicProbeMemo* pMemo, uint8_t depth);
// SH_KEEPKINGONTHEEDGE with the given strictness, with SH_DONTLETPROMOTEDQUEENMOVE beside it when asked.
bool ProbeKeepKingOnEdge(bool bStrict, bool bAllowExceptions, bool bPromotedQueenRule, THeuristicProbeMemo* pMemo);
bool ProbeStrictKeepKingOnEdge(THeuristicProbeMemo* pMemo);
// The same, remembered in a caller's answer byte (PROBE_NOT_ASKED until asked).
bool ProbeKeepKingOnEdgeCached(bool bStrict, bool bAllowExceptions, uint8_t& answer, THeuristicProbeMemo* pMemo,
                               bool bPromotedQueenRule);
bool ProbeExtEdgeCached(uint8_t& answer, THeuristicProbeMemo* pMemo);
// Word a together with b; when that fails and b is not 0, b alone at the
// depth just probed.
TProbeFallback ProbeWordWithFallback(TSpecialHeuristics a, TSpecialHeuristics b, THeuristicProbeMemo* pMemo);
// Probes the listed blocked figures one by one (only entry index unless it
// is PROBE_ALL_ENTRIES) and takes out of the list those that fail; the
// number taken out.
uint8_t ProbeAndPruneDLFUFigures(uint8_t index, THeuristicProbeMemo* pMemo);
// Black officers with a move after which White has no mate in one (White to
// move: after its pass), and whether there is one.
uint8_t CountBlackOfficersAvoidingMateInOne();
bool HasBlackOfficerMoveAvoidingMateInOne();

// The winning capture of a confined heavy figure
// (predicates/winning_capture.cpp)

// The black (white) queens without a safe move, else the rooks without one.
TSquareList64 ListConfinedBlackHeavyFigures();
TSquareList64 ListConfinedWhiteHeavyFigures();
// White to move takes the one confined black heavy figure by its one attacker
// and Black takes back the one confined white heavy figure it can take
// safely, the black king's room not growing: the position after the exchange,
// two plies ahead on the ply stack; null when there is no such exchange.
TChessboard* PlayWinningCaptureOfConfinedFigure();
// The black king's flight squares (king lifted) after that exchange, 255
// when there is none.
uint8_t CountFlightsAfterWinningCapture();

// Position analyses of the special heuristics that the move makers ask

// White has only pawns and the black king stands on the eighth rank between
// two advanced white pawns.
bool IsBlackKingBetweenTwoAdvancedWhitePawns() const;

// Small tests of the sea-snake analysis (sea_snake/sea_snake_analysis.cpp)

// A square for the white king with a triangle of free squares beside it, at
// least four squares from the black king and unguarded by Black, where White
// can lose a tempo; one that Black cannot come to guard is preferred.
// NO_SQUARE when the kings stand more than three squares apart or none exists.
TSquare FindWhiteKingTriangleSquare();
// Black would be stalemated with the figure on the square taken off (with
// White to move: after a white pass, false while White is in check).
bool IsBlackStalematedWithoutFigure(int square);
// White mates within three plies with the black figure on the square taken
// off, the special heuristics switched off: 1 or 0; -1 when the black king is
// in check or the figure is pinned to it; 0 when it shields the white king.
int8_t IsMateWithinThreePliesWithoutFigure(int square);
// Fills the search data's list of black pawns diagonally next to a black
// bishop that is walled in by black figures.
void CollectPawnsBesideEntombedBlackBishop();
// The black figure on the square can step to a neighbouring square on its
// lines (a knight: to one of its jump squares) that is empty or white.
bool CanBlackFigureStepToFreeSquare(int square) const;
// Some black figure has a legal move after which it guards the square (the
// figure standing on it: any legal move; a black pawn there never).
bool CanBlackGuardSquare(int file, int rank);
// A black pawn that White cannot stop on its way to the first rank.
bool HasBlackRunningPawn();
bool IsBlackPawnRunning(int square);
// White's king walk cannot take Black's good moves away: White is in check
// or Black has a good figure move, and every legal white king move leaves
// Black one.
bool IsWhiteKingWalkBlocked();
// The pendulum of the sea-snake pattern (sea_snake/sea_snake_pendulum.cpp)

// White to move (Black to move: after a black pass, nothing while Black is in
// check): every black figure but the king is tied, held or walled in except
// one bishop, rook or queen swinging between two squares. The record names
// the pendulum's squares, NO_SQUARE when there is none; the lists receive
// what the detection found. In the hand-set mode of the search data the
// record starts as set by hand and the figures that do not fit it are noted.
TSeaSnakeRecord FindSeaSnakePendulum(TSeaSnakeWorkLists& lists, bool bAfterPass = false);
// Every legal move of the black figure on the square loses at once: White
// mates in one, mates shortly, or wins by a capture followed by mate (asked
// after a white pass with White to move). The refuting white figures join
// the key white figures, and the extra depth rises to the refutation class.
bool IsBlackFigureTied(int square, TSeaSnakeWorkLists& lists);
// The black pawn on (file, rank) is held on its way to the first rank; the
// white pawns that hold it go into the race squares. With a pendulum square
// given, a white rook that stops it at the promotion square goes to stop.
bool IsBlackPawnHeld(int file, int rank, TSquareSet& keyWhite, TSquareSet& pawnRace, TSquare& stop,
                     TSquare pendulum, bool bAfterPass);
// The steps of the black rook on (file, rank) with its own square listed
// first: free, all punished, or confined to a short line.
static constexpr uint8_t ROOK_STEPS_FREE = 0;
static constexpr uint8_t ROOK_STEPS_PUNISHED = 1;
static constexpr uint8_t ROOK_STEPS_SHORT_LINE = 2;
uint8_t TestBlackRookStepsWithKing(int file, int rank, TSquareSet& squares, TSeaSnakeWorkLists& lists);
// A white pawn on the seventh rank next to the black bishop whose promotion
// square the bishop holds; NO_SQUARE when none.
TSquare FindWhitePawnStoppedByBlackBishop(int bishop) const;
// White to move: mate within three plies; the mating first move goes to the
// search data's m_LastMatingMove. The five-ply form records it the same way.
bool HasMateWithinThreePlies3();
bool HasMateWithinFivePlies2();
// What holds a black line figure (sea_snake/sea_snake_confinement.cpp)

// The black bishop on (file, rank) is confined: every square it can use
// without White punishing the step lies next to it, and from there it has
// no safe square off that diagonal. The squares join the list, the bishop's
// own first; the white figures that punish go to the key white figures,
// those that close the way on to the rook work list.
bool CollectBlackBishopPendulumSquares(int file, int rank, TSquareSet& squares, TSeaSnakeWorkLists& lists);
// Along the line (df, dr) from the black rook on (file, rank): White
// punishes every step. The steps it does not punish join the list.
bool AreBlackRookNeighbourStepsPunished(int file, int rank, int df, int dr, TSquareSet& squares,
                                        TSeaSnakeWorkLists& lists);
// The listed squares along (df, dr) are a short line the rook cannot leave:
// at most two, and none with a safe square across the line.
bool IsBlackRookConfinedToShortLine(int file, int rank, int df, int dr, const TSquareSet& squares,
                                    TSeaSnakeWorkLists& lists);
// The white figures that alone (then together) cover the black king's square
// and its free neighbours after the mate, named by their squares before it.
void AddMatingNetFigures(TSquareSet& keyWhite, const TMove& mate);
// The white rook on the square stops a black pawn on the promotion square:
// after the rook goes there, every black reply but a pawn's or the
// pendulum's is legal without a capture and leaves White a mate within five
// plies.
bool DoesWhiteRookStopPromotion(int rook, int promotion, TSquare pendulum);
// The black figure's step is punished: illegal, or refuted as in the tied
// test, but not by the white king taking back, nor by a king listed among
// the key figures (it is bound to its walk).
bool IsBlackStepPunished(const TMove& step, TSeaSnakeWorkLists& lists);
// How far a white move refutes a black figure's move.
enum TBlackMoveRefutation : uint8_t {
  REFUTED_BY_MATE_IN_ONE = 0,
  REFUTED_BY_SHORT_MATE = 1,
  REFUTED_BY_CAPTURE = 2,
  NOT_REFUTED_BLACK_MOVE
};
// The detection's steps (sea_snake/sea_snake_pendulum.cpp).
uint8_t ClassifyRefutationOfBlackMove(int destination, TSeaSnakeWorkLists& lists);

// The white figures of the sea-snake pattern
// (sea_snake/sea_snake_white_figures.cpp)

// A white bishop, rook, queen or knight that cannot step anywhere: every
// square its steps reach holds another white figure (not the king; with
// KingCounts the king too). A bishop may also have a free edge square beside
// the black king where the king would take it. Never true for a pawn or king.
template <bool bKingCounts>
bool IsWhiteFigureBoxedInBy(int square);
bool IsWhiteFigureBoxedIn(int square) { return IsWhiteFigureBoxedInBy<false>(square); }
bool IsWhiteFigureBoxedInKingCounts(int square) { return IsWhiteFigureBoxedInBy<true>(square); }
// An unpinned white figure other than the king and the pawns attacks the
// square directly and is boxed in.
bool IsSquareAttackedByBoxedInWhiteFigure(int file, int rank);
// The white figure on the square is the only white guard of squares that the
// listed free black figures could reach: those squares by black figure, and
// true when there are any. True with an empty map when one of the black
// figures can take it; false when the list is empty.
bool CollectSoleGuardSquares(int square, const TSquareSet& otherBlack, TSoleGuardMap& guards);
// The white pawn on the square still has something to do: it can take a
// black figure, or no black pawn stands in front of it on its file. False
// with the flag set when it is the only guard of a capture square beside the
// black king.
bool IsWhitePawnFree(int square, bool& bSoleGuardOfKingSquare);

// A black rook pinned on a diagonal of its king by a white bishop or queen
// that Black cannot take, standing where the white king's walk to the
// pendulum needs to pass (see below); NO_SQUARE when none, when the record
// has no two pendulum squares, or when the black king has a flight square.
TSquare FindPinnedBlackRookBlockingRoute(const TSeaSnakeRecord& record);
// The white king finds no walk to the pendulum on its square while the rook
// stands, and finds one with the rook lifted.
bool DoesPinnedRookBlockKingRoute(int rook, int pendulum, int other);

// Where the pendulum figure stands: on its square, else on its other square
// (the two then swapped), else where the key-figure lookup finds it.
bool LocatePendulumFigure(const TSeaSnakeRecord& record, TSquare& pendulum, TSquare& other) const;
// The white king's walk to the pendulum while the white bishop on the square
// keeps the black rook pinned and the black king without a flight: each step
// with the bishop squares allowed meanwhile (empty: any). False, the route
// empty, when the walk cannot be made.
bool PlanPinningBishopRoute(int bishop, int rook, const TSeaSnakeRecord& record,
                            std::vector<TSeaSnakeRouteStep>& route);
// White is in zugzwang too: every white figure but the king is boxed in, the
// sole guard of squares a free black figure could reach (those squares by
// figure into figureSquares), an idle pawn, or the one bishop that keeps a
// black rook pinned on the king's walk (then noted in the record, with its
// walk in route).
bool ClassifyWhiteFiguresForSeaSnake(TSeaSnakeRecord& record, const TSeaSnakeWorkLists& lists, TSquareSet& idlePawns,
                                     TSeaSnakeFigureSquares& figureSquares, std::vector<TSeaSnakeRouteStep>& route);

// The sea-snake analysis (sea_snake/sea_snake_pattern.cpp)

// Decides whether the position is of the sea-snake kind and, when it is,
// fills the record (also returned: it names no pendulum otherwise), the
// pattern, the thread's sea-snake lists and the problem's figure squares,
// and files the pattern in the board-pattern cache. The route receives the
// white king's walk when a white bishop must keep a black rook pinned. The
// position is the same on return.
TSeaSnakeRecord AnalyseSeaSnake(TSeaSnakeRecord& record, TSeaSnakePattern& pattern,
                                std::vector<TSeaSnakeRouteStep>& route);
// Completes the record (the pendulum's other square, the approach square,
// the two pendulum squares in order; no pendulum when no approach is found)
// and builds the pattern: placement table, the king's route from the
// turn-back square to the approach square, and the idle white pawns.
TSeaSnakePattern& BuildSeaSnakePattern(TSeaSnakePattern& pattern, TSeaSnakeRecord& record,
                                       const TSeaSnakeWorkLists& lists, const TSquareSet& idlePawns,
                                       TKingStepMap& steps);
// The pendulum's other square: the first step of the figure on the pendulum
// square that White does not punish, neither onto a capture-mate square nor
// onto a key white figure. The second rule for the white king's approach
// square: the square typed by hand while the king can still use it; the
// third: beside the record's squares (the other one first), the square Black
// does not attack that the king reaches soonest over such squares. NO_SQUARE
// when none.
TSquare FindPendulumOtherSquare(TSquare pendulum, const TSquareSet& keyWhite, const TSquareSet& captureMates);
TSquare FindSeaSnakeApproachSquareAlt();
TSquare FindSeaSnakeApproachSquareFromRecord(const TSeaSnakeRecord& record);
// The detection with its pendulum settled: the figure named, no pendulum
// when its other square holds a white figure or Black would be stalemated
// without it, and the lists of other black figures and rook squares emptied
// when no figure was found. Also run by the sea-snake root preparation.
TSeaSnakeRecord DetectSettledSeaSnakePendulum(TSeaSnakeWorkLists& lists);

// The cheap gate of the sea-snake analysis: enough plies, more than queens
// and rooks, a white king that can walk, a black king without room, no
// running black pawn, a pendulum-like black officer and few black officers
// with good moves (sea_snake/sea_snake_analysis.cpp).
bool IsSeaSnakeCandidate();
// The gate's small questions, shared with the root tests: every figure beside
// the kings is a queen or a rook; Black to move, every flight of the black
// king leads to at most one further flight (none while it is in check); the
// problem's brute-force run, or the brute-force phase of a hybrid run, is in
// force, where the sea snake is never looked for
// (sea_snake/sea_snake_analysis.cpp).
bool HasOnlyQueensAndRooksBesideKings() const;
bool IsBlackKingShortOfRoom();
bool IsSeaSnakeBarredByBruteForce() const;

// The sea-snake root tests (sea_snake/sea_snake_root_tests.cpp)

// White to move: a move of the list leads into a sea-snake position at once,
// or after Black's single good reply. The pattern of the best such move (the
// one farthest from the white king, or the one whose walk keeps the pinning
// bishop longest) is left in the search data and the problem; it and the
// moves with the same pattern go into the problem's sea-snake moves. False
// with 14 plies or fewer, in a brute-force run and with only queens and
// rooks beside the kings.
bool FindSeaSnakeAfterRootMove(const TMove* pMoves, uint8_t count);
// The same two white moves deep: after a first move that leaves Black a
// single good reply. The problem's sea-snake moves then hold that first
// move alone and its second moves hold the moves found after the reply.
bool FindSeaSnakeAfterTwoMoves();
// White's moves after which Black has a single good reply that leaves one
// black figure other than the pawns free; the count written, in list order.
uint8_t ListWhiteMovesForcingSingleReply(TMove* pMoves);

// Square lists of the blocked figures (blocked/blocked_figure_squares.cpp)

// Fills the two lists the single-queen mate mode reads, scanning a1 to h8:
// the figures that stay where they are (every figure but the black king and
// the white queen; a black pawn only when its file below it is fixed down to
// the second rank), and the stuck black pawns among them (no black officer
// guards them through a pawn chain, nor the black pawn above them).
void SplitFigureAndBlackPawnSquareLists(TSquareList64& fixed, TSquareList64& stuckPawns) const;
// A black figure other than the king attacks the square, directly or as the
// end of a chain of black pawns guarding each other.
bool IsSquareGuardedByBlackOfficerChain(int file, int rank) const;
// The white figures on the squares the figure on the square attacks (pawn
// captures, knight jumps, king steps, the first figure along each line), as
// squares, plus ATTACKER_PINNED when the figure is pinned to its own king for
// that capture or defence. Returns the count (at most 8).
uint8_t ListWhiteFiguresControlledBy(int square, uint8_t* pList) const;

// The blocked black figures screen (blocked/blocked_figures_screen.cpp)

// Lists, in square order, up to 8 black officers shut in so firmly that
// SH_DONTLETFIGUREUNBLOCK may keep them shut in; returns their number. Writes
// the blocked-officer lists of the search data; at the root also the blocked
// counts per kind, the mobile officers and the stuck white officers, and
// runs the king-box screen on the list. With bExtend (node analysis) a short
// list of figures beside the black king is completed by the other black
// officers, the one that gives Black's single good answer to White's opening
// move spared.
uint8_t FindBlockedBlackFigures(TSquare* pList, bool bExtend = false);
// The count of the screen after the black move (0 when it is not played);
// the search data's blocked-officer lists are left as they were.
uint8_t FindBlockedBlackFiguresAfterBlackMove(const TMove& move);
// A blocked neighbour guards the square along the step to it (bishop or
// queen diagonally, rook or queen along a line), or a blocked knight does.
bool IsGuardedByBlockedNeighbour(int file, int rank, const uint8_t* pBlocked) const;
// SH_KEYWHITEFIGURE: the black figure stands between the key white figure
// and the black king on a line it cannot move along.
bool IsBlackFigureOnKeyFigureLine(int file, int rank) const;
// White to move: a white move after which Black has more than one reply, or
// one reply out of check that is not a king move; a move leaving Black a
// single reply out of check is followed by it and searched one level deeper
// (not when the two moves only undo the two before). False with one ply left.
bool FindWhiteMoveOpeningBlackReplies(TMove& found);
// The distinct targets of the legal moves of the black figure (White to
// move: after a white pass, or in check after White's first legal evasion).
TSquareList64 ListBlackFigureTargetSquares(int square);
// Neighbours of the black figure without a black figure where it is safe.
uint8_t CountFreeSquaresAroundBlackFigure(int square) const;
// No jump of the black knight reaches a square without a black figure where it is safe.
bool IsBlackKnightTrapped(int file, int rank) const;
// A blocked black figure worth at least the figure on the square guards it.
bool IsGuardedByBlockedFigureOfValue(int square, const uint8_t* pBlocked) const;
// Thins a list of blocked officers: a knight whose jumps all stay away from
// the black king's neighbourhood leaves it.
void ReduceBlockedKnightList(TSquare* pList, uint8_t& count);

// The king-box screen of the root position (blocked/king_box_screen.cpp)

// Chooses unblocked black officers to be watched beside the blocked ones.
void ScreenBlackKingBox(const TSquare* pBlocked, uint8_t count);
// The black figure on the square can move to a square Black defends with it
// lifted and no unpinned white pawn attacks.
bool HasBlackFigureMoveToDefendedSquare(int square);
// A pawn of either colour strictly between the two squares of one line.
bool IsPawnBetween(int file1, int rank1, int file2, int rank2) const;
// The black king below the fifth rank sheltered by a black pawn of the first
// three ranks beside it, or two away on the first two ranks when Black
// defends the pawn or White does not attack it.
bool HasBlackPawnShelterNearKing();

// Relaxation of the special heuristics pass by pass

// The dry run of the relaxation (relaxation/relaxation_dry_run.cpp,
// CountRelaxationSteps in relaxation/relaxation_context.h) with this position
// as the root: the steps until it ends and, second, how many of them make a
// new heuristic setting. With the flag the count ends at the first step that
// leaves neither edge heuristic. The position, its search data and its
// problem stay as they are.
std::pair<int, int> CountPossibleRelaxationSteps(bool bStopWhenEdgeRelaxed);
// Relaxes the root's special heuristics one step: 0 when nothing is left
// to relax; a negative result (bit 7) marks a new heuristic setting. The
// context form writes the problem's fields only into the context.
int8_t TryRelaxSpecialHeuristics();
int8_t TryRelaxSpecialHeuristics(TRelaxationContext& context);
// Writes the BEFORE (AFTER) line of the relaxation log: local time, worker
// id and the heuristics text of the position.
void LogTryRelaxSpecialHeuristics(bool bBefore) const;
// The list of blocked figures loses the figures recorded for removal; true
// when one went and some remain.
bool RemoveRecordedDLFUSquares();
// Against a listed black queen the listed bishops and knights leave the
// list; true when it changed.
bool KeepOnlyHeavyDLFUFigures();
// The extended edge may count the king's corner in: three gate squares of
// the corner's zone are closed by pawns. True when it marked it.
bool MarkCornerForExtEdge();
// SH_KEEPKINGONTHEEDGE (strict, no second relaxation count) with White's
// officers a queen and a bishop only: replaced by
// SH_ASSERTBLACKKINGSURROUNDED; true when replaced. Callers restore the word.
bool SwitchEdgeHeuristicToKingSurrounded();
// Tests of the selection: a forced-mate run with verified heuristics suits
// the position (white and black material, black king flights); a black queen
// or rook is nearly immobile; Black (to move) mates at once, a move the move
// maker refuses as lost for White counting as a mate.
bool IsPositionForVerifiedForcedMate(int16_t whiteMaterial, int16_t blackMaterial, uint8_t flights);
bool HasNearlyImmobileBlackHeavyFigure();
// The black rook on the square has one safe direction and a black officer
// beside it, and few other black heavy figures are free.
bool HasBlackMateInOne();
// Clears SH_KEYWHITEFIGURE and SH_FINDFORCEDMATE.
void SwitchOffKeyWhiteFigureAndFindForcedMate();

// Position analyses of the selection (predicates/selection_analyses.cpp)

// The walk from (file, rank) over the diagonals of a black bishop: true when
// every square it reaches is empty with no neighbour on its rank or file, or
// holds a black pawn locked by a white pawn below that nothing beside them
// can free. The region gets the squares walked, the locked set the black
// pawns met (each once); path holds the squares of the current walk by depth.
static bool CollectSealedDiagonalRegion(const TFigureCode* squares, int file, int rank, TSquare* path, int depth,
                                        TSquareSet& locked, TSquareList64& region);
// With SH_FINDFORCEDMATE on its own (not verified, not preliminary): sets the
// custom relaxation limit of the forced-mate run (the standard limit, or 3
// against a heavy black army) for a king held on the edge by few figures, or
// where no white pawn decides, the black king has at most one flight and a
// lone white queen is attacked and cannot move without loss. 1 when set.
uint8_t ChooseCustomForcedMateRelaxation();

// Moves the problem's move set and zugzwang map allow or prefer

// The first move is in the problem's move set, or the set is empty.
bool IsMoveAllowedByProblemMoveSet(const TMove& move) const;
// Where the figures of the problem's square set stand now (followed from
// after the first move when the move set is not empty, else from the root),
// added to the set unless captured or already there.
void AddTracedProblemSquares(TSquareSet& squares) const;

// Key-figure and listed-square lookups

// The problem's extra white-king squares of the sea-snake analysis, added to
// the set without duplicates.
void ListExtraSeaSnakeSquares(TSquareSet& squares) const;
// SH_KEYWHITEFIGURE given by its key figure's square alone (a problem's
// setting): fills in the search data the black figure the key line holds
// (walking from the key figure toward the black king, the first black
// knight, bishop on a file or rank, or rook on a diagonal; 255 when none)
// and whether the key figure is a rook.
void FillKeyWhiteFigureBlocker() const;
// A figure of the SH_DONTLETFIGUREUNBLOCK list (of any colour) touches the
// square at close range: a knight's jump, or a step along its own lines.
bool IsSquareTouchedByDLFUFigure(int square) const;
// A black bishop (not a queen) stands diagonally next to (file, rank).
bool IsBlackBishopDiagonallyAdjacent(int file, int rank) const;
// SH_ZUGZWANG: the problem's move map holds the parent's last move with this
// position's last move among its squares.
bool IsZugzwangMapReply() const;
// With more than 13 plies left: the distinct white moves toward the
// positions of the problem's zugzwang map; their number.
uint8_t CollectMovesTowardStoredPositions(TMove* moves);
// Moves the one or two moves SH_ZUGZWANGTRIANGLES prefers to the front.
void MoveZugzwangTriangleMovesToFront(uint8_t count, TMove* moves);
// The first white move (in the order toward the stored position) after
// which White reaches it or nearly so: within two plies when one figure of
// a side stands away from its stored square, else within four.
bool FindMoveTowardStoredPosition(const TChessboard& stored, const TSquareSet& pawns, TMove& found);

// The safe-mode decision (selection/safe_mode.cpp) and its confinement analysis
// (selection/confinement_analysis.cpp)

// The map the special-heuristics analysis builds of a position; the
// safe-mode decision hands it on to the test of a listed square.
struct THeuristicAnalysisMap;
// The squares the confinement analysis works on: the confined black figure
// and the white king's square; NO_SQUARE where void.
struct TConfinementRecord {
  TSquare m_aSquares[2] = {NO_SQUARE, NO_SQUARE};
};

// Root position, before the pass threads start: sets the problem's
// safe-mode byte by the ordered material, mobility and pattern rules
// (flag nonzero or SH_SEASNAKE: the sea-snake form); 1 when it set it. It may
// add a square to the SH_DONTLETFIGUREUNBLOCK list and switch to
// SH_KEEPKINGONTHEEDGE on the way. The map may be null.
uint8_t DecideSafeMode(uint8_t flag, const THeuristicAnalysisMap* pMap);
// White to move: a white move after which Black is mated, or every legal
// black reply checks the white king or is met by a mate in one.
bool HasWhiteMateInTwoMoves();
// The black bishop on the square cannot get out past the white pawns: every
// diagonal way out ends on squares unpinned white pawns hold. visited (null:
// a fresh list) collects the squares looked at.
bool IsBlackBishopConfinedByWhitePawns(int square, TSquareList64* pVisited);
// The test of one square of the SH_DONTLETFIGUREUNBLOCK list by its index:
// the entry's figure still stands on its listed square, boxed in (the king
// counting, the confinement walk on). The map is not read.
bool CheckDontLetFigureUnblockSquare(uint8_t index, const THeuristicAnalysisMap* pMap);
// The kings within three: a free step of the white king Black does not
// attack that brings it nearer the black king (not next to it); NO_SQUARE
// when there is none.
TSquare FindWhiteKingSquareForConfinement();
void PrepareConfinementRecord(TConfinementRecord& record, TSquare figure) const;
// The record's first square holds no black officer: the caller voids it.
bool TestConfinementFirstSquare(const TConfinementRecord& record) const;
// None of the recorded black figure's moves is safe (Black to move, after a
// White pass when White is to move).
bool AnalyseConfinement(const TConfinementRecord& record);

// The single-queen mate mode (single_queen/single_queen_mode.cpp)

// SH_SINGLEQUEENMATE at the root, before the passes: the single-queen mate
// search under that heuristic alone, target square by target square; true
// when a target gave key moves, which are added to the key list (and, when
// every solution is asked, reported) with the word left at
// SH_SINGLEQUEENMATE. Otherwise the word loses the bit and false.
bool SettleBySingleQueenMateSteps(TMoveList* keyMoves);
// One target of the mode on the thread's root (SH_SINGLEQUEENMATE alone in
// force, the target index set): RESULT_MATE when it proved key moves,
// which it leaves in m_vecFoundMoves; anything else proves nothing.
int8_t RunSingleQueenMateStep();

// The first square, from a1, that holds the figure; -1 when none does
// (relaxation/relaxation.cpp).
int FindFirstFigure(TFigureCode figure) const;
