// SH_SEASNAKE: the pawn and capture rules of White's candidates while the
// white king walks toward the pendulum. The walk only works while Black is
// frozen, so a white pawn move or capture is a candidate when it cannot hand
// the pendulum figure a check or a black pawn a capture that unfreezes
// Black, and the pendulum figure itself may be taken only where the capture
// does not open the black king's lines. Moves are tried on copies in the next
// ply slot; a figure lifted for a question is put back before returning.

#include <algorithm>

#include "board/chessboard.h"
#include "board/record/search_data.h"
#include "board/squares/geometry.h"

namespace {

constexpr int SEVENTH_RANK = 6;
constexpr int EIGHTH_RANK = 7;
constexpr int ATTACKER_ROOM = 40;

constexpr bool IsOfficer(TFigureCode code) { return (code & (BISHOP | ROOK | KNIGHT)) != 0; }

}  // namespace

// Which white figures may take the pendulum figure.

namespace {

// A rook on the black king's file or rank with one lesser black figure between
// keeps that line closed when it takes the pendulum figure on the same line.
bool KeepsBlackKingLineClosed(const TChessboard& board, int pendulum, int rook) {
  if (board.m_Board[rook] != WHITE_ROOK) return false;
  const int king = board.m_BlackKing.Square();
  const bool file = FileOf(rook) == FileOf(king), rank = RankOf(rook) == RankOf(king);
  if (!file && !rank) return false;
  const TBitboard between = Between(rook, king) & board.m_bbOccupied;
  if (CountSquares(between) != 1) return false;
  const TFigureCode blocker = board.m_Board[LowestSquare(between)];
  if (!IsBlack(blocker) || (blocker & ROOK)) return false;
  return file ? FileOf(pendulum) == FileOf(rook) : RankOf(pendulum) == RankOf(rook);
}

}  // namespace

bool TChessboard::CanCapturePendulumFigureFrom(int pendulum, int attacker) {
  if (SquareDistance(pendulum, m_BlackKing.Square()) == 1) return false;
  if (m_pSearchData->m_SeaSnakeKeyWhiteFigures.Contains(static_cast<TSquare>(attacker)))
    return KeepsBlackKingLineClosed(*this, pendulum, attacker);
  if (attacker == m_WhiteKing.Square()) return !IsSquareAttackedByBlack(FileOf(pendulum), RankOf(pendulum));
  if (!IsFigurePinnedForMove<WHITE>(attacker, pendulum)) return true;
  return KeepsBlackKingLineClosed(*this, pendulum, attacker);
}

uint8_t TChessboard::GeneratePendulumCaptures(TMove* moves) {
  const TSeaSnakeRecord& record = m_pSearchData->m_SeaSnakeRecord;
  int pendulum = FindSeaSnakeKeySquare(record);
  if (pendulum == NO_SQUARE) {
    // The figure escaped with Black's last move: it stands where that move went.
    if (!m_pParent || m_pParent->FindSeaSnakeKeySquare(record) != m_LastMove.m_From) return 0;
    pendulum = m_LastMove.m_To;
  }
  if (m_WhiteKingChecker != CHECKER_NONE && m_WhiteKingChecker != pendulum) return 0;

  uint8_t attackers[ATTACKER_ROOM];
  const uint8_t listed =
      ListWhiteAttackersOfSquare<King, MarkPinned, XRay>(FileOf(pendulum), RankOf(pendulum), attackers);
  TSquareSet capturers;
  for (int i = 0; i < listed; ++i)
    if (IsUnmarkedAttacker(attackers[i]) && CanCapturePendulumFigureFrom(pendulum, attackers[i]))
      capturers.AddUnique(attackers[i]);
  if (!capturers.m_nCount) return 0;

  const uint8_t count = m_bFigureListsValid ? GenerateWhiteCapturesOnSquare<TCaptureSource::PieceLists>(moves, pendulum)
                                            : GenerateWhiteCapturesOnSquare<TCaptureSource::AttackerList>(moves, pendulum);
  const TMove* kept = std::remove_if(moves, moves + count, [&](const TMove& move) {
    return !capturers.Contains(move.m_From);
  });
  return static_cast<uint8_t>(kept - moves);
}

// Checks the pendulum figure gets after a white pawn move.

bool TChessboard::DoesPawnCaptureLetPendulumCheck(int fromFile, int fromRank, int toFile, int toRank, int pendulum,
                                                  uint8_t& bCheck, const int8_t* placement, int pendulumSquare1) {
  bCheck = 0;
  if (pendulum >= 64 || pendulum == MakeSquare(toFile, toRank)) return false;
  TChessboard& after = CopyToNextPly();
  TMove move{static_cast<TSquare>(MakeSquare(fromFile, fromRank)), static_cast<TSquare>(MakeSquare(toFile, toRank)),
             static_cast<uint8_t>(toRank == EIGHTH_RANK ? QUEEN : 0), 0};
  if (after.MakeWhiteMove(move) != MM_MADE) return false;
  const int king = after.m_WhiteKing.Square();
  // A bishop of the other colour can never check the king.
  if (after.m_Board[pendulum] == BLACK_BISHOP && SquareColour(pendulum) != SquareColour(king)) return false;

  TMove replies[MAX_FIGURE_MOVES];
  const uint8_t count = after.GenerateBlackFigureMoves(pendulum, replies);
  TSquareSet checks;
  for (int i = 0; i < count; ++i) {
    TChessboard& reply = after.CopyToNextPly();
    const uint8_t made = reply.MakeBlackMove(replies[i], false);
    if (made == MM_DEFENDS) break;
    if (made == MM_MADE && reply.m_WhiteKingChecker != CHECKER_NONE) checks.AddUnique(replies[i].m_To);
  }
  for (int i = 0; i < checks.m_nCount; ++i) {
    const int square = checks.m_aSquares[i];
    // A check on a square the walk may use next to the king is met by the walk itself.
    if (square == pendulumSquare1 || (placement && placement[square] != 0 && SquareDistance(square, king) <= 1))
      continue;
    bCheck = 1;
    m_pSearchData->m_bPendulumCheckSeen = 1;
    if (LineDistance(FileOf(square), fromFile) == 1 && RankOf(square) == fromRank + 1) return true;
  }
  return false;
}

// Tracked pawns and their captures.

TSquareSet& TChessboard::AddThreatenedWhitePawnToSet(TSquareSet& pawns, int file, int rank) {
  const int pawn = MakeSquare(file, rank);
  if (m_pSearchData->m_SeaSnakeKeyWhiteFigures.Contains(static_cast<TSquare>(pawn))) return pawns;
  auto passable = [&](int square) { return m_Board[square] == EMPTY || m_Board[square] == WHITE_KING; };
  for (int up = rank + 1; up <= SEVENTH_RANK; ++up) {
    const int square = MakeSquare(file, up);
    if (passable(square)) continue;
    if (m_Board[square] == BLACK_PAWN) return pawns;  // a black pawn in front holds it anyway
    break;
  }

  // The far file: a black pawn there that could retake once the pawn is gone
  // only matters when nothing stands below it and no white pawn beside guards.
  const int far = 2 * file - FileOf(m_LastMove.m_To);
  bool add = true;
  if (far >= 0 && far <= 7 && rank < 5) {
    for (int up = rank + 2; up <= SEVENTH_RANK; ++up) {
      const int square = MakeSquare(far, up);
      if (passable(square)) continue;
      if (m_Board[square] == BLACK_PAWN) {
        bool occupiedBelow = false;
        for (int down = up - 1; down >= 0 && !occupiedBelow; --down) {
          const int below = MakeSquare(far, down);
          occupiedBelow = below != pawn && !passable(below);
        }
        if (!occupiedBelow) {
          add = false;
          for (int side : {far - 1, far + 1})
            for (int down = up - 2; down >= 1 && !add && side >= 0 && side <= 7; --down) {
              const int square2 = MakeSquare(side, down);
              add = square2 != pawn && m_Board[square2] == WHITE_PAWN;
            }
        }
      }
      break;
    }
  }
  if (add) pawns.AddUnique(static_cast<TSquare>(pawn));
  return pawns;
}

TSquare TChessboard::FindWhitePawnGuardingSquare(int file, int rank) const {
  if (rank < 2 || !m_aFigureCounts[FC_WHITE_PAWNS]) return NO_SQUARE;
  const int target = MakeSquare(file, rank);
  TSquare found = NO_SQUARE;
  for (int side : {file - 1, file + 1}) {
    if (side < 0 || side > 7) continue;
    const int pawn = MakeSquare(side, rank - 1);
    if (m_Board[pawn] != WHITE_PAWN || IsFigurePinnedForMove<WHITE>(pawn, target)) continue;
    if (found != NO_SQUARE) return GUARDING_PAWNS_BOTH;
    found = static_cast<TSquare>(pawn);
  }
  return found;
}

int8_t TChessboard::ClassifyWhitePawnCapture(int fromFile, int fromRank, int toFile, int toRank) {
  const int target = MakeSquare(toFile, toRank);
  const bool blackPawns = m_aFigureCounts[FC_BLACK_PAWNS] != 0;
  auto freeBlackPawnOn = [&](int file, int rank) {
    if (file < 0 || file > 7 || rank > 7) return false;
    const int square = MakeSquare(file, rank);
    return m_Board[square] == BLACK_PAWN && !IsFigurePinnedForMove<BLACK>(square, target);
  };
  auto blackPawnOn = [&](int file, int rank) {
    return file >= 0 && file <= 7 && rank <= 7 && m_Board[MakeSquare(file, rank)] == BLACK_PAWN;
  };

  if (m_Board[MakeSquare(fromFile, toRank)] == BLACK_PAWN) {
    // The pawn is blocked: its capture helps only when one pawn chain behind
    // it stays guarded, through the one file a black pawn retakes from.
    int retakeFile = -1;
    if (toRank <= 5 && blackPawns &&
        ((toFile > 0 && freeBlackPawnOn(toFile - 1, toRank + 1)) ||
         (toFile < 7 && freeBlackPawnOn(toFile + 1, toRank + 1))))
      retakeFile = toFile;
    bool noted = false;
    auto note = [&](bool allowed) {
      if (!allowed || noted) return false;
      noted = true;
      return true;
    };
    for (int rank = toRank;;) {
      if (rank < 2) return WALK_CAPTURE_REJECTED;
      if (rank != toRank && m_Board[MakeSquare(fromFile, rank - 1)] == WHITE_PAWN &&
          !note(retakeFile != -1 && fromFile == retakeFile))
        return WALK_CAPTURE_RESERVE;
      --rank;
      const TSquare guard = FindWhitePawnGuardingSquare(fromFile, rank);
      if (guard == GUARDING_PAWNS_BOTH) return WALK_CAPTURE_RESERVE;
      if (guard == NO_SQUARE) continue;
      if (!note(retakeFile != -1 && FileOf(guard) == retakeFile)) return WALK_CAPTURE_RESERVE;
    }
  }

  if (toRank > 5 || !blackPawns) return WALK_CAPTURE_WANTED;
  const bool leftRetake = toFile > 0 && freeBlackPawnOn(toFile - 1, toRank + 1);
  const bool rightRetake = toFile < 7 && freeBlackPawnOn(toFile + 1, toRank + 1);
  if (!leftRetake && !rightRetake) return WALK_CAPTURE_WANTED;
  const TSquareSet& wanted = m_pSearchData->m_aBlackPawnCaptureSquares;
  const bool leftPawn = blackPawnOn(toFile - 1, toRank + 1), rightPawn = blackPawnOn(toFile + 1, toRank + 1);
  if (toRank != EIGHTH_RANK &&
      ((leftPawn && wanted.Contains(static_cast<TSquare>(target + 7))) ||
       (rightPawn && wanted.Contains(static_cast<TSquare>(target + 9)))))
    return WALK_CAPTURE_REJECTED;
  for (int rank = fromRank - 1; rank >= 1; --rank)
    if (m_Board[MakeSquare(fromFile, rank)] == WHITE_PAWN) return WALK_CAPTURE_RESERVE;
  // A second black pawn on the retaking file keeps the file closed after the recapture.
  auto otherBlackPawnOnFile = [&](int file) {
    for (int rank = 1; rank <= SEVENTH_RANK; ++rank)
      if (rank != toRank + 1 && m_Board[MakeSquare(file, rank)] == BLACK_PAWN) return true;
    return false;
  };
  if ((leftPawn && otherBlackPawnOnFile(toFile - 1)) || (rightPawn && otherBlackPawnOnFile(toFile + 1)))
    return WALK_CAPTURE_REJECTED;
  return WALK_CAPTURE_RESERVE;
}

// Pushes of the tracked pawns.

uint8_t TChessboard::GenerateSeaSnakePawnMoves(const TSquareSet& pawns, int pendulum, TMove* moves,
                                               const int8_t* placement, int pendulumSquare1) {
  const TSearchData& data = *m_pSearchData;
  const int blackKing = m_BlackKing.Square();
  uint8_t written = 0;
  auto write = [&](int from, int to, uint8_t promotion) {
    moves[written++] = TMove{static_cast<TSquare>(from), static_cast<TSquare>(to), promotion, 0};
  };
  // A pawn whose capture squares beside the black king are thinly guarded
  // would give the king a way out.
  auto exposesBlackKing = [&](int file, int rank) {
    for (int side : {file - 1, file + 1}) {
      if (side < 0 || side > 7 || rank + 1 > 7) continue;
      const int square = MakeSquare(side, rank + 1);
      if (SquareDistance(square, blackKing) != 1) continue;
      uint8_t attackers[ATTACKER_ROOM];
      if (ListWhiteAttackersOfSquare<NoKing, MarkPinned, NoXRay>(side, rank + 1, attackers) < 2) return true;
    }
    return false;
  };
  auto onlyBoundAttackers = [&](int file, int rank) {
    uint8_t attackers[ATTACKER_ROOM];
    const uint8_t count = ListBlackAttackersOfSquare<NoKing, SkipPinned, NoXRay>(file, rank, attackers);
    for (int i = 0; i < count; ++i)
      if (!data.m_TiedBlackFigures.Contains(attackers[i])) return false;
    return true;
  };
  // A black pawn two ranks up beside the file would take the pushed pawn,
  // unless the push square is held by a white pawn and Black has no free taker.
  auto pushTakenByBlackPawn = [&](int file, int rank) {
    const int push = MakeSquare(file, rank + 1);
    for (int side : {file - 1, file + 1}) {
      if (side < 0 || side > 7) continue;
      const int black = MakeSquare(side, rank + 2);
      if (m_Board[black] != BLACK_PAWN || IsFigurePinnedForMove<BLACK>(black, push)) continue;
      bool supported = false;
      for (int down = rank + 1; down >= 1 && !supported; --down) supported = m_Board[MakeSquare(side, down)] == WHITE_PAWN;
      return !(IsSquareAttackedByUnpinnedWhitePawn(file, rank + 1) && supported && onlyBoundAttackers(file, rank + 1));
    }
    return false;
  };
  auto attackedByFreeBlackOfficer = [&](int pawn, int push) {
    uint8_t attackers[ATTACKER_ROOM];
    const uint8_t count = ListBlackAttackersOfSquareWithSquareEmptied<NoKing, MarkPinned, XRay>(
        FileOf(push), RankOf(push), attackers, pawn);
    for (int i = 0; i < count; ++i) {
      if (attackers[i] & ATTACKER_XRAY) continue;  // a pinned attacker still counts
      const TSquare square = static_cast<TSquare>(attackers[i] & 63);
      if (IsOfficer(m_Board[square]) && !data.m_TiedBlackFigures.Contains(square)) return true;
    }
    return false;
  };

  for (int i = 0; i < pawns.m_nCount; ++i) {
    const int pawn = pawns.m_aSquares[i], file = FileOf(pawn), rank = RankOf(pawn);
    if (m_Board[pawn] != WHITE_PAWN || exposesBlackKing(file, rank)) continue;
    const int push = pawn + 8;
    uint8_t bCheck = 0;
    if (m_Board[push] == EMPTY && !(rank < 6 && pushTakenByBlackPawn(file, rank)) &&
        !IsFigurePinnedForMove<WHITE>(pawn, push) && !data.m_aPawnFrontSquares.Contains(static_cast<TSquare>(push)) &&
        !DoesPawnCaptureLetPendulumCheck(file, rank, file, rank + 1, pendulum, bCheck, placement, pendulumSquare1) &&
        !(data.m_aTrackedPawnRoots.Contains(static_cast<TSquare>(pawn)) && attackedByFreeBlackOfficer(pawn, push))) {
      const uint8_t first = written;
      if (rank == SEVENTH_RANK)
        for (uint8_t kind : {QUEEN, ROOK, BISHOP, KNIGHT}) write(pawn, push, kind);
      else
        write(pawn, push, 0);
      // A push that gives the pendulum figure no check at all goes first.
      if (first > 0 && !bCheck) std::swap(moves[0], moves[first]);
    }
    if (rank == 1 && m_Board[push] == EMPTY && m_Board[push + 8] == EMPTY) {
      const int twoUp = push + 8;
      bool blackPawnBeside = false;
      for (int side : {file - 1, file + 1})
        for (int up : {4, 3})
          blackPawnBeside |= side >= 0 && side <= 7 && m_Board[MakeSquare(side, up)] == BLACK_PAWN;
      if (!data.m_aPawnFrontSquares.Contains(static_cast<TSquare>(twoUp)) && !blackPawnBeside &&
          !IsFigurePinnedForMove<WHITE>(pawn, twoUp) &&
          !DoesPawnCaptureLetPendulumCheck(file, rank, file, rank + 2, pendulum, bCheck, placement, pendulumSquare1))
        write(pawn, twoUp, 0);
    }
  }
  return written;
}

void TChessboard::ScoreAndSortWhitePawnCaptures(TMove* moves, int count) {
  auto blackPawnOnFile = [&](const TChessboard& board, int file) {
    if (file < 0 || file > 7) return false;
    for (int rank = 1; rank <= SEVENTH_RANK; ++rank)
      if (board.m_Board[MakeSquare(file, rank)] == BLACK_PAWN) return true;
    return false;
  };
  for (int i = 0; i < count; ++i) {
    TMove& move = moves[i];
    TMove played = move;
    TChessboard& after = CopyToNextPly();
    if (after.MakeWhiteMove(played) != MM_MADE) {
      move.m_Priority = 127;
      continue;
    }
    const int from = move.m_From, target = move.m_To, file = FileOf(target);
    if (m_Board[from] != WHITE_PAWN || FileOf(from) == file) {
      move.m_Priority = 0;
      continue;
    }
    bool recapture = false;
    if (RankOf(target) < 6 && after.m_aFigureCounts[FC_BLACK_PAWNS])
      for (int side : {file - 1, file + 1}) {
        if (side < 0 || side > 7) continue;
        const int black = MakeSquare(side, RankOf(target) + 1);
        recapture |= after.m_Board[black] == BLACK_PAWN && !after.IsFigurePinnedForMove<BLACK>(black, target);
      }
    int8_t priority = recapture ? 0 : -10;
    // Away from every black pawn the capture opens no file for Black.
    if (!blackPawnOnFile(after, FileOf(from)) && !blackPawnOnFile(after, 2 * FileOf(from) - file))
      priority = recapture ? -5 : -15;
    move.m_Priority = priority;
  }
  std::sort(moves, moves + count, MoveScoreLess);
}

// Checks a black line figure can reach.

bool TChessboard::CanBlackFigureCheckWhiteKing(int square) {
  if (square < 0 || square >= 64) return false;
  const TFigureCode figure = m_Board[square];
  const int king = m_WhiteKing.Square();
  // A check over an empty corner square, the figure free to go there.
  auto viaCorner = [&](int corner) {
    return IsPathEmpty(square, corner) && !IsBlack(m_Board[corner]) && IsPathEmpty(corner, king) &&
           !IsFigurePinnedForMove<BLACK>(square, corner);
  };
  // A check by taking the single white figure between the two.
  auto byCapture = [&] {
    const TBitboard between = Between(square, king) & m_bbOccupied;
    if (CountSquares(between) != 1) return false;
    const int blocker = LowestSquare(between);
    return IsWhite(m_Board[blocker]) && !IsFigurePinnedForMove<BLACK>(square, blocker);
  };

  if (figure == BLACK_ROOK || figure == BLACK_QUEEN) {
    if (ShareRankOrFile(square, king)) return byCapture();
    return viaCorner(MakeSquare(FileOf(square), RankOf(king))) || viaCorner(MakeSquare(FileOf(king), RankOf(square)));
  }
  if (figure != BLACK_BISHOP || SquareColour(square) != SquareColour(king)) return false;
  if (ShareDiagonal(square, king)) return byCapture();
  // The crossings of the bishop's diagonals with the king's.
  const int difference = FileOf(square) - RankOf(square), sum = FileOf(king) + RankOf(king);
  const int difference2 = FileOf(king) - RankOf(king), sum2 = FileOf(square) + RankOf(square);
  for (const auto& [d, s] : {std::pair{difference, sum}, std::pair{difference2, sum2}}) {
    const int file = (s + d) / 2, rank = (s - d) / 2;
    if (IsOnBoard(file, rank) && viaCorner(MakeSquare(file, rank))) return true;
  }
  return false;
}
