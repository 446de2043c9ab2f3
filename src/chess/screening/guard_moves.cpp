// Guarding a square in one move, for either side: the moves after which a
// square is attacked by the mover's side or occupied by the moved figure. A
// figure steps to a square from which it sees the target, a line is opened
// onto it, castling brings a rook onto its line, a pawn promotes into a
// figure that reaches it. The white rules and their black mirrors are one
// body over the colour; the boolean forms stop at the first move the list
// forms would write.

#include <algorithm>

#include "board/chessboard.h"
#include "board/record/figure_guards.h"
#include "board/squares/geometry.h"

namespace {

template <uint8_t Side>
bool DoesMoveUnmaskLineOf(const TChessboard& position, int from, int to, int target);

constexpr int Forward(uint8_t side) { return side == WHITE ? 8 : -8; }
// Rank index counted from the side's own first rank.
constexpr int OwnRank(uint8_t side, int square) { return side == WHITE ? RankOf(square) : 7 - RankOf(square); }

}  // namespace

bool TChessboard::TGuardMoveSink::Add(const TMove& move) {
  if (!m_pMoves) {
    m_Count = 1;
    return true;
  }
  // A list that could not take every move misses some: a guard missed is a
  // defence overlooked in a heuristic pass, never a false claim.
  if (m_Count < m_Capacity) m_pMoves[m_Count++] = move;
  return false;
}

bool TChessboard::TGuardMoveSink::Add(int from, int to, uint8_t promotedKind) {
  return Add(TMove{static_cast<TSquare>(from), static_cast<TSquare>(to), promotedKind, 0});
}

namespace {

template <uint8_t Side>
bool IsSquareAttackedAfterMoveOf(TChessboard& position, int file, int rank, const TMove& move) {
  TChessboardRestorer restorer(&position);
  position.PlayMoveInPlace(move);
  return position.IsSquareAttackedBy<Side>(file, rank);
}

}  // namespace

bool TChessboard::IsSquareAttackedByWhiteAfterMove(int file, int rank, const TMove& move) {
  return IsSquareAttackedAfterMoveOf<WHITE>(*this, file, rank, move);
}
bool TChessboard::IsSquareAttackedByBlackAfterMove(int file, int rank, const TMove& move) {
  return IsSquareAttackedAfterMoveOf<BLACK>(*this, file, rank, move);
}

template <uint8_t Side>
bool TChessboard::DoesMovedFigureAttackSquareOf(const TMove& move, int square) {
  const int from = move.m_From, to = move.m_To;
  const uint8_t kind = KindOf(m_Board[from]);
  // The figure has left its square: a rook moving away along its own line
  // still sees what lies behind it.
  TBitboard occupied = (m_bbOccupied & ~SquareBit(from)) | SquareBit(to);
  bool attacks = false;
  if (kind == KING && FileDistance(from, to) >= 2) {
    const int rookFrom = to > from ? from + 3 : from - 4, rookTo = (from + to) / 2;
    occupied = (occupied & ~SquareBit(rookFrom)) | SquareBit(rookTo);
    attacks = HasSquare(RookAttacks(rookTo, occupied), square);
  } else if (kind != KING) {
    const bool promotes = kind == PAWN && OwnRank(Side, from) == 6;
    const uint8_t lands = promotes ? (move.PromotedKind() ? move.PromotedKind() : QUEEN) : kind;
    switch (lands) {
      case PAWN:
        attacks = HasSquare(g_abbPawnAttacks[ColourIndex(Side)][to], square);
        break;
      case KNIGHT:
        attacks = IsKnightJump(square, to);
        break;
      case BISHOP:
        attacks = HasSquare(BishopAttacks(to, occupied), square);
        break;
      case ROOK:
        attacks = HasSquare(RookAttacks(to, occupied), square);
        break;
      default:
        attacks = HasSquare(QueenAttacks(to, occupied), square);
    }
  }
  // A queen moving off a line was the line's own figure: it uncovers nothing.
  if (attacks || kind == QUEEN) return attacks;
  if (kind == PAWN && FileOf(from) != FileOf(to) && m_Board[to] == EMPTY) return DoesMoveUncoverLineOn<Side>(move, square);
  return DoesMoveUnmaskLineOf<Side>(*this, from, to, square);
}

namespace {

// The figure on `from` stands alone between a line figure of its side and
// the target, and `to` is off the stretch between them: a figure that stays
// on the line (on either side of its square) still screens it.
template <uint8_t Side>
bool DoesMoveUnmaskLineOf(const TChessboard& position, int from, int to, int target) {
  const TSquare behind = position.FindLineFigureBehind(Side, from, target);
  return behind != NO_SQUARE && !HasSquare(Between(behind, target), to);
}

}  // namespace

bool TChessboard::DoesMovedWhiteFigureAttackSquare(const TMove& move, int square) {
  return DoesMovedFigureAttackSquareOf<WHITE>(move, square);
}
bool TChessboard::DoesBlackMoveGuardSquare(const TMove& move, int square) {
  return DoesMovedFigureAttackSquareOf<BLACK>(move, square);
}

uint8_t TChessboard::ListPromotionsAttackingSquare(int pawnFile, int pawnRank, int promotionFile, int promotionRank,
                                                   int targetFile, int targetRank, TMove* pMoves) {
  const int pawn = MakeSquare(pawnFile, pawnRank), promotion = MakeSquare(promotionFile, promotionRank);
  const int target = MakeSquare(targetFile, targetRank);
  const auto write = [&](std::initializer_list<uint8_t> kinds) {
    uint8_t count = 0;
    for (const uint8_t kind : kinds) {
      pMoves[count].m_From = TSquare(pawn);
      pMoves[count].m_To = TSquare(promotion);
      pMoves[count++].m_Promotion = kind;
    }
    return count;
  };
  if (IsKnightJump(promotion, target)) return write({KNIGHT});
  if (promotion == target || !ShareLine(promotion, target) || !IsPathEmptyBut(promotion, target, pawn)) return 0;
  return ShareRankOrFile(promotion, target) ? write({QUEEN, ROOK}) : write({QUEEN, BISHOP});
}

namespace {

template <uint8_t Side>
bool IsFigurePinnedOf(const TChessboard& position, int square) {
  if constexpr (Side == WHITE) return position.IsWhiteFigurePinned(FileOf(square), RankOf(square));
  else return position.IsBlackFigurePinned(FileOf(square), RankOf(square));
}

template <uint8_t Side>
bool IsEnPassantIllegalOf(const TChessboard& position, const TMove& move) {
  if constexpr (Side == WHITE) return position.IsWhiteEnPassantIllegal(move);
  else return position.IsBlackEnPassantIllegal(move);
}

}  // namespace

template <uint8_t Side>
bool TChessboard::MayFigureGuardDespitePin(int square) const {
  const TFigureCode figure = m_Board[square];
  const int king = Side == WHITE ? m_WhiteKing.Square() : m_BlackKing.Square();
  if (figure == (Side | KING)) return true;
  if (figure == (Side | PAWN)) {
    // A pawn pinned along its king's file may still push; one standing
    // diagonally in front of its king may still take the pinning figure.
    if (FileOf(square) == FileOf(king) && m_Board[square + Forward(Side)] == EMPTY) return true;
    if (FileDistance(square, king) == 1 && RankOf(square) - RankOf(king) == Forward(Side) / 8) {
      const int file = 2 * FileOf(square) - FileOf(king), rank = 2 * RankOf(square) - RankOf(king);
      if (!IsOnBoard(file, rank) || (m_Board[MakeSquare(file, rank)] & Opponent(Side))) return true;
    }
  }
  return !IsFigurePinnedOf<Side>(*this, square);
}

template <uint8_t Side>
bool TChessboard::CollectFigureGuardMovesOf(int from, int target, TGuardMoveSink& sink) {
  const uint8_t checker = Side == WHITE ? m_WhiteKingChecker : m_BlackKingChecker;
  if (checker != CHECKER_NONE) return CollectGuardEvasionsOf<Side>(from, target, sink);
  bool bStopped = false;
  switch (KindOf(m_Board[from])) {
    case KING:
      bStopped = CollectKingGuardMovesOf<Side>(from, target, sink);
      break;
    case PAWN:
      bStopped = CollectPawnGuardMovesOf<Side>(from, target, sink);
      break;
    case KNIGHT:
      for (TBitboard jumps = g_abbKnightAttacks[from] & g_abbKnightAttacks[target] & ~FiguresOf(Side); jumps;) {
        const int jump = PopLowestSquare(jumps);
        if (!IsFigurePinnedForMove<Side>(from, jump) && sink.Add(from, jump)) return true;
      }
      break;
    case BISHOP:
      bStopped = CollectLineGuardMovesOf<Side>(from, target, BISHOP, sink);
      break;
    case ROOK:
      bStopped = CollectRookGuardMovesOf<Side>(from, target, sink);
      break;
    case QUEEN:
      // A queen on a line to the target is that line's own figure: it unmasks nothing.
      return CollectLineGuardMovesOf<Side>(from, target, QUEEN, sink);
  }
  return bStopped || CollectUnmaskingGuardMovesOf<Side>(from, target, sink);
}

// In check only the figure's legal moves count: one onto the target must
// leave it guarded by another figure, any other must make the moved figure
// (or a line it uncovers) attack it.
template <uint8_t Side>
bool TChessboard::CollectGuardEvasionsOf(int from, int target, TGuardMoveSink& sink) {
  TMove moves[MAX_FIGURE_MOVES];
  uint8_t count;
  if constexpr (Side == WHITE) count = FilterLegalWhiteMoves(moves, GenerateWhiteFigureMoves(from, moves));
  else count = FilterLegalBlackMoves(moves, GenerateBlackFigureMoves(from, moves));
  for (int i = 0; i < count; ++i) {
    const bool guards = moves[i].m_To == target
                            ? IsSquareAttackedAfterMoveOf<Side>(*this, FileOf(target), RankOf(target), moves[i])
                            : DoesMovedFigureAttackSquareOf<Side>(moves[i], target);
    if (guards && sink.Add(moves[i])) return true;
  }
  return false;
}

template <uint8_t Side>
bool TChessboard::CollectKingGuardMovesOf(int from, int target, TGuardMoveSink& sink) {
  constexpr uint8_t enemy = Opponent(Side);
  if (SquareDistance(from, target) == 2)
    for (TBitboard steps = g_abbKingAttacks[from] & g_abbKingAttacks[target] & ~FiguresOf(Side); steps;) {
      const int step = PopLowestSquare(steps);
      if (!IsSquareAttackedBy<enemy>(FileOf(step), RankOf(step)) && sink.Add(from, step)) return true;
    }
  constexpr int home = KingHome(Side);
  if (from != home) return false;
  // The rook castles onto the f-file (d-file) and looks along the back rank
  // or up its file; the king leaving its square opens the back rank, the
  // king landing beside the rook closes it on that side.
  const bool bBackRank = RankOf(target) == RankOf(home);
  constexpr TFigureCode rook = Side | ROOK;
  const auto rookSees = [&](int rookTo, int kingTo) {
    return IsPathEmptyBut(rookTo, target, home) && !IsSquareBetween(kingTo, rookTo, target);
  };
  if ((bBackRank || FileOf(target) == 5) && m_Board[home + 3] == rook && m_Board[home + 1] == EMPTY &&
      m_Board[home + 2] == EMPTY && HasCastlingRights(home, home + 3) &&
      !IsCastlingPathAttackedBy<enemy>(home, home + 2) && rookSees(home + 1, home + 2) && sink.Add(home, home + 2))
    return true;
  return (bBackRank || FileOf(target) == 3) && m_Board[home - 4] == rook && m_Board[home - 1] == EMPTY &&
         m_Board[home - 2] == EMPTY && m_Board[home - 3] == EMPTY && HasCastlingRights(home, home - 4) &&
         !IsCastlingPathAttackedBy<enemy>(home, home - 2) && rookSees(home - 1, home - 2) && sink.Add(home, home - 2);
}

template <uint8_t Side>
bool TChessboard::CollectPawnGuardMovesOf(int from, int target, TGuardMoveSink& sink) {
  constexpr int forward = Forward(Side);
  constexpr uint8_t enemy = Opponent(Side);
  const int file = FileOf(from), ahead = from + forward;
  const int fileGap = FileDistance(from, target), rise = OwnRank(Side, target) - OwnRank(Side, from);
  const auto movable = [&](int to) { return !IsFigurePinnedForMove<Side>(from, to); };
  const auto takes = [&](int toFile) {
    if (!IsOnBoard(toFile, RankOf(ahead))) return false;
    const int to = MakeSquare(toFile, RankOf(ahead));
    return (m_Board[to] & enemy) && movable(to) && sink.Add(from, to);
  };
  // From its new square the pawn takes toward the target; far from the
  // promotion rank only squares from the fourth rank on are worth it.
  if (OwnRank(Side, target) >= 3) {
    if (fileGap == 2 && rise == 2 && takes((file + FileOf(target)) / 2)) return true;
    if (fileGap == 1 && rise == 2 && m_Board[ahead] == EMPTY && movable(ahead) && sink.Add(from, ahead)) return true;
    if (fileGap == 1 && rise == 3 && OwnRank(Side, from) == 1 && m_Board[ahead] == EMPTY &&
        m_Board[ahead + forward] == EMPTY && movable(ahead + forward) && sink.Add(from, ahead + forward))
      return true;
    if (fileGap == 0 && rise == 2 && (takes(file - 1) || takes(file + 1))) return true;
  }
  if (OwnRank(Side, from) != 6) return false;
  // The promoted figure reaches the target by a jump or along a line.
  const auto promotes = [&](int to) {
    if (to == target || !movable(to)) return false;
    TMove promotions[2];
    const uint8_t count = ListPromotionsAttackingSquare(file, RankOf(from), FileOf(to), RankOf(to), FileOf(target),
                                                        RankOf(target), promotions);
    for (int i = 0; i < count; ++i)
      if (sink.Add(promotions[i])) return true;
    return false;
  };
  if (m_Board[ahead] == EMPTY && promotes(ahead)) return true;
  for (const int side : {-1, +1})
    if (IsOnBoard(file + side, RankOf(ahead)) && (m_Board[ahead + side] & enemy) && promotes(ahead + side))
      return true;
  return false;
}

// A bishop or queen walks each ray its pin allows; from every square it can
// stop on (an enemy figure taken included) it must see the target over
// empty squares, the target itself counting.
template <uint8_t Side>
bool TChessboard::CollectLineGuardMovesOf(int from, int target, uint8_t kindBits, TGuardMoveSink& sink) {
  for (int fileStep = -1; fileStep <= 1; ++fileStep)
    for (int rankStep = -1; rankStep <= 1; ++rankStep) {
      if (kindBits == BISHOP ? !fileStep || !rankStep : !fileStep && !rankStep) continue;
      int file = FileOf(from) + fileStep, rank = RankOf(from) + rankStep;
      if (!IsOnBoard(file, rank) || IsFigurePinnedForMove<Side>(from, MakeSquare(file, rank))) continue;
      for (; IsOnBoard(file, rank); file += fileStep, rank += rankStep) {
        const int stop = MakeSquare(file, rank);
        if (m_Board[stop] & Side) break;
        if ((stop == target || DoesLineFigureReach(stop, target, kindBits)) && sink.Add(from, stop)) return true;
        if (m_Board[stop] != EMPTY) break;
      }
    }
  return false;
}

// Off the target's lines the rook turns one corner; on them it takes the one
// enemy figure in its way (a free line gives nothing: it guards already).
template <uint8_t Side>
bool TChessboard::CollectRookGuardMovesOf(int from, int target, TGuardMoveSink& sink) {
  if (!ShareRankOrFile(from, target)) {
    for (const int corner : {MakeSquare(FileOf(target), RankOf(from)), MakeSquare(FileOf(from), RankOf(target))})
      if (!(m_Board[corner] & Side) && IsPathEmpty(from, corner) && IsPathEmpty(corner, target) &&
          !IsFigurePinnedForMove<Side>(from, corner) && sink.Add(from, corner))
        return true;
    return false;
  }
  const TBitboard inTheWay = Between(from, target) & m_bbOccupied;
  if (CountSquares(inTheWay) != 1) return false;
  const int blocker = LowestSquare(inTheWay);
  return (m_Board[blocker] & Opponent(Side)) && !IsFigurePinnedForMove<Side>(from, blocker) &&
         sink.Add(from, blocker);
}

// The figure stands alone between a line figure of its side and the target:
// any move off that line opens it.
template <uint8_t Side>
bool TChessboard::CollectUnmaskingGuardMovesOf(int from, int target, TGuardMoveSink& sink) {
  if (FindLineFigureBehind(Side, from, target) == NO_SQUARE) return false;
  const bool bStraight = ShareRankOrFile(from, target);
  const int file = FileOf(from), rank = RankOf(from);
  // A rook (bishop) screening a diagonal (straight) line leaves it by any move of its own.
  const auto slidesOff = [&](const int (&steps)[4][2]) {
    for (const auto& step : steps) {
      int toFile = file + step[0], toRank = rank + step[1];
      if (!IsOnBoard(toFile, toRank) || IsFigurePinnedForMove<Side>(from, MakeSquare(toFile, toRank))) continue;
      for (; IsOnBoard(toFile, toRank); toFile += step[0], toRank += step[1]) {
        const int to = MakeSquare(toFile, toRank);
        if (m_Board[to] & Side) break;
        if (sink.Add(from, to)) return true;
        if (m_Board[to] != EMPTY) break;
      }
    }
    return false;
  };
  switch (KindOf(m_Board[from])) {
    case ROOK:
      return !bStraight && slidesOff({{-1, 0}, {1, 0}, {0, -1}, {0, 1}});
    case BISHOP:
      return bStraight && slidesOff({{-1, -1}, {-1, 1}, {1, -1}, {1, 1}});
    case QUEEN:
      return false;
  }
  TMove moves[MAX_FIGURE_MOVES];
  uint8_t count;
  if constexpr (Side == WHITE) count = GenerateWhiteFigureMoves(from, moves);
  else count = GenerateBlackFigureMoves(from, moves);
  const bool bKing = KindOf(m_Board[from]) == KING;
  for (int i = 0; i < count; ++i) {
    const int to = moves[i].m_To;
    if (!DoesMoveUnmaskLineOf<Side>(*this, from, to, target)) continue;
    bool bLegal;
    if (bKing) {
      TEmptiedSquare lifted(*this, from);
      bLegal = !IsSquareAttackedBy<Opponent(Side)>(FileOf(to), RankOf(to));
    } else {
      // Taking en passant empties two squares of a rank: the pin test alone
      // does not see the king exposed along it.
      const bool bEnPassant = KindOf(m_Board[from]) == PAWN && FileOf(to) != file && m_Board[to] == EMPTY;
      bLegal = !IsFigurePinnedForMove<Side>(from, to) && !(bEnPassant && IsEnPassantIllegalOf<Side>(*this, moves[i]));
    }
    if (bLegal && sink.Add(moves[i])) return true;
  }
  return false;
}

template <uint8_t Side>
bool TChessboard::CollectSideGuardMovesOf(int target, int excluded, TGuardMoveSink& sink) {
  for (TBitboard figures = FiguresOf(Side) & ~SquareBit(target); figures;) {
    const int square = PopLowestSquare(figures);
    if (square == excluded || !MayFigureGuardDespitePin<Side>(square)) continue;
    if (CollectFigureGuardMovesOf<Side>(square, target, sink)) return true;
  }
  return false;
}

bool TChessboard::CanWhiteGuardSquareInOneMove2(int file, int rank, uint8_t) {
  TGuardMoveSink first;
  return CollectSideGuardMovesOf<WHITE>(MakeSquare(file, rank), NO_SQUARE, first);
}

uint8_t TChessboard::ListWhiteMovesControllingSquare(int file, int rank, TMove* pMoves) {
  TGuardMoveSink list{pMoves, MAX_SIDE_GUARD_MOVES};
  CollectSideGuardMovesOf<WHITE>(MakeSquare(file, rank), NO_SQUARE, list);
  return list.m_Count;
}

uint8_t TChessboard::GenerateBlackFigureMovesGuardingSquare(int square, int target, TMove* pMoves) {
  if (!IsBlack(m_Board[square])) return 0;
  TGuardMoveSink list{pMoves, MAX_FIGURE_GUARD_MOVES};
  CollectFigureGuardMovesOf<BLACK>(square, target, list);
  return list.m_Count;
}

bool TChessboard::CanBlackFigureGuardSquare(int square, int target) {
  TGuardMoveSink first;
  return CollectFigureGuardMovesOf<BLACK>(square, target, first);
}

bool TChessboard::CanAnyBlackFigureGuardSquare(int file, int rank) {
  TGuardMoveSink first;
  return CollectSideGuardMovesOf<BLACK>(MakeSquare(file, rank), NO_SQUARE, first);
}

uint8_t TChessboard::ListBlackMovesGuardingSquareExcept(int file, int rank, TMove* pMoves, int excluded) {
  TGuardMoveSink list{pMoves, MAX_SIDE_GUARD_MOVES};
  CollectSideGuardMovesOf<BLACK>(MakeSquare(file, rank), excluded, list);
  return list.m_Count;
}

template bool TChessboard::CollectFigureGuardMovesOf<WHITE>(int, int, TGuardMoveSink&);
template bool TChessboard::MayFigureGuardDespitePin<BLACK>(int) const;

// The white moves that bring a figure to guard a first-rank square, the
// promotion square of a black pawn: every white figure but the king.
uint8_t TChessboard::ListWhiteMovesGuardingSquare(int target, TMove* pMoves) {
  TGuardMoveSink list{pMoves, MAX_SIDE_GUARD_MOVES};
  CollectSideGuardMovesOf<WHITE>(target, m_WhiteKing.Square(), list);
  for (int i = 0; i < list.m_Count; ++i) pMoves[i].m_Priority = 0;
  return list.m_Count;
}

bool TChessboard::CanWhiteGuardSquareSafelyInOneMove(int target) {
  TMove moves[PAWN_STOP_LIST_SIZE];
  const uint8_t count = ListWhiteMovesGuardingSquare(target, moves);
  return std::any_of(moves, moves + count, [&](const TMove& move) {
    return !CanBlackCaptureOnSquareAfterLiftingFigure(FileOf(move.m_To), RankOf(move.m_To), move.m_From);
  });
}
