#pragma once
// The record in which the sub-search of one white candidate move reports what
// it learns about the candidate and Black's replies to it. The caller owns
// it (a local), builds it with the candidate and may set m_chCallerTag and
// m_chWatchedPawnSquare before the call. The byte counters count at most one
// event per reply.

#include <cstdint>
#include <memory>
#include <vector>

#include "board/moves/move.h"
#include "board/types.h"

class TChessboard;

struct TCandidateMoveAnalysis {
  TCandidateMoveAnalysis() = default;
  explicit TCandidateMoveAnalysis(const TMove& move) : m_move(move) {}

  TMove m_move{};  // from equal to to is White's pass
  // Set by the node analysis before the sub-search: White had a check Black
  // cannot answer by taking the checking figure, in the position before the
  // candidate.
  int8_t m_chCallerTag = 0;
  int8_t m_chWatchedPawnSquare = -1;  // a white pawn the caller watches, -1 for none
  TChessboard* m_pChild = nullptr;    // the ply slot holding the position after the candidate
  bool m_bCheck = false;
  bool m_bMate = false;               // check, and Black has no legal reply
  bool m_bDiscoveredCheck = false;    // double check, or a check by another figure than the moved one
  bool m_bWhiteFigureInDanger = false;
  bool m_bMovedFigureHint = false;
  bool m_bRefutedByStore = false;     // a reply is known to escape, or its making refused the line
  bool m_bRefutedByPattern = false;   // a reply repeats, or the pattern evaluator sees no mate after it
  bool m_bRepetition = false;
  bool m_bPromotionUnstoppable = false;
  bool m_bKingPairTrapped = false;
  TMove m_lastEscape{};
  uint8_t m_nLegalReplies = 0;
  uint8_t m_nEscapingPromotions = 0;
  uint8_t m_nSafeEscapingPromotions = 0;
  uint8_t m_nEscapingPawnMoves = 0;
  uint8_t m_nEscapingKingMoves = 0;
  uint8_t m_nKingMovesToEdge = 0;
  uint8_t m_nEscapingRecaptures = 0;
  uint8_t m_nRecapturesAwayFromKing = 0;
  uint16_t m_nPatternRefutations = 0;
  uint8_t m_nBlockedPawnEscapes = 0;
  uint8_t m_nBlockedFigureEscapes = 0;
  uint8_t m_nSweepingRookMates = 0;
  uint8_t m_nRookCanTakeIntruder = 0;
  bool m_bEscapeByFigureCheck = false;
  bool m_bEscapeByCheck = false;
  bool m_bCheckingFigureNotWinnable = false;
  uint8_t m_nEscapeCaptureOrUnguarded = 0;
  bool m_bPawnZugzwang = false;       // only locked black pawn moves escape (root analysis)
  bool m_bSingleEscapeVerdict = false;
  TSquareSet m_pawnSquares{};         // with m_bPawnZugzwang: the black pawns concerned
  uint8_t m_nOfficerCaptures = 0;
  uint8_t m_nPinnedWhiteOfficers = 0;
  bool m_bWatchedPawnTaken = false;
  bool m_bWatchedPawnStopped = false;
  bool m_bQueenCheckRepelled = false;
  // The candidate gives material away; it does so with compensation.
  bool m_bGivesMaterialAway = false;
  bool m_bHasCompensation = false;
  // Least pressure on the black king's zone over the escaping replies, and
  // over those that take on the candidate's target; 32767 while none.
  int16_t m_shMinPressure = 0x7fff;
  int16_t m_shMinPressureOnRecapture = 0x7fff;
  bool m_bMateKnownInRegister = false;
  // Positions in which Black has exactly one escaping reply; made on first use.
  std::unique_ptr<std::vector<TBoardImage>> m_pSingleEscapeImages;
};

// Results of the sub-search of one candidate move besides the number of
// escaping replies.
enum : int16_t {
  SUBSEARCH_ILLEGAL = -1,            // the candidate cannot be played
  SUBSEARCH_SINGLE_ESCAPE_KNOWN = 32,  // one escape, into a position met before at the root
  SUBSEARCH_REFUTED_BY_PATTERN = 48,   // added to the escapes found before the refutation
  SUBSEARCH_REFUTED_BY_STORE = 96,     // likewise
  SUBSEARCH_REPETITION = 127,
};
