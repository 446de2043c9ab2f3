/*
 * Builds small move trees, writes them to a log file or a stream and compares the text. Nodes are
 * added below a root that holds no move of its own, and a move's depth shows as the number of tabs
 * before it.
 */
#include "search/analysis/move_lists/move_tree_log.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

// The test directory can outlive a run and the log is appended to, so a leftover file would spoil
// the comparison.
std::filesystem::path FreshLogPath(const char* name) {
  std::filesystem::path path = std::filesystem::path(testing::TempDir()) / name;
  std::filesystem::remove(path);
  return path;
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

TEST(MoveTreeLog, RootAloneWritesNothingAndCreatesNoFile) {
  std::filesystem::path path = FreshLogPath("P1.log");
  TMoveTreeNode root;
  root.AppendToLogFile(path);
  EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(MoveTreeLog, WritesMovesByDepthAndTheRegisterMarker) {
  std::filesystem::path path = FreshLogPath("P2.log");
  TMoveTreeNode root;
  // Squares count from a1 = 0, so 12 and 28 are e2 and e4, and 52 and 36 are e7 and e5. The
  // reference is used up before root gets its next child.
  TMoveTreeNode& e4 = root.AddChild(TMove{12, 28, 0, 0});
  e4.AddChild(TMove{52, 36, 0, 0}).AddTempRegisterMarkerChild();
  root.AddTempRegisterMarkerChild();
  root.AppendToLogFile(path);
  root.AppendToLogFile(path);  // appends, never overwrites
  // Each call writes its own line of 58 dashes before the tree.
  const std::string block = std::string(58, '-') +
                            "\n"
                            "e2-e4\n"
                            "\te7-e5\n"
                            "\t\tFrom temporary register\n"
                            "From temporary register\n";
  EXPECT_EQ(ReadFile(path), block + block);
}

TEST(MoveTreeLog, NoTreeGoesThroughALinkPlantedAtTheFilesName) {
  const std::filesystem::path path = FreshLogPath("P3.log");
  const std::filesystem::path victim = FreshLogPath("P3.victim");
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // link is made.
  std::ofstream(victim) << "precious\n";
  std::filesystem::create_symlink(victim, path);
  TMoveTreeNode root;
  root.AddChild(TMove{12, 28, 0, 0});
  root.AppendToLogFile(path);
  EXPECT_EQ(ReadFile(victim), "precious\n");
  // Removing the path deletes the link and not its target, which needs a call of its own.
  std::filesystem::remove(path);
  std::filesystem::remove(victim);
}

TEST(MoveTreeLog, ClearChildrenEmptiesTheTree) {
  TMoveTreeNode root;
  root.AddChild(TMove{12, 28, 0, 0}).AddChild(TMove{52, 36, 0, 0});
  root.ClearChildren();
  EXPECT_TRUE(root.m_Children.empty());
  std::ostringstream out;
  root.WriteTree(out, 0);
  EXPECT_EQ(out.str(), "");
}
