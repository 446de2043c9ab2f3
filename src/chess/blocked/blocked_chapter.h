// Blocked figures: black figures locked in place, the blocked-figure list,
// walled-in figures and pawn walls.
 public:

// Whether figures can move.

// Every black bishop, rook, queen and knight has only black men other than
// the king on the squares it steps to, and no man in front of a line piece
// can step aside (boxed_officers.cpp). The set is not used.
bool AreBlackOfficersBoxedInByOwnFigures(TSquareSet& work);
// Only the first half of that: every black officer has black men other than
// the king on all the squares it steps to, whether or not they can step aside.
bool AreBlackOfficersWalledInByOwnFigures() const;
// The black figure on the square has a first step its pin allows: a pawn's
// push or capture of a white figure, an officer's step (knight: jump) onto a
// square without a black figure, the king's own move.
bool CanBlackFigureStepAway(int square);
// A black man next to the black officer on the square, in one of its own
// directions (knight: a jump square) and with the board going on behind it
// (line pieces), can step away.
bool CanBlockingNeighbourStepAway(int square);
// A black queen stands on the square with at most two moves: along its
// lines the empty squares and a first white figure count, a black one ends
// the line.
bool IsBlackQueenNearlyImmobile(int square) const;

// Threat tests and blocking patterns that the board tests and the move
// makers ask. Moves are tried in the ply slots below the position.

// No black figure other than the king can move now / can ever move; the set
// receives squares of the test.
bool AreBlackFiguresBlocked(TSquareSet& squares);
bool AreBlackFiguresPermanentlyBlocked(TSquareSet& squares);

// Board tests of the quicker-mate probe's endgame patterns and of the
// queen-pin quick test.

// The smaller of the numbers of files and ranks among the squares the black
// king can reach; the same after the move played in place.
uint8_t CountLinesOfListedSquares();
uint8_t CountLinesOfListedSquaresAfterMove(const TMove& move);

// Figure lists and move-list operations.

// Pawn walls. A blocked white pawn has a black figure in front and nothing
// to take; a square is closed to White when it holds such a pawn or a black
// pawn diagonally above may take on it (not for a square holding a black
// officer). FindFreeBlackPawnCaptureOnto gives that pawn (the left-hand one
// first; ranks 1 to 6 only), NO_SQUARE when none may take.
TSquare FindFreeBlackPawnCaptureOnto(int file, int rank) const;
bool IsBlockedWhitePawn(int file, int rank) const;
bool IsSquareClosedByPawns(int file, int rank) const;
// A black pawn (free to take) or bishop covers the square and no unpinned
// white pawn, bishop or knight attacks it.
bool IsSquareCoveredOnlyByBlack(int file, int rank) const;
// A white knight can jump onto the square: it attacks it and is not pinned
// to the white king.
bool CanWhiteKnightJumpTo(int file, int rank) const;
// The white bishop or rook on the square cannot get out past blocked pawns
// and squares the black pawns hold.
bool IsWhiteBishopWalledIn(int square) const;
bool IsWhiteRookWalledIn(int square) const;
// The white rook, queen or knight on the square is sealed in by pawn walls.
bool IsSquareSealedByPawnWalls(int square);
bool AreRaysFromSquareClosedByPawns(int square);
bool AreKnightSquaresClosedByPawns(int square);
// Below the black pawn on (file, rank), on its file and the files beside it,
// no white king or pawn, no sealed white figure covering its file, and no
// black figure pinned on its file.
bool IsZoneBelowSquareClear(int file, int rank);
// The same without the test of pinned black blockers.
bool IsZoneBelowSquareClear2(int file, int rank);

// Walled-in and blocked figures. A black figure walled in has no step at all
// because of its neighbours (a king is always walled in); the ByNeighbours
// form does not ask whether a heavy neighbour can move away itself.
static bool IsBlackFigureWalledIn(const TChessboard& position, int file, int rank);
static bool IsBlackFigureWalledInByNeighbours(const TChessboard& position, int file, int rank);
// Every line neighbour (jump square of a knight) holds a white figure other
// than the king.
bool IsWhiteFigureWalledInByOwnFigures(int square) const;
// The white figure cannot leave its square for its neighbours, white figures;
// for a bishop an empty diagonal neighbour also shuts it in when it is next
// to the black king and no other white figure covers it (read as the
// bishop's being taken there).
bool IsWhiteFigureWalledIn(int square) const;
// The white officer on the square cannot usefully move; the count of such
// bishops, rooks, queens and knights.
bool IsWhiteOfficerImmobile(int square);
static uint8_t CountImmobileWhiteOfficers(TChessboard& position);
// A white pawn takes on the square (en passant included) as its pin allows;
// false in check from elsewhere and on the first two ranks.
bool CanUnpinnedWhitePawnCaptureOnSquare(int target) const;
// The white figure on (file, rank) can leave its square: not held by a black
// pawn in front that a listed figure or a shut-in black officer guards; the
// king by a safe step, other figures without loss.
bool CanWhiteFigureMoveUnlessBlockedByGuardedPawn(int file, int rank);
// A listed figure (SH_DONTLETFIGUREUNBLOCK list of the position) can take on
// the square as its pin allows.
bool CanListedFigureTakeOnSquare(int target) const;

// The blocked-figure list of SH_DONTLETFIGUREUNBLOCK. The position keeps
// the present squares of the listed figures (NO_SQUARE: gone), the search
// data the squares as listed and where each figure stood at the root.
// Index of the square in the position's list, NO_SQUARE when absent.
uint8_t IndexInBlockedFigureList(int square) const;
// Installs the search data's list and its extra squares into the position
// (at most eight), traces the origins below the root, and rebuilds the
// per-root counts of blocked listed figures at the root.
void InstallDLFUListFromSearchData();
// The same from the given squares; nothing in a pass without heuristics.
void SetDLFUList(int count, const TSquare* pSquares);
// Lists a black figure that SH_DONTLETFIGUREUNBLOCK keeps blocked and
// switches the heuristic on: the new entry's index, 255 when refused (listed
// already, list full, or a pawn-derived figure while pawns are not admitted).
uint8_t AddDLFUSquare(uint8_t square);
// The same, with HeurParams recomputed after a square was listed.
uint8_t AddDLFUSquareWithHeurParams(uint8_t square);
// Takes entry index out of the list (the position's squares, the listed and
// the origin squares); the count is *pCount, or the search data's when null.
void RemoveDLFUSquareAt(uint8_t index, uint8_t* pCount = nullptr);
// Questions the node analysis asks of the list. The first two are false
// while SH_DONTLETFIGUREUNBLOCK is off. A listed figure stands within one
// file and one rank of the square (the square itself included):
bool IsNextToDLFUFigure(int square) const;
// A listed figure stands on the square and was listed there:
bool IsDLFUFigureOnListedSquare(int square) const;
// The first listed figure on the square was listed on one of the search
// data's extra squares:
bool IsDLFUExtraSquareFigure(int square) const;
// A listed figure near the square, listed on an extra square, stands where
// Black does not defend it:
bool HasUndefendedDLFUExtraFigureNear(int square);
// Narrows the list to the entries whose figure stands on the square (none:
// the list is emptied); the free slots get NO_SQUARE in all three arrays.
// The caller recomputes m_HeurParams.
void KeepOnlyDLFUSquare(int square);
// The only black officer not listed is a rook beside the black king.
bool IsOnlyUnlistedBlackOfficerRookBesideKing() const;
// Listed black figures of one kind that are still blocked (counts of the
// root cached; below the root traced from the root), and the black rooks and
// queens on listed squares.
uint8_t CountBlockedListedBlackQueens();
uint8_t CountBlockedListedBlackRooks();
uint8_t CountBlockedListedBlackBishops();
uint8_t CountBlockedListedBlackKnights();
uint8_t CountBlackRooksAndQueensOnListedSquares() const;
// Every knight's jump square on the board holds a black figure.
bool AreAllKnightJumpSquaresBlack(int square) const;
// With the heuristic in force: the index of the square's first entry in the
// position's list (gone figures skipped), NO_LIST_INDEX when not listed; the
// square is listed; the last move went onto a listed square.
static constexpr uint8_t NO_LIST_INDEX = 255;
uint8_t FindUnblockListIndex(int square) const;
bool IsDLFUSquare(int square) const;
bool IsLastMoveTargetInDLFUList() const;
// With the heuristic in force: a figure the search data still lists but the
// position's list no longer follows (its entry emptied, so the position's
// list holds fewer live entries than the search data's count) is freed
// through the square c: a shut-in knight a jump from c gives 2; a shut-in
// line figure beside c along its lines gives 2 when the square beyond c is
// on the board and holds no black figure, else 1; under "EFF" (m_bDLFUEff,
// the list's check flag) a figure whose square a move of the line reached is
// passed over, and one two steps from c along its line gives 2 when the
// middle square is empty and is not x. Else 0. No copy of the board is kept
// when the list is made, so "still on its square" is read as a black figure
// there that no move of the line reached.
uint8_t TestDLFUFiguresStillBlocked(int c, int x);
// After Black's move from, to: a listed figure still shut in, within two
// steps of its root square, could use the square to (a knight's jump, a
// pawn's step, or a free line beyond which it gets on or turns off round the
// next square): 1, else 0; the position's list follows the moved figure entry
// by entry as the scan reaches it (from is not read). The turn-off step is
// the built test of the square beyond's neighbours.
uint8_t DoesMoveApproachBlockedDLFUFigure(int from, int to);
// The same test with the list left as it stands.
bool CanDLFUFigureUnblock(int from, int to) const;
// The move from, to frees a listed figure: 0 no, 1 only toward a black
// figure or the edge, 2 yes.
uint8_t DoesMoveUnblockDLFUFigure(int from, int to) const;
// A still-blocked listed figure could use the square a white move gives up
// (the position's list follows a listed figure's last move); 1 or 0.
uint8_t CanBlockedBlackFigureReachSquare(int unused, int target);
// A listed figure (entry index) can move out along a line toward the square
// the last move vacated or toward the root square of entry otherIndex; with
// the positions' own lists only when it gets more than one square from its
// root square, or turns off beside it.
bool CanListedBlackFigureMoveOut(int index, int otherIndex);
// Another listed figure worth more than the figure of the entry (NoWeaker:
// at least as much), within two squares of the entry's square or of its root
// square, can move out toward it (a figure taken off is valued by its root
// square in the search's root position).
bool CanStrongerDLFUFigureGetFree(int entry);
bool CanNoWeakerDLFUFigureGetFree(int entry);
bool CanListedFigureTurnOffNearRootSquare(int root, int beside, TFigureCode figure, int fileStep,
                                          int rankStep) const;
// After White's move and Black's reply: the square White vacated lets a black
// pawn step down and free a listed figure, White having nothing better.
bool DoesVacatedSquareLetBlackPawnUnblockListedFigure();
// Drops the black knight farthest from the black king from the list.
void RemoveFarthestBlackKnightFromSquareList(TSquare* pSquares, uint8_t& count);
// The black line figures not confined (queens, else rooks, else bishops) and
// the knights not boxed in; White's figures not shut in by pawns likewise.
void ListUnconfinedBlackFigures(TSquareList64& squares);
void ListWhiteFiguresNotShutInByPawns(TSquareList64& squares);

 private:

// The zone test below a square, with or without the pinned black blockers (pawn_walls.cpp).
bool IsZoneBelowSquareClearFor(int file, int rank, bool bPinnedBlackBlockers);

// Helpers of the pawn walls and walled-in figures.
bool IsWhiteFigureSealedByPawns(int square);
template <bool bNeighboursToo>
static bool IsBlackFigureWalledInAs(const TChessboard& position, int file, int rank);
