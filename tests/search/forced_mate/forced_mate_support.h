#pragma once
// What the forced-mate tests share: the root's heuristics word by
// verification mode, and the temporary register's records for comparing two
// runs.

#include <cstdint>
#include <string>
#include <vector>

#include "board/chessboard.h"

class TProblem;

// The root's word: the forced-mate heuristic alone, or the automatic
// selection's word with it (its search data as the selection leaves it).
void SetRootHeuristics(TChessboard& root, int8_t verify);

// The temporary register's records, sorted: the own table and every
// sub-register of every ply count.
std::vector<std::string> RegisterRecords(TProblem& problem, uint16_t maxPlies);
