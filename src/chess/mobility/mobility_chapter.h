// Mobility: which figures can move, move safely or reach a square, found
// without a move list where that is cheaper.
 public:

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

// Black figures with a safe move, into a set (black_safe_mobility.cpp).

// White to move: after a White pass. The black figures, king included, with
// a safe move (pawns by captures only; the Any form counts pawn pushes too);
// the figure whose check White's pass answered counts untested. Their
// squares are added to the set; the byte is not read.
uint8_t CountBlackFiguresWithSafeMoveIntoSet(uint8_t unused, TSquareSet& squares);
uint8_t CountBlackFiguresWithAnySafeMove(uint8_t unused, TSquareSet& squares);
// The black king, not in check, has exactly one flight square.
bool IsBlackKingLimitedToOneFlightSquare() const;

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

// A figure's safe move (safe_figure_moves.cpp).

// The first legal move, in generation order (castling included), of the
// figure on the square, of either colour, after which the other side does not
// attack its target; a pass (from = to) when none.
TMove FindSafeMoveOfFigure(int square);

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

// True when every square next to (file, rank) holds a black figure; the
// black king counts only when bKingCounts.
bool AreAllNeighbourSquaresBlack(int file, int rank, bool bKingCounts) const;

// Board predicates that the mate search's nodes, their cuts and their
// special branches ask.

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
// with the reply written, ESCAPE_NONE, or ESCAPES_OPEN (see board/results.h).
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

// Black to move, before the move: the move (from and to are read) was
// Black's only choice. Other king steps, pawn moves, knight jumps and
// captures by line figures are choices; quiet line moves and double steps
// are not. False while Black is in check.
bool WasBlackMoveForced(const TMove& move);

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
// Black to move: the legal moves of the black officers, square by square as
// the test above tries them; and the test of one of them, played in the
// child slot.
std::vector<TMove> ListLegalBlackOfficerMoves();
bool IsBlackMoveEscapingShortMate(const TMove& move);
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

// White's moves and captures onto one square, in fixed orders (the search
// tries them first to last).

// Every legal white move onto a square holding no white figure: captures,
// interpositions, pushes and double steps, en passant (promotions queen,
// rook, bishop, knight). The pseudo-legal form tests no pin and not the
// king's step.
uint8_t GenerateLegalWhiteMovesToSquare(int target, TMove* pMoves);
uint8_t GeneratePseudoLegalWhiteMovesToSquare(int target, TMove* pMoves);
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

// Safe checks: checks after which the defender cannot take the figure that
// moved. White's moves are tried in the ply slot of m_nMoves, Black's in
// place. With Black to move the white questions are asked after a Black pass
// (no repetition test then); asked while Black is in check they answer no.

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

// Figure lists and move-list operations.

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

// The black figure on (file, rank) has a step to a rank or file neighbour,
// respectively a diagonal neighbour, holding no black figure that does not
// expose its king; attacks on the target are not looked at.
bool CanBlackFigureStepOrthogonally(int file, int rank) const;
bool CanBlackFigureStepDiagonally(int file, int rank) const;
// The same for the jumps of the black knight on (file, rank).
bool CanBlackKnightMove(int file, int rank) const;

 private:

// Steps of the black bishop's escapes (black_bishop_escapes.cpp).
enum class TBishopEscapeVerdict : uint8_t { PassedOver, SecondExamination };
bool IsBishopEscapeSquare(int bishop, int square, TSquareSet& tied);
TBishopEscapeVerdict ExamineBishopOnSquare(int bishop, int square, TMove& capture, bool& bCoveredFromSquare);
bool IsSquareCoveredByHeavyFigureBehindPawn(int bishop, int square);
bool StepWhiteKingFrom(int file, int rank, bool bAway);
void MoveWhiteKingTo(int square);
// Step of the safe black mobility into a set (black_safe_mobility.cpp).
uint8_t CountBlackFiguresWithSafeMoveInto(TSquareSet& squares, bool bPawnPushes);
// HasBlackReplyAvoidingQuickMate under the heuristics in force (mobility_counts.cpp).
bool HasBlackReplyAvoidingQuickMateInner(uint16_t depthLimit);

// Helpers of the board tests.
bool IsSafeBlackMove(TMove& move, bool& bDefends);
bool CanBlackKingTakeOn(int square);

// Steps of the safe-move tests.
enum class TKingSteps : uint8_t { Counted, OnlyUncoveringCheck };
template <uint8_t Side>
bool HasSafeMoveOf(int square, TKingSteps kingSteps);

// An attacker worth less than the moved figure wins it whatever White retakes with.
bool CanBlackWinMovedWhiteFigure(uint8_t movedKind, int fromFile, int fromRank, int toFile, int toRank);
// The white pawn move legal and its figure safe on the target; bOwnCheck:
// White's check must be met; bChecking: the move must give check.
template <bool bOwnCheck, bool bChecking>
bool IsWhitePawnMoveSafeAs(int from, int to);

// Which black figures the mobility collection asks about, and the count at
// which it stops (0: it counts them all).
struct TBlackMobilityQuery {
  bool m_bExceptKing = false;
  bool m_bExceptPawns = false;
  uint8_t m_nEnough = 0;
};
template <TBlackMobilityQuery Query>
uint8_t CollectMobileBlackFiguresOf(TSquareSet* pSquares);
