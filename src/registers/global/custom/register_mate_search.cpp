// The mate search by global register over fixed squares: White's moves and
// Black's replies, every position after a reply looked up in the register of
// its type. The figures on the fixed squares stay where they are; only those
// on capturable squares may be taken. The fill of custom registers asks it.

#include <string>

#include "board/chessboard.h"
#include "board/record/search_data.h"
#include "board/squares/geometry.h"
#include "registers/global/global_register.h"
#include "registers/global/register_search_moves.h"

namespace {

constexpr int MOVE_LIST_SIZE = 256;

bool IsKept(const TMove& move, const TSquareList64& fixed, const TSquareList64& capturable) {
  if (fixed.Contains(move.m_From)) return false;
  return !fixed.Contains(move.m_To) || capturable.Contains(move.m_To);
}

// Only figures off the fixed squares move in this search: a white side
// left without one can never mate.
bool HasMobileWhiteFigure(const TChessboard& position, const TSquareList64& fixed) {
  for (int square = 0; square < 64; ++square)
    if (IsWhite(position.m_Board[square]) && !fixed.Contains(TSquare(square))) return true;
  return false;
}

bool IsCheckmated(TChessboard& position) {
  return position.m_BlackKingChecker != CHECKER_NONE && !position.HasBlackAnswerToCheck();
}

// How the material after a black reply is decided.
enum class TReplyTest : uint8_t { Register, MateInOne, MateWithinThreePlies, Refutes };

TReplyTest ReplyTestByMaterial(const TChessboard& child) {
  const uint8_t* c = child.m_aFigureCounts;
  const int whiteHeavyOrPawn = c[FC_WHITE_QUEENS] + c[FC_WHITE_ROOKS] + c[FC_WHITE_PAWNS];
  const int white = whiteHeavyOrPawn + c[FC_WHITE_BISHOPS] + c[FC_WHITE_KNIGHTS];
  const int blackHeavy = c[FC_BLACK_QUEENS] + c[FC_BLACK_ROOKS];
  const int black = blackHeavy + c[FC_BLACK_BISHOPS] + c[FC_BLACK_KNIGHTS] + c[FC_BLACK_PAWNS];
  const int men = white + black + 1;
  const bool twoKnights = c[FC_WHITE_KNIGHTS] == 2 && white == 2;
  if (men == 1) return TReplyTest::Refutes;
  if (men == 2 && !whiteHeavyOrPawn) return TReplyTest::Refutes;
  if (men == 3) {
    if (twoKnights) return TReplyTest::MateInOne;
    if (black == 0) return TReplyTest::Register;
    if (whiteHeavyOrPawn || (c[FC_WHITE_KNIGHTS] == 1 && c[FC_BLACK_PAWNS] == 1)) return TReplyTest::Register;
    return TReplyTest::MateInOne;
  }
  if (men == 4 && white == 1) {
    if (whiteHeavyOrPawn) return TReplyTest::Register;
    if (!c[FC_BLACK_PAWNS])
      return IsEdgeSquare(child.m_BlackKing.Square()) ? TReplyTest::MateInOne : TReplyTest::Refutes;
    if (c[FC_WHITE_KNIGHTS] || !blackHeavy) return TReplyTest::Register;
    return TReplyTest::MateWithinThreePlies;
  }
  if (men == 4 && twoKnights) {
    if (c[FC_BLACK_QUEENS]) return TReplyTest::MateInOne;
    if (!c[FC_BLACK_ROOKS]) return TReplyTest::Register;
    return TReplyTest::MateWithinThreePlies;
  }
  return TReplyTest::Register;
}

// The reply is answered by the register of the position's type: a mate in
// at most n - 1 moves is stored (an unknown value is none).
bool IsAnsweredByRegister(TChessboard& child, uint16_t n) {
  TGlobalRegisterContainer* container = g_pGlobalRegisterContainer;
  TGlobalRegister* reg = container ? container->GetRegisterOfPosition(child) : nullptr;
  if (!reg) throw std::string("No global register found for position type ") + child.GetRegisterPositionType();
  TGlobalRegisterUseGuard use(container, reg);
  const int16_t plies = reg->IsMateByIndex(child);
  return plies > 0 && plies <= 2 * n - 3;
}

}  // namespace

bool TChessboard::FindMateByGlobalRegister(uint16_t n, const TSquareList64& fixed, const TSquareList64& capturable,
                                           TGlobalRegister* context) {
  if (n == 1) return HasWhiteMateInOne();
  if (m_nMoves == 1) throw std::string("m_nMoves cannot be ==1 in FindMateByGlobalRegister");
  TMove moves[MOVE_LIST_SIZE];
  int count = 0;
  if (m_WhiteKingChecker != CHECKER_NONE) {
    count = GenerateWhiteCheckEvasions(moves);
  } else {
    for (int square = 0; square < 64; ++square)
      if (IsWhite(m_Board[square])) count += GenerateWhiteFigureMoves(square, moves + count);
  }
  for (int i = 0; i < count; ++i) {
    TMove& move = moves[i];
    if (!IsKept(move, fixed, capturable)) continue;
    TChessboard& child = CopyToNextPly();
    if (!child.MakeWhiteMoveForRegisterSearch(move)) continue;
    // A figure left where a fixed black figure takes it is no try, unless a
    // discovered or double check leaves Black no time for it.
    const bool directOrNoCheck = child.m_BlackKingChecker == CHECKER_NONE || child.m_BlackKingChecker == move.m_To;
    if (directOrNoCheck && child.IsBlackAttackerOfSquareInSet(move.m_To, fixed)) continue;
    if (child.FindMateByGlobalRegisterBlackSide(n, fixed, capturable, context)) return true;
  }
  return false;
}

bool TChessboard::FindMateByGlobalRegisterBlackSide(uint16_t n, const TSquareList64& fixed,
                                                    const TSquareList64& capturable, TGlobalRegister* context) {
  TMove replies[MOVE_LIST_SIZE];
  int count = GenerateBlackMovesOrEvasions(replies);
  if (count == 0) return m_BlackKingChecker != CHECKER_NONE;
  int examined = 0;
  for (int i = 0; i < count; ++i) {
    TMove& reply = replies[i];
    if (!IsKept(reply, fixed, capturable)) continue;
    if (reply.m_From == 60 && (reply.m_To == 58 || reply.m_To == 62) && m_Board[60] == BLACK_KING) continue;
    const bool takes = IsWhite(m_Board[reply.m_To]);
    TChessboard& child = CopyToNextPly();
    const uint8_t made = child.MakeBlackMoveForRegisterSearch(reply);
    if (made == MM_NOTMADE) continue;
    if (made == MM_DEFENDS) return false;
    // Taking White's last mobile figure (the queen) refutes: no register
    // is kept for a type whose white figures cannot move.
    if (takes && !HasMobileWhiteFigure(child, fixed)) return false;
    const TReplyTest test = ReplyTestByMaterial(child);
    if (test == TReplyTest::Refutes) return false;
    ++examined;
    if (test == TReplyTest::MateInOne) {
      if (!child.HasWhiteMateInOne()) return false;
      continue;
    }
    if (test == TReplyTest::MateWithinThreePlies) {
      const bool mates = child.m_nMoves <= 1 ? child.HasWhiteMateInOne() : HasMateWithinThreePliesLeft(child);
      if (!mates) return false;
      continue;
    }
    if (IsAnsweredByRegister(child, n)) continue;
    // The register knows no en-passant right: a double step may still be
    // answered by the capture.
    const int from = reply.m_From, to = reply.m_To;
    bool answered = false;
    if (child.m_Board[to] == BLACK_PAWN && from - to == 16 && child.m_nMoves >= 1) {
      for (const int pawn : {to - 1, to + 1}) {
        if (answered || (pawn == to - 1 && FileOf(to) == 0) || (pawn == to + 1 && FileOf(to) == 7)) continue;
        if (child.m_Board[pawn] != WHITE_PAWN) continue;
        TChessboard& capture = child.CopyToNextPly();
        TMove taking{};
        taking.m_From = TSquare(pawn);
        taking.m_To = TSquare(to + 8);
        if (!capture.MakeWhiteMoveForRegisterSearch(taking)) continue;
        answered = capture.m_nMoves == 0
                       ? IsCheckmated(capture)
                       : capture.FindMateByGlobalRegisterBlackSide(uint16_t(n - 1), fixed, capturable, context);
      }
    }
    if (!answered) return false;
  }
  return examined > 0 || m_BlackKingChecker != CHECKER_NONE;
}
