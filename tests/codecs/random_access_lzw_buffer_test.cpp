/*
 * Tests a packed array cut into blocks of a fixed entry count, where reading one entry decodes its
 * block from the start. Values are packed, saved as a sealed image and loaded again, either into
 * memory or left on disk, and reads must agree on both paths. The image is a 32-byte header, a
 * table of 8-byte block offsets and then the block streams. Other tests cover mismatched
 * configurations, links and pipes, damaged images and parallel readers. Structural faults are
 * refused on load, while a bad stream inside a block is noticed when that block is decoded.
 */
#include "codecs/random_access_lzw_buffer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>
#include <vector>

#include "app/host.h"
#include "codecs/file_seal.h"
#include "codecs/lz4_codec.h"
#include "support/hostile_files.h"

namespace RandomAccessLZWBuffer {
namespace {

namespace fs = std::filesystem;

using SharedBytes8k = CRandomAccessLZWBuffer<unsigned char, 8192, 0, 8, 1, 0>;
using SharedWords8k = CRandomAccessLZWBuffer<unsigned short, 8192, 0, 8, 1, 0>;
using SharedBytes16k = CRandomAccessLZWBuffer<unsigned char, 16384, 0, 8, 1, 0>;
using SharedWords16k = CRandomAccessLZWBuffer<unsigned short, 16384, 0, 8, 1, 0>;
using PackerBytes = CRandomAccessLZWBuffer<unsigned char, 16384, 0, 1, 0, 0>;
using PackerWords = CRandomAccessLZWBuffer<unsigned short, 16384, 0, 1, 0, 0>;

// Register-like values: mostly small mate lengths with runs of the unknown
// marker (1023 for a plain two-byte dictionary, which has no 0xFFFF).
template <typename T>
std::vector<T> Values(size_t count, bool plain, uint32_t seed = 5) {
  std::mt19937 rng(seed);
  // The outer cast matters: ~ works on the promoted int and gives -1, which the cast turns into
  // 255 or 65535.
  const T unknown = sizeof(T) == 2 && plain ? 1023 : T(~T(0));
  std::vector<T> values(count);
  for (size_t i = 0; i < count;) {
    const size_t run = 1 + rng() % 40;
    const T value = rng() % 3 == 0 ? unknown : T(rng() % 12);
    for (size_t j = 0; j < run && i < count; ++j, ++i) values[i] = value;
  }
  return values;
}

// The folder name comes from the process id, so two objects alive at once in a process would share
// a folder, and the first one destroyed would delete it for both. Tests declare it ahead of their
// disk-backed buffers, so the folder is removed after those are gone.
class TempDir {
 public:
  TempDir() : m_path(fs::temp_directory_path() / ("corvanel_lzw_" + std::to_string(::getpid()))) {
    fs::create_directories(m_path);
  }
  ~TempDir() { fs::remove_all(m_path); }
  fs::path operator/(const std::string& name) const { return m_path / name; }

 private:
  fs::path m_path;
};

// Takes the place of the current host during its lifetime and puts the previous one back at the
// end, so two of them must be nested. A message box is recorded and answered at once with the
// answer passed in, so nothing waits for a user.
class TRecordingHost : public TEngineHost {
 public:
  TRecordingHost() : m_previous(SetCurrentHost(this)) {}
  ~TRecordingHost() override { SetCurrentHost(m_previous); }
  TMessageAnswer MessageBox(const std::string& caption, const std::string& text, TMessageButtons,
                            TMessageAnswer answer) override {
    shown.push_back(caption + ": " + text);
    return answer;
  }
  std::vector<std::string> shown;

 private:
  // Being declared after shown, this is initialized last, so the list already exists when
  // SetCurrentHost makes the object reachable.
  TEngineHost* m_previous;
};

// Buffers constructible from a bool get the dictionary choice; for the others the argument is
// dropped, so callers must not expect an extended dictionary from them.
template <typename TBuffer>
TBuffer Make(bool plain) {
  if constexpr (requires { TBuffer(plain); })
    return TBuffer(plain);
  else
    return TBuffer();
}

template <typename TBuffer>
class PackedBufferTest : public testing::Test {};

using BufferTypes = testing::Types<SharedBytes8k, SharedWords8k, SharedBytes16k, SharedWords16k,
                                   PackerBytes, PackerWords>;
TYPED_TEST_SUITE(PackedBufferTest, BufferTypes);

TYPED_TEST(PackedBufferTest, EveryEntryReadsBackInMemoryAndFromDisk) {
  const bool plains[] = {true, false};
  for (bool plain : plains) {
    TypeParam buffer = Make<TypeParam>(plain);
    using T = typename TypeParam::TValue;
    const uint32_t n = buffer.GetBlockLength();
    // These are a single entry, one exactly full block, a second block of one entry, and a third
    // block 100 short of full. Packing again into the same buffer replaces its contents.
    for (uint64_t count : {uint64_t(1), uint64_t(n), uint64_t(n + 1), uint64_t(3 * n - 100)}) {
      const auto values = Values<T>(count, plain, uint32_t(count));
      ASSERT_TRUE(buffer.Pack(count, values.data(), true, 0, 0));
      // Every read decodes its block from the start: sample, but take in
      // both ends of every block.
      for (uint64_t i = 0; i < count; ++i) {
        if (i % 7 == 0 || i % n < 2 || i % n == n - 1 || i == count - 1) {
          ASSERT_EQ(buffer.GetValue(i, false), values[i]) << count << " " << i;
        }
      }
      const TUnpackedData all = buffer.UnpackAll();
      ASSERT_EQ(all.entries, count);
      EXPECT_EQ(std::memcmp(all.data, values.data(), count * sizeof(T)), 0);
      std::free(all.data);

      TempDir dir;
      ASSERT_TRUE(buffer.SaveToFile(dir / "t.packed.lzw", true, 4));
      for (bool onDisk : {false, true}) {
        TypeParam loaded = Make<TypeParam>(plain);
        ASSERT_TRUE(loaded.LoadFromFile(dir / "t.packed.lzw", onDisk));
        EXPECT_EQ(loaded.IsDiskBacked(), onDisk);
        std::mt19937 rng(1);
        for (int k = 0; k < 2000; ++k) {
          const uint64_t i = rng() % count;
          ASSERT_EQ(loaded.GetValue(i, k % 2), values[i]);
        }
        EXPECT_EQ(loaded.GetValue(count - 1, false), values[count - 1]);
      }
    }
    // The list of choices starts with true, so types without the bool constructor are tested once,
    // as plain, before the loop ends.
    if (!requires { TypeParam(plain); }) break;  // packers have the plain dictionary only
  }
}

TEST(PackedBuffer, GetValueOutsideTheEntriesThrows) {
  PackerBytes buffer;
  const auto values = Values<unsigned char>(100, true);
  ASSERT_TRUE(buffer.Pack(100, values.data(), false, 0, 0));
  EXPECT_THROW(buffer.GetValue(100, false), std::out_of_range);
  // Update throws a std::string, not an exception class, so the text is caught and compared by
  // hand; reaching ADD_FAILURE means nothing was thrown.
  try {
    buffer.Update(0, 1);
    ADD_FAILURE();
  } catch (const std::string& text) {
    EXPECT_EQ(text, "Call to Update for non-update'able instance of CRandomAccessLZWBuffer.");
  }
}

TEST(PackedBuffer, ImageLayoutAndSizes) {
  SharedBytes8k buffer(true);
  const auto values = Values<unsigned char>(8193, true);
  ASSERT_TRUE(buffer.Pack(8193, values.data(), false, 10000, 5));
  TempDir dir;
  buffer.SetUserValue(77);
  EXPECT_EQ(buffer.GetUserValue(), 77u);
  ASSERT_TRUE(buffer.SaveToFile(dir / "a", false, 6));
  std::ifstream in(dir / "a", std::ios::binary);
  std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), {});
  // Each block takes at least the minimum room, then 5 extra bytes; the
  // file's seal after the image.
  const uint64_t size = 32 + 16 + 10000 + 10000 + 5;
  // 8193 entries make two blocks, the second with one entry. The sum is 32 for the header, 16 for
  // two offsets and 20005 for the blocks: 20053 bytes before the seal.
  ASSERT_EQ(file.size(), size + FILE_SEAL_BYTES);
  EXPECT_EQ(CheckSealedBytes(file.data(), file.size()), TSealCheck::Sealed);
  // The size shares its word with bit 63, which is set for this plain dictionary.
  EXPECT_EQ(ReadLE<uint64_t>(&file[0]), size | uint64_t(1) << 63);
  EXPECT_EQ(ReadLE<uint64_t>(&file[8]), 8193u);
  EXPECT_EQ(ReadLE<uint32_t>(&file[16]), 8192u);
  EXPECT_EQ(ReadLE<uint32_t>(&file[20]), 77u);
  EXPECT_EQ(ReadLE<uint32_t>(&file[24]), 6u);
  EXPECT_EQ(ReadLE<uint64_t>(&file[32]), 48u);
  EXPECT_EQ(ReadLE<uint64_t>(&file[40]), 10048u);
  EXPECT_EQ(buffer.GetMemorySize(), size + 8);
  SharedBytes8k disk(true);
  ASSERT_TRUE(disk.LoadFromFile(dir / "a", true));
  // The disk-backed buffer counts 2 * 8 + 40 = 56 bytes as resident, while its memory size is
  // still the full 20053 + 8.
  EXPECT_EQ(disk.GetResidentMemorySize(), 2 * 8 + 40u);
  EXPECT_EQ(disk.GetMemorySize(), size + 8);
  EXPECT_EQ(disk.GetValueBits(), 8u);
  EXPECT_EQ(SharedWords8k(true).GetValueBits(), 16u);
  // A disk-backed buffer saves the whole image again.
  ASSERT_TRUE(disk.SaveToFile(dir / "b", false, 6));
  std::ifstream again(dir / "b", std::ios::binary);
  // Comparing whole files covers the user value and the seal as well, so nothing may be lost by
  // going through a disk-backed buffer.
  EXPECT_EQ(std::vector<uint8_t>((std::istreambuf_iterator<char>(again)), {}), file);
}

TEST(PackedBuffer, LoadChecksBlockLengthAndDictionary) {
  TempDir dir;
  PackerBytes packer;
  const auto values = Values<unsigned char>(20000, true);
  ASSERT_TRUE(packer.Pack(20000, values.data(), true, 0, 0));
  ASSERT_TRUE(packer.SaveToFile(dir / "p", false, 0));
  SharedBytes8k wrongLength(true);
  EXPECT_FALSE(wrongLength.LoadFromFile(dir / "p", false));
  SharedBytes16k wrongDictionary(false);
  EXPECT_FALSE(wrongDictionary.LoadFromFile(dir / "p", false));
  SharedBytes16k right(true);
  // Element type, block length and dictionary kind agree, and that suffices: other template
  // arguments differ between the packer and this reader.
  EXPECT_TRUE(right.LoadFromFile(dir / "p", false));
  EXPECT_FALSE(right.LoadFromFile(dir / "missing", false));
}

TEST(PackedBuffer, PackFileToFileWritesAPlainDictionaryFile) {
  TempDir dir;
  const auto values = Values<unsigned short>(50000, true);
  {
    std::ofstream raw(dir / "raw", std::ios::binary);
    raw.write(reinterpret_cast<const char*>(values.data()), std::streamsize(values.size() * 2));
  }
  std::FILE* input = std::fopen((dir / "raw").c_str(), "rb");
  PackerWords packer;
  ASSERT_TRUE(packer.PackFileToFile(dir / "w.packed.lzw", input, values.size(), 4));
  std::fclose(input);
  std::ifstream in(dir / "w.packed.lzw", std::ios::binary);
  std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(ReadLE<uint64_t>(&file[0]), (file.size() - FILE_SEAL_BYTES) | uint64_t(1) << 63);
  EXPECT_EQ(ReadLE<uint16_t>(&file[24]), 4);
  EXPECT_EQ(CheckSealedBytes(file.data(), file.size()), TSealCheck::Sealed);
  SharedWords16k loaded(true);
  ASSERT_TRUE(loaded.LoadFromFile(dir / "w.packed.lzw", true));
  for (uint64_t i = 0; i < values.size(); i += 7) ASSERT_EQ(loaded.GetValue(i, false), values[i]);
  // A short input file fails.
  input = std::fopen((dir / "raw").c_str(), "rb");
  // The file was opened again so that reading starts at its first byte; it holds one value fewer
  // than announced.
  EXPECT_FALSE(packer.PackFileToFile(dir / "x", input, values.size() + 1, 4));
  std::fclose(input);
}

// Data files are written only to regular files of their own: a link planted
// at the name is not followed, and a pipe there fails at once. Reading takes
// a link to a regular file (data may lie elsewhere) but nothing else.
TEST(PackedBuffer, FilesGoOnlyToAndComeOnlyFromRegularFiles) {
  THangGuard guard(60);
  TempDir dir;
  std::ofstream(dir / "victim") << "precious";
  PackerBytes packer;
  const auto values = Values<unsigned char>(20000, true);
  ASSERT_TRUE(packer.Pack(20000, values.data(), true, 0, 0));
  ASSERT_TRUE(packer.SaveToFile(dir / "good", false, 0));
  PlantHostileFile(dir / "link", THostileFile::Link, 0, dir / "victim");
  // Opening a pipe with nobody at the other end normally blocks, so an ordinary open would hang
  // here rather than fail.
  PlantHostileFile(dir / "pipe", THostileFile::Pipe);
  for (const char* name : {"link", "pipe"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(packer.SaveToFile(dir / name, false, 0));
    std::FILE* input = std::fopen((dir / "good").c_str(), "rb");
    EXPECT_FALSE(packer.PackFileToFile(dir / name, input, 100, 0));
    std::fclose(input);
    SharedBytes16k loaded(true);
    EXPECT_FALSE(loaded.LoadFromFile(dir / name, false));
  }
  std::ifstream victim(dir / "victim");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(victim), {}), "precious");
  PlantHostileFile(dir / "link", THostileFile::Link, 0, dir / "good");
  SharedBytes16k loaded(true);
  EXPECT_TRUE(loaded.LoadFromFile(dir / "link", true));
}

TEST(PackedBuffer, CollectIndexesOfMaxValue) {
  SharedBytes8k buffer(true);
  const std::vector<unsigned char> values = {9, 3, 5, 255, 5, 5};  // index 0 never counts
  ASSERT_TRUE(buffer.Pack(values.size(), values.data(), false, 0, 0));
  std::set<uint64_t> indexes;
  // The 9 at index 0 and the marker 255 are passed over, so 5 is the maximum. It stands at 2, 4
  // and 5, and the limit of 2 keeps the first two indexes.
  EXPECT_EQ(buffer.CollectIndexesOfMaxValue(indexes, 2), 5);
  EXPECT_EQ(indexes, (std::set<uint64_t>{2, 4}));
  const std::vector<unsigned char> unknown = {1, 255, 255};
  ASSERT_TRUE(buffer.Pack(unknown.size(), unknown.data(), false, 0, 0));
  // With nothing but markers after index 0 there is no maximum to report, and 0 is returned.
  EXPECT_EQ(buffer.CollectIndexesOfMaxValue(indexes, 2), 0);
}

TEST(PackedBuffer, DamagedFilesAreRefusedOrReported) {
  TempDir dir;
  SharedBytes8k buffer(true);
  const auto values = Values<unsigned char>(20000, true);
  ASSERT_TRUE(buffer.Pack(values.size(), values.data(), true, 0, 0));
  ASSERT_TRUE(buffer.SaveToFile(dir / "good", false, 0));
  std::ifstream in(dir / "good", std::ios::binary);
  std::vector<uint8_t> good((std::istreambuf_iterator<char>(in)), {});
  ASSERT_EQ(CheckSealedBytes(good.data(), good.size()), TSealCheck::Sealed);
  good.resize(good.size() - FILE_SEAL_BYTES);
  // The image changed and sealed anew: what the buffer's own checks meet.
  auto write = [&](const std::string& name, auto change) {
    std::vector<uint8_t> bytes = good;
    change(bytes);
    const TFileSeal seal = FileSealOf(bytes.data(), bytes.size());
    bytes.insert(bytes.end(), seal.begin(), seal.end());
    // The temporary stream closes at the end of this statement, so the file is complete when its
    // path is returned.
    std::ofstream(dir / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return dir / name;
  };
  // Without a seal, or with one the image no longer fits, nothing is read.
  std::ofstream(dir / "unsealed", std::ios::binary)
      .write(reinterpret_cast<const char*>(good.data()), std::streamsize(good.size()));
  EXPECT_FALSE(SharedBytes8k(true).LoadFromFile(dir / "unsealed", false));
  SharedBytes8k loaded(true);
  // Offsets out of order or beyond the image, a size beyond the file, a cut file.
  EXPECT_FALSE(loaded.LoadFromFile(write("o", [](auto& b) { WriteLE<uint64_t>(&b[40], 9); }), false));
  // With 20000 entries there are three blocks, whose offsets lie at 32, 40 and 48. The case above
  // sets the second below the first; this one sets the third beyond the image.
  EXPECT_FALSE(loaded.LoadFromFile(write("e", [](auto& b) { WriteLE<uint64_t>(&b[48], 1u << 30); }), true));
  EXPECT_FALSE(loaded.LoadFromFile(write("s", [](auto& b) { b[7] |= 0x01; }), true));
  EXPECT_FALSE(loaded.LoadFromFile(write("c", [](auto& b) { b.resize(b.size() - 1); }), false));
  EXPECT_FALSE(loaded.LoadFromFile(write("n", [](auto& b) { WriteLE<uint64_t>(&b[8], 1ull << 50); }), true));
  // A damaged stream in the second block.
  const auto garbled = write("g", [](auto& b) {
    // Overwrites the second and third blocks but neither the offsets nor the first block, so
    // loading still succeeds. The garbled blocks then open with code 511, nine one bits, which the
    // plain dictionary of 256 strings does not define.
    for (size_t i = ReadLE<uint64_t>(&b[40]); i < b.size(); ++i) b[i] = 0xFF;
  });
  TRecordingHost host;
  for (bool onDisk : {false, true}) {
    ASSERT_TRUE(loaded.LoadFromFile(garbled, onDisk));
    EXPECT_EQ(loaded.GetValue(5, false), values[5]);
    EXPECT_THROW(loaded.GetValue(8192, false), std::string);
    EXPECT_EQ(loaded.UnpackAll().data, nullptr);
    // There is one message in total for the failed read and the failed unpacking; the list is then
    // cleared for the second pass.
    EXPECT_EQ(host.shown, std::vector<std::string>{"Error: Error unpacking LZW data"});
    host.shown.clear();
    std::set<uint64_t> indexes;
    // The maximum depends on the damaged blocks too, so the search must throw instead of returning
    // a partial answer.
    EXPECT_THROW(loaded.CollectIndexesOfMaxValue(indexes, 3), std::string);
  }
}

TEST(PackedBuffer, ManyReadersShareTheDecodeSlots) {
  SharedWords16k buffer(false);
  const auto values = Values<unsigned short>(200000, false);
  ASSERT_TRUE(buffer.Pack(values.size(), values.data(), true, 0, 0));
  std::vector<std::thread> readers;
  std::atomic<int> wrong = 0;
  for (int t = 0; t < 16; ++t)
    readers.emplace_back([&, t] {
      std::mt19937 rng(t);
      for (int k = 0; k < 300; ++k) {
        const uint64_t i = rng() % values.size();
        // Threads just count mismatches in an atomic, and the total is read after the joins.
        // 200000 entries span 13 blocks, so 16 readers are bound to meet in the same ones.
        if (buffer.GetValue(i, false) != values[i]) ++wrong;
      }
    });
  for (std::thread& reader : readers) reader.join();
  EXPECT_EQ(wrong, 0);
}

}  // namespace
}  // namespace RandomAccessLZWBuffer
