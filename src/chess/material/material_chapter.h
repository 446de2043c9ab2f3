// Winning material: static exchanges, captures, what each side wins at once or
// after a move, and rescues of a threatened figure.
 public:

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

// Attack tests around the black king and of single white moves.

// White can put a figure on the empty square by a legal move, or win the
// black figure on it with an officer (an unpinned attacker; while in check
// from elsewhere, none). False for a square with a white figure.
bool CanWhiteOccupyOrWinSquare(int file, int rank);
// With the figure on lifted taken off: White can legally take on (file, rank).
bool CanWhiteTakeOnSquareWithFigureLifted(int file, int rank, int lifted);
// White can take on (file, rank) without losing the capturer.
bool CanWhiteCaptureOnSquareSafely(int file, int rank);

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

// Safe captures and exchanges. White can take on a square when the king may
// (next to it, the square unguarded with the king lifted), when an unpinned
// figure attacks it, or en passant; while White is in check from elsewhere
// only the king may.

// White can take on (file, rank) with two figures lifted (counts and lists
// kept) and no check in force for the question.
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

 private:

// Steps of the black rescues (black_rescues.cpp).
bool IsSafeBlackLanding(const TMove& move);
// The safe guarding moves, with or without the figures that attack the
// target already (chess/screening/black_guards.cpp).
template <bool bSkipAttackers>
uint8_t CollectSafeBlackGuardMoves(int file, int rank, TMove* pMoves, int excluded);
// The body of CanBlackRescueFigureOnSquare and ListBlackRescueMoves
// (black_rescues.cpp).
template <bool bList>
uint8_t CollectBlackRescueMoves(int file, int rank, TMove* pMoves);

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
