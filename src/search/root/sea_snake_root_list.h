#pragma once
// SH_SEASNAKE at the root: the candidate list the sea-snake generator writes
// takes the root moves back in, each with its surviving-defence count from
// the root preparation's scores as its priority.

#include <cstdint>

#include "board/chessboard.h"
#include "board/moves/move.h"

// The score of the first entry (lowest score first) whose vector holds the
// move (from, to and promotion kind compared); throws ChessException
// "Error in GetAnswerCountFromMap!" when none does.
int32_t GetAnswerCountFromMap(const TMove& move, const TAnswerCountMap& map);
// Every saved move overwrites the equal candidate in place or is appended
// after the list; with a map each such move's priority becomes its answer
// count. The candidate buffer holds count + savedCount moves; a list never
// grows past CANDIDATE_LIST_SIZE. The new count.
uint8_t MergeCandidateMovesWithAnswerCounts(TMove* candidates, uint8_t count, const TMove* saved, uint8_t savedCount,
                                            const TAnswerCountMap* map);
