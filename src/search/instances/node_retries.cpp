// The retries with the black king kept on the edge and the proofs of a
// one-colour play reduction, for the solving nodes and the two node kinds of
// Black's-defence analysis, each with and without the search log.

#include "search/nodes/edge_retry.h"

template int8_t TChessboard::RetryWithKingKeptOnTheEdge<NODE_KIND_SOLVING, 0>();
template int8_t TChessboard::RetryWithKingKeptOnTheEdge<NODE_KIND_SOLVING, 1>();
template bool TChessboard::IsMateAfterBlackBishopOnEverySquare<NODE_KIND_SOLVING, 0>();
template bool TChessboard::IsMateAfterBlackBishopOnEverySquare<NODE_KIND_SOLVING, 1>();
template int8_t TChessboard::RetryWithKingKeptOnTheEdge<NODE_KIND_DEFENCE_PROOF, 0>();
template bool TChessboard::IsMateAfterBlackBishopOnEverySquare<NODE_KIND_DEFENCE_PROOF, 0>();
template int8_t TChessboard::RetryWithKingKeptOnTheEdge<NODE_KIND_DEFENCE_PROOF, 1>();
template bool TChessboard::IsMateAfterBlackBishopOnEverySquare<NODE_KIND_DEFENCE_PROOF, 1>();
template int8_t TChessboard::RetryWithKingKeptOnTheEdge<NODE_KIND_DEFENCE_REPORT, 0>();
template bool TChessboard::IsMateAfterBlackBishopOnEverySquare<NODE_KIND_DEFENCE_REPORT, 0>();
template int8_t TChessboard::RetryWithKingKeptOnTheEdge<NODE_KIND_DEFENCE_REPORT, 1>();
template bool TChessboard::IsMateAfterBlackBishopOnEverySquare<NODE_KIND_DEFENCE_REPORT, 1>();
