// The precalculated data files of a register: their folders and names, and
// the loader that tries them in turn (LZ4 copy, value file, packed copy),
// chooses between memory and disk access and refuses damaged files without
// installing anything partial. Every data file carries the seal of the
// program's data files (codecs/file_seal.h); a file whose seal fails, or
// that has none, is refused and named to the user. Before its seal is read
// a file must have a size its type's data can have: a value file one of
// the layouts of its first byte, an LZ4 or packed copy the length its
// header gives, for the type's count of values. A refused file stays
// refused for the process while it is unchanged (load_check.h); what is no
// regular file at a data file's name is passed over, and named once.

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <new>
#include <string>

#include "app/file_utils.h"
#include "app/host.h"
#include "app/settings.h"
#include "codecs/file_seal.h"
#include "codecs/lz4_codec.h"
#include "codecs/random_access_lzw_buffer.h"
#include "platform/files.h"
#include "platform/system.h"
#include "registers/global/global_register.h"
#include "registers/global/indexes/position_index.h"
#include "registers/global/indexes/position_types.h"
#include "registers/global/load_check.h"

namespace {

namespace fs = std::filesystem;
using RandomAccessLZWBuffer::CRandomAccessLZWBuffer;

constexpr const char* KIND_EXTENSIONS[] = {"", ".lz4", ".packed.lzw", ".packed.lz4"};
constexpr uint32_t PACKED_HEADER = 32;
constexpr int TWO_BYTE_MIN_LETTERS = 4;
constexpr size_t WRITE_BUFFER_PAIRS = 0x4000;

// The LZ4 copies are read whole: larger ones are passed over.
constexpr uint64_t WHOLE_LZ4_LIMIT = uint64_t{256} << 20;

const char* const GENERATE_AGAIN = "\n\nGenerate the data of this position type again.";

const char* const NOT_REGULAR = "this is not a regular file (it is a folder, a pipe or a device)";

void TellNotUsed(const std::string& path, const TDataFileIdentity& identity, const std::string& why) {
  TellDataFileNotUsed(path, identity, path + ": " + why + "; it was not used.");
}

// Whether a data file stands at the name. Anything else there (a folder, a
// pipe, a device) is passed over unopened, and the user hears so once.
bool Exists(const std::string& name) {
  struct stat status;
  if (name.empty() || ::stat(name.c_str(), &status) != 0) return false;
  if (S_ISREG(status.st_mode)) return true;
  TellNotUsed(name, DataFileIdentityOf(status), NOT_REGULAR);
  return false;
}

// A data file opened for a load, with its status taken from the open file.
// Not usable when it cannot be opened (the user hears why, once) or, with
// bHeedRefusals, when it was refused before and has not changed since.
class TDataFile {
 public:
  TDataFile(const std::string& path, bool bHeedRefusals)
      : m_Opened(OpenRegularFile(path, {.m_nMaxBytes = UINT64_MAX})) {
    if (!m_Opened.File()) {
      // Opened with no bound and through links: only these two are left.
      if (m_Opened.Result() != TFileRead::Missing)
        TellNotUsed(path, DataFileIdentityOf(path),
                    m_Opened.Result() == TFileRead::NotRegular ? NOT_REGULAR : "the file cannot be read");
      return;
    }
    struct stat status;
    if (fstat(fileno(m_Opened.File()), &status) != 0) return;
    m_nBytes = uint64_t(status.st_size);
    m_Identity = DataFileIdentityOf(status);
    m_bUsable = !bHeedRefusals || !WasDataFileRefused(path, m_Identity);
  }

  bool Usable() const { return m_bUsable; }
  std::FILE* File() const { return m_Opened.File(); }
  std::FILE* Release() { return m_Opened.Release(); }
  uint64_t Bytes() const { return m_nBytes; }
  const TDataFileIdentity& Identity() const { return m_Identity; }
  // The first bytes of the file, without moving its stream.
  bool ReadHead(uint8_t* out, size_t length) const {
    return m_nBytes >= length && pread(fileno(File()), out, length, 0) == ssize_t(length);
  }

 private:
  TOpenedFile m_Opened;
  uint64_t m_nBytes = 0;
  TDataFileIdentity m_Identity{};
  bool m_bUsable = false;
};

// Refuses the file for the reason given (a text after its path).
bool RefuseForContent(const std::string& path, const TDataFile& file, const std::string& why) {
  return RefuseDataFile(path, file.Identity(), path + ": " + why + "; it was not used." + GENERATE_AGAIN);
}

// The size of a data file against the size its data must have.
std::string SizeFaultText(uint64_t bytes, uint64_t expected) {
  if (bytes == 0) return "the file is empty";
  return std::string(bytes < expected ? "the file is cut short" : "the file is longer than the data of this type") +
         ": it holds " + std::to_string(bytes) + " bytes, the data take " + std::to_string(expected);
}

// A file too short for the header of its kind.
std::string NoHeaderText(uint64_t bytes, const char* kind) {
  if (bytes == 0) return "the file is empty";
  return "the file is cut short: it holds " + std::to_string(bytes) + " bytes, too few for " + kind;
}

uint64_t Distance(uint64_t a, uint64_t b) { return a < b ? b - a : a - b; }

// The memory a load may take: half the physical memory, three quarters while held.
uint64_t LoadLimit(bool bHoldMode) {
  const uint64_t total = GetTotalPhysicalMemory();
  return std::min<uint64_t>(bHoldMode ? total / 4 * 3 : total / 2, uint64_t(std::numeric_limits<int64_t>::max()));
}

// A data file whose seal does not hold is refused: none of its values
// reaches a search. The user hears of each such file once a run, however
// often the searches come upon its type.
bool RefuseForSeal(const std::string& path, const TDataFile& file, TSealCheck check) {
  return RefuseDataFile(path, file.Identity(), SealRefusalText(path, check) + GENERATE_AGAIN);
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
  const std::string L[4] = {GetFileName(0, /*bDetails=*/false, /*bPrecalcPath=*/false),
                            GetFileName(1, /*bDetails=*/false, /*bPrecalcPath=*/false),
                            GetFileName(2, /*bDetails=*/false, /*bPrecalcPath=*/false),
                            GetFileName(3, /*bDetails=*/false, /*bPrecalcPath=*/false)};
  const std::string P[4] = {GetFileName(0, /*bDetails=*/false, /*bPrecalcPath=*/true),
                            GetFileName(1, /*bDetails=*/false, /*bPrecalcPath=*/true),
                            GetFileName(2, /*bDetails=*/false, /*bPrecalcPath=*/true),
                            GetFileName(3, /*bDetails=*/false, /*bPrecalcPath=*/true)};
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
    if (std::string path = valueFile(); !path.empty()) return LoadValueFile(path, {.bHoldMode = bHoldMode, .bPreferDisk = preferDisk});
  }
  const uint8_t usePacked = g_nUseDataPackedForRandomAccess.load();
  if (usePacked > 1) {
    if (Exists(P[2])) return LoadPackedLZW(P[2], preferDisk, false);
    if (Exists(L[2])) return LoadPackedLZW(L[2], preferDisk, false);
    if (usePacked > 2 && (Exists(P[3]) || Exists(L[3]))) return false;
  }
  if (preferDisk) {
    if (tryLZ4()) return true;
    if (std::string path = valueFile(); !path.empty()) return LoadValueFile(path, {.bHoldMode = bHoldMode, .bPreferDisk = preferDisk});
    if (!bHoldMode || m_bTwoBitStore) return false;
  }
  return LoadUnpackedFromPackedCopy({.bHoldMode = bHoldMode, .bPreferDisk = preferDisk});
}

bool TGlobalRegister::IsHeldForGeneration() {
  TGlobalRegisterContainer* container = Container();
  return container && container->IsHeldType(m_Type);
}

bool TGlobalRegister::HeedsRefusals() { return g_nRawRegisterLoads.load() == 0 && !IsHeldForGeneration(); }

std::string TGlobalRegister::ValueFileSizeFault(uint64_t bytes, bool bBitFile) {
  const bool wide = GetLetterCount() >= TWO_BYTE_MIN_LETTERS && !IsCustom();
  uint64_t nearest = 0;
  bool bitFile = false;
  for (const bool combinations : {false, true}) {
    if (wide ? !ApplyCombinationFlag(combinations) : combinations) continue;
    const uint64_t count = GetPositionCount();
    for (const uint64_t width : {1, 2}) {
      if (width == 2 && !wide) continue;
      const uint64_t values = count * width;
      if (bytes == values + FILE_SEAL_BYTES || bytes == values) return {};
      if (nearest == 0 || Distance(values + FILE_SEAL_BYTES, bytes) < Distance(nearest, bytes))
        nearest = values + FILE_SEAL_BYTES;
    }
    if (bytes == count / 4 + FILE_SEAL_BYTES || bytes == count / 4) {
      if (bBitFile) return {};
      bitFile = true;
    }
  }
  if (bitFile)
    return "the file is the generator's unfinished form of the data, two bits a position (the generation of this "
           "type has not finished)";
  return SizeFaultText(bytes, nearest);
}

bool TGlobalRegister::LoadValueFile(const std::string& path, TLoadMode mode) {
  TGlobalRegisterContainer* container = Container();
  const TRegisterKey key = RegisterKeyOf(*this);
  // One opening for everything: the size and the seal are checked on the
  // very file whose values are then read, into memory or from disk. The
  // size comes first: no byte of a file is read that cannot hold the
  // type's data.
  TDataFile opened(path, HeedsRefusals());
  std::FILE* file = opened.File();
  if (!opened.Usable()) return false;
  // The generator's two bits a position are its work on the type it holds;
  // a solve reads only finished data.
  const bool bitFileAllowed = IsHeldForGeneration();
  const uint64_t bytes = opened.Bytes();
  if (const std::string fault = ValueFileSizeFault(bytes, bitFileAllowed); !fault.empty())
    return RefuseForContent(path, opened, fault);
  uint8_t header = 0;
  if (!opened.ReadHead(&header, 1)) return false;
  const bool wideType = GetLetterCount() >= TWO_BYTE_MIN_LETTERS;
  if (wideType && !IsCustom() && !ApplyCombinationFlag(header & HEADER_COMBINATIONS)) return false;
  m_nValueWidth = !IsCustom() && wideType && (header & HEADER_TWO_BYTES) ? 2 : 1;
  const uint64_t count = GetPositionCount();
  const bool bitFile = bitFileAllowed && (bytes == count / 4 + FILE_SEAL_BYTES || bytes == count / 4);
  const uint64_t layout = bitFile ? count / 4 : count * m_nValueWidth;
  if (bytes != layout + FILE_SEAL_BYTES && bytes != layout)
    return RefuseForContent(path, opened,
                            "the file's size does not fit the layout its first byte announces: it holds " +
                                std::to_string(bytes) + " bytes, that layout takes " +
                                std::to_string(layout + FILE_SEAL_BYTES));
  if (const TSealCheck seal = CheckSealedFile(file); seal != TSealCheck::Sealed) return RefuseForSeal(path, opened, seal);
  m_sLoadedFrom = path;
  m_aLoadedFileIdentity = opened.Identity();
  const int64_t size = int64_t(layout);  // the values, without the seal
  if (bitFile) {
    // The generator's bit file; its values are in the ".details" file.
    if (m_pDetailsFile) std::fclose(m_pDetailsFile);
    m_pDetailsFile = std::fopen(GetFileName(0, /*bDetails=*/true, /*bPrecalcPath=*/false).c_str(), "r+b");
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
  }

  const uint64_t quota = g_nPrecalculatedDataQuotaBytes.load();
  const bool tryFull = uint64_t(size) < quota / 4 || size == 0 || m_bTwoBitStore || mode.bHoldMode;
  if (tryFull) {
    const int first = size > 0 ? std::fgetc(file) : EOF;
    if (first == EOF && size > 0) return false;
    if (m_bHasPawns && ((first != EOF && (first & HEADER_PAWNS_ON_48)) || m_bTwoBitStore)) m_bPawnsOn48Squares = 1;
    FreeData();
    const bool fits = m_bTwoBitStore || (uint64_t(size) <= LoadLimit(mode.bHoldMode) && !mode.bPreferDisk &&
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
      if (!m_bTwoBitStore && !mode.bHoldMode && size > 1 &&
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
  TDataFile opened(path, HeedsRefusals());
  if (!opened.Usable()) return false;
  // The container's header says how much it holds: only the type's one
  // byte a position is decoded, from a file no longer than its container.
  uint8_t head[LZ4_LIST_HEADER] = {};
  const uint64_t bytes = opened.Bytes();
  if (bytes < FILE_SEAL_BYTES + LZ4_BLOCK_HEADER)
    return RefuseForContent(path, opened, NoHeaderText(bytes, "an LZ4 container"));
  TLZ4ContainerHeader announced;
  if (!opened.ReadHead(head, size_t(std::min<uint64_t>(bytes, sizeof head))) ||
      !ReadLZ4ContainerHeader(head, size_t(std::min<uint64_t>(bytes, sizeof head)), announced))
    return RefuseForContent(path, opened, "the file is no LZ4 container of the program");
  if (announced.m_nLength != count)
    return RefuseForContent(path, opened,
                            "the file's container announces " + std::to_string(announced.m_nLength) +
                                " bytes of data, the data of this type take " + std::to_string(count));
  const uint64_t length = announced.m_nContainerLength;
  if (length < LZ4_BLOCK_HEADER) return RefuseForContent(path, opened, "the file's container was never finished");
  if (length > LZ4ContainerLengthBound(count, announced.m_nBlocks))
    return RefuseForContent(path, opened, "the file's container announces more bytes than any container of these data");
  if (bytes != length + FILE_SEAL_BYTES && bytes != length)
    return RefuseForContent(path, opened, SizeFaultText(bytes, length + FILE_SEAL_BYTES));
  if (bytes > WHOLE_LZ4_LIMIT) return false;
  std::string file(size_t(bytes), '\0');
  if (std::fread(file.data(), 1, file.size(), opened.File()) != file.size()) return false;
  if (const TSealCheck seal = TakeOffSeal(file); seal != TSealCheck::Sealed) return RefuseForSeal(path, opened, seal);
  m_sLoadedFrom = path;
  m_aLoadedFileIdentity = opened.Identity();
  uint8_t* decoded = nullptr;
  size_t decodedLength = 0;
  if (!DecodeLZ4Container(reinterpret_cast<const uint8_t*>(file.data()), file.size(), decoded, decodedLength))
    return false;
  FreeData();
  m_pData = decoded;
  m_nDataBytes = decodedLength;
  m_nValueWidth = 1;
  m_bTwoBitStore = 0;
  m_nStorageKind = GLOBAL_REGISTER_ARRAY;
  OfferPackedVersion(path, 0);
  return true;
}

bool TGlobalRegister::LoadPackedLZW(const std::string& path, bool bKeepOnDisk, bool bSkipQuota) {
  TDataFile opened(path, HeedsRefusals());
  if (!opened.Usable()) return false;
  // The header says how many values the image holds and how long it is:
  // both must fit the type before the seal is read through.
  uint8_t header[PACKED_HEADER];
  const uint64_t bytes = opened.Bytes();
  if (!opened.ReadHead(header, sizeof header)) return RefuseForContent(path, opened, NoHeaderText(bytes, "a packed copy"));
  const RandomAccessLZWBuffer::TPackedLZWHeader announced = RandomAccessLZWBuffer::ReadPackedLZWHeader(header);
  if (!ApplyCombinationFlag(announced.m_nFlags & HEADER_COMBINATIONS)) return false;
  const uint64_t count = GetPositionCount();
  const uint32_t blockEntries = announced.m_nBlockEntries == 8192 ? 8192 : 16384;
  if (announced.m_nEntries != count)
    return RefuseForContent(path, opened,
                            "the file holds the values of " + std::to_string(announced.m_nEntries) +
                                " positions, this type has " + std::to_string(count));
  const uint64_t image = announced.m_nImageSize;
  if (image > RandomAccessLZWBuffer::LargestPackedLZWImage(count, blockEntries))
    return RefuseForContent(path, opened, "the file's header announces a packed image larger than any of these data");
  if (bytes != image + FILE_SEAL_BYTES && bytes != image)
    return RefuseForContent(path, opened, SizeFaultText(bytes, image + FILE_SEAL_BYTES));
  // The buffer checks the seal again on the file it opens: a file that
  // changed since is read through once more.
  if (const TSealCheck seal = CheckSealedFile(opened.File()); seal != TSealCheck::Sealed)
    return RefuseForSeal(path, opened, seal);
  m_sLoadedFrom = path;
  m_aLoadedFileIdentity = opened.Identity();
  const bool plain = announced.m_bPlainDictionary;
  const bool twoBytes = (announced.m_nFlags & HEADER_TWO_BYTES) && GetLetterCount() >= TWO_BYTE_MIN_LETTERS;
  CRandomAccessPackedBufferBase* buffer =
      blockEntries == 8192 ? (twoBytes ? NewSharedBuffer<unsigned short, 8192>(plain) : NewSharedBuffer<unsigned char, 8192>(plain))
                           : (twoBytes ? NewSharedBuffer<unsigned short, 16384>(plain) : NewSharedBuffer<unsigned char, 16384>(plain));
  const uint64_t quota = g_nPrecalculatedDataQuotaBytes.load();
  const bool onDisk = bKeepOnDisk || quota / 4 < image;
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

bool TGlobalRegister::LoadUnpackedFromPackedCopy(TLoadMode mode) {
  if (g_nUseDataPackedForRandomAccess.load() >= 2) return false;
  const std::string P2 = GetFileName(2, /*bDetails=*/false, /*bPrecalcPath=*/true),
                    L2 = GetFileName(2, /*bDetails=*/false, /*bPrecalcPath=*/false),
                    L0 = GetFileName(0, /*bDetails=*/false, /*bPrecalcPath=*/false);
  const bool loaded = (Exists(P2) && LoadPackedLZW(P2, mode.bPreferDisk, false)) || (Exists(L2) && LoadPackedLZW(L2, mode.bPreferDisk, mode.bHoldMode));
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
  if (!mode.bHoldMode) return dropPacked();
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
