// Patterns of the special heuristics and the node analysis: endgame patterns,
// the forced-mate advice, the key figures and the small position tests they
// read.
 public:

// The squares around the black king and the pawn structure.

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
// True when the black figure on (file, rank) can reach a square of its own
// king's zone free of black figures with one move.
bool CanBlackFigureReachBlackKingZone(int file, int rank) const;

// The black king's zone: the on-board squares next to the black king. Its
// controllers are the figures other than the king that attack a zone square
// and are not pinned (ListWhiteAttackersOfSquare<NoKing,SkipPinned,NoXRay>);
// sets keep the order of the zone (file offsets outside, rank offsets inside).

// The first white queen, rook, bishop or knight from a1 upward; NO_SQUARE
// when none (board_scans.cpp).
TSquare FindFirstWhiteOfficerSquare() const;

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

// Pawns one or two steps from promotion, judged without a search.

// The pawn race of the wrong-bishop ending: true when two black pawns can
// break the fortress of the white rook pawn on the square.
bool HasBlackPawnPairAheadOfSquare(int square) const;

// Short forced lines toward a promotion or a quick mate.

// The single-queen-mate pattern of the board display: White has, or is about
// to have, a single queen, and with that queen off the board no black figure
// other than the king can ever move while every other white figure is stuck
// under a guarded black pawn. The argument is not used.
bool IsSingleQueenMatePattern_Ctl(uint8_t mode);

// Queen endings (queen_endings.cpp, queen_mate_switch.cpp):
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

// The search-path decision for SH_SINGLEQUEENMATE (Black not in check): sets
// the bit and returns true when the single-queen-mate pattern holds.
bool TrySetSingleQueenMate();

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
// The queen-against-rook pattern of the thread's search data still
// matches (board_scans.cpp).
bool MatchesQueenVersusRookPattern() const;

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
// Kings at most three apart: a white king move that takes the opposition
// forces mate within 13 plies.
bool HasWhiteKingOppositionMoveForcingMate();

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

// Safe mode for a White with one figure besides the king: 1 when set.
uint8_t SetSafeModeForSingleWhiteFigure();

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

// The sea-snake targets (sea_snake_targets.cpp).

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

 private:

// Steps of the sea-snake targets (sea_snake_targets.cpp).
void CollectKingSquaresOnWhiteMove(TSquareList64& squares, const TMove& capture);
// A black pawn stepping this way leaves a line on which it shields its king (key_figure_mobility.cpp).
bool IsBlackPawnPinnedForStep(int pawn, int fileStep, int rankStep) const;

// Among the unpinned black attackers of the square other than the king there
// is an officer, or a pawn whose own square passes the same test.
bool IsSquareGuardedByBlackOfficerThroughPawns(int file, int rank) const;
