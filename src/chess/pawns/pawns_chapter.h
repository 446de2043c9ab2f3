// Pawns and promotion: pawn races, runs and walls of their ways, promotions
// now and soon, and the black pawns that threaten to promote.
 public:

// The black king's zone: the on-board squares next to the black king. Its
// controllers are the figures other than the king that attack a zone square
// and are not pinned (ListWhiteAttackersOfSquare<NoKing,SkipPinned,NoXRay>);
// sets keep the order of the zone (file offsets outside, rank offsets inside).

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
// The same test counting only promotions that give check at once (a queen on
// the target square sees the black king along an empty line) and without the
// second pawn's cover of a capture; for the loss of White's queen.
TSquare CanWhitePromoteSeventhRankPawnWithCheck();
// The test for the one white pawn on the 7th-rank square, out of check.
bool CanWhitePawnPromoteFromSeventhRank(int pawn);

// The screening's white pawn race, White to move (pawn_race_estimate.cpp):
// the moves the fastest white pawn needs to promote (0xFFFF without white
// pawns), plus a tempo each for a check to answer, a spare black move, a
// black back-rank defence and, in a pawn ending, the black king's tempo;
// without the tempi when the pawn is more than the moves left away or one
// step from promotion.
uint16_t EstimateWhitePawnRace();

// Black to move: the black pawn on the square has a legal push or capture
// (black_pawn_threat.cpp).
bool HasBlackPawnLegalMove(int square);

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

// A white pawn of the 6th or 7th rank goes through to promotion whatever
// Black does (White to move: one or two pawn steps; Black to move: every
// legal reply answered). The second form also accepts a sixth-rank step that
// leaves Black a legal move.
bool IsWhitePawnPromotionUnstoppable();
bool IsWhitePawnPromotionUnstoppable2();

// Board tests the search asks of a position. Moves are tried in the child
// slot of the ply stack; lifted figures and emptied squares are put back.

// The first white pawn, a7 to h7, that promotes at once without losing the
// new figure and without opening a line onto its own king: a push onto an
// empty square, or a capture, Black unable to take on the promotion square
// (a capture also counts when a second free white pawn covers the square and
// with both pawns lifted Black has at most one taker); in check only the
// capture of a checker on the eighth rank. NO_SQUARE when none.
TSquare FindSafeWhitePromotion();
// The same test of the white pawn on the square (seventh rank).
bool IsWhitePawnPromotionSafe(int pawn);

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
// when there is none; FREE_PROMOTION_SQUARE_GUARD (0) as soon as a promotion
// square has no black guard but the king at all.
static constexpr TSquare FREE_PROMOTION_SQUARE_GUARD = 0;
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
// answer the pawn's square, NO_PROMOTING_PAWN when none.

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

 private:

// Steps of the 7th-rank promotion test (seventh_rank_promotion.cpp): a
// capture is covered by a second pawn; the pawn promotes by taking the
// checker, or out of check.
bool CanPawnPromoteFreely(int pawn, TPromotionForm form = TPromotionForm::ANY);
// Steps of the black pawn threat (black_pawn_threat.cpp).
bool HasBlackPawnWinningCapture(int file, int rank);
uint8_t JudgeWhiteCaptureOfBlackPawn(int file, int rank);
uint8_t WalkBlackPawnPath(int file, int rank, uint8_t result, uint8_t* pFlag = nullptr);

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

// Steps of the evaluator's pawn races (pawn_race_counts.cpp, pawn_races.cpp).
bool CanBlackUndermineCoveringPawn(int cover, int promotion);

// Steps of the in-check answers to a black pawn (pawn_stopping_moves.cpp).
bool IsSquareAttackedByBlackWithWhiteKingLifted(int square);
void AppendKingStepsTowardPromotionSquare(int pawn, int target, TMove* pMoves, uint8_t& count);
// Steps of the pawn races (pawn_race_checks.cpp).
int CountFreeBlackOfficers();
// Steps of the stopping moves (pawn_stopping_moves.cpp).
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
