// Capture and hanging-figure terms of the node analysis: which white figure
// Black wins at once, whether White has a capture that wins material, a safe
// capture of a black figure, a safe capture that also checks or threatens
// mate, and whether Black can bring a figure to bear on a square.
//
// None of them searches: they read attacker lists, lift a figure for a
// moment (an attacker, so that the defenders behind it show) or play one move
// in place or on the next ply slot. Every change is undone by a scope guard,
// so the position comes back whole on every path.

#include "board/chessboard.h"
#include "board/record/figure_guards.h"
#include "board/record/search_data.h"
#include "board/squares/geometry.h"

namespace {

// Helpers of the hanging-figure and winning-capture terms. The rules of a
// white figure Black wins: the hanging figure, and the figure Black can win.
enum class TWhiteLossRule : uint8_t { Hanging, Winnable };

// The figure asked about: a queen or rook, a bishop or knight, or the checker of the black king.
enum class TLossCase : uint8_t { Heavy, Minor, Checker };

bool MustBlackSaveQueenFirst(const TChessboard& position);
template <TWhiteLossRule Rule>
int FindLostWhiteFigureInCheck(TChessboard& position);

// Room for any attacker list of one square.
constexpr int ATTACKER_LIST_SIZE = 32;

constexpr bool IsNextTo(int a, int b) { return SquareDistance(a, b) == 1; }

TBitboard WhiteFiguresOfKind(const TChessboard& position, uint8_t kind) {
  TBitboard figures = position.FiguresWithBits(WHITE, kind);
  // Rooks and bishops are the queen's two halves: leave the queens out of either.
  if (kind == ROOK) figures &= ~position.FiguresWithBits(WHITE, BISHOP);
  if (kind == BISHOP) figures &= ~position.FiguresWithBits(WHITE, ROOK);
  return figures;
}

bool IsBlackOfficer(TFigureCode code) { return IsBlack(code) && IsOfficerKind(KindOf(code)); }
bool IsWhiteOfficer(TFigureCode code) { return IsWhite(code) && IsOfficerKind(KindOf(code)); }

// The squares next to a king, file offsets -1 to 1 outside, rank offsets
// inside: the order in which ties between them are broken.
template <class Visit>
void ForEachSquareNextTo(const TKingSquare& king, Visit visit) {
  for (int fileStep = -1; fileStep <= 1; ++fileStep)
    for (int rankStep = -1; rankStep <= 1; ++rankStep) {
      const int file = king.m_File + fileStep, rank = king.m_Rank + rankStep;
      if ((fileStep || rankStep) && IsOnBoard(file, rank)) visit(file, rank);
    }
}

uint8_t CountDirectEntries(const uint8_t* pEntries, uint8_t count) {
  uint8_t direct = 0;
  for (uint8_t i = 0; i < count; ++i) direct += pEntries[i] < ATTACKER_PINNED;
  return direct;
}

}  // namespace

// Black wins a white figure. Two rules share one body: the hanging figure
// of the analysis, and the figure Black can win, which weighs x-ray
// defenders and lets Black pass over an attacker while its queen, hit by the
// last move, has to be saved first.

namespace {

// The black attacker takes the white figure on the square and the white
// defenders left (the attacker lifted) do not make up for it.
template <TWhiteLossRule Rule>
bool IsWhiteFigureLostTo(TChessboard& position, int square, int attacker, int attackers, TLossCase how) {
  constexpr bool bWinnable = Rule == TWhiteLossRule::Winnable;
  // Heavy figures are weighed by the plain defenders under either rule.
  const bool bXRayDefenders = bWinnable && how != TLossCase::Heavy;
  uint8_t defenders[ATTACKER_LIST_SIZE];
  uint8_t total;
  {
    // The attacker leaves its square when it takes: a defender behind it counts.
    TLiftedFigure lifted(position, TSquare(attacker));
    const int file = FileOf(square), rank = RankOf(square);
    total = bXRayDefenders ? position.ListWhiteAttackersOfSquare<King, MarkPinned, XRay>(file, rank, defenders)
                           : position.ListWhiteAttackersOfSquare<King, SkipPinned, NoXRay>(file, rank, defenders);
  }
  const uint8_t real = CountDirectEntries(defenders, total);
  TSquare defender = NO_SQUARE;
  for (uint8_t i = 0; i < total && defender == NO_SQUARE; ++i)
    if (defenders[i] < ATTACKER_PINNED) defender = defenders[i];
  const bool bSingleAgainstMany = real == 1 && attackers >= 2;
  const bool bKingDefends = bSingleAgainstMany && defender == position.m_WhiteKing.Square();
  const int attackerValue = FigureValue(position.m_Board[attacker]);
  const int defenderValue = defender == NO_SQUARE ? 0 : FigureValue(position.m_Board[defender]);
  if (how == TLossCase::Heavy) return real == 0 || bKingDefends;
  if constexpr (!bWinnable) return real == 0 || bKingDefends || (bSingleAgainstMany && attackerValue <= defenderValue);
  // Black's attackers less the king when it stands beside the figure.
  const int others = attackers - (IsNextTo(square, position.m_BlackKing.Square()) ? 1 : 0);
  const bool bSpareDefence = total > real;
  if (how == TLossCase::Checker)
    return real == 0 || bKingDefends ||
           (bSingleAgainstMany && defenderValue >= attackerValue && (!bSpareDefence || others >= 2));
  // While Black must save its queen first, a loss it could inflict is passed
  // over, except to the queen itself when nothing defends the figure.
  const bool bQueenFirst = MustBlackSaveQueenFirst(position);
  if (real == 0) return !(bQueenFirst && position.m_Board[attacker] != BLACK_QUEEN);
  if (bKingDefends) return !bQueenFirst;
  return bSingleAgainstMany && defenderValue >= attackerValue && !(bSpareDefence && others < 2) && !bQueenFirst;
}

// Black to move with its only queen attacked by the last move.
bool MustBlackSaveQueenFirst(const TChessboard& position) {
  return position.m_aFigureCounts[FC_BLACK_QUEENS] == 1 && !(position.m_nMoves & 1) &&
         position.IsBlackQueenAttackedByLastMove();
}

template <TWhiteLossRule Rule>
bool IsWhiteFigureLost(TChessboard& position, int square) {
  constexpr bool bWinnable = Rule == TWhiteLossRule::Winnable;
  const TFigureCode figure = position.m_Board[square];
  const int file = FileOf(square), rank = RankOf(square);
  const bool bHeavyFigure = KindOf(figure) == QUEEN || KindOf(figure) == ROOK;
  const bool bQueenFirst = bWinnable && !bHeavyFigure && MustBlackSaveQueenFirst(position);
  uint8_t attackers[ATTACKER_LIST_SIZE];
  const uint8_t count = position.ListBlackAttackersOfSquare<King, SkipPinned, NoXRay>(file, rank, attackers);
  for (uint8_t i = 0; i < count; ++i) {
    const int attacker = attackers[i];
    const TFigureCode code = position.m_Board[attacker];
    if (bHeavyFigure) {
      if (code == BLACK_KING) {
        if (!position.IsSquareAttackedByWhite(file, rank)) return true;
        continue;
      }
      // A queen is lost to any lesser attacker, a rook to any minor one; an
      // attacker of the figure's own class or above must be weighed.
      const bool bEqualOrAbove = KindOf(figure) == QUEEN ? KindOf(code) == QUEEN : IsRookOrQueenOf(BLACK, code);
      if (!bEqualOrAbove || IsWhiteFigureLostTo<Rule>(position, square, attacker, count, TLossCase::Heavy)) return true;
      continue;
    }
    // A minor figure; a pawn or the king takes it unless Black must save its queen first.
    if (code == BLACK_KING || KindOf(code) == PAWN) {
      if ((KindOf(code) == PAWN || !position.IsSquareAttackedByWhite(file, rank)) && !bQueenFirst) return true;
      continue;
    }
    if (IsWhiteFigureLostTo<Rule>(position, square, attacker, count, TLossCase::Minor)) return true;
  }
  return false;
}

template <TWhiteLossRule Rule>
int FindLostWhiteFigure(TChessboard& position) {
  if (position.m_BlackKingChecker != CHECKER_NONE) return FindLostWhiteFigureInCheck<Rule>(position);
  for (uint8_t kind : {QUEEN, ROOK, BISHOP, KNIGHT}) {
    if (!position.m_aFigureCounts[FigureCountIndex(WHITE | kind)]) continue;
    for (TBitboard figures = WhiteFiguresOfKind(position, kind); figures;) {
      const int square = PopLowestSquare(figures);
      if (IsWhiteFigureLost<Rule>(position, square)) return square;
    }
  }
  return -1;
}

template <TWhiteLossRule Rule>
int FindLostWhiteFigureInCheck(TChessboard& position) {
  constexpr bool bWinnable = Rule == TWhiteLossRule::Winnable;
  int best = -1;
  auto consider = [&](int square) {
    if (best < 0 || FigureValue(position.m_Board[square]) > FigureValue(position.m_Board[best])) best = square;
  };
  const int checker = position.m_BlackKingChecker;
  if (checker != CHECKER_DOUBLE && IsWhiteOfficer(position.m_Board[checker])) {
    const uint8_t kind = KindOf(position.m_Board[checker]);
    const bool bQueenFirst = bWinnable && (kind == KNIGHT || kind == BISHOP) && MustBlackSaveQueenFirst(position);
    uint8_t attackers[ATTACKER_LIST_SIZE];
    const uint8_t count =
        position.ListBlackAttackersOfSquare<King, SkipPinned, NoXRay>(FileOf(checker), RankOf(checker), attackers);
    for (uint8_t i = 0; i < count; ++i)
      if (IsWhiteFigureLostTo<Rule>(position, checker, attackers[i], count, TLossCase::Checker) &&
          !(bQueenFirst && position.m_Board[attackers[i]] != BLACK_QUEEN)) {
        consider(checker);
        break;
      }
  }
  // The officers beside the king that nothing covers: the king takes one of
  // them, whatever it does about the check.
  const int king = position.m_BlackKing.Square();
  ForEachSquareNextTo(position.m_BlackKing, [&](int file, int rank) {
    const int square = MakeSquare(file, rank);
    if (!IsWhiteOfficer(position.m_Board[square])) return;
    TEmptiedSquare liftedKing(position, king);
    const bool bCovered =
        bWinnable ? position.IsSquareAttackedByWhiteByRays(file, rank) : position.IsSquareAttackedByWhite(file, rank);
    if (!bCovered) consider(square);
  });
  return best;
}

}  // namespace

int TChessboard::FindHangingWhiteFigure() { return FindLostWhiteFigure<TWhiteLossRule::Hanging>(*this); }

TSquare TChessboard::FindWhiteFigureBlackCanWin() {
  const int square = FindLostWhiteFigure<TWhiteLossRule::Winnable>(*this);
  return square < 0 ? NO_SQUARE : TSquare(square);
}

// Black's captures of white officers.

bool TChessboard::CanBlackCaptureWhiteOfficerExcept(int except) {
  TSquare officers[16];  // every white figure but the king
  int count = 0;
  if (m_bFigureListsValid) {
    if (m_aFigureCounts[FC_WHITE_QUEENS]) officers[count++] = m_WhiteQueen;
    for (int i = 0; i < m_aFigureCounts[FC_WHITE_ROOKS] && i < 2; ++i) officers[count++] = m_aWhiteRooks[i];
    for (int i = 0; i < m_aFigureCounts[FC_WHITE_BISHOPS] && i < 2; ++i) officers[count++] = m_aWhiteBishops[i];
    for (int i = 0; i < m_aFigureCounts[FC_WHITE_KNIGHTS] && i < 2; ++i) officers[count++] = m_aWhiteKnights[i];
  } else {
    for (int square = 0; square < 64; ++square)
      if (IsWhiteOfficer(m_Board[square])) officers[count++] = TSquare(square);
  }
  const int king = m_BlackKing.Square();
  for (int i = 0; i < count; ++i) {
    const int square = officers[i];
    if (square == except) continue;
    if (IsNextTo(square, king)) {
      TEmptiedSquare liftedKing(*this, king);
      if (!IsSquareAttackedByWhiteByRays(FileOf(square), RankOf(square))) return true;
    }
    // While another figure checks, only the king's capture (or taking the checker) helps.
    uint8_t attacker;
    if ((m_BlackKingChecker == CHECKER_NONE || m_BlackKingChecker == square) &&
        FindBlackAttackerOfSquare<NoKing, SkipPinned>(FileOf(square), RankOf(square), attacker))
      return true;
  }
  return false;
}

bool TChessboard::CanBlackCaptureWhiteOfficer() { return CanBlackCaptureWhiteOfficerExcept(NO_SQUARE); }

bool TChessboard::CanBlackCaptureOfficerAfterMove(int from, int to) {
  TChessboardRestorer restorer(this);
  const bool bWhitePromotes = m_Board[from] == WHITE_PAWN && RankOf(to) == 7;
  PlayMoveInPlace(TMove{TSquare(from), TSquare(to), 0, 0});
  // A new queen is judged by the search itself, not as a figure Black wins.
  return bWhitePromotes ? CanBlackCaptureWhiteOfficerExcept(to) : CanBlackCaptureWhiteOfficer();
}

// White's winning captures.

namespace {

// The exchange rule of White's capture of the black figure worth value on the square.
bool DoesWhiteCaptureWinMaterial(TChessboard& position, int square, int value) {
  const int file = FileOf(square), rank = RankOf(square);
  uint8_t entries[ATTACKER_LIST_SIZE];
  uint8_t count = position.ListWhiteAttackersOfSquare<King, MarkPinned, XRay>(file, rank, entries);
  if (position.m_SpecialHeuristics & SH_SWEEPINGWHITEROOK) {
    uint8_t kept = 0;
    for (uint8_t i = 0; i < count; ++i)
      if (position.m_Board[entries[i] & 63] == WHITE_ROOK) entries[kept++] = entries[i];
    count = kept;
  }
  if (count == 0) return false;
  const TSquare capturer = position.PickLeastValuableFigure(count, entries);
  if (capturer == NO_SQUARE) return false;
  const int capturerValue = FigureValue(position.m_Board[capturer]);
  auto survivesRecapture = [&] { return !position.CanBlackCaptureOfficerAfterMove(capturer, square); };
  if (capturerValue < value) return survivesRecapture();

  const int blackKing = position.m_BlackKing.Square();
  uint8_t defenders[ATTACKER_LIST_SIZE];
  uint8_t defenderCount = 0;
  if (capturer == position.m_WhiteKing.Square()) {
    if (SquareDistance(blackKing, square) <= 1) return false;
    TLiftedFigure liftedKing(position, capturer);
    if (position.IsSquareAttackedByBlackExceptKing(file, rank)) return false;
  } else if (count == 1) {
    TLiftedFigure lifted(position, capturer);
    defenderCount = position.ListBlackAttackersOfSquare<NoKing, SkipPinned, NoXRay>(file, rank, defenders);
  } else {
    defenderCount = position.ListBlackAttackersOfSquare<NoKing, SkipPinned, NoXRay>(file, rank, defenders);
  }
  if (defenderCount == 0) return !(count == 1 && IsNextTo(blackKing, square)) && survivesRecapture();

  const int defenderValue = FigureValue(position.m_Board[position.PickLeastValuableFigure(defenderCount, defenders)]);
  const uint8_t direct = CountDirectEntries(entries, count);
  if (count > 1 && direct > 1) {
    const TSquare second = position.PickLeastValuableFigureExcept(count, entries, capturer);
    if (FigureValue(position.m_Board[second]) < defenderValue) return survivesRecapture();
  }
  if (defenderCount == 1 && direct >= 2 && capturerValue <= defenderValue)
    return !(IsNextTo(blackKing, square) && direct == 2) && survivesRecapture();
  return false;
}

}  // namespace

bool TChessboard::HasWhiteWinningCapture() {
  if (m_WhiteKingChecker == CHECKER_NONE) {
    for (int square = 0; square < 64; ++square)
      if (IsBlackOfficer(m_Board[square]) && DoesWhiteCaptureWinMaterial(*this, square, FigureValue(m_Board[square])))
        return true;
    return false;
  }
  // In check: the king takes an uncovered officer beside it, or the checker goes.
  const int king = m_WhiteKing.Square();
  bool bKingWins = false;
  ForEachSquareNextTo(m_WhiteKing, [&](int file, int rank) {
    const int square = MakeSquare(file, rank);
    if (bKingWins || !IsBlackOfficer(m_Board[square])) return;
    bool bCovered;
    {
      TEmptiedSquare liftedKing(*this, king);
      bCovered = IsSquareAttackedByBlack(file, rank);
    }
    bKingWins = !bCovered && !CanBlackCaptureOfficerAfterMove(king, square);
  });
  if (bKingWins) return true;
  const int checker = m_WhiteKingChecker;
  return checker != CHECKER_DOUBLE && DoesWhiteCaptureWinMaterial(*this, checker, FigureValue(m_Board[checker]));
}

bool TChessboard::CanWhiteSafelyCaptureBlackFigure() {
  for (int square = 0; square < 64; ++square) {
    const TFigureCode code = m_Board[square];
    if (!IsBlack(code) || code == BLACK_KING) continue;
    // One-colour play keeps Black's figures of the other colour out of the question.
    const bool bOdd = (FileOf(square) + RankOf(square)) % 2;
    if ((m_OneColorPlayMode == 1 && !bOdd) || (m_OneColorPlayMode == 2 && bOdd)) continue;
    if (CanWhiteCaptureOnSquareSafely(FileOf(square), RankOf(square))) return true;
  }
  return false;
}

bool TChessboard::HasWhiteSafeCaptureWithThreat() {
  TMove moves[SIDE_MOVE_LIST_SIZE];
  const uint8_t count = GenerateWhiteMovesOrEvasions(moves);
  for (uint8_t i = 0; i < count; ++i) {
    TMove move = moves[i];
    const int to = move.m_To;
    if (!IsBlackOfficer(m_Board[to])) continue;
    TChessboard& child = CopyToNextPly();
    if (child.MakeWhiteMove(move) == MM_NOTMADE) continue;
    const int blackKing = child.m_BlackKing.Square();
    const uint8_t checker = child.m_BlackKingChecker;
    const bool bKingBeside = IsNextTo(blackKing, to);
    if (checker == CHECKER_NONE || checker == to) {
      if (bKingBeside) {
        TEmptiedSquare liftedKing(child, blackKing);
        if (!child.IsSquareAttackedByWhiteByRays(FileOf(to), RankOf(to))) continue;
      }
      uint8_t attacker;
      if (child.FindBlackAttackerOfSquare<NoKing, SkipPinned>(FileOf(to), RankOf(to), attacker)) continue;
    } else if (bKingBeside) {
      // A discovered check: only the king may take back, and only an uncovered figure.
      TEmptiedSquare liftedKing(child, blackKing);
      if (!child.IsSquareAttackedByWhite(FileOf(to), RankOf(to))) continue;
    }
    if (checker != CHECKER_NONE || child.HasWhiteMateInOneAfterBlackPass()) return true;
  }
  return false;
}

// Black covering a square.

namespace {

// After a black move of the figure that stood on the covered square, now on
// to: the figure holds there against White's takers.
bool DoesBlackMoveHoldMovedFigure(TChessboard& child, int to) {
  const int whiteKing = child.m_WhiteKing.Square();
  const uint8_t checker = child.m_WhiteKingChecker;
  if (checker != CHECKER_NONE && checker != to) {
    // A discovered check: the moved figure stands while the white king cannot take it.
    if (!IsNextTo(to, whiteKing)) return false;
    TEmptiedSquare liftedKing(child, whiteKing);
    return !child.IsSquareAttackedByBlack(FileOf(to), RankOf(to));
  }
  uint8_t whites[ATTACKER_LIST_SIZE];
  const int attackers = child.ListWhiteAttackersOfSquare<NoKing, SkipPinned, NoXRay>(FileOf(to), RankOf(to), whites);
  const int king = IsNextTo(to, whiteKing);
  if (attackers == 0 && !king) return false;
  uint8_t guard;
  if (child.FindBlackAttackerOfSquare<NoKing, SkipPinned>(FileOf(to), RankOf(to), guard)) return true;
  return IsNextTo(to, child.m_BlackKing.Square()) && attackers + king < 2;
}

}  // namespace

bool TChessboard::HasBlackMoveCoveringSquare(int square) {
  TMove moves[SIDE_MOVE_LIST_SIZE];
  const uint8_t count = GenerateBlackMovesOrEvasions(moves);
  for (uint8_t i = 0; i < count; ++i) {
    TMove move = moves[i];
    TChessboard& child = CopyToNextPly();
    const uint8_t made = child.MakeBlackMove(move, false);
    if (made == MM_DEFENDS) return true;
    if (made == MM_NOTMADE) continue;
    if (move.m_From == square) {
      if (DoesBlackMoveHoldMovedFigure(child, move.m_To)) return true;
      continue;
    }
    uint8_t guard;
    if (child.FindBlackAttackerOfSquare<King, SkipPinned>(FileOf(square), RankOf(square), guard)) return true;
  }
  return false;
}
