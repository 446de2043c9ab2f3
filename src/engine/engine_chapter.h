// Engine: what the engine threads and the regression runs ask of a position
// outside a search. Whether White's material can mate, White's threats, the
// sanity and the heuristics of a position, and the mirrored position of the
// mirror runs.
 public:

// Mate by material and White's threats

// White's mate threats by length in plies (1, 3, 5 ...).
using TThreatMap = std::map<uint16_t, std::vector<TMoveWithText>>;

// White to move: 0 when White's material cannot mate, 255 undecided,
// otherwise the verdict of a shallow mate test (1 mate found, 0 none).
uint8_t TestMatePossibleByMaterial();
// Black to move: White's threats of up to maxPlies plies; their number.
int CollectThreats(uint16_t maxPlies, TThreatMap& threats);
// White to move: the threats after the key move; their number.
int CollectThreatsAfterKeyMove(const TMove& keyMove, TThreatMap& threats);

// Checks and heuristics of a position

// The derived members within their ranges: figure counts, king squares on
// the board, checker codes, the figure-list mark.
bool AreDerivedFieldsConsistent() const;
// The black pawns that may move without losing at once.
TSquareSet& ListMovableBlackPawns(TSquareSet& pawns);
// The special heuristics the root preparation would choose, and the
// problem's safe-mode flag.
std::pair<TSpecialHeuristics, uint8_t> GetPositionHeuristics(bool bClearRegisters);

// The mirror runs

// Mirrors the position left to right (with its problem's registers and sort
// indications); true when neither side could castle before. A position the
// recalculation refuses is left as it was and its ChessException thrown.
bool MirrorFiles();

private:
// Helper of the threats

// White to move (after a Black pass): the threats at the first length that
// has any; their number.
int CollectWhiteThreats(uint16_t maxPlies, TThreatMap& threats);
