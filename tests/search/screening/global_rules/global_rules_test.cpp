#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "app/settings.h"
#include "board/record/search_data.h"
#include "search/reference_solver_support.h"
#include "search/screening/defence_screening.h"
#include "search/screening/global_rules/global_rules.h"
#include "search/screening/reduced/reduced_screening.h"
#include "search/search_problem_support.h"
#include "support/positions.h"

namespace {

using screening::TGlobalRoute;

// A node of a long problem's exact pass, six plies before the horizon, so
// that its replies leave White the three moves the pawn-race rule judges.
TOwnedChessboard ExactPassNode(const char* fen) {
  TOwnedChessboard node = FENPosition(fen, 6);
  node->m_nRootMoves = 25;
  node->m_nPass = 2;
  return node;
}

TChessboard& PlayReply(TChessboard& node, const char* text) {
  TChessboard& child = node.CopyToNextPly();
  TMove reply = MakeMove(text);
  EXPECT_EQ(child.MakeBlackMove(reply, false), MM_MADE) << text;
  return child;
}

int Screen(TChessboard& node, std::vector<TMove>& list) {
  uint8_t flag = 0;
  return node.ScreenDefences<0, 0, 0>(uint8_t(list.size()), list.data(), &flag);
}

class TGlobalRulesSetting {
 public:
  explicit TGlobalRulesSetting(bool bOn) : m_nSaved(g_bUseGlobalRules.load()) { g_bUseGlobalRules = bOn; }
  ~TGlobalRulesSetting() { g_bUseGlobalRules = m_nSaved; }

 private:
  uint8_t m_nSaved;
};

// One white rook against a king on b4 (one in from the edge, central on its
// rank) that has seven flights after the pawn's step and six before it.
constexpr const char* ROOK_AGAINST_B4 = "7K/8/8/p7/1k6/p7/8/7R b - - 0 1";

TEST(PawnRaceRule, RookAgainstKingBesideTheEdgeWithRoomOnBothSidesRefutes) {
  TOwnedChessboard node = ExactPassNode(ROOK_AGAINST_B4);
  EXPECT_EQ(screening::RouteByPawnRace(*node, PlayReply(*node, "a3a2")), TGlobalRoute::REFUTES);
  // On b2 the king is near the corner: the free-king rule judges.
  TOwnedChessboard corner = ExactPassNode("7K/8/8/8/p7/p7/1k6/7R b - - 0 1");
  EXPECT_EQ(screening::RouteByPawnRace(*corner, PlayReply(*corner, "a3a2")), TGlobalRoute::FREE_KING_RULE);
}

// A white bishop that bears on the black king's zone asks the king for more
// room before the queen's case refutes: Bf4's diagonal towards the king on
// c3 reaches d2, beside it.
TEST(PawnRaceRule, BishopBearingOnTheKingsZoneRaisesTheQueensRequirement) {
  TOwnedChessboard node = ExactPassNode("8/8/8/8/3k1BKQ/8/8/8 b - - 0 1");
  EXPECT_EQ(screening::RouteByPawnRace(*node, PlayReply(*node, "d4c3")), TGlobalRoute::FREE_KING_RULE);
}

// Without a heavy figure a king on the edge has room enough against the
// white king alone with five flights on both sides of the reply; beside a
// white bishop or knight the edge leaves the reply to the free-king rule.
TEST(PawnRaceRule, AKingOnTheEdgeAgainstAMinorFigureIsLeftToTheFreeKingRule) {
  const std::pair<const char*, TGlobalRoute> cases[] = {
      {"7K/8/8/k7/8/2p5/8/8 b - - 0 1", TGlobalRoute::REFUTES},
      {"7K/8/8/k7/8/2p5/8/7B b - - 0 1", TGlobalRoute::FREE_KING_RULE},
  };
  for (const auto& [fen, route] : cases) {
    TOwnedChessboard node = ExactPassNode(fen);
    EXPECT_EQ(screening::RouteByPawnRace(*node, PlayReply(*node, "c3c2")), route) << fen;
  }
}

// Rook and two bishops against the king on b4: within three squares of the
// white king the king needs all eight flights, farther off seven.
TEST(PawnRaceRule, TwoMinorFiguresNearTheKingsAskForEightFlights) {
  const std::pair<const char*, TGlobalRoute> cases[] = {
      {"8/8/8/p7/1k6/p6B/7B/4K2R b - - 0 1", TGlobalRoute::FREE_KING_RULE},
      {"8/8/8/8/1k6/p6B/7B/4K2R b - - 0 1", TGlobalRoute::REFUTES},
      {"7K/8/8/p7/1k6/p6B/7B/7R b - - 0 1", TGlobalRoute::REFUTES},
  };
  for (const auto& [fen, route] : cases) {
    TOwnedChessboard node = ExactPassNode(fen);
    EXPECT_EQ(screening::RouteByPawnRace(*node, PlayReply(*node, "a3a2")), route) << fen;
  }
}

TEST(PawnRaceRule, RunsOnlyInTheExactPassOfLongProblemsAndWithTheSetting) {
  std::vector<TMove> replies = {MakeMove("b4c4"), MakeMove("a3a2")};
  {
    TGlobalRulesSetting on(true);
    TOwnedChessboard node = ExactPassNode(ROOK_AGAINST_B4);
    std::vector<TMove> list = replies;
    EXPECT_EQ(Screen(*node, list), SCREENING_NO_MATE);
    TOwnedChessboard early = ExactPassNode(ROOK_AGAINST_B4);
    early->m_nPass = 1;
    list = replies;
    EXPECT_EQ(Screen(*early, list), 2);
    TOwnedChessboard shortProblem = ExactPassNode(ROOK_AGAINST_B4);
    shortProblem->m_nRootMoves = 17;
    list = replies;
    EXPECT_EQ(Screen(*shortProblem, list), 2);
  }
  TGlobalRulesSetting off(false);
  TOwnedChessboard node = ExactPassNode(ROOK_AGAINST_B4);
  std::vector<TMove> list = replies;
  EXPECT_EQ(Screen(*node, list), 2);
}

// The reporting form of the final pass names the reply a global rule refutes
// before the screening ends on it.
TEST(PawnRaceRule, ItsRefutationIsReportedBeforeTheScreeningEnds) {
  TGlobalRulesSetting on(true);
  TSearchProblem problem(ROOK_AGAINST_B4, 6);
  TChessboard& node = problem.Root();
  node.m_nRootMoves = 25;
  std::vector<std::string> texts;
  problem.Problem().m_pfnReportDefence = [&texts](TProblem&, const TMove&, const std::string& text) {
    texts.push_back(text);
  };
  std::vector<TMove> list = {MakeMove("a3a2"), MakeMove("b4c4")};
  uint8_t flag = 0;
  EXPECT_EQ((node.ScreenDefences<0, 1, 1>(uint8_t(list.size()), list.data(), &flag)), SCREENING_NO_MATE);
  const std::vector<TMove>& reported = problem.Problem().GetReportedMoves();
  ASSERT_EQ(reported.size(), 1u);
  EXPECT_EQ(MoveText(reported[0]), "a3a2");
  EXPECT_EQ(texts.size(), 1u);
}

// The pawn-race rule's own limits: a pawn that promotes within White's three
// moves is in time, one that needs a fourth is not; White's want of officers against Black's knight lowers
// the king's need to four flights on both sides of the reply.
TEST(PawnRaceRule, PawnInTimeAndTheLoneBlackOfficer) {
  struct Case {
    const char* name;
    const char* fen;
    const char* reply;
    TGlobalRoute route;
  } cases[] = {
      {"the e-pawn on the 7th rank", "7K/4P3/8/p7/1k6/p7/8/7R b - - 0 1", "a3a2", TGlobalRoute::FREE_KING_RULE},
      // Three moves to queen, one more for Black's two mobile pawns: late.
      {"the e-pawn on the 5th rank", "7K/8/8/p3P3/1k6/p7/8/7R b - - 0 1", "a3a2", TGlobalRoute::REFUTES},
      // Black's last pawn blocked on a2 in front of the rook: nothing adds to
      // the three moves, and three are in time with 5 plies left.
      {"the e-pawn on the 5th rank, Black without a mobile figure", "7K/8/8/4P3/1k6/p7/8/R7 b - - 0 1", "a3a2",
       TGlobalRoute::FREE_KING_RULE},
      {"the e-pawn on the 4th rank, Black without a mobile figure", "7K/8/8/8/1k2P3/p7/8/R7 b - - 0 1", "a3a2",
       TGlobalRoute::REFUTES},
      {"four flights against pawns alone, Black keeping a knight", "7n/8/8/k7/8/2P5/8/7K b - - 0 1", "h8g6",
       TGlobalRoute::REFUTES},
      {"four flights against pawns alone, Black keeping a pawn", "8/7p/8/k7/8/2P5/8/7K b - - 0 1", "h7h6",
       TGlobalRoute::FREE_KING_RULE},
  };
  for (const Case& c : cases) {
    TOwnedChessboard node = ExactPassNode(c.fen);
    TChessboard& child = PlayReply(*node, c.reply);
    EXPECT_EQ(screening::RouteByPawnRace(*node, child), c.route) << c.name;
    if (c.route == TGlobalRoute::REFUTES) {
      EXPECT_FALSE(ReferenceWhiteMates(child)) << c.name << ": the exact search agrees";
    }
  }
}

// Which rules the stage runs: none below five plies left, the pawn-race rule
// only from 19 plies at the root, the minor-figures rule up to 13 plies left.
TEST(GlobalRulesStage, RunsEachRuleWithinItsPlies) {
  TGlobalRulesSetting on(true);
  constexpr const char* MINOR_FIGURES_REFUTE = "8/4pr2/6K1/1k6/r7/8/8/1q6 w - - 0 1";
  for (const auto& [plies, bRefutes] : {std::pair{5, true}, std::pair{4, false}, std::pair{15, false}}) {
    TOwnedChessboard child = FENPosition(MINOR_FIGURES_REFUTE);
    child->m_nMoves = uint16_t(plies);  // 4 stands for a probe's odd count
    EXPECT_EQ(screening::DoGlobalRulesRefute(*child, *child), bRefutes) << plies;
  }
  TOwnedChessboard node = ExactPassNode(ROOK_AGAINST_B4);
  node->m_nRootMoves = 18;
  std::vector<TMove> list = {MakeMove("b4c4"), MakeMove("a3a2")};
  EXPECT_EQ(Screen(*node, list), 2) << "18 plies at the root";
}

// Reply positions, White to move with three moves left.
struct TFreeKingCase {
  const char* fen;
  bool bRefutes;
  const char* why;
};

TEST(FreeKingRule, JudgesByMaterialDistanceAndPawnRuns) {
  const TFreeKingCase cases[] = {
      {"8/8/8/3k4/8/8/8/N6K w - - 0 1", true, "a lone knight, the king in the centre four steps off"},
      {"8/8/8/3k4/8/8/8/RR5K w - - 0 1", false, "two heavy figures pass at once"},
      // Against a lone knight without pawns White's three moves must fall
      // short of the kings' distance less two plus the king's edge distance:
      // three from c6 against the king on f3, four against the king on g2.
      {"8/8/2k5/8/8/5K2/8/7N w - - 0 1", false, "three moves and three to cover, Black without a spare move"},
      {"8/p6p/2k5/8/8/5K2/8/7N w - - 0 1", true, "three moves and three to cover, two black pawns to move"},
      {"8/8/2k5/8/8/8/6K1/7N w - - 0 1", true, "three moves and four to cover"},
      {"k7/8/8/8/8/8/8/N6K w - - 0 1", false, "a king in the corner is never judged on the edge"},
      {"8/8/P3k3/8/7B/8/8/7K w - - 0 1", true, "a pawn two moves from promotion comes too late"},
      {"8/3Pk3/8/8/8/8/8/4B2K w - - 0 1", false, "the pawn queens with the king left two flights"},
      // The queen's pawn on h2 has no safe advance near the king on a5: the
      // queen alone cannot mate there in three moves.
      {"6nn/8/8/k7/8/7Q/7P/7K w - - 0 1", true, "the queen's pawn is far from the king"},
      {"6nn/8/1P6/k7/8/7Q/8/7K w - - 0 1", false, "the pawn on b6 advances beside the king"},
  };
  for (const TFreeKingCase& c : cases) {
    TOwnedChessboard child = FENPosition(c.fen, 5);
    EXPECT_EQ(screening::DoesFreeKingRuleRefute(*child), c.bRefutes) << c.why;
  }
}

// White's bare king without a safe move against a roomy king and two black
// officers: refuted with three or six white moves left, never beyond, and
// never with the black king on the edge.
TEST(MinorFiguresRule, RefutesOnlyOffTheEdgeAndWithinSevenWhiteMoves) {
  struct Case {
    const char* fen;
    uint16_t plies;
    bool bRefutes;
  } cases[] = {
      {"8/4pr2/6K1/1k6/r7/8/8/1q6 w - - 0 1", 5, true},
      {"8/4pr2/6K1/1k6/r7/8/8/1q6 w - - 0 1", 13, true},
      {"8/4pr2/6K1/1k6/r7/8/8/1q6 w - - 0 1", 15, false},
      {"8/4pr2/6K1/k7/r7/8/8/1q6 w - - 0 1", 5, false},
  };
  for (const Case& c : cases) {
    TOwnedChessboard child = FENPosition(c.fen, c.plies);
    EXPECT_EQ(screening::DoesMinorFiguresRuleRefute(*child), c.bRefutes) << c.fen << " " << c.plies;
  }
}

// Two white bishops walled in on a1 and h1 behind guarded black pawns, so
// White has no safe move, against the king on e5 and two black knights. The
// white king three squares off and free to take the opposition on e3 asks
// the king for all eight flights (six and two for the bishops); from h2 it
// takes no opposition and six flights will do; two squares off a white
// officer always keeps the rule from refuting.
TEST(MinorFiguresRule, KingDistanceOppositionAndBishopsSetTheFlightsNeeded) {
  const struct {
    const char* fen;
    bool bRefutes;
    const char* why;
  } cases[] = {
      {"n6n/8/8/4k3/8/p6p/1p2K1p1/B6B w - - 0 1", true, "eight flights, opposition on e3"},
      {"n7/8/5n2/4k3/8/p6p/1p2K1p1/B6B w - - 0 1", false, "seven flights, opposition on e3"},
      {"n7/8/5n2/4k3/8/p6p/1p4pK/B6B w - - 0 1", true, "seven flights, no opposition"},
      {"n6n/8/8/4k3/8/p3K2p/1p4p1/B6B w - - 0 1", false, "the kings two squares apart"},
  };
  for (const auto& c : cases) {
    TOwnedChessboard child = FENPosition(c.fen, 5);
    ASSERT_FALSE(child->HasWhiteSafeMove()) << c.why;
    EXPECT_EQ(screening::DoesMinorFiguresRuleRefute(*child), c.bRefutes) << c.why;
  }
}

// The stage as every screening form runs it, on a node of 6 plies below a
// root of 19 in the exact pass: a lone far pawn against a free king refutes
// White's move in every form; with the king kept on the edge and a white
// knight nothing refutes; without the setting no rule runs. Every reply the
// stage refutes the exact search confirms as no mate.
TEST(GlobalRulesStage, EveryScreeningFormRefutesAlike) {
  struct TCase {
    const char* name;
    const char* fen;
    std::vector<const char*> replies;
    bool bSetting;
    bool bRefutes;
  } cases[] = {
      {"far pawn, free king", "8/8/8/4k3/8/8/P7/7K b - - 0 1", {"e5d5", "e5e4", "e5f5", "e5d6"}, true, true},
      {"king on the edge, knight", "4k3/8/8/8/8/8/P7/6NK b - - 0 1", {"e8d8", "e8f8"}, true, false},
      {"the setting off", "8/8/8/4k3/8/8/P7/7K b - - 0 1", {"e5d5", "e5e4", "e5f5", "e5d6"}, false, false},
  };
  for (const TCase& c : cases) {
    TGlobalRulesSetting setting(c.bSetting);
    TOwnedChessboard node = FENPosition(c.fen, 6);
    node->m_pSearchData->m_bLogMoves = 0;  // the logging forms run too; their lines are not looked at here
    node->m_nRootMoves = 19;
    node->m_nPass = 2;
    std::vector<TMove> replies;
    for (const char* text : c.replies) replies.push_back(MakeMove(text));
    const auto screen = [&](auto form) {
      std::vector<TMove> list = replies;
      uint8_t flag = 0;
      return form(*node, list, flag) == SCREENING_NO_MATE;
    };
    EXPECT_EQ(screen([](TChessboard& n, std::vector<TMove>& l, uint8_t& f) {
                return n.ScreenDefences<0, 0, 0>(uint8_t(l.size()), l.data(), &f);
              }),
              c.bRefutes)
        << c.name;
    EXPECT_EQ(screen([](TChessboard& n, std::vector<TMove>& l, uint8_t& f) {
                return n.ScreenDefences<0, 1, 1>(uint8_t(l.size()), l.data(), &f);
              }),
              c.bRefutes)
        << c.name;
    EXPECT_EQ(screen([](TChessboard& n, std::vector<TMove>& l, uint8_t& f) {
                return n.ScreenDefences<1, 1, 1>(uint8_t(l.size()), l.data(), &f);
              }),
              c.bRefutes)
        << c.name;
    EXPECT_EQ(screen([](TChessboard& n, std::vector<TMove>& l, uint8_t& f) {
                return n.ScreenDefencesReduced<1, 1>(uint8_t(l.size()), l.data(), &f);
              }),
              c.bRefutes)
        << c.name;
    for (const char* text : c.replies) {
      TChessboard& child = PlayReply(*node, text);
      if (screening::DoGlobalRulesRefute(*node, child)) {
        EXPECT_FALSE(ReferenceWhiteMates(child)) << c.name << " " << text;
      }
    }
  }
}

}  // namespace
