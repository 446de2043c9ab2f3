// Moves: generation per figure and per side, legality, the move makers of
// both sides with the endgame rules they apply, and mate in one with the
// checking moves it is built from.
 public:

// Move generation per figure. Each generator writes the pseudo-legal moves of
// one figure (from, to and promotion; the priority byte is left as found) into
// the caller's list from its first entry and returns their number. Orders are
// fixed: the search tries moves in list order. Only castling is judged in full.

// Dispatchers by the code on the square; anything but a figure of the side gives 0.
uint8_t GenerateWhiteFigureMoves(int square, TMove* pMoves) const;
uint8_t GenerateBlackFigureMoves(int square, TMove* pMoves) const;

// Rook moves up, down, right, left; bishop moves up-right, up-left,
// down-right, down-left; each ray outward to the first figure, an enemy one
// captured. A queen gives the rook moves, then the bishop moves.
uint8_t GenerateWhiteRookMoves(int square, TMove* pMoves) const;
uint8_t GenerateWhiteBishopMoves(int square, TMove* pMoves) const;

uint8_t GenerateWhiteKnightMoves(int file, int rank, TMove* pMoves) const;

// King steps (no attack test), then short and long castling.
uint8_t GenerateWhiteKingMovesUnfiltered(int file, int rank, TMove* pMoves) const;
uint8_t GenerateBlackKingMoves(int file, int rank, TMove* pMoves) const;
// The steps of a king on the square onto neighbours holding black figures.
uint8_t GenerateWhiteKingCaptures(int file, int rank, TMove* pMoves) const;
// The white king's moves for discovered checks: steps onto squares without a
// white figure, in the order -8, -9, -7, +8, +7, +9, -1, +1, that leave the
// king's line to the black king (sharing a file or rank: not onto the black
// king's file or rank; else not onto a diagonal through it); then the
// castlings, only from e1 on the black king's rank with the squares between
// the kings empty.
uint8_t GenerateWhiteKingMoves(int file, int rank, TMove* pMoves) const;
// The black twin for a black king between a black line figure and the white
// king, castling from e8 on the white king's rank (room for 10 moves).
uint8_t GenerateBlackKingMovesLeavingWhiteKingLine(int file, int rank, TMove* pMoves) const;

// Pawn moves: push (or its four promotions), double step, left capture, left
// en passant, right capture, right en passant. While the white king is in
// check the white generators give only the pawn's check evasions.
uint8_t GenerateWhitePawnMoves(int file, int rank, TMove* pMoves) const;
// For a white pawn between a white line figure and the black king: only the
// moves that leave the line to the king (discovered checks).
uint8_t GenerateWhitePawnMovesLeavingKingLine(int file, int rank, TMove* pMoves) const;
// The black twin, for a black pawn between a black line figure and the white
// king (room for 12 moves).
uint8_t GenerateBlackPawnMovesLeavingWhiteKingLine(int file, int rank, TMove* pMoves) const;

// Castling.

// Castling rights are never stored. A king on kingSquare may castle with the
// rook of cornerSquare when the owner position of the thread's search holds
// the same figures there as this position, and no last move of the chain of
// parent positions went to either square. A position without search data is
// its own owner.
bool HasCastlingRights(int kingSquare, int cornerSquare) const;
const TChessboard& OwnerChessboard() const;
// True when the castling king's target, or a square it crosses, is attacked by Attacker.
template <uint8_t Attacker>
bool IsCastlingPathAttackedBy(int kingSquare, int target) const;

// Move generation per side.

// Not in check: from *pResume upwards, writes the moves of the next white
// figure that has any, sets *pCount to their number and *pResume past it, and
// returns true; false when no figure is left. In check: adds White's check
// evasions to *pCount and returns false.
bool GenerateNextWhiteFigureMoves(TMove* pMoves, uint8_t& count, uint8_t& resume) const;
// Every black move, the figures in square order, castling judged in full;
// not filtered for legality, no pass, no regard to a check.
uint8_t GenerateAllBlackMoves(TMove* pMoves) const;
// Black's legal moves: the check evasions, or every figure's moves in square
// order followed by the pass while Black may pass; filtered for legality.
uint8_t GenerateLegalBlackMoves(TMove* pMoves);
// The same lists unfiltered, for tests that let the move makers judge
// legality: the side's check evasions, or every figure's moves in square
// order (Black's followed by the pass while Black may pass).
uint8_t GenerateWhiteMovesOrEvasions(TMove* pMoves) const;
uint8_t GenerateBlackMovesOrEvasions(TMove* pMoves) const;
// The moves that can answer a check on the side's king: king steps, then (in a
// single check) captures of the checker, interpositions from the square next
// to the king outwards, and the en-passant capture of a checking pawn.
// Pinned figures are not removed. Call only while the king is in check.
uint8_t GenerateWhiteCheckEvasions(TMove* pMoves) const;
uint8_t GenerateBlackCheckEvasions(TMove* pMoves) const;

// Legality filters.

// Remove from a list of the side's moves (at most MAX_SIDE_MOVES) those that
// leave its king attacked, keeping the order; returns the new count. A king is
// lifted from its square for a moment while the side is in check.
uint8_t FilterLegalWhiteMoves(TMove* pMoves, uint8_t count);
uint8_t FilterLegalBlackMoves(TMove* pMoves, uint8_t count);
template <uint8_t Side>
bool IsLegalWhenNotInCheck(const TMove& move) const;
template <uint8_t Side>
bool IsLegalWhenInCheck(const TMove& move);
// True when the black pawn's en-passant capture would leave the black king attacked.
bool IsBlackEnPassantIllegal(const TMove& move) const;

// The white figure lists.

// Refills the white figure lists from the squares (first squares from a1 up)
// and marks them valid; kinds White lacks keep their stale entries.
void RebuildFigureLists();
// With two or more white bishops: the first two found stand on one colour.
bool AreWhiteBishopsOnSameColour() const;
// With two or more white bishops: bishops of both colours stand on the board.
bool HasWhiteBishopsOfBothColours() const;

// The white move makers. Called on a ply copy of a white-to-move position
// (parent set) with a real move of a white figure that a white generator
// produced for the parent. MM_MADE: the copy is the next position, Black to
// move, every derived member exact. MM_NOTMADE: the move is illegal or
// refused by a rule; the copy is garbage. The move's priority byte becomes
// its en-passant mark (1 for an en-passant capture, else 0) and the move is
// stored as m_LastMove.
uint8_t MakeWhiteMove(TMove& move);
uint8_t MakeWhiteMove_Ctl(TMove& move);
uint8_t MakeWhiteMoveNoRegister(TMove& move);
uint8_t MakeWhiteMoveForText(TMove& move);
uint8_t MakeWhiteMoveForVariant(TMove& move);

// Steps of the white move maker that the black one shares.
bool AreWhiteBishopsOfOneColour(int& firstBishop) const;
uint8_t ComputeCheckerAfterMove(uint8_t mover, int from, int to, int castlingRook, int enPassantVictim) const;
// Sets or clears F_GLOBAL_REGISTER_PROBE after a white capture or promotion.
void ProbeGlobalRegisterAfterWhiteMove(bool bCapturedOnTarget, int to, TRegisterTestVariant variant);
// The form of the global-register test the thread's state asks for:
// Deepening inside an iterative-deepening probe with extra moves, else Search.
TRegisterTestVariant GlobalRegisterTestVariant() const;
void SetGlobalRegisterFlag(bool bSet);

// The black move makers. Called on a ply copy of a black-to-move position
// (parent set). MM_NOTMADE: illegal or refused, the copy is garbage; MM_MADE:
// the copy is the next position, White to move; MM_DEFENDS (search form
// only): made, and White can no longer force mate from it. A move from a
// square to itself is a pass, made without any test. The move's priority
// byte becomes its en-passant mark. bKnownLegal (search form only) skips the
// tests of the black king's safety.
uint8_t MakeBlackMove(TMove& move, bool bKnownLegal);
bool MakeBlackMove_Ctl(TMove& move, bool bIgnored);
bool MakeBlackMoveForVariant(TMove& move, bool bIgnored);
// Black passes in a ply copy; refused while Black is in check in the parent.
bool MakeBlackNullMove();

// Endgame rules the black move maker asks after a black reply.

// White's king and one pawn against the bare black king: drawn by the
// king-and-pawn rules (the first white pawn from a1 is the pawn).
bool IsKingAndPawnVersusKingDrawn() const;
// King, bishop and rook pawn against the bare black king: drawn when the
// bishop does not control the promotion corner and the black king gets there.
bool IsWrongBishopRookPawnDrawn() const;
// With exactly one white knight or bishop: takes it off the board (square
// emptied, count lowered, lists left as they are), reports its square and
// returns its code; 0 without change when it could give a discovered check.
TFigureCode LiftLoneWhiteMinorFigure(TSquare& square);
// True when no white pawn can promote or come near the black king within the
// white moves left.
bool AreWhitePawnsOutOfReach() const;
// True when a black pawn stands on the file on ranks 2 to 7.
bool HasBlackPawnOnFile(int file) const;

// Material and pawn tests of the move makers' endgame rules.

// White has no rook or queen, at most one bishop or knight and at least one
// pawn, and at most one black figure stands next to the black king (none
// when the king stands in a corner).
bool IsPawnMaterialWithFreeBlackKing() const;
// Every white pawn stands on the a-file, or every one on the h-file (true
// without white pawns).
bool AreWhitePawnsOnOneRookFile() const;
// Some white pawn can capture: a black figure diagonally in front of it, or
// en passant after the last move's double step.
bool CanWhitePawnCapture() const;
// The white pawn on the square (seventh rank) cannot be stopped from
// promoting; some white pawn on the seventh rank is such a pawn.
bool IsWhitePawnUnstoppable(int square) const;
bool HasWhiteUnstoppablePawn() const;
// The white figure on the square is the only guard of a promotion square of
// a black pawn on the second rank that could otherwise promote safely.
bool DoesWhiteFigureStopBlackPromotion(int square);

// Mate in one and answers to check.

// White to move: some white move checks and leaves Black without a legal
// answer (a stalemate is never a mate). While the search data asks for it
// (m_bRecordMatingMove), that move is recorded as its m_LastMatingMove. Only checking moves are built, by
// geometry, and each is tried in the child slot or, for quiet moves of rooks,
// bishops and knights, in place. Needs the search data's ply stack.
bool HasWhiteMateInOne();
// White to move: some white move mates at once. The mating move is written
// to the search data's m_LastMatingMove (from, to, promotion).
bool HasWhiteMateInOneByFigureMoves();
// Black to move and in check: true as soon as Black has a legal answer (a
// king flight, a capture of the checker, an interposition, an en-passant
// capture of a checking pawn).
bool HasBlackAnswerToCheck();
// The first black figure other than the king that can legally move onto the
// empty square (pawns, knights, diagonal then straight line figures).
bool FindBlackInterposerForSquare(int file, int rank, int& fromFile, int& fromRank);

// The play-and-test family: true when the white move is legal, gives check
// and leaves Black no answer. The rook, bishop and knight members are asked
// only with targets from which the moved figure checks; a quiet move of
// theirs is tried in place.
bool IsMateAfterWhiteMoveSquares(int from, int to);
bool IsMateAfterWhiteCastling(int target);
bool IsMateAfterWhiteRookMove(int fromFile, int fromRank, int toFile, int toRank);

// Checking moves.

// The white moves that give check, black king not in check: per white figure
// from a1 to h8 its direct checks, then its discovered checks that are not
// also direct ones. Pseudo-legal: pass the list through FilterLegalWhiteMoves.
// The list must have room for every checking move; returns their number.
uint8_t GenerateWhiteCheckingMoves(TMove* pMoves) const;
// The same for the one white figure on the square (nothing for another
// square); the list needs room for MAX_FIGURE_CHECKS moves.
uint8_t GenerateWhiteFigureCheckingMoves(int square, TMove* pMoves) const;
// The same by the colour of the checking side, the side's figures from a1 to
// h8 or one figure (room for MAX_FIGURE_CHECKS); with Kept a discovered check
// that is also a direct one is written twice.
enum class TCheckRepeats : uint8_t { Dropped, Kept };
template <uint8_t Colour>
uint8_t GenerateSideChecksOf(TMove* pMoves, TCheckRepeats repeats) const;
template <uint8_t Colour>
uint8_t GenerateFigureChecksOf(int square, TMove* pMoves, TCheckRepeats repeats) const;

private:
// Line moves of a black bishop (up-right, up-left, down-right, down-left) and
// of a black rook (up, down, right, left), or of the halves of a black queen.
uint8_t GenerateBlackBishopMoves(int square, TMove* pMoves) const;
uint8_t GenerateBlackRookMoves(int square, TMove* pMoves) const;
uint8_t GenerateBlackKnightMoves(int file, int rank, TMove* pMoves) const;
template <uint8_t Colour>
uint8_t GenerateKnightMovesOf(int file, int rank, TMove* pMoves) const;
// Writes the side's castlings that may be played now; the king stands on its
// home square and is not in check.
uint8_t GenerateBlackPawnMoves(int file, int rank, TMove* pMoves) const;
template <uint8_t Colour, bool bLeavingKingLine>
uint8_t GeneratePawnMovesOf(int file, int rank, TMove* pMoves) const;
// The moves of the white pawn on (file, rank) that answer the single check on
// the white king, each only when no pin forbids it: the capture of the checker
// (four promotions on the eighth rank), the push or double step onto the line
// of a checking bishop, rook or queen, and the en-passant capture of a checking
// pawn that has just made its double step. Nothing in double check.
uint8_t GenerateWhitePawnCheckEvasions(int file, int rank, TMove* pMoves) const;

// Steps of the white move maker.
template <TWhiteMoveForm Form>
uint8_t MakeWhiteMoveAs(TMove& move);
// Count and list upkeep of a white promotion on move.m_To.
void UpdateCountsForWhitePromotion(const TMove& move);

// Steps of the black move maker.
template <TBlackMoveForm Form>
uint8_t MakeBlackMoveAs(TMove& move, bool bKnownLegal);
// Count upkeep of a black promotion.
void CountBlackPromotion(const TMove& move);

// Steps of the mate-in-one test: the rest of the play-and-test family, and
// the mates of each white figure by direct and by discovered check.
bool IsMateAfterWhiteMoveFileRank(int fromFile, int fromRank, int toFile, int toRank);
bool IsMateAfterWhiteMove(int from, int to, uint8_t promotedKind);
bool IsMateAfterWhiteBishopMove(int fromFile, int fromRank, int toFile, int toRank);
bool IsMateAfterWhiteKnightMove(int fromFile, int fromRank, int toFile, int toRank);
// The walk of the mate-in-one test over White's figures and their checks.
class TMateInOneWalk;
bool IsBlackFigurePinnedForMove(int from, int to) const;

// All moves of a figure alone between the enemy king and a line figure of its
// side that leave the line, written from pMoves; their number.
template <uint8_t Colour>
uint8_t AppendDiscoveredChecksOf(int square, TMove* pMoves) const;
