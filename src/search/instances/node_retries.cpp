#include "search/nodes/edge_retry.h"

template int8_t TChessboard::RetryWithKingKeptOnTheEdge<0, 0>();
template int8_t TChessboard::RetryWithKingKeptOnTheEdge<0, 1>();
template bool TChessboard::IsMateAfterBlackBishopOnEverySquare<0, 0>();
template bool TChessboard::IsMateAfterBlackBishopOnEverySquare<0, 1>();
// The helpers of the white node of Black's-defence analysis.
template int8_t TChessboard::RetryWithKingKeptOnTheEdge<2, 0>();
template bool TChessboard::IsMateAfterBlackBishopOnEverySquare<2, 0>();
