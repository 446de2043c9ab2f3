// The light move makers of the searches by global register: the move on a
// ply copy, and the material verdict the register searches need after it
// (which captures leave White no mate at all); and the mate by an
// en-passant capture, which no register records.

#include <cstdlib>

#include <algorithm>

#include "app/host.h"
#include "board/chessboard.h"
#include "board/record/search_data.h"
#include "board/squares/geometry.h"
#include "registers/global/global_register.h"
#include "registers/global/load_check.h"
#include "registers/global/register_search_moves.h"

namespace {

bool IsCapture(const TChessboard& child, const TMove& move) {
  return move.m_Priority == 1 || (child.m_pParent && child.m_pParent->m_Board[move.m_To] != EMPTY);
}

int BlackFiguresBesidesKing(const uint8_t* counts) {
  return counts[FC_BLACK_QUEENS] + counts[FC_BLACK_ROOKS] + counts[FC_BLACK_BISHOPS] + counts[FC_BLACK_KNIGHTS] +
         counts[FC_BLACK_PAWNS];
}

bool HasBlackKingFlight(TChessboard& position) {
  return position.HasBlackKingFlightSquareFrom(position.m_BlackKing.m_File, position.m_BlackKing.m_Rank);
}

bool IsNextToBlackKing(const TChessboard& position, int square) {
  return std::max(std::abs(FileOf(square) - position.m_BlackKing.m_File),
                  std::abs(RankOf(square) - position.m_BlackKing.m_Rank)) == 1;
}

// The check with only knights (or nothing) beside the white king can still
// mate: no flight, and the checker neither taken by the king nor by another
// black figure.
bool CheckMayMate(TChessboard& position) {
  if (HasBlackKingFlight(position)) return false;
  const uint8_t checker = position.m_BlackKingChecker;
  if (checker == CHECKER_DOUBLE) return true;
  if (IsNextToBlackKing(position, checker)) {
    const int king = position.m_BlackKing.Square();
    position.SetSquare(king, EMPTY);
    const bool guarded = position.IsSquareAttackedByWhite(FileOf(checker), RankOf(checker));
    position.SetSquare(king, BLACK_KING);
    if (!guarded) return false;
  }
  uint8_t attacker;
  return !position.FindBlackAttackerOfSquare<NoKing, SkipPinned>(FileOf(checker), RankOf(checker), attacker);
}

// After a white capture, with no pawn on the board and at most two knights
// beside the white king: false when White can no longer mate.
bool KeepsWhiteMatingChances(TChessboard& position) {
  const uint8_t* c = position.m_aFigureCounts;
  const bool inCheck = position.m_BlackKingChecker != CHECKER_NONE;
  const int king = position.m_BlackKing.Square();
  const int queens = c[FC_BLACK_QUEENS], rooks = c[FC_BLACK_ROOKS], minors = c[FC_BLACK_BISHOPS] + c[FC_BLACK_KNIGHTS];
  if (queens + rooks + minors == 0)
    return c[FC_WHITE_KNIGHTS] == 2 && IsEdgeSquare(king) && inCheck && !HasBlackKingFlight(position);
  if (minors == 0 && rooks == 0) {
    if (IsCornerSquare(king)) return inCheck;
    return inCheck && CheckMayMate(position);
  }
  if (minors == 1 && queens + rooks == 0) return true;
  if (minors == 0) {
    if (IsCornerSquare(king) && !HasBlackKingFlight(position)) return true;
    return inCheck && CheckMayMate(position);
  }
  return true;
}

bool IsWhiteMinorOnlyMaterial(const uint8_t* c) {
  return !c[FC_WHITE_PAWNS] && !c[FC_BLACK_PAWNS] && !c[FC_WHITE_QUEENS] && !c[FC_WHITE_ROOKS] &&
         !c[FC_WHITE_BISHOPS] && c[FC_WHITE_KNIGHTS] <= 2;
}

int BlackFiguresAroundKing(const TChessboard& position) {
  const int file = position.m_BlackKing.m_File, rank = position.m_BlackKing.m_Rank;
  int count = 0;
  for (int df = -1; df <= 1; ++df)
    for (int dr = -1; dr <= 1; ++dr) {
      if ((df || dr) && IsOnBoard(file + df, rank + dr) && IsBlack(position.m_Board[MakeSquare(file + df, rank + dr)]))
        ++count;
    }
  return count;
}

bool HasBlackPawnOnFileBetween(const TChessboard& position, int file) {
  for (int rank = 1; rank <= 6; ++rank)
    if (position.m_Board[MakeSquare(file, rank)] == BLACK_PAWN) return true;
  return false;
}


// White with two knights only: whether a mate is still possible.
uint8_t TwoKnightsVerdict(TChessboard& position, bool bCaptureBefore) {
  const uint8_t* c = position.m_aFigureCounts;
  if (c[FC_WHITE_PAWNS] || c[FC_BLACK_PAWNS]) return MM_MADE;
  const bool edge = IsEdgeSquare(position.m_BlackKing.Square());
  const int queens = c[FC_BLACK_QUEENS], rooks = c[FC_BLACK_ROOKS], minors = c[FC_BLACK_BISHOPS] + c[FC_BLACK_KNIGHTS];
  const int figures = queens + rooks + minors;
  if (figures == 0) return edge && bCaptureBefore ? MM_MADE : MM_DEFENDS;
  if (minors) return MM_MADE;
  if (!edge) return MM_DEFENDS;
  const bool mates = rooks ? HasMateWithinThreePliesLeft(position) : position.HasWhiteMateInOne();
  return mates ? MM_MADE : MM_DEFENDS;
}

// White with one bishop or one knight and no pawn: the black king must be
// hemmed in by its own figures for a mate.
uint8_t LoneMinorVerdict(const TChessboard& position) {
  const uint8_t* c = position.m_aFigureCounts;
  const int king = position.m_BlackKing.Square();
  const int around = BlackFiguresAroundKing(position);
  if (c[FC_WHITE_BISHOPS]) {
    if (around == 0) return MM_DEFENDS;
    if (!IsCornerSquare(king) && around < 2 && king != 57 && king != 62) return MM_DEFENDS;
    return MM_MADE;
  }
  if (IsEdgeLine(FileOf(king)) && HasBlackPawnOnFileBetween(position, FileOf(king))) return MM_MADE;
  if (BlackFiguresBesidesKing(c) <= 1) return MM_DEFENDS;
  if (c[FC_BLACK_PAWNS]) return MM_MADE;
  const int score = (IsCornerSquare(king) ? 2 : 0) + (IsEdgeSquare(king) ? 3 : 0) + around;
  const int kingDistance = std::max(std::abs(position.m_WhiteKing.m_File - position.m_BlackKing.m_File),
                                    std::abs(position.m_WhiteKing.m_Rank - position.m_BlackKing.m_Rank));
  return score >= (kingDistance > 2 ? 5 : 4) ? MM_MADE : MM_DEFENDS;
}

}  // namespace

bool TChessboard::MakeWhiteMoveForRegisterSearch(TMove& move) {
  if (MakeWhiteMoveForText(move) != MM_MADE) return false;
  if (m_nMoves > 1 && IsCapture(*this, move) && IsWhiteMinorOnlyMaterial(m_aFigureCounts))
    return KeepsWhiteMatingChances(*this);
  return true;
}

uint8_t TChessboard::MakeBlackMoveForRegisterSearch(TMove& move) {
  if (!MakeBlackMoveForVariant(move, false)) return MM_NOTMADE;
  if (move.m_From == move.m_To) return MM_MADE;
  const bool captured = IsCapture(*this, move);
  const TChessboard* parent = m_pParent;
  const TMove whiteMove = parent ? parent->m_LastMove : TMove{};
  const bool promotedToMinor = whiteMove.PromotedKind() == BISHOP || whiteMove.PromotedKind() == KNIGHT;
  if (!captured && !promotedToMinor) return MM_MADE;
  const bool whiteCaptured =
      parent && parent->m_pParent && whiteMove.m_From != whiteMove.m_To && IsCapture(*parent, whiteMove);
  return WhiteMatingChancesAfterBlackMove(*this, captured || whiteCaptured);
}

bool HasMateWithinThreePliesLeft(TChessboard& position) {
  if (position.m_nMoves <= 1) return position.HasWhiteMateInOneForGlobalRegister();
  if (position.m_nMoves <= 3) return position.HasMateWithinThreePliesForGlobalRegister();
  TChessboard& shortened = position.CopyToNextPly();
  shortened.m_pParent = position.m_pParent;
  shortened.m_nMoves = 3;
  return shortened.HasMateWithinThreePliesForGlobalRegister();
}

uint8_t WhiteMatingChancesAfterBlackMove(TChessboard& position, bool bCaptureBefore) {
  const uint8_t* c = position.m_aFigureCounts;
  if (c[FC_WHITE_QUEENS] || c[FC_WHITE_ROOKS] || c[FC_WHITE_BISHOPS] + c[FC_WHITE_KNIGHTS] > 2) return MM_MADE;
  if (c[FC_WHITE_KNIGHTS] == 2 && !c[FC_WHITE_BISHOPS]) return TwoKnightsVerdict(position, bCaptureBefore);
  if (c[FC_WHITE_BISHOPS] + c[FC_WHITE_KNIGHTS] == 1 && !c[FC_WHITE_PAWNS]) return LoneMinorVerdict(position);
  if (c[FC_WHITE_BISHOPS] + c[FC_WHITE_KNIGHTS] == 0 && !c[FC_WHITE_PAWNS]) return MM_DEFENDS;
  return MM_MADE;
}

// The shortest mate that starts with an en-passant capture.

namespace {

constexpr int EN_PASSANT_MOVE_LIST = 256;
constexpr uint16_t MATE_PLY = 1;
constexpr uint16_t MATE_IN_ONE_PLIES = 3, MATE_IN_TWO_PLIES = 5;

bool IsEnPassantCapture(const TChessboard& position, const TMove& move) {
  return position.m_Board[move.m_From] == WHITE_PAWN && FileOf(move.m_From) != FileOf(move.m_To) &&
         position.m_Board[move.m_To] == EMPTY;
}

bool IsBlackDoubleStepBesideWhitePawn(const TChessboard& position, const TMove& move) {
  const int to = move.m_To;
  if (position.m_Board[to] != BLACK_PAWN || move.m_From - to != 16) return false;
  return (FileOf(to) > 0 && position.m_Board[to - 1] == WHITE_PAWN) ||
         (FileOf(to) < 7 && position.m_Board[to + 1] == WHITE_PAWN);
}

// The plies of the grandchild's mate from its register, or without one from
// the material test; 0 no mate (an unknown value counts as none). Without
// data and without a material verdict: told and thrown as a std::string, or
// under a check thrown as TMissingSuccessorData. Under a check (of own's
// values at its load, which reads them through its reader) a successor
// confirms nothing unless its value is known and, in another register,
// checked: an unknown value or an unchecked register also throws
// TMissingSuccessorData.
int ReplyMatePlies(TChessboard& afterReply, TGlobalRegister* reg, const TGlobalRegister* own,
                   TCheckValueReader* check) {
  if (reg) {
    if (!check) {
      const int16_t plies = reg->IsMateByIndex(afterReply);
      return plies > 0 ? plies : 0;
    }
    // The load's check reads the values it checks, not as a search does.
    const int16_t plies = check->Read(*reg, reg->GetIndex(afterReply));
    if (plies == REGISTER_VALUE_UNKNOWN || (reg != own && !reg->m_bValuesChecked)) throw TMissingSuccessorData{};
    return plies;
  }
  const uint8_t known = afterReply.TestMatePossibleByMaterial();
  if (known == KNOWN_NO_MATE) return 0;
  if (known == KNOWN_MATE) return afterReply.HasWhiteMateInOne() ? MATE_IN_ONE_PLIES : MATE_IN_TWO_PLIES;
  if (check) throw TMissingSuccessorData{};
  const std::string text = "Register not found or loaded for position " + afterReply.GetFEN(false) + " !";
  CurrentHost().MessageBox("Info", text, TMessageButtons::Ok, TMessageAnswer::Ok);
  throw text;
}

bool SameMaterial(const TChessboard& a, const TChessboard& b) {
  return std::equal(a.m_aFigureCounts, a.m_aFigureCounts + FC_COUNT, b.m_aFigureCounts);
}

// White to move: the plies of White's shortest forced mate over the moves
// the filter keeps, read one move deep from the stored values of the
// positions after each reply (0 none). own is the register of the board's
// material; other material is looked up in its own register. check: the
// reader of the check at a load, null for a search.
template <typename TMoveFilter>
uint16_t ShortestMateFromSuccessorRegisters(TChessboard& position, TGlobalRegister* own, TMoveFilter keep,
                                            TCheckValueReader* check = nullptr) {
  TGlobalRegisterContainer* container = g_pGlobalRegisterContainer;
  TMove moves[EN_PASSANT_MOVE_LIST];
  const int count = position.GenerateWhiteMovesOrEvasions(moves);
  int shortest = 0;
  for (int i = 0; i < count; ++i) {
    TMove& move = moves[i];
    if (!keep(position, move)) continue;
    TChessboard& child = position.CopyToNextPly();
    if (!child.MakeWhiteMoveForRegisterSearch(move)) continue;
    const bool childOwn = own && SameMaterial(child, position);
    TGlobalRegister* childReg = childOwn ? own
                                : container ? container->GetRegisterOfPosition(child, TRegisterLookup::Display)
                                            : nullptr;
    TGlobalRegisterUseGuard childUse(container, childOwn ? nullptr : childReg);
    TMove replies[EN_PASSANT_MOVE_LIST];
    const int replyCount = child.GenerateBlackMovesOrEvasions(replies);
    int longest = 0, legal = 0;
    bool abandoned = false;
    for (int j = 0; j < replyCount && !abandoned; ++j) {
      TMove& reply = replies[j];
      if (reply.m_From == 60 && (reply.m_To == 58 || reply.m_To == 62) && child.m_Board[60] == BLACK_KING) continue;
      TChessboard& afterReply = child.CopyToNextPly();
      const uint8_t made = afterReply.MakeBlackMoveForRegisterSearch(reply);
      if (made == MM_NOTMADE) continue;
      if (made == MM_DEFENDS) {
        abandoned = true;
        break;
      }
      ++legal;
      const bool changed = IsCapture(afterReply, reply) || reply.PromotedKind();
      TGlobalRegister* replyReg =
          changed ? (container ? container->GetRegisterOfPosition(afterReply, TRegisterLookup::Display) : nullptr)
                  : childReg;
      TGlobalRegisterUseGuard replyUse(container, changed ? replyReg : nullptr);
      int plies = ReplyMatePlies(afterReply, replyReg, own, check);
      if (IsBlackDoubleStepBesideWhitePawn(afterReply, reply) && replyReg) {
        const int byCapture =
            ShortestMateFromSuccessorRegisters(afterReply, replyReg, IsEnPassantCapture, check);
        if (byCapture && (plies == 0 || byCapture < plies)) plies = byCapture;
      }
      if (plies == 0) abandoned = true;
      else longest = std::max(longest, plies + 2);
    }
    if (abandoned) continue;
    if (legal == 0) {
      if (child.m_BlackKingChecker == CHECKER_NONE) continue;
      longest = MATE_PLY;
    }
    if (shortest == 0 || longest < shortest) shortest = longest;
  }
  return uint16_t(shortest);
}

}  // namespace

uint16_t TChessboard::FindShortestMateByEnPassant(TGlobalRegister& reg) {
  return ShortestMateFromSuccessorRegisters(*this, &reg, IsEnPassantCapture);
}

uint16_t TChessboard::GetMateLengthFromSuccessorRegisters(TGlobalRegister& reg) {
  return ShortestMateFromSuccessorRegisters(*this, &reg, [](const TChessboard&, const TMove&) { return true; });
}

uint16_t MateLengthFromSuccessorsOrThrow(TChessboard& position, TGlobalRegister& reg, TCheckValueReader& values) {
  return ShortestMateFromSuccessorRegisters(
      position, &reg, [](const TChessboard&, const TMove&) { return true; }, &values);
}
