// The screening of Black's defences: the scores, cuts and order of Black's
// replies at a black-to-move node.
 public:

// Black to move: scores, drops and orders the count replies in moves and
// returns how many remain at the front of the list, or a negative code.
// *pDropped is set when replies were dropped as losing, so that none left
// does not mean Black had none. The replies left are legal. The results:
//   n > 0  the first n replies of the reordered list are to be searched, in
//          that order; 1 also when the move maker found that White cannot
//          win after a reply (MM_DEFENDS), which then stands first;
//   0      every reply dropped (*pDropped: some by the pattern evaluator);
//   -1     RESULT_DOUBTFUL: the evaluator's verdict 1, a quick mate search
//          answering 1, a doubtful register record outside the exact pass,
//          or the surrounded-king assertion broken (forms without verified
//          heuristics);
//   -2     SCREENING_NO_MATE: a refutation (global rule, a check White
//          cannot meet, the queen check), the evaluator's verdict 2, a quick
//          mate search answering 2, or the register's no-mate record;
//   -3     RESULT_REPETITION: a repetition along the line, a redirect of the
//          problem, or a quick mate search cut at a depth bound (answer 3,
//          which hands the node's ply bound in m_ashPlyValue to the next ply).
// The reporting form ends on none of the refutations by a check, the
// verdict or a quick search: it reports the reply and screens it on.
template <int bLogMoves, int bVerifyHeuristics, int bReportDefences>
int ScreenDefences(uint8_t count, TMove* moves, uint8_t* pDropped);
// The reduced form, Black to move: orders and thins the count replies in
// moves for the exact shortcut searches and returns how many remain at the
// front of the list, or a negative code that makes the caller's search
// inconclusive. *pFlag is set to 0 on entry.
template <int bLogMoves, int bVerifyHeuristics>
int ScreenDefencesReduced(uint8_t count, TMove* moves, uint8_t* pFlag);
