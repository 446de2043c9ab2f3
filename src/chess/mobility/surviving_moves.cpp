// Whether a black figure can move without being punished at once (White
// wins it, takes the lone queen, or mates), whether it has room to move at
// all, and the counts of such figures: the zugzwang and blockade tests ask
// how much of Black can still move usefully.

#include "board/chessboard.h"
#include "board/record/search_data.h"
#include "board/squares/geometry.h"

namespace {

// The punishments a black move is judged by, and whether a plain pawn push
// also needs a square White does not win (the push rule).
struct TPunishments {
  bool m_bExchange;   // White wins the moved figure by an exchange
  bool m_bPawnPush;   // the push rule applies
  bool m_bPawnLoss;   // losing a moved pawn counts as a punishment
};

bool IsPawnPush(const TChessboard& position, const TMove& move) {
  return position.m_Board[move.m_From] == BLACK_PAWN && FileOf(move.m_From) == FileOf(move.m_To);
}

// With captures only: the move takes a figure, or is a pawn's diagonal step (en passant).
bool IsCaptureForSurvival(const TChessboard& position, const TMove& move) {
  const bool pawnDiagonal = position.m_Board[move.m_From] == BLACK_PAWN && FileOf(move.m_From) != FileOf(move.m_To);
  return position.m_Board[move.m_To] != EMPTY || pawnDiagonal;
}

// After the black move: White wins the moved figure (the lone queen on the
// origin's diagonal too) or mates in one.
bool IsPunished(TChessboard& moved, const TPunishments& rules, bool pawnMoved) {
  const bool figureLost = (rules.m_bPawnLoss || !pawnMoved) &&
                          (moved.CanSideToMoveWinLastMovedFigure() ||
                           (rules.m_bExchange && moved.CanWhiteWinLastMovedBlackFigure()));
  return figureLost || moved.CanWhiteCaptureSoleBlackQueenOnLastOriginDiagonal() || moved.HasWhiteMateInOne();
}

// The push rule: a push onto a square an unpinned white pawn attacks, that
// White attacks twice and no black figure but the king defends, loses the pawn.
bool DoesPushLosePawn(const TChessboard& moved, int to) {
  const int file = FileOf(to), rank = RankOf(to);
  if (!moved.IsSquareAttackedByUnpinnedWhitePawn(file, rank)) return false;
  uint8_t attackers[32];
  if (moved.ListWhiteAttackersOfSquare<King, SkipPinned, XRay>(file, rank, attackers) < 2) return false;
  return !moved.IsSquareAttackedByBlackExceptKing(file, rank);
}

bool HasBlackFigureMoveSurviving(TChessboard& position, int square, bool capturesOnly, const TPunishments& rules) {
  TMove moves[MAX_SIDE_MOVES];
  const uint8_t count = position.GenerateBlackFigureMoves(square, moves);
  for (int i = 0; i < count; ++i) {
    const TMove move = moves[i];
    if (capturesOnly && !IsCaptureForSurvival(position, move)) continue;
    const bool pawnMoved = position.m_Board[move.m_From] == BLACK_PAWN;
    const bool push = IsPawnPush(position, move);
    TChessboard& moved = CopyToChildSlot(position);
    const uint8_t made = moved.MakeBlackMove(moves[i], false);
    if (made == MM_NOTMADE) continue;
    if (made == MM_DEFENDS) return true;
    if (IsPunished(moved, rules, pawnMoved)) continue;
    if (rules.m_bPawnPush && push && DoesPushLosePawn(moved, move.m_To)) continue;
    return true;
  }
  return false;
}

constexpr TPunishments ALL_PUNISHMENTS{.m_bExchange = true, .m_bPawnPush = false, .m_bPawnLoss = true};
constexpr TPunishments WITH_PUSH_RULE{.m_bExchange = true, .m_bPawnPush = true, .m_bPawnLoss = true};
constexpr TPunishments WITHOUT_EXCHANGE{.m_bExchange = false, .m_bPawnPush = true, .m_bPawnLoss = true};

// A legal move of the black figure; a pawn only by its captures and en passant.
bool HasLegalBlackMoveForCount(TChessboard& position, int square) {
  TMove moves[MAX_SIDE_MOVES];
  uint8_t count = position.GenerateBlackFigureMoves(square, moves);
  if (position.m_Board[square] == BLACK_PAWN) {
    uint8_t kept = 0;
    for (int i = 0; i < count; ++i)
      if (!IsPawnPush(position, moves[i])) moves[kept++] = moves[i];
    count = kept;
  }
  return position.FilterLegalBlackMoves(moves, count) > 0;
}

// The black pin rule for a step of the figure on `from` toward `to`.
bool IsBlackStepAllowedByPin(const TChessboard& position, int from, int to) {
  return !position.IsFigurePinnedForMove<BLACK>(from, to);
}

// On the board, free of black figures and allowed by the pin of the figure on `from`.
bool IsAdmissibleSquare(const TChessboard& position, int from, int file, int rank) {
  if (!IsOnBoard(file, rank)) return false;
  const int square = MakeSquare(file, rank);
  return !IsBlack(position.m_Board[square]) && IsBlackStepAllowedByPin(position, from, square);
}

struct TStep {
  int m_nFile;
  int m_nRank;
};
constexpr TStep ROOK_STEPS[] = {{-1, 0}, {+1, 0}, {0, -1}, {0, +1}};
constexpr TStep BISHOP_STEPS[] = {{-1, -1}, {-1, +1}, {+1, -1}, {+1, +1}};
constexpr TStep QUEEN_STEPS[] = {{-1, -1}, {-1, 0}, {-1, +1}, {0, -1}, {0, +1}, {+1, -1}, {+1, 0}, {+1, +1}};

// A second square for the figure on (file, rank) after the first step to
// (firstFile, firstRank): another first step, or a step on from the first square.
template <size_t N>
bool HasSecondSquare(const TChessboard& position, const TStep (&steps)[N], int file, int rank, int firstFile,
                     int firstRank) {
  const int from = MakeSquare(file, rank);
  for (const TStep& step : steps) {
    if (file + step.m_nFile == firstFile && rank + step.m_nRank == firstRank) continue;
    if (IsAdmissibleSquare(position, from, file + step.m_nFile, rank + step.m_nRank)) return true;
  }
  for (const TStep& step : steps) {
    const int file2 = firstFile + step.m_nFile, rank2 = firstRank + step.m_nRank;
    if (file2 == file && rank2 == rank) continue;
    if (IsAdmissibleSquare(position, from, file2, rank2)) return true;
  }
  return false;
}

template <size_t N>
bool HasRoomToMove(const TChessboard& position, const TStep (&steps)[N], int file, int rank) {
  const int from = MakeSquare(file, rank);
  for (const TStep& step : steps) {
    const int firstFile = file + step.m_nFile, firstRank = rank + step.m_nRank;
    if (IsAdmissibleSquare(position, from, firstFile, firstRank) &&
        HasSecondSquare(position, steps, file, rank, firstFile, firstRank))
      return true;
  }
  return false;
}

// The black pawn on (file, rank) can push, take a white figure, or take en
// passant, as its pin allows.
bool HasBlackPawnRoom(TChessboard& position, int file, int rank) {
  const int from = MakeSquare(file, rank);
  if (rank == 0) return false;
  const int below = from - 8;
  if (position.m_Board[below] == EMPTY && IsBlackStepAllowedByPin(position, from, below)) return true;
  for (const int side : {-1, +1}) {
    if (!IsOnBoard(file + side, rank - 1)) continue;
    const int target = below + side;
    if (IsWhite(position.m_Board[target]) && IsBlackStepAllowedByPin(position, from, target)) return true;
    const TMove& last = position.m_LastMove;
    const bool enPassant = rank == 3 && position.m_Board[from + side] == WHITE_PAWN && last.m_To == from + side &&
                           last.m_From == target - 8;
    const TMove capture{static_cast<TSquare>(from), static_cast<TSquare>(target), 0, 0};
    if (enPassant && IsBlackStepAllowedByPin(position, from, target) && !position.DoesBlackEnPassantExposeKing(capture))
      return true;
  }
  return false;
}

}  // namespace

// Moves that survive White's answer.

bool TChessboard::HasBlackFigureMoveSurvivingWhiteAnswer(int square, bool capturesOnly) {
  return HasBlackFigureMoveSurviving(*this, square, capturesOnly, ALL_PUNISHMENTS);
}

bool TChessboard::HasBlackFigureMoveSurvivingWhiteAnswer2(int square, bool capturesOnly) {
  return HasBlackFigureMoveSurviving(*this, square, capturesOnly, WITH_PUSH_RULE);
}

bool TChessboard::HasBlackFigureMoveSurvivingWhiteAnswer3(int square, bool capturesOnly) {
  return HasBlackFigureMoveSurviving(*this, square, capturesOnly, WITHOUT_EXCHANGE);
}

bool TChessboard::HasBlackFigureSurvivingMove(int square, bool capturesOnly) {
  TMove moves[MAX_SIDE_MOVES];
  const uint8_t count = GenerateBlackFigureMoves(square, moves);
  for (int i = 0; i < count; ++i) {
    if (capturesOnly && !IsCaptureForSurvival(*this, moves[i])) continue;
    TChessboard& moved = CopyToChildSlot(*this);
    const uint8_t made = moved.MakeBlackMove(moves[i], false);
    if (made == MM_NOTMADE) continue;
    if (made == MM_DEFENDS) return true;
    if (moved.HasWhiteMateInOne()) continue;
    // A figure White wins is no loss while every White move frees the black king.
    const bool lost = moved.CanSideToMoveWinLastMovedFigure() ||
                      moved.CanWhiteCaptureSoleBlackQueenOnLastOriginDiagonal() ||
                      moved.CanWhiteWinLastMovedBlackFigure();
    if (!lost || moved.DoesEveryWhiteMoveFreeBlackKing()) return true;
  }
  return false;
}

bool TChessboard::HasBlackFigureSurvivingMove2(int square) {
  return HasBlackFigureMoveSurviving(*this, square, false,
                                     {.m_bExchange = true, .m_bPawnPush = false, .m_bPawnLoss = false});
}

bool TChessboard::DoesEveryWhiteMoveFreeBlackKing() {
  TMove moves[MAX_SIDE_MOVES];
  const uint8_t count = GenerateWhiteMoveList(*this, moves);
  const TSquare king = static_cast<TSquare>(m_BlackKing.Square());
  for (auto [moved, move] : PlayedWhiteMoves(*this, count, moves)) {
    const bool confines = moved.CountBlackKingFlightSquaresFrom(FileOf(king), RankOf(king)) == 0 ||
                          !moved.CanBlackFigureAvoidMateInOne(moved.m_BlackKing.Square());
    if (confines && moved.EvaluateLastWhiteMoveLoss(1) == 0) return false;
  }
  return true;
}

uint8_t TChessboard::EvaluateLastWhiteMoveLoss(int) { return CanSideToMoveWinLastMovedFigure() ? 1 : 0; }

// Room to move.

bool TChessboard::HasBlackFigureRoomToMove(int file, int rank) {
  switch (m_Board[MakeSquare(file, rank)]) {
    case BLACK_KING: return HasBlackKingFlightSquareFrom(file, rank);
    case BLACK_PAWN: return HasBlackPawnRoom(*this, file, rank);
    case BLACK_BISHOP: return HasBlackBishopRoomToMove(file, rank);
    case BLACK_ROOK: return HasBlackRookRoomToMove(file, rank);
    case BLACK_QUEEN: return HasBlackQueenRoomToMove(file, rank);
    case BLACK_KNIGHT: return CanBlackKnightMove(file, rank);
    default: return false;
  }
}

bool TChessboard::HasBlackRookRoomToMove(int file, int rank) const {
  return HasRoomToMove(*this, ROOK_STEPS, file, rank);
}

bool TChessboard::HasBlackBishopRoomToMove(int file, int rank) const {
  return HasRoomToMove(*this, BISHOP_STEPS, file, rank);
}

bool TChessboard::HasBlackQueenRoomToMove(int file, int rank) const {
  // The first admissible neighbour decides: the queen's way out is judged
  // through it alone.
  const int from = MakeSquare(file, rank);
  for (const TStep& step : QUEEN_STEPS) {
    const int firstFile = file + step.m_nFile, firstRank = rank + step.m_nRank;
    if (IsAdmissibleSquare(*this, from, firstFile, firstRank))
      return HasBlackQueenSecondSquare(file, rank, firstFile, firstRank);
  }
  return false;
}

bool TChessboard::HasBlackRookSecondSquare(int file, int rank, int firstFile, int firstRank) const {
  return HasSecondSquare(*this, ROOK_STEPS, file, rank, firstFile, firstRank);
}

bool TChessboard::HasBlackBishopSecondSquare(int file, int rank, int firstFile, int firstRank) const {
  return HasSecondSquare(*this, BISHOP_STEPS, file, rank, firstFile, firstRank);
}

bool TChessboard::HasBlackQueenSecondSquare(int file, int rank, int firstFile, int firstRank) const {
  return HasSecondSquare(*this, QUEEN_STEPS, file, rank, firstFile, firstRank);
}

// Counts.

uint8_t TChessboard::CountSafelyMovableBlackFigures() {
  if (m_nMoves & 1) return PlayWhitePassOnNextPly().CountSafelyMovableBlackFigures();
  const uint8_t checker = GetCheckerBeforePass();
  uint8_t counted = 0;
  for (int square = 0; square < 64; ++square) {
    if (!IsBlack(m_Board[square])) continue;
    const bool pawn = m_Board[square] == BLACK_PAWN;
    const bool counts = checker != CHECKER_NONE ? square == checker || HasLegalBlackMoveForCount(*this, square)
                                     : HasBlackFigureSurvivingMove(square, pawn);
    counted += counts;
  }
  return counted;
}

uint8_t TChessboard::CountWhiteFiguresWithUsefulMove(TSquareList64* pSquares) {
  if (!(m_nMoves & 1)) {
    // No pass is possible out of check: the callers do not ask then.
    if (m_BlackKingChecker != CHECKER_NONE) return 0;
    return PlayBlackPassOnNextPly().CountWhiteFiguresWithUsefulMove(pSquares);
  }
  const TSquare blackKing = static_cast<TSquare>(m_BlackKing.Square());
  const bool hadFlight = HasBlackKingFlightSquareFrom(FileOf(blackKing), RankOf(blackKing));
  const uint8_t checker = GetCheckerBeforePass();
  uint8_t counted = 0;
  TMove moves[MAX_SIDE_MOVES];
  for (int square = 0; square < 64; ++square) {
    const TFigureCode figure = m_Board[square];
    if (!IsWhite(figure) || figure == WHITE_PAWN) continue;
    bool useful = square == checker;
    const uint8_t count = useful ? 0 : GenerateWhiteFigureMoves(square, moves);
    for (int i = 0; i < count && !useful; ++i) {
      TChessboard& moved = CopyToChildSlot(*this);
      if (moved.MakeWhiteMove(moves[i]) == MM_NOTMADE) continue;
      const bool freesKing = !hadFlight && moved.HasBlackKingFlightSquareFrom(FileOf(blackKing), RankOf(blackKing));
      useful = !freesKing && !moved.IsLastMovedWhiteFigureEnPrise();
    }
    if (!useful) continue;
    ++counted;
    if (pSquares) pSquares->AddUnique(static_cast<TSquare>(square));
  }
  return counted;
}
