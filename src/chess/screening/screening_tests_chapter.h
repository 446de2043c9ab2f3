// The defence screening's board tests: what it asks of the position after a
// black reply.
 public:

// The black king's zone: the on-board squares next to the black king. Its
// controllers are the figures other than the king that attack a zone square
// and are not pinned (ListWhiteAttackersOfSquare<NoKing,SkipPinned,NoXRay>);
// sets keep the order of the zone (file offsets outside, rank offsets inside).

// White to move takes the black figure on the square at once: the king where
// Black does not guard it, an unpinned figure, or a pawn en passant; in check
// only a capture that answers the check.
bool CanWhiteCaptureFigureOn(int square);
// No pin on the white king forbids the white pawn's move to target.
bool IsPawnMoveFreeOfPin(int pawn, int target) const;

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

// Attack tests around the black king and of single white moves.

// A square next to (file, rank) that Black does not attack is attacked by two
// or more white figures, the queen among them.
bool HasQueenBackedSquareAround(int file, int rank);
// A white figure not on the square can reach or guard it in one legal move.
bool CanWhiteGuardSquareInOneMove2(int file, int rank, uint8_t mode);

// Material and exchanges: what a capture wins, the figure that has just
// moved, what Black wins back, and the small material searches. Values are
// the figure values of the board (pawn 1, bishop and knight 3, rook 5, queen
// 9, king 10); a value-and-square pair names nothing by (0, NO_SQUARE).
// Figures lifted for a test are put back before the answer.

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

// The defence screening's judgements of a black reply: the white king's forks.

// The black queen (or other figure) on the square has a move onto an empty
// square or a white figure from which it checks the white king along an open
// line, its pin allowing it, where White cannot take it.
bool TestRaysFromSquare(int square);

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

// Guards of a black pawn's promotion square (guard_moves.cpp).

// The white moves after which a white figure other than the king guards the
// first-rank target (a black pawn's promotion square), in the order of the
// figures from a1 and at most MAX_SIDE_GUARD_MOVES; priority 0.
uint8_t ListWhiteMovesGuardingSquare(int target, TMove* pMoves);
// One of those moves lands where Black cannot take the moved figure.
bool CanWhiteGuardSquareSafelyInOneMove(int target);

// Threat tests and blocking patterns that the board tests and the move
// makers ask. Moves are tried in the ply slots below the position.

// With 8 plies or more left, two black officers or more and White's one
// queen lifted, Black's figures are blocked (mode 1: for good, mode 0: now)
// and White's by guarded black pawns (screening_mobility_tests.cpp).
bool IsLockedExceptWhiteQueen(int mode);
// Some black figure other than one standing on the square has a move after
// which it guards the square (guard_moves.cpp).
bool CanAnyBlackFigureGuardSquare(int file, int rank);

// Board predicates that the mate search's nodes, their cuts and their
// special branches ask.

// On rank of square toward the black king's file: the square of the first
// black figure other than the king when it is pinned, else 0.
uint8_t FindPinnedBlackFigureOnRank(int square);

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

// White's line pieces and winning captures.

// The white figure of the move, once on its target, attacks the square (a
// pawn from the seventh rank as its promoted figure, a castling king by its
// rook, a plain king step not by itself), or the move uncovers a white line
// onto it (not for a queen).
bool DoesMovedWhiteFigureAttackSquare(const TMove& move, int square);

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

// The defence screening's scores of a reply after the checking scores.
// The first square of the white king's way toward the black king: the safe
// walk's step, else the step over a looser map where a square Black could
// cover stays open when every covering move lets a seventh-rank pawn promote
// (search/probes/king_walks/safe_king_walk.cpp); NO_SQUARE when it has none.
TSquare FindWhiteKingPathStepTowardBlackKing();

 private:

// Steps of the guard and check-move tests (screening_guards.cpp).
bool CanPinnedWhitePawnMoveAlongPin(int square) const;
bool CanWhitePawnGuardSquare(int square, int target) const;
bool DoesWhiteKingStepUncoverCheck(int target);
// Where the guard rules put the moves they find: the caller's list, never
// written past its room, or without a list only the news that one exists
// (guard_moves.cpp).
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

// A single white king step counts as a check only when it leaves the king's
// line to the black king with a white line figure of that line behind it
// (chess/threats/safe_checks.cpp).
bool DoesWhiteKingStepUncoverCheck(const TMove& move);

// Steps of the reply sweeps and the mating checks (reply_sweeps.cpp).
bool CanWhitePawnPromoteSafely(int pawn);
bool IsPromotionSquareSafe(int square);
