// The nodes of the mate search: the white-to-move and the black-to-move
// node, what the special heuristics cut and list in the white node's move
// loop, the retries with the black king kept on the edge, the small
// questions a node asks, and the temporary register as the nodes read and
// write it.
 public:

// The white-to-move node (template body: search/nodes/white_node.h)

// White to move, at least one ply left: does White force mate within
// m_nMoves plies? 1 mate; 0 no mate (or stopped); -1 doubtful (moves were cut
// by special heuristics or a reply was doubtful); -3 position repetition
// (the ply value of this node tells how far up); codes of a level handed the
// list are passed through. bProbeTempReg: look the position up in the
// temporary register first (the instances without the global register
// ignore it). Only the ply slots m_nMoves and below are written; the position
// keeps its squares, but may lose SH_SEASNAKE, SH_ZUGZWANG,
// SH_ZUGZWANGTRIANGLES or SH_DONTLETFIGUREUNBLOCK on the way.
template <int nBlackNodeKind, int bLogMoves, int bUseGlobalRegister>
int8_t FindMate(bool bProbeTempReg);

// The black-to-move node (template bodies: search/nodes/black_node.h)

// Black to move with m_nMoves plies left: is every legal reply met by a
// forced mate? 1 yes (or Black is checkmated); 0 Black defends, is
// stalemated, or the node was stopped; -1 doubtful; -2 passed up from the
// white node; below -2 repetition codes, passed up while the node lies below
// their ply bound. The position itself is left as found.
template <int nBlackNodeKind, int bLogMoves>
int8_t FindMateBlackNode();
// The black node run first with the black king held strictly on the edge
// and, when that finds no mate, with the word as it was.
template <int nBlackNodeKind, int bLogMoves>
int8_t FindMateBlackNodeEntry();

// Special heuristics in the white node's move loop: the cuts of White's
// moves, the king-retreat and zugzwang-triangle patterns, and the move lists
// of the key-figure and sea-snake branches

// Called on the position after White's move (its parent the node's position)
// in a pass with special heuristics: true when a special heuristic rules the
// move out without search. May lift SH_SWEEPINGWHITEROOK from this position
// after a safe capture and mark F2_WHITE_OFFICER_LOST. Never cuts or marks
// outside pass kind 1 or without one of the heuristics it judges.
bool IsWhiteMoveCut();
// The same rules asked by the deepening steps in every pass, on the child of
// a white-to-move node, with the key figure of SH_KEYWHITEFIGURE (of the
// node's word) held on its line toward the black king. keySquare is the
// node's key square (FindWhiteSliderPinningOnKeyLine), NO_SQUARE for none;
// the search data's key square follows the key figure.
TWhiteMoveVerdict TestWhiteMoveAgainstSpecialHeuristics(TSquare keySquare);
// On the position after White's move (Black to move): Black's king stepped
// from an inner square and White's move catches it in the king-retreat
// pattern; the black node is then entered with the king kept on the edge.
bool TestBlackKingRetreatPattern();
// SH_ZUGZWANGTRIANGLES: the one or two queen moves of the stored triangle
// pattern (0 to 2, written to moves); without the material the heuristic is
// dropped from the word and 0 returned.
uint8_t GetZugzwangTriangleQueenMoves(TMove* moves);
// White's checks after which every legal reply of Black goes back to the
// square Black's last move left (a reply taking that move back must not
// repeat a position of the line); the number written to moves.
uint8_t ListCheckingMovesForcingReturn(TMove* moves);
// Puts the stored moves (setCount of them, in their order) that White can
// play here and the list lacks in front of the list, so they stand in
// reverse order; the new count. The list must have room for them.
uint8_t PrependPlayableStoredMoves(TMove* moves, uint8_t count, const TMove* stored, size_t storedCount) const;

// The retry with the black king kept on the edge (template body:
// search/nodes/edge_retry.h)

// White to move: Black's king has just stepped from an inner square onto the
// edge in a thinned-out minor-figure ending and has no flight square.
bool IsBlackKingCaughtOnTheEdge();
// Searches the position again with SH_KEEPKINGONTHEEDGE in its strict form;
// the mate result when positive, else 0. Word, parameters and strictness are
// restored.
template <int nBlackNodeKind, int bLogMoves>
int8_t RetryWithKingKeptOnTheEdge();

// The proof of a one-colour play reduction (template body:
// search/nodes/edge_retry.h)

// White to move, Black holding the pass right of one square colour (mode 1
// or 2): true when White mates within the plies left with a black bishop on
// each free square of that colour in turn (the position is then left as the
// last placement made it); false, with the position as before, at the first
// placement that is not mated.
template <int nBlackNodeKind, int bLogMoves>
bool IsMateAfterBlackBishopOnEverySquare();

// Small questions a node asks before it expands its moves

// White has won one black pawn and is otherwise back at the search root or
// at the position 2, 4 or 6 plies below it.
bool MatchesStoredPositionOrAncestor() const;
// White's last move took a black officer and left Black no officer that can
// get out.
bool DidCaptureLeaveBlackOfficersImmobile();
// Some black officer can move (pins ignored).
bool HasMobileBlackOfficer();
// Black officers off the board edge that the DLFU list does not hold.
uint8_t CountBlackOfficersOutsideDLFUList();
// The queen-move cap of the forced-mate search, asked of the node before
// White's move: the white moves its replies get (nWhiteMoves, one fewer than
// the node's already), cut to four after a move that leaves a white queen on
// its target (a promotion to a queen too) while the node has fewer than three
// black officers off the edge outside the DLFU list.
uint16_t CapRepliesWhiteMovesAfterQueenMove(const TChessboard& afterWhiteMove, uint16_t nWhiteMoves);
// HasWhiteMateInOne in the form of the black node's probe table.
bool HasWhiteMateInOneForwarder();
// White to move: true when a white move onto the square of Black's last move
// leaves Black mated by what the registers know.
bool HasMatingMoveOntoLastTarget();

// The temporary register as the searches read and write it. Each access
// applies the key gate (IsRegisterSafe) and the black pass marker.

// The register's answer for the position: REGISTER_NO_MATE, REGISTER_MATE,
// REGISTER_QUICKER_MATE (mate only within bound, when bound > plies),
// REGISTER_DOUBTFUL_NO_MATE, or REGISTER_UNKNOWN when the position has no
// problem or its key does not identify it.
uint8_t LookupInTempRegister(uint16_t plies, uint16_t bound);
// The shortest stored mate, stepping down from plies by two while the
// register's own table still answers mate; the register's answer as a signed
// byte when it holds no mate within plies.
int16_t FindShortestMateDepthInTempRegister(uint16_t plies);
// The store gate: a search that uses the register (IsTempRegisterInUse), at
// least 3 plies left, no stop or redirect meant for the thread, the scheduler
// neither cancelling nor having cancelled, and the key identifies the
// position.
bool MayStoreInTempRegister() const;
// Under the store gate and when the register has or can make room: a mate or
// a sure no-mate within plies into the register's own table ...
void StoreInTempRegister(uint16_t plies, bool bMate);
// ... and a doubtful verdict, one that holds under the position's special
// heuristics and their parameters only, into their sub-register (where a
// lookup reads only its no-mates, as doubtful).
void StoreDoubtfulInTempRegister(uint16_t plies, bool bMate);
void StoreDoubtfulNoMateInTempRegister(uint16_t plies);
