#pragma once
// Problem sources: texts copied from online problem databases and tourney
// pages (a database key, authors, source and year, award, "#n" and a FEN
// placement, one item a line). Paste offers a text here when it reads as
// nothing else.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class TChessboard;

struct ProblemSourceRecord {
  bool found = false;   // something was recognised
  std::string fen;      // the FEN placement line
  std::string authors;  // joined with ", "
  int32_t year = 0;
  int32_t place = 0;    // 1, 2 or 3 for a first, second or third prize or place
  std::string source;   // the database key of the first line, then ", " and further keys
  int32_t moves = 0;    // n of a "#n" line
};

ProblemSourceRecord ParseProblemSourceText(std::string_view text);

// The key of a line naming a problem database: "Albrecht: x" gives "Ax",
// "PDB: x" gives "x", "Meson: x" gives "Mx".
std::optional<std::string> ParseProblemSourceId(std::string_view line);
