// The white moves that the win of a black figure by a pin is built from: the
// white rooks and bishops that can reach a square on the pin line, and the
// white pawns that can come to attack the pinned figure or advance safely.

#include "board/chessboard.h"
#include "board/record/figure_guards.h"
#include "board/squares/geometry.h"

namespace {

bool CanWhiteUncoverPin(TChessboard& position, int pinned, int front, int fileStep, int rankStep);
bool DoesPinFromSquareWin(TChessboard& position, int pinned, int square, bool rookLine);
bool IsPinSquareUndefended(const TChessboard& position, int pinned, int square, uint8_t movers);
bool CanPinnedFigureBeHeld(TChessboard& position, int pinned, const TMove& pin);
bool IsPinMoveUnanswerable(TChessboard& position, const TMove& move, int lineStart, int pinned);
bool CanBlackFigureGiveSafeCheck(TChessboard& position, int square);
bool HasBlackPawnSafeCheck(TChessboard& position, int square);
bool HasBlackLineFigureSafeCheck(TChessboard& position, int square, uint8_t kind);
bool HasBlackKnightSafeCheck(TChessboard& position, int square);
bool HasBlackSafeDiscoveredCheck(TChessboard& position, int square);
bool HasBlackSpecialMoveCheck(TChessboard& position, int square);
bool HasBlackCastlingCheck(TChessboard& position);

// The white rooks or bishops reaching a square.
template <uint8_t Kind>
uint8_t ListWhiteLineFiguresReachingSquare(TChessboard& position, int file, int rank, uint8_t* pSquares) {
  const int target = MakeSquare(file, rank);
  constexpr bool rooks = Kind == ROOK;
  uint8_t count = 0;
  auto take = [&](int square) {
    if (position.IsFigurePinnedForMove<WHITE>(square, target)) return;
    if (pSquares) pSquares[count] = static_cast<uint8_t>(square);
    ++count;
  };
  if (position.m_bFigureListsValid) {
    const TSquare* listed = rooks ? position.m_aWhiteRooks : position.m_aWhiteBishops;
    const int listedCount = position.m_aFigureCounts[rooks ? FC_WHITE_ROOKS : FC_WHITE_BISHOPS];
    for (int i = 0; i < listedCount && i < 2; ++i)
      if (listed[i] != target && position.DoesLineFigureReach(listed[i], target, Kind)) take(listed[i]);
    return count;
  }
  // The first figure of each line from the square, when it is such a figure
  // (queens never count).
  for (const auto &step : rooks ? g_abOrthogonalSteps : g_abDiagonalSteps) {
    const TSquare first = position.FirstFigureOnRay(file, rank, step[0], step[1]);
    if (first != NO_SQUARE && position.m_Board[first] == (WHITE | Kind)) take(first);
  }
  return count;
}

}  // namespace

uint8_t TChessboard::ListWhiteRooksReachingSquare(int file, int rank, uint8_t *pSquares) {
  return ListWhiteLineFiguresReachingSquare<ROOK>(*this, file, rank, pSquares);
}

uint8_t TChessboard::ListWhiteBishopsReachingSquare(int file, int rank, uint8_t *pSquares) {
  return ListWhiteLineFiguresReachingSquare<BISHOP>(*this, file, rank, pSquares);
}

bool TChessboard::IsSquareAttackedByTwoUnpinnedWhitePawns(int file, int rank) const {
  if (rank < 2 || file == 0 || file == 7) return false;
  const int target = MakeSquare(file, rank);
  for (int pawn : {target - 9, target - 7})
    if (m_Board[pawn] != WHITE_PAWN || IsFigurePinnedForMove<WHITE>(pawn, target)) return false;
  return true;
}

bool TChessboard::CanWhitePawnGuardSquare(int square, int lineStart, int lineEnd) {
  if (RankOf(square) < 3) return false;
  // A pawn arriving on `arrival` attacks the square; it must not land between
  // the pinning line's ends, and Black must not take it there.
  auto holds = [&](int arrival, int from) {
    return !IsFigurePinnedForMove<WHITE>(from, arrival) && !IsSquareBetween(arrival, lineStart, lineEnd) &&
           !CanBlackCaptureOnSquareAfterLiftingFigure(FileOf(arrival), RankOf(arrival), from);
  };
  for (int side : {-1, +1}) {
    const int file = FileOf(square) + side;
    if (file < 0 || file > 7) continue;
    const int arrival = square - 8 + side;
    if (m_Board[arrival] == EMPTY) {
      if (m_Board[arrival - 8] == WHITE_PAWN && holds(arrival, arrival - 8)) return true;
      if (RankOf(square) == 4 && m_Board[arrival - 8] == EMPTY && m_Board[arrival - 16] == WHITE_PAWN &&
          holds(arrival, arrival - 16))
        return true;
    } else if (IsBlack(m_Board[arrival]) && IsSquareAttackedByUnpinnedWhitePawn(file, RankOf(arrival)) &&
               !IsSquareBetween(arrival, lineStart, lineEnd)) {
      if (IsSquareAttackedByTwoUnpinnedWhitePawns(file, RankOf(arrival))) return true;
      const TSquare capturer = FindUnpinnedWhitePawnAttackerOfSquare(file, RankOf(arrival));
      if (capturer != NO_SQUARE && !CanBlackCaptureOnSquareAfterLiftingFigure(file, RankOf(arrival), capturer))
        return true;
    }
  }
  return false;
}

bool TChessboard::CanWhitePawnGuardSquareAfterMove(int square, int lineStart, int lineEnd, const TMove &move) {
  TChessboardRestorer restorer(this);
  PlayMoveInPlace(move);
  return CanWhitePawnGuardSquare(square, lineStart, lineEnd);
}

bool TChessboard::CanWhitePawnAdvanceSafelyTo(int square) {
  if (RankOf(square) < 2) return false;
  int from;
  if (m_Board[square - 8] == WHITE_PAWN)
    from = square - 8;
  else if (RankOf(square) == 3 && m_Board[square - 8] == EMPTY && m_Board[square - 16] == WHITE_PAWN)
    from = square - 16;
  else
    return false;
  const int file = FileOf(square), rank = RankOf(square);
  return !IsFigurePinnedForMove<WHITE>(from, square) && !CanBlackCaptureOnSquareAfterLiftingFigure(file, rank, from) &&
         CanWhiteTakeOnSquareWithFigureLifted(file, rank, from);
}

// Winning a black figure by a pin.

namespace {

// Room for the moves of one white figure, the safe guards of one square or the
// interpositions on one line.
constexpr int kPinMoveRoom = 128;

// Steps of the win by a pin and of Black's safe checks.
bool HasWhitePinnerForLine(const TChessboard& position, int pinned, bool rookLine) {
  const int king = position.m_BlackKing.Square();
  if (rookLine) return position.m_Board[pinned] != BLACK_ROOK && position.m_aFigureCounts[FC_WHITE_ROOKS] > 0;
  if (position.m_Board[pinned] == BLACK_BISHOP) return false;
  // Only a bishop on the king's colour can ever stand on its diagonals.
  auto onKingColour = [&](int square) { return SquareColour(square) == SquareColour(king); };
  if (position.m_bFigureListsValid) {
    for (int i = 0; i < position.m_aFigureCounts[FC_WHITE_BISHOPS] && i < 2; ++i)
      if (onKingColour(position.m_aWhiteBishops[i])) return true;
    return false;
  }
  for (int square = 0; square < 64; ++square)
    if (position.m_Board[square] == WHITE_BISHOP && onKingColour(square)) return true;
  return false;
}

}  // namespace

bool TChessboard::CanWhiteWinFigureByPin(int pinned) {
  const int king = m_BlackKing.Square();
  // Only a figure first on a line from the king can be pinned.
  if (!ShareLine(pinned, king) || pinned == king || !IsPathEmpty(king, pinned)) return false;
  const bool rookLine = ShareRankOrFile(pinned, king);
  if (!HasWhitePinnerForLine(*this, pinned, rookLine)) return false;
  const int fileStep = Sign(FileOf(pinned) - FileOf(king)), rankStep = Sign(RankOf(pinned) - RankOf(king));
  // The squares behind the figure, nearest first: the first that holds the
  // pin decides, and the walk ends at the first figure.
  for (int file = FileOf(pinned) + fileStep, rank = RankOf(pinned) + rankStep; IsOnBoard(file, rank);
       file += fileStep, rank += rankStep) {
    const int square = MakeSquare(file, rank);
    if (IsWhite(m_Board[square])) return CanWhiteUncoverPin(*this, pinned, square, fileStep, rankStep);
    if (DoesPinFromSquareWin(*this, pinned, square, rookLine)) return true;
    if (m_Board[square] != EMPTY) return false;
  }
  return false;
}

namespace {

bool DoesPinFromSquareWin(TChessboard& position, int pinned, int square, bool rookLine) {
  uint8_t movers[4];
  const int file = FileOf(square), rank = RankOf(square);
  const uint8_t count = rookLine ? position.ListWhiteRooksReachingSquare(file, rank, movers)
                                 : position.ListWhiteBishopsReachingSquare(file, rank, movers);
  if (count == 0 || !IsPinSquareUndefended(position, pinned, square, count)) return false;
  // The listed movers already respect their own pins; in check the pin move
  // must also answer the check.
  const TMove pin{movers[0], static_cast<TSquare>(square), 0, 0};
  if (position.m_WhiteKingChecker != CHECKER_NONE && position.DoesWhiteMoveExposeKing(pin)) return false;
  // A pinned rook or queen is worth more than the pinning figure: Black loses
  // it even when it is defended.
  if (FigureValue(position.m_Board[pinned]) <= 3 && !CanPinnedFigureBeHeld(position, pinned, pin)) return false;
  return IsPinMoveUnanswerable(position, pin, square, pinned);
}

bool IsPinSquareUndefended(const TChessboard& position, int pinned, int square, uint8_t movers) {
  const int file = FileOf(square), rank = RankOf(square);
  uint8_t attackers[32];
  const bool queen = position.m_Board[pinned] == BLACK_QUEEN;
  if (queen && movers <= 1) {
    // The pinned queen may take the pinner along the line: White needs a
    // second figure there to take back.
    const uint8_t white = position.ListWhiteAttackersOfSquare<King, MarkPinned, XRay>(file, rank, attackers);
    if (white <= 1) return false;
    const bool kingFirst = (attackers[0] & ~(ATTACKER_PINNED | ATTACKER_XRAY)) == position.m_WhiteKing.Square();
    const uint8_t black = white == 2 && kingFirst
                              ? position.ListBlackAttackersOfSquare<NoKing, MarkPinned, XRay>(file, rank, attackers)
                              : position.ListBlackAttackersOfSquare<NoKing, SkipPinned, XRay>(file, rank, attackers);
    return black == 1;
  }
  return position.ListBlackAttackersOfSquare<NoKing, SkipPinned, XRay>(file, rank, attackers) == (queen ? 1 : 0);
}

bool CanPinnedFigureBeHeld(TChessboard& position, int pinned, const TMove& pin) {
  const int king = position.m_BlackKing.Square(), square = pin.m_To;
  if (position.CanBlackCaptureOnSquareAfterLiftingFigure(FileOf(pinned), RankOf(pinned), pin.m_From)) return false;
  if (!position.CanWhitePawnGuardSquare(pinned, square, king))
    return !position.CanAnyBlackFigureGuardSquareAfterMove(pinned, pin.m_From, square);
  // A pawn comes to attack the pinned figure: each safe guard Black gives it
  // must still leave White a pawn attack, and a guard on the pin line must
  // not free the figure.
  TMove guards[kPinMoveRoom];
  const uint8_t count = position.ListSafeBlackGuardingMovesAfterMove(pinned, pin.m_From, square, guards);
  if (count == 0) return true;
  TChessboard& after = position.CopyToNextPly();
  TMove played = pin;
  if (after.MakeWhiteMove(played) != MM_MADE) return true;
  const bool rookLine = ShareRankOrFile(pinned, king);
  for (int i = 0; i < count; ++i) {
    const TMove &guard = guards[i];
    if (!after.CanWhitePawnGuardSquareAfterMove(pinned, square, king, guard)) return false;
    if (!IsSquareBetween(guard.m_To, square, king)) continue;
    if (RankOf(king) <= RankOf(square) || SquareDistance(guard.m_To, square) == 1) return false;
    if (rookLine) continue;
    const int pawnTarget = guard.m_To + StepTowards(guard.m_To, square);
    if (!after.CanWhitePawnAdvanceSafelyTo(pawnTarget)) return false;
    // A pawn standing on a black figure's square finds no move onto it: no advance, no check after it.
    const TMove advance = after.FindWhitePawnMoveOntoSquare(pawnTarget);
    if (advance.m_From != advance.m_To && after.CanBlackFigureGiveSafeCheckAfterMove(pinned, advance)) return false;
  }
  return true;
}

bool IsPinMoveUnanswerable(TChessboard& position, const TMove& move, int lineStart, int pinned) {
  if (position.DoesWhiteMoveGiveCheck(move)) return true;
  TMove blocks[kPinMoveRoom];
  const uint8_t count = position.ListBlackInterpositionsAfterMove(lineStart, pinned, move.m_From, move.m_To, blocks);
  for (int i = 0; i < count; ++i) {
    const TMove &block = blocks[i];
    if (block.m_From == pinned) continue;
    const int file = FileOf(block.m_To), rank = RankOf(block.m_To);
    // A defended interposition must be one White attacks and wins.
    if (position.IsSquareAttackedByBlackWithSquareEmptied(file, rank, block.m_From) &&
        (!position.IsSquareAttackedByWhite(file, rank) ||
         !position.CanWhiteWinOnSquareAfterTwoMoves(file, rank, move, block)))
      return false;
  }
  return true;
}

bool CanWhiteUncoverPin(TChessboard& position, int pinned, int front, int fileStep, int rankStep) {
  const bool rookLine = fileStep == 0 || rankStep == 0;
  const int file = FileOf(front), rank = RankOf(front);
  const TSquare rear = rookLine ? position.FindWhiteRookOrQueenOnRay(file, rank, fileStep, rankStep)
                                : position.FindWhiteBishopOrQueenOnRay(file, rank, fileStep, rankStep);
  if (rear == NO_SQUARE) return false;
  TMove moves[kPinMoveRoom];
  const uint8_t count = position.FilterLegalWhiteMoves(moves, position.GenerateWhiteFigureMoves(front, moves));
  const bool light = FigureValue(position.m_Board[pinned]) <= 3;
  for (int i = 0; i < count; ++i) {
    const TMove &move = moves[i];
    if (move.m_To == pinned || IsSquareBetween(move.m_To, rear, pinned)) continue;
    const TSquare pinner = position.FindWhiteLineUncoveredByMoveOn(move, pinned);
    if (pinner == NO_SQUARE) continue;
    if (!IsPinMoveUnanswerable(position, move, pinner, pinned)) continue;
    if (light &&
        position.CanBlackCaptureOnSquareAfterMoveWithFigureLifted(FileOf(pinned), RankOf(pinned), move, pinner))
      continue;
    return true;
  }
  return false;
}

}  // namespace

// A safe check by the black figure that a pin would hold: White must not be
// able to take the checking figure.

bool TChessboard::CanBlackFigureGiveSafeCheckAfterMove(int square, const TMove &move) {
  TChessboardRestorer restorer(this);
  PlayMoveInPlace(move);
  return CanBlackFigureGiveSafeCheck(*this, square);
}

namespace {

bool CanBlackFigureGiveSafeCheck(TChessboard& position, int square) {
  const TFigureCode figure = position.m_Board[square];
  if (figure == BLACK_QUEEN) return position.TestRaysFromSquare(square);
  switch (KindOf(figure)) {
    case PAWN:
      if (HasBlackPawnSafeCheck(position, square)) return true;
      break;
    case BISHOP:
    case ROOK:
      if (HasBlackLineFigureSafeCheck(position, square, KindOf(figure))) return true;
      break;
    case KNIGHT:
      if (HasBlackKnightSafeCheck(position, square)) return true;
      break;
    default: break;
  }
  return HasBlackSafeDiscoveredCheck(position, square) || HasBlackSpecialMoveCheck(position, square);
}

bool IsSafeBlackCheckSquare(TChessboard& position, int from, int to) {
  return !position.IsFigurePinnedForMove<BLACK>(from, to) &&
         !position.CanWhiteTakeOnSquareWithFigureLifted(FileOf(to), RankOf(to), from);
}

bool HasBlackPawnSafeCheck(TChessboard& position, int square) {
  const int king = position.m_WhiteKing.Square(), file = FileOf(square), rank = RankOf(square);
  // The pawn's arrivals: the push onto an empty square, the captures of white figures.
  auto arrivals = [&](auto&& checks) {
    if (position.m_Board[square - 8] == EMPTY && checks(square - 8)) return true;
    for (int side : {-1, +1})
      if (file + side >= 0 && file + side <= 7 && IsWhite(position.m_Board[square - 8 + side]) &&
          checks(square - 8 + side))
        return true;
    return false;
  };
  if (rank == 1) {
    // A promoted queen checks along an open line, a promoted knight by its jump.
    const bool knightNear = position.m_WhiteKing.m_Rank == 1 || position.m_WhiteKing.m_Rank == 2;
    return arrivals([&](int to) {
      const bool queenChecks = to != king && ShareLine(to, king) && position.IsPathEmptyBut(to, king, square);
      return (queenChecks || (knightNear && IsKnightJump(to, king))) && IsSafeBlackCheckSquare(position, square, to);
    });
  }
  if (rank == position.m_WhiteKing.m_Rank + 2 &&
      arrivals([&](int to) { return FileDistance(to, king) == 1 && IsSafeBlackCheckSquare(position, square, to); }))
    return true;
  const int doubleStep = square - 16;
  return rank == 6 && position.m_WhiteKing.m_Rank == 3 && FileDistance(square, king) == 1 &&
         position.m_Board[square - 8] == EMPTY && position.m_Board[doubleStep] == EMPTY &&
         IsSafeBlackCheckSquare(position, square, doubleStep);
}

bool HasBlackLineFigureSafeCheck(TChessboard& position, int square, uint8_t kind) {
  const int king = position.m_WhiteKing.Square();
  const bool rook = kind == ROOK;
  if (rook ? ShareRankOrFile(square, king) : ShareDiagonal(square, king)) {
    // On the king's own line the figure checks only by taking the single
    // white figure between.
    const TBitboard between = Between(square, king) & position.m_bbOccupied;
    if (CountSquares(between) != 1) return false;
    const int blocker = LowestSquare(between);
    return IsWhite(position.m_Board[blocker]) && IsSafeBlackCheckSquare(position, square, blocker);
  }
  // The squares where the figure's lines cross the king's lines.
  int crossings[2];
  int count = 0;
  if (rook) {
    crossings[count++] = MakeSquare(FileOf(square), position.m_WhiteKing.m_Rank);
    crossings[count++] = MakeSquare(position.m_WhiteKing.m_File, RankOf(square));
  } else if (SquareColour(square) == SquareColour(king)) {
    const int diagonal = FileOf(square) - RankOf(square), antiDiagonal = FileOf(square) + RankOf(square);
    const int kingDiagonal = position.m_WhiteKing.m_File - position.m_WhiteKing.m_Rank;
    const int kingAntiDiagonal = position.m_WhiteKing.m_File + position.m_WhiteKing.m_Rank;
    for (auto [sum, difference] : {std::pair{antiDiagonal, kingDiagonal}, std::pair{kingAntiDiagonal, diagonal}}) {
      const int file = (sum + difference) / 2, rank = (sum - difference) / 2;
      if (IsOnBoard(file, rank)) crossings[count++] = MakeSquare(file, rank);
    }
  }
  for (int i = 0; i < count; ++i) {
    const int to = crossings[i];
    if (!IsBlack(position.m_Board[to]) && position.IsPathEmpty(square, to) && position.IsPathEmpty(to, king) &&
        IsSafeBlackCheckSquare(position, square, to))
      return true;
  }
  return false;
}

bool CanWhiteAnswerCheckBy(TChessboard& position, int checker, bool onlyKing) {
  const int king = position.m_WhiteKing.Square();
  const bool kingTakes = SquareDistance(checker, king) <= 1 &&
                         !position.IsSquareAttackedByBlackWithSquareEmptied(FileOf(checker), RankOf(checker), king);
  if (kingTakes) return true;
  uint8_t taker;
  return !onlyKing && position.FindWhiteAttackerOfSquare<NoKing, SkipPinned>(FileOf(checker), RankOf(checker), taker);
}

bool IsWhiteInCheckByOther(const TChessboard& position, int square) {
  return position.m_WhiteKingChecker != CHECKER_NONE && position.m_WhiteKingChecker != square;
}

bool HasBlackKnightSafeCheck(TChessboard& position, int square) {
  const int king = position.m_WhiteKing.Square();
  const bool onlyKing = IsWhiteInCheckByOther(position, square);
  for (const auto &jump : g_abKnightJumps) {
    const int file = FileOf(square) + jump[0], rank = RankOf(square) + jump[1];
    if (!IsOnBoard(file, rank)) continue;
    const int to = MakeSquare(file, rank);
    if (!IsBlack(position.m_Board[to]) && IsKnightJump(to, king) &&
        !position.IsFigurePinnedForMove<BLACK>(square, to) && !CanWhiteAnswerCheckBy(position, to, onlyKing))
      return true;
  }
  return false;
}

bool HasBlackSafeDiscoveredCheck(TChessboard& position, int square) {
  const int king = position.m_WhiteKing.Square();
  const TSquare linePiece = position.FindLineFigureBehind(BLACK, square, king);
  if (linePiece == NO_SQUARE) return false;
  const int fileStep = Sign(FileOf(square) - position.m_WhiteKing.m_File),
            rankStep = Sign(RankOf(square) - position.m_WhiteKing.m_Rank);
  const int file = FileOf(square), rank = RankOf(square);
  if (!position.CanBlackFigureMoveOffLine(file, rank, fileStep, rankStep)) return false;
  auto safeMoveOff = [&] { return position.HasBlackFigureSafeMoveOffLine(file, rank, fileStep, rankStep, linePiece); };
  const uint8_t checker = position.m_WhiteKingChecker;
  const bool noOtherCheck = checker == CHECKER_NONE || checker == linePiece ||
                            (checker < CHECKER_DOUBLE && IsSquareBetween(linePiece, checker, king));
  if (noOtherCheck) return !CanWhiteAnswerCheckBy(position, linePiece, false) || safeMoveOff();
  return SquareDistance(linePiece, king) > 1 ||
         position.IsSquareAttackedByBlack(FileOf(linePiece), RankOf(linePiece)) || safeMoveOff();
}

bool HasBlackSpecialMoveCheck(TChessboard& position, int square) {
  const TFigureCode figure = position.m_Board[square];
  if (figure == BLACK_PAWN && RankOf(square) == 3 && position.m_pParent) {
    // En passant of the white pawn that has just double-stepped beside it.
    const int to = position.m_LastMove.m_To, from = position.m_LastMove.m_From;
    if (RankOf(to) == 3 && FileDistance(to, square) == 1 && from == to - 16 && position.m_Board[to] == WHITE_PAWN &&
        position.DoesBlackEnPassantUncoverCheck(FileOf(square), RankOf(square)) &&
        !position.WouldBlackMoveExposeKingWithSquareEmptied(FileOf(square), RankOf(square), FileOf(to), 2, to))
      return true;
  }
  return figure == BLACK_KING && square == KingHome(BLACK) && HasBlackCastlingCheck(position);
}

bool HasBlackCastlingCheck(TChessboard& position) {
  constexpr int e8 = 60, kingRook = 63, queenRook = 56;
  if (position.m_BlackKingChecker != CHECKER_NONE) return false;
  const bool kingSide = position.m_Board[e8 + 1] == EMPTY && position.m_Board[e8 + 2] == EMPTY &&
                        position.HasCastlingRights(e8, kingRook) &&
                        !position.IsCastlingPathAttackedBy<WHITE>(e8, e8 + 2);
  const bool queenSide = position.m_Board[e8 - 1] == EMPTY && position.m_Board[e8 - 2] == EMPTY &&
                         position.m_Board[e8 - 3] == EMPTY && position.HasCastlingRights(e8, queenRook) &&
                         !position.IsCastlingPathAttackedBy<WHITE>(e8, e8 - 2);
  // The castled rook stands on d8 or f8 and checks down its file, or along
  // the eighth rank past the king's old square.
  const int king = position.m_WhiteKing.Square();
  if (position.m_WhiteKing.m_Rank == 7 && position.IsPathEmpty(e8, king)) return kingSide || queenSide;
  if (position.m_WhiteKing.m_File == 3 && position.IsPathEmpty(king, e8 - 1)) return queenSide;
  if (position.m_WhiteKing.m_File == 5 && position.IsPathEmpty(king, e8 + 1)) return kingSide;
  return false;
}

}  // namespace
