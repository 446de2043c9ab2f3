// Threats and forks: checks and mates in one or two, threats after a pass, the
// kings' forks, and forcing moves.
 public:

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

// Attack tests around the black king and of single white moves.

// The white move would leave the white king attacked, as the move maker
// judges it: a king step onto a square Black attacks (the king lifted),
// castling out of or through check, a figure leaving its pin line, an
// en-passant capture that opens a line onto the king; in check, any move
// that does not answer it.
bool DoesWhiteMoveExposeKing(const TMove& move);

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
// The last term of the test whether a pawn beside one that has just made a
// double step can take it en passant (IsEnPassantCaptureAvailable): true for
// every such pawn, so the test holds whenever one stands there, pinned or
// not.
static bool ReturnTrue();

// The defence screening's judgements of a black reply: material, kings,
// exposed figures and Black's mate threats.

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
// move maker judges hopeless for White ends the search without a verdict
// (single_good_reply.cpp).
TSingleGoodReply FindSingleBlackGoodReply(TMove& reply);
TSingleGoodReply FindSingleBlackGoodReplyStrict(TMove& reply);
// The deep form: after the reply also no mate by the shortcut search below
// seven plies, the five-ply test asked with five plies left
// (single_good_reply.cpp).
TSingleGoodReply FindSingleBlackGoodReplyDeep(TMove& reply);
// Black has exactly one reply after which White has no quick mate and cannot
// win the figure that replied (single_good_reply.cpp).
bool HasSingleBlackGoodReply(TMove& reply);
// The chain's form against single escapes and its step (check_chains.cpp).
bool HasWhiteMateByChecksWithSingleReplies();
bool HasForcedMateWithSingleEscapesInPlies(uint16_t bound);
// The same chain over every check, those Black can answer by taking the
// checker included: a mate in one, else min(plies left, limit) plies; the
// entry searches min(plies left, 5) plies without asking the mate in
// one (check_chains.cpp).
bool HasWhiteMateByCheckChain(uint16_t limit);
bool HasWhiteMateByCheckChainWithinFivePlies();
// The chain of safe checks that also tries a check Black could take back
// when it captures, White keeps a queen besides the checker and the black
// king has at most one flight; the taking reply is then followed too. The
// entry searches min(plies left, 7) plies without asking the mate in
// one (check_chains.cpp).
bool HasWhiteMateBySafeOrCapturingChecks(uint16_t limit);
bool HasWhiteMateBySafeOrCapturingChecksWithinSevenPlies();
// White mates by quiet moves that leave the black king no flight and the
// black rooks and queens no move and threaten mate in one, Black having at
// most one defence (onto an empty square) each time. After such a White
// move, Black to move: the move qualifies (check_chains.cpp).
bool HasWhiteMateByQuietThreats();
// White to move, more than one ply left: a check after which every evasion
// the move maker plays is met by a mate in one (or Black is mated), or a
// quiet move that threatens mate in one after a pass and whose figure Black
// cannot take. Optimistic for quiet moves: other defences are not looked at
// (quick_mate_in_two.cpp).
bool HasWhiteQuickMateInTwo();
// The screening's short mate tests, White to move, false with one ply left:
// a mate in one or the quick mate in two above; and the weaker form in which
// a quiet move counts as soon as it threatens mate in one after a pass,
// whether or not Black can take the moved figure (quick_mate_in_two.cpp).
bool HasWhiteMateInTwo();
bool HasWhiteMateInTwoOrMateThreat();
// White's checks that Black cannot simply answer by taking the checker (for
// a discovered check: the moved figure does not stand unguarded beside the
// black king); a white king step counts only when it uncovers a line piece's
// check. With Black to move they are counted after a black pass (none while
// Black is in check). The first writes the kept moves of the given list
// (White's legal checks, which the screening keeps) to pOut; the second
// counts them among White's checking moves (white_king_discovered_checks.cpp).
uint8_t FindWhiteKingDiscoveredCheckInPresetList(const TMove* pList, uint8_t count, TMove* pOut);
uint8_t FindWhiteKingDiscoveredCheckMove();
// Black to move, helpless: every legal black move (the pass included) is a
// king move allowing a mate in one or a rook or queen move onto a square
// White takes safely (the first test), or a rook or queen move onto a square
// no other black figure guards and, beside its own king, White hits twice
// (the second). No legal move: true (quick_mate_in_two.cpp).
bool DoesEveryBlackMoveLoseHeavyFigureOrAllowMate();
bool DoesEveryBlackMoveLeaveHeavyFigureUnguarded();

// Safe checks: checks after which the defender cannot take the figure that
// moved. White's moves are tried in the ply slot of m_nMoves, Black's in
// place. With Black to move the white questions are asked after a Black pass
// (no repetition test then); asked while Black is in check they answer no.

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
// White to move: some generated white move (a check evasion when in check)
// that the move maker accepts puts the moved figure where Black does not
// attack it.
bool HasSafeWhiteMoveAmongSelected();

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

 private:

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

// Steps of the threat tests.
bool IsBlackKingWideOpen();
bool HasMateWithinThreePliesOrFewer();
// The material gate of a quiet candidate, asked after the move.
bool PassesMaterialGate(const TMove& move, const TChessboard& before);
bool DoesWhiteMoveKeepThreat(const TMove& move, TChessboard& child) const;
bool CouldWhiteWinBlackQueen() const;
bool IsLastMovedWhiteFigureSafe(const TMove& move);
