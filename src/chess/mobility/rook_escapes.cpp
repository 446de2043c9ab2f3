// Whether a black rook White hopes to keep trapped has a way out: a safe
// square along its rank or file, a white neighbour it can win, or a safe
// neighbour from which a line opens. The heuristic selection grades a rook
// as trapped, half trapped (confined to one rank and one file) or free.
//
// The sets are the selection's: the rook-area set collects the squares the
// rook reaches safely, the ignore set names white figures that do not count
// as attackers of a target (and black ones not counted as attackers of a
// white figure), the guard set collects the white figures found guarding the
// rook's way out, and the ignored-defender list names black figures that do
// not count against a white figure (the capture test of a white neighbour
// judges by the board alone and does not read it).

#include <algorithm>

#include "board/chessboard.h"
#include "board/record/figure_guards.h"
#include "board/squares/geometry.h"

namespace {

// White still mates quickly after the black move played in place: the mate
// in one with one ply left, else within three plies (after a black pass
// while the record still has Black to move). A move that leaves the black
// king in check is no escape either. The rook's own square is judged as it stands.
bool IsQuickMateAfterBlackMove(TChessboard& position, int from, int to) {
  TChessboardRestorer restorer(&position);
  if (from != to) position.PlayMoveInPlace(TMove{static_cast<TSquare>(from), static_cast<TSquare>(to), 0, 0});
  if (position.IsSquareAttackedByWhite(position.m_BlackKing.m_File, position.m_BlackKing.m_Rank)) return true;
  TChessboard& asked = position.m_nMoves & 1 ? position : position.PlayBlackPassOnNextPly();
  return asked.m_nMoves > 0 && asked.HasMateWithinThreePliesCapped();
}

// The least valuable plain white attacker of the target outside the ignore set.
TSquare FindCheapestWhiteAttackerOutside(const TChessboard& position, int count, const uint8_t* attackers,
                                         const TSquareSet& ignored) {
  TSquare cheapest = NO_SQUARE;
  for (int i = 0; i < count; ++i) {
    const uint8_t entry = attackers[i];
    if (entry & (ATTACKER_PINNED | ATTACKER_XRAY) || ignored.Contains(entry)) continue;
    if (cheapest == NO_SQUARE ||
        g_abFigureValue[KindOf(position.m_Board[entry])] < g_abFigureValue[KindOf(position.m_Board[cheapest])])
      cheapest = entry;
  }
  return cheapest;
}

// What the black attackers of a target White holds say: none, or the rook alone.
bool IsDefendedOnlyByRookOrNothing(const TChessboard& position, int file, int rank, int rook) {
  uint8_t black[32];
  const uint8_t count = position.ListBlackAttackersOfSquare<King, MarkPinned, XRay>(file, rank, black);
  return count == 0 || (count == 1 && (black[0] & 63) == rook);
}

}  // namespace

TSquare TChessboard::SelectLeastValuableWhiteAttacker(int count, const uint8_t* pAttackers, int target) const {
  TSquare cheapest = NO_SQUARE;
  for (int i = 0; i < count; ++i) {
    const uint8_t entry = pAttackers[i];
    if (entry & ATTACKER_XRAY) continue;
    const TSquare square = static_cast<TSquare>(entry & 63);
    // A pinned attacker still takes along its pin line.
    if ((entry & ATTACKER_PINNED) && (target < 0 || !IsFigureLinedUpWithOwnKingAndTarget(square, target))) continue;
    if (cheapest == NO_SQUARE ||
        g_abFigureValue[KindOf(m_Board[square])] < g_abFigureValue[KindOf(m_Board[cheapest])])
      cheapest = square;
  }
  return cheapest;
}

bool TChessboard::IsFigureLinedUpWithOwnKingAndTarget(int square, int target) const {
  const int king = IsWhite(m_Board[square]) ? m_WhiteKing.Square() : m_BlackKing.Square();
  return ShareLine(square, target) && ShareLine(square, king) && IsPathEmpty(square, king) &&
         IsPathEmpty(square, target);
}

bool TChessboard::CanBlackRookStepToSquareSafely(int file, int rank, int rookFile, int rookRank,
                                                  const TSquareSet& ignored) {
  const int rook = MakeSquare(rookFile, rookRank), target = MakeSquare(file, rank);
  uint8_t white[32];
  const uint8_t count = ListWhiteAttackersOfSquare<NoKing, MarkPinned, XRay>(file, rank, white);
  const TSquare cheapest = FindCheapestWhiteAttackerOutside(*this, count, white, ignored);
  if (cheapest != NO_SQUARE) {
    // A pawn wins the rook unless it is the lone attacker beside the black king.
    if (m_Board[cheapest] == WHITE_PAWN && (count > 1 || SquareDistance(target, m_BlackKing.Square()) > 1))
      return false;
    if (IsDefendedOnlyByRookOrNothing(*this, file, rank, rook)) return false;
  }
  return !IsQuickMateAfterBlackMove(*this, rook, target);
}

bool TChessboard::IsLineSquareSafeForBlackRook(int file, int rank, int rookFile, int rookRank, TSquareSet& guards) {
  const int rook = MakeSquare(rookFile, rookRank), target = MakeSquare(file, rank);
  uint8_t white[32];
  const uint8_t count = ListWhiteAttackersOfSquare<NoKing, MarkPinned, XRay>(file, rank, white);
  const TSquare cheapest = SelectLeastValuableWhiteAttacker(count, white, rook);
  if (cheapest != NO_SQUARE) {
    uint8_t black[32];
    const uint8_t defenders = ListBlackAttackersOfSquare<King, MarkPinned, XRay>(file, rank, black);
    if (m_Board[cheapest] == WHITE_PAWN || defenders == 0) {
      guards.AddUnique(cheapest);
      return false;
    }
    if (defenders == 1 && (black[0] & 63) == rook) return false;
  }
  return !IsQuickMateAfterBlackMove(*this, rook, target);
}

bool TChessboard::DoesLineOfferBlackRookEscape(int file, int rank, int rookFile, int rookRank, TSquareSet& guards) {
  const TSquareSet saved = guards;
  const int rook = MakeSquare(rookFile, rookRank);
  constexpr int DIRECTIONS[4][2] = {{-1, 0}, {+1, 0}, {0, -1}, {0, +1}};
  for (const auto& direction : DIRECTIONS) {
    for (int f = file + direction[0], r = rank + direction[1]; IsOnBoard(f, r); f += direction[0], r += direction[1]) {
      const int square = MakeSquare(f, r);
      const TFigureCode figure = m_Board[square];
      if (IsBlack(figure)) break;
      // Beside the rook an empty square is no way out by itself.
      if (figure == EMPTY && SquareDistance(square, rook) <= 1) continue;
      // A white rook or queen on the line can be exchanged or contested.
      if (figure == WHITE_ROOK || figure == WHITE_QUEEN || IsLineSquareSafeForBlackRook(f, r, rookFile, rookRank, guards)) {
        guards = saved;
        return true;
      }
      if (figure != EMPTY) break;
    }
  }
  return false;
}

bool TChessboard::IsBlackRookWithoutEscape(int file, int rank, TSquareSet& area, const TSquareSet& ignored,
                                           TSquareSet& guards, const TSquareList64&) {
  const int rook = MakeSquare(file, rank);
  area.AddUnique(static_cast<TSquare>(rook));
  if (DoesLineOfferBlackRookEscape(file, rank, file, rank, guards)) return false;
  constexpr int NEIGHBOURS[4][2] = {{0, -1}, {0, +1}, {-1, 0}, {+1, 0}};
  for (const auto& step : NEIGHBOURS) {
    const int f = file + step[0], r = rank + step[1];
    if (!IsOnBoard(f, r)) continue;
    const TFigureCode figure = m_Board[MakeSquare(f, r)];
    if (IsBlack(figure)) continue;
    if (figure != EMPTY) {
      if (CanBlackCaptureOnSquare(f, r)) return false;
      continue;
    }
    if (!CanBlackRookStepToSquareSafely(f, r, file, rank, ignored)) continue;
    area.AddUnique(static_cast<TSquare>(MakeSquare(f, r)));
    if (DoesLineOfferBlackRookEscape(f, r, file, rank, guards)) return false;
  }
  return true;
}

bool TChessboard::IsBlackRookConfinedToOneRankAndFile(int file, int rank, TSquareSet& area, const TSquareSet& ignored) {
  const int rook = MakeSquare(file, rank);
  const int own = CanBlackRookStepToSquareSafely(file, rank, file, rank, ignored) ? 1 : 0;
  TSquareList64 queue{}, scannedFiles{}, scannedRanks{}, safeFiles{}, safeRanks{};
  queue.AddUnique(static_cast<TSquare>(rook));
  for (int next = 0; next < queue.m_nCount; ++next) {
    const int from = queue.m_aSquares[next];
    for (const bool alongFile : {true, false}) {
      TSquareList64& scanned = alongFile ? scannedFiles : scannedRanks;
      TSquareList64& safeLines = alongFile ? safeFiles : safeRanks;
      const int line = alongFile ? FileOf(from) : RankOf(from);
      if (scanned.Contains(static_cast<TSquare>(line))) continue;
      scanned.AddUnique(static_cast<TSquare>(line));
      int safeOnLine = 0;
      for (const int step : {-1, +1}) {
        for (int f = FileOf(from) + (alongFile ? 0 : step), r = RankOf(from) + (alongFile ? step : 0); IsOnBoard(f, r);
             f += alongFile ? 0 : step, r += alongFile ? step : 0) {
          const TFigureCode figure = m_Board[MakeSquare(f, r)];
          if (IsBlack(figure)) break;
          if (CanBlackRookStepToSquareSafely(f, r, file, rank, ignored)) {
            const TSquare square = static_cast<TSquare>(MakeSquare(f, r));
            area.AddUnique(square);
            queue.AddUnique(square);
            safeLines.AddUnique(static_cast<TSquare>(alongFile ? f : r));
            // A second line, or more than two squares on one, is room enough.
            if (safeLines.m_nCount >= 2 || ++safeOnLine + own > 2) return false;
          }
          if (figure != EMPTY) break;
        }
      }
    }
  }
  return true;
}
