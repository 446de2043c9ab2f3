// Problems: what the problem code and the engine's reports ask of a
// position. Moves read from and written as text, check and checkmate with
// the rating of a mate, setting up a position (the initial array, a problem
// source), and the settings of a run that are read off its start position.
 public:

// Moves read from text

// The full notation of a move in short notation ("Nf3" -> "Ng1-f3", "e8Q"
// -> "e7-e8Q", "ed" -> "e4-d5"), or nothing when the text is not short
// notation. Throws the texts of FindPosFrom and FigureLetterToKind.
std::optional<std::string> ExpandShortMove(std::string_view text) const;
// The square of the one figure of the code that can move to the square; a
// code without colour is the side to move's. With several, the
// disambiguation character (a file letter or a rank digit; a blank for none)
// picks one. Throws the text "Error in FindPosFrom()" unless exactly one is
// left. Pins and checks are not looked at.
TSquare FindPosFrom(TFigureCode code, TSquare to, char disambiguation) const;
// Plays the move in the next ply slot when it is among the moves generated
// for the figure on its from square; true when it was made.
bool PlayMoveIfGenerated(const TMove& move);
// Whether a move stored in a saved variant fits the position: the figure
// its text names stands on the from square, it is not pinned off its line
// and no figure stands in its path.
bool IsVariantMovePlausible(const TMove& move, std::string_view text) const;

// Moves written as text

// The last move in short notation ("Nf3", "Rfe1", "ed5", "e8Q", "0-0");
// "" for a position without a previous one.
std::string GetLastMoveShortText() const;
// For a position with no plies left: "Last move, no mate. " and, when Black
// is in check, its legal replies; "" otherwise.
std::string GetLastMoveNoMateText();

// Check and checkmate

// 0 the side to move is not in check, 1 in check, 2 in double check.
uint8_t GetCheckState() const;
// 0 when the side to move is not mated; 1 when it is; with bQuality a mate
// of Black is rated: 2 model mate, 3 ideal mate. Uses the next ply slot.
uint8_t IsCheckmate(bool bQuality);

// Setting up a position

// Puts the figures of the initial position of a game on ranks 1, 2, 7 and 8.
void SetInitialPosition();
// Checker codes and the black king's edge distance from the squares, for a
// position whose figures were just placed; false when both kings are in check.
bool RecomputeCheckersAndKingEdge();
// Writes a recognised source into the position and its problem: the
// stipulation, a description of authors, year and source, a prize tag and
// the FEN placement. A stipulation longer than the engine searches throws
// ChessException and changes nothing; the FEN is set first, so a placement
// the FEN reader refuses changes nothing else.
void ApplyProblemSource(const ProblemSourceRecord& record);

// Settings of a run read off the position

// The scheduler levels a search from this position may use: the request,
// at most (root plies - 15) / 2, or (root plies - 17) / 2 under the deeper
// limit of the quick searches. A negative request comes back unchanged.
int16_t LimitSchedulerLevels(int16_t requested) const;
// The special-heuristics word of the real search line: positions searched
// by a deepening probe are passed over, two plies at a time. It reads the
// line of the thread that searches it, so that thread calls it (the
// current-line hook does, and publishes the word with the line it copies).
TSpecialHeuristics GetMainLineSpecialHeuristics() const;

private:
// Helpers of the move text and of the rating of a mate

// The other figures that could have made the last move, in square order.
uint8_t FindOtherMoversToSquare(TSquareSet& others) const;
// For a position with Black checkmated: 0 plain, 1 model, 2 ideal mate.
uint8_t GetMateQuality();
// Whether the white line figure on the square pins a black figure to the
// black king.
bool PinsBlackFigureToKing(TSquare square) const;
