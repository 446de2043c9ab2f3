// The moves of the shown position annotated from the precalculated data.

#include "engine/precalc/move_annotation.h"

#include <algorithm>

#include "board/chessboard.h"
#include "board/results.h"
#include "board/squares/geometry.h"
#include "registers/global/global_register.h"
#include "registers/global/register_search_moves.h"

namespace {

constexpr int MOVE_LIST_SIZE = 256;

bool IsCaptureOn(const TChessboard& before, const TMove& move) {
  if (move.m_From == move.m_To) return false;
  if (before.m_Board[move.m_To] != EMPTY) return true;
  return KindOf(before.m_Board[move.m_From]) == PAWN && FileOf(move.m_From) != FileOf(move.m_To);
}

std::string MoveText(const TChessboard& before, const TMove& move) {
  char text[8] = {};
  Move2String(move, text, before.m_Board[move.m_From], IsCaptureOn(before, move));
  return text;
}

// The position's value when no right hides it; none otherwise.
uint16_t UsableValue(TChessboard& position) {
  if (!position.HasNoCastlingOrEnPassantRights()) return REGISTER_LENGTH_UNKNOWN;
  return GetGlobalRegisterValue(position);
}

// Sets swapped to the position with the colours swapped: the side not to
// move in it is to move, so its register value is a mate by the side that
// was Black. A plain copy: it shares the search data of position.
void SetSwapped(TChessboard& swapped, const TChessboard& position) {
  swapped = position;
  swapped.MirrorBoardSwappingColours();
  swapped.TryRecalculateFromSquaresInChain(false);
  swapped.m_nMoves = uint16_t(position.m_nMoves + 1);
}

// Whether the swapped position has a register at all (the use given back).
bool HasRegister(TChessboard& position) {
  TGlobalRegisterContainer* container = g_pGlobalRegisterContainer;
  TGlobalRegister* reg = container ? container->GetRegisterOfPosition(position, TRegisterLookup::Display) : nullptr;
  TGlobalRegisterUseGuard use(container, reg);
  return reg != nullptr;
}

template <bool White>
int GenerateMoves(const TChessboard& position, TMove* moves) {
  if constexpr (White) return position.GenerateWhiteMovesOrEvasions(moves);
  else return position.GenerateBlackMovesOrEvasions(moves);
}

template <bool White>
bool Play(TChessboard& child, TMove& move) {
  if constexpr (White) return child.MakeWhiteMoveForText(move) == MM_MADE;
  else return child.MakeBlackMoveForVariant(move, false);
}

// White to move: the key of one White move (p, Black to move).
int16_t WhiteMoveKey(TChessboard& p, bool& complete) {
  int worst = 1;
  bool replied = false, undecided = false;
  TMove replies[MOVE_LIST_SIZE];
  const int count = GenerateMoves<false>(p, replies);
  for (int i = 0; i < count && worst != 0 && !undecided; ++i) {
    TChessboard& q = p.CopyToNextPly();
    if (!Play<false>(q, replies[i])) continue;
    replied = true;
    if (!q.HasNoCastlingOrEnPassantRights()) {
      undecided = true;
      continue;
    }
    const uint16_t v = GetGlobalRegisterValue(q);
    if (v == REGISTER_LENGTH_UNKNOWN) {
      if (q.HasWhiteMateInOne()) worst = std::max(worst, 1);
      else if (q.TestMatePossibleByMaterial() != KNOWN_NO_MATE) undecided = true;
      else worst = 0;
    } else if (v == 0) {
      worst = 0;
    } else {
      worst = std::max(worst, int(v));
    }
  }
  if (!replied) return p.m_BlackKingChecker != CHECKER_NONE ? 1 : ANNOTATION_NO_MATE;
  if (undecided) return ANNOTATION_UNKNOWN;
  if (worst > 0) return int16_t(worst / 2 + 2);
  // Black escapes: may Black mate?
  TChessboard s;
  SetSwapped(s, p);
  if (HasRegister(s)) {
    const uint16_t rc = UsableValue(s);
    if (rc == REGISTER_LENGTH_UNKNOWN) complete = false;
    else if (rc > 0) return int16_t(-int(rc) / 2 - 1);
  } else if (s.TestMatePossibleByMaterial() != KNOWN_NO_MATE) {
    complete = false;
  }
  return ANNOTATION_NO_MATE;
}

// Black to move, White cannot mate after the move (q): may Black mate?
int16_t BlackMateKey(TChessboard& q, bool& complete) {
  TChessboard s;
  SetSwapped(s, q);
  if (!HasRegister(s)) {
    complete = false;
    return ANNOTATION_NO_MATE;
  }
  int m = 1;
  bool decided = true, anyMove = false;
  TMove moves[MOVE_LIST_SIZE];
  const int count = GenerateMoves<false>(s, moves);
  for (int i = 0; i < count && m != 0; ++i) {
    TChessboard& t = s.CopyToNextPly();
    if (!Play<false>(t, moves[i])) continue;
    anyMove = true;
    const uint16_t w = UsableValue(t);
    if (w == REGISTER_LENGTH_UNKNOWN) decided = false;
    else if (w == 0) m = 0;
    else m = std::max(m, w + 1);
  }
  if (!anyMove) m = s.m_BlackKingChecker != CHECKER_NONE ? 1 : 0;
  if (!decided) {
    complete = false;
    return ANNOTATION_NO_MATE;
  }
  return m > 0 ? int16_t(-(m / 2) - 1) : ANNOTATION_NO_MATE;
}

// Black to move: the key of one Black move (q, White to move).
int16_t BlackMoveKey(const TChessboard& position, TChessboard& q, const TMove& move, bool& complete) {
  const TMove& before = position.m_LastMove;
  const bool whiteCaptured = position.m_pParent && IsCaptureOn(*position.m_pParent, before);
  const bool refused = WhiteMatingChancesAfterBlackMove(q, IsCaptureOn(position, move) || whiteCaptured) == MM_DEFENDS;
  if (!refused) {
    if (!q.HasNoCastlingOrEnPassantRights()) return ANNOTATION_UNKNOWN;
    uint16_t v = GetGlobalRegisterValue(q);
    if (v == REGISTER_LENGTH_UNKNOWN) {
      if (!q.HasWhiteMateInOne()) return ANNOTATION_UNKNOWN;
      v = 1;
    }
    if (v > 0) return int16_t(v / 2 + 1);
  }
  return BlackMateKey(q, complete);
}

template <bool White>
bool Annotate(TChessboard& position, TMoveAnnotations& out) {
  bool complete = true;
  TMove moves[MOVE_LIST_SIZE];
  const int count = GenerateMoves<White>(position, moves);
  for (int i = 0; i < count; ++i) {
    TMove& move = moves[i];
    TChessboard& child = position.CopyToNextPly();
    if (!Play<White>(child, move)) continue;
    const std::string text = MoveText(position, move);
    const int16_t key = White ? WhiteMoveKey(child, complete) : BlackMoveKey(position, child, move, complete);
    out[key].push_back({move, text});
  }
  return complete;
}

}  // namespace

uint16_t GetGlobalRegisterValue(TChessboard& position) {
  TGlobalRegisterContainer* container = g_pGlobalRegisterContainer;
  TGlobalRegister* reg = container ? container->GetRegisterOfPosition(position) : nullptr;
  if (!reg) return REGISTER_LENGTH_UNKNOWN;
  TGlobalRegisterUseGuard use(container, reg);
  return uint16_t(reg->IsMateByIndex(position));
}

bool AnnotateMovesFromGlobalRegister(TChessboard& position, TGlobalRegister& /*reg*/, TMoveAnnotations& out) {
  if (position.m_nMoves < 2) return false;
  return position.m_nMoves % 2 ? Annotate<true>(position, out) : Annotate<false>(position, out);
}
