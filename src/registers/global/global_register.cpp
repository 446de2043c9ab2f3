// The global registers: a register's type and record, its storage kinds with
// their lookups and stores, its size, and the lookups of the register of a
// position's material.

#include "registers/global/global_register.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <stdexcept>
#include <string>

#include "codecs/lz4_codec.h"
#include "codecs/random_access_lzw_buffer.h"
#include "registers/global/custom/custom_register.h"
#include "registers/global/indexes/combination_index.h"
#include "registers/global/indexes/position_index.h"
#include "registers/global/indexes/position_types.h"

namespace {

constexpr uint64_t PAWN_WHITE_KING_SQUARES = 32;  // symmetry of registers with pawns
constexpr uint64_t WHITE_KING_SQUARES = 10;       // symmetry of registers without pawns
constexpr uint64_t BLACK_KING_SQUARES = 64;
constexpr uint64_t PAWN_SQUARES = 48;
constexpr uint64_t FIGURE_SQUARES = 64;
constexpr int TWO_BIT_STORE_MIN_MEN = 6;
constexpr int MEMORY_SIZE_MIN_MEN = 5;
// An image has one stream offset for each 2048 values, so a lookup decodes at most one block.
constexpr uint32_t RUN_LENGTH_BLOCK = 2048;
// 0xFF lies outside the repeat range because it is the unknown value, stored as a literal.
constexpr uint8_t RUN_REPEAT_FIRST = 0x80, RUN_REPEAT_LAST = 0xFE;

// Plies of a stored value read from any store but the 2-bit one.
int16_t PliesOfStoredValue(uint16_t value, bool oneByte) {
  // The mating side makes the last move, so n moves are 2n - 1 plies: 1 gives 1 and 3 gives 5. In
  // two-byte values 255 is an ordinary length, 509 plies, hence the width flag.
  if (value == 0) return 0;
  if (oneByte && value == REGISTER_BYTE_UNKNOWN) return REGISTER_VALUE_UNKNOWN;
  return int16_t(2 * value - 1);
}

// Plies of the value of the index in little-endian values of the width.
int16_t PliesOfValueAt(const uint8_t* values, uint64_t bytes, uint8_t width, uint64_t index) {
  // Dividing the length leaves out an incomplete last value: 5 bytes of width 2 hold the indexes 0
  // and 1 only.
  if (index >= bytes / width) return REGISTER_VALUE_UNKNOWN;
  if (width == 2) return PliesOfStoredValue(uint16_t(values[2 * index] | values[2 * index + 1] << 8), false);
  return PliesOfStoredValue(values[index], true);
}

}  // namespace

TGlobalRegister::TGlobalRegister() : m_bPawnsOn48Squares(0) {}

TGlobalRegister::TGlobalRegister(TPositionTypeCode code) { SetStandardType(code); }

// The raw mapping pointers are not deleted here; mappings built for the register are freed by
// m_vecOwnedMappings.
TGlobalRegister::~TGlobalRegister() {
  if (m_pDataFile) std::fclose(m_pDataFile);
  if (m_pDetailsFile) std::fclose(m_pDetailsFile);
  std::free(m_pData);
  delete m_pPackedBuffer;
}

void TGlobalRegister::SetStandardType(TPositionTypeCode code) {
  m_nTypeCode = code;
  // The type must be set before InitFromType, which derives the flags, vectors and multipliers
  // from its letters.
  m_Type = PositionTypeOfCode(code);
  m_bPawnsOn48Squares = 1;
  InitFromType();
  // Four letters and the two kings reach the limit of six men.
  m_bTwoBitStore = GetLetterCount() + 2 >= TWO_BIT_STORE_MIN_MEN;
}

void TGlobalRegister::InitFromType() {
  const int letters = GetLetterCount();
  std::fill(std::begin(m_aPawnFlags), std::end(m_aPawnFlags), 0);
  GetPawnFlags(m_aPawnFlags);
  m_bHasPawns = PositionTypeHasPawns(m_Type);
  m_bHasX = PositionTypeHasX(m_Type);
  // Old mappings are cleared before the multipliers are computed, so the result numbers each
  // letter separately. Once mappings are entered, SetIndexRadices has to run again for the
  // multipliers to follow them.
  m_vecCombinationMappings.assign(letters, nullptr);
  m_vecRunLengths.assign(letters, 0);
  m_vecRunCounts.assign(letters, 0);
  SetIndexRadices();
}

void TGlobalRegister::FreeData() {
  std::free(m_pData);
  m_pData = nullptr;
  // The length must go with the pointer: the 2-bit reads and writes test only the length before
  // they use the array.
  m_nDataBytes = 0;
}

int TGlobalRegister::GetLetterCount() const {
  // Without a "+", find gives npos and the minimum becomes the whole length. The limit of 64 below
  // is the size of m_aPawnFlags.
  const size_t plus = std::min(m_Type.find('+'), m_Type.size());
  return int(std::min<size_t>(plus, 64));
}

uint8_t TGlobalRegister::GetFigureCount() const {
  if (m_setFixedSquares.empty()) return uint8_t(m_Type.size() + 2);
  const size_t plus = std::min(m_Type.find('+'), m_Type.size());
  const size_t brackets = std::count(m_Type.begin(), m_Type.begin() + plus, '(');
  // For a custom type the length before the "+" is increased by the number of fixed squares and
  // reduced by four for each "(" there. Unlike the standard case, no two is added for the kings.
  return uint8_t(plus + m_setFixedSquares.size() - 4 * brackets);
}

// Builds the multipliers of a mixed-radix index, with the white king as the lowest digit. For "QR"
// without mappings they become 40960, 640, 10 and 1: queen, rook, black king, white king. They
// have to agree with GetPositionCount, or indexes would collide or run past the data.
void TGlobalRegister::SetIndexRadices() {
  const int letters = int(m_Type.size());
  // The array has eight places, two of them for the kings, so a longer type must not reach the
  // loops below.
  if (m_Type.find('+') != std::string::npos || letters + 2 > MAX_GLOBAL_REGISTER_FIGURES) return;
  const int count = letters + 2;
  const bool hasPawns = std::any_of(m_Type.begin(), m_Type.end(), IsPawnLetter);
  std::fill(m_aPlaceValues, m_aPlaceValues + count, 1);
  for (int i = 0; i < count - 1; ++i) m_aPlaceValues[i] *= hasPawns ? PAWN_WHITE_KING_SQUARES : WHITE_KING_SQUARES;
  for (int i = 0; i < count - 2; ++i) m_aPlaceValues[i] *= BLACK_KING_SQUARES;
  // Element j is letter j, then come the black and the white king, so each
  // radix multiplies the elements in front of it. A run of equal letters is
  // numbered as one set of squares.
  for (int last = letters - 1; last >= 0;) {
    // Runs are taken from the back, and each one scales only the elements before it.
    int first = last;
    while (first > 0 && m_Type[first - 1] == m_Type[last]) --first;
    const CMappingCombinationIndexIntoSetBase* mapping =
        size_t(first) < m_vecCombinationMappings.size() ? m_vecCombinationMappings[first] : nullptr;
    // The members of a mapped run share one multiplier, since together they form one digit. In
    // "QRR" the rooks have 64 * 63 / 2 = 2016 sets, so both keep 640 and the queen gets 640 * 2016
    // = 1290240.
    if (last > first && mapping) {
      for (int i = 0; i < first; ++i) m_aPlaceValues[i] *= mapping->GetCount();
    } else {
      // Without a mapping each equal letter is a digit of its own. In "QP" the pawn raises the
      // queen's multiplier from 2048 to 2048 * 48 = 98304.
      for (int letter = last; letter >= first; --letter)
        for (int i = 0; i < letter; ++i)
          m_aPlaceValues[i] *= IsPawnLetter(m_Type[letter]) ? PAWN_SQUARES : FIGURE_SQUARES;
    }
    last = first - 1;
  }
}

// The caller's array needs a byte for each letter before the "+"; bytes after those are left as
// they were.
int TGlobalRegister::GetPawnFlags(uint8_t* flags) const {
  int pawns = 0;
  for (size_t i = 0; i < m_Type.size() && m_Type[i] != '+'; ++i) {
    flags[i] = IsPawnLetter(m_Type[i]);
    pawns += flags[i];
  }
  return pawns;
}

// Storage and lookups

bool TGlobalRegister::IsReady() const {
  // The generating flag keeps a register that already has its array, but not yet all its values,
  // from being taken as ready.
  return m_bLoaded && (m_pDataFile || m_pData || m_pPackedBuffer) && !m_bGenerating.load(std::memory_order_relaxed);
}

bool TGlobalRegister::IsServedFromDisk() const {
  return m_pDataFile || (m_pPackedBuffer && m_pPackedBuffer->IsDiskBacked());
}

bool TGlobalRegister::IsPlainArray() const {
  // The storage kind alone does not tell: it is also GLOBAL_REGISTER_ARRAY for the 2-bit array and
  // by default while a data file is open.
  return !m_pDataFile && m_pData && m_nStorageKind == GLOBAL_REGISTER_ARRAY && !m_bTwoBitStore;
}

bool TGlobalRegister::IsBeingGenerated() const { return m_bGenerating.load(std::memory_order_relaxed); }

uint64_t TGlobalRegister::GetPositionCount() const {
  if (IsCustom()) return GetCustomPositionCount(*this);
  const int letters = GetLetterCount();
  const uint64_t base = m_bHasPawns || m_bHasX ? PAWN_WHITE_KING_SQUARES : WHITE_KING_SQUARES;
  uint64_t count = base;
  // One factor more than there are letters, for the black king.
  for (int i = 0; i < letters + 1; ++i) count *= FIGURE_SQUARES;
  if (m_bHasPawns && m_bPawnsOn48Squares)
    for (int i = 0; i < letters; ++i)
      if (m_aPawnFlags[i]) count = count * 3 / 4;
  if (m_bHasX) count /= 8;
  if (m_bCombinationIndex) {
    for (int i = 0; i < letters; ++i) {
      if (!m_vecCombinationMappings[i]) continue;
      const uint64_t squares = m_aPawnFlags[i] ? PAWN_SQUARES : FIGURE_SQUARES;
      // The run's separate squares are divided out before its number of sets is multiplied in.
      // "QQ" goes from 2621440 to 640 and then, with 2016 sets, to 1290240. This must follow the
      // pawn reduction, as a pawn run is divided by 48.
      for (int k = 0; k < m_vecRunLengths[i]; ++k) count /= squares;
      count *= m_vecCombinationMappings[i]->GetCount();
    }
  }
  return count;
}

uint64_t TGlobalRegister::GetDataMemorySize() const {
  if (m_pDataFile) return 0;
  // Custom registers and those of fewer than five men are counted at one byte a position, whatever
  // their storage kind.
  if (!IsCustom() && GetFigureCount() >= MEMORY_SIZE_MIN_MEN) {
    switch (m_nStorageKind) {
      case GLOBAL_REGISTER_RUN_LENGTH: return m_nRunLengthImageSize;
      case GLOBAL_REGISTER_PACKED: return m_pPackedBuffer ? m_pPackedBuffer->GetResidentMemorySize() : 0;
      default: return m_bTwoBitStore ? GetPositionCount() / 4 : GetPositionCount();
    }
  }
  return GetPositionCount();
}

uint64_t TGlobalRegister::GetIndex(const TChessboard& position) const {
  if (IsCustom()) return GetCustomIndex(position);
  return m_bHasPawns ? GetIndexWithPawns(*this, position) : GetIndexWithoutPawns(*this, position);
}

int16_t TGlobalRegister::IsMateByIndex(const TChessboard& position) {
  // Only this entry notes the read; ReadValueOfIndex called directly does not.
  if (!m_bValuesChecked) NoteUncheckedRead();
  return ReadValueOfIndex(GetIndex(position));
}

bool TGlobalRegister::CopyValuesFromDisk(std::vector<uint8_t>& values) const {
  if (!m_pDataFile) return false;
  values.resize(size_t(m_nDataFileBytes));
  const int file = fileno(m_pDataFile);
  for (uint64_t done = 0; done < m_nDataFileBytes;) {
    // pread leaves the file position alone, so concurrent reads of the same file do not disturb
    // each other. It may return fewer bytes than asked for, hence the loop. An end of file before
    // the expected length counts as failure and leaves the vector partly filled.
    const ssize_t got = pread(file, values.data() + done, size_t(m_nDataFileBytes - done), off_t(done));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    done += uint64_t(got);
  }
  return true;
}

int16_t TGlobalRegister::ReadValueOfIndexIn(const std::vector<uint8_t>& values, uint64_t index) const {
  return PliesOfValueAt(values.data(), values.size(), m_nValueWidth, index);
}

// The order of the tests matters: an open data file and the 2-bit array can both have the kind
// GLOBAL_REGISTER_ARRAY, so they must be recognised before the switch.
int16_t TGlobalRegister::ReadValueOfIndex(uint64_t index) {
  if (m_pDataFile) {
    m_nValuesReadFromDisk.fetch_add(1, std::memory_order_relaxed);
    uint8_t bytes[2] = {0, 0};
    const uint64_t offset = index * m_nValueWidth;
    // The limit is the length of the values, not of the file, so the seal behind them is never
    // read as a result.
    if (offset + m_nValueWidth > m_nDataFileBytes ||
        pread(fileno(m_pDataFile), bytes, m_nValueWidth, off_t(offset)) != m_nValueWidth)
      return REGISTER_VALUE_UNKNOWN;
    // With one-byte values the second byte is still 0. With two, the bytes 5 and 1 make 261 moves,
    // or 521 plies.
    return PliesOfStoredValue(uint16_t(bytes[0] | bytes[1] << 8), m_nValueWidth == 1);
  }
  if (m_bTwoBitStore) {
    if (index / 4 >= m_nDataBytes) return REGISTER_VALUE_UNKNOWN;
    // The generator ORs bits into the array while the search reads it.
    const uint8_t byte = std::atomic_ref<uint8_t>(m_pData[index / 4]).load(std::memory_order_relaxed);
    // Four indexes share a byte: index 6 is in byte 1, bits 4 and 5. The result is the raw 0 to 3,
    // not a length in plies.
    return int16_t(byte >> (index % 4 * 2) & 3);
  }
  switch (m_nStorageKind) {
    case GLOBAL_REGISTER_ARRAY:
      return m_pData ? PliesOfValueAt(m_pData, m_nDataBytes, m_nValueWidth, index) : REGISTER_VALUE_UNKNOWN;
    // The lookup reports its failures as 255, which the one-byte conversion turns into the unknown
    // value.
    case GLOBAL_REGISTER_RUN_LENGTH: return PliesOfStoredValue(ReadRunLengthValue(index), true);
    case GLOBAL_REGISTER_PACKED: {
      if (!m_pPackedBuffer) return REGISTER_VALUE_UNKNOWN;
      uint16_t value;
      try {
        value = m_pPackedBuffer->GetValue(index, false);
      } catch (const std::out_of_range&) {
        return REGISTER_VALUE_UNKNOWN;
      } catch (const std::string&) {  // a damaged block
        return REGISTER_VALUE_UNKNOWN;
      }
      // 255 means unknown only where values have eight bits; in a wider buffer it is a mate in
      // 255.
      if (value == REGISTER_BYTE_UNKNOWN && m_pPackedBuffer->GetValueBits() == 8) return REGISTER_VALUE_UNKNOWN;
      return value < 1 ? int16_t(value) : int16_t(2 * value - 1);
    }
    default: throw std::string("Unknown random access buffer in TGlobalRegister::IsMateByIndex()");
  }
}

uint16_t TGlobalRegister::ReadRunLengthValue(uint64_t index) const {
  // Image: u32 size, u32 block count, the block offsets, the byte stream.
  if (!m_pData || m_nDataBytes < 8) return REGISTER_BYTE_UNKNOWN;
  const uint64_t blocks = ReadLE<uint32_t>(m_pData + 4);
  const uint64_t block = index / RUN_LENGTH_BLOCK;
  // Two header words and the offset table precede the stream. Checking this sum against the length
  // also covers the read of the block's offset, which counts from the stream's start.
  const uint64_t streamStart = (blocks + 2) * 4;
  if (block >= blocks || streamStart > m_nDataBytes) return REGISTER_BYTE_UNKNOWN;
  uint64_t at = streamStart + ReadLE<uint32_t>(m_pData + 8 + 4 * block);
  const uint64_t target = index % RUN_LENGTH_BLOCK;
  uint64_t covered = 0;
  // A block has to begin with a literal; a repeat byte in front of one would repeat this unknown
  // value.
  uint16_t value = REGISTER_BYTE_UNKNOWN;
  for (; at < m_nDataBytes; ++at) {
    const uint8_t c = m_pData[at];
    // A byte 0x80 + n stands for n + 1 further copies, the last one counted by the increment at
    // the loop's end. In the bytes 5, 0x83, 7 the value 5 fills places 0 to 4 and 7 is at place 5.
    if (c >= RUN_REPEAT_FIRST && c <= RUN_REPEAT_LAST) covered += c - RUN_REPEAT_FIRST;
    else value = c;
    if (covered >= target) return value;
    ++covered;
  }
  return REGISTER_BYTE_UNKNOWN;
}

// Takes moves, while the reads of all but the 2-bit store return plies: a stored 3 is read as 5.
void TGlobalRegister::SetMateByIndex(uint64_t index, int16_t value) {
  if (m_bTwoBitStore) {
    if (index / 4 >= m_nDataBytes) return;
    // The atomic OR keeps the neighbours in the byte intact when threads write them at once. It
    // only adds bits, so 1 followed by 2 leaves 3, and the value must lie in 0 to 3 or it spills
    // into the next index.
    std::atomic_ref<uint8_t>(m_pData[index / 4]).fetch_or(uint8_t(value << (index % 4 * 2)), std::memory_order_relaxed);
    return;
  }
  if (m_pPackedBuffer) {
    try {
      m_pPackedBuffer->Update(index, uint16_t(value));
    } catch (const std::string&) {
      throw std::string(
          "Error (no mem.) in call to CRandomAccessPackedBufferBase::Update in TGlobalRegister::SetMateByIndex()");
    }
    return;
  }
  // A write to a run-length image, to a register without an array or past its end is dropped
  // silently.
  if (m_nStorageKind != GLOBAL_REGISTER_ARRAY || !m_pData || index >= m_nDataBytes / m_nValueWidth) return;
  if (m_nValueWidth == 2) WriteLE<uint16_t>(m_pData + 2 * index, uint16_t(value));
  else m_pData[index] = uint8_t(value);
}

void TGlobalRegister::TouchLastUse(TGlobalRegisterContainer& container, TGlobalRegister* reg, bool bForce) {
  container.GiveBack(reg, bForce);
}

void TGlobalRegister::TouchLastUse(TGlobalRegisterContainer* pContainer, TGlobalRegister* pRegister, bool bForce) {
  // Accepts null for both, so a TGlobalRegisterUseGuard may hold the empty result of a lookup.
  if (pContainer && pRegister) pContainer->GiveBack(pRegister, bForce);
}

std::atomic<uint64_t> g_nPrecalculatedDataQuotaBytes{0};

bool IsGlobalRegisterOfPositionLoaded(const TChessboard& position) {
  return g_pGlobalRegisterContainer && g_pGlobalRegisterContainer->IsRegisterLoaded(position.GetPositionTypeCode());
}

bool IsPlainRegisterInMemory(TPositionTypeCode code) {
  TGlobalRegisterContainer* container = g_pGlobalRegisterContainer;
  if (!container || code == 0) return false;
  // Under the map lock, so the register cannot be taken out meanwhile.
  std::lock_guard lock(container->m_csMap);
  // The empty string is the key of a standard register, so custom registers of the same code are
  // not found.
  const auto it = container->m_mapRegisters.find({code, std::string()});
  const TGlobalRegister* pRegister = it == container->m_mapRegisters.end() ? nullptr : it->second;
  // An entry may be null, recording a failed load, so finding the key is not enough.
  return pRegister && pRegister->IsReady() && !pRegister->IsServedFromDisk() && pRegister->IsPlainArray();
}
