#include "online/tablebase_cache.h"

// Not yet built: the tablebase answer cache; neutral behaviour: the cache stays empty.
void LoadLichessCacheFile(bool, const TChessboard&, bool) {}
void ClearLichessCache() {}
std::optional<std::string> FindInLichessCache(const TChessboard&) { return std::nullopt; }
