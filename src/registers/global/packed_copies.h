#pragma once
// Packed copies of precalculated data: the names of the packed files, the
// writers of LZ4e containers and of the random-access LZ4e file of 16 MiB
// buckets. The offers that use them are TGlobalRegister::OfferPackedVersion
// and TGlobalRegister::WriteSimplePackedFile.

#include <cstdint>
#include <cstdio>
#include <string>

// name + ".packed.lzw" (bLZW) or ".packed.lz4"; a name holding ".LZ4" has
// its part from the last "." replaced instead. Always true.
bool GetPackedFileName(const std::string& name, std::string& packed, bool bLZW);

// The block packed as one "LZ4e" container into a new file; false, with no
// file left behind, when packing or writing fails.
bool WritePackedLZ4eBlock(const uint8_t* data, size_t size, const std::string& fileName);
// The random-access LZ4e file of the next `size` bytes of the source, in
// buckets of 16 MiB, with its progress file fileName + ".log".
bool WritePackedLZ4eFile(const std::string& fileName, std::FILE* source, uint64_t size, uint16_t flags);

// The run-length image of one-byte values (blocks of 2048, a literal and
// repeat bytes 0x80..0xFE); false when a value 0x80..0xFE cannot be stored.
bool BuildRunLengthImage(const uint8_t* values, uint64_t count, std::string& image);
