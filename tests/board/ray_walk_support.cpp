/*
 * Answers attack, pin, check and flight-square questions on a chess position by stepping over the
 * board array. FirstFigureOnRay and IsPathEmpty do most of the walking: ray scans start at the
 * asked square and judge the first figure met in each direction, and figure counts skip scans that
 * could find nothing. The pin queries look from the king through a square to the figure behind it,
 * and the attacker searches use them to drop or mark pinned figures. While the white figure lists
 * are valid, several queries test the listed squares instead of scanning. The position is passed
 * const, so queries needing a changed board alter a local copy.
 */
#include "ray_walk_support.h"

#include <cstdlib>
#include <initializer_list>

#include "board/squares/geometry.h"

namespace ray_walk {

// Tests only the squares strictly between the two ends, so figures standing on from or to do not
// matter. The loop stops only on reaching to, so the squares must share a rank, file or diagonal.
// With a step of 8, going from 0 to 24 reads squares 8 and 16.
bool IsPathEmpty(const TFigureCode* board, int from, int to) {
  const int step = StepTowards(from, to);
  for (int square = from + step; square != to; square += step)
    if (board[square] != EMPTY) return false;
  return true;
}

// Same walk as IsPathEmpty, but whatever stands on vacated is treated as gone, which answers the
// question for a figure about to leave that square.
bool IsPathEmptyBut(const TFigureCode* board, int from, int to, int vacated) {
  const int step = StepTowards(from, to);
  for (int square = from + step; square != to; square += step)
    if (square != vacated && board[square] != EMPTY) return false;
  return true;
}

// The parameters serve as the cursor and advance before the first test, so the starting square is
// never examined. Working in file and rank lets IsOnBoard end the ray at an edge, where a plain
// square number could wrap to the next rank. At least one step must be non-zero.
TSquare FirstFigureOnRay(const TFigureCode* board, int file, int rank, int fileStep, int rankStep) {
  for (file += fileStep, rank += rankStep; IsOnBoard(file, rank); file += fileStep, rank += rankStep)
    if (board[MakeSquare(file, rank)] != EMPTY) return static_cast<TSquare>(MakeSquare(file, rank));
  return NO_SQUARE;
}

namespace {

// Also true when both squares are the same, so a caller that must exclude that case has to test
// for it first.
bool SharesRankOrFile(int a, int b) { return FileOf(a) == FileOf(b) || RankOf(a) == RankOf(b); }

// Callers pass the white index for either colour; CountIndex turns it into the entry for the
// requested side.
int Count(const TChessboard& position, uint8_t colour, TFigureCountIndex whiteIndex) {
  return position.m_aFigureCounts[CountIndex(colour, whiteIndex)];
}

const TKingSquare& KingOf(const TChessboard& position, uint8_t colour) {
  return colour == WHITE ? position.m_WhiteKing : position.m_BlackKing;
}

// File and rank steps that can leave the board, so each result needs an IsOnBoard test before use.
// Their order fixes the order in which FindCheckersOfSquare stores knights.
constexpr int8_t kCheckerKnightJumps[8][2] = {{-2, -1}, {+2, -1}, {-1, -2}, {+1, -2},
                                              {-2, +1}, {+2, +1}, {-1, +2}, {+1, +2}};

}  // namespace

// Tests king, pawns and knights first and sliding figures last, returning at the first hit. Pins
// are ignored: a pinned figure still attacks.
bool IsSquareAttackedBy(const TChessboard& position, uint8_t attacker, bool bWithKing, bool bUseLists, int file,
                        int rank) {
  const TFigureCode* board = position.m_Board;
  const bool white = attacker == WHITE;
  if (bWithKing) {
    const TKingSquare& king = KingOf(position, attacker);
    // Distance 0 passes too, so the attacking king's own square counts as attacked.
    if (SquareDistance(king.m_File, king.m_Rank, file, rank) <= 1) return true;
  }
  // Ranks run from 0 to 7. White pawns stand on rank 1 or higher and so attack rank 2 upwards;
  // Black mirrors this with rank 5 downwards. The limit also keeps pawnRank on the board.
  if (white ? rank >= 2 : rank <= 5) {
    const int pawnRank = white ? rank - 1 : rank + 1;
    if (file > 0 && board[MakeSquare(file - 1, pawnRank)] == (attacker | PAWN)) return true;
    if (file < 7 && board[MakeSquare(file + 1, pawnRank)] == (attacker | PAWN)) return true;
  }
  const int square = MakeSquare(file, rank);
  if (Count(position, attacker, FC_WHITE_KNIGHTS)) {
    for (int8_t offset : g_anKnightJumpOffsets[g_abKnightSquareClass[square]])
      if (board[square + offset] == (attacker | KNIGHT)) return true;
  }
  const int queens = Count(position, attacker, FC_WHITE_QUEENS);
  const int bishops = Count(position, attacker, FC_WHITE_BISHOPS);
  const int rooks = Count(position, attacker, FC_WHITE_ROOKS);
  // Only White has figure lists. Passing bUseLists as false forces the ray scan even while they
  // are valid.
  if (white && bUseLists && position.m_bFigureListsValid) {
    auto sees = [&](TSquare figure, bool alongDiagonal) {
      // A figure on the asked square shares its rank and file with itself, so it has to be ruled
      // out before the line test.
      if (figure == square) return false;
      const bool onLine = alongDiagonal ? ShareDiagonal(figure, square) : SharesRankOrFile(figure, square);
      return onLine && IsPathEmpty(board, figure, square);
    };
    if (queens && (sees(position.m_WhiteQueen, false) || sees(position.m_WhiteQueen, true))) return true;
    // The second slot is consulted only when the count is exactly 2.
    if (rooks && (sees(position.m_aWhiteRooks[0], false) || (rooks == 2 && sees(position.m_aWhiteRooks[1], false))))
      return true;
    // The list branch ends here in either case, so the ray scans below run only for Black or when
    // the lists are not used.
    return bishops &&
           (sees(position.m_aWhiteBishops[0], true) || (bishops == 2 && sees(position.m_aWhiteBishops[1], true)));
  }
  if (queens + bishops)
    for (const auto& ray : g_abDiagonalSteps) {
      // Only the nearest figure matters: a blocker of either colour hides everything beyond it.
      const TSquare figure = FirstFigureOnRay(board, file, rank, ray[0], ray[1]);
      if (figure != NO_SQUARE && IsBishopOrQueenOf(attacker, board[figure])) return true;
    }
  if (queens + rooks)
    for (const auto& ray : g_abAttackScanLines) {
      const TSquare figure = FirstFigureOnRay(board, file, rank, ray[0], ray[1]);
      if (figure != NO_SQUARE && IsRookOrQueenOf(attacker, board[figure])) return true;
    }
  return false;
}

// Writes one byte per attacker, the square number plus any marks, and returns how many were
// written. The order is king, pawns, knights, diagonal figures, then rank and file figures, with
// X-ray figures directly after the one they stand behind. There is no capacity check, so
// pAttackers must have room for all of them.
uint8_t ListAttackersOfSquare(const TChessboard& position, uint8_t side, TAttackerKing king, TAttackerPins pins,
                              TAttackerXRay xray, int file, int rank, uint8_t* pAttackers) {
  const TFigureCode* board = position.m_Board;
  const bool white = side == WHITE;
  const int target = MakeSquare(file, rank);
  uint8_t* out = pAttackers;
  auto list = [&](int square, uint8_t mark) {
    // The pin is judged for the move to the target, so a figure that stays on its pin line by
    // going there is not treated as pinned.
    const bool pinned = IsFigurePinnedForMove(position, side, square, target);
    // With pins off, a pinned figure is left out, and the false result tells the ray walkers to
    // stop there.
    if (pinned && !pins) return false;
    *out++ = static_cast<uint8_t>(square + mark + (pinned ? ATTACKER_PINNED : 0));
    return true;
  };
  // Continues outwards from a figure already met and adds each further one that moves the same
  // way. Rooks on a1 and a2 behind a queen on a3 are both listed for target a5. The first figure
  // of another kind or colour, or one that list drops, ends the walk.
  auto listBehind = [&](int fromFile, int fromRank, int fileStep, int rankStep,
                        bool (*movesThatWay)(uint8_t, TFigureCode)) {
    for (int f = fromFile + fileStep, r = fromRank + rankStep; IsOnBoard(f, r); f += fileStep, r += rankStep) {
      const TFigureCode code = board[MakeSquare(f, r)];
      if (code == EMPTY) continue;
      if (!movesThatWay(side, code) || !list(MakeSquare(f, r), ATTACKER_XRAY)) return;
    }
  };
  const int queens = Count(position, side, FC_WHITE_QUEENS);
  const int bishopsAndQueens = queens + Count(position, side, FC_WHITE_BISHOPS);
  const int rooksAndQueens = queens + Count(position, side, FC_WHITE_ROOKS);

  const TKingSquare& ownKing = KingOf(position, side);
  // The king is added without a pin test or mark, and whether the other side guards the target is
  // not considered.
  if (king && SquareDistance(ownKing.m_File, ownKing.m_Rank, file, rank) <= 1)
    *out++ = static_cast<uint8_t>(ownKing.Square());

  if (Count(position, side, FC_WHITE_PAWNS) && (white ? rank >= 2 : rank <= 5)) {
    // Points from the target back to the pawns, so the pair (fileStep, rankStep) also continues
    // the capture diagonal beyond the pawn.
    const int rankStep = white ? -1 : +1;
    for (int fileStep : {-1, +1}) {
      const int pawnFile = file + fileStep, pawnRank = rank + rankStep;
      if (pawnFile < 0 || pawnFile > 7 || board[MakeSquare(pawnFile, pawnRank)] != (side | PAWN)) continue;
      // The result is ignored, so the search behind the pawn goes ahead even when the pawn itself
      // was dropped as pinned.
      list(MakeSquare(pawnFile, pawnRank), 0);
      // The diagonal scan further down stops at this pawn, so bishops and queens behind it can be
      // found only here.
      if (xray && bishopsAndQueens) listBehind(pawnFile, pawnRank, fileStep, rankStep, IsBishopOrQueenOf);
    }
  }

  if (Count(position, side, FC_WHITE_KNIGHTS)) {
    if (white && position.m_bFigureListsValid) {
      const int knights = position.m_aFigureCounts[FC_WHITE_KNIGHTS];
      for (int slot = 0; slot < 2 && slot < knights; ++slot)
        if (IsKnightJump(position.m_aWhiteKnights[slot], target)) list(position.m_aWhiteKnights[slot], 0);
    } else {
      // The target's class selects a row of offsets and the count says how many of them to use. No
      // board test follows, so the row must hold only jumps that stay on the board for that class.
      const int knightClass = g_abKnightSquareClass[target];
      for (int jump = 0; jump < g_abKnightJumpCount[knightClass]; ++jump) {
        const int square = target + g_anKnightJumpOffsets[knightClass][jump];
        if (board[square] == (side | KNIGHT)) list(square, 0);
      }
    }
  }

  auto scanRays = [&](const int8_t(&rays)[4][2], bool (*movesThatWay)(uint8_t, TFigureCode)) {
    for (const auto& ray : rays) {
      const TSquare first = FirstFigureOnRay(board, file, rank, ray[0], ray[1]);
      // A first figure dropped for its pin also ends the ray, so nothing behind it is listed.
      if (first == NO_SQUARE || !movesThatWay(side, board[first]) || !list(first, 0)) continue;
      if (xray) listBehind(FileOf(first), RankOf(first), ray[0], ray[1], movesThatWay);
    }
  };
  // The order of the rays decides the order of the output bytes, so swapping the two diagonal
  // tables could reorder the list.
  if (bishopsAndQueens) scanRays(white ? g_abAttackScanDiagonals : g_abDiagonalSteps, IsBishopOrQueenOf);
  // Queens take part in both scans but are never listed twice, since a square on a diagonal of the
  // target cannot also share its rank or file.
  if (rooksAndQueens) scanRays(g_abAttackScanLines, IsRookOrQueenOf);
  return static_cast<uint8_t>(out - pAttackers);
}

// Searches in the same order as ListAttackersOfSquare and stops at the first hit, so the result
// equals the first byte that method writes when X-rays are off. When it returns false, attacker
// keeps its old value.
bool FindAttackerOfSquare(const TChessboard& position, uint8_t side, TAttackerKing king, TAttackerPins pins, int file,
                          int rank, uint8_t& attacker) {
  const TFigureCode* board = position.m_Board;
  const bool white = side == WHITE;
  const int target = MakeSquare(file, rank);
  auto report = [&](int square) {
    const bool pinned = IsFigurePinnedForMove(position, side, square, target);
    // Refusing a pinned figure does not end the search; the callers go on to the next candidate.
    if (pinned && !pins) return false;
    attacker = static_cast<uint8_t>(square + (pinned ? ATTACKER_PINNED : 0));
    return true;
  };

  const TKingSquare& ownKing = KingOf(position, side);
  if (king && SquareDistance(ownKing.m_File, ownKing.m_Rank, file, rank) <= 1) {
    attacker = static_cast<uint8_t>(ownKing.Square());
    return true;
  }
  if (Count(position, side, FC_WHITE_PAWNS) && (white ? rank >= 2 : rank <= 5)) {
    const int pawnRank = white ? rank - 1 : rank + 1;
    for (int fileStep : {-1, +1}) {
      const int pawnFile = file + fileStep;
      if (pawnFile >= 0 && pawnFile <= 7 && board[MakeSquare(pawnFile, pawnRank)] == (side | PAWN) &&
          report(MakeSquare(pawnFile, pawnRank)))
        return true;
    }
  }
  if (const int knights = Count(position, side, FC_WHITE_KNIGHTS)) {
    if (white && position.m_bFigureListsValid) {
      for (int slot = 0; slot < 2 && slot < knights; ++slot) {
        const int knight = position.m_aWhiteKnights[slot];
        if (IsKnightJump(knight, target) && report(knight)) return true;
      }
    } else {
      const int knightClass = g_abKnightSquareClass[target];
      for (int jump = 0; jump < g_abKnightJumpCount[knightClass]; ++jump) {
        const int square = target + g_anKnightJumpOffsets[knightClass][jump];
        if (board[square] == (side | KNIGHT) && report(square)) return true;
      }
    }
  }
  auto scan = [&](const int8_t(&rays)[4][2], bool (*movesThatWay)(uint8_t, TFigureCode)) {
    for (const auto& ray : rays) {
      const TSquare first = FirstFigureOnRay(board, file, rank, ray[0], ray[1]);
      if (first != NO_SQUARE && movesThatWay(side, board[first]) && report(first)) return true;
    }
    return false;
  };
  const int queens = Count(position, side, FC_WHITE_QUEENS);
  // The count comes first, so the four diagonals are walked only when the side has a bishop or
  // queen.
  if (queens + Count(position, side, FC_WHITE_BISHOPS) &&
      scan(white ? g_abAttackScanDiagonals : g_abDiagonalSteps, IsBishopOrQueenOf))
    return true;
  return queens + Count(position, side, FC_WHITE_ROOKS) && scan(g_abAttackScanLines, IsRookOrQueenOf);
}

// Lists figures that could move to the square without capturing, so pawns count by their pushes
// and not by their capture diagonals. The king is left out and pins are not tested. Each figure
// takes two bytes in pSquares, file then rank.
uint8_t ListFiguresReachingEmptySquare(const TChessboard& position, uint8_t side, int file, int rank,
                                       uint8_t* pSquares) {
  const TFigureCode* board = position.m_Board;
  const bool white = side == WHITE;
  const int target = MakeSquare(file, rank);
  uint8_t* out = pSquares;
  auto add = [&](int square) {
    *out++ = static_cast<uint8_t>(FileOf(square));
    *out++ = static_cast<uint8_t>(RankOf(square));
  };

  // Offset from the target to the square a pawn would be pushed from.
  const int back = white ? -8 : +8;
  if (white ? rank >= 2 : rank <= 5) {
    if (board[target + back] == (side | PAWN))
      add(target + back);
    else if (rank == (white ? 3 : 4) && board[target + back] == EMPTY && board[target + 2 * back] == (side | PAWN))
      add(target + 2 * back);
  }

  const int knights = Count(position, side, FC_WHITE_KNIGHTS);
  const bool useLists = white && position.m_bFigureListsValid;
  if (knights) {
    if (useLists) {
      for (int slot = 0; slot < 2 && slot < knights; ++slot)
        if (IsKnightJump(position.m_aWhiteKnights[slot], target)) add(position.m_aWhiteKnights[slot]);
    } else {
      const int knightClass = g_abKnightSquareClass[target];
      for (int jump = 0; jump < g_abKnightJumpCount[knightClass]; ++jump) {
        const int square = target + g_anKnightJumpOffsets[knightClass][jump];
        if (board[square] == (side | KNIGHT)) add(square);
      }
    }
  }

  const int queens = Count(position, side, FC_WHITE_QUEENS);
  const int rooks = Count(position, side, FC_WHITE_ROOKS);
  const int bishops = Count(position, side, FC_WHITE_BISHOPS);
  if (useLists) {
    // No test for a figure on the target itself is needed here, because the target is expected to
    // be empty.
    auto reaches = [&](TSquare figure, bool alongDiagonal) {
      const bool onLine = alongDiagonal ? ShareDiagonal(figure, target) : SharesRankOrFile(figure, target);
      return onLine && IsPathEmpty(board, figure, target);
    };
    if (queens && (reaches(position.m_WhiteQueen, false) || reaches(position.m_WhiteQueen, true)))
      add(position.m_WhiteQueen);
    // With the lists, output runs queen, rooks, bishops, each in slot order; the ray branch gives
    // diagonal figures before those on ranks and files. Callers comparing results cannot count on
    // one order.
    for (int slot = 0; slot < 2 && slot < rooks; ++slot)
      if (reaches(position.m_aWhiteRooks[slot], false)) add(position.m_aWhiteRooks[slot]);
    for (int slot = 0; slot < 2 && slot < bishops; ++slot)
      if (reaches(position.m_aWhiteBishops[slot], true)) add(position.m_aWhiteBishops[slot]);
  } else {
    auto scanRays = [&](const int8_t(&rays)[4][2], bool (*movesThatWay)(uint8_t, TFigureCode)) {
      for (const auto& ray : rays) {
        const TSquare figure = FirstFigureOnRay(board, file, rank, ray[0], ray[1]);
        if (figure != NO_SQUARE && movesThatWay(side, board[figure])) add(figure);
      }
    };
    if (queens + bishops) scanRays(g_abAttackScanDiagonals, IsBishopOrQueenOf);
    if (queens + rooks) scanRays(g_abAttackScanLines, IsRookOrQueenOf);
  }
  // Each figure took two bytes, so half the distance written is the number of figures.
  return static_cast<uint8_t>((out - pSquares) / 2);
}

// Returns CHECKER_NONE, the square of a single attacker, or CHECKER_DOUBLE for two or more.
// pAttackers may be null, and pCount is then not touched. Otherwise file and rank pairs are
// appended from the current *pCount on, so the caller must set it beforehand.
uint8_t FindCheckersOfSquare(const TChessboard& position, uint8_t colour, int file, int rank, uint8_t* pAttackers,
                             uint64_t* pCount) {
  const TFigureCode* board = position.m_Board;
  const bool white = colour == WHITE;
  uint8_t code = CHECKER_NONE;
  const TKingSquare& king = KingOf(position, colour);
  // The king counts towards the returned code but is not stored in pAttackers. King plus one other
  // attacker therefore gives CHECKER_DOUBLE with a single stored pair.
  if (SquareDistance(king.m_File, king.m_Rank, file, rank) <= 1) code = static_cast<uint8_t>(king.Square());
  auto add = [&](int attackerFile, int attackerRank) {
    if (pAttackers) {
      pAttackers[2 * *pCount] = static_cast<uint8_t>(attackerFile);
      pAttackers[2 * *pCount + 1] = static_cast<uint8_t>(attackerRank);
      ++*pCount;
    }
    // Once a first square is recorded, any further attacker turns the code into CHECKER_DOUBLE,
    // and it stays that way.
    code = code == CHECKER_NONE ? static_cast<uint8_t>(MakeSquare(attackerFile, attackerRank)) : CHECKER_DOUBLE;
  };

  const int pawnRank = white ? rank - 1 : rank + 1;
  // Keeps the pawn's rank on the board, since the asked square may lie on the first or last rank.
  if (pawnRank >= 0 && pawnRank <= 7)
    for (int pawnFile : {file - 1, file + 1})
      if (pawnFile >= 0 && pawnFile <= 7 && board[MakeSquare(pawnFile, pawnRank)] == (colour | PAWN))
        add(pawnFile, pawnRank);

  if (Count(position, colour, FC_WHITE_KNIGHTS))
    for (const auto& jump : kCheckerKnightJumps) {
      const int knightFile = file + jump[0], knightRank = rank + jump[1];
      if (IsOnBoard(knightFile, knightRank) && board[MakeSquare(knightFile, knightRank)] == (colour | KNIGHT))
        add(knightFile, knightRank);
    }

  auto scanRays = [&](const int8_t(&rays)[4][2], bool (*isAttacker)(uint8_t, TFigureCode)) {
    for (const auto& ray : rays) {
      const TSquare square = FirstFigureOnRay(board, file, rank, ray[0], ray[1]);
      if (square != NO_SQUARE && isAttacker(colour, board[square])) add(FileOf(square), RankOf(square));
    }
  };
  const int queens = Count(position, colour, FC_WHITE_QUEENS);
  if (queens + Count(position, colour, FC_WHITE_BISHOPS)) scanRays(g_abAttackScanDiagonals, IsBishopOrQueenOf);
  if (queens + Count(position, colour, FC_WHITE_ROOKS)) scanRays(g_abAttackScanLines, IsRookOrQueenOf);
  return code;
}

// Looks for an enemy slider whose view of the king is blocked only by this square. What stands on
// the square is not examined.
bool WouldVacatingSquareExposeKing(const TChessboard& position, uint8_t kingColour, int file, int rank) {
  const TKingSquare& king = KingOf(position, kingColour);
  const int square = MakeSquare(file, rank);
  if (square == king.Square() || !ShareLine(square, king.Square())) return false;
  const uint8_t enemy = Opponent(kingColour);
  const int queens = Count(position, enemy, FC_WHITE_QUEENS);
  // ShareLine has already passed, so a line that is not straight must be a diagonal.
  const bool straight = file == king.m_File || rank == king.m_Rank;
  const int liners = queens + Count(position, enemy, straight ? FC_WHITE_ROOKS : FC_WHITE_BISHOPS);
  // The count is tested first, which saves walking the line when the enemy has no figure that
  // could use it.
  return liners && FindLineFigureBehind(position, enemy, square, king.Square()) != NO_SQUARE;
}

// A figure counts as pinned only for moves that leave the line through its king; sliding along
// that line keeps the king covered.
bool IsFigurePinnedForMove(const TChessboard& position, uint8_t side, int from, int to) {
  const TKingSquare& king = KingOf(position, side);
  const int fromFile = FileOf(from), fromRank = RankOf(from);
  if (!ShareLine(from, king.Square())) return false;
  const bool onEdge = IsEdgeLine(fromFile) || IsEdgeLine(fromRank);
  const bool edgeShared =
      (IsEdgeLine(fromFile) && fromFile == king.m_File) || (IsEdgeLine(fromRank) && fromRank == king.m_Rank);
  // On an edge the king does not share, the ray away from the king leaves the board at once, so no
  // pinning figure can stand behind. With the king on e1 and a figure on h4, nothing lies beyond
  // h4.
  if (onEdge && !edgeShared) return false;
  if (IsAlongLine(king.Square(), from, FileOf(to) - fromFile, RankOf(to) - fromRank)) return false;
  return WouldVacatingSquareExposeKing(position, side, fromFile, fromRank);
}

// Reports a figure as pinned regardless of where it wants to move, unlike IsFigurePinnedForMove.
// The steps are a shared line, a clear path to the king, then a black slider of the matching kind
// beyond.
bool IsWhiteFigurePinned(const TChessboard& position, int file, int rank) {
  const TFigureCode* board = position.m_Board;
  const int square = MakeSquare(file, rank);
  const TKingSquare& whiteKing = position.m_WhiteKing;
  const int king = whiteKing.Square();
  if (square == king || !ShareLine(square, king)) return false;
  const bool straight = file == whiteKing.m_File || rank == whiteKing.m_Rank;
  const TFigureCode figure = board[square];
  // Rooks and queens on a straight line, or bishops and queens on a diagonal, can still slide
  // along it and are not reported.
  if (figure & (straight ? ROOK : BISHOP)) return false;
  if (!IsPathEmpty(board, king, square)) return false;
  // The signs of the differences give the direction from the king through the square and onwards.
  const TSquare beyond =
      FirstFigureOnRay(board, file, rank, Sign(file - whiteKing.m_File), Sign(rank - whiteKing.m_Rank));
  if (beyond == NO_SQUARE) return false;
  return straight ? IsRookOrQueenOf(BLACK, board[beyond]) : IsBishopOrQueenOf(BLACK, board[beyond]);
}

uint8_t FindOnRay(const TChessboard& position, int file, int rank, int fileStep, int rankStep, uint8_t mask) {
  const TSquare square = FirstFigureOnRay(position.m_Board, file, rank, fileStep, rankStep);
  // A nearer figure lacking some bit of mask blocks the ray; the search does not continue past it.
  return square != NO_SQUARE && HasAllBits(position.m_Board[square], mask) ? square : NO_SQUARE;
}

// Gives the square of the slider that would see kingSquare if square were empty. The path between
// the two must be clear, since another blocker there would still shield the king.
TSquare FindLineFigureBehind(const TChessboard& position, uint8_t colour, int square, int kingSquare) {
  if (square == kingSquare || !ShareLine(square, kingSquare) || !IsPathEmpty(position.m_Board, square, kingSquare))
    return NO_SQUARE;
  const int file = FileOf(square), rank = RankOf(square);
  const int fileStep = Sign(file - FileOf(kingSquare)), rankStep = Sign(rank - RankOf(kingSquare));
  const bool straight = fileStep == 0 || rankStep == 0;
  return FindOnRay(position, file, rank, fileStep, rankStep, colour | (straight ? ROOK : BISHOP));
}

bool IsLineFreeWithFigureOnSquare(const TChessboard& position, int fromFile, int fromRank, int toFile, int toRank,
                                  TFigureCode figure, int square) {
  // Default construction followed by assignment does not go through the copy constructor, which
  // clones the search data and leaves the copy to free it.
  TChessboard placed;
  placed = position;
  // Passing EMPTY as the figure answers the opposite question, whether the line is free once the
  // square is vacated. The line's two ends are not tested by the walk.
  placed.SetSquare(square, figure);
  return IsPathEmpty(placed.m_Board, MakeSquare(fromFile, fromRank), MakeSquare(toFile, toRank));
}

bool IsSquareAttackedByUnpinnedWhiteBishop(const TChessboard& position, int file, int rank) {
  if (!position.m_aFigureCounts[FC_WHITE_BISHOPS]) return false;
  const int target = MakeSquare(file, rank);
  for (const auto& ray : g_abDiagonalSteps) {
    const TSquare first = FirstFigureOnRay(position.m_Board, file, rank, ray[0], ray[1]);
    // The code must match exactly, so a queen on the diagonal does not count. A pinned bishop
    // still does when the target lies on its pin line.
    if (first != NO_SQUARE && position.m_Board[first] == WHITE_BISHOP &&
        !IsFigurePinnedForMove(position, WHITE, first, target))
      return true;
  }
  return false;
}

// Covers lines opened by the captured pawn's removal, alone on a diagonal or together with the
// capturing pawn on a rank. Pins of the capturing pawn on its own file or diagonal are not tested.
bool DoesEnPassantExposeKing(const TChessboard& position, uint8_t side, const TMove& move) {
  const TFigureCode* board = position.m_Board;
  const uint8_t enemy = Opponent(side);
  const TKingSquare& king = KingOf(position, side);
  const int from = move.m_From;
  // The captured pawn stands on the destination's file and the origin's rank: from 36 to 43 it is
  // on 35.
  const int captured = MakeSquare(FileOf(move.m_To), RankOf(from));
  const int fileStep = Sign(FileOf(captured) - king.m_File), rankStep = Sign(RankOf(captured) - king.m_Rank);

  // Neither the origin nor the destination can lie on a diagonal through the captured square, as
  // they share its rank and its file. Only the captured pawn's departure matters here.
  if (ShareDiagonal(captured, king.Square())) {
    if (!IsPathEmpty(board, captured, king.Square())) return false;
    const TSquare beyond = FirstFigureOnRay(board, FileOf(captured), RankOf(captured), fileStep, rankStep);
    return beyond != NO_SQUARE && IsBishopOrQueenOf(enemy, board[beyond]);
  }
  if (king.m_Rank != RankOf(from)) return false;
  // Both pawns leave the rank. The origin is skipped here, and the captured square is skipped
  // because both loops start one step beyond it.
  auto occupied = [&](int square) { return square != from && board[square] != EMPTY; };
  for (int square = captured - fileStep; square != king.Square(); square -= fileStep)
    if (occupied(square)) return false;
  // Searches away from the king, and the first figure left decides. With the king on a5, pawns on
  // d5 and e5 and an enemy rook on h5, the capture opens the whole rank and the result is true.
  for (int file = FileOf(captured) + fileStep; file >= 0 && file <= 7; file += fileStep) {
    const int square = MakeSquare(file, RankOf(from));
    if (occupied(square)) return IsRookOrQueenOf(enemy, board[square]);
  }
  return false;
}

// Asks about one given figure only. Pins are ignored, and sliders test the shared line before
// IsPathEmpty because that walk needs one to end.
bool IsSquareAttackedByFigureAt(const TChessboard& position, int target, int figureSquare) {
  const TFigureCode figure = position.m_Board[figureSquare];
  const int fileDistance = FileDistance(target, figureSquare);
  const int rankDifference = RankOf(target) - RankOf(figureSquare);
  switch (KindOf(figure)) {
    case KING:
      return AreAdjacentOrEqual(target, figureSquare);
    case PAWN:
      // The difference is target rank minus pawn rank, so White attacks at +1 and Black at -1.
      return fileDistance == 1 && rankDifference == (IsWhite(figure) ? 1 : -1);
    case KNIGHT:
      return IsKnightJump(target, figureSquare);
    case BISHOP:
      return ShareDiagonal(target, figureSquare) && IsPathEmpty(position.m_Board, figureSquare, target);
    case ROOK:
      return (fileDistance == 0 || rankDifference == 0) && IsPathEmpty(position.m_Board, figureSquare, target);
    case QUEEN:
      return ShareLine(target, figureSquare) && IsPathEmpty(position.m_Board, figureSquare, target);
    default:
      return false;
  }
}

// The square is emptied first so that sliders see through it. With a rook on e1 and the king on
// e5, the king would otherwise shield e6 and make it look free.
bool HasBlackKingFlightSquareFrom(const TChessboard& position, int file, int rank) {
  TChessboard lifted;
  lifted = position;
  lifted.SetSquare(MakeSquare(file, rank), EMPTY);
  for (int fileStep = -1; fileStep <= 1; ++fileStep)
    for (int rankStep = -1; rankStep <= 1; ++rankStep) {
      const int toFile = file + fileStep, toRank = rank + rankStep;
      // A white figure on the neighbouring square may be captured, so the attack test then tells
      // whether it is protected.
      if ((fileStep || rankStep) && IsOnBoard(toFile, toRank) && !IsBlack(lifted.m_Board[MakeSquare(toFile, toRank)]) &&
          !IsSquareAttackedBy(lifted, WHITE, true, true, toFile, toRank))
        return true;
    }
  return false;
}

// Uses a copy with the king lifted, as the black version does, but starts from the recorded king
// square, which must be on the board. The step order does not affect the result, only how soon a
// free square is found.
bool HasWhiteKingFlightSquareInCheck(const TChessboard& position) {
  const int file = position.m_WhiteKing.m_File, rank = position.m_WhiteKing.m_Rank;
  TChessboard lifted;
  lifted = position;
  lifted.SetSquare(MakeSquare(file, rank), EMPTY);
  for (const auto& step : g_abKingStepOrder) {
    const int toFile = file + step[0], toRank = rank + step[1];
    if (!IsOnBoard(toFile, toRank) || IsWhite(lifted.m_Board[MakeSquare(toFile, toRank)])) continue;
    if (!IsSquareAttackedBy(lifted, BLACK, true, false, toFile, toRank)) return true;
  }
  return false;
}

namespace {

// The 3 x 3 box around the black king; cell (file offset + 1) * 3 + (rank offset + 1).
struct TKingBox {
  // Cell 4 is the king's own square. It may be cleared like the others but is left out of the
  // final count.
  bool m_aFree[9];
  int m_KingFile, m_KingRank;

  bool Contains(int file, int rank) const { return SquareDistance(file, rank, m_KingFile, m_KingRank) <= 1; }
  // Squares outside the box are ignored, so callers can pass whole rays or jumps unfiltered. One
  // file up and one rank down from the king is cell 2 * 3 + 0 = 6.
  void Block(int file, int rank) {
    if (Contains(file, rank)) m_aFree[(file - m_KingFile + 1) * 3 + (rank - m_KingRank + 1)] = false;
  }
};

void BlockAlongRays(TKingBox& box, const TFigureCode* board, int square, int kingSquare, const int8_t (*rays)[2]) {
  for (int ray = 0; ray < 4; ++ray) {
    for (int file = FileOf(square) + rays[ray][0], rank = RankOf(square) + rays[ray][1]; IsOnBoard(file, rank);
         file += rays[ray][0], rank += rays[ray][1]) {
      // Blocking comes before the occupancy test, so the first figure's square is covered too and
      // the king cannot capture a protected figure there.
      box.Block(file, rank);
      const int reached = MakeSquare(file, rank);
      // The black king does not stop the ray, because squares behind him stay attacked when he
      // steps back along it.
      if (board[reached] != EMPTY && reached != kingSquare) break;
    }
  }
}

}  // namespace

// Starts with every cell free and clears those held by black figures or covered by white ones. The
// white squares come from the figure lists, which must be up to date. pairFlag is written only for
// a count of 2 and lineFlag only for 3; otherwise they keep their old values.
uint8_t CountBlackKingFlightSquaresWithShape(const TChessboard& position, uint8_t& pairFlag, uint8_t& lineFlag) {
  const TFigureCode* board = position.m_Board;
  const uint8_t* counts = position.m_aFigureCounts;
  const int kingFile = position.m_BlackKing.m_File, kingRank = position.m_BlackKing.m_Rank;
  const int kingSquare = position.m_BlackKing.Square();
  TKingBox box{{true, true, true, true, true, true, true, true, true}, kingFile, kingRank};
  for (int cell = 0; cell < 9; ++cell) {
    // All eight neighbours are read without a board test, which is why the king must not stand on
    // an edge.
    const int file = kingFile + cell / 3 - 1, rank = kingRank + cell % 3 - 1;
    if (IsBlack(board[MakeSquare(file, rank)]) && cell != 4) box.m_aFree[cell] = false;
  }
  for (int slot = 0; slot < counts[FC_WHITE_ROOKS] && slot < 2; ++slot)
    BlockAlongRays(box, board, position.m_aWhiteRooks[slot], kingSquare, g_abOrthogonalSteps);
  for (int slot = 0; slot < counts[FC_WHITE_BISHOPS] && slot < 2; ++slot) {
    const int bishop = position.m_aWhiteBishops[slot];
    // Moving one square in the box changes the gap between file and rank distance by at most 2, so
    // with a larger gap no bishop diagonal can touch it. Distances 5 and 2 differ by 3, and the
    // bishop is skipped.
    if (std::abs(FileDistance(bishop, kingSquare) - RankDistance(bishop, kingSquare)) <= 2)
      BlockAlongRays(box, board, bishop, kingSquare, g_abDiagonalSteps);
  }
  for (int slot = 0; slot < counts[FC_WHITE_KNIGHTS] && slot < 2; ++slot) {
    const int knight = position.m_aWhiteKnights[slot];
    // A jump covers at most 2 files or ranks and the box reaches 1 from the king, so a knight
    // farther than 3 away cannot touch it.
    if (SquareDistance(knight, kingSquare) > 3) continue;
    for (const auto& jump : g_abKnightJumps) box.Block(FileOf(knight) + jump[0], RankOf(knight) + jump[1]);
  }
  const TKingSquare& whiteKing = position.m_WhiteKing;
  if (SquareDistance(whiteKing.m_File, whiteKing.m_Rank, kingFile, kingRank) <= 2)
    for (const auto& step : g_abKingSteps) box.Block(whiteKing.m_File + step[0], whiteKing.m_Rank + step[1]);
  for (int cell = 0; cell < 9; ++cell) {
    const int file = kingFile + cell / 3 - 1, rank = kingRank + cell % 3 - 1;
    // A white pawn attacks a cell from one rank below on either neighbouring file.
    for (int side : {-1, +1})
      if (rank >= 1 && IsOnBoard(file + side, rank - 1) && board[MakeSquare(file + side, rank - 1)] == WHITE_PAWN)
        box.m_aFree[cell] = false;
  }

  // Filled in ascending cell order, which keeps the difference below positive. Leaving out the
  // centre limits the entries to 8.
  int freeCells[8];
  uint8_t count = 0;
  for (int cell = 0; cell < 9; ++cell)
    if (cell != 4 && box.m_aFree[cell]) freeCells[count++] = cell;
  if (count == 2) {
    const int difference = freeCells[1] - freeCells[0];
    // True when the two free squares lie on one diagonal. Cells 0 and 8 are opposite corners, and
    // cells 1 and 3 differ by 2 across two files. Cells 0 and 2 also differ by 2 but share a file,
    // so they fail.
    pairFlag = difference == 4 || difference == 8 || (difference == 2 && freeCells[0] / 3 != freeCells[1] / 3);
  } else if (count == 3) {
    // The remainder by 3 is the rank offset, so the flag is set when all three squares share a
    // rank, as cells 0, 3 and 6 do.
    const int rankOffset = freeCells[0] % 3;
    lineFlag = freeCells[1] % 3 == rankOffset && freeCells[2] % 3 == rankOffset;
  }
  return count;
}

}  // namespace ray_walk
