// The precalculated data files of a register: their folders and names, and
// the loader that tries them in turn (LZ4 copy, value file, packed copy),
// chooses between memory and disk access and refuses damaged files without
// installing anything partial. Every data file carries the seal of the
// program's data files (codecs/file_seal.h); a file whose seal fails, or
// that has none, is refused and named to the user.

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <mutex>
#include <new>
#include <set>
#include <string>

#include "app/file_utils.h"
#include "app/host.h"
#include "app/settings.h"
#include "codecs/file_seal.h"
#include "codecs/lz4_codec.h"
#include "codecs/random_access_lzw_buffer.h"
#include "platform/files.h"
#include "platform/system.h"
#include "registers/global/position_index.h"
#include "registers/global/position_types.h"
#include "registers/global/global_register.h"
#include "registers/global/load_check.h"

namespace {

namespace fs = std::filesystem;
using RandomAccessLZWBuffer::CRandomAccessLZWBuffer;

constexpr const char* KIND_EXTENSIONS[] = {"", ".lz4", ".packed.lzw", ".packed.lz4"};
constexpr uint32_t PACKED_HEADER = 32;
constexpr uint64_t PLAIN_DICTIONARY_BIT = uint64_t(1) << 63;
constexpr int TWO_BYTE_MIN_LETTERS = 4;
constexpr size_t WRITE_BUFFER_PAIRS = 0x4000;

bool Exists(const std::string& name) { return !name.empty() && FileExists(name); }

// The memory a load may take: half the physical memory, three quarters while held.
uint64_t LoadLimit(bool bHoldMode) {
  const uint64_t total = GetTotalPhysicalMemory();
  return std::min<uint64_t>(bHoldMode ? total / 4 * 3 : total / 2, uint64_t(std::numeric_limits<int64_t>::max()));
}

// A data file whose seal does not hold is refused: none of its values
// reaches a search. The user hears of each such file once a run, however
// often the searches come upon its type.
bool RefuseDataFile(const std::string& path, TSealCheck check) {
  static std::mutex mutex;
  static std::set<std::string> told;
  {
    std::lock_guard lock(mutex);
    if (!told.insert(path + char('0' + int(check))).second) return false;
  }
  CurrentHost().MessageBox(WarningCaption(),
                           SealRefusalText(path, check) + "\n\nGenerate the data of this position type again.",
                           TMessageButtons::Ok, TMessageAnswer::Ok);
  return false;
}

// The answer to "use some data from disk and decompress?", kept for the run:
// 0 not asked, 1 yes, 2 no.
std::atomic<uint8_t> g_nUnpackFallbackAnswer{0};

template <typename T, unsigned N>
CRandomAccessPackedBufferBase* NewSharedBuffer(bool plain) {
  return new CRandomAccessLZWBuffer<T, N, 0, 8, 1, 0>(plain);
}

}  // namespace

int ReadFirstByte(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return -1;
  const int byte = std::fgetc(file);
  std::fclose(file);
  return byte == EOF ? -1 : byte;
}

TGlobalRegisterContainer* TGlobalRegister::Container() const {
  return m_pContainer ? m_pContainer : g_pGlobalRegisterContainer;
}

std::string TGlobalRegister::GetFileName(int kind, bool bDetails, bool bPrecalcPath) const {
  const fs::path base = g_wszStartDirectory;
  const std::string extension = KIND_EXTENSIONS[kind];
  if (!m_sDataFileName.empty()) {
    std::string name = (base / m_sDataFileName).string();
    if (kind == 0) return name;
    if (name.size() < extension.size() || name.compare(name.size() - extension.size(), extension.size(), extension))
      name += "_SKIPTHIS";
    return name;
  }
  fs::path folder;
  if (IsCustom()) {
    folder = base / "CustomPrecalc";
  } else {
    if (bPrecalcPath) {
      if (g_wsPrecalcPath.empty()) return {};
      folder = g_wsPrecalcPath;
    } else {
      folder = base / "Precalc";
    }
    const fs::path men = folder / (std::to_string(GetLetterCount() + 2) + "pieces" + (m_bHasPawns ? "+pawns" : "-pawns"));
    if (GetFileAttributesCached(men)) folder = men;
  }
  return (folder / (GetPositionTypeFileName(m_Type) + ".precalc" + (bDetails ? ".details" : "") + extension)).string();
}

bool TGlobalRegister::ApplyCombinationFlag(bool bOn) {
  m_bCombinationIndex = 0;
  if (bOn) {
    if (!BuildCombinationMappings(*this)) return false;
    m_bCombinationIndex = 1;
  }
  SetIndexRadices();
  return true;
}

bool TGlobalRegister::LoadSubregister(bool bHoldMode, bool bFullLoad) {
  if (m_Type.empty()) return false;
  TGlobalRegisterContainer* container = Container();
  const TRegisterKey key = RegisterKeyOf(*this);
  const std::string L[4] = {GetFileName(0, false, false), GetFileName(1, false, false), GetFileName(2, false, false),
                            GetFileName(3, false, false)};
  const std::string P[4] = {GetFileName(0, false, true), GetFileName(1, false, true), GetFileName(2, false, true),
                            GetFileName(3, false, true)};
  bool preferDisk = false;
  auto tryLZ4 = [&] {
    for (const std::string* name : {&L[1], &P[1]}) {
      if (!Exists(*name)) continue;
      if (LoadFromLZ4File(*name)) return true;
      preferDisk = true;
    }
    return false;
  };
  auto valueFile = [&]() -> std::string { return Exists(P[0]) ? P[0] : Exists(L[0]) ? L[0] : std::string(); };

  if (g_bGlobalRegisterForceDiskAccess.load() && !bFullLoad) {
    preferDisk = true;
  } else if (!bHoldMode && container && !container->TestMemoryQuota(GetPositionCount(), key)) {
    preferDisk = true;
  } else {
    if (tryLZ4()) return true;
    if (std::string path = valueFile(); !path.empty()) return LoadValueFile(path, bHoldMode, preferDisk);
  }
  const uint8_t usePacked = g_nUseDataPackedForRandomAccess.load();
  if (usePacked > 1) {
    if (Exists(P[2])) return LoadPackedLZW(P[2], preferDisk, false);
    if (Exists(L[2])) return LoadPackedLZW(L[2], preferDisk, false);
    if (usePacked > 2 && (Exists(P[3]) || Exists(L[3]))) return false;
  }
  if (preferDisk) {
    if (tryLZ4()) return true;
    if (std::string path = valueFile(); !path.empty()) return LoadValueFile(path, bHoldMode, preferDisk);
    if (!bHoldMode || m_bTwoBitStore) return false;
  }
  return LoadUnpackedFromPackedCopy(bHoldMode, preferDisk);
}

bool TGlobalRegister::LoadValueFile(const std::string& path, bool bHoldMode, bool bPreferDisk) {
  TGlobalRegisterContainer* container = Container();
  const TRegisterKey key = RegisterKeyOf(*this);
  // One opening for everything: the seal is checked on the very file whose
  // values are then read, into memory or from disk.
  TOpenedFile opened = OpenRegularFile(path, {.m_nMaxBytes = UINT64_MAX});
  std::FILE* file = opened.File();
  if (!file) return false;
  if (const TSealCheck seal = CheckSealedFile(file); seal != TSealCheck::Sealed) return RefuseDataFile(path, seal);
  m_sLoadedFrom = path;
  struct stat status;
  if (fstat(fileno(file), &status) != 0) return false;
  m_aLoadedFileIdentity = DataFileIdentityOf(status);
  const int64_t size = int64_t(status.st_size) - int64_t(FILE_SEAL_BYTES);  // the values, without the seal
  const int header = size > 0 ? std::fgetc(file) : -1;
  std::rewind(file);
  const bool wideType = GetLetterCount() >= TWO_BYTE_MIN_LETTERS;
  if (wideType && !IsCustom() && !ApplyCombinationFlag(header >= 0 && (header & HEADER_COMBINATIONS))) return false;
  m_nValueWidth = !IsCustom() && wideType && header >= 0 && (header & HEADER_TWO_BYTES) ? 2 : 1;
  const uint64_t count = GetPositionCount();
  if (uint64_t(size) == count / 4) {
    // The generator's bit file; its values are in the ".details" file.
    if (m_pDetailsFile) std::fclose(m_pDetailsFile);
    m_pDetailsFile = std::fopen(GetFileName(0, true, false).c_str(), "r+b");
    if (!m_pDetailsFile) return false;
    try {
      m_vecPrimaryIndexes.reserve(WRITE_BUFFER_PAIRS);
      m_vecPrimaryValues.reserve(WRITE_BUFFER_PAIRS);
      m_vecSecondaryIndexes.reserve(WRITE_BUFFER_PAIRS);
      m_vecSecondaryValues.reserve(WRITE_BUFFER_PAIRS);
    } catch (const std::bad_alloc&) {
      std::fclose(m_pDetailsFile);
      m_pDetailsFile = nullptr;
      return false;
    }
    m_bTwoBitStore = 1;
    const int details = std::fgetc(m_pDetailsFile);
    if (details == EOF) {
      std::fclose(m_pDetailsFile);
      m_pDetailsFile = nullptr;
      m_bTwoBitStore = 0;
      return false;
    }
    m_nDetailsPosition = 1;
    m_nValueWidth = wideType && (details & HEADER_TWO_BYTES) ? 2 : 1;
  } else {
    m_bTwoBitStore = 0;
    if (uint64_t(size) != count * m_nValueWidth) {
      CurrentHost().MessageBox(WarningCaption(),
                               "Data file size and/or its header seems improper:\n\n" + path +
                                   "\n\nFile size=" + std::to_string(size) +
                                   "\nExpected file size=" + std::to_string(count * m_nValueWidth),
                               TMessageButtons::Ok, TMessageAnswer::Ok);
    }
  }

  const uint64_t quota = g_nPrecalculatedDataQuotaBytes.load();
  const bool tryFull = uint64_t(size) < quota / 4 || size == 0 || m_bTwoBitStore || bHoldMode;
  if (tryFull) {
    const int first = size > 0 ? std::fgetc(file) : EOF;
    if (first == EOF && size > 0) return false;
    if (m_bHasPawns && ((first != EOF && (first & HEADER_PAWNS_ON_48)) || m_bTwoBitStore)) m_bPawnsOn48Squares = 1;
    FreeData();
    const bool fits = m_bTwoBitStore || (uint64_t(size) <= LoadLimit(bHoldMode) && !bPreferDisk &&
                                         (!container || container->CheckGenerationMemoryQuota(size, key)));
    uint8_t* data = fits && size > 0 ? static_cast<uint8_t*>(std::malloc(size_t(size))) : nullptr;
    if (fits && size > 0 && !data && m_bTwoBitStore) return false;
    if (data || (fits && size == 0)) {
      if (data) {
        data[0] = uint8_t(first);
        if (std::fread(data + 1, 1, size_t(size) - 1, file) != size_t(size) - 1) {
          std::free(data);
          return false;
        }
      }
      m_pData = data;
      m_nDataBytes = uint64_t(size);
      if (data) m_bPawnsOn48Squares = data[0] & HEADER_PAWNS_ON_48;
      if (!m_bTwoBitStore)
        m_nValueWidth = data && (data[0] & HEADER_TWO_BYTES) && !IsCustom() && wideType ? 2 : 1;
      m_nStorageKind = GLOBAL_REGISTER_ARRAY;
      if (!m_bTwoBitStore && !bHoldMode && size > 1 &&
          std::memchr(data + 1, REGISTER_BYTE_UNKNOWN, size_t(size) - 1)) {
        CurrentHost().MessageBox(WarningCaption(),
                                 "Dane dla pozycji typu " + m_Type + " wyglądają na nie do końca wygenerowane.",
                                 TMessageButtons::Ok, TMessageAnswer::Ok);
      }
      return true;
    }
    std::rewind(file);
  }
  // Disk access.
  if (m_pDataFile) std::fclose(m_pDataFile);
  m_pDataFile = opened.Release();
  m_nDataFileBytes = uint64_t(size);
  OfferPackedVersion(path, 3);
  return true;
}

bool TGlobalRegister::LoadFromLZ4File(const std::string& path) {
  const uint64_t count = GetPositionCount();
  TGlobalRegisterContainer* container = Container();
  if (count > LoadLimit(false) || (container && !container->CheckGenerationMemoryQuota(count, RegisterKeyOf(*this))))
    return false;
  std::string file;
  if (!ReadWholeFile(path, file)) return false;
  if (const TSealCheck seal = TakeOffSeal(file); seal != TSealCheck::Sealed) return RefuseDataFile(path, seal);
  m_sLoadedFrom = path;
  m_aLoadedFileIdentity = DataFileIdentityOf(path);
  uint8_t* decoded = nullptr;
  size_t length = 0;
  if (!DecodeLZ4Container(reinterpret_cast<const uint8_t*>(file.data()), file.size(), decoded, length)) return false;
  FreeData();
  m_pData = decoded;
  m_nDataBytes = length;
  m_nValueWidth = 1;
  m_bTwoBitStore = 0;
  m_nStorageKind = GLOBAL_REGISTER_ARRAY;
  OfferPackedVersion(path, 0);
  return true;
}

bool TGlobalRegister::LoadPackedLZW(const std::string& path, bool bKeepOnDisk, bool bSkipQuota) {
  // The buffer checks the seal again on the file it opens: a file that
  // changed since is read through once more.
  if (const TSealCheck seal = CheckSealedFile(fs::path(path)); seal != TSealCheck::Sealed)
    return RefuseDataFile(path, seal);
  m_sLoadedFrom = path;
  m_aLoadedFileIdentity = DataFileIdentityOf(path);
  uint8_t header[PACKED_HEADER];
  {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    const size_t read = std::fread(header, 1, sizeof header, file);
    std::fclose(file);
    if (read != sizeof header) return false;
  }
  const uint64_t imageSize = ReadLE<uint64_t>(header);
  const bool plain = imageSize & PLAIN_DICTIONARY_BIT;
  const uint32_t blockEntries = ReadLE<uint32_t>(header + 16);
  const uint32_t flags = ReadLE<uint32_t>(header + 24);
  if (!ApplyCombinationFlag(flags & HEADER_COMBINATIONS)) return false;
  const bool twoBytes = (flags & HEADER_TWO_BYTES) && GetLetterCount() >= TWO_BYTE_MIN_LETTERS;
  CRandomAccessPackedBufferBase* buffer =
      blockEntries == 8192 ? (twoBytes ? NewSharedBuffer<unsigned short, 8192>(plain) : NewSharedBuffer<unsigned char, 8192>(plain))
                           : (twoBytes ? NewSharedBuffer<unsigned short, 16384>(plain) : NewSharedBuffer<unsigned char, 16384>(plain));
  const uint64_t quota = g_nPrecalculatedDataQuotaBytes.load();
  const bool onDisk = bKeepOnDisk || quota / 4 < (imageSize & ~PLAIN_DICTIONARY_BIT);
  TGlobalRegisterContainer* container = Container();
  if (!buffer->LoadFromFile(path, onDisk) ||
      (!bSkipQuota && container &&
       !container->CheckGenerationMemoryQuota(buffer->GetResidentMemorySize(), RegisterKeyOf(*this)))) {
    delete buffer;
    return false;
  }
  delete m_pPackedBuffer;
  m_pPackedBuffer = buffer;
  m_nValueWidth = twoBytes ? 2 : 1;
  m_bTwoBitStore = 0;
  m_nStorageKind = GLOBAL_REGISTER_PACKED;
  return true;
}

bool TGlobalRegister::LoadUnpackedFromPackedCopy(bool bHoldMode, bool bPreferDisk) {
  if (g_nUseDataPackedForRandomAccess.load() >= 2) return false;
  const std::string P2 = GetFileName(2, false, true), L2 = GetFileName(2, false, false), L0 = GetFileName(0, false, false);
  const bool loaded = (Exists(P2) && LoadPackedLZW(P2, bPreferDisk, false)) || (Exists(L2) && LoadPackedLZW(L2, bPreferDisk, bHoldMode));
  if (!loaded) return false;
  RandomAccessLZWBuffer::TUnpackedData unpacked = m_pPackedBuffer->UnpackAll();
  if (unpacked.data) {
    FreeData();
    m_pData = static_cast<uint8_t*>(unpacked.data);
    m_nDataBytes = unpacked.entries * m_nValueWidth;
    if (g_bAskIfSaveAfterDecompressAllToMem.load() &&
        CurrentHost().MessageBox(QuestionCaption(), "Save full decompressed data file " + L0 + "?",
                                 TMessageButtons::YesNo, TMessageAnswer::No) == TMessageAnswer::Yes) {
      std::FILE* out = OpenForWriting(L0);
      const TFileSeal seal = FileSealOf(m_pData, size_t(m_nDataBytes));
      bool saved = out && std::fwrite(m_pData, 1, m_nDataBytes, out) == m_nDataBytes &&
                   std::fwrite(seal.data(), 1, seal.size(), out) == seal.size();
      if (out && std::fclose(out) != 0) saved = false;
      if (out && !saved) std::remove(L0.c_str());
      CurrentHost().MessageBox(saved ? "Info" : InformationCaption(), saved ? "File saved." : "Error saving file " + L0,
                               TMessageButtons::Ok, TMessageAnswer::Ok);
    }
    delete m_pPackedBuffer;
    m_pPackedBuffer = nullptr;
    m_nStorageKind = GLOBAL_REGISTER_ARRAY;
    return true;
  }
  auto dropPacked = [&] {
    delete m_pPackedBuffer;
    m_pPackedBuffer = nullptr;
    m_nStorageKind = GLOBAL_REGISTER_ARRAY;
    return false;
  };
  if (!bHoldMode) return dropPacked();
  uint8_t answer = g_nUnpackFallbackAnswer.load();
  if (answer == 0) {
    const TMessageAnswer reply = CurrentHost().MessageBox(
        InformationCaption(),
        "Not enough memory to load all the data unpacked.\n\nLet program use some data from disk and decompress?",
        TMessageButtons::YesNo, TMessageAnswer::No);
    answer = reply == TMessageAnswer::Yes ? 1 : 2;
    g_nUnpackFallbackAnswer.store(answer);
  }
  return answer == 1 ? true : dropPacked();
}

// The generator's details file

FILE* TGlobalRegister::OpenDetailsFileForUpdate(const std::string& path, uint64_t size) {
  try {
    for (auto* indexes : {&m_vecPrimaryIndexes, &m_vecSecondaryIndexes}) indexes->reserve(WRITE_BUFFER_PAIRS);
    for (auto* values : {&m_vecPrimaryValues, &m_vecSecondaryValues}) values->reserve(WRITE_BUFFER_PAIRS);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  std::FILE* file = std::fopen(path.c_str(), "r+b");
  if (!file) {
    file = OpenForWriting(path, TCreation::New);
    if (!file) return nullptr;
    constexpr size_t CHUNK = 1 << 20;
    const std::vector<uint8_t> zeros(CHUNK, 0);
    for (uint64_t left = size; left > 0;) {
      const size_t bytes = size_t(std::min<uint64_t>(left, CHUNK));
      if (std::fwrite(zeros.data(), 1, bytes, file) != bytes) {
        std::fclose(file);
        std::remove(path.c_str());
        return nullptr;
      }
      left -= bytes;
    }
    std::rewind(file);
  }
  if (m_pDetailsFile) std::fclose(m_pDetailsFile);
  m_pDetailsFile = file;
  m_nDetailsPosition = 0;
  return file;
}

bool TGlobalRegister::FlushBitDataBuffer(const std::vector<uint64_t>& indexes, const std::vector<uint16_t>& values) {
  if (!m_pDetailsFile) return false;
  for (size_t i = 0; i < indexes.size(); ++i) {
    const uint64_t offset = indexes[i] << (m_nValueWidth - 1);
    if (fseeko(m_pDetailsFile, off_t(int64_t(offset) - int64_t(m_nDetailsPosition)), SEEK_CUR) != 0) return false;
    uint8_t bytes[2];
    WriteLE<uint16_t>(bytes, values[i]);
    const size_t written = std::fwrite(bytes, 1, m_nValueWidth, m_pDetailsFile);
    if (written == 0) return false;
    m_nDetailsPosition = offset + written;
  }
  return true;
}

bool SetBitData(TGlobalRegister& reg, uint64_t index, uint16_t value) {
  for (;;) {
    std::unique_lock registerLock(reg.m_csRegister);
    if (reg.m_vecPrimaryIndexes.size() < WRITE_BUFFER_PAIRS) {
      reg.m_vecPrimaryIndexes.push_back(index);
      reg.m_vecPrimaryValues.push_back(value);
      return true;
    }
    // Swap the full batch out; others buffer on while it is written.
    std::lock_guard flush(reg.m_csFlush);
    reg.m_vecSecondaryIndexes.swap(reg.m_vecPrimaryIndexes);
    reg.m_vecSecondaryValues.swap(reg.m_vecPrimaryValues);
    reg.m_vecPrimaryIndexes.clear();
    reg.m_vecPrimaryValues.clear();
    registerLock.unlock();
    if (!reg.FlushBitDataBuffer(reg.m_vecSecondaryIndexes, reg.m_vecSecondaryValues)) return false;
  }
}

bool FlushDetailsFile(TGlobalRegister& reg) {
  std::lock_guard flush(reg.m_csFlush);
  if (!reg.FlushBitDataBuffer(reg.m_vecPrimaryIndexes, reg.m_vecPrimaryValues)) return false;
  reg.m_vecPrimaryIndexes.clear();
  reg.m_vecPrimaryValues.clear();
  return reg.m_pDetailsFile && std::fflush(reg.m_pDetailsFile) == 0;
}

bool WidenDetailsFile(TGlobalRegister& reg, const std::string& details, uint16_t header) {
  if (!FlushDetailsFile(reg)) return false;
  std::fclose(reg.m_pDetailsFile);
  reg.m_pDetailsFile = nullptr;
  const bool widened = ReplaceFileViaCopy(details, details + ".BAK");
  reg.m_pDetailsFile = std::fopen(details.c_str(), "r+b");
  reg.m_nDetailsPosition = 0;
  if (!widened || !reg.m_pDetailsFile) return false;
  reg.m_nValueWidth = 2;
  return SetBitData(reg, 0, header) && FlushDetailsFile(reg);
}

bool TGlobalRegister::WriteUnpackedFile(const std::string& path) const {
  const uint64_t count = std::min(GetPositionCount(), m_nDataBytes);
  if (!m_pData) return false;
  const std::string name = path + ".unpacked";
  std::FILE* file = OpenForWriting(name);
  if (!file) return false;
  const bool written = std::fwrite(m_pData, 1, size_t(count), file) == count;
  if (std::fclose(file) != 0 || !written) {
    std::remove(name.c_str());
    return false;
  }
  return true;
}
