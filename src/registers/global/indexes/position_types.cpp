// Position types and their keys: the string operations on types and the key
// functions of the register lookups.

#include "registers/global/indexes/position_types.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <set>
#include <stdexcept>

#include "board/record/material_counts.h"
#include "board/record/search_data.h"
#include "board/types.h"
#include "problems/problem.h"
#include "registers/global/custom/custom_register.h"

namespace {

// Twelve letters give digits 1 to 12, which fit in four bits and leave 0 free to mean that no
// letters remain.
constexpr int DIGIT_BITS = 4;
constexpr unsigned MAX_DECODED_LETTERS = 7;
// Fifteen digits take 60 bits and the final shift by one makes 61, so a key built from letters
// cannot reach bit 63, the custom mark.
constexpr unsigned MAX_KEY_LETTERS = 15;
constexpr int STANDARD_MAX_FIGURES = 5;
// Below this many plies left a locked position is only taken when its
// blocking is permanent.
constexpr uint16_t CUSTOM_QUICK_TEST_MIN_PLIES = 8;


// Black's figures cannot move and White's besides the one queen cannot
// either: a custom register over the fixed figures may answer. With bRoot
// neither test applies above the depth of the quick test. The queen is
// lifted on a ply copy: the position looked up is not touched, so
// other threads may read it meanwhile.
bool IsLockedForCustomRegister(const TChessboard& position, bool bRootRules) {
  // These count tests come first because they spare most of the work: a position that fails them
  // needs no board copy.
  if (CountBlackOfficers(position) < 2 || position.m_aFigureCounts[FC_WHITE_QUEENS] != 1) return false;
  if (bRootRules && position.m_nMoves < CUSTOM_QUICK_TEST_MIN_PLIES) return false;
  TChessboard board;
  board = position;
  TChessboard::TLiftedWhiteQueen lifted(board);
  TSquareSet squares;
  // White must be blocked in both attempts; only the test on Black differs. The square sets handed
  // to the tests are not read here.
  if (board.AreBlackFiguresBlocked(squares) && board.AreWhiteFiguresBlockedByGuardedBlackPawns()) return true;
  TSquareSet permanent;
  return board.AreBlackFiguresPermanentlyBlocked(permanent) && board.AreWhiteFiguresBlockedByGuardedBlackPawns();
}

// Either of two sources is enough: the heuristic flag, which counts only under the problem's
// setting, or a value of zero or more in the search data. A null problem or null search data just
// rules out its own source.
bool IsSingleQueenMateShortcut(const TChessboard& position) {
  const bool perLevel = position.m_pProblem && position.m_pProblem->m_bTwoWorkersOnDeeperLevels;
  if (perLevel && (position.m_SpecialHeuristics & SH_SINGLEQUEENMATE)) return true;
  return position.m_pSearchData && position.m_pSearchData->m_chSingleQueenChooseTargets >= 0;
}

}  // namespace

TPositionType PositionTypeOfCode(TPositionTypeCode code) {
  // Must precede the shift: the loop would otherwise read the low bits of a custom key as letters.
  if (code & CUSTOM_POSITION_TYPE_BIT) throw std::runtime_error("A custom register's key names no letters");
  TPositionType type;
  // The last letter sits in the lowest digit, so each one found goes in front of those before it.
  // Key 0x2E shifts to 0x17: digit 7 gives "r", then digit 1 gives "Q", making "Qr". Key 0 gives
  // an empty type.
  for (code >>= 1; code && type.size() < MAX_DECODED_LETTERS; code >>= DIGIT_BITS) {
    const unsigned digit = unsigned(code & 0xF);
    if (digit == 0 || digit > std::strlen(POSITION_TYPE_LETTERS))
      throw std::runtime_error("Improper digit in position type code");
    type.insert(type.begin(), POSITION_TYPE_LETTERS[digit - 1]);
  }
  return type;
}

TPositionTypeCode PositionTypeCodeOf(const TPositionType& type) {
  const std::string letters = PositionTypeLetters(type);
  if (letters.size() > MAX_KEY_LETTERS) throw std::runtime_error("Position type too long: " + type);
  TPositionTypeCode code = 0;
  for (char letter : letters) {
    // strchr also finds the terminating zero, so a zero character in the type would pass as digit
    // 13 without the test on letter.
    const char* at = letter ? std::strchr(POSITION_TYPE_LETTERS, letter) : nullptr;
    if (!at) throw std::runtime_error("Improper letter in position type " + type);
    code = code << DIGIT_BITS | TPositionTypeCode(at - POSITION_TYPE_LETTERS + 1);
  }
  // "Qr" packs to 0x17 and leaves as 0x2E; an empty type gives 0.
  return code << 1;
}

std::string PositionTypeLetters(const TPositionType& type) { return type.substr(0, type.find('+')); }

bool PositionTypeHasPawns(const TPositionType& type) {
  const std::string letters = PositionTypeLetters(type);
  return std::any_of(letters.begin(), letters.end(), IsPawnLetter);
}

bool PositionTypeHasX(const TPositionType& type) { return type.find_first_of("Xx") != std::string::npos; }

// The underscore keeps names apart that differ only in case before the "+": "QR" stays "QR", "Qr"
// becomes "Qr_" and "Qqr" becomes "Qq_r_". After a "+", only the letter right behind it is marked,
// so "QR+q(ab)" becomes "QR+q_(ab)".
std::string GetPositionTypeFileName(const TPositionType& type) {
  std::string name;
  bool plusSeen = false, inGroup = false;
  char previous = 0;
  for (char c : type) {
    name += c;
    if (c == '+') plusSeen = true;
    else if (c == '(') inGroup = true;
    else if (c == ')') inGroup = false;
    else if (c >= 'a' && c <= 'z' && (plusSeen ? previous == '+' : !inGroup)) name += '_';
    previous = c;
  }
  return name;
}

TPositionType RemoveFromPosType(const TPositionType& type, char letter) {
  const size_t at = type.find(letter);
  if (at == std::string::npos)
    throw std::runtime_error("Error in RemoveFromPosType: pos.type " + type + " does not contain " + letter);
  TPositionType shorter = type;
  shorter.erase(at, 1);
  return shorter;
}

int64_t GetIndexToRemoveToObtainOtherPosType(const TPositionType& longer, const TPositionType& shorter) {
  if (longer.size() != shorter.size() + 1)
    throw std::runtime_error("Error in GetIndexToRemoveToObtainOtherPosType: " + longer + " and " + shorter +
                             " passed to function");
  // Tries each letter as the removed one, comparing what stands before and after it. In a run of
  // equal letters the first index wins: "QRR" and "QR" give 1.
  for (size_t i = 0; i < longer.size(); ++i)
    if (longer.compare(0, i, shorter, 0, i) == 0 && longer.compare(i + 1, std::string::npos, shorter, i) == 0)
      return int64_t(i);
  return -1;
}

TPositionType TChessboard::GetPositionType() const {
  // Must run parallel to the first ten letters of POSITION_TYPE_LETTERS, since one index serves
  // both. A white queen and two black pawns give "Qpp".
  static constexpr TFigureCountIndex kOrder[] = {FC_WHITE_QUEENS,  FC_WHITE_ROOKS, FC_WHITE_BISHOPS, FC_WHITE_KNIGHTS,
                                                 FC_WHITE_PAWNS,   FC_BLACK_QUEENS, FC_BLACK_ROOKS,  FC_BLACK_BISHOPS,
                                                 FC_BLACK_KNIGHTS, FC_BLACK_PAWNS};
  TPositionType type;
  for (int i = 0; i < 10; ++i) type.append(m_aFigureCounts[kOrder[i]], POSITION_TYPE_LETTERS[i]);
  return type;
}

TPositionTypeCode TChessboard::GetRegisterPositionTypeCode(TSquareList64& fixed, TSquareList64& keyedPawns) const {
  // Cleared before any return, so both lists are empty whenever a standard key or 0 comes back.
  fixed.Clear();
  keyedPawns.Clear();
  if (CountFiguresBesidesKings(m_aFigureCounts) <= STANDARD_MAX_FIGURES) return GetPositionTypeCode();
  // The shortcut skips both the root test and the locking test; other positions this large must
  // pass both or get 0, no key.
  if (!IsSingleQueenMateShortcut(*this)) {
    // Locked positions are keyed only at the root of the search.
    if (m_nMoves != m_nRootMoves) return 0;
    if (!IsLockedForCustomRegister(*this, true)) return 0;
  }
  // The split has to come first, as the custom key is built from the two lists.
  SplitFigureAndBlackPawnSquareLists(fixed, keyedPawns);
  return BuildCustomPositionTypeCode(*this, fixed, keyedPawns);
}

TPositionTypeCode TChessboard::GetRegisterPositionTypeCodeForWindow(TSquareList64& fixed,
                                                                     TSquareList64& keyedPawns) const {
  fixed.Clear();
  keyedPawns.Clear();
  if (CountFiguresBesidesKings(m_aFigureCounts) <= STANDARD_MAX_FIGURES) return GetPositionTypeCode();
  // Unlike GetRegisterPositionTypeCode, this asks for no root position, and passing false also
  // drops the minimum of plies left.
  if (!IsSingleQueenMateShortcut(*this) && !IsLockedForCustomRegister(*this, false)) return 0;
  SplitFigureAndBlackPawnSquareLists(fixed, keyedPawns);
  return BuildCustomPositionTypeCode(*this, fixed, keyedPawns);
}

// The walk over the signatures of one length

namespace {

// The letter after this one in the walk's order, 0 for the last.
char NextSignatureLetter(char letter, bool bWithPawns) {
  // Without pawns "N" is followed directly by "q", so the walk never produces a pawn letter.
  const char* order = bWithPawns ? "QRBNPqrbnp" : "QRBNqrbn";
  const char* at = std::strchr(order, letter);
  return at && at[1] ? at[1] : 0;
}

bool IsBlackFigureBesidesPawn(char letter) { return letter == 'q' || letter == 'r' || letter == 'b' || letter == 'n'; }

}  // namespace

// Works like an odometer: the rightmost letter that has a successor advances, and all letters to
// its right are set to the same one, which keeps the order. Without pawns "Qn" goes to "RR", as
// "n" is the last letter and "Q" moves to "R". When the walk ends, the letters are left unchanged.
bool NextPositionType(int length, char* letters, bool bWithPawns) {
  for (int i = length - 1; i >= 0; --i) {
    const char next = NextSignatureLetter(letters[i], bWithPawns);
    if (!next) continue;
    // The first letter stays white: past the last white letter it ends the walk.
    if (i == 0 && std::islower(static_cast<unsigned char>(next))) return false;
    for (int j = i; j < length; ++j) letters[j] = next;
    return true;
  }
  return false;
}

bool IsMateImpossibleMaterial(const std::string& letters) {
  static const std::set<std::string> kListed = {"B",  "N",  "NN", "Nq", "Nr",  "Nb",  "Nn",  "Bq",  "Br",
                                                "Bb", "Bn", "Bp", "NNq", "NNr", "Bqp", "Brp"};
  if (kListed.count(letters)) return true;
  // Covers a lone knight or bishop against a black officer and one more figure, such as "Nqp" or
  // "Bqr". Both this and the list match by place, so the letters must come in the walk's order.
  return letters.size() == 3 && (letters[0] == 'N' || letters[0] == 'B') && IsBlackFigureBesidesPawn(letters[1]);
}
