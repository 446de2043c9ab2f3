#include "codecs/file_seal.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "support/hostile_files.h"
#include "support/test_folder.h"

namespace {

std::string Bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Write(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::string SealedText(const std::string& content) {
  const TFileSeal seal = FileSealOf(content.data(), content.size());
  return content + std::string(seal.begin(), seal.end());
}

TEST(FileSeal, TheChecksumOfZipAndPngWhateverThePieces) {
  const std::string text = "123456789";
  EXPECT_EQ(Crc32(text.data(), text.size()), 0xCBF43926u);
  EXPECT_EQ(Crc32("", 0), 0u);
  // Pieces of every length around the eight-byte steps give the same sum.
  std::string longText;
  for (int i = 0; i < 1000; ++i) longText += char(i * 7 + 3);
  TCrc32 pieces;
  for (size_t at = 0, length = 1; at < longText.size(); at += length, length = length % 13 + 1)
    pieces.Update(longText.data() + at, std::min(length, longText.size() - at));
  EXPECT_EQ(pieces.Value(), Crc32(longText.data(), longText.size()));
}

// The seal holds for its content only: any byte changed, a file cut or
// grown, a seal of another content, no seal at all.
TEST(FileSeal, OnlyTheContentItWasMadeForPasses) {
  const std::string content(5000, 'x');
  const std::string sealed = SealedText(content);
  std::string flipped = sealed;
  flipped[1234] ^= 4;
  const std::string lengthened = content + "y" + sealed.substr(content.size());  // the old seal kept
  const std::pair<std::string, TSealCheck> cases[] = {
      {sealed, TSealCheck::Sealed},
      {SealedText(""), TSealCheck::Sealed},
      {content, TSealCheck::Unsealed},
      {"", TSealCheck::Unsealed},
      {sealed.substr(0, sealed.size() - 1), TSealCheck::Unsealed},
      {sealed + "z", TSealCheck::Unsealed},
      {flipped, TSealCheck::Damaged},
      {lengthened, TSealCheck::Damaged},
  };
  for (const auto& [bytes, check] : cases) {
    SCOPED_TRACE(bytes.size());
    EXPECT_EQ(CheckSealedBytes(bytes.data(), bytes.size()), check);
  }
  std::string taken = sealed;
  ASSERT_EQ(TakeOffSeal(taken), TSealCheck::Sealed);
  EXPECT_EQ(taken, content);
  taken = flipped;
  EXPECT_EQ(TakeOffSeal(taken), TSealCheck::Damaged);
  EXPECT_EQ(taken, flipped) << "a refused file keeps its bytes";
}

// A file written and then sealed, changed in place and sealed anew, as the
// writers and a repair do; the file's check reads it through and leaves it
// at its start.
TEST(FileSeal, FilesSealedInPlaceAndCheckedOnDisk) {
  const std::filesystem::path dir = MakeTestFolder("file_seal");
  const std::filesystem::path file = dir / "data";
  Write(file, "values of a register");
  EXPECT_EQ(CheckSealedFile(file), TSealCheck::Unsealed);
  ASSERT_TRUE(SealFile(file));
  EXPECT_EQ(Bytes(file), SealedText("values of a register"));
  {
    std::fstream inPlace(file, std::ios::binary | std::ios::in | std::ios::out);
    inPlace.seekp(0);
    inPlace.put('V');
  }
  EXPECT_EQ(CheckSealedFile(file), TSealCheck::Damaged);
  ASSERT_TRUE(SealFile(file));  // the old seal is made anew, not kept as content
  EXPECT_EQ(Bytes(file), SealedText("Values of a register"));
  std::FILE* opened = std::fopen(file.c_str(), "rb");
  ASSERT_TRUE(opened);
  EXPECT_EQ(CheckSealedFile(opened), TSealCheck::Sealed);
  EXPECT_EQ(std::fgetc(opened), 'V');
  std::fclose(opened);
  EXPECT_EQ(CheckSealedFile(dir / "missing"), TSealCheck::Failed);

  // Sealing never goes through a link planted at the name.
  Write(dir / "victim", "kept");
  PlantHostileFile(dir / "link", THostileFile::Link, 0, dir / "victim");
  EXPECT_FALSE(SealFile(dir / "link"));
  EXPECT_EQ(Bytes(dir / "victim"), "kept");
  std::filesystem::remove_all(dir);
}

TEST(FileSeal, ASealedOutputStreamSealsWhatPassesThroughIt) {
  std::ostringstream target;
  {
    TSealedOutput sealed(target);
    sealed.Stream() << "records";
    sealed.Stream().write("\0\1\2", 3);
    ASSERT_TRUE(sealed.Close());
  }
  EXPECT_EQ(target.str(), SealedText(std::string("records\0\1\2", 10)));
  std::ostringstream broken;
  broken.setstate(std::ios::badbit);
  TSealedOutput failing(broken);
  failing.Stream() << "lost";
  EXPECT_FALSE(failing.Close());
}

}  // namespace
