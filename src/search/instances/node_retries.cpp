#include "search/king_edge_retry.h"
#include "search/passing_bishop_proof.h"

template int8_t TChessboard::RetryWithKingKeptOnTheEdge<0, 0>();
template int8_t TChessboard::RetryWithKingKeptOnTheEdge<0, 1>();
template bool TChessboard::IsMateAfterBlackBishopOnEverySquare<0, 0>();
template bool TChessboard::IsMateAfterBlackBishopOnEverySquare<0, 1>();
