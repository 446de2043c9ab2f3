// The pawn races of the pattern evaluator: how many moves a white pawn needs
// to promote while Black does nothing but meet checks. A pawn that promotes
// in n moves lets the evaluator cut 2n plies from the depth it grants, so a
// race is counted only where Black plainly cannot stop the pawn.

#include <algorithm>

#include "board/chessboard.h"
#include "board/record/figure_guards.h"
#include "board/record/material_counts.h"
#include "board/record/search_data.h"
#include "board/squares/geometry.h"
#include "board/types.h"

namespace {

uint8_t CountWhitePawnRaceMovesWhiteToMove(TChessboard& position, bool bCaptures);
uint8_t CountBlackOfficersHeldInList(TChessboard& position);

constexpr uint8_t NO_RACE = 255;
constexpr uint8_t STOPPED = 1;
constexpr uint8_t NOT_STOPPED = 0;

// The promotion square is free for the pawn (lifted): Black does not attack
// it, or only its king does while White covers it.
bool IsPromotionSquareFree(TChessboard& position, int pawn, int target) {
  TLiftedFigure lifted(position, static_cast<TSquare>(pawn));
  const int file = FileOf(target);
  if (!position.IsSquareAttackedByBlack(file, 7)) return true;
  return SquareDistance(position.m_BlackKing.Square(), target) == 1 && position.IsSquareAttackedByWhiteByRays(file, 7);
}

// No black rook or queen stands free to catch the pawn; the number of black
// bishops that do not count (blocked listed ones under
// SH_DONTLETFIGUREUNBLOCK), or -1 when a rook or queen is free.
int CountBishopsOutOfPlay(TChessboard& position) {
  const uint8_t* counts = position.m_aFigureCounts;
  const int queens = counts[FC_BLACK_QUEENS], rooks = counts[FC_BLACK_ROOKS];
  if (!(position.m_SpecialHeuristics & SH_DONTLETFIGUREUNBLOCK)) return queens + rooks == 0 ? 0 : -1;
  if (position.CountBlockedListedBlackQueens() != queens || position.CountBlockedListedBlackRooks() != rooks) return -1;
  return position.CountBlockedListedBlackBishops();
}

// Every square of the pawn's file ahead of it is free of black figures and
// of black attacks (where White covers a square, the black king's attack
// does not count).
bool IsPawnFileClear(const TChessboard& position, int pawn) {
  const int file = FileOf(pawn);
  for (int rank = RankOf(pawn) + 1; rank <= 7; ++rank) {
    if (IsBlack(position.m_Board[MakeSquare(file, rank)])) return false;
    const bool held = position.IsSquareAttackedByWhite(file, rank)
                          ? position.IsSquareAttackedByBlackExceptKing(file, rank)
                          : position.IsSquareAttackedByBlack(file, rank);
    if (held) return false;
  }
  return true;
}

}  // namespace

uint8_t TChessboard::CountWhitePawnRaceMoves(bool bCaptures) {
  // Black only meets checks: it passes, or plays its first legal evasion.
  TChessboard* position = this;
  while (!(position->m_nMoves & 1)) {
    if (position->m_aFigureCounts[FC_WHITE_PAWNS] == 0 || position->m_nMoves == 0) return NO_RACE;
    if (position->m_BlackKingChecker == CHECKER_NONE) {
      position = &position->PlayBlackPassOnNextPly();
      position->m_WhiteKingChecker = CHECKER_NONE;
      continue;
    }
    TMove evasions[MAX_SIDE_MOVES];
    const uint8_t count = position->GenerateBlackCheckEvasions(evasions);
    TChessboard* answered = nullptr;
    for (uint8_t i = 0; i < count && !answered; ++i) {
      TChessboard& child = position->CopyToNextPly();
      const uint8_t made = child.MakeBlackMove(evasions[i], false);
      if (made == MM_DEFENDS) return NO_RACE;
      if (made == MM_MADE) answered = &child;
    }
    if (!answered) return 1;  // mated
    position = answered;
  }
  return CountWhitePawnRaceMovesWhiteToMove(*position, bCaptures);
}

namespace {

// Steps of the evaluator's pawn races (pawn_race_counts.cpp, pawn_races.cpp).
uint8_t CountWhitePawnRaceMovesWhiteToMove(TChessboard& position, bool bCaptures) {
  uint8_t best = NO_RACE;
  const bool inCheck = position.m_WhiteKingChecker != CHECKER_NONE;
  for (int pawn = 32; pawn < 56; ++pawn) {
    if (position.m_Board[pawn] != WHITE_PAWN) continue;
    const int file = FileOf(pawn), rank = RankOf(pawn);
    if (rank == 6) {
      if (!inCheck && position.m_Board[pawn + 8] == EMPTY && IsPromotionSquareFree(position, pawn, pawn + 8)) return 1;
      for (int target : {pawn + 7, pawn + 9}) {
        if (LineDistance(FileOf(target), file) != 1 || !IsBlack(position.m_Board[target])) continue;
        if ((!inCheck || position.m_WhiteKingChecker == target) && IsPromotionSquareFree(position, pawn, target))
          return 1;
      }
    }
    const int outOfPlay = CountBishopsOutOfPlay(position);
    if (outOfPlay >= 0 && (outOfPlay == position.m_aFigureCounts[FC_BLACK_BISHOPS] ||
                           (rank == 5 && !position.CanBlackStopEveryPawnAdvance(pawn)))) {
      if (IsPawnFileClear(position, pawn)) best = std::min<uint8_t>(best, static_cast<uint8_t>(7 - rank));
    }
    if (!bCaptures) continue;
    for (int target : {pawn + 7, pawn + 9}) {
      if (LineDistance(FileOf(target), file) != 1 || !IsBlack(position.m_Board[target]) ||
          position.CanBlackTakeOnSquare(target))
        continue;
      if (rank == 6) {
        best = 1;
        continue;
      }
      TChessboard& child = position.CopyToNextPly();
      TMove capture{static_cast<TSquare>(pawn), static_cast<TSquare>(target), 0, 0};
      if (child.MakeWhiteMove(capture) == MM_MADE && child.CountWhitePawnRaceMoves(false) != NO_RACE)
        best = std::min<uint8_t>(best, static_cast<uint8_t>(7 - rank));
    }
  }
  return best;
}

}  // namespace

uint8_t TChessboard::CountPawnRaceAfterKingTakesOfficer(int square) {
  const int officers = CountBlackOfficers(*this);
  if (officers > 1 || (officers == 1 && m_Board[square] < BLACK_BISHOP)) return NO_RACE;
  const int king = m_WhiteKing.Square();
  if (SquareDistance(king, square) != 1 ||
      IsSquareAttackedByBlackWithSquareEmptied(FileOf(square), RankOf(square), king))
    return NO_RACE;
  TChessboard& child = CopyToNextPly();
  TMove capture{static_cast<TSquare>(king), static_cast<TSquare>(square), 0, 0};
  if (child.MakeWhiteMove(capture) != MM_MADE) return NO_RACE;
  return child.CountWhitePawnRaceMoves(true);
}

bool TChessboard::CanBlackStopEveryPawnAdvance(int pawn) {
  const int file = FileOf(pawn);
  const uint8_t checker = m_WhiteKingChecker;
  int targets[3], count = 0;
  if (checker == CHECKER_NONE && m_Board[pawn + 8] == EMPTY) targets[count++] = pawn + 8;
  for (int target : {pawn + 7, pawn + 9})
    if (LineDistance(FileOf(target), file) == 1 && IsBlack(m_Board[target]) &&
        (checker == CHECKER_NONE || checker == target))
      targets[count++] = target;
  for (int i = 0; i < count; ++i) {
    if (IsFigurePinnedForMove<WHITE>(pawn, targets[i])) continue;
    TChessboard& child = CopyToNextPly();
    TMove step{static_cast<TSquare>(pawn), static_cast<TSquare>(targets[i]), 0, 0};
    if (child.MakeWhiteMove(step) == MM_MADE && child.CanBlackStopPawnOnSquare(targets[i]) == NOT_STOPPED) return false;
  }
  return true;
}

uint8_t TChessboard::CanBlackStopPawnOnSquare(int pawn) {
  const int file = FileOf(pawn), promotion = pawn + 8;
  if (m_Board[promotion] != EMPTY) return STOPPED;
  const uint8_t checker = m_BlackKingChecker;
  if ((checker == CHECKER_NONE || checker == pawn) && CanBlackTakeOnSquare(pawn)) return STOPPED;
  // Two white pawns beside it defend it and the square in front.
  if (file > 0 && file < 7 && m_Board[pawn - 1] == WHITE_PAWN && m_Board[pawn + 1] == WHITE_PAWN) return NOT_STOPPED;
  uint8_t guards[MAX_FIGURES_OF_A_SIDE];
  const uint8_t guarded = ListBlackAttackersOfSquare<King, SkipPinned, XRay>(file, 7, guards);
  const bool pawnCovers = IsSquareAttackedByUnpinnedWhitePawn(file, 7);
  if (guarded > 0) {
    if (!pawnCovers || guarded > 1) return STOPPED;
    for (int side : {-1, +1}) {
      const int beside = pawn + side;
      if (LineDistance(FileOf(beside), file) != 1 || m_Board[beside] != WHITE_PAWN ||
          IsFigurePinnedForMove<WHITE>(beside, promotion))
        continue;
      // The covering pawn itself can be taken: by the king alone while a
      // check from elsewhere stands.
      const bool takes =
          (checker == CHECKER_NONE || checker == beside) ? CanBlackTakeOnSquare(beside) : CanBlackKingTakeOn(beside);
      if (takes) return STOPPED;
    }
  }
  if (checker != CHECKER_NONE) return NOT_STOPPED;
  if (!pawnCovers) {
    TLiftedFigure lifted(*this, static_cast<TSquare>(pawn));
    return CanBlackGuardOrVacateSquare(file, 7) || CanBlackControlSquare(promotion) ? STOPPED : NOT_STOPPED;
  }
  const int cover = file > 0 && m_Board[pawn - 1] == WHITE_PAWN ? pawn - 1 : pawn + 1;
  if (CanBlackUndermineCoveringPawn(cover, promotion)) return STOPPED;
  if (m_nMoves <= 2) return NOT_STOPPED;
  TMove moves[MAX_SIDE_MOVES];
  const uint8_t count = GenerateAllBlackMoves(moves);
  for (uint8_t i = 0; i < count; ++i) {
    TChessboard& child = CopyToNextPly();
    const uint8_t made = child.MakeBlackMove(moves[i], false);
    if (made == MM_DEFENDS) return STOPPED;
    if (made == MM_MADE && child.CanBlackCaptureOnSquareAfterEveryWhiteMove(cover)) return STOPPED;
  }
  return NOT_STOPPED;
}

// Black can take the white pawn that covers the promotion square with a
// bishop or queen (while White would still cover the square without it), or
// also with the king (when it would not).
bool TChessboard::CanBlackUndermineCoveringPawn(int cover, int promotion) {
  bool stillCovered;
  {
    TLiftedFigure lifted(*this, static_cast<TSquare>(cover));
    uint8_t attacker;
    stillCovered = FindWhiteAttackerOfSquare<King, MarkPinned>(FileOf(promotion), 7, attacker);
  }
  uint8_t takers[MAX_FIGURES_OF_A_SIDE];
  const uint8_t count = ListBlackAttackersOfSquare<NoKing, SkipPinned, NoXRay>(FileOf(cover), RankOf(cover), takers);
  for (uint8_t i = 0; i < count; ++i)
    if (HasAllBits(m_Board[takers[i] & 63], BLACK | BISHOP)) return true;
  return !stillCovered && CanBlackKingTakeOn(cover);
}

bool TChessboard::CanBlackControlSquare(int square) {
  if (m_nMoves <= 2) return false;
  const int file = FileOf(square), rank = RankOf(square);
  TMove moves[MAX_SIDE_MOVES];
  const uint8_t count = GenerateAllBlackMoves(moves);
  for (uint8_t i = 0; i < count; ++i) {
    TChessboard& child = CopyToNextPly();
    const uint8_t made = child.MakeBlackMove(moves[i], false);
    if (made == MM_DEFENDS) return true;
    if (made != MM_MADE || child.m_nMoves <= 1) continue;
    // Whatever White answers, Black keeps the square in hand.
    TMove answers[MAX_SIDE_MOVES];
    const uint8_t answerCount = GenerateWhiteMoveList(child, answers);
    bool held = true;
    for (uint8_t j = 0; j < answerCount && held; ++j) {
      TChessboard& reply = child.CopyToNextPly();
      if (reply.MakeWhiteMove(answers[j]) != MM_MADE) continue;
      uint8_t attacker;
      held = reply.FindBlackAttackerOfSquare<King, SkipPinned>(file, rank, attacker) ||
             reply.CanBlackGuardOrVacateSquare(file, rank);
    }
    if (held) return true;
  }
  return false;
}

bool TChessboard::CanBlackCaptureOnSquareAfterEveryWhiteMove(int square) {
  if (m_nMoves <= 1) return false;
  TMove moves[MAX_SIDE_MOVES];
  const uint8_t count = GenerateWhiteMoveList(*this, moves);
  for (uint8_t i = 0; i < count; ++i) {
    TChessboard& child = CopyToNextPly();
    if (child.MakeWhiteMove(moves[i]) != MM_MADE) continue;
    if (!child.CanBlackTakeOnSquare(square)) return false;
  }
  return true;
}

// One pawn's race: it promotes now on a square Black does not attack, or it
// runs home on an empty file that no free black officer and no black pawn can
// stop, outside the black king's square and within the plies left.

bool TChessboard::DoesWhitePawnWinPromotionRace(int pawn) {
  const int file = FileOf(pawn), rank = RankOf(pawn);
  if (rank == 6) {
    for (int target : {pawn + 8, pawn + 7, pawn + 9}) {
      const bool bPush = target == pawn + 8;
      if (LineDistance(FileOf(target), file) > 1 || (bPush ? m_Board[target] != EMPTY : !IsBlack(m_Board[target])))
        continue;
      if (DoesWhiteMoveExposeKing(TMove{static_cast<TSquare>(pawn), static_cast<TSquare>(target), QUEEN, 0})) continue;
      TLiftedFigure lifted(*this, static_cast<TSquare>(pawn));
      if (!IsSquareAttackedByBlack(FileOf(target), 7)) return true;
    }
    return false;
  }
  if (CountBlackOfficers(*this) > CountBlackOfficersHeldInList(*this)) return false;
  for (int ahead = rank + 1; ahead <= 7; ++ahead) {
    if (m_Board[MakeSquare(file, ahead)] != EMPTY) return false;
    for (int side : {-1, +1})
      if (IsOnBoard(file + side, ahead) && m_Board[MakeSquare(file + side, ahead)] == BLACK_PAWN) return false;
  }
  const int moves = rank == 1 ? 5 : 7 - rank;
  const bool bWhiteToMove = m_nMoves & 1;
  if (2 * moves - (bWhiteToMove ? 1 : 0) > m_nMoves) return false;
  // Black moving first gains the king one step.
  return SquareDistance(m_BlackKing.Square(), MakeSquare(file, 7)) > moves + (bWhiteToMove ? 0 : 1);
}

bool TChessboard::IsUndefendedSquareWithWinningPawn(int square) {
  if (CountBlackOfficers(*this) > 1 || CountWhiteOfficers(*this) == 0 || !m_aFigureCounts[FC_WHITE_PAWNS]) return false;
  const int file = FileOf(square), rank = RankOf(square);
  if (!IsSquareAttackedByWhite(file, rank) || IsSquareAttackedByBlack(file, rank)) return false;
  for (TBitboard pawns = FiguresWithBits(WHITE, PAWN); pawns;)
    if (DoesWhitePawnWinPromotionRace(PopLowestSquare(pawns))) return true;
  return false;
}

namespace {

// Under SH_DONTLETFIGUREUNBLOCK the listed blocked black officers stay where
// they are; otherwise none is held.
uint8_t CountBlackOfficersHeldInList(TChessboard& position) {
  if (!(position.m_SpecialHeuristics & SH_DONTLETFIGUREUNBLOCK)) return 0;
  return position.CountBlockedListedBlackQueens() + position.CountBlockedListedBlackRooks() +
         position.CountBlockedListedBlackBishops() + position.CountBlockedListedBlackKnights();
}

}  // namespace
