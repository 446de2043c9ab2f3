#pragma once
// The cache of online tablebase answers: one process-wide map, filled from
// the problem's cache file and by the queries, emptied after console runs.

#include <optional>
#include <string>

class TChessboard;

// Reads the cache file of the position into the cache; bWarnDuplicates
// reports positions the file holds twice.
void LoadLichessCacheFile(bool bWithWindow, const TChessboard& position, bool bWarnDuplicates);
void ClearLichessCache();
// The cached answer of the position (the tablebase's text), or none.
std::optional<std::string> FindInLichessCache(const TChessboard& position);
