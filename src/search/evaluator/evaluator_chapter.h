// The position pattern evaluator: the rules by which a candidate move is
// judged from the position's patterns.
 public:

// White to move after a black reply (pReply, or null: nothing is marked on
// it): a verdict by patterns on the plies left, without a search. 2 no mate;
// 1 no mate expected under the special heuristics in force (one ply left: no
// mate in one); 0 undecided; -1 undecided, the reply screened early; -2 the
// reply needs no search. LogMoves 1 also records the deciding rule for the
// search log.
template <int LogMoves>
int8_t EvaluateMatePatterns(TMove* pReply);
// The verdict of the special heuristics' own rule blocks alone (the
// three-moves-to-mate rules included), without the checkmate pre-check and
// the material rules of the tail: what the heuristics in force say.
int8_t EvaluateHeuristicRuleBlocks(TMove* pReply);

// The register-probed shallow mate tests of the pattern evaluator (White to
// move). They read the temporary register before searching and store what
// the search proved, under the register protocol of the short searches.

// A check after which Black has a single reply, a capture never and a king
// step only into a corner, and White mates next move; a mate is stored as 3
// plies, a failure not at all (quiet first moves were not tried).
bool HasMateInTwoBySingleReplyCheck();
// The same questions knowing the listed blocked figure the unblocked-figure
// rules examine (m_nDLFUExaminedIndex): BLOCKED_MATE, BLOCKED_MATE_BUT_QUIET
// when only quiet escapes that keep the figure contained remain, or
// BLOCKED_NO_MATE. A capture or a freed figure refutes White's move. Only a
// known mate is read; the three- and five-ply forms store no mate within 3
// plies when they answer BLOCKED_NO_MATE.
uint8_t HasMateWithinThreePliesForBlockedFigure();
uint8_t HasMateInTwoBySingleReplyCheckForBlockedFigure();
uint8_t HasMateWithinFivePliesForBlockedFigure();
// White to move after a black reply: listed figure `index` has broken free.
// Near its listed square only after a capture (or, White in check, when a
// neighbour gets out); elsewhere unless White can take it safely.
bool HasBlockedFigureBrokenFree(uint8_t index);

// Tests of the short rule blocks. A black pawn stands next to the black king.
bool IsBlackPawnNextToBlackKing() const;
// White takes on `to` from `from` and Black takes back from blackSquare (a
// pawn reaching the last rank becomes a queen): false only when both moves
// are played and White then mates in one, or when Black's recapture is
// illegal; true otherwise, also when a move maker refuses a move.
bool IsNoMateAfterCaptureAndRecapture(int from, int to, int blackSquare);

// Tests of the extended-edge rules (extended_edge_rules.cpp). The squares two
// from the black king (lifted) that hold no black figure, White does not
// attack and the king reaches over one of its flights; the argument is not
// read.
uint8_t CountBlackKingEscapeRingSquares(int);

// Tests of the king-on-the-edge rules (edge_rule_tests.cpp).
// Black to move: every legal reply (the pass too, while Black may pass) lets
// White mate within three plies; a reply the move maker judges hopeless for
// White fails; no legal reply is mate in check and stalemate otherwise.
bool DoAllBlackRepliesLeadToMate();
// White to move: a safe pawn on the seventh rank promotes to a queen that
// Black cannot take and that gives check or threatens mate in one.
bool HasWhiteQueenPromotionWithThreat();
// White to move: Black's one defender of the eighth-rank square (file, rank)
// other than the king, line figures behind it counted, can be taken (none:
// true; two: false); in check only by a capture that answers the check or by
// the king. The first form asks it with the square emptied.
bool CanWhiteRemoveDefenderWithSquareEmptied(int file, int rank, int square);
bool CanWhiteRemoveDefenderOfSquare(int file, int rank);
// White to move: up to two checks (in check: evasions that check) that Black
// cannot simply answer by taking the checker; their number.
uint8_t CollectWhiteSafeChecks(TMove* pMoves);
// The only such check, after which the black king has at most one flight
// (none where a white figure stood) and flights and blocks of a line check
// number at most one.
bool FindSingleAnswerSafeCheck(TMove& check);
// That check, Black's one answer, at most one flight left, and a mate in one
// or within three plies by checks or captures.
bool HasWhiteRookCheckSequence();
// White to move after a black pawn move: the pawn is no danger (1): a fresh
// promoted figure White takes safely; a push into a white pawn's capture or
// against a white figure that no black pawn retakes; a white king in time
// for the promotion square; or, a square beside the pawn held by White, a
// mate in one or a check after which every reply is mated. 0 otherwise.
uint8_t CanWhiteHandleBlackPawnMove();
// Black to move after White's capture of a black officer: Black has no
// officer left, or every one is walled in by its own men.
bool DidWhiteCaptureLeaveBlackOfficersBoxedIn() const;
// White to move: a double check (a figure that masks a white line piece
// steps off the line with check of its own) after which the black king,
// lifted, has fewer than three flights (double_check_resource.cpp).
bool HasWhiteDoubleCheckLeavingFewFlights();
// The two stages of the three-moves-to-mate rules: with five plies left
// White cannot queen a pawn in time and the black king stays free; with
// fewer than 15 plies left White's few figures cannot reach the king in time.
bool IsPromotionRaceLostAtFivePlies();
bool IsFewFigureEndingOutOfTime();

// Tests of the save-queen-or-rook rules. The temporary register's own table
// holds the position as a mate (no sub-register, no doubtful answer).
bool IsKnownMateInTemporaryRegister();
// Black to move: 1 when Black has one legal move or is mated, 2 when its two
// moves are pawn moves and its king stands without flight on the edge, else 0
// (stalemate included).
uint8_t TestBlackNearZugzwang();
// White to move: the same after White takes back the figure Black just took,
// answers the check, or passes.
uint8_t TestBlackNearZugzwangAfterWhiteReply();
// White to move with few men left: a move onto the square of Black's last
// move after which every black reply is a known mate.
bool IsRecaptureKnownMate();
// White to move: a forced mate within min(2 * moves - 1, plies left) plies.
bool FindForcedMateInMoves(int moves);
// White to move: the fewest White moves that queen a pawn of the fifth to
// seventh rank along a free file (bWithCaptures: also through a safe
// capture diagonally ahead); -1 when none. After the white king's capture
// on the square: the same count, -1 when that capture is not on.
int8_t CountWhiteMovesToFreePromotion(bool bWithCaptures);
int8_t CountWhiteMovesToFreePromotionAfterKingCapture(int square);

 private:

// The register-probed shallow mate tests of the pattern evaluator (White to
// move). They read the temporary register before searching and store what
// the search proved, under the register protocol of the short searches.

// One evaluator call as its rule blocks see it: the black reply they may
// mark (null: no marks), the rank-lower mark that only the
// unblocked-figure rules set, and the rule that decides, for the search log
// of the logging instance: the frame presets the bit of the block it opens;
// a block of several heuristics names the one whose rule decided, the
// material rules their own REASON_ codes.
struct TPatternCall {
  TMove* pReply;
  bool bRankLower = false;
  // ORs the mark into the reply's promotion byte, when there is a reply.
  void Mark(uint8_t mark) {
    if (pReply) pReply->m_Promotion |= mark;
  }
  int32_t nReason = REASON_NONE;
};
// The evaluator after the one-ply shortcut, its nesting counted by the caller.
int8_t EvaluateMatePatternsNested(TPatternCall& call);
// The rule blocks in their fixed order; each opens on its heuristic's bits
// and answers a verdict or PATTERN_GO_ON.
int8_t ApplyRuleBlocks(TPatternCall& call);
int8_t ApplyThreeMovesToMateRules(TPatternCall& call);
int8_t ApplySaveQueenOrRookRules(TPatternCall& call);
int8_t ApplyUnblockedFigureRules(TPatternCall& call);
int8_t ApplyPromotedQueenRules(TPatternCall& call);
int8_t ApplyPromotedFigureRules(TPatternCall& call);
int8_t ApplyKeyLineAndQueenCheckRules(TPatternCall& call);
int8_t ApplyNoFigureLossRule(TPatternCall& call);
int8_t ApplyKingsNearRules(TPatternCall& call);
int8_t ApplyKingNearCornerAndEdgeRules(TPatternCall& call);
int8_t ApplyExtendedEdgeRules(TPatternCall& call);
int8_t ApplyBlackKingSurroundedRules(TPatternCall& call);
int8_t ApplyCaptureKnightRules(TPatternCall& call);
int8_t ApplyKeyWhiteFigureRules(TPatternCall& call);
int8_t ApplyReductionRules(TPatternCall& call);
int8_t ApplyMainDiagonalRules(TPatternCall& call);
int8_t ApplySeaSnakeRules(TPatternCall& call);
int8_t ApplySweepingRookRules(TPatternCall& call);
int8_t ApplyOneColorPlayRules(TPatternCall& call);
// The unblocked-figure rules. Strict: a listed figure that left its listed
// square; lenient: the listed figure the reply moved, judged by its kind
// (a rook or queen, else a bishop, knight or pawn).
struct TListedFigureExam;
enum class TUnblockOutcome : uint8_t { NextEntry, Mark, Doubtful, Drop };
// flights: the black king's flights with the king lifted, 255 when not
// counted yet.
int8_t ApplyLenientUnblockedFigureRules(TPatternCall& call, bool bPawnsHeld, uint8_t flights);
TUnblockOutcome JudgeListedHeavyFigure(TListedFigureExam& exam);
TUnblockOutcome JudgeListedMinorFigure(TListedFigureExam& exam);
// Their shared steps: reasons to let the figure go, the short mate probes
// (BLOCKED_* answers) and the fallbacks when no probe found a mate.
uint8_t ProbeMateWithinFivePlies(uint8_t index);
TUnblockOutcome ApplyTargetFallback(TListedFigureExam& exam);
TUnblockOutcome ApplyQuietThreatFallback();
// Steps of the rules for a bishop, knight or pawn.
bool IsPinnedOnKeyLineAfterMove(const TListedFigureExam& exam);
bool AreBlackHeavyFiguresBlockedOnEdge(const TListedFigureExam& exam, int blackHeavy);
TUnblockOutcome JudgeMatingAttackOnBlockedKing(TListedFigureExam& exam, int nearOfficers);
TUnblockOutcome JudgeAttackWithoutLead(TListedFigureExam& exam, int balance, bool bCapture);
// White's figures bearing on the black king's zone, the white king counted
// within three squares; Black's officers beyond the listed figures; the
// king's flights off the edge, the king lifted.
int CountFreeBlackOfficers() const;
// The blocked-figure mate tests: the white moves each tries, and Black's
// replies after one of them judged as mate, mate but for quiet escapes, or
// a refutation (bSecondMove: a forcing second move may answer a reply).
enum class TBlockedFigureProbe : uint8_t { ThreePlies, SingleReplyCheck, FivePlies };
template <TBlockedFigureProbe P>
uint8_t SearchMateForBlockedFigure();
template <bool bSecondMove>
uint8_t JudgeRepliesForBlockedFigure(TMove* replies, uint8_t count);
// The material rules of the evaluator's tail, group by group (material_rules.cpp).
int8_t ApplyMaterialRules(TPatternCall& call);
struct TMaterialFacts;
int8_t ApplySingleMinorRules(TPatternCall& call, TMaterialFacts& facts);
int8_t ApplyBishopsAndKnightsRules(TPatternCall& call, TMaterialFacts& facts);
int8_t ApplyMinorEndingRules(TPatternCall& call, TMaterialFacts& facts);
int8_t ApplyQueenAgainstQueenRule(TPatternCall& call, TMaterialFacts& facts);

// Steps of the promoted-queen and promoted-figure rules. The promoted queen
// that has just moved is judged by the strict or the plain form; it is out
// of White's reach on a square White does not attack, or after taking a
// white rook or queen White cannot simply take back; the black king (lifted)
// has room when it has two flights, or one that no white battery covers,
// and White's previous move was no queen promotion; White's fresh queen
// still mates an edge king when White, out of check and light in officers,
// keeps a safe queen move and an 11-ply search (skipped inside the quick
// mate deepening) finds the mate.
int8_t JudgeMovedPromotedQueen(TPatternCall& call);
// White with a pawn and two officers against a bare black king: a pawn
// reaches the eighth rank in the moves left. The second form also lets
// White first take Black's last man.
bool CanWhitePawnOutrunBareKing() const;
bool CanWhitePromoteAgainstBareKing();

// Steps of the king-near-corner and king-on-the-edge rules. The corner
// bound: a positive one on the sum of the king's file and rank distances to
// the edge, any other on the larger of them. The edge rule is strict under
// "STRICT", unless the second flag word forces the relaxed form or the
// custom forced-mate cycle runs. The figure White's last move took (EMPTY
// for none or a white one).
TFigureCode FigureTakenByWhitesLastMove() const;
// The relaxed form: the dynamic relaxations by the material balance ("C",
// pawns counted with the pawns flag) and by an unstoppable pawn ("A"); a
// king one off the edge whose inner steps White holds or can close; the
// violation (the king off the edge, just off a corner only with White's
// heavy figures around it, off the key rook's edge line, off the sweeping
// rook's file) unless White wins Black's last queen; the judgement of a
// violation by a mating check or a five-ply probe.
int8_t ApplyRelaxedEdgeRule(TPatternCall& call);
bool IsEdgeRuleRelaxedByMaterial();
// The officers (and with bWithPawns the pawns) White is ahead by now, less
// the balance of the start position: Black's units taken less White's lost.
int CountMaterialGainSinceStart(bool bWithPawns) const;
// The deferred check of both edge rules: a line whose balance can no longer
// change is doubtful now (no white pawn near promotion in D moves), any other
// reply is marked and its line judged once fewer than M = n - 2D plies are
// left. The edge rule sets M only for a reply it marks, the extended-edge
// rule always.
enum class TDeferLimit : uint8_t { WithReplyOnly, Always };
int8_t DeferEdgeKingCheck(TPatternCall& call, TDeferLimit limit);
bool IsEdgeKingViolation(bool& bJustOffCorner);
int8_t JudgeEdgeKingViolation(bool bJustOffCorner);
// The strict form: a black figure's move is judged only under
// "ALMOST_STRICT" with the king off its allowed square; a black king move
// unless it comes back to the allowed square near the root or in a shuffle,
// follows White's win of a figure outside an exchange, leaves a covered
// promotion square, or Black has lost its heavy figures since the root;
// otherwise a mate in one or a probe chosen by the material drops the
// reply, and without one the position is doubtful unless the king may use
// its one allowed step.
int8_t ApplyStrictEdgeRule(TPatternCall& call);
int8_t JudgeStrictEdgeFigureMove(int allowedSquare);
bool IsCheckAnsweredByUnguardedBlock();
int8_t JudgeStrictEdgeKingMove(int allowedSquare);
// Under the sea snake a white pawn Black took before does not make an
// exchange of it.
enum class TWonFigureRule : uint8_t { Plain, SeaSnakePawnsFree };
bool IsKingMoveAfterWhiteWonFigure(TWonFigureRule rule) const;
// PATTERN_UNDECIDED: the probe found no mate and the caller decides.
int8_t ProbeStrictEdgeKingMove();
// The last move goes straight back along the move two plies before it.
bool IsMoveReversingPrevious() const;
// "ALMOST_STRICT": four plies below the root, a black king that stepped two
// from its root square and has no flight there may keep that step once; the
// square it left becomes the allowed square and the heuristic parameters of
// the line are recomputed.
bool TryAllowBlackKingStep();
// Steps of the black-king-surrounded rules: the king has more free squares
// than the limit of the material allows; White keeps a resource of material
// (a won figure, a promotion, a recapture in kind, a double check, a useful
// promotion) or of tactics (a discovering king step, the capture of a lone
// checking officer that leads to a promotion, a quiet king step, its queens
// near the king, a taken checking knight beside the king); otherwise the
// material decides.
bool IsBlackKingFreerThanAllowed();
bool HasWhiteMaterialResourceNearBlackKing();
int8_t JudgeFreeBlackKingByMaterial();
// A seventh-rank pawn promotes to a queen that reaches the black king's
// zone on a square Black cannot take, the move not pinned; the target as
// such (pawn lifted).
bool HasUsefulWhitePromotionNearBlackKing();
bool IsPromotionSquareUseful(int pawn, int target);
// Steps of the extended-edge rules. The strict form judges a black figure's
// move off the edge and every king step off it; the normal form lets a line
// go on once White has won C units (one short: a lone black officer White
// wins, or a pawn that runs through) and otherwise judges the king's run by
// its escape ring, a short probe and the deferred check.
int8_t ApplyStrictExtendedEdgeRule();
bool IsExtendedEdgeRelaxedByMaterial();
int8_t JudgeBlackKingEscapeFromExtendedEdge(TPatternCall& call);

// The evaluator's short mate probes by plies left: the mate in one with one
// ply, otherwise the named shallow test, on a copy cut to its bound (in the
// child slot, the position's own parent as parent) when more plies are left.
// Within five plies: by checks, king steps and captures (in check: every
// move); by a single-reply check within three; by checks within three; the
// plain five-ply test; by a forcing second move within five or nine.
bool ProbeMateWithinFivePlies();
bool ProbeMateBySingleReplyCheck();
bool ProbeMateByChecksInThree();
bool ProbeMateByChecksOrCapturesInThree();
bool ProbeMateInFive();
bool ProbeMateByForcingSecondMoveInFive();
bool ProbeMateByForcingSecondMoveInNine();
// The iterative mate searches of up to 11 or 9 plies with the black king,
// when it stands at the rim (the edge, or b2, g2, b7, g7), held there by
// the plainest king-on-the-edge heuristic; every setting comes back after.
bool ProbeMateOnEdgeUpTo11Plies();
bool ProbeMateOnEdgeUpTo9Plies();
// Steps of the promotion race: the delays added to the pawn's move count,
// whether White can take the black figure on the square, and the trap of a
// black king on the seventh rank between two white pawns.
int CountPawnEndingTempoDelay();
bool IsBlackKingFreeAgainstLightMaterial(int parentFlights);
// Steps of the few-figure endings: one heavy figure with one minor figure,
// and the light endings with the black king off the edge or on it.
bool IsHeavyWithMinorOutOfTime(int whiteMoves);
bool IsLightEndingOffEdgeOutOfTime(int whiteMoves);
// Shared by both stages: no white queen can line up behind the black king's
// squares; White has a battery against the king or a move toward it.
bool HasWhitePressureOnBlackKing();
// The save-queen-or-rook rules: the capture judged at once, or given a
// deadline by which a promotion must bring a new queen.
int8_t ApplySaveQueenImmediateRules();
int8_t ApplySaveQueenDeadlineRules(TPatternCall& call);
// The stage of the deadline rules that a line reaches after the loss.
int8_t JudgeSaveQueenLoss(TPatternCall& call, TFigureCode captured);
