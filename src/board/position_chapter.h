// The position record's own upkeep: the position as text, the members derived
// from the squares, the castling and en-passant rights and the identity that
// the line of the position gives it, the key of the special-heuristics
// parameters, and the copies into the ply stack.
 public:

// Position as text.

// Writes the FEN text into buffer (FEN_BUFFER_SIZE characters) and returns it.
// Castling and en passant are those the line of the position leaves; the
// halfmove clock is always 0; moveNumber 0 means the number counted from the
// root of the search.
char* GetFENToBuffer(char* buffer, bool bPlacementOnly, uint16_t moveNumber = 0) const;
std::string GetFEN(bool bPlacementOnly) const;

// Sets the position from a FEN text: the placement alone or followed by the
// side to move, castling, en-passant square and the two counters (which the
// record has no place for). Blanks at both ends are ignored. False, with the
// position untouched, when the text is no valid FEN; an unknown figure letter
// throws its text and an impossible position the recalculation's
// ChessException (the squares are then written).
//
// The side to move sets the parity of m_nMoves (raising it by one when it
// differs). Castling and en passant are kept in a made-up line above the
// position (TSetupHistory in its search data): the castling field takes away
// the castlings the squares allow but the field lacks, and an en-passant
// square makes the pawn's double step the last move. A position without
// search data gets the squares and the side only.
//
// bCastlingDiffers: the text has a castling field that lacks a castling the
// squares allow. bEnPassantGiven: the text names an en-passant square.
bool SetFromFEN(std::string_view text, bool& bCastlingDiffers, bool& bEnPassantGiven);

// How far the position is from a FEN placement: squares that differ, a figure
// on another square counted once; with bAllowShifts the smallest count over the
// placement mirrored (plus 1) and moved by one or two squares (plus the
// figures moved off the board). Saturates at 255.
uint8_t CountPlacementDifferences(std::string_view placement, bool bAllowShifts) const;

// Text of the last move: the moving figure and the capture mark come from the
// parent position when there is one.
char* GetLastMoveText(char* buffer) const;
TMoveWithText GetLastMoveWithText() const;

// Squares and the members derived from them: the writers of the squares and
// the occupancy bitboards, the recalculation, the count and list upkeep shared
// by the figure guards, and the material code.

// Writes one square and keeps the bitboards in step; nothing else changes
// (counts, lists and king squares are the caller's business).
void SetSquare(int square, TFigureCode code) {
  const TBitboard bit = SquareBit(square);
  for (unsigned changed = m_Board.m_abCodes[square] ^ code; changed; changed &= changed - 1)
    m_abbCodeBit[std::countr_zero(changed)] ^= bit;
  m_bbOccupied = (m_bbOccupied & ~bit) | (code != EMPTY ? bit : 0);
  m_Board.m_abCodes[square] = code;
  AssertBitboardsInStepAt(square);
}
// Writes all 64 squares (a1 first) and rebuilds the bitboards from them.
void SetSquares(const TFigureCode* codes);
// Empties the board.
void ClearSquares();
// True when every bitboard holds exactly the squares whose codes carry its bit.
bool AreBitboardsInStep() const;

// The bitboards read by kind: every figure of the colour, and those whose
// code holds every bit of kindBits ((WHITE, ROOK): the white rooks and queens,
// (WHITE, QUEEN): the white queens, (BLACK, PAWN): the black pawns).
TBitboard FiguresOf(uint8_t colour) const { return m_abbCodeBit[std::countr_zero(colour)]; }
TBitboard FiguresWithBits(uint8_t colour, uint8_t kindBits) const {
  TBitboard figures = FiguresOf(colour);
  for (unsigned bits = kindBits; bits; bits &= bits - 1) figures &= m_abbCodeBit[std::countr_zero(bits)];
  return figures;
}

// Rebuild king squares, figure counts, white figure lists, checker codes and
// the black king's edge distance from the squares and reject impossible
// positions. The plain variants clear the capture counters; the chain variants
// keep them unless the position has no parent. bResetHeuristics clears
// m_wFlags and m_SpecialHeuristics. The Try variants return false where the
// others throw ChessException; a position that failed is not usable.
bool RecalculateFromSquares(bool bResetHeuristics);
bool TryRecalculateFromSquares(bool bResetHeuristics);
bool RecalculateFromSquaresInChain(bool bResetHeuristics);
bool TryRecalculateFromSquaresInChain(bool bResetHeuristics);

// Counts a figure standing on the square and lists a white rook, bishop,
// knight or queen while the lists are valid and have room; a figure the lists
// cannot hold makes them invalid. Kings and empty squares change nothing.
void CountAndListFigure(TFigureCode code, TSquare square);
// Uncounts a figure leaving the square; a listed white rook, bishop or knight
// first in its list of two gives its place to the second.
void UncountFigure(TFigureCode code, TSquare square);
// Stores a king's square; for the black king also its edge distance.
void PlaceKing(TFigureCode king, TSquare square);
void SetBlackKingEdgeDistance();
uint8_t BlackKingEdgeDistance() const {
  return (m_wFlags2 & F2_BLACK_KING_EDGE_DISTANCE) >> F2_BLACK_KING_EDGE_DISTANCE_SHIFT;
}
// Refills every white figure list whose entries no longer hold its figure
// from the first squares, in rising order, that do (255 for a missing one).
// The counts must agree with the board; the valid flag is not changed.
void RepairWhiteFigureLists();

// Rewrites the squares mirrored top to bottom with white and black
// exchanged, so that a question about Black can be asked of White's routines.
// The caller rebuilds the derived members.
void MirrorBoardSwappingColours();

// Material code for the precalculated data; 0 with more than five figures
// besides the kings.
TPositionTypeCode GetPositionTypeCode() const;
// A side's officer material from the figure counts: 9 a queen, 5 a rook, 3 a
// bishop or knight (pawns and king nothing), in 8 bits as the screenings
// compare it.
uint8_t GetWhiteOfficersMaterial() const;
uint8_t GetBlackOfficersMaterial() const;

// Castling and en-passant rights that the line of the position leaves.

// The CASTLING_* bits of the castlings still possible: king and rook on their
// squares in this position and in the owner position of the search data (the
// position itself when it has none), and no last move of the move chain ended
// on the king's or the rook's square. Attacks and the squares between are the
// move generators' business.
uint8_t GetCastlingRights() const;
// True when a last move of the move chain (this position and its ancestors
// up to, not including, the first one without a parent) ended on the square.
bool IsTargetOfMoveChain(TSquare square) const;
// The square a pawn passed over with the double step that was the last move
// of the side not to move; NO_SQUARE when there was none or the position has
// no parent.
TSquare GetEnPassantSquare() const;
// Whether the 64 squares describe the position fully, as the precalculated
// data require: true when no pass mode is set, neither side keeps a castling
// right (by the owner position of the search and the chain of last moves) and
// no en-passant capture is available (only the presence of a capturing pawn
// is asked).
bool HasNoCastlingOrEnPassantRights() const;
// The enemy pawns that could take the side to move's pawn en passant after
// the double step onto move.m_To, left then right; none when the step itself
// would uncover a check on the enemy king. Returns the count (0 to 2).
uint8_t ListEnPassantCapturersOfDoubleStep(const TMove& move, TSquare* pSquares) const;

// Position identity: whether the 64 squares identify a position, and
// repetitions along its line. The temporary register keys positions by their
// squares alone; castling and en-passant rights follow from the line
// (board/record/line_rights.h), so positions whose rights the squares do not show
// are kept out of it.

// The castling rights the side (WHITE or BLACK) keeps by its line: 2 for the
// queen side plus 1 for the king side, each while king and rook stand on
// their squares here and in the owner position and no move of the line
// (made-up set-up moves included) arrived on either square.
uint8_t CastlingRightsByHistory(uint8_t colour) const;
// The last move was a pawn's double step and an enemy pawn stands beside it,
// the side to move not being in check by another figure. The legality of
// the capture is ReturnTrue's (chess/threats/threats_chapter.h): pins and an
// uncovered rank are not looked at.
bool IsEnPassantCaptureAvailable() const;
// The squares identify the position: true without a parent; false when an
// en-passant capture is available or a side's castling rights by history
// differ from the rights its king and rook squares suggest.
bool IsDeterminedBySquares() const;
// Register hash of the 64 squares.
uint32_t ComputeRegisterHash() const;
// The ancestor 4, 6, 8 ... plies up that repeats this position (same squares,
// same black castling rights), or null. The walk ends at a missing parent, a
// ply that is not reversible (a capture, or a pawn on the target afterwards),
// the thread's search root (nothing above it is compared) and an ancestor in
// which an en-passant capture was available. The first equal ancestor ends
// it; it counts only with plies left of the same parity as this position's,
// not 0 and not above limit.
const TChessboard* FindRepeatedAncestor(uint16_t limit) const;
// The root search's form: a repetition within the plies of the thread's
// search root.
bool IsPositionRepetition() const;
// The tempo walk: the equal ancestor 3, 5, 7 or 9 plies up (the other side
// to move). Its plies left when they do not exceed limit, else 0; 0 when the
// walk ends early; 1 when all four distances pass without an equal ancestor.
uint16_t GetTempoRepetitionPlies(uint16_t limit) const;

// Figures followed along the line, and figures kept blocked.

// Where the figure that stood on the square at the root of the line stands
// now, following the moves of the parent chain; 255 when it was captured.
// Only from and to squares are followed: a castling rook stays put and a pawn
// taken en passant stays on its square. A position without parent is a root.
TSquare TraceFigureFromRoot(TSquare square) const;
// The same from the position after the line's first move.
TSquare TraceFigureFromAfterFirstMove(TSquare square) const;
// The reverse: where the figure now on the square stood at the root.
TSquare TraceFigureBackToRoot(TSquare square) const;
// White to move: White's checking cycle came back, at least minPairs move
// pairs up, to an earlier position with White to move, every White move a
// check, no Black move a capture, with a White capture and a knight move
// among them, and only black figures gone since.
bool IsRepetitionAfterWhiteCaptures(int16_t minPairs) const;

// The key of the special-heuristics parameters.

// The 32-bit key of the special-heuristics parameters in force, derived from
// m_SpecialHeuristics, m_wFlags2 and the heuristic parameters of the search
// data; 0 when the word is empty.
uint32_t ComputeHeurParams() const;

// Copies into the child slot of the ply stack and passes played there. The
// slot is the one numbered by this position's m_nMoves; it is overwritten.

// The slot holding a copy of this position with its parent set to it.
TChessboard& CopyToNextPly() const;
// The copy with Black's pass played on it, unless Black is in check (then the
// plain copy).
TChessboard& PlayBlackPassOnNextPly() const;
// The copy with White's pass played on it, also when White is in check.
TChessboard& PlayWhitePassOnNextPly() const;
// White passes on a record already copied into its child slot with its parent set.
bool MakeWhitePassInPlace();
// The same refused, false and the copy unchanged, when the parent records a
// check on the white king: White cannot pass out of check.
bool MakeWhiteNullMove();
// Black to move and not in check: White mates in one after a Black pass.
bool HasWhiteMateInOneAfterBlackPass() const;

 private:
// Debug builds check the bitboards at the square just written.
void AssertBitboardsInStepAt([[maybe_unused]] int square) const {
#ifndef NDEBUG
  const TFigureCode code = m_Board.m_abCodes[square];
  bool inStep = HasSquare(m_bbOccupied, square) == (code != EMPTY);
  for (int bit = 0; bit < 8; ++bit) inStep = inStep && HasSquare(m_abbCodeBit[bit], square) == bool(code >> bit & 1);
  if (!inStep) FailBitboardCheck(square);
#endif
}
[[noreturn]] void FailBitboardCheck(int square) const;
