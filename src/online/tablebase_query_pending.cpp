// Not yet built: the online tablebase client; neutral behaviour: queries answer nothing.
#include "online/tablebase_query.h"
#include "search/online_query_start.h"

void QueryLichessIntoCache(TTablebaseAnswerCallback, const TChessboard*, TChessboard, std::string) {
  g_nLichessQueriesInFlight.fetch_sub(1);
}
