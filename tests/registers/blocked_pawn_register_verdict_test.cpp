#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "board/record/search_data.h"
#include "support/positions.h"

namespace {

// The precalculated data a test stands in with: the mate length it reports
// for any reduced position, or no data at all.
std::optional<int16_t> g_FakeLength;
int g_nLookups = 0;
std::optional<int16_t> FakeLookup(TChessboard&) {
  ++g_nLookups;
  return g_FakeLength;
}

bool Verdict(TChessboard& position, std::optional<int16_t> length) {
  g_FakeLength = length;
  g_nLookups = 0;
  return position.IsNoMateProvenWithoutBlockedBlackPawns(FakeLookup);
}

// White Kc7 and Qb1 against Ka8, the black pawn h5 far away: without it Qb6
// would stalemate, so the pawn's own move matters when it has one.
constexpr const char* MOBILE_PAWN = "k7/2K5/8/7p/8/8/8/1Q6 w - -";
constexpr const char* BLOCKED_PAWN = "k7/2K5/8/7p/7B/8/8/1Q6 w - -";

}  // namespace

TEST(BlockedPawnRegisterVerdict, RefusedAtOnceWithTheFlagUntouched) {
  struct Case {
    const char* fen;
    const char* why;
  } const cases[] = {
      {"k7/2K5/8/7p/8/8/P7/1Q6 w - -", "White has a pawn"},
      {"k7/2K5/8/8/8/8/8/1Q6 w - -", "Black has no pawn"},
      {"k7/2K5/8/7p/8/8/8/1N6 w - -", "White has knights only"},
      {"k7/p1K5/8/8/8/8/8/1Q6 w - -", "the pawn a7 stands beside its king: nothing to remove"},
  };
  for (const Case& c : cases) {
    TOwnedChessboard position = FENPosition(c.fen, 9);
    for (const bool flag : {false, true}) {
      position->SetGlobalRegisterFlag(flag);
      EXPECT_FALSE(Verdict(*position, 0)) << c.why;
      EXPECT_EQ((position->m_wFlags & F_GLOBAL_REGISTER_PROBE) != 0, flag) << c.why;
      EXPECT_EQ(g_nLookups, 0) << c.why;
    }
  }
}

TEST(BlockedPawnRegisterVerdict, MateLengthOfTheReducedPosition) {
  TOwnedChessboard blocked = FENPosition(BLOCKED_PAWN, 9);
  const TChessboard before = PlainCopyOf(*blocked);
  EXPECT_TRUE(Verdict(*blocked, 0)) << "no mate without the pawn";
  EXPECT_TRUE(blocked->m_wFlags & F_GLOBAL_REGISTER_PROBE);
  blocked->SetGlobalRegisterFlag(before.m_wFlags & F_GLOBAL_REGISTER_PROBE);
  EXPECT_TRUE(HasSameRecord(before, *blocked)) << "the pawn is back";
  EXPECT_TRUE(Verdict(*blocked, 13)) << "a mate only beyond the plies left + 2";
  EXPECT_FALSE(Verdict(*blocked, 11)) << "a mate within the plies left + 2";
  EXPECT_TRUE(blocked->m_wFlags & F_GLOBAL_REGISTER_PROBE) << "the data were found";
  EXPECT_FALSE(Verdict(*blocked, -1)) << "castling, en passant or no answer";
  EXPECT_FALSE(Verdict(*blocked, std::nullopt)) << "no data for the material";
  EXPECT_FALSE(blocked->m_wFlags & F_GLOBAL_REGISTER_PROBE);

  TOwnedChessboard mobile = FENPosition(MOBILE_PAWN, 9);
  EXPECT_FALSE(Verdict(*mobile, 0)) << "the pawn could move, and Qb6 stalemates without it";
  EXPECT_TRUE(mobile->m_wFlags & F_GLOBAL_REGISTER_PROBE);
}

TEST(BlockedPawnRegisterVerdict, LargeReducedPositionNeedsACaptureOrTheRoot) {
  // Six figures stay beside the kings after the pawn h5 comes off.
  constexpr const char* LARGE = "k7/2K5/8/7p/7B/8/3R4/1Q1BNR2 w - -";
  TOwnedChessboard root = FENPosition(LARGE, 9);
  EXPECT_FALSE(Verdict(*root, 0)) << "nothing locked at the root";
  TOwnedChessboard start = FENPosition("k7/2K5/8/7p/7B/8/3R4/1Q1BNR2 b - -", 10);
  TChessboard& quiet = PlayVariantLine(*start, {"a8a7"});
  quiet.SetGlobalRegisterFlag(true);
  EXPECT_FALSE(Verdict(quiet, 0));
  EXPECT_FALSE(quiet.m_wFlags & F_GLOBAL_REGISTER_PROBE) << "cleared after a quiet move below the root";
  EXPECT_EQ(g_nLookups, 0);
}

TEST(BlockedPawnRegisterVerdict, StalematingMoves) {
  TOwnedChessboard bare = FENPosition("k7/2K5/8/8/8/8/8/1Q6 w - -", 9);
  EXPECT_TRUE(bare->HasWhiteStalematingMove()) << "Qb6";
  TOwnedChessboard none = FENPosition("k7/8/8/8/8/8/8/6KR w - -", 9);
  EXPECT_FALSE(none->HasWhiteStalematingMove());
  // The black knight d5 can move; White pins it on the diagonal to the king
  // a8 with Bf3, after which Black has no move.
  TOwnedChessboard pin = FENPosition("k7/2K5/8/3n4/8/8/8/1Q3B2 w - -", 9);
  TMove moves[SIDE_MOVE_LIST_SIZE];
  const uint8_t count = pin->ListWhiteMovesPinningBlackFigure(moves, 3, 4);
  const std::vector<std::string> texts = MoveTexts(moves, count);
  EXPECT_NE(std::find(texts.begin(), texts.end(), "f1g2"), texts.end());
  EXPECT_NE(std::find(texts.begin(), texts.end(), "b1e4"), texts.end()) << "the queen arrives behind the knight";
}
