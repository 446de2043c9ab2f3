// The generator's mate tests by global register: one move (White) or one
// reply (Black) ahead of a position of the register under generation, the
// rest read from register values. Positions of the same material are read
// from the register under generation at an index derived from the parent's
// index; captures and promotions lead into the finished registers of the
// container; en-passant captures, which no index records, are played.
//
// Each pass reads only what the passes before it wrote: a white pass reads
// the black-lost marks and writes white values, a black pass the reverse, so
// what other workers write during a pass never changes an answer.

#include <atomic>
#include <cstring>
#include <string>

#include "board/chessboard.h"
#include "board/record/search_data.h"
#include "board/squares/geometry.h"
#include "codecs/random_access_lzw_buffer.h"
#include "registers/global/global_register.h"
#include "registers/global/indexes/position_types.h"

namespace {

using M = TChessboard::TRegisterMaterial;
using S = TChessboard::TRegisterStorage;

constexpr uint8_t NO_LETTER = 0xFF;
constexpr int MOVE_LIST_SIZE = 256;
constexpr uint8_t WHITE_MATE_UNKNOWN = 0x7F;  // byte stores: low 7 bits not yet computed
constexpr uint8_t BLACK_LOST_MARK = 0x80;     // byte stores: the black-to-move position is lost
constexpr uint8_t BIT_WHITE_MATED = 1, BIT_BLACK_LOST = 2;

[[noreturn]] void ThrowNoRegister(TChessboard& position) {
  throw std::string("No global register found for position type ") + position.GetRegisterPositionType();
}

int FiguresBesidesKings(const TChessboard& position) {
  int count = 0;
  for (int i = 0; i < FC_COUNT; ++i) count += position.m_aFigureCounts[i];
  return count;
}

char TypeLetterOf(TFigureCode code) {
  switch (code) {
    case WHITE_QUEEN: return 'Q';
    case WHITE_ROOK: return 'R';
    case WHITE_BISHOP: return 'B';
    case WHITE_KNIGHT: return 'N';
    case WHITE_PAWN: return 'P';
    case BLACK_QUEEN: return 'q';
    case BLACK_ROOK: return 'r';
    case BLACK_BISHOP: return 'b';
    case BLACK_KNIGHT: return 'n';
    case BLACK_PAWN: return 'p';
    default: return 0;
  }
}

// The place value's position of the figure when a quiet move of it changes
// the index by one product: a letter that occurs once, or a king (black:
// the letter count, white: one more); NO_LETTER for a run of equal letters.
uint8_t LetterOfFigure(const TGlobalRegister& reg, TFigureCode code) {
  const int letters = reg.GetLetterCount();
  if (code == BLACK_KING) return uint8_t(letters);
  if (code == WHITE_KING) return uint8_t(letters + 1);
  const char letter = TypeLetterOf(code);
  const size_t at = reg.m_Type.find(letter);
  if (!letter || at == std::string::npos || int(at) >= letters) return NO_LETTER;
  if (int(at) + 1 < letters && reg.m_Type[at + 1] == letter) return NO_LETTER;
  return uint8_t(at);
}

struct TLetterTable {
  uint8_t m_aLetters[64];
  TLetterTable() { std::memset(m_aLetters, NO_LETTER, sizeof m_aLetters); }
};

// The white king's digit moves with it only inside the area where the index
// needs no symmetry: files a to d with pawns, the triangle a1-d1-d4 without.
template <M Material>
bool IsInCanonicalArea(int square) {
  if constexpr (Material == M::Pawns) return FileOf(square) < 4;
  else return FileOf(square) <= 3 && RankOf(square) <= FileOf(square);
}

constexpr int8_t kTriangleNumbers[64] = {
    0,  1,  2,  3,  -1, -1, -1, -1,  //
    -1, 4,  5,  6,  -1, -1, -1, -1,  //
    -1, -1, 7,  8,  -1, -1, -1, -1,  //
    -1, -1, -1, 9,  -1, -1, -1, -1,  //
};

template <M Material>
int64_t WhiteKingDigit(int square) {
  if constexpr (Material == M::Pawns) return RankOf(square) * 4 + FileOf(square);
  else return kTriangleNumbers[square];
}

template <M Material>
uint64_t FullIndex(const TGlobalRegister& reg, const TChessboard& position) {
  if constexpr (Material == M::Pawns) return reg.GetStandardIndexWithPawns(position);
  else return reg.GetStandardIndexWithoutPawns(position);
}

// The index of the child after a quiet move from -> to of the parent at
// parentIndex: one product where the table allows it, else in full.
template <M Material>
uint64_t ChildIndex(const TGlobalRegister& reg, const TLetterTable& table, uint64_t parentIndex,
                    const TChessboard& child, int from, int to) {
  const uint8_t letter = table.m_aLetters[from];
  if (letter != NO_LETTER) {
    const int64_t place = int64_t(reg.m_aPlaceValues[letter]);
    if (letter == reg.GetLetterCount() + 1) {
      if (IsInCanonicalArea<Material>(from) && IsInCanonicalArea<Material>(to))
        return uint64_t(int64_t(parentIndex) + (WhiteKingDigit<Material>(to) - WhiteKingDigit<Material>(from)) * place);
    } else {
      return uint64_t(int64_t(parentIndex) + int64_t(to - from) * place);
    }
  }
  return FullIndex<Material>(reg, child);
}

// The byte of a one-byte store of the register under generation.
template <S Storage>
uint8_t GenerationByte(TGlobalRegister& reg, uint64_t index) {
  if constexpr (Storage == S::PackedBuffer) return uint8_t(reg.GetPackedBuffer()->GetValue(index, false));
  else return std::atomic_ref<uint8_t>(reg.m_pData[index]).load(std::memory_order_relaxed);
}

// The black-to-move child of the register's material is lost.
template <S Storage>
bool IsBlackLost(TGlobalRegister& reg, uint64_t index) {
  if constexpr (Storage == S::BitData)
    return std::atomic_ref<uint8_t>(reg.m_pData[index / 4]).load(std::memory_order_relaxed) >> (index % 4 * 2) &
           BIT_BLACK_LOST;
  else return GenerationByte<Storage>(reg, index) & BLACK_LOST_MARK;
}

// The white-to-move child of the register's material is mated within the
// plies (more than 0).
template <S Storage>
bool IsWhiteMateWithin(TGlobalRegister& reg, uint64_t index, int plies) {
  if constexpr (Storage == S::BitData) {
    return std::atomic_ref<uint8_t>(reg.m_pData[index / 4]).load(std::memory_order_relaxed) >> (index % 4 * 2) &
           BIT_WHITE_MATED;
  } else {
    int moves;
    if (reg.IsBeingGenerated() && !reg.m_bTwoBitStore && !reg.HasOpenDataFile() && reg.m_nValueWidth == 1) {
      moves = GenerationByte<Storage>(reg, index) & ~BLACK_LOST_MARK;
      if (moves == WHITE_MATE_UNKNOWN) moves = 0;
    } else {
      // A finished register of any storage kind; an unknown value is no mate.
      const int16_t stored = reg.ReadValueOfIndex(index);
      return stored > 0 && stored <= plies;
    }
    return moves > 0 && 2 * moves - 1 <= plies;
  }
}

// The stored plies of a position of another material, through the container.
int16_t PliesFromContainer(TChessboard& position) {
  TGlobalRegisterContainer* container = g_pGlobalRegisterContainer;
  TGlobalRegister* reg = container ? container->GetRegisterOfPosition(position) : nullptr;
  if (!reg) ThrowNoRegister(position);
  TGlobalRegisterUseGuard use(container, reg);
  return reg->IsMateByIndex(position);
}

bool IsCheckmated(TChessboard& position) {
  return position.m_BlackKingChecker != CHECKER_NONE && !position.HasBlackAnswerToCheck();
}

bool IsCastling(const TChessboard& position, const TMove& move) {
  return KindOf(position.m_Board[move.m_From]) == KING && std::abs(move.m_To - move.m_From) == 2;
}

// White's double step f -> t beside a black pawn: the en-passant capture
// must not hold. False when it does (the move fails).
template <M Material>
bool SurvivesEnPassantDefence(TChessboard& child, const TMove& move, int plies) {
  const int from = move.m_From, to = move.m_To;
  if (child.m_Board[to] != WHITE_PAWN || to - from != 16) return true;
  // 1: no defence on this side; 0: the capture holds.
  auto side = [&](int pawn) -> int {
    if (child.m_nMoves < 2) throw std::string("Za małe m_nMoves!!!");
    TChessboard& reply = child.CopyToNextPly();
    TMove capture{};
    capture.m_From = TSquare(pawn);
    capture.m_To = TSquare(to - 8);
    const uint8_t made = reply.MakeBlackMoveForRegisterSearch(capture);
    if (made == MM_DEFENDS) return 0;
    if (made == MM_NOTMADE) return 1;
    const uint8_t known = reply.TestMatePossibleByMaterial();
    if (known == KNOWN_NO_MATE) return 0;
    if (known == KNOWN_MATE) return 1;
    const int16_t stored = PliesFromContainer(reply);
    return stored > 0 && stored <= plies - 2 ? 1 : 0;
  };
  if (FileOf(from) > 0 && child.m_Board[to - 1] == BLACK_PAWN && side(to - 1) == 0) return false;
  if (FileOf(from) < 7 && child.m_Board[to + 1] == BLACK_PAWN && side(to + 1) == 0) return false;
  return true;
}

// Black's double step f -> t that the register values do not answer: an
// en-passant capture of White may still mate within the plies left.
template <M Material>
bool RescuedByEnPassant(TChessboard& child, TGlobalRegister& reg, const TMove& reply, int plies) {
  if constexpr (Material == M::NoPawns) {
    return false;
  } else {
    const int from = reply.m_From, to = reply.m_To;
    if (child.m_Board[to] != BLACK_PAWN || from - to != 16 || child.m_nMoves == 0) return false;
    auto capture = [&](int pawn) {
      if (child.m_Board[pawn] != WHITE_PAWN) return false;
      TChessboard& after = child.CopyToNextPly();
      TMove move{};
      move.m_From = TSquare(pawn);
      move.m_To = TSquare(to + 8);
      if (!after.MakeWhiteMoveForRegisterSearch(move)) return false;
      if (after.m_nMoves == 0) return IsCheckmated(after);
      return after.FindMateByGlobalRegisterBlackSide<M::Pawns, S::Container>(reg, uint16_t(plies - 2), 0);
    };
    if (FileOf(from) > 0 && capture(to - 1)) return true;
    return FileOf(from) < 7 && capture(to + 1);
  }
}

// The minor promotions that leave White one officer and no pawn, decided
// without the register: 1 the node is won, 0 the move fails, -1 not decided.
int MinorPromotionShortcut(TChessboard& child, const TMove& move) {
  const uint8_t kind = move.PromotedKind();
  const uint8_t* c = child.m_aFigureCounts;
  if ((kind != BISHOP && kind != KNIGHT) || c[FC_WHITE_PAWNS] ||
      c[FC_WHITE_QUEENS] + c[FC_WHITE_ROOKS] + c[FC_WHITE_BISHOPS] + c[FC_WHITE_KNIGHTS] != 1)
    return -1;
  const int black = c[FC_BLACK_QUEENS] + c[FC_BLACK_ROOKS] + c[FC_BLACK_BISHOPS] + c[FC_BLACK_KNIGHTS] +
                    c[FC_BLACK_PAWNS];
  if (black == 0) return 0;
  if (black == 1) {
    if (kind == KNIGHT && c[FC_BLACK_PAWNS]) return -1;
    return IsCheckmated(child) ? 1 : 0;
  }
  if (black == 2 && kind == BISHOP && c[FC_BLACK_QUEENS] + c[FC_BLACK_ROOKS]) {
    if (IsCheckmated(child)) return 1;
    return child.IsMateInOneAfterEveryBlackMove2() ? 1 : 0;
  }
  return -1;
}

// The black-to-move child after a promotion: the register of its type at its
// index, whatever that register's storage.
bool IsPromotedChildLost(TChessboard& child, int plies) {
  TGlobalRegisterContainer* container = g_pGlobalRegisterContainer;
  TGlobalRegister* found = container ? container->GetRegisterOfPosition(child) : nullptr;
  if (!found) ThrowNoRegister(child);
  TGlobalRegisterUseGuard use(container, found);
  if (found->m_bHasPawns)
    return child.FindMateByGlobalRegisterBlackSide<M::Pawns, S::Plain>(*found, uint16_t(plies),
                                                                        found->GetStandardIndexWithPawns(child));
  return child.FindMateByGlobalRegisterBlackSide<M::NoPawns, S::Plain>(*found, uint16_t(plies),
                                                                        found->GetStandardIndexWithoutPawns(child));
}

}  // namespace

template <TChessboard::TRegisterMaterial Material, TChessboard::TRegisterStorage Storage>
bool TChessboard::FindMateByGlobalRegister(TGlobalRegister& reg, uint16_t plies, uint64_t index) {
  if (plies == 1) return HasWhiteMateInOne();
  if (m_nMoves == 1) throw std::string("m_nMoves cannot be ==1 in FindMateByGlobalRegister");
  TLetterTable table;
  TMove moves[MOVE_LIST_SIZE];
  int count = 0;
  if (m_WhiteKingChecker != CHECKER_NONE) {
    count = GenerateWhiteCheckEvasions(moves);
  } else {
    for (int square = 0; square < 64; ++square) {
      if (!IsWhite(m_Board[square])) continue;
      table.m_aLetters[square] = LetterOfFigure(reg, m_Board[square]);
      count += GenerateWhiteFigureMoves(square, moves + count);
    }
  }
  const int letters = reg.GetLetterCount();
  for (int i = 0; i < count; ++i) {
    TMove& move = moves[i];
    // The index records no castling right.
    if (IsCastling(*this, move)) continue;
    TChessboard& child = CopyToNextPly();
    if (!child.MakeWhiteMoveForRegisterSearch(move)) continue;
    bool lost;
    if (!move.PromotedKind() && FiguresBesidesKings(child) == letters) {
      lost = IsBlackLost<Storage>(reg, ChildIndex<Material>(reg, table, index, child, move.m_From, move.m_To));
    } else if (!move.PromotedKind()) {
      lost = child.m_aFigureCounts[FC_WHITE_PAWNS] + child.m_aFigureCounts[FC_BLACK_PAWNS]
                 ? child.FindMateByGlobalRegisterBlackSide<M::Pawns, S::Container>(reg, uint16_t(plies - 1), 0)
                 : child.FindMateByGlobalRegisterBlackSide<M::NoPawns, S::Container>(reg, uint16_t(plies - 1), 0);
    } else {
      const int shortcut = MinorPromotionShortcut(child, move);
      if (shortcut == 1) return true;
      lost = shortcut == 0 ? false : IsPromotedChildLost(child, plies - 1);
    }
    if (!lost) continue;
    if constexpr (Material == M::NoPawns) return true;
    else if (SurvivesEnPassantDefence<Material>(child, move, plies)) return true;
  }
  return false;
}

template <TChessboard::TRegisterMaterial Material, TChessboard::TRegisterStorage Storage>
bool TChessboard::FindMateByGlobalRegisterBlackSide(TGlobalRegister& reg, uint16_t plies, uint64_t index) {
  constexpr bool bContainer = Storage == S::Container;
  const bool canonical = !bContainer && IsInCanonicalArea<Material>(m_WhiteKing.Square());
  const int letters = reg.GetLetterCount();
  TLetterTable table;
  int legal = 0;
  // One reply: true when it leaves White a mate within the plies left.
  auto answered = [&](TMove& reply) {
    TChessboard& child = CopyToNextPly();
    const uint8_t made = child.MakeBlackMoveForRegisterSearch(reply);
    if (made == MM_NOTMADE) return true;
    if (made == MM_DEFENDS) return false;
    ++legal;
    const uint8_t known = child.TestMatePossibleByMaterial();
    if (known == KNOWN_MATE) return true;
    if (known == KNOWN_NO_MATE) return false;
    bool mated;
    if (!bContainer && !reply.PromotedKind() && FiguresBesidesKings(child) == letters)
      mated = IsWhiteMateWithin<Storage>(reg, ChildIndex<Material>(reg, table, index, child, reply.m_From, reply.m_To),
                                         plies - 1);
    else {
      const int16_t stored = PliesFromContainer(child);
      mated = stored > 0 && stored <= plies - 1;
    }
    return mated || RescuedByEnPassant<Material>(child, reg, reply, plies);
  };
  TMove replies[MOVE_LIST_SIZE];
  if (m_BlackKingChecker != CHECKER_NONE) {
    const int count = GenerateBlackCheckEvasions(replies);
    for (int i = 0; i < count; ++i)
      if (!answered(replies[i])) return false;
  } else {
    // Figures first, then the pawns, one figure's replies at a time: the
    // first reply that holds ends the node.
    for (const bool pawns : {false, true}) {
      for (int square = 0; square < 64; ++square) {
        const TFigureCode code = m_Board[square];
        if (!IsBlack(code) || (code == BLACK_PAWN) != pawns) continue;
        const int count = GenerateBlackFigureMoves(square, replies);
        if (!count) continue;
        if (canonical) table.m_aLetters[square] = LetterOfFigure(reg, code);
        for (int i = 0; i < count; ++i) {
          if (code == BLACK_KING && IsCastling(*this, replies[i])) continue;
          if (!answered(replies[i])) return false;
        }
      }
    }
  }
  if (legal == 0) return m_BlackKingChecker != CHECKER_NONE;
  return true;
}

#define CORVANEL_GENERATOR_NODES(Material, Storage)                                                           \
  template bool TChessboard::FindMateByGlobalRegister<Material, Storage>(TGlobalRegister&, uint16_t, uint64_t); \
  template bool TChessboard::FindMateByGlobalRegisterBlackSide<Material, Storage>(TGlobalRegister&, uint16_t, uint64_t);
CORVANEL_GENERATOR_NODES(M::Pawns, S::BitData)
CORVANEL_GENERATOR_NODES(M::Pawns, S::PackedBuffer)
CORVANEL_GENERATOR_NODES(M::Pawns, S::Plain)
CORVANEL_GENERATOR_NODES(M::NoPawns, S::BitData)
CORVANEL_GENERATOR_NODES(M::NoPawns, S::PackedBuffer)
CORVANEL_GENERATOR_NODES(M::NoPawns, S::Plain)
template bool TChessboard::FindMateByGlobalRegisterBlackSide<M::Pawns, S::Container>(TGlobalRegister&, uint16_t,
                                                                                      uint64_t);
template bool TChessboard::FindMateByGlobalRegisterBlackSide<M::NoPawns, S::Container>(TGlobalRegister&, uint16_t,
                                                                                        uint64_t);
#undef CORVANEL_GENERATOR_NODES
