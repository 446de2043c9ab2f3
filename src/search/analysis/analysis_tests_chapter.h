// The board tests of the node analysis (search/analysis/): what the scoring
// of White's moves asks of a position beyond the board predicates. Every
// test leaves the position as it found it: lifted figures are put back,
// moves tried in place are taken back, and searches play on the ply slots
// below the position.
 public:

// Square and move utilities (analysis_utilities.cpp).

// The empty squares on the line through the square and the black king, both
// ways from the square (stepping by the signs of the file and rank
// differences to the king) up to the first figure or the edge; the square
// itself is not counted.
uint8_t CountEmptySquaresOnLineToBlackKing(int square) const;
// White to move with three ancestors: the last two white moves shuttle a
// white rook back and forth along one line; (earlier target << 8) | later
// target, 0 when they do not.
uint16_t GetRepeatedWhiteRookMoveSquares() const;
// Below the root: the square of the black officer whose move was the last
// black officer move of the line (looking back up to nine black moves,
// never past the root), when it still stands there; NO_SQUARE otherwise.
TSquare FindLastBlackOfficerMoveSquare(int = 0) const;
