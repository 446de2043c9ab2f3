/*
 * Builds the boards, folders, host and file bytes that the register tests share. The scratch
 * folder and the recording host each replace a process-wide setting when constructed and put the
 * old one back when destroyed, so nested instances must end in reverse order of their creation.
 */
#include "register_support.h"

#include <atomic>
#include <fstream>
#include <iterator>

#include <unistd.h>

#include <gtest/gtest.h>

#include "codecs/file_seal.h"

TBoard TestBoard(uint32_t index) {
  TBoard board{};
  board[4] = WHITE_KING;
  board[60] = BLACK_KING;
  // Bit 0 is a3 (square 16) and bit 31 is h6 (square 47), clear of both kings. Index 5 sets bits 0
  // and 2, giving pawns on a3 and c3.
  for (int bit = 0; bit < 32; ++bit)
    if (index & (1u << bit)) board[16 + bit] = WHITE_PAWN;
  return board;
}

TChessboard PositionOf(const TBoard& board, uint16_t plies) {
  TChessboard position;
  position.SetSquares(board.data());
  position.m_nMoves = plies;
  position.m_nPass = 1;
  return position;
}

TScratchFolder::TScratchFolder() : m_Previous(std::filesystem::current_path()) {
  static std::atomic<int> counter{0};
  // The process id separates test programs running side by side, the counter separates folders
  // within one of them.
  m_Path = std::filesystem::temp_directory_path() /
           ("corvanel-registers-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  std::filesystem::remove_all(m_Path);
  std::filesystem::create_directories(m_Path);
  std::filesystem::current_path(m_Path);
}

TScratchFolder::~TScratchFolder() {
  // The folder is left before it is removed, and the error code keeps a failed removal from
  // throwing out of the destructor.
  std::filesystem::current_path(m_Previous);
  std::error_code error;
  std::filesystem::remove_all(m_Path, error);
}

TRecordingHost::TRecordingHost() : m_pPrevious(SetCurrentHost(this)) {}
TRecordingHost::~TRecordingHost() { SetCurrentHost(m_pPrevious); }

TMessageAnswer TRecordingHost::MessageBox(const std::string& caption, const std::string& text, TMessageButtons,
                                          TMessageAnswer defaultAnswer) {
  m_Messages.emplace_back(caption, text);
  return defaultAnswer;
}

std::vector<uint8_t> ReadFileBytes(const std::filesystem::path& path) {
  // A file that cannot be opened gives an empty vector, not an error.
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void WriteFileBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

std::vector<uint8_t> Sealed(std::vector<uint8_t> bytes) {
  // The seal is computed before anything is appended, so it covers only the original bytes.
  const TFileSeal seal = FileSealOf(bytes.data(), bytes.size());
  bytes.insert(bytes.end(), seal.begin(), seal.end());
  return bytes;
}

std::vector<uint8_t> Unsealed(std::vector<uint8_t> bytes) {
  EXPECT_EQ(CheckSealedBytes(bytes.data(), bytes.size()), TSealCheck::Sealed);
  // A failed expectation does not stop the function, so the size is checked again: subtracting
  // from a shorter length would wrap around.
  if (bytes.size() >= FILE_SEAL_BYTES) bytes.resize(bytes.size() - FILE_SEAL_BYTES);
  return bytes;
}
