// Not yet built: the online tablebase client; neutral behaviour: a query ends at once with an empty answer, so
// whoever waits for it goes on without waiting out its time.

#include "online/tablebase_query.h"

void QueryLichessIntoCache(TTablebaseAnswerCallback callback, const TChessboard*, TChessboard position, std::string) {
  g_nLichessQueriesInFlight.fetch_sub(1);
  if (callback) callback(position, std::string());
}

// Not yet built: the tablebase answer cache; neutral behaviour: the cache stays empty.
void LoadLichessCacheFile(bool, const TChessboard&, bool) {}
void ClearLichessCache() {}
std::optional<std::string> FindInLichessCache(const TChessboard&) { return std::nullopt; }
