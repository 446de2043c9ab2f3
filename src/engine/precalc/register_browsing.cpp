// Browsing the positions of a register from the shown position.

#include "engine/precalc/register_browsing.h"

#include <cerrno>
#include <cstdlib>

#include "app/host.h"
#include "app/settings.h"
#include "app/string_utils.h"
#include "board/chessboard.h"
#include "engine/status_texts.h"
#include "registers/global/global_register.h"
#include "registers/global/max_mate_indexes.h"

namespace {

// Gives the text of the current language in a box with only an OK button, so callers just return
// after it.
void Inform(const char* polish, const char* english, const char* ukrainian) {
  CurrentHost().MessageBox(SelectLangText("Informacja", "Information", "Інформація"),
                           SelectLangText(polish, english, ukrainian), TMessageButtons::Ok, TMessageAnswer::Ok);
}

// An even m_nMoves means that Black is to move: 0 and 2 give true, 1 and 3 give false.
bool IsBlackToMove(const TChessboard& position) { return position.m_nMoves % 2 == 0; }

// The register of the shown position's type, its use given back by the guard.
struct TShownRegister {
  // Without a container the guard gets a null register, so get() is null both then and when the
  // container has no register for the type. Each caller tests get() before using it.
  explicit TShownRegister(TChessboard& shown)
      : m_pContainer(g_pGlobalRegisterContainer),
        m_Use(m_pContainer, m_pContainer ? m_pContainer->GetRegisterOfPosition(shown) : nullptr) {}
  TGlobalRegister* get() const { return m_Use.get(); }
  // Must stay declared before m_Use: members are initialised in the order of declaration, and the
  // initialiser of m_Use reads this pointer.
  TGlobalRegisterContainer* m_pContainer;
  TGlobalRegisterUseGuard m_Use;
};

// Decodes the index into a plain copy of the shown position (sharing its
// search data) and shows the copy when the index is a position.
bool ShowIndex(TGlobalRegister& reg, uint64_t index, TChessboard& shown) {
  TChessboard copy;
  copy = shown;
  // The register's own pawn flag picks the decoder, since the two kinds of register number their
  // positions differently.
  const bool placed = reg.m_bHasPawns ? reg.DecodeIndexWithPawns(index, copy) : reg.DecodeIndexWithoutPawns(index, copy);
  // Some indexes hold no position. Both the decoding and the recalculation have to succeed before
  // shown is assigned, so a failure leaves it as it was.
  if (!placed || !copy.TryRecalculateFromSquares(false)) return false;
  shown = copy;
  return true;
}

// A text of decimal digits as an index: false when empty or beyond 64 bits.
bool ParseIndex(const std::string& text, uint64_t& index) {
  // strtoull gives 0 for an empty text, which would look like the real index 0.
  if (text.empty()) return false;
  // strtoull sets errno on overflow but never clears it, so an old ERANGE would refuse a good
  // number.
  errno = 0;
  index = std::strtoull(text.c_str(), nullptr, 10);
  // 18446744073709551615 still fits; one more overflows and is refused.
  return errno != ERANGE;
}

// The longest-mate list's register and the steps taken in it.
TGlobalRegister* g_pListRegister = nullptr;
// The rank of the entry last stepped to, counted from 1; 0 after a reset, before the first forward
// step.
long g_nListRank = 0;

}  // namespace

// Starts beside the index of the shown position and decodes one index after another until one
// holds a position. Unlike PastePositionByIndex it requests no redraw. The step must not be 0, or
// the loop would stay on one index.
bool StepToAdjacentPositionOfType(TChessboard& shown, int step) {
  if (IsBlackToMove(shown)) {
    Inform("Brak informacji o pozycjach przed ruchem czarnych", "No info about positions before Black's move",
           "Немає інформації про позиції до ходу чорних");
    return false;
  }
  TShownRegister reg(shown);
  if (!reg.get()) {
    Inform("Brak informacji o pozycjach tego typu", "No info on positions of this type",
           "Інформації про цей вид позиції немає");
    return false;
  }
  const uint64_t count = reg.get()->GetPositionCount();
  // A step of -1 becomes 2^64 - 1, and adding that wraps round to one less: 5 becomes 4. From
  // index 0 it gives 2^64 - 1, which is not below count, so this one condition ends the walk in
  // both directions.
  for (uint64_t index = reg.get()->GetIndex(shown) + uint64_t(int64_t(step)); index < count;
       index += uint64_t(int64_t(step)))
    if (ShowIndex(*reg.get(), index, shown)) return true;
  return false;
}

void ShowPositionRegisterInfo(TChessboard& shown) {
  if (IsBlackToMove(shown)) {
    Inform("Brak informacji o pozycjach przed ruchem czarnych", "No information about positions before Black's move",
           "Немає інформації про позиції до ходу чорних");
    return;
  }
  TShownRegister reg(shown);
  if (!reg.get()) {
    Inform("Brak informacji o pozycjach tego typu", "No information about positions of this type",
           "Інформації про цей вид позиції немає");
    return;
  }
  const uint64_t index = reg.get()->GetIndex(shown);
  const int16_t plies = reg.get()->IsMateByIndex(shown);
  // The text is made by a function, so that it can be produced for each language; it captures the
  // two numbers by value and needs neither the register nor the board later.
  SetStatusText(InEveryLanguage([plies, index] {
    // The two special values are tested before the formula, which would turn 0 into "#1". For a
    // real mate the integer division turns plies into moves: 1 gives #1, 3 gives #2, 5 gives #3.
    const std::string value = plies == 0 ? SelectLangText("Brak mata w tej pozycji", "No checkmate in this position",
                                                          "Без мата в цій позиції")
                              : plies == REGISTER_VALUE_UNKNOWN
                                  ? SelectLangText("Brak danych o tej pozycji", "No data on this position",
                                                   "Немає даних про цю позицію")
                                  : "#" + std::to_string(plies / 2 + 1);
    return value + " (" + SelectLangText("indeks tej pozycji", "index of this position", "індекс цієїпозиції") +
           ": " + std::to_string(index) + ")";
  }));
  CurrentHost().Redraw(TRedrawArea::StatusLine);
}

bool PastePositionByIndex(TChessboard& shown, const std::string& text) {
  const std::string trimmed = TrimBlanks(text);
  // Refusing signs here matters, because strtoull would accept "-1" and wrap it to the largest
  // index. An empty text passes this test and is refused by ParseIndex.
  if (trimmed.find_first_not_of("0123456789") != std::string::npos) {
    Inform("Oczekiwana liczba całkowita", "Expected a integer number", "Очікується ціле число");
    return false;
  }
  uint64_t index = 0;
  if (!ParseIndex(trimmed, index)) {  // empty, or beyond 64 bits
    Inform("Nieprawidłowy indeks", "Invalid index", "Недійсний індекс");
    return false;
  }
  TShownRegister reg(shown);
  if (!reg.get()) {
    Inform("Brak informacji o pozycjach tego typu", "No information about positions of this type",
           "Інформації про цей вид позиції немає");
    return false;
  }
  const bool shownNew = ShowIndex(*reg.get(), index, shown);
  CurrentHost().Redraw(TRedrawArea::Window);
  return shownNew;
}

// Walks the shared longest-mate list, which is started anew when the register differs from that of
// the last call, when the list is empty, or when the user agrees to restart at its end. Position
// and rank are kept between calls in the list and in g_nListRank.
bool StepLongestMatePositions(TChessboard& shown, bool bBackward) {
  TShownRegister reg(shown);
  if (!reg.get()) {
    Inform("Brak informacji o pozycjach tego typu", "No information about positions of this type",
           "Інформації про цей вид позиції немає");
    return false;
  }
  const TMaxMateListPlace place = MaxMateIndexListPlace();
  // The list's place means something only for the register it was built from, so a change of type
  // counts as having no list.
  const bool sameList = reg.get() == g_pListRegister && place.m_nEntries > 0;
  // The first entry is shown (or none yet): nothing before it.
  if (sameList && bBackward && (place.m_bAtFirst || g_nListRank <= 1)) return false;
  // The question comes last in the condition, so the user is asked only when a forward step has
  // run past the end.
  if (sameList && !bBackward && place.m_bPastLast &&
      CurrentHost().MessageBox(SelectLangText("Pytanie", "Question", "Питання"),
                               SelectLangText("Nie ma więcej takich pozycji. Czy zacząć poszukiwanie od początku?",
                                              "No more such positions. Restart search from beginning?",
                                              "Більше таких посад немає. Відновити пошук з початку?"),
                               TMessageButtons::YesNo, TMessageAnswer::No) != TMessageAnswer::Yes)
    return false;
  // A list not yet started has nothing to go back to, and the old list is left untouched.
  if (!sameList && bBackward) return false;
  // Past the end this point is reached only after the answer Yes, so the restart needs no further
  // test.
  if (!sameList || (!bBackward && place.m_bPastLast)) {
    ResetMaxMateIndexList();
    g_pListRegister = reg.get();
    g_nListRank = 0;
  }
  TChessboard copy;  // a plain copy, sharing the search data of shown
  copy = shown;
  uint32_t skipped = 0;
  int16_t moves;
  if (bBackward) {
    moves = StepMaxMateIndexList<TStepDirection::Backward>(*reg.get(), copy, nullptr, skipped);
    // A negative result means that there was no earlier entry: rank and shown position stay as
    // they are.
    if (moves < 0) return false;
    --g_nListRank;
  } else {
    moves = StepMaxMateIndexList<TStepDirection::Forward>(*reg.get(), copy, nullptr, skipped);
    ++g_nListRank;
  }
  if (!copy.TryRecalculateFromSquares(false)) return false;
  shown = copy;
  // The number of entries is read again, since place was taken before the reset and the step. With
  // 7 moves, rank 3 and 120 entries the text is "#7 (3/120)".
  SetStatusText("#" + std::to_string(moves) + " (" + std::to_string(g_nListRank) + "/" +
                std::to_string(MaxMateIndexListPlace().m_nEntries) + ")");
  CurrentHost().Redraw(TRedrawArea::Window);
  return true;
}
