// Who can take what: the checkers of either king, White's officer captures
// on a square, black figures boxed in, whether a white move is free to be
// played, and the short searches of whether Black wins a white figure or
// escapes a mate in one. The position itself is never changed; moves are
// played on the ply slots below it.

#include "board/chessboard.h"
#include "board/record/figure_guards.h"
#include "board/record/material_counts.h"
#include "board/record/search_data.h"
#include "board/results.h"
#include "board/squares/geometry.h"
#include "search/analysis/reply_loops.h"

namespace {

constexpr TFigureCode FIRST_BLACK_OFFICER = BLACK | BISHOP;

bool IsWhiteOfficerCode(TFigureCode code) { return IsWhite(code) && KindOf(code) > PAWN; }

// The first figure from (file, rank) along the step, or NO_SQUARE.
TSquare FirstOccupiedSquareOnRay(const TChessboard& position, int file, int rank, int fileStep, int rankStep) {
  for (file += fileStep, rank += rankStep; IsOnBoard(file, rank); file += fileStep, rank += rankStep)
    if (position.m_Board[MakeSquare(file, rank)] != EMPTY) return TSquare(MakeSquare(file, rank));
  return NO_SQUARE;
}

// The checker of the king of the side Victim by a scan from the king:
// pawns, then the eight lines, then knights.
template <uint8_t Victim>
TSquare FindCheckerOf(const TChessboard& position) {
  constexpr uint8_t checker = Opponent(Victim);
  const TKingSquare& king = Victim == BLACK ? position.m_BlackKing : position.m_WhiteKing;
  // A checking pawn stands one rank toward its own side of the king.
  constexpr int pawnRankStep = Victim == BLACK ? -1 : 1;
  const bool pawnRoom = Victim == BLACK ? king.m_Rank > 1 : king.m_Rank < 6;
  if (pawnRoom)
    for (int fileStep : {-1, 1}) {
      const int file = king.m_File + fileStep, rank = king.m_Rank + pawnRankStep;
      if (IsOnBoard(file, rank) && position.m_Board[MakeSquare(file, rank)] == (checker | PAWN))
        return TSquare(MakeSquare(file, rank));
    }
  for (int fileStep = -1; fileStep <= 1; ++fileStep)
    for (int rankStep = -1; rankStep <= 1; ++rankStep) {
      if (!fileStep && !rankStep) continue;
      const TSquare first = FirstOccupiedSquareOnRay(position, king.m_File, king.m_Rank, fileStep, rankStep);
      const uint8_t bits = fileStep && rankStep ? checker | BISHOP : checker | ROOK;
      if (first != NO_SQUARE && HasAllBits(position.m_Board[first], bits)) return first;
    }
  const int square = king.Square();
  const auto& offsets = g_anKnightJumpOffsets[g_abKnightSquareClass[square]];
  for (int i = 0; i < g_abKnightJumpCount[g_abKnightSquareClass[square]]; ++i)
    if (position.m_Board[square + offsets[i]] == (checker | KNIGHT)) return TSquare(square + offsets[i]);
  return NO_SQUARE;
}

// A black figure beside a walled-in rook that cannot make room: a pawn
// blocked in front with nothing to take, or a bishop shut in by black pawns.
bool IsWallFigureHeld(const TChessboard& position, int square) {
  const int file = FileOf(square), rank = RankOf(square);
  const TFigureCode code = position.m_Board[square];
  if (code == BLACK_PAWN) {
    // Blocked in front and nothing to take.
    if (rank == 0 || position.m_Board[square - 8] == EMPTY) return false;
    for (int f : {file - 1, file + 1})
      if (IsOnBoard(f, rank - 1) && IsWhite(position.m_Board[MakeSquare(f, rank - 1)])) return false;
    return true;
  }
  if (code != BLACK_BISHOP) return false;
  for (int fileStep : {-1, 1})
    for (int rankStep : {-1, 1})
      if (IsOnBoard(file + fileStep, rank + rankStep) &&
          position.m_Board[MakeSquare(file + fileStep, rank + rankStep)] != BLACK_PAWN)
        return false;
  return true;
}

// Every orthogonal neighbour of the black rook is a black figure that
// cannot make room and that Black still defends once the rook is gone.
bool IsBlackRookWalledInByHeldFigures(TChessboard& position, int square) {
  const int file = FileOf(square), rank = RankOf(square);
  constexpr int steps[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
  TSquare walls[4];
  int count = 0;
  for (const auto& step : steps)
    if (IsOnBoard(file + step[0], rank + step[1])) walls[count++] = TSquare(MakeSquare(file + step[0], rank + step[1]));
  for (int i = 0; i < count; ++i)
    if (!IsBlack(position.m_Board[walls[i]])) return false;
  for (int i = 0; i < count; ++i)
    if (!IsWallFigureHeld(position, walls[i])) return false;
  TLiftedFigure rook(position, TSquare(square));
  for (int i = 0; i < count; ++i)
    if (!position.IsSquareAttackedByBlack(FileOf(walls[i]), RankOf(walls[i]))) return false;
  return true;
}

// White to move: after every white answer, the figure followed to its new
// square when it moved, Black still wins it (also when White has none).
bool DoesEveryWhiteAnswerLoseFigure(TChessboard& position, int square, int plies) {
  TMove answers[SIDE_MOVE_LIST_SIZE];
  const uint8_t count = GenerateWhiteMoveList(position, answers);
  for (int i = 0; i < count; ++i) {
    TChessboard& child = position.CopyToNextPly();
    TMove answer = answers[i];
    if (child.MakeWhiteMove(answer) != MM_MADE) continue;
    const int followed = answers[i].m_From == square ? answers[i].m_To : square;
    if (!child.CanBlackWinFigureWithinPlies(followed, plies)) return false;
  }
  return true;
}

}  // namespace

// Checkers.

TSquare TChessboard::FindWhiteCheckerOfBlackKing() const { return FindCheckerOf<BLACK>(*this); }
TSquare TChessboard::FindBlackCheckerOfWhiteKing() const { return FindCheckerOf<WHITE>(*this); }

TSquare TChessboard::GetWhiteCheckerSquare() const {
  if (m_BlackKingChecker != CHECKER_DOUBLE) return m_BlackKingChecker;
  // Of two checkers the figure that has just moved is the one to answer.
  return m_pParent ? m_LastMove.m_To : FindWhiteCheckerOfBlackKing();
}

TFigureCode TChessboard::GetBlackCheckerOfWhiteKing(int& file, int& rank) const {
  TSquare square = m_WhiteKingChecker;
  if (square == CHECKER_DOUBLE) square = m_pParent ? m_LastMove.m_To : FindBlackCheckerOfWhiteKing();
  if (square >= 64) return EMPTY;
  file = FileOf(square);
  rank = RankOf(square);
  return m_Board[square];
}

// Captures on a square.

bool TChessboard::FindWhiteOfficerAttackingSquare(int file, int rank, int& fromFile, int& fromRank) const {
  const int target = MakeSquare(file, rank);
  auto found = [&](int square) {
    fromFile = FileOf(square);
    fromRank = RankOf(square);
    return true;
  };
  const auto& offsets = g_anKnightJumpOffsets[g_abKnightSquareClass[target]];
  for (int i = 0; i < g_abKnightJumpCount[g_abKnightSquareClass[target]]; ++i)
    if (m_Board[target + offsets[i]] == WHITE_KNIGHT) return found(target + offsets[i]);
  // Along the lines a queen is named before a rook, a rook before a bishop.
  TSquare byKind[3] = {NO_SQUARE, NO_SQUARE, NO_SQUARE};
  for (int fileStep = -1; fileStep <= 1; ++fileStep)
    for (int rankStep = -1; rankStep <= 1; ++rankStep) {
      if (!fileStep && !rankStep) continue;
      const TSquare first = FirstOccupiedSquareOnRay(*this, file, rank, fileStep, rankStep);
      if (first == NO_SQUARE) continue;
      const bool diagonal = fileStep && rankStep;
      const TFigureCode code = m_Board[first];
      const int kind = code == WHITE_QUEEN ? 0 : code == WHITE_ROOK && !diagonal ? 1
                                                 : code == WHITE_BISHOP && diagonal ? 2 : -1;
      if (kind >= 0 && byKind[kind] == NO_SQUARE) byKind[kind] = first;
    }
  for (TSquare square : byKind)
    if (square != NO_SQUARE) return found(square);
  return false;
}

bool TChessboard::CanWhiteOfficerCaptureOnSquare(int file, int rank) {
  const TFigureCode code = m_Board[MakeSquare(file, rank)];
  if (code == EMPTY) {
    int fromFile, fromRank;
    return FindWhiteOfficerAttackingSquare(file, rank, fromFile, fromRank);
  }
  if (IsWhite(code)) return false;
  // In check by another figure only the king may take, and the king is no
  // officer; the king and White's pawns never count among the capturers.
  if (m_WhiteKingChecker != CHECKER_NONE && m_WhiteKingChecker != MakeSquare(file, rank)) return false;
  uint8_t attackers[MAX_SAFE_CAPTURERS];
  const uint8_t count = ListWhiteAttackersOfSquare<NoKing, SkipPinned, NoXRay>(file, rank, attackers);
  for (int i = 0; i < count; ++i)
    if (IsWhiteOfficerCode(m_Board[attackers[i]])) return true;
  return false;
}

bool TChessboard::IsEdgeSquareGuardedOnlyByBlackKnights(int square) {
  if (!IsEdgeSquare(square)) return false;
  uint8_t attackers[MAX_SAFE_CAPTURERS];
  const uint8_t count = ListBlackAttackersOfSquare<King, SkipPinned, NoXRay>(FileOf(square), RankOf(square), attackers);
  bool knight = false;
  for (int i = 0; i < count; ++i) {
    const TFigureCode code = m_Board[attackers[i] & 63];
    if (code == BLACK_KNIGHT) knight = true;
    else if (code != BLACK_KING) return false;
  }
  if (!knight) return false;
  return SquareDistance(square, m_BlackKing.Square()) > 1 || !IsSquareAttackedByWhite(FileOf(square), RankOf(square));
}

// Boxed-in black figures.

uint8_t TChessboard::IsBlackFigureBoxedIn(int square) {
  const int file = FileOf(square), rank = RankOf(square);
  auto eachDiagonalNeighbourHolds = [&](auto holds) {
    for (int fileStep : {-1, 1})
      for (int rankStep : {-1, 1})
        if (IsOnBoard(file + fileStep, rank + rankStep) && !holds(m_Board[MakeSquare(file + fileStep, rank + rankStep)]))
          return false;
    return true;
  };
  switch (m_Board[square]) {
    case BLACK_BISHOP: {
      if (!m_aFigureCounts[FC_BLACK_ROOKS] && !m_aFigureCounts[FC_BLACK_QUEENS]) return 0;
      const uint8_t value =
          IsEdgeSquare(square) && eachDiagonalNeighbourHolds([](TFigureCode c) { return KindOf(c) == PAWN; }) ? 1 : 0;
      // On the first rank beside the white king, with both squares in front
      // shut by pawns, a black pawn on the second rank away from the white
      // king promotes behind the bishop's wall.
      if (rank == 0 && m_WhiteKing.m_Rank == 0) {
        auto shut = [&](int f) { return !IsOnBoard(f, 1) || KindOf(m_Board[MakeSquare(f, 1)]) == PAWN; };
        if (shut(file - 1) && shut(file + 1)) {
          const int step = m_WhiteKing.m_File < file ? 1 : -1;
          for (int f = file; IsOnBoard(f, 1); f += step)
            if (m_Board[MakeSquare(f, 1)] == BLACK_PAWN) return 2;
        }
      }
      return value;
    }
    case BLACK_ROOK: return IsBlackRookWalledInByHeldFigures(*this, square) ? 1 : 0;
    default: return 0;
  }
}

// A white move free to be played.

uint8_t TChessboard::IsMoveUnblockedAndUnpinned(const TMove& move) const {
  const int from = move.m_From, to = move.m_To;
  if (IsWhite(m_Board[to]) || !IsWhite(m_Board[from])) return 0;
  if (ShareLine(from, to) && (Between(from, to) & m_bbOccupied)) return 0;
  if (m_Board[from] == WHITE_KING) return IsSquareAttackedByBlack(FileOf(to), RankOf(to)) ? 0 : 1;
  return IsFigurePinnedForMove<WHITE>(from, to) ? 0 : 1;
}

// Short searches.

bool TChessboard::CanBlackWinFigureWithinPlies(int square, int plies) {
  const int file = FileOf(square), rank = RankOf(square);
  if (plies <= 1) {
    if (SquareDistance(square, m_BlackKing.Square()) <= 1 && !IsSquareAttackedByWhite(file, rank)) return true;
    uint8_t attacker;
    return m_BlackKingChecker == CHECKER_NONE && FindBlackAttackerOfSquare<NoKing, SkipPinned>(file, rank, attacker);
  }
  TMove moves[SIDE_MOVE_LIST_SIZE];
  const uint8_t count = GenerateBlackReplyList(*this, moves);
  if (AnyMadeBlackReply(*this, moves, count, [&](TChessboard&, const TMove& move, uint8_t) { return move.m_To == square; }))
    return true;
  return AnyMadeBlackReply(*this, moves, count, [&](TChessboard& child, const TMove&, uint8_t made) {
    return made == MM_DEFENDS || DoesEveryWhiteAnswerLoseFigure(child, square, plies - 2);
  });
}

uint8_t TChessboard::HasBlackEscapeFromMateInOne(int square) {
  if (m_nMoves & 1) {
    // White cannot pass out of check: the question has no answer then, and
    // an escape is assumed so that no net is built on it.
    if (m_WhiteKingChecker != CHECKER_NONE) return 1;
    return PlayWhitePassOnNextPly().HasBlackEscapeFromMateInOne(square);
  }
  TMove moves[SIDE_MOVE_LIST_SIZE];
  const uint8_t count = ListBlackMovesGuardingSquare(FileOf(square), RankOf(square), moves);
  return AnyMadeBlackReply(*this, moves, count, [](TChessboard& child, const TMove&, uint8_t made) {
    return made == MM_DEFENDS || !child.HasWhiteMateInOne();
  }) ? 1 : 0;
}

// Winning figures.

uint8_t TChessboard::CanBlackWinWhiteOfficer() {
  const int king = m_BlackKing.Square();
  auto kingTakes = [&](int square) {
    if (SquareDistance(square, king) > 1) return false;
    TEmptiedSquare lifted(*this, king);
    return !IsSquareAttackedByWhiteByRays(FileOf(square), RankOf(square));
  };
  for (int square = 0; square < 64; ++square) {
    if (!IsWhiteOfficerCode(m_Board[square])) continue;
    if (kingTakes(square)) return 1;
    // In check only the king's capture or the capture of the checker helps.
    if (m_BlackKingChecker != CHECKER_NONE && m_BlackKingChecker != square) continue;
    uint8_t attacker;
    if (FindBlackAttackerOfSquare<NoKing, SkipPinned>(FileOf(square), RankOf(square), attacker)) return 1;
  }
  return 0;
}

bool TChessboard::CanWhiteWinLastBlackOfficerAfterMove(const TMove& move) {
  const int target = move.m_To;
  if (SquareDistance(target, m_BlackKing.Square()) <= 2 || CountBlackOfficers(*this) != 1) return false;
  for (int fileStep : {-1, 1}) {
    const int file = FileOf(target) + fileStep, rank = RankOf(target) - 1;
    if (IsOnBoard(file, rank) && IsWhite(m_Board[MakeSquare(file, rank)]) && MakeSquare(file, rank) != move.m_From)
      return false;
  }
  int officer = 0;
  while (m_Board[officer] < FIRST_BLACK_OFFICER) ++officer;
  if (RankOf(officer) < 6 && m_aFigureCounts[FC_BLACK_PAWNS])
    for (int fileStep : {-1, 1}) {
      const int file = FileOf(officer) + fileStep, rank = RankOf(officer) + 1;
      if (!IsOnBoard(file, rank)) continue;
      const int pawn = MakeSquare(file, rank);
      if (m_Board[pawn] == BLACK_PAWN && !IsFigurePinnedForMove<BLACK>(pawn, officer)) return false;
    }
  uint8_t attackers[MAX_SAFE_CAPTURERS];
  const uint8_t count = ListWhiteAttackersOfSquare<King, MarkPinned, XRay>(FileOf(officer), RankOf(officer), attackers);
  const bool besideKing = SquareDistance(officer, m_BlackKing.Square()) <= 1;
  for (int i = 0; i < count; ++i) {
    if (attackers[i] >= ATTACKER_PINNED) continue;
    // Beside the black king the king cannot take, nor a single attacker.
    if (besideKing && (count == 1 || attackers[i] == m_WhiteKing.Square())) continue;
    const bool promotes = m_Board[attackers[i]] == WHITE_PAWN && RankOf(officer) == 7;
    TMove capture{attackers[i], TSquare(officer), uint8_t(promotes ? QUEEN : 0), 0};
    TChessboard& child = CopyToNextPly();
    if (child.MakeWhiteMove(capture) != MM_MADE) continue;
    uint8_t guard;
    const bool targetHeld = SquareDistance(target, child.m_BlackKing.Square()) > 3 ||
                            child.FindWhiteAttackerOfSquare<King, SkipPinned>(FileOf(target), RankOf(target), guard);
    if (targetHeld && !child.TestBlackRepliesForSquare(target)) return true;
  }
  return false;
}

bool TChessboard::TestBlackRepliesForSquare(int square) {
  TMove replies[SIDE_MOVE_LIST_SIZE];
  const uint8_t count = GenerateBlackReplyList(*this, replies);
  return AnyMadeBlackReply(*this, replies, count, [&](TChessboard& child, const TMove& reply, uint8_t made) {
    if (made == MM_DEFENDS) return true;
    const int to = reply.m_To;
    if (reply.m_From == square) {
      // The figure on the square gets away: to a square White does not
      // attack, one the black king holds against a single attacker, or with check.
      uint8_t attackers[MAX_SAFE_CAPTURERS];
      const uint8_t attacked = child.ListWhiteAttackersOfSquare<King, SkipPinned, NoXRay>(FileOf(to), RankOf(to), attackers);
      const bool kingHolds = attacked == 1 && attackers[0] != child.m_WhiteKing.Square() &&
                             SquareDistance(child.m_BlackKing.Square(), to) <= 1;
      return attacked == 0 || kingHolds || child.m_WhiteKingChecker != CHECKER_NONE;
    }
    uint8_t attacker;
    return child.FindBlackAttackerOfSquare<King, SkipPinned>(FileOf(square), RankOf(square), attacker);
  });
}
