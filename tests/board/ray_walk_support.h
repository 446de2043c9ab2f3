#pragma once
// The board's attack, checker, line, pin and flight queries as they were
// answered before the bitboards: walking the rays square by square over the
// board array. They are kept here only as the reference the bitboard answers
// are checked against; each takes the position and the arguments of the
// record's query of the same name, the side and the switches as arguments.

#include <cstdint>

#include "board/chessboard.h"

namespace ray_walk {

bool IsPathEmpty(const TFigureCode* board, int from, int to);
bool IsPathEmptyBut(const TFigureCode* board, int from, int to, int vacated);
TSquare FirstFigureOnRay(const TFigureCode* board, int file, int rank, int fileStep, int rankStep);

// The four attack tests: with or without the attacker's king, and for White
// with the figure lists while valid or always by rays.
bool IsSquareAttackedBy(const TChessboard& position, uint8_t attacker, bool bWithKing, bool bUseLists, int file,
                        int rank);

uint8_t ListAttackersOfSquare(const TChessboard& position, uint8_t side, TAttackerKing king, TAttackerPins pins,
                              TAttackerXRay xray, int file, int rank, uint8_t* pAttackers);
bool FindAttackerOfSquare(const TChessboard& position, uint8_t side, TAttackerKing king, TAttackerPins pins, int file,
                          int rank, uint8_t& attacker);
uint8_t ListFiguresReachingEmptySquare(const TChessboard& position, uint8_t side, int file, int rank,
                                       uint8_t* pSquares);
uint8_t FindCheckersOfSquare(const TChessboard& position, uint8_t colour, int file, int rank, uint8_t* pAttackers,
                             uint64_t* pCount);

bool WouldVacatingSquareExposeKing(const TChessboard& position, uint8_t kingColour, int file, int rank);
bool IsFigurePinnedForMove(const TChessboard& position, uint8_t side, int from, int to);
bool IsWhiteFigurePinned(const TChessboard& position, int file, int rank);
TSquare FindLineFigureBehind(const TChessboard& position, uint8_t colour, int square, int kingSquare);
// The first figure on the ray when its code holds every bit of mask, else NO_SQUARE.
uint8_t FindOnRay(const TChessboard& position, int file, int rank, int fileStep, int rankStep, uint8_t mask);
bool IsLineFreeWithFigureOnSquare(const TChessboard& position, int fromFile, int fromRank, int toFile, int toRank,
                                  TFigureCode figure, int square);

bool IsSquareAttackedByUnpinnedWhiteBishop(const TChessboard& position, int file, int rank);
bool DoesEnPassantExposeKing(const TChessboard& position, uint8_t side, const TMove& move);
bool IsSquareAttackedByFigureAt(const TChessboard& position, int target, int figureSquare);

bool HasBlackKingFlightSquareFrom(const TChessboard& position, int file, int rank);
// With the black king off the board's edges.
uint8_t CountBlackKingFlightSquaresWithShape(const TChessboard& position, uint8_t& pairFlag, uint8_t& lineFlag);
bool HasWhiteKingFlightSquareInCheck(const TChessboard& position);

}  // namespace ray_walk
