// Not yet built: the online tablebase client; neutral behaviour: queries are off by default and answer nothing.
#include "online/tablebase_query.h"
#include "search/online_query_start.h"

std::atomic<int16_t> g_shLichessLevels{-1};

void QueryLichessIntoCache(TTablebaseAnswerCallback, const TChessboard*, TChessboard, std::string) {
  g_nLichessQueriesInFlight.fetch_sub(1);
}
