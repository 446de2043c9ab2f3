#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <stdexcept>
#include <utility>
#include <vector>

#include "app/settings.h"
#include "board/record/search_data.h"
#include "registers/temporary/temporary_register.h"
#include "search/screening/defence_screening.h"
#include "search/search_log_support.h"
#include "search/search_problem_support.h"
#include "support/positions.h"
#include "support/scoped_setting.h"

namespace {

std::vector<TMove> Replies(std::initializer_list<const char*> texts) {
  std::vector<TMove> moves;
  for (const char* text : texts) moves.push_back(MakeMove(text));
  return moves;
}

int Screen(TChessboard& node, std::vector<TMove>& moves, uint8_t* pFlag = nullptr) {
  uint8_t flag = 99;
  const int result = node.ScreenDefences<0, 0, 0>(uint8_t(moves.size()), moves.data(), &flag);
  if (pFlag) *pFlag = flag;
  return result;
}

// Black king d6 against king, bishop and pawn: d6d5 leaves White a bare
// bishop (the move maker's verdict), d6e6 walks into the pawn's attack.
constexpr const char* BISHOP_ENDING = "8/8/3k4/3P4/8/8/8/1B2K3 b - - 0 1";

TEST(DefenceScreening, DropsIllegalRepliesToTheEndAndCutsThem) {
  TOwnedChessboard node = FENPosition("4k3/8/8/8/8/8/4R3/4K3 b - - 0 1", 9);
  std::vector<TMove> moves = Replies({"e8e7", "e8d8", "e8d7", "e8f7"});
  uint8_t flag = 99;
  EXPECT_EQ(Screen(*node, moves, &flag), 3);
  EXPECT_EQ(flag, 0);
  // Off the edge the king loses the edge weight 4 of e8.
  EXPECT_EQ(MoveTexts(moves.data(), 4), (std::vector<std::string>{"e8d7", "e8f7", "e8d8", "e8e7"}))
      << "ascending priorities, ties in list order";
  EXPECT_EQ(moves[0].m_Priority, -4);
  EXPECT_EQ(moves[1].m_Priority, -4);
  EXPECT_EQ(moves[2].m_Priority, 0);
  EXPECT_EQ(moves[3].m_Priority, MOVE_DROPPED);
}

TEST(DefenceScreening, OnlyIllegalRepliesAndNoRepliesGiveZero) {
  TOwnedChessboard node = FENPosition("4k3/8/8/8/8/8/4R3/4K3 b - - 0 1", 9);
  std::vector<TMove> moves = Replies({"e8e7", "e8e6"});  // into the rook's file, and no king step
  EXPECT_EQ(Screen(*node, moves), 0);
  for (const TMove& move : moves) EXPECT_EQ(move.m_Priority, MOVE_DROPPED);
  std::vector<TMove> none;
  EXPECT_EQ(Screen(*node, none), 0);
  std::vector<TMove> single = Replies({"e8d8"});
  EXPECT_EQ(Screen(*node, single), 1);
}

TEST(DefenceScreening, ReplyWhiteCannotWinAfterIsSearchedAloneUnscreenedTail) {
  TOwnedChessboard node = FENPosition(BISHOP_ENDING, 9);
  std::vector<TMove> moves = Replies({"d6c7", "d6e6", "d6d5", "d6e7"});
  moves[3].m_Priority = 55;
  EXPECT_EQ(Screen(*node, moves), 1);
  EXPECT_EQ(MoveText(moves[0]), "d6d5");
  EXPECT_EQ(moves[1].m_Priority, MOVE_DROPPED) << "the illegal reply before it was screened";
  EXPECT_EQ(moves[3].m_Priority, 55) << "replies after it are not screened";
  EXPECT_EQ(node->m_pSearchData->m_nScreenNesting, 0);
}

TEST(DefenceScreening, ScoresBecomePrioritiesBelowTheDropMark) {
  struct Case {
    int16_t major, minor;
    int8_t priority;
  } cases[] = {{40, 0, 126},  {40, -3, 126}, {0, -200, -128}, {-40, 0, -128}, {50, 0, 126},
               {-75, 0, -128}, {31, 2, 126},  {-32, 0, -128}, {3, -5, 7},      {0, 0, 0}};
  for (const Case& c : cases)
    EXPECT_EQ(screening::PriorityOfScores(c.major, c.minor), c.priority) << c.major << " " << c.minor;
}

// Every kept reply moves the black rook on h1, far from its walled-in king:
// the node is screened a second time, and only once.
TEST(DefenceScreening, RestartsOnceWhenOneFarFigureMakesEveryReply) {
  TOwnedChessboard node = FENPosition("k7/8/K7/4B3/8/8/2Q5/7r b - - 0 1", 9);
  TMove moves[64];
  const int count = LegalMoves(*node, false, moves);
  ASSERT_GT(count, 2);
  screening::TDefenceScreening<0, 0, 0> screening(*node, count, moves);
  EXPECT_EQ(screening.Run(), count);
  EXPECT_TRUE(screening.Loop().bRestarted);
}

TEST(DefenceScreening, FarFromTheHorizonTheNodeValuesAreComputed) {
  TOwnedChessboard near = FENPosition("4k3/R7/8/8/8/8/8/4K3 b - - 0 1", 7);
  TOwnedChessboard far = FENPosition("4k3/R7/8/8/8/8/8/4K3 b - - 0 1", 15);
  near->m_nMoves = 7;
  TMove moves[64];
  screening::TDefenceScreening<0, 0, 0> nearScreening(*near, LegalMoves(*near, false, moves), moves);
  nearScreening.Run();
  EXPECT_TRUE(nearScreening.Node().bHorizonWithin8);
  EXPECT_EQ(nearScreening.Node().nBlackKingFlights, 0) << "not computed near the horizon";
  screening::TDefenceScreening<0, 0, 0> farScreening(*far, LegalMoves(*far, false, moves), moves);
  farScreening.Run();
  EXPECT_FALSE(farScreening.Node().bHorizonWithin14);
  EXPECT_EQ(farScreening.Node().nBlackKingFlights, 2) << "d8 and f8; the rook holds the 7th rank";
}

TEST(DefenceScreening, RepeatsByteForByte) {
  TOwnedChessboard node = FENPosition("r3k2r/pp3ppp/8/3q4/8/2N5/PP3PPP/R2QK2R b KQkq - 0 1", 17);
  TMove first[128], second[128];
  const int count = LegalMoves(*node, false, first);
  std::copy(first, first + count, second);
  uint8_t flag1 = 0, flag2 = 0;
  const int result1 = node->ScreenDefences<0, 0, 0>(uint8_t(count), first, &flag1);
  const int result2 = node->ScreenDefences<0, 0, 0>(uint8_t(count), second, &flag2);
  EXPECT_EQ(result1, result2);
  EXPECT_EQ(flag1, flag2);
  EXPECT_EQ(0, std::memcmp(first, second, sizeof(TMove) * count));
}

// The temporary register's no-mate record of a reply position refutes the
// white move at once; positions whose squares do not tell an open en-passant
// capture are not looked up.
TEST(DefenceScreeningRegister, RecordedNoMateEndsTheScreening) {
  struct Case {
    const char* fen;
    const char* recorded;
    int result;
  } cases[] = {
      {"4k3/R7/8/8/8/8/8/4K3 b - - 0 1", "e8f8", SCREENING_NO_MATE},
      {"4k3/R2p4/8/4P3/8/8/8/4K3 b - - 0 1", "d7d5", 0},  // beside e5: not looked up
  };
  for (const Case& c : cases) {
    TSearchProblem problem(c.fen, 15);
    TChessboard& node = problem.Root();
    node.m_nRootMoves = node.m_nMoves;
    TChessboard& recorded = *Play(node, c.recorded).m_pChild;
    problem.Problem().m_tempRegister.Insert(recorded.m_nMoves, recorded, false);
    TMove moves[64];
    const int count = LegalMoves(node, false, moves);
    uint8_t flag = 0;
    const int result = node.ScreenDefences<0, 0, 0>(uint8_t(count), moves, &flag);
    EXPECT_EQ(c.result ? result : 0, c.result) << c.fen;
    if (!c.result) {
      EXPECT_EQ(result, count) << c.fen;
    }
  }
}

// Ra1 mates the white king: the white move is refuted whatever else Black has.
TEST(DefenceScreening, ReplyThatMatesWhiteRefutesTheWhiteMove) {
  TOwnedChessboard node = FENPosition("r5k1/8/8/3N4/8/8/6PP/7K b - - 0 1", 15);
  TMove moves[64];
  const int count = LegalMoves(*node, false, moves);
  uint8_t flag = 0;
  EXPECT_EQ((node->ScreenDefences<0, 0, 0>(uint8_t(count), moves, &flag)), SCREENING_NO_MATE);
  EXPECT_EQ(node->m_pSearchData->m_nScreenNesting, 0);
  node->m_nMoves = 13;  // near the horizon the check is not examined
  LegalMoves(*node, false, moves);
  EXPECT_EQ((node->ScreenDefences<0, 0, 0>(uint8_t(count), moves, &flag)), count);
}

// The logging form against the reference form: the node screened by each
// on its own copy of the list. The codes, flags and lists agree, both leave
// the word, its parameters and the nesting counter as they found them, and
// only the logging form writes lines.
struct TBothForms {
  int result;
  std::vector<TMove> moves;
  std::string log;
  int32_t doubtfulReason;  // the logging form's
};

TBothForms ScreenByBothForms(TSearchProblem& problem, TChessboard& node, const std::vector<TMove>& moves, int32_t id) {
  TSearchData& data = *node.m_pSearchData;
  const TSpecialHeuristics word = node.m_SpecialHeuristics;
  const uint32_t params = node.m_HeurParams;
  TSearchLogCapture log(problem.Root(), id);
  std::vector<TMove> plain = moves, logged = moves;
  uint8_t plainFlag = 99, loggedFlag = 99;
  data.m_nDoubtfulReason = 0;
  const int plainResult = node.ScreenDefences<0, 0, 0>(uint8_t(plain.size()), plain.data(), &plainFlag);
  EXPECT_FALSE(log.Exists()) << "the reference form writes no line";
  EXPECT_EQ(data.m_nDoubtfulReason, 0) << "the reference form names no doubtful reason";
  const int loggedResult = node.ScreenDefences<1, 0, 0>(uint8_t(logged.size()), logged.data(), &loggedFlag);
  EXPECT_EQ(loggedResult, plainResult);
  EXPECT_EQ(plainFlag, 0);
  EXPECT_EQ(loggedFlag, 0);
  EXPECT_EQ(0, std::memcmp(plain.data(), logged.data(), plain.size() * sizeof(TMove))) << "the same list";
  EXPECT_EQ(node.m_SpecialHeuristics, word);
  EXPECT_EQ(node.m_HeurParams, params);
  EXPECT_EQ(data.m_nScreenNesting, 0);
  return {loggedResult, logged, log.Take(), data.m_nDoubtfulReason};
}

constexpr TSpecialHeuristics FORCED_MATE_WORD = SH_FINDFORCEDMATE | SH_KEEPKINGONTHEEDGE;
constexpr int32_t LOG_ID_BASE = 77000;

// Every way out of the screening, each through both forms, the forced-mate
// word with other bits narrowed while it runs and back after it.
TEST(LoggingScreening, EveryExitAsTheReferenceFormWithItsOwnLines) {
  struct Case {
    const char* name;
    const char* fen;
    uint16_t plies;
    uint8_t pass;
    TSpecialHeuristics word;
    std::initializer_list<const char*> line;     // played from the problem's start
    std::initializer_list<const char*> replies;  // empty: every legal reply
    int result;                                  // KEPT: more than 0
    const char* first;                           // the list's first entry, or nullptr
    const char* logged;                          // the one line's move, or nullptr for none
  };
  constexpr int KEPT = 100;
  const Case cases[] = {
      {"mating check", "r5k1/8/8/3N4/8/8/6PP/7K b - - 0 1", 15, 2, 0, {}, {}, SCREENING_NO_MATE, nullptr, "Ra8-a1"},
      {"mating check, forced-mate word", "r5k1/8/8/3N4/8/8/6PP/7K b - - 0 1", 15, 2, FORCED_MATE_WORD, {}, {},
       SCREENING_NO_MATE, nullptr, "Ra8-a1"},
      {"refused third reply", BISHOP_ENDING, 9, 2, FORCED_MATE_WORD, {}, {"d6c7", "d6e6", "d6d5", "d6e7"}, 1, "d6d5",
       nullptr},
      {"repetition", "4k3/8/8/8/8/8/8/R3K3 w - - 0 1", 9, 1, FORCED_MATE_WORD, {"e1d1", "e8d8", "d1e1"}, {},
       RESULT_REPETITION, nullptr, nullptr},
      // The black king keeps eight flights and White has no quick mate: the
      // surround assertion fails for the first reply.
      {"surround assertion", "8/8/8/3k4/8/8/8/K6R b - - 0 1", 9, 1, SH_FINDFORCEDMATE | SH_ASSERTBLACKKINGSURROUNDED,
       {}, {"d5c6", "d5e5"}, RESULT_DOUBTFUL, nullptr, "Kd5-c6"},
      {"normal end, forced-mate word", "4k3/8/8/8/8/8/4R3/4K3 b - - 0 1", 9, 2, FORCED_MATE_WORD, {},
       {"e8e7", "e8d8", "e8d7", "e8f7"}, KEPT, nullptr, nullptr},
  };
  int32_t id = LOG_ID_BASE;
  for (const Case& c : cases) {
    TSearchProblem problem(c.fen, c.plies, c.pass);
    TChessboard& node = PlayVariantLine(problem.Root(), c.line);
    node.m_SpecialHeuristics = c.word;
    node.m_HeurParams = 12345;
    std::vector<TMove> moves = Replies(c.replies);
    if (moves.empty()) {
      TMove legal[64];
      moves.assign(legal, legal + LegalMoves(node, false, legal));
    }
    const TBothForms screened = ScreenByBothForms(problem, node, moves, ++id);
    if (c.result == KEPT)
      EXPECT_GT(screened.result, 0) << c.name;
    else
      EXPECT_EQ(screened.result, c.result) << c.name;
    if (c.first) {
      EXPECT_EQ(MoveText(screened.moves[0]), c.first) << c.name;
    }
    // A logged line of play is indented; the separator before it is not.
    EXPECT_EQ(CountLinesWith(screened.log, "\t"), c.logged ? 1 : 0) << c.name << ":\n" << screened.log;
    if (c.logged) {
      EXPECT_EQ(CountLinesWith(screened.log, c.logged), 1) << c.name << ":\n" << screened.log;
    }
    EXPECT_EQ(screened.doubtfulReason, c.result == RESULT_DOUBTFUL ? int32_t(SH_ASSERTBLACKKINGSURROUNDED) : 0)
        << c.name;
  }
}

// The register's no-mate record of a reply position ends both forms without
// a line; a search of 9 plies from the root does not ask it, nor does a
// reply position with an en-passant capture open.
TEST(LoggingScreening, RegisterAnswersOnlyDeepSearchesOfPositionsItsSquaresTell) {
  // The older rule: the register only in searches of more than 9 plies.
  const TScopedSetting longSearchesOnly(g_bTempRegisterAboveNinePliesOnly, 1);
  struct Case {
    const char* fen;
    uint16_t rootPlies;
    const char* recorded;
    int result;  // 0: every reply kept
  } cases[] = {
      {"4k3/R7/8/8/8/8/8/4K3 b - - 0 1", 15, "e8f8", SCREENING_NO_MATE},
      {"4k3/R7/8/8/8/8/8/4K3 b - - 0 1", 9, "e8f8", 0},
      {"4k3/R2p4/8/4P3/8/8/8/4K3 b - - 0 1", 15, "d7d5", 0},
  };
  int32_t id = LOG_ID_BASE + 100;
  for (const Case& c : cases) {
    TSearchProblem problem(c.fen, 15);
    TChessboard& node = problem.Root();
    node.m_nRootMoves = c.rootPlies;
    TChessboard& recorded = *Play(node, c.recorded).m_pChild;
    problem.Problem().m_tempRegister.Insert(recorded.m_nMoves, recorded, false);
    TMove legal[64];
    const std::vector<TMove> moves(legal, legal + LegalMoves(node, false, legal));
    const TBothForms screened = ScreenByBothForms(problem, node, moves, ++id);
    EXPECT_EQ(screened.result, c.result ? c.result : int(moves.size())) << c.fen << " " << c.rootPlies;
    EXPECT_TRUE(screened.log.empty());
  }
}

// A black rook that went a8-b8-a8 has lost its castling: the position it
// returns to differs from the one it left, where a knight's shuttle repeats.
// (Without the right in the start position the rook's return repeats too.)
TEST(LoggingScreening, RepetitionWeighsBlacksCastling) {
  struct Case {
    const char* fen;
    std::initializer_list<const char*> line;
    const char* back;
    int result;  // 0: every reply kept
  } cases[] = {
      {"r3k1n1/8/8/8/8/8/8/R3K3 w q - 0 1", {"e1d1", "g8h6", "d1e1"}, "h6g8", RESULT_REPETITION},
      {"r3k1n1/8/8/8/8/8/8/R3K3 w q - 0 1", {"e1d1", "a8b8", "d1e1"}, "b8a8", 0},
      {"r3k1n1/8/8/8/8/8/8/R3K3 w - - 0 1", {"e1d1", "a8b8", "d1e1"}, "b8a8", RESULT_REPETITION},
  };
  int32_t id = LOG_ID_BASE + 200;
  for (const Case& c : cases) {
    TSearchProblem problem(c.fen, 9, 1);
    TChessboard& node = PlayVariantLine(problem.Root(), c.line);
    const TBothForms screened = ScreenByBothForms(problem, node, Replies({"e8f8", c.back, "e8d8"}), ++id);
    EXPECT_EQ(screened.result, c.result ? c.result : 3) << c.fen << " " << c.back;
  }
}

// The surveys of the node before the reply loop, the same in the logging
// form and in the reference form.
TEST(LoggingScreening, SurveysOfTheNode) {
  constexpr int ANY = -1;
  struct Case {
    const char* name;
    const char* fen;
    uint16_t plies;
    TSpecialHeuristics word = 0;
    uint16_t wFlags = 0;
    int officerLimit = ANY, attackedOfficers = ANY, blackPawn = ANY, materialAhead = ANY, edgeWeight = ANY,
        whitePawn = ANY;
  } cases[] = {
      {.name = "attacked rook deep in the search", .fen = "4k3/8/8/3r4/8/1B6/8/4K3 b - - 0 1", .plies = 20,
       .officerLimit = 19, .attackedOfficers = 1},
      {.name = "attacked rook, king kept on the edge", .fen = "4k3/8/8/3r4/8/1B6/8/4K3 b - - 0 1", .plies = 20,
       .word = SH_KEEPKINGONTHEEDGE, .officerLimit = 33, .attackedOfficers = 0},
      {.name = "pawn on b2 before a free b1", .fen = "7k/8/8/8/4K3/8/1p6/8 b - - 0 1", .plies = 15, .blackPawn = 9},
      // Black 12 against White 9: at least 4/3 of it, short of 3/2.
      {.name = "queen and bishop against queen", .fen = "4k3/8/8/3qb3/8/8/8/Q3K3 b - - 0 1", .plies = 15,
       .materialAhead = 1},
      {.name = "queen and bishop against queen, a word", .fen = "4k3/8/8/3qb3/8/8/8/Q3K3 b - - 0 1", .plies = 15,
       .word = SH_KEEPKINGONTHEEDGE, .materialAhead = 0},
      {.name = "cornered king of a deeper quick search", .fen = "7k/8/8/8/8/8/8/K6R b - - 0 1", .plies = 15,
       .wFlags = F_QUICK_SEARCH_DEEPER, .edgeWeight = 20},
      {.name = "edge king of a deeper quick search", .fen = "8/8/8/7k/8/8/8/K6R b - - 0 1", .plies = 15,
       .wFlags = F_QUICK_SEARCH_DEEPER, .edgeWeight = 12},
      // c7-c8 runs into the rook, e7-e8 too; c7xd8 stands, the e7 pawn
      // guarding d8 against the bishop behind the pawn.
      {.name = "two pawns against rook and bishop", .fen = "3r3k/2P1P3/8/b7/8/8/8/K7 b - - 0 1", .plies = 15,
       .whitePawn = 50},
  };
  for (const Case& c : cases) {
    TOwnedChessboard logged = FENPosition(c.fen, c.plies), plain = FENPosition(c.fen, c.plies);
    for (TChessboard* node : {&*logged, &*plain}) {
      node->m_SpecialHeuristics = c.word;
      node->m_wFlags |= c.wFlags;
    }
    TMove moves[64], copy[64];
    const int count = LegalMoves(*logged, false, moves);
    std::copy(moves, moves + count, copy);
    screening::TDefenceScreening<1, 0, 0> loggedScreening(*logged, count, moves);
    screening::TDefenceScreening<0, 0, 0> plainScreening(*plain, count, copy);
    EXPECT_EQ(loggedScreening.Run(), plainScreening.Run()) << c.name;
    EXPECT_EQ(0, std::memcmp(moves, copy, count * sizeof(TMove))) << c.name;
    const screening::TScreenedNode& v = loggedScreening.Node();
    const screening::TScreenedNode& w = plainScreening.Node();
    const std::pair<int, std::pair<int, int>> checks[] = {
        {c.officerLimit, {v.nAttackedOfficerPlyLimit, w.nAttackedOfficerPlyLimit}},
        {c.attackedOfficers, {v.nAttackedBlackOfficers, w.nAttackedBlackOfficers}},
        {c.blackPawn, {v.sqBlackPromotingPawn, w.sqBlackPromotingPawn}},
        {c.materialAhead, {v.bBlackMaterialStrong, w.bBlackMaterialStrong}},
        {c.edgeWeight, {v.nBlackKingEdgeWeight, w.nBlackKingEdgeWeight}},
        {c.whitePawn, {v.sqWhitePromotingPawn, w.sqWhitePromotingPawn}},
    };
    for (int i = 0; i < int(std::size(checks)); ++i) {
      const auto& [expected, found] = checks[i];
      if (expected == ANY) continue;
      EXPECT_EQ(found.first, expected) << c.name << ", value " << i;
      EXPECT_EQ(found.second, expected) << c.name << ", value " << i << " of the reference form";
    }
  }
}

// The entry bookkeeping: the word narrowed to SH_FINDFORCEDMATE alone while
// the screening runs, back on every way out, an exception's included.
TEST(ScreeningScope, NarrowsTheForcedMateWordAndRestoresIt) {
  TOwnedChessboard node = FENPosition("4k3/8/8/8/8/8/4R3/4K3 b - - 0 1", 9);
  node->m_SpecialHeuristics = SH_FINDFORCEDMATE | SH_KEEPKINGONTHEEDGE;
  node->m_HeurParams = 12345;
  try {
    const screening::TScreeningScope scope(*node, true);
    EXPECT_EQ(node->m_SpecialHeuristics, SH_FINDFORCEDMATE);
    EXPECT_EQ(node->m_HeurParams, node->ComputeHeurParams());
    throw std::runtime_error("a called routine fails");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(node->m_SpecialHeuristics, SH_FINDFORCEDMATE | SH_KEEPKINGONTHEEDGE);
  EXPECT_EQ(node->m_HeurParams, 12345u);
  {
    // Level 5 of the forced-mate run, the dynamic unblock list (the fold's
    // low bit), no verification, no custom run: 2 * (8 * 5 + 64 - 14).
    TSearchData& data = *node->m_pSearchData;
    data.m_nFFMLevel = 5;
    data.m_bDLFUDynamic = 1;
    data.m_chVerifyHeuristics = VERIFY_HEURISTICS_NO;
    data.m_bFFMCycleTwice = 0;
    data.m_bFFMPreliminary = 0;
    const screening::TScreeningScope scope(*node, true);
    EXPECT_EQ(node->m_HeurParams, 180u);
  }
  // The searches that verify the heuristics narrow nothing, and only the
  // nesting count comes back on the way out.
  try {
    const screening::TScreeningScope verifying(*node, false);
    EXPECT_EQ(node->m_SpecialHeuristics, SH_FINDFORCEDMATE | SH_KEEPKINGONTHEEDGE) << "verified heuristics";
    EXPECT_EQ(node->m_HeurParams, 12345u);
    EXPECT_EQ(node->m_pSearchData->m_nScreenNesting, 1);
    throw std::runtime_error("a called routine fails");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(node->m_pSearchData->m_nScreenNesting, 0);
  EXPECT_EQ(node->m_SpecialHeuristics, SH_FINDFORCEDMATE | SH_KEEPKINGONTHEEDGE);
  node->m_SpecialHeuristics = SH_KEEPKINGONTHEEDGE;
  {
    const screening::TScreeningScope scope(*node, true);
    EXPECT_EQ(node->m_SpecialHeuristics, SH_KEEPKINGONTHEEDGE);
    EXPECT_EQ(node->m_HeurParams, 12345u);
  }
}

TEST(ScreeningScope, NestedScreeningsKeepTheOutermostPosition) {
  TOwnedChessboard node = FENPosition("4k3/8/8/8/8/8/4R3/4K3 b - - 0 1", 9);
  TSearchData& data = *node->m_pSearchData;
  TChessboard& inner = PlyCopy(*node);
  {
    const screening::TScreeningScope outer(*node, true);
    {
      const screening::TScreeningScope nested(inner, true);
      EXPECT_EQ(data.m_nScreenNesting, 2);
      EXPECT_EQ(data.m_pOutermostScreening, &*node);
    }
    EXPECT_EQ(data.m_nScreenNesting, 1);
  }
  EXPECT_EQ(data.m_nScreenNesting, 0);
  EXPECT_EQ(data.m_pOutermostScreening, &*node);
}

// The repetition along the line: the kings shuffle back to a position that
// stood 4 (or, by a triangle, 6) plies earlier with White to move.
struct RepetitionCase {
  const char* name;
  uint16_t rootPlies;
  uint8_t passKind;
  bool bSafeMode;
  std::initializer_list<const char*> line;  // up to the screened node
  const char* repeating;                    // the reply back into the position
  int result;                               // SCREENING_NO_MATE + 1 stands for "every reply kept"
  int8_t repeatingPriority;
};

TEST(DefenceScreeningRepetition, CutsQuicklyOrSearchesTheTempoFirst) {
  constexpr int KEPT = 100;
  const RepetitionCase cases[] = {
      {"quick mode, 4 back", 9, 1, false, {"e1d1", "e8d8", "d1e1"}, "d8e8", RESULT_REPETITION, 0},
      {"exact pass", 9, 2, false, {"e1d1", "e8d8", "d1e1"}, "d8e8", KEPT, 0},
      {"SafeMode, 20 plies, 4 back", 23, 1, true, {"e1d1", "e8d8", "d1e1"}, "d8e8", RESULT_REPETITION, 0},
      {"SafeMode, 20 plies, 6 back", 25, 1, true, {"e1d1", "e8d8", "d1d2", "d8d7", "d2e1"}, "d7e8", KEPT, -128},
      {"SafeMode, 13 plies", 15, 1, true, {"e1d1", "e8d8", "d1d2", "d8d7", "d2e1"}, "d7e8", KEPT, 0},
  };
  for (const RepetitionCase& c : cases) {
    TSearchProblem problem("4k3/8/8/8/8/8/8/R3K3 w - - 0 1", c.rootPlies, c.passKind);
    problem.Problem().m_bSafeMode = c.bSafeMode;
    TChessboard& node = PlayVariantLine(problem.Root(), c.line);
    TMove moves[64];
    const int count = LegalMoves(node, false, moves);
    uint8_t flag = 0;
    const int result = node.ScreenDefences<0, 0, 0>(uint8_t(count), moves, &flag);
    EXPECT_EQ(result, c.result == KEPT ? count : c.result) << c.name;
    const int16_t mark = node.m_pSearchData->m_ashPlyValue[node.m_nMoves];
    if (c.result == RESULT_REPETITION) {
      EXPECT_EQ(mark, c.rootPlies) << c.name << ": the node's depth mark";
    }
    if (c.repeatingPriority) {
      EXPECT_EQ(MoveText(moves[0]), c.repeating) << c.name;
      EXPECT_EQ(moves[0].m_Priority, c.repeatingPriority) << c.name;
    }
  }
}

TEST(DefenceScreeningNodeValues, NearTheHorizonEveryValueKeepsItsDefault) {
  TOwnedChessboard node = FENPosition("r3k3/1p6/8/8/8/8/3p4/R5KQ b - - 0 1", 7);
  node->m_nMoves = 6;
  TMove moves[64];
  screening::TDefenceScreening<0, 0, 0> screening(*node, LegalMoves(*node, false, moves), moves);
  screening.Run();
  const screening::TScreenedNode& v = screening.Node();
  EXPECT_TRUE(v.bHorizonWithin8);
  EXPECT_EQ(v.sqBlackPromotingPawn, NO_SQUARE);
  EXPECT_FALSE(v.bBlackPromotionThreat);
  EXPECT_EQ(v.nAttackedBlackOfficers, 0);
  EXPECT_EQ(v.BlackPawnsA.m_nCount + v.BlackPawnsB.m_nCount, 0);
  EXPECT_FALSE(v.bBlackFigureHasSafeMove);
  EXPECT_EQ(v.sqBlackCentreQueen, NO_SQUARE);
  EXPECT_EQ(v.sqLoneBlackOfficer, NO_SQUARE);
  EXPECT_EQ(v.nWhiteOfficers, 2);
  EXPECT_EQ(v.nBlackMaterial, 7);
}

TEST(DefenceScreeningNodeValues, FarFromTheHorizonTheLoneOfficerIsJudged) {
  // Black's only officer, the rook on a8, is attacked by White's rook and
  // undefended, its king far away; Ra1 also holds d1 against the pawn.
  TOwnedChessboard node = FENPosition("r3k3/8/8/8/8/8/3p4/R5K1 b - - 0 1", 15);
  TMove moves[64];
  screening::TDefenceScreening<0, 0, 0> screening(*node, LegalMoves(*node, false, moves), moves);
  screening.Run();
  const screening::TScreenedNode& v = screening.Node();
  EXPECT_EQ(v.sqBlackPromotingPawn, NO_SQUARE);
  EXPECT_EQ(v.sqLoneBlackOfficer, SquareOf("a8"));
  EXPECT_EQ(v.nLoneOfficerState, screening::TLoneOfficerState::LOSABLE);
  EXPECT_TRUE(v.bBlackCounterplay) << "White attacks with one officer";
}

// The black pawn about to promote: a white knight holds the square, a knight
// pinned to its king does not.
TEST(BlackPromotingPawn, AGuardHoldsTheSquareUnlessPinned) {
  struct Case {
    const char* fen;
    const char* pawn;  // nullptr: none
  } cases[] = {
      {"4k3/8/8/8/8/8/3p4/R5K1 b - - 0 1", nullptr},  // Ra1 takes on d1
      {"4k3/8/8/8/8/2N5/3p4/K7 b - - 0 1", nullptr},  // Nc3 takes on d1
      {"4k2b/8/8/8/8/2N5/3p4/K7 b - - 0 1", "d2"},    // the knight is pinned on the long diagonal
      {"4k3/8/8/8/8/8/3p4/6K1 b - - 0 1", "d2"},
  };
  for (const Case& c : cases) {
    TOwnedChessboard node = FENPosition(c.fen, 15);
    EXPECT_EQ(node->FindBlackPromotingPawn(), c.pawn ? SquareOf(c.pawn) : NO_SQUARE) << c.fen;
  }
}

}  // namespace
