/*
 * Tries out single operations on problems, problem files and variants held in memory: the
 * stipulation text, the watched folder, moving a file's contents, mirroring and renaming variants.
 * Two of the tests work on globals: one moves a file into g_ProblemFile, the other switches
 * g_nLanguageId. Both clean up after themselves, because tests that run later in the same process
 * see the same globals.
 */
#include <gtest/gtest.h>

#include "app/settings.h"
#include "problems/files/problem_file.h"
#include "problems/problem.h"
#include "problems/variants/variant.h"

TEST(ProblemFileObject, StipulationTexts) {
  TProblem problem;
  problem.m_nType = PROBLEM_SELFMATE;
  // A selfmate ends with Black's move, so its plies are even: 6 / 2 = 3 moves. A directmate ends
  // with White's, so the 5 plies below are (5 + 1) / 2 = 3.
  problem.m_nPlies = 6;
  EXPECT_EQ(problem.GetStipulationText(), "s#3");
  problem.m_nType = PROBLEM_DIRECTMATE;
  problem.m_nPlies = 5;
  EXPECT_EQ(problem.GetStipulationText(), "#3");
  problem.m_nType = PROBLEM_MOVES_ONLY;
  EXPECT_EQ(problem.GetStipulationText(), "");
  // A type outside the known ones must throw a std::string and not give some other type's text.
  problem.m_nType = 3;
  EXPECT_THROW(problem.GetStipulationText(), std::string);
  // Index 0 gives 1 ply, even with the unknown type still set.
  problem.SetMoveCountIndex(0);
  EXPECT_EQ(problem.m_nPlies, 1);
}

TEST(ProblemFileObject, ABareFileNameIsWatchedInTheCurrentFolder) {
  TProblemFile file;
  file.RestartChangeWatch("collection.cp");
  // A name without a folder part gives ".", a folder that can be watched, where an empty path
  // could not be.
  EXPECT_EQ(file.m_wsFolder, ".");
  EXPECT_EQ(file.m_wsFileName, "collection.cp");
  EXPECT_EQ(file.m_nWriteTime, 0);  // no such file
  file.RestartChangeWatch("");
  EXPECT_EQ(file.m_wsFolder, ".");
  // Split at the last slash, which belongs to neither part.
  file.RestartChangeWatch("/some/folder/x.cp");
  EXPECT_EQ(file.m_wsFolder, "/some/folder");
  EXPECT_EQ(file.m_wsFileName, "x.cp");
}

TEST(ProblemFileObject, MovingTheOpenFileAwayAndBack) {
  TProblemFile local;
  local.m_mapProblems.emplace(3, TProblemEntry(std::make_unique<TProblem>()));
  local.m_wsPath = "a.cp";
  TProblemFile moved(std::move(local));
  // The source must be left without problems, or two files would claim the same ones.
  EXPECT_TRUE(local.m_mapProblems.empty());
  EXPECT_EQ(moved.GetProblemCount(), 1u);
  TProblemFile& open = TProblemFile::MoveIntoOpenFile(moved);
  // The reference returned is the global itself, so changes made through it are changes of the
  // open file.
  EXPECT_EQ(&open, &g_ProblemFile);
  EXPECT_EQ(g_ProblemFile.GetProblemCount(), 1u);
  EXPECT_EQ(g_ProblemFile.m_wsPath, "a.cp");
  EXPECT_TRUE(moved.m_mapProblems.empty());
  g_ProblemFile.Close();
  // Cleared by hand after Close, so that no later test finds the path of this one.
  g_ProblemFile.m_wsPath.clear();
}

// Mirroring turns file f into 7 - f and keeps the rank: b1 to c3, files 1 and 2, becomes g1 to f3,
// files 6 and 5. Castling has no mirror image, so the variant is cut before it. The a2-a4 behind
// it goes as well, since it would follow a move no longer there, and the result is false.
TEST(ProblemFileObject, MirroringAVariantStopsBeforeCastling) {
  TVariant variant;
  variant.m_vMoves = {{TMove{MakeSquare(1, 0), MakeSquare(2, 2), 0, 0}, "Nb1-c3", ""},
                      {TMove{MakeSquare(6, 7), MakeSquare(5, 5), 0, 0}, "Ng8-f6", "note"},
                      {TMove{MakeSquare(4, 0), MakeSquare(6, 0), 0, 0}, "0-0", ""},
                      {TMove{MakeSquare(0, 1), MakeSquare(0, 3), 0, 0}, "a2-a4", ""}};
  EXPECT_FALSE(variant.MirrorFiles());
  ASSERT_EQ(variant.m_vMoves.size(), 2u);
  EXPECT_EQ(variant.m_vMoves[0].m_sText, "Ng1-f3");
  EXPECT_EQ(variant.m_vMoves[0].m_Move.m_From, MakeSquare(6, 0));
  EXPECT_EQ(variant.m_vMoves[0].m_Move.m_To, MakeSquare(5, 2));
  EXPECT_EQ(variant.m_vMoves[1].m_sText, "Nb8-c6");
  EXPECT_EQ(variant.m_vMoves[1].m_wsComment, "note");
  // Without castling the whole variant can be mirrored, hence true, and doing it twice gives back
  // the first text.
  EXPECT_TRUE(variant.MirrorFiles());
  EXPECT_EQ(variant.m_vMoves[0].m_sText, "Nb1-c3");
}

TEST(ProblemFileObject, SwitchingPolishToEnglishLeavesOneMainVariant) {
  // Put back straight after the call and before the first ASSERT, which could leave the test with
  // the language still switched.
  const int32_t saved = g_nLanguageId;
  std::map<std::string, TVariant> variants;
  TVariant main;
  main.m_wsName = "Wariant główny";
  main.m_vMoves = {{TMove{MakeSquare(4, 1), MakeSquare(4, 3), 0, 0}, "e2-e4", ""}};
  // The name stands twice, as the map's key and in the variant, and the translation has to change
  // both.
  variants.emplace(main.m_wsName, main);
  g_nLanguageId = 1;
  TranslateMainVariantName(variants);
  g_nLanguageId = saved;
  // A count of 2 would mean that the entry was added under its English name while the Polish one
  // stayed.
  ASSERT_EQ(variants.size(), 1u);
  EXPECT_EQ(variants.begin()->first, "Main variant");
  EXPECT_EQ(variants.begin()->second.m_wsName, "Main variant");
  EXPECT_EQ(variants.begin()->second.m_vMoves.size(), 1u);
}
