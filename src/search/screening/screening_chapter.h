// The screening of Black's defences: the scores, cuts and order of Black's
// replies at a black-to-move node.
 public:

// Black to move: scores, drops and orders the count replies in moves and
// returns how many remain at the front of the list, or a negative code: -1
// doubtful, -2 no mate, below -2 a repetition code whose ply bound stands in
// m_ashPlyValue. *pDropped is set when replies were dropped as losing, so
// that none left does not mean Black had none. The replies left are legal.
template <int bLogMoves, int bVerifyHeuristics, int bReportDefences>
int ScreenDefences(uint8_t count, TMove* moves, uint8_t* pDropped);
// The reduced form, Black to move: orders and thins the count replies in
// moves for the exact shortcut searches and returns how many remain at the
// front of the list, or a negative code that makes the caller's search
// inconclusive. *pFlag is set to 0 on entry.
template <int bLogMoves, int bVerifyHeuristics>
int ScreenDefencesReduced(uint8_t count, TMove* moves, uint8_t* pFlag);
