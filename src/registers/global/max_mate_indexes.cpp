// The longest mates of a register and their index cache.

#include "registers/global/max_mate_indexes.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <limits>
#include <string>

#include "app/file_utils.h"
#include "codecs/lz4_codec.h"
#include "codecs/random_access_lzw_buffer.h"
#include "platform/files.h"
#include "registers/global/indexes/position_index.h"
#include "registers/global/indexes/position_types.h"

namespace {

// The size is even, so a full chunk never ends in the middle of a two-byte value.
constexpr size_t DISK_SCAN_CHUNK = 0x40000;
// Candidates gathered per wanted index while the filter is active, since it drops the indexes that
// repeat a position. A limit of 10 gathers up to 80 candidates.
constexpr uint32_t FILTER_FACTOR = 8;
constexpr uint32_t STEPPING_LIMIT = 2048;
constexpr uint32_t RUN_BLOCK = 2048;
constexpr uint8_t FIRST_REPEAT = 0x80, LAST_REPEAT = 0xFE;
constexpr TSquare WHITE_KING_SQUARE = 53, BLACK_KING_SQUARE = 55;  // f7, h7
constexpr TSquare FIRST_FIGURE_SQUARE = 8;                        // a2

// Keeps the largest value and the indexes holding it, up to a limit.
struct TLongest {
  // Starts below every stored value, so the first value taken replaces it. If nothing is taken it
  // stays negative, and CollectMaxMateIndexes turns that into 0.
  int32_t m_nValue = std::numeric_limits<int32_t>::min();
  std::vector<uint64_t> m_vecIndexes;
  // Has no default and must be set before the first Take. With 0 the largest value is still
  // tracked, but no index is kept.
  uint64_t m_nLimit;

  // A larger value discards the indexes gathered so far, and an equal one is added while there is
  // room. With a limit of 2, the values 3, 5, 5, 5 at indexes 1, 4, 7, 9 leave value 5 and indexes
  // 4 and 7.
  void Take(uint64_t index, int32_t value) {
    if (value > m_nValue) {
      m_nValue = value;
      m_vecIndexes.clear();
    }
    if (value == m_nValue && m_vecIndexes.size() < m_nLimit) m_vecIndexes.push_back(index);
  }
};

// Several indexes name one position when equal letters are not numbered as
// one set: only the first index of each position passes.
class TCanonicalFilter {
 public:
  // Without repeated letters, or with a combination index, each index passes unexamined and no
  // position is built.
  explicit TCanonicalFilter(const TGlobalRegister& reg) : m_Reg(reg), m_bActive(HasRepeatedLetter(reg) && !reg.m_bCombinationIndex) {}
  bool IsActive() const { return m_bActive; }
  bool Passes(uint64_t index) {
    if (!m_bActive) return true;
    TChessboard& board = *m_Board;
    // An index that gives no position is dropped here, not passed on.
    if (!GetPositionOfIndex(m_Reg, index, board)) return false;
    std::array<TFigureCode, 64> squares;
    std::copy(board.m_Board.begin(), board.m_Board.end(), squares.begin());
    // The whole board is the key, so two indexes count as equal when they give the same 64
    // squares. The insertion succeeds just for the first of them, which makes the result depend on
    // the order of the calls.
    return m_Seen.insert(squares).second;
  }

 private:
  // Held by reference, so the register must outlive the filter.
  const TGlobalRegister& m_Reg;
  bool m_bActive;
  std::unique_ptr<TChessboard> m_Board = std::make_unique<TChessboard>();
  std::set<std::array<TFigureCode, 64>> m_Seen;
};

// The limit counts what out already holds, not just what this call adds. Candidates come in
// ascending order from the scans, so the lowest index of each position is the one kept.
void MoveThroughFilter(const std::vector<uint64_t>& candidates, TCanonicalFilter& filter, std::set<uint64_t>& out,
                       uint64_t limit) {
  for (uint64_t index : candidates) {
    if (out.size() >= limit) break;
    if (filter.Passes(index)) out.insert(index);
  }
}

struct TStepping {
  std::set<uint64_t> m_List;
  // Points into m_List of the same object, so it has to be declared after the list and set again
  // whenever the list is cleared or filled.
  std::set<uint64_t>::iterator m_Cursor = m_List.end();
  // Tells a list not yet collected from one collected and found empty, so an empty result is not
  // collected again at each step.
  bool m_bFilled = false;
};
// One list for the process, with no record of the register it came from. Stepping through another
// register needs ResetMaxMateIndexList first, or the old indexes would be read against the new
// register.
TStepping g_Stepping;

// Rounds up, as the last move may be a single ply: 7 plies and 8 plies both give 4 moves. Zero and
// negative values give 0.
int16_t MovesOfPlies(int16_t plies) { return plies > 0 ? int16_t((plies + 1) / 2) : 0; }

// The register of a board (looked up for a tool), its longest value, and the
// register dropped again when it was not there before.
int16_t LongestOfBoard(TChessboard& board, TRegisterLookup lookup) {
  TGlobalRegisterContainer* container = g_pGlobalRegisterContainer;
  if (!container || !board.TryRecalculateFromSquares(false)) return 0;
  // Asked before the lookup, because GetRegisterOfPosition may load the register and would make it
  // look as if it had been there all along.
  const bool present = IsGlobalRegisterOfPositionLoaded(board);
  TGlobalRegister* reg = container->GetRegisterOfPosition(board, lookup);
  if (!reg) return 0;
  int16_t longest;
  {
    // The inner block ends this use before the drop below, since DeleteRegister waits while the
    // register's use count is above zero.
    TGlobalRegisterUseGuard use(container, reg);
    std::set<uint64_t> indexes;
    // A limit of 0 asks for the value alone, and the cache is neither read nor written.
    longest = reg->CollectMaxMateIndexes(indexes, 0, false);
  }
  if (!present) container->DropRegisterOfPosition(board);
  return longest;
}

// Sets board to a plain copy of templatePosition (sharing its search data)
// holding the kings and the figures of letters.
void SetBoardOfLetters(TChessboard& board, const TChessboard& templatePosition, const std::string& letters) {
  // The copy comes first and the squares are cleared after it, so the template's other fields
  // survive while its figures go.
  board = templatePosition;
  board.ClearSquares();
  board.SetSquare(WHITE_KING_SQUARE, WHITE_KING);
  board.SetSquare(BLACK_KING_SQUARE, BLACK_KING);
  TSquare square = FIRST_FIGURE_SQUARE;
  // Each letter takes the next square, so "QR" puts the queen on square 8 and the rook on square
  // 9.
  for (char letter : letters) board.SetSquare(square++, FigureCodeOfTypeLetter(letter));
}

}  // namespace

// The name depends on the type alone, and the file holds nothing that tells which data it was made
// from.
std::string TGlobalRegister::GetMaxMateIndexesCachePath() const {
  return (g_wszStartDirectory / "MaxMateIndexesCache" / (GetPositionTypeFileName(m_Type) + ".idx")).string();
}

// Returns -1 when there is no usable cache, which sets that case apart from a cached value of 0.
// The layout is an eight-byte value followed by eight-byte indexes, little-endian, as
// WriteMaxMateIndexesCache lays it out.
int16_t TGlobalRegister::ReadMaxMateIndexesCache(std::set<uint64_t>& indexes) const {
  std::string content;
  if (!ReadWholeFile(GetMaxMateIndexesCachePath(), content) || content.size() < 8) return -1;
  const uint8_t* bytes = reinterpret_cast<const uint8_t*>(content.data());
  // Reads whole entries and ignores a shorter tail: a file of 24 bytes gives the indexes at 8 and
  // 16.
  for (size_t at = 8; at + 8 <= content.size(); at += 8) indexes.insert(ReadLE<uint64_t>(bytes + at));
  return int16_t(ReadLE<uint16_t>(bytes));
}

bool TGlobalRegister::WriteMaxMateIndexesCache(int16_t longest, const std::set<uint64_t>& indexes) const {
  std::error_code error;
  std::filesystem::create_directories(g_wszStartDirectory / "MaxMateIndexesCache", error);
  std::string content(8 * (indexes.size() + 1), '\0');
  uint8_t* bytes = reinterpret_cast<uint8_t*>(content.data());
  // The value is sign-extended to fill the first slot; the reader takes back its low 16 bits.
  WriteLE<uint64_t>(bytes, uint64_t(int64_t(longest)));
  size_t at = 8;
  for (uint64_t index : indexes) WriteLE<uint64_t>(bytes + at, index), at += 8;
  return ReplaceFileText(GetMaxMateIndexesCachePath(), content);
}

// Returns the longest mate in plies and adds the indexes that hold it. It tries the cache, then
// scans the values in the form the register keeps them, then lets the filter thin the candidates.
// A register without readable values gives 0.
int16_t TGlobalRegister::CollectMaxMateIndexes(std::set<uint64_t>& indexes, uint32_t limit, bool bUseCache) {
  uint64_t wanted = limit;
  if (bUseCache) {
    const int16_t cached = ReadMaxMateIndexesCache(indexes);
    // A cached list is returned whole, whatever limit the caller gave.
    if (cached >= 0) return cached;
    // The cache serves callers with different limits, so the list written to it is collected
    // without one.
    wanted = std::numeric_limits<uint64_t>::max();
  }
  TCanonicalFilter filter(*this);
  TLongest longest;
  // The bound keeps the product from overflowing: 2048 becomes 16384, while a wanted count above
  // 536870911 becomes unlimited.
  longest.m_nLimit = filter.IsActive() ? (wanted > UINT32_MAX / FILTER_FACTOR ? UINT64_MAX : wanted * FILTER_FACTOR) : wanted;
  auto finish = [&](int32_t value) {
    const int16_t result = int16_t(std::max(value, 0));
    // With no positive value there is no mate to list, so the indexes stay out of the result.
    if (result > 0) MoveThroughFilter(longest.m_vecIndexes, filter, indexes, wanted);
    // An empty result is not cached, and the next call scans again.
    if (bUseCache && !indexes.empty()) WriteMaxMateIndexesCache(result, indexes);
    return result;
  };
  const bool oneByte = m_nValueWidth == 1;
  auto take = [&](uint64_t index, uint32_t raw) {
    // Index 0 is not counted as a position, and the unknown mark of a one-byte register would
    // otherwise win as the largest value.
    if (index == 0 || (oneByte && raw == REGISTER_BYTE_UNKNOWN)) return;
    // Two-byte values are signed: 0xFFFF is taken as -1 and loses to a real mate length.
    longest.Take(index, oneByte ? int32_t(raw) : int32_t(int16_t(raw)));
  };
  // An open data file is scanned whatever the storage kind says.
  if (m_pDataFile) {
    std::vector<uint8_t> chunk(DISK_SCAN_CHUNK);
    uint64_t offset = 0;
    // The values only: the file's seal follows them.
    for (; offset < m_nDataFileBytes;) {
      const size_t wanted = size_t(std::min<uint64_t>(chunk.size(), m_nDataFileBytes - offset));
      // pread leaves the file offset alone, so other readers of the stream are not disturbed.
      const ssize_t read = pread(fileno(m_pDataFile), chunk.data(), wanted, off_t(offset));
      if (read <= 0) break;
      for (ssize_t at = 0; at + m_nValueWidth <= read; at += m_nValueWidth)
        take((offset + at) / m_nValueWidth, oneByte ? chunk[at] : uint32_t(chunk[at] | chunk[at + 1] << 8));
      // Advances by whole values. A short read of 5 bytes at width 2 gives two values and moves on
      // by 4, so the fifth byte is read again with its partner.
      offset += uint64_t(read) / m_nValueWidth * m_nValueWidth;
    }
    return finish(longest.m_nValue);
  }
  if (m_bTwoBitStore) return 0;
  switch (m_nStorageKind) {
    case GLOBAL_REGISTER_ARRAY: {
      // Bounded by the positions and by the values in memory; without data the count is 0 and the
      // loop does not run.
      const uint64_t count = std::min(GetPositionCount(), m_pData ? m_nDataBytes / m_nValueWidth : 0);
      for (uint64_t i = 1; i < count; ++i)
        take(i, oneByte ? m_pData[i] : uint32_t(m_pData[2 * i] | m_pData[2 * i + 1] << 8));
      return finish(longest.m_nValue);
    }
    case GLOBAL_REGISTER_RUN_LENGTH: {
      if (!m_pData || m_nDataBytes < 8) return 0;
      const uint64_t blocks = ReadLE<uint32_t>(m_pData + 4);
      // The head is two 32-bit words and one offset per block, as BuildRunLengthImage writes it.
      // With 3 blocks the stream starts at byte 20.
      const uint64_t streamStart = (blocks + 2) * 4;
      if (streamStart > m_nDataBytes) return 0;
      for (uint64_t block = 0; block < blocks; ++block) {
        uint64_t at = streamStart + ReadLE<uint32_t>(m_pData + 8 + 4 * block);
        // A block ends where the next one starts, and the last one at the end of the data.
        const uint64_t end = block + 1 < blocks ? streamStart + ReadLE<uint32_t>(m_pData + 12 + 4 * block) : m_nDataBytes;
        // Each block restarts the count at its own first index, so an error in one block cannot
        // shift the indexes of the next.
        uint64_t index = block * RUN_BLOCK;
        uint8_t value = 0;
        for (; at < std::min(end, m_nDataBytes); ++at) {
          const uint8_t c = m_pData[at];
          // A repeat byte stands for 1 to 127 further copies of the literal before it. The bytes
          // 05 82 give 5 once and then 0x82 - 0x80 + 1 = 3 times more, four values in all.
          const uint64_t repeats = c >= FIRST_REPEAT && c <= LAST_REPEAT ? c - FIRST_REPEAT + 1 : 0;
          if (!repeats) value = c;
          for (uint64_t r = 0; r < std::max<uint64_t>(repeats, 1); ++r) take(index++, value);
        }
      }
      return finish(longest.m_nValue);
    }
    case GLOBAL_REGISTER_PACKED: {
      if (!m_pPackedBuffer) return 0;
      std::set<uint64_t> found;
      uint16_t value;
      try {
        // The buffer finds the maximum itself, so take is not used here. Its limit has 32 bits,
        // hence the cap.
        value = m_pPackedBuffer->CollectIndexesOfMaxValue(found, uint32_t(std::min<uint64_t>(longest.m_nLimit, UINT32_MAX)));
      } catch (const std::string&) {
        return 0;
      }
      longest.m_vecIndexes.assign(found.begin(), found.end());
      return finish(int32_t(value));
    }
    default: throw std::string("Unknown random access buffer in TGlobalRegister::IsMateByIndex()");
  }
}

void ResetMaxMateIndexList() {
  g_Stepping.m_List.clear();
  // Clearing invalidates an iterator to an entry, so the cursor is set anew.
  g_Stepping.m_Cursor = g_Stepping.m_List.end();
  g_Stepping.m_bFilled = false;
}

TMaxMateListPlace MaxMateIndexListPlace() {
  if (!g_Stepping.m_bFilled) return {.m_nEntries = 0, .m_bAtFirst = true, .m_bPastLast = false};
  // For a list that was filled but is empty, both flags are true.
  return {g_Stepping.m_List.size(), g_Stepping.m_Cursor == g_Stepping.m_List.begin(),
          g_Stepping.m_Cursor == g_Stepping.m_List.end()};
}

// The cursor stands between entries, on the one Forward takes next. With the list 10, 20, Forward
// gives 10 and moves to 20; Backward then steps back and gives 10 again.
template <TStepDirection Direction>
int16_t StepMaxMateIndexList(TGlobalRegister& reg, TChessboard& position, const std::vector<TSquare>* required,
                             uint32_t& skipped) {
  if (!g_Stepping.m_bFilled) {
    reg.CollectMaxMateIndexes(g_Stepping.m_List, STEPPING_LIMIT, true);
    g_Stepping.m_Cursor = g_Stepping.m_List.begin();
    g_Stepping.m_bFilled = true;
  }
  if (g_Stepping.m_List.empty()) return 0;
  if constexpr (Direction == TStepDirection::Backward) {
    if (g_Stepping.m_Cursor == g_Stepping.m_List.begin()) return -1;
    const uint64_t index = *--g_Stepping.m_Cursor;
    if (!GetPositionOfIndex(reg, index, position)) return 0;
    return MovesOfPlies(reg.ReadValueOfIndex(index));
  } else {
    // An index that gives no position is passed over without being counted in skipped. The caller
    // sets skipped to its starting value, as it is only incremented here.
    while (g_Stepping.m_Cursor != g_Stepping.m_List.end()) {
      const uint64_t index = *g_Stepping.m_Cursor++;
      if (!GetPositionOfIndex(reg, index, position)) continue;
      if (required && std::any_of(required->begin(), required->end(),
                                  [&](TSquare square) { return position.m_Board[square] != BLACK_PAWN; })) {
        ++skipped;
        continue;
      }
      return MovesOfPlies(reg.ReadValueOfIndex(index));
    }
    return 0;
  }
}

// The template's body is in this source file, so both directions must be instantiated here for
// other files to link.
template int16_t StepMaxMateIndexList<TStepDirection::Forward>(TGlobalRegister&, TChessboard&, const std::vector<TSquare>*, uint32_t&);
template int16_t StepMaxMateIndexList<TStepDirection::Backward>(TGlobalRegister&, TChessboard&, const std::vector<TSquare>*, uint32_t&);

int16_t LongestMateOfType(const std::string& letters, const TChessboard& templatePosition) {
  TChessboard board;
  SetBoardOfLetters(board, templatePosition, letters);
  return LongestOfBoard(board, TRegisterLookup::Tools);
}

int16_t LongestMateOfRelatedTypes(const TGlobalRegister& reg, const TChessboard& templatePosition) {
  const std::string letters = PositionTypeLetters(reg.m_Type);
  int16_t longest = 0;
  for (const auto& [pawn, promotions] : {std::pair{'P', "BRQN"}, std::pair{'p', "brqn"}}) {
    // One pawn of each colour is enough, because promoting another equal pawn leads to the same
    // set of figures.
    const size_t at = letters.find(pawn);
    if (at == std::string::npos) continue;
    for (const char* promoted = promotions; *promoted; ++promoted) {
      std::string changed = letters;
      changed[at] = *promoted;
      longest = std::max(longest, LongestMateOfType(changed, templatePosition));
    }
  }
  // The letters "Pp" leave "p" and then "P"; a single letter leaves the bare kings.
  for (size_t captured = 0; captured < letters.size(); ++captured) {
    std::string remaining = letters;
    remaining.erase(captured, 1);
    longest = std::max(longest, LongestMateOfType(remaining, templatePosition));
  }
  return longest;
}

int16_t LongestMateOfReducedCustomTypes(const TGlobalRegister& reg, const TChessboard& position,
                                        const std::set<int8_t>& fixedSquares) {
  // The removable figures: the mobile black pawns (by their origin square)
  // and the fixed figures.
  std::vector<TSquare> removable;
  const std::string letters = PositionTypeLetters(reg.m_Type);
  for (size_t i = 0; i < letters.size(); ++i) {
    if (letters[i] != 'p') continue;
    // A mobile pawn must be followed by its origin square in brackets, as in "p(d5)"; another form
    // is refused, not guessed.
    if (i + 4 >= letters.size() || letters[i + 1] != '(') ThrowNotImplemented();
    // Squares count from a1 = 0 along the ranks, so d5 gives 3 + 8 * 4 = 35.
    removable.push_back(TSquare((letters[i + 2] - 'a') + 8 * (letters[i + 3] - '1')));
  }
  for (int8_t square : fixedSquares) removable.push_back(TSquare(square));
  int16_t longest = 0;
  const unsigned n = unsigned(removable.size());
  // Goes from all figures removed down to one removed. The empty subset is left out, as it is the
  // register's own type. Three removable figures give 7 boards, each with its own register lookup.
  for (unsigned l = n; l >= 1; --l) {
    std::vector<unsigned> subset(l);
    // NextCombination needs the lowest subset, 0 to l - 1, as its start.
    for (unsigned i = 0; i < l; ++i) subset[i] = i;
    do {
      TChessboard board;  // a plain copy, sharing the search data
      board = position;
      for (unsigned i : subset) board.SetSquare(removable[i], EMPTY);
      longest = std::max(longest, LongestOfBoard(board, TRegisterLookup::Board));
    } while (NextCombination(n, l, subset.data()));
  }
  return longest;
}

// Needs an ascending subset with k not above n. It finds the rightmost element that can still
// grow, raises it and packs the rest right behind it: with n = 5, the subset 0, 3, 4 becomes 1, 2,
// 3. After the last subset it is left unchanged.
bool NextCombination(unsigned n, unsigned k, unsigned* subset) {
  int i = int(k) - 1;
  while (i >= 0 && subset[i] == n - k + unsigned(i)) --i;
  if (i < 0) return false;
  ++subset[i];
  for (unsigned j = unsigned(i) + 1; j < k; ++j) subset[j] = subset[j - 1] + 1;
  return true;
}
