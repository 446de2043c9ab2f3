// Engine: what the engine threads and the regression runs ask of a position
// outside a search. Whether White's material can mate, White's threats, the
// sanity and the heuristics of a position, and the mirrored position of the
// mirror runs.
 public:

// Mate by material and White's threats

// White's mate threats by length in plies (1, 3, 5 ...).
using TThreatMap = std::map<uint16_t, std::vector<TMoveWithText>>;

// White to move: KNOWN_NO_MATE when White's material cannot mate,
// KNOWN_UNDECIDED undecided, otherwise the verdict of a shallow mate test
// (KNOWN_MATE mate found, KNOWN_NO_MATE none).
uint8_t TestMatePossibleByMaterial();
// Black to move: White's threats of up to maxPlies plies; their number.
int CollectThreats(uint16_t maxPlies, TThreatMap& threats);
// White to move: the threats after the key move; their number.
int CollectThreatsAfterKeyMove(const TMove& keyMove, TThreatMap& threats);

// Black's defence: the choice of a reply without, or before, a full search
// (engine/threads/defence_selection.cpp). Black to move; each plays Black's moves on
// copies in the next ply slot.

// A best-looking defence, and whether White's only key after it is the
// reference move (the threat merely executed).
struct TDefenceCandidate {
  TMoveWithText m_Move;
  uint8_t m_bFollowsThreat = 0;
};

// The registers and shallow tests: REGISTER_NO_MATE refuted (the list holds
// the refuting moves), REGISTER_MATE mate (the moves that resist longest),
// REGISTER_UNKNOWN undecided.
uint8_t PreAnalyseDefences(std::vector<TMoveWithText>& moves, bool bThorough);
// The precalculated endgame data of every reply: REGISTER_LENGTH_UNKNOWN
// undecided, 0 a move escapes, else the longest mate in plies; the answer
// (and in the thorough analysis the moves outlasting the plies) appended to
// the list.
uint16_t FindDefenceByGlobalRegister(std::vector<TMoveWithText>& moves, bool bThorough);
// Exactly one reply avoids the short mates: true and the reply.
bool FindOnlyReplyPreventingShortMate(TMove& reply);
// The temporary register knows a mate after the move.
bool IsMateInRegisterAfterBlackMove(const TMove& move);
// The reply that resists the shallow mates longest, the register asked last;
// the empty move when Black has none. bWarn: tell the user when the register
// had nothing to say about a long position.
TMove SelectDefenceByShortMates(bool bWarn);
// The reply after which White's mate within mateDepth plies is hardest to
// find (fewest keys, a unique main line); the candidates equally good go to
// the list, those that follow the reference move after the others. The empty
// move when none was chosen. Throws std::runtime_error "Thread stopped" when
// the problem is stopped.
TMove FindBestLookingDefence(uint16_t mateDepth, const TMove* reference, std::vector<TDefenceCandidate>* candidates);
// White to move: a mate within 9 plies by the shortcuts of 7 plies.
bool HasWhiteMateBelow9Plies();
// Some reply leaves White one key and one main line.
bool HasBlackReplyWithUniqueMainLine();
// White to move: after the move some reply leaves White a unique main line.
bool IsUniqueMainLineAfterWhiteMove(const TMove& move);

// The move of a problem without stipulation (engine/threads/move_by_material.cpp):
// material with a capture look-ahead, and the centre in the first moves.

// Appends the move chosen for the side to move (none when it has no move).
void FindMoveByMaterial(TMoveList& moves);
// The position after the move of the side that played it: its score.
int32_t EvaluateMoveByMaterial(const TMove& move) const;
// The side to move: the most material it wins by captures (0 or more).
int32_t BestCaptureGainForWhite() const;
int32_t BestCaptureGainForBlack() const;
// No figure of the colour (WHITE or BLACK) can be won by a capture.
bool AreFiguresSafe(uint8_t colour) const;

// Checks and heuristics of a position

// The derived members within their ranges: figure counts, king squares on
// the board, checker codes, the figure-list mark.
bool AreDerivedFieldsConsistent() const;
// The position a zugzwang key move reaches (Black to move), made a target
// of the SH_ZUGZWANG map: its own heuristics become at most
// SH_ASSERTBLACKKINGSURROUNDED, and pawns lists the black pawns that may
// move without losing at once. It searches only in the ply slots below the
// position, so the root it came from, and a solve waiting there, keep their
// state.
TSquareSet& PrepareZugzwangTarget(TSquareSet& pawns);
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
