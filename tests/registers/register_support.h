#pragma once
// Test helpers of the register tests: distinct boards, a scratch working
// folder and a host that records the messages shown to the user.

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "app/host.h"
#include "board/chessboard.h"

using TBoard = std::array<TFigureCode, 64>;

// Kings on e1 and e8 and white pawns on the third to sixth ranks spelling
// the bits of `index`: every index gives another board.
TBoard TestBoard(uint32_t index);
// A position of the board with White to move in the pass with special
// heuristics, without problem or search data.
TChessboard PositionOf(const TBoard& board, uint16_t plies = 9);

// Makes a fresh folder the working folder for the length of a test.
class TScratchFolder {
 public:
  TScratchFolder();
  ~TScratchFolder();
  const std::filesystem::path& Path() const { return m_Path; }

 private:
  std::filesystem::path m_Path;
  std::filesystem::path m_Previous;
};

// Installed for its lifetime; answers every message with the default.
class TRecordingHost : public TEngineHost {
 public:
  TRecordingHost();
  ~TRecordingHost() override;
  TMessageAnswer MessageBox(const std::string& caption, const std::string& text, TMessageButtons buttons,
                            TMessageAnswer defaultAnswer) override;
  std::vector<std::pair<std::string, std::string>> m_Messages;

 private:
  TEngineHost* m_pPrevious;
};

std::vector<uint8_t> ReadFileBytes(const std::filesystem::path& path);
void WriteFileBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes);
// The bytes with the seal of the program's data files after them, and a
// sealed file's bytes without it.
std::vector<uint8_t> Sealed(std::vector<uint8_t> bytes);
std::vector<uint8_t> Unsealed(std::vector<uint8_t> bytes);
