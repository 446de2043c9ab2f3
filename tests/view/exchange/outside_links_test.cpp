/*
 * Search and help addresses, the filter on addresses to open, numbered new files, and the lookup
 * of program files and of the user's samples are checked here. The tests that change process-wide
 * state, such as g_sServerUrl or the current directory, note the old value first and put it back
 * in their last lines. Those that write files do so in a folder of their own, which they remove at
 * the end.
 */
#include "view/exchange/outside_links.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "app/file_utils.h"
#include "app/settings.h"
#include "board/chessboard.h"
#include "board/record/owned_chessboard.h"
#include "support/test_folder.h"

namespace {

TEST(OutsideLinksTest, PositionSearchListsTheKingsFirst) {
  TOwnedChessboard owned;
  TChessboard& kings = *owned;
  // Squares are numbered from a1 = 0 along the ranks, so 4 is e1 and 60 is e8, as the expected
  // wKe1 and bKe8 show.
  TFigureCode squares[64] = {};
  squares[4] = WHITE_KING;
  squares[60] = BLACK_KING;
  kings.SetSquares(squares);
  kings.TryRecalculateFromSquares(false);
  const std::string yacpdb = BuildPositionSearchUrl(kings, 'Y');
  EXPECT_EQ(yacpdb, "https://" + GetProblemDatabaseHost('Y') + "/#q/Matrix(%22wKe1%20bKe8%22)/1");

  // The rook on a1 (0) stands before the king's square 4, yet wKe1 must still come first. The 'P'
  // query uses German letters: T for the rook, B for the pawn and s for the black side.
  squares[0] = WHITE_ROOK;
  squares[9] = WHITE_PAWN;
  kings.SetSquares(squares);
  kings.TryRecalculateFromSquares(false);
  EXPECT_EQ(BuildPositionSearchUrl(kings, 'P'), "https://" + GetProblemDatabaseHost('P') +
                                                    "/search.jsp?expression=POSITION%3D%27wKe1%20wTa1%20wBb2%20sKe8%27");
  // A letter without a position search gives an empty string instead of a broken address.
  EXPECT_EQ(BuildPositionSearchUrl(kings, 'Q'), "");
}

TEST(OutsideLinksTest, OnlyWebAddressesAreOpened) {
  // The scheme is matched without regard to case, and quotes, brackets, a semicolon or a dollar
  // sign do not rule an address out.
  for (const char* url : {"https://yacpdb.org/?id=1", "HTTP://a.b/c?d='e'&f=(g);$h"}) EXPECT_TRUE(IsOpenableUrl(url));
  // Refused are other schemes, an address with no host after the slashes, and one with a blank or
  // a line break in it.
  for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "no url", "http://", "https:///x",
                          "http://a b", "http://a\nb", "ftp://a.b"})
    EXPECT_FALSE(IsOpenableUrl(url)) << url;
  // Encoding works byte by byte: the two UTF-8 bytes of one accented letter become two escapes.
  // The slash is escaped as well, so the function suits a single value, not a whole address.
  EXPECT_EQ(PercentEncode("a b&c/\xC3\xA9"), "a%20b%26c%2F%C3%A9");
}

TEST(OutsideLinksTest, HelpPagesNeedAServer) {
  const std::string saved = g_sServerUrl;
  g_sServerUrl.clear();
  EXPECT_EQ(HelpPageUrl(THelpPage::Faq), "");
  g_sServerUrl = "https://example.org";
  EXPECT_EQ(HelpPageUrl(THelpPage::SolutionModes), "https://example.org/solution_modes.html");
  g_sServerUrl = saved;
}

TEST(OutsideLinksTest, NewInstanceFilesAreNumberedAndHoldUtf8) {
  // WriteNewInstanceFile is given no folder, so the current directory is switched to an emptied
  // one. Files left there by an earlier run would shift the numbers expected below.
  const std::filesystem::path saved = std::filesystem::current_path();
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "corvanel_new_instance_test";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  std::filesystem::current_path(folder);
  const uint8_t savedMode = g_bCommentCompatibilityMode;
  g_bCommentCompatibilityMode = 0;
  const std::string text = "#2\n{  Description: \xF0\x9F\x98\x80\n  FEN: 4k3/8/8/8/8/8/8/4K3\n}";
  const auto first = WriteNewInstanceFile(5, text);
  // The same number and text again must not overwrite the first file; the suffix after the
  // underscore goes up instead, from 5_1 to 5_2.
  const auto second = WriteNewInstanceFile(5, text);
  ASSERT_TRUE(first && second);
  EXPECT_TRUE(first->ends_with("5_1.cp")) << *first;
  EXPECT_TRUE(second->ends_with("5_2.cp")) << *second;
  // Read in binary so that the bytes are compared as stored. The number 1 is expected in front of
  // the stipulation #2, and the four-byte character must come through unchanged.
  std::ifstream file(*first, std::ios::binary);
  const std::string written((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  EXPECT_NE(written.find("1 #2"), std::string::npos);
  EXPECT_NE(written.find("\xF0\x9F\x98\x80"), std::string::npos);
  // With the mode on the extension becomes .cpx instead of .cp, and a call without a number still
  // yields a file.
  g_bCommentCompatibilityMode = 1;
  const auto marked = WriteNewInstanceFile(std::nullopt, text);
  ASSERT_TRUE(marked);
  EXPECT_TRUE(marked->ends_with(".cpx")) << *marked;
  g_bCommentCompatibilityMode = savedMode;
  // The folder has to be left before it is removed, as Windows does not delete a process's current
  // directory.
  std::filesystem::current_path(saved);
  std::filesystem::remove_all(folder);
}

}  // namespace

// The program's files are found beside the program (the build tree) before
// the installed folders of PREFIX/share; a file that is nowhere is missing.
TEST(OutsideLinksTest, ProgramFilesAreFoundBesideTheProgramOrInstalled) {
  const std::filesystem::path root = std::filesystem::temp_directory_path() / "corvanel_program_files";
  std::filesystem::remove_all(root);
  const std::filesystem::path bin = root / "bin", doc = root / INSTALLED_HELP_FOLDER,
                              data = root / INSTALLED_DATA_FOLDER;
  for (const auto& folder : {bin, doc, data}) std::filesystem::create_directories(folder);
  // The picture lies in both places, the readme and the samples in an installed folder only. The
  // contents do not matter here, since the lookup is judged by the path it returns.
  std::ofstream(doc / README_NAME) << "installed";
  std::ofstream(doc / HELP_PICTURE_NAME) << "installed";
  std::ofstream(bin / HELP_PICTURE_NAME) << "beside";
  std::ofstream(data / SAMPLE_PROBLEMS_NAME) << "installed";
  struct TCase {
    std::string_view m_sName, m_sFolder;
    std::optional<std::filesystem::path> m_Found;
  };
  // The samples are not found through the help folder although the data folder holds them: besides
  // the program's own folder, just the installed folder passed in is searched.
  const TCase cases[] = {
      {README_NAME, INSTALLED_HELP_FOLDER, doc / README_NAME},
      {HELP_PICTURE_NAME, INSTALLED_HELP_FOLDER, bin / HELP_PICTURE_NAME},
      {SAMPLE_PROBLEMS_NAME, INSTALLED_DATA_FOLDER, data / SAMPLE_PROBLEMS_NAME},
      {SAMPLE_PROBLEMS_NAME, INSTALLED_HELP_FOLDER, std::nullopt},
      {"absent.txt", INSTALLED_HELP_FOLDER, std::nullopt},
  };
  for (const TCase& test : cases)
    EXPECT_EQ(FindProgramFile(bin, test.m_sName, test.m_sFolder), test.m_Found) << test.m_sName;
  // The candidates are names in search order, whether or not they exist: the readme is not in bin,
  // yet that path is listed first.
  EXPECT_EQ(ProgramFileCandidates(bin, README_NAME, INSTALLED_HELP_FOLDER),
            (std::vector<std::filesystem::path>{bin / README_NAME, doc / README_NAME}));
  // A folder of the name is no file.
  std::filesystem::create_directories(bin / "folder.txt");
  EXPECT_EQ(FindProgramFile(bin, "folder.txt", INSTALLED_HELP_FOLDER), std::nullopt);
  std::filesystem::remove_all(root);
}

namespace {

// A file that cannot be opened reads as an empty string, because the iterators then meet the end
// at once.
std::string ReadText(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

}  // namespace

// The samples the user opens are a copy in the start directory, made once
// from the program's own: the installed file is never the one opened, and
// a copy the user changed is never replaced.
TEST(OutsideLinksTest, TheSamplesOpenedAreTheUsersCopyOfTheProgramsOwn) {
  const std::filesystem::path root = MakeTestFolder("user_samples");
  const std::filesystem::path bin = root / "prefix" / "bin", data = root / "prefix" / INSTALLED_DATA_FOLDER,
                              start = root / "start";
  for (const auto& folder : {bin, data, start}) std::filesystem::create_directories(folder);
  std::ofstream(data / SAMPLE_PROBLEMS_NAME) << "installed";
  std::string error;

  const auto copy = UserSampleProblemFile(start, bin, error);
  ASSERT_EQ(copy, start / SAMPLE_PROBLEMS_NAME) << error;
  EXPECT_EQ(ReadText(*copy), "installed");
  // The temporary stream is closed at the end of this statement, so the edit is on disk before the
  // next call looks at the file.
  std::ofstream(*copy) << "edited";
  EXPECT_EQ(UserSampleProblemFile(start, bin, error), copy);
  EXPECT_EQ(ReadText(*copy), "edited") << "the user's copy stays";
  EXPECT_EQ(ReadText(data / SAMPLE_PROBLEMS_NAME), "installed");

  // Without a file of the program's the start directory's name is opened
  // (and said to be missing); a copy that cannot be made says why.
  EXPECT_EQ(UserSampleProblemFile(start / "other", root / "nowhere", error), start / "other" / SAMPLE_PROBLEMS_NAME);
  // The program's own file exists here but the target folder does not, so the copying itself
  // fails. The message has to name both the source and the target.
  EXPECT_EQ(UserSampleProblemFile(start / "missing folder", bin, error), std::nullopt);
  EXPECT_NE(error.find((data / SAMPLE_PROBLEMS_NAME).string()), std::string::npos) << error;
  EXPECT_NE(error.find((start / "missing folder" / SAMPLE_PROBLEMS_NAME).string()), std::string::npos) << error;
  std::filesystem::remove_all(root);
}
