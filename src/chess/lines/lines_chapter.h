// Lines and pins: lines from a square or a king, pins, batteries, the moves
// that step onto or off a line, and the line that led to the position.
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

// Close range around the black king and single figures.

// Every square that the queen lines from the square reach, up to the first
// black figure and including the first white one, is held by White: by an
// unpinned white pawn, or attacked by White and not by Black with the square
// emptied (search/evaluator/material_rules.cpp).
bool AreAllLineSquaresCoveredByWhite(int square);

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
// After the move played in place (a pawn reaching its last rank becomes a
// queen): ListBlackInterpositions between lineSquare and square
// (line_interpositions.cpp); the position is restored.
uint8_t ListBlackInterpositionsAfterMove(int lineSquare, int square, int from, int to, TMove* pMoves);

// Line tests of White's heavy figures (heavy_figure_square_lines.cpp).
// A white queen (2) or else a white rook (1) bears on the square along an
// open line and may move there; 0 for neither.
uint8_t CanWhiteHeavyFigureReachSquareLine(int square);
// White's only queen checks and hits the square at once: she takes on it
// where she is safe, or checks from a safe square that sees it, the black
// king more than two from it (two only with both squares between them held
// by White). The win form also asks that Black does not defend the square.
bool CanSoleWhiteQueenAttackKingLineAndSquare(int file, int rank);
bool CanWhiteQueenWinFigureByCheck(int file, int rank);

// Tests of single moves and counts of moves.

// True when a stored move still fits the position: the figure on its from
// square moves that way on the present squares (castling by the figures of
// the first or eighth rank only; rights and attacks are not examined; the
// colour on the to square is not looked at). A null move fits while Black
// may pass.
bool IsMovePseudoLegal(const TMove& move) const;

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

// Batteries against a square (batteries.cpp).

// White has a battery against the square: a rook, bishop or queen behind one
// white figure on a line to it, the front figure free to step off the line
// (the king too). In check: the king in front stepping off, or a figure
// taking the checker from in front of a line piece. The safe form wants the
// rear figure safe from Black's next move, or the front figure's move taking
// or blocking the rear figure's single attacker.
bool HasWhiteBatteryAgainstSquare(int square);
bool HasWhiteSafeBatteryAgainstSquare(int square);
// The white figure on the square bears on the black king's zone: a knight
// within three steps and five lines, a line reaching a square next to the
// king before any figure stops it (figure_geometry.cpp).
bool DoesWhiteFigureReachBlackKingZone(int square) const;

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
// The jumps of the black knight on (file, rank) that check the white king.
uint8_t ListBlackKnightChecks(int file, int rank, TMove* pMoves) const;

// Figure lists and move-list operations.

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

 private:

// Helpers of the line tests: the first figure on the ray from (file, rank) is
// a black rook or queen, respectively a black bishop or queen; the line an
// en-passant capture opens, by side.
bool IsBlackRookOrQueenFirstOnRay(int file, int rank, int fileStep, int rankStep) const;
bool IsBlackBishopOrQueenFirstOnRay(int file, int rank, int fileStep, int rankStep) const;
TSquare GetBlackLineOpenedOntoSquareByEnPassant(const TMove& move, int target);
template <uint8_t Side>
bool DoesMoveUncoverLineOn(const TMove& move, int square);

// The form by side of DoesWhiteMoveCheckByPromotionOrDiscovery and
// DoesBlackMoveCheckByPromotionOrDiscovery (line_piece_reach.cpp).
template <uint8_t Side>
bool DoesMoveCheckByPromotionOrDiscoveryOf(const TMove& move);
