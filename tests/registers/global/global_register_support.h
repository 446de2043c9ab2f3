#pragma once
// Test helpers of the global register: a scratch start directory with the
// type's data files written in the loader's layouts.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "registers/global/global_register.h"
#include "registers/register_support.h"

// A scratch folder that is the start directory for the length of a test,
// with the register settings at their defaults and a quota of 1 GiB. The
// files written here hold made-up values, no generated data: the check of
// the values at a register's load is off meanwhile.
class TPrecalcFolder {
 public:
  TPrecalcFolder();
  ~TPrecalcFolder();
  const std::filesystem::path& Path() const { return m_Folder.Path(); }
  // Writes Precalc/<type's file name>.precalc<suffix>, sealed as the program
  // seals its data files; WriteUnsealed leaves the seal off (a file of an
  // older version, or made by hand).
  std::filesystem::path Write(const std::string& type, const std::string& suffix, const std::vector<uint8_t>& bytes);
  std::filesystem::path WriteUnsealed(const std::string& type, const std::string& suffix,
                                      const std::vector<uint8_t>& bytes);

 private:
  TScratchFolder m_Folder;
  std::filesystem::path m_PreviousStart;
  uint64_t m_nPreviousQuota;
  uint64_t m_nPreviousCheckBound;
};

// count values, the header byte first.
std::vector<uint8_t> ValueFile(uint64_t count, uint8_t header, uint8_t fill);
