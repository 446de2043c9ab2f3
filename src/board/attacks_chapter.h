// Attacks: attack tests and the attackers and checkers of a square, pins and
// the lines through the kings, and the in-place move probe. What stands on the
// square itself is never looked at; every figure on a ray blocks it, kings
// included. The tests trust the counts (a zero count skips a whole scan) and,
// for White, the figure lists while they are marked valid.
 public:

// Attacks on a square.

// By Black, the king included (by its king fields), or without the king.
bool IsSquareAttackedByBlack(int file, int rank) const;
bool IsSquareAttackedByBlackExceptKing(int file, int rank) const;
// By White, the king included; the line figures from the figure lists when
// they are valid, else by ray scans. ByRays always scans.
bool IsSquareAttackedByWhite(int file, int rank) const;
bool IsSquareAttackedByWhiteByRays(int file, int rank) const;
template <uint8_t Attacker>
bool IsSquareAttackedBy(int file, int rank) const;
// By White without the king, pins not considered; the line figures from the
// figure lists when they are valid, else by ray scans. ByRays always scans.
bool IsSquareAttackedByWhiteExceptKing(int file, int rank) const;
bool IsSquareAttackedByWhiteExceptKingByRays(int file, int rank) const;
// The squares among the given ones that IsSquareAttackedByWhite reports
// attacked, at once; the lifted squares are taken as empty (their figures
// attack nothing and block nothing; a listed figure among them still counts,
// as in the single test).
TBitboard WhiteAttacksAmong(TBitboard squares, TBitboard lifted) const;
// The white line figures that test counts, those moving diagonally (bishops
// and queens) or straight (rooks and queens): the listed ones while the lists
// are valid, else those on the squares.
TBitboard WhiteLineFiguresCounted(bool bDiagonal) const;

// White pawn and bishop attackers of a square that may capture there as far
// as pins go (en passant and pushes not considered; a white queen is no bishop).
bool IsSquareAttackedByUnpinnedWhitePawn(int file, int rank) const;
bool IsSquareAttackedByUnpinnedWhiteBishop(int file, int rank) const;
// Their black twins by kind (a queen is neither a bishop nor a rook here).
bool IsSquareAttackedByUnpinnedBlackKnight(int file, int rank) const;
bool IsSquareAttackedByUnpinnedBlackBishop(int file, int rank) const;
bool IsSquareAttackedByUnpinnedBlackRook(int file, int rank) const;
bool IsSquareAttackedByUnpinnedBlackQueen(int file, int rank) const;

// True at the first square strictly between two squares of one line that the
// side attacks; the end squares are not tested. Serves the castling king's path.
bool IsPathAttackedByWhite(int from, int to) const;
template <uint8_t Attacker>
bool IsPathAttackedBy(int from, int to) const;

// With the white king lifted for the test: true when a neighbour square holds
// no white figure and is not attacked by Black.
bool HasWhiteKingFlightSquareInCheck();

// Attackers and checkers of a square.

// The attackers of a square as bytes: the square plus ATTACKER_PINNED for a
// figure pinned to its own king for a move to the square, plus ATTACKER_XRAY
// for a line figure behind another attacker on the same line. Order: king,
// pawns (file - 1 first), knights, diagonals, ranks and files. Returns the count.
template <TAttackerKing K, TAttackerPins P, TAttackerXRay X>
uint8_t ListWhiteAttackersOfSquare(int file, int rank, uint8_t* pAttackers) const;
template <TAttackerKing K, TAttackerPins P, TAttackerXRay X>
uint8_t ListBlackAttackersOfSquare(int file, int rank, uint8_t* pAttackers) const;

// The square of the cheapest figure of an attacker list (figure values of
// the board), the first one on equal values; marked entries (pinned, behind
// another attacker) and the excluded square are passed over. NO_SQUARE when
// no entry is usable.
TSquare PickLeastValuableFigure(int count, const uint8_t* pAttackers) const;
TSquare PickLeastValuableFigureExcept(int count, const uint8_t* pAttackers, int excluded) const;

// The first attacker of a square in the order of the attacker lists (king,
// pawns, knights, diagonals, ranks and files), without x-rays. MarkPinned
// reports the first attacker even when pinned, with ATTACKER_PINNED added;
// SkipPinned passes pinned figures over (a pinned line figure ends its
// direction). True and the entry written when one is found; the output byte
// is left alone otherwise.
template <TAttackerKing K, TAttackerPins P>
bool FindWhiteAttackerOfSquare(int file, int rank, uint8_t& attacker) const;
template <TAttackerKing K, TAttackerPins P>
bool FindBlackAttackerOfSquare(int file, int rank, uint8_t& attacker) const;

// The figures of a side other than the king that can move onto the empty
// square, as (file, rank) byte pairs; no pin test. Returns the count of pairs.
uint8_t ListWhiteFiguresReachingEmptySquare(int file, int rank, uint8_t* pSquares) const;
uint8_t ListBlackFiguresReachingEmptySquare(int file, int rank, uint8_t* pSquares) const;
template <uint8_t Side>
uint8_t ListFiguresReachingEmptySquare(int file, int rank, uint8_t* pSquares) const;

// Checker codes of a square: the square of the single attacker of the side,
// CHECKER_DOUBLE for two or more, CHECKER_NONE for none. The side's king counts
// in the code when it stands next to the square (or on it) but is never
// listed. With a list, the other attackers are appended to it as (file, rank)
// byte pairs at pair index *pCount, which is raised per pair; no pin test.
uint8_t FindWhiteCheckersOfSquare(int file, int rank, uint8_t* pAttackers, uint64_t* pCount) const;
uint8_t FindBlackCheckersOfSquare(int file, int rank, uint8_t* pAttackers, uint64_t* pCount) const;
template <uint8_t Colour>
uint8_t FindCheckersOfSquare(int file, int rank, uint8_t* pAttackers, uint64_t* pCount) const;

// Whether Black's move, as the generators give it for this position, checks
// the white king once made: answered on the squares the move leaves, without
// playing it (en passant, castling and promotions included), as the move
// maker's checker code would say. A pass gives no check.
bool DoesBlackMoveGiveCheck(const TMove& move) const;

// Pins, rays and the lines through the kings.

// True when every square strictly between two squares of one line is empty
// (so also for neighbours and for a square with itself); the same with one
// square of the path counted as empty (a figure leaving it).
bool IsPathEmpty(int from, int to) const { return !(Between(from, to) & m_bbOccupied); }
bool IsPathEmptyBut(int from, int to, int vacated) const {
  return !(Between(from, to) & m_bbOccupied & ~SquareBit(vacated));
}
// A line figure on `figure` moving as the kind bits say (BISHOP, ROOK or
// both, as a queen) reaches the other square over empty squares.
bool DoesLineFigureReach(int figure, int target, uint8_t kindBits) const {
  const TBitboard lines = ((kindBits & BISHOP) ? BishopLines(figure) : 0) | ((kindBits & ROOK) ? RookLines(figure) : 0);
  return HasSquare(lines, target) && IsPathEmpty(figure, target);
}
// The first occupied square on the ray from (file, rank) in the direction
// (fileStep, rankStep), the start square excluded; NO_SQUARE when the ray
// leaves the board first.
TSquare FirstFigureOnRay(int file, int rank, int fileStep, int rankStep) const {
  return FirstOccupiedOnRay(m_bbOccupied, MakeSquare(file, rank), fileStep, rankStep);
}

// For a square on a rank, file or diagonal of the king (not the king's own
// square): true when the squares between it and the king are empty and the
// first figure beyond it, away from the king, is an enemy line figure that
// moves along that line; lifting the figure there would expose the king.
// False for a square on no line with the king.
bool WouldVacatingSquareExposeBlackKing(int file, int rank) const;
bool WouldVacatingSquareExposeWhiteKing(int file, int rank) const;

// The pin test of the legality filters and attacker lists: the figure of the
// side on `from` is pinned to its king for a move to `to` when the two share a
// line, the move leaves that line and vacating `from` would expose the king.
// A square on an edge can be pinned only along that edge.
template <uint8_t Side>
bool IsFigurePinnedForMove(int from, int to) const;

// True when the white figure on the square is pinned to the white king and is
// not a line figure of the pinning line's kind.
bool IsWhiteFigurePinned(int file, int rank) const;

// The line figure of the colour that attacks kingSquare through the empty
// square `square`: the path between the two empty and the first figure beyond
// `square`, away from the king, a figure of that colour moving along that
// line; NO_SQUARE otherwise.
TSquare FindLineFigureBehind(uint8_t colour, int square, int kingSquare) const;

// The square of the first figure on the ray from the square (excluded) when it
// is a line figure of the named colour and kind, else NO_SQUARE.
uint8_t FindWhiteRookOrQueenOnRay(int file, int rank, int fileStep, int rankStep) const;
uint8_t FindBlackRookOrQueenOnRay(int file, int rank, int fileStep, int rankStep) const;
uint8_t FindWhiteBishopOrQueenOnRay(int file, int rank, int fileStep, int rankStep) const;
uint8_t FindBlackBishopOrQueenOnRay(int file, int rank, int fileStep, int rankStep) const;

// With the figure placed on the (empty) square for the moment: true when the
// squares strictly between the two squares of one line are empty. The square
// is emptied again afterwards.
bool IsLineFreeWithFigureOnSquare(int fromFile, int fromRank, int toFile, int toRank, TFigureCode figure, int square);

// True when one of the listed squares holds a black rook or queen.
bool IsBlackRookOrQueenOnAnySquare(int count, const uint8_t* pSquares) const;

// En-passant captures that expose the own king.

// For an en-passant capture of the side (white from the fifth rank, black from
// the fourth): true when taking the enemy pawn exposes the side's own king,
// either because the captured pawn shielded it on a diagonal, or because the
// two pawns together shielded a king standing on their rank. Whether the
// capturing pawn itself is pinned is not looked at.
bool DoesWhiteEnPassantExposeKing(const TMove& move) const;
bool DoesBlackEnPassantExposeKing(const TMove& move) const;
template <uint8_t Side>
bool DoesEnPassantExposeKing(const TMove& move) const;

// The in-place move probe: predicates about the position one move would
// produce, answered on the record itself. The caller saves the record
// (TChessboardRestorer), plays the move with PlayMoveInPlace, asks its
// question and lets the guard copy the record back.

// Plays the move on the record: squares, counts, white figure lists, king
// squares and edge distance, castling rook, en passant, promotion (a queen
// when the kind is 0), both checker codes (left as they were when the mover's
// own king ends attacked) and the last move. m_nMoves is not changed.
void PlayMoveInPlace(const TMove& move);

// True when the figure on figureSquare attacks target by its kind (king step,
// pawn capture of its colour, knight jump, bishop, rook or queen along an
// empty path); false for an empty square.
bool IsSquareAttackedByFigureAt(int target, int figureSquare) const;
// The same with a third square emptied for the question.
bool IsSquareAttackedByFigureAtWithSquareEmptied(int target, int figureSquare, int emptied);
// The same question after a move played in place; the position is unchanged
// afterwards. BySquares promotes a pawn to a queen.
bool DoesFigureAttackSquareAfterMoveBySquares(int target, int figureSquare, int from, int to);

// The follow-up tests after one move played in place (either colour, the
// mover's colour is the figure's on from): the record is saved, the move
// played with PlayMoveInPlace, the follow-up asked about square, and the
// record written back whatever the answer, an exception included.
template <TInPlaceFollowUp F>
uint8_t TestAfterMoveInPlace(int square, int from, int to);
// The squares within one step of king that the open lines of the line
// figure on figureSquare reach (rook lines, bishop lines or both by kind).
uint8_t ListBlackKingZoneSquaresOnLinesOf(int king, int figureSquare) const;

// The edge heuristics of the solving driver.

// The solving driver's switch of SH_FINDFORCEDMATE to the extended-edge form,
// when the thread's search data allows it: saves the word, clears
// SH_KEEPKINGONTHEEDGE and SH_ASSERTBLACKKINGSURROUNDED, sets
// SH_KEEPKINGWITHINEXTEDGE and recomputes m_HeurParams. True when switched.
bool SwitchFindForcedMateToExtEdge();

 private:
  // The attack test, attacker list and first attacker by side, behind the
  // white and black forms above.
  template <uint8_t Side, TAttackerKing K, TAttackerPins P, TAttackerXRay X>
  uint8_t ListAttackersOfSquare(int file, int rank, uint8_t* pAttackers) const;
  template <uint8_t Side, TAttackerKing K, TAttackerPins P>
  bool FindAttackerOfSquare(int file, int rank, uint8_t& attacker) const;
  template <uint8_t KingColour>
  bool WouldVacatingSquareExposeKing(int file, int rank) const;

  // Steps of the in-place move probe.

  // Empties the square, uncounting its figure (a listed white rook, bishop or
  // knight first in its list of two gives its place to the second).
  void TakeFigureOff(TSquare square);
  // Writes the figure on the square and counts and lists it; a king's square
  // is stored (the black king's with its edge distance).
  void PutFigureOn(TFigureCode figure, TSquare square);
  // IsSquareAttackedByFigureAt after the move played in place; the position is
  // unchanged afterwards.
  bool DoesFigureAttackSquareAfterMove(int target, int figureSquare, const TMove& move);
