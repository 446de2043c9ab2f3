#pragma once
// The result codes of the mate search, in one place: what the move makers,
// the temporary register, the known-result tests, the search nodes, the
// first moves of a pass, the pass threads and the solving drivers answer
// their callers. A verdict handed from one of them to the next keeps its name.
//
// The codes sit beside the position record because the move makers and the
// registers answer with them as well as the search.

#include <cstdint>

// The move makers (unsigned byte).
constexpr uint8_t MM_NOTMADE = 0;   // the move is illegal: nothing was played
constexpr uint8_t MM_MADE = 1;      // the move was played
// Only the search form of the black move maker: the move was played and White
// can no longer force mate, so the node's other replies need not be examined.
constexpr uint8_t MM_DEFENDS = 255;

// The temporary register's answers for a position (unsigned byte).
constexpr uint8_t REGISTER_NO_MATE = 0;             // no mate within the plies asked
constexpr uint8_t REGISTER_MATE = 1;                // mate within the plies asked
constexpr uint8_t REGISTER_QUICKER_MATE = 2;        // mate only within a probe's extra moves
constexpr uint8_t REGISTER_UNKNOWN = 254;           // nothing stored for the position
constexpr uint8_t REGISTER_DOUBTFUL_NO_MATE = 255;  // no mate under the special heuristics in force only

// The start of an online tablebase query (unsigned byte).
constexpr uint8_t TABLEBASE_QUERY_OFF = 0;        // queries are off, or the position has too many figures
constexpr uint8_t TABLEBASE_QUERY_STARTED = 1;    // the query runs in a thread of its own
constexpr uint8_t TABLEBASE_QUERY_REFUSED = 255;  // no query slot or thread could be had
// The search's own query, made on its thread: it asked, whatever the answer.
constexpr uint8_t TABLEBASE_QUERY_ASKED = 0;

// What an online tablebase query did with its position (unsigned byte).
constexpr uint8_t LICHESS_QUERY_FAILED = 0;  // off, no connection, an unusable or implausible answer
constexpr uint8_t LICHESS_QUERY_STORED = 1;  // the answer is in the cache (and the problem's file)
constexpr uint8_t LICHESS_QUERY_CACHED = 2;  // the cache knew the position already

// What the known results (registers, precalculated data, material, short mate
// tests) decide without a search (unsigned byte).
constexpr uint8_t KNOWN_NO_MATE = 0;      // White cannot mate, or a reply is known to hold
constexpr uint8_t KNOWN_MATE = 1;         // White mates: every reply is known to be mated
constexpr uint8_t KNOWN_UNDECIDED = 255;  // the known results do not decide: a search must

// The search nodes' results (signed byte): the white-to-move and black-to-move
// nodes, the probes that answer like them, the forced-mate search, the
// multithreading levels and the scheduler's jobs.
constexpr int8_t RESULT_MATE = 1;        // White forces mate (a black node may answer up to 127)
constexpr int8_t RESULT_NO_MATE = 0;     // no mate; also the answer of a search that was stopped
// No mate proved, but none excluded either: special heuristics cut moves,
// or a probe of the known results could not decide.
constexpr int8_t RESULT_DOUBTFUL = -1;
// Given up for a redirect, or a scheduler job not finished in its slice:
// nothing is claimed or stored, the move is searched again.
constexpr int8_t RESULT_NO_VERDICT = -2;
// A position of the line repeats above the node: the answer depends on the
// path, and the node's ply value tells how far up the repetition lies.
constexpr int8_t RESULT_REPETITION = -3;
constexpr int8_t RESULT_DEPTH_END = -4;  // the forced-mate depth ran out
// The short mate search with move tree without its screening: a line ended
// by a black knight's capture where the black king has no flight, taken on
// trust. A score for the node analysis, never a mate; nothing is stored.
constexpr int8_t RESULT_UNPROVED_MATE = -5;
// The multithreading level could not be set up: the node searches its moves itself.
constexpr int8_t LEVEL_NOT_SET_UP = -128;

// The fixed-depth mate step of the deepening loops (unsigned byte).
constexpr uint8_t STEP_MATE_NOT_EXCLUDED = 0;  // every defence answered within the depth, or a stored mate
constexpr uint8_t STEP_NO_MATE_DOUBTFUL = 1;   // Black escapes, but a list was restricted or a move refused
constexpr uint8_t STEP_NO_MATE = 2;            // Black escapes and nothing was restricted
constexpr uint8_t STEP_CUT = 3;                // a stop, a redirect or a repetition above: no verdict

// Every result above no mate is a mate.
constexpr bool IsMate(int result) { return result > RESULT_NO_MATE; }
// Mate or no mate: every negative result leaves the question open (a first
// move with one is searched again in the next pass).
constexpr bool IsDecided(int result) { return result >= RESULT_NO_MATE; }
// Results below RESULT_NO_VERDICT travel up the line as repetition codes.
constexpr bool IsRepetitionCode(int result) { return result < RESULT_NO_VERDICT; }

// The defence screening's code for a reply that holds: the node is not mated.
// Its other negative codes are RESULT_DOUBTFUL and the repetition codes.
constexpr int SCREENING_NO_MATE = -2;

// A probe of a special-heuristics word together with a second one, falling
// back to the second alone when both together fail.
enum TProbeFallback : uint8_t {
  PROBE_COMBINED_FAILS = 0,     // together a short mate was found; the second alone finds none, or there is none
  PROBE_COMBINED_HOLDS = 1,     // together no short mate was found
  PROBE_SECOND_FAILS_TOO = 255, // the second alone meets a short mate too
};
// Black's single good reply: found, none found (two good replies, a reply
// the move maker judges hopeless for White, or stalemate), or no good reply
// at all while Black can move or is in check.
enum TSingleGoodReply : int8_t {
  SINGLE_GOOD_REPLY_NOT_FOUND = 0,
  SINGLE_GOOD_REPLY_FOUND = 1,
  NO_GOOD_REPLY = 2,
};
// A caller's remembered answer byte of a probe before it is asked.
constexpr uint8_t PROBE_NOT_ASKED = 255;
// The index that asks the probe of the listed blocked figures to test all of them.
constexpr uint8_t PROBE_ALL_ENTRIES = 255;

// The pattern evaluator's verdicts on a position reached by a black reply
// (signed byte), and what its rule blocks answer when they do not decide.
constexpr int8_t PATTERN_NO_MATE = 2;      // White cannot mate in the plies left (checkmated, or by material)
constexpr int8_t PATTERN_DOUBTFUL = 1;     // a special heuristic in force expects no mate in the plies left
constexpr int8_t PATTERN_UNDECIDED = 0;    // the caller searches the position
constexpr int8_t PATTERN_RANK_LOWER = -1;  // undecided, but the screens try the reply early
constexpr int8_t PATTERN_DROP = -2;        // the reply is no defence worth trying
constexpr int8_t PATTERN_GO_ON = 127;      // a rule block's "no verdict": the next block decides

// The doubtful-reason word of the search data (signed 32-bit): the special
// heuristic whose rule cut a line (its bit), or one of these codes for the
// rules that belong to no heuristic. The search log prints codes -32 to -2
// as "/impossible (code)"; 0 and -1 stand for the temporary register.
constexpr int32_t REASON_NONE = 0;                      // no rule named (the evaluator stores none)
constexpr int32_t REASON_LONE_ROOK_TOO_FAR = -2;        // rook or pawns only, the kings too far apart
constexpr int32_t REASON_SINGLE_MINOR = -3;             // one bishop or knight cannot mate
constexpr int32_t REASON_SINGLE_MINOR_WIDE_BOX = -4;    // one minor figure, the king's box too wide
constexpr int32_t REASON_SINGLE_MINOR_OPEN_RING = -5;   // one minor figure, the second ring open
constexpr int32_t REASON_MINORS_KING_FAR_FROM_EDGE = -6;
constexpr int32_t REASON_TWO_KNIGHTS = -9;
constexpr int32_t REASON_BISHOP_AND_KNIGHT = -10;
constexpr int32_t REASON_TWO_BISHOPS = -11;
constexpr int32_t REASON_TWO_MINORS_AGAINST_ROOK = -12;
constexpr int32_t REASON_QUEEN_AGAINST_QUEEN = -13;
constexpr int32_t REASON_MATE_IN_ONE = -15;             // one ply left and White mates in one

// The shallow mate tests that know a blocked black figure (unsigned byte).
constexpr uint8_t BLOCKED_NO_MATE = 0;          // no mate found, or a hard escape refutes every move
constexpr uint8_t BLOCKED_MATE = 1;             // White mates
constexpr uint8_t BLOCKED_MATE_BUT_QUIET = 2;   // mate but for quiet escapes that keep the figure contained

// The results of White's first moves in a pass (signed byte): RESULT_MATE for
// a key, RESULT_NO_MATE for a refuted move, and below them the states of a
// move not yet decided.
constexpr int8_t ROOT_MOVE_OPEN = -1;          // left open by a pass: the next pass searches it again
constexpr int8_t ROOT_MOVE_STOPPED = -2;       // the quick pass was stopped for the thread: the pass ends
constexpr int8_t ROOT_MOVE_NOT_EXAMINED = -2;  // no pass thread has taken the move yet
constexpr int8_t ROOT_MOVE_ILLEGAL = -3;       // the move cannot be played: no pass searches it

// The results of a pass thread (TPassWorker::m_nResult).
constexpr int32_t PASS_WORKER_RUNNING = 0;    // the thread still takes first moves
constexpr int32_t PASS_WORKER_FOUND_KEY = 1;  // the thread ended with keys in its key list
constexpr int32_t PASS_WORKER_NO_KEY = 2;     // the thread ended without a key

// One relaxation step of the special heuristics (signed byte): any other
// result relaxed them a step.
constexpr int8_t NOTHING_TO_RELAX = 0;  // the final pass runs without special heuristics
constexpr int8_t RELAXED_ONE_STEP = 1;  // another pass runs with the weaker word
constexpr int8_t RELAXED_IN_TIME = -1;  // the same, by the rule on the time the passes took
// A step with bit 7 set (negative) reached a setting not tried before.
constexpr bool IsNewHeuristicSetting(int result) { return result < 0; }

// The results of the solving drivers, SolveProblemPosition and RunPassDriver
// (signed byte; the byte forms in brackets).
constexpr int8_t DRIVER_KEY_FOUND = 1;  // a key was found; with one thread, it ends the run
constexpr int8_t DRIVER_DONE = 0;       // the passes ended; every key found is in the key list
constexpr int8_t DRIVER_PREPARED_ONLY = -1;  // (255) only the preparation was asked for: nothing was searched
constexpr int8_t DRIVER_QUICK_REFUSAL = -4;  // (252) a long main run that already holds many keys ends at once
// The problem requires special heuristics that the selection did not choose:
// the run has nothing to report.
constexpr int8_t DRIVER_NOTHING_TO_REPORT = 127;
// Any other negative result -n (2 <= n <= MAX_REQUESTED_THREADS) asks the
// caller, before anything was searched, to run again with n threads.
constexpr int MAX_REQUESTED_THREADS = 127;
constexpr int8_t ThreadRequest(int threads) { return int8_t(-threads); }
constexpr int RequestedThreads(int8_t result) { return -result; }
// The root preparation inside the one-thread driver lets the passes begin;
// any other answer of it is the driver's result.
constexpr int ROOT_PREPARED = 1000;

// The black king's path search to the central block found no way.
constexpr uint8_t BLACK_KING_NO_PATH = 64;
// The black king's route search found no route (or the problem was stopped).
constexpr int8_t BLACK_KING_NO_ROUTE = -1;
constexpr uint8_t BLACK_KING_ROUTE_NONE = 255;  // the same as an unsigned length

// Black's single escape from a short mate (unsigned byte): the finders of the
// one black reply that gets out, which write that reply.
constexpr uint8_t ESCAPES_OPEN = 0;   // two or more escape, a reply holds by itself, or stalemate
constexpr uint8_t ESCAPE_SINGLE = 1;  // exactly one reply escapes
constexpr uint8_t ESCAPE_NONE = 2;    // no reply escapes (or Black is checkmated)

// The quick legality grade of a white move (unsigned byte): what the pin and
// the attacked squares tell without playing the move.
constexpr uint8_t QUICK_LEGALITY_ILLEGAL = 0;
constexpr uint8_t QUICK_LEGALITY_LEGAL = 1;
constexpr uint8_t QUICK_LEGALITY_UNDECIDED = 255;  // castling and en passant: only playing tells

// How well White answers a black pawn's promotion (signed byte).
constexpr int8_t PROMOTION_UNANSWERED = 0;         // no white move stops it
constexpr int8_t PROMOTION_ANSWERED = 1;           // a sound answer, or the question does not arise
constexpr int8_t PROMOTION_ANSWERED_BY_CHECK = 2;  // only punishable answers, one of them a check
constexpr int8_t PROMOTION_DOUBTFUL = -1;          // only answers Black can punish

// The white king's routes over a table of squares (unsigned byte lengths):
// no route, and the table marks of a square the king may not enter and of
// one it may enter only after taking the black pawns that guard it.
constexpr uint8_t KING_ROUTE_NONE = 255;
constexpr int8_t KING_ROUTE_BARRED = 0;
constexpr int8_t KING_ROUTE_OPEN = 1;
constexpr int8_t KING_ROUTE_AFTER_PAWNS = -1;

// The special heuristics' verdict on a white move played on the child of a
// white-to-move node: searched on, or not searched (the node's no-mate answer
// becomes doubtful).
enum TWhiteMoveVerdict : uint8_t { WHITE_MOVE_ACCEPTED, WHITE_MOVE_REFUSED };

// The threat of one black pawn (unsigned byte).
constexpr uint8_t PAWN_HELD = 0;        // White stops or wins it
constexpr uint8_t PAWN_THREAT = 1;      // it runs through, or wins by a capture
constexpr uint8_t PAWN_DOUBTFUL = 255;

// Whether a black pawn runs through to promotion (unsigned byte); every
// nonzero code means it runs, and says what White can do about it at once.
constexpr uint8_t PAWN_RUN_STOPPED = 0;
constexpr uint8_t PAWN_RUN_UNANSWERED = 1;   // White cannot take it now (or Black is to move)
constexpr uint8_t PAWN_RUN_TAKEABLE = 254;   // White can take it
constexpr uint8_t PAWN_RUN_CONTESTED = 255;  // White's capture is contested: protected, or the taker is tied down

// How White can take a running black pawn now (unsigned byte).
constexpr uint8_t PAWN_CAPTURE_NONE = 0;
constexpr uint8_t PAWN_CAPTURE_POSSIBLE = 1;
constexpr uint8_t PAWN_CAPTURE_SAFE = 2;

// Whether the black king is far from a set of its pawns (unsigned byte).
constexpr uint8_t PAWNS_NEAR_KING = 0;       // near, or the material does not fit the question
constexpr uint8_t PAWNS_UNMEASURED = 1;      // no listed pawn, or one the king cannot reach
constexpr uint8_t PAWNS_FAR_FROM_KING = 255;

// A white pawn capture of the sea-snake walk (signed byte).
constexpr int8_t WALK_CAPTURE_REJECTED = 0;  // not a candidate
constexpr int8_t WALK_CAPTURE_WANTED = 1;
constexpr int8_t WALK_CAPTURE_RESERVE = -1;  // a candidate only when nothing better remains

// The white pawn guarding a square from the rank below: both neighbours do.
constexpr uint8_t GUARDING_PAWNS_BOTH = 64;
