/*
 * Gives a test its search log as text. The first live capture moves the process into a folder of
 * its own and the last one moves it back, while each capture closes and removes the file named by
 * its problem and worker ids.
 */
#include "search/search_log_support.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "board/record/search_data.h"
#include "problems/problem.h"
#include "search/current_line.h"
#include "support/test_folder.h"

namespace {

// The captures alive (made on the test's thread): the first moves the
// process into the test's folder, the last one out moves it back.
int g_nLiveCaptures = 0;
// Written by the first capture and read again by the last one, whichever object that is.
std::filesystem::path g_PreviousFolder, g_CaptureFolder;

}  // namespace

TSearchLogCapture::TSearchLogCapture(TChessboard& root, int32_t problemId) : m_Root(root) {
  if (g_nLiveCaptures++ == 0) {
    g_PreviousFolder = std::filesystem::current_path();
    g_CaptureFolder = MakeTestFolder("corvanel_search_log");
    std::filesystem::current_path(g_CaptureFolder);
  }
  root.m_pProblem->m_nId = problemId;
  root.m_pSearchData->m_bLogMoves = 1;
  // The name is relative and contains the problem id, so this must follow both the change of
  // folder and the new id.
  std::filesystem::remove(FileName());
}

TSearchLogCapture::~TSearchLogCapture() {
  m_Root.m_pSearchData->CloseLogFile();
  std::filesystem::remove(FileName());
  if (--g_nLiveCaptures == 0) {
    // The process leaves the folder before it is deleted.
    std::filesystem::current_path(g_PreviousFolder);
    std::filesystem::remove_all(g_CaptureFolder);
  }
}

std::string TSearchLogCapture::Take() {
  m_Root.m_pSearchData->CloseLogFile();
  std::stringstream text;
  {
    // The inner block closes the reader before the file is removed. If no line was written there
    // is no file, and the result is an empty string.
    std::ifstream file(FileName());
    text << file.rdbuf();
  }
  std::filesystem::remove(FileName());
  return text.str();
}

bool TSearchLogCapture::Exists() const { return std::filesystem::exists(FileName()); }

std::string TSearchLogCapture::FileName() const {
  return SearchLogFileName(m_Root.m_pProblem->m_nId, m_Root.m_pSearchData->m_shWorkerId);
}

int CountLinesWith(const std::string& text, const std::string& part) {
  std::istringstream lines(text);
  int count = 0;
  // A line counts once, even when it holds the part several times.
  for (std::string line; std::getline(lines, line);) count += line.find(part) != std::string::npos;
  return count;
}
