// The level-by-level fill of a custom register. One byte per index: 0xFF
// not yet known, d mate in d moves with White to move, 0 no mate or no
// position. Level d examines every placement still unknown with the mate
// search by register over the fixed squares, which reads the levels before
// from the container's register of the type, loaded again from the data file
// written after each level. A level that resolves nothing beyond the longest
// mate of the smaller types ends the fill with the final pass, which settles
// every open placement as no mate.

#include "registers/global/custom/custom_register_fill.h"

#include <algorithm>
#include <exception>
#include <new>
#include <string>
#include <vector>

#include "app/file_utils.h"
#include "app/host.h"
#include "app/settings.h"
#include "board/squares/geometry.h"
#include "codecs/file_seal.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/system.h"
#include "problems/problem.h"
#include "registers/global/custom/custom_register.h"
#include "registers/global/global_register.h"
#include "registers/global/indexes/position_index.h"
#include "registers/global/indexes/position_types.h"
#include "registers/global/max_mate_indexes.h"
#include "registers/global/packed_copies.h"

namespace {

constexpr uint8_t UNKNOWN = 0xFF;
constexpr uint16_t FINAL_LEVEL = 255;  // settles every placement still unknown
constexpr uint16_t BEFORE_FINAL_LEVEL = 254;
constexpr uint32_t PAUSE_SLEEP_MS = 100;
constexpr uint64_t PROGRESS_INTERVAL_MS = 1000;
constexpr int PAWN_FIRST_SQUARE = 8, PAWN_LAST_SQUARE = 55;  // a2 and h7
constexpr int LAST_SQUARE = 63;

const char* FailureCaption() {
  return SelectLangText("Błąd generowania danych", "An error occurred during data generation",
                        "An error occurred during data generation");
}

// One mobile letter of the type: a pawn with a start square walks down its
// file, any other letter over every square.
struct TFillLetter {
  TFigureCode m_Code = EMPTY;
  bool m_bPawn = false;
  int m_nStart = -1;  // none
  int m_nRange = 0;   // squares of the walk down the file
  int m_nSquare = 0;

  bool HasStart() const { return m_nStart >= 0; }
  int ResetSquare(bool bPawnsOn48) const {
    return HasStart() ? m_nStart : m_bPawn && bPawnsOn48 ? PAWN_FIRST_SQUARE : 0;
  }
  int LastSquare(bool bPawnsOn48) const {
    return HasStart() ? m_nStart - (m_nRange - 1) * 8 : m_bPawn && bPawnsOn48 ? PAWN_LAST_SQUARE : LAST_SQUARE;
  }
};

std::vector<TFillLetter> ParseFillLetters(const TGlobalRegister& reg) {
  const std::string letters = PositionTypeLetters(reg.m_Type);
  auto isFixed = [&](int square) { return reg.m_setFixedSquares.count(int8_t(square)) != 0; };
  std::vector<TFillLetter> parsed;
  for (size_t i = 0; i < letters.size(); ++i) {
    TFillLetter letter;
    letter.m_Code = FigureCodeOfTypeLetter(letters[i]);
    letter.m_bPawn = letters[i] == 'P' || letters[i] == 'p';
    if (i + 4 < letters.size() && letters[i + 1] == '(' && letters[i + 4] == ')') {
      letter.m_nStart = (letters[i + 2] - 'a') + 8 * (letters[i + 3] - '1');
      letter.m_nRange = 1;
      for (int square = letter.m_nStart - 8; square > 0 && !isFixed(square); square -= 8) ++letter.m_nRange;
      i += 4;
    }
    parsed.push_back(letter);
  }
  return parsed;
}

class TCustomRegisterFill {
 public:
  TCustomRegisterFill(TGlobalRegister& reg, TProblem& problem, const TSquareList64& fixed,
                      const TSquareList64& keyedPawns, const TGenerationProgress& progress)
      : m_Reg(reg), m_Problem(problem), m_Fixed(fixed), m_KeyedPawns(keyedPawns), m_Progress(progress) {}
  uint8_t Run();

 private:
  uint8_t ReadDataFile(bool bFirstLevel);
  uint8_t RunLevel();
  uint8_t ExaminePlacement();
  bool IsPlacement() const;
  uint64_t PlacementIndex() const;
  bool Advance();
  void ReportProgress();
  bool SaveLevel();

  TGlobalRegister& m_Reg;
  TProblem& m_Problem;
  const TSquareList64& m_Fixed;
  const TSquareList64& m_KeyedPawns;
  const TGenerationProgress& m_Progress;
  std::vector<TFillLetter> m_Letters;
  std::vector<uint8_t> m_Data;
  std::string m_sDataFile;
  TChessboard* m_pStart = nullptr;
  TChessboard m_Board;  // the placements, on the start board's search data
  uint16_t m_nLevel = 1;
  uint64_t m_nResolved = 0;
  bool m_bAllResolved = true;
  uint64_t m_nLastProgressMs = 0;
  int16_t m_nBound = 0;  // the longest mate of the smaller types, in moves
};

uint8_t TCustomRegisterFill::Run() {
  m_pStart = m_Problem.GetStartChessboard();
  if (!m_pStart || !m_pStart->m_pSearchData) return GENERATION_FAILED;
  const uint64_t count = m_Reg.GetPositionCount();
  const uint64_t memory = GetTotalPhysicalMemory();
  const TGlobalRegisterContainer* container = g_pGlobalRegisterContainer;
  if (count > (container && container->IsHeld() ? memory / 4 * 3 : memory / 2)) return GENERATION_FAILED;
  try {
    m_Data.assign(count, UNKNOWN);
  } catch (const std::bad_alloc&) {
    return GENERATION_FAILED;
  }
  m_sDataFile = m_Reg.GetFileName(0, /*bDetails=*/false, /*bPrecalcPath=*/false);
  m_Letters = ParseFillLetters(m_Reg);
  m_Board = *m_pStart;
  m_nLastProgressMs = GetTickCountMs() - 10 * PROGRESS_INTERVAL_MS;
  try {
    m_nBound = LongestMateOfReducedCustomTypes(m_Reg, *m_pStart, FixedSquareSet(m_KeyedPawns));
    for (bool first = true; m_nLevel <= FINAL_LEVEL; first = false) {
      if (const uint8_t read = ReadDataFile(first); read != GENERATION_DONE) return read;
      if (const uint8_t level = RunLevel(); level != GENERATION_DONE) return level;
      if (!SaveLevel()) return GENERATION_FAILED;
      if (g_pGlobalRegisterContainer) g_pGlobalRegisterContainer->DropRegisterOfPosition(*m_pStart);
      if (m_bAllResolved) {
        return WritePackedLZ4eBlock(m_Data.data(), m_Data.size(),
                                    m_Reg.GetFileName(1, /*bDetails=*/false, /*bPrecalcPath=*/false))
                   ? GENERATION_DONE
                   : GENERATION_FAILED;
      }
      if (m_nResolved == 0 && m_nLevel > m_nBound) m_nLevel = BEFORE_FINAL_LEVEL;
      ++m_nLevel;
    }
  } catch (const std::string& text) {
    // The levels saved so far stay: a later start resumes from them.
    CurrentHost().Inform(FailureCaption(), text);
  } catch (const std::exception& error) {
    CurrentHost().Inform(FailureCaption(), error.what());
  }
  return GENERATION_FAILED;
}

// The data of the levels saved so far; at the first level the resume
// question.
uint8_t TCustomRegisterFill::ReadDataFile(bool bFirstLevel) {
  if (!FileExists(m_sDataFile)) return GENERATION_DONE;
  std::string content;
  const TFileReadLimits limits{.m_nMaxBytes = m_Data.size() + FILE_SEAL_BYTES, .m_Links = TLinkPolicy::Refuse};
  if (ReadRegularFile(m_sDataFile, limits, content) != TFileRead::Done) {
    CurrentHost().Inform(FailureCaption(),
                         "The data file " + m_sDataFile + " is not the one of a generation of this type.");
    return GENERATION_FAILED;
  }
  if (const TSealCheck seal = TakeOffSeal(content); seal != TSealCheck::Sealed) {
    CurrentHost().Inform(FailureCaption(),
                         SealRefusalText(m_sDataFile, seal) + "\nThe generation cannot be continued from it.");
    return GENERATION_FAILED;
  }
  if (content.size() != m_Data.size()) {
    CurrentHost().Inform(FailureCaption(),
                         "The data file " + m_sDataFile + " is not the one of a generation of this type.");
    return GENERATION_FAILED;
  }
  std::copy(content.begin(), content.end(), m_Data.begin());
  if (!bFirstLevel) return GENERATION_DONE;
  uint8_t longest = 0;
  for (const uint8_t value : m_Data)
    if (value != UNKNOWN) longest = std::max(longest, value);
  const std::string text =
      SelectLangText("Plik już istnieje i zawiera maksymalnie #", "The file already exists and contains up to #",
                     "Файл уже існує і містить до #") +
      std::to_string(longest) +
      SelectLangText(".\nAby kontynuować wypełnianie danych od następnego poziomu, wybierz 'Tak' lub, aby wypełniać "
                     "zawartość od bieżącego #n wybierz 'Nie'.",
                     ".\nTo continue filling in the data from the next level, select 'Yes' or to fill in the contents "
                     "from the current #n select 'No'.",
                     ".\nЩоб продовжити заповнення даних з наступного рівня, виберіть «Так» або для заповнення вмісту "
                     "з поточного #n виберіть «Ні». ");
  const TMessageAnswer answer =
      CurrentHost().MessageBox(QuestionCaption(), text, TMessageButtons::YesNoCancel, TMessageAnswer::No);
  if (answer == TMessageAnswer::Cancel) return GENERATION_STOPPED;
  // No repeats the largest stored level on the data read.
  m_nLevel = uint16_t(std::max<int>(1, answer == TMessageAnswer::Yes ? longest + 1 : longest));
  return GENERATION_DONE;
}

uint8_t TCustomRegisterFill::RunLevel() {
  m_nResolved = 0;
  m_bAllResolved = true;
  for (TFillLetter& letter : m_Letters) letter.m_nSquare = letter.HasStart() ? letter.m_nStart : 0;
  do {
    // Two letters on one square, or one on a fixed square: no index.
    if (!IsPlacement()) continue;
    for (;;) {
      const uint8_t state = m_Problem.GetSolvingState().m_nState;
      if (state == SOLVING_RUN) break;
      if (state == SOLVING_STOP) return GENERATION_STOPPED;
      SleepMs(PAUSE_SLEEP_MS);
      CurrentHost().PumpWindowMessages();
    }
    ExaminePlacement();
  } while (Advance());
  return GENERATION_DONE;
}

bool TCustomRegisterFill::IsPlacement() const {
  for (size_t i = 0; i < m_Letters.size(); ++i) {
    const int square = m_Letters[i].m_nSquare;
    if (m_Reg.m_setFixedSquares.count(int8_t(square))) return false;
    for (size_t j = 0; j < i; ++j)
      if (m_Letters[j].m_nSquare == square) return false;
  }
  return true;
}

uint64_t TCustomRegisterFill::PlacementIndex() const {
  const uint64_t freeSquares = 64 - m_Reg.m_setFixedSquares.size();
  uint64_t index = 0;
  for (const TFillLetter& letter : m_Letters) {
    const uint64_t radix = letter.HasStart() ? uint64_t(letter.m_nRange) : freeSquares;
    const uint64_t digit =
        letter.HasStart() ? uint64_t(letter.m_nStart - letter.m_nSquare) / 8 : m_Reg.m_aSquareRemap[letter.m_nSquare];
    index = index * radix + digit;
  }
  return index;
}

uint8_t TCustomRegisterFill::ExaminePlacement() {
  const uint64_t index = PlacementIndex();
  uint8_t& value = m_Data[index];
  if (value != UNKNOWN) return value;
  if (m_nLevel == FINAL_LEVEL) return value = 0;
  m_Problem.SetMoves(m_nLevel);
  TFigureCode codes[64];
  for (int square = 0; square < 64; ++square)
    codes[square] = m_Reg.m_setFixedSquares.count(int8_t(square)) ? m_pStart->m_Board[square] : EMPTY;
  for (const TFillLetter& letter : m_Letters) codes[letter.m_nSquare] = letter.m_Code;
  m_Board.SetSquares(codes);
  m_Board.m_pParent = nullptr;
  m_Board.m_LastMove = TMove{};
  if (!m_Board.TryRecalculateFromSquares(false) || m_Board.m_BlackKingChecker != CHECKER_NONE) return value = 0;
  m_Board.m_nMoves = m_Board.m_nRootMoves = uint16_t(2 * m_nLevel - 1);
  if (m_Board.FindMateByGlobalRegister(m_nLevel, m_Fixed, m_KeyedPawns, &m_Reg)) {
    value = uint8_t(m_nLevel);
    ++m_nResolved;
  } else {
    m_bAllResolved = false;
  }
  ReportProgress();
  return value;
}

// The next placement, the last letter changing fastest; false once the
// first letter has been through all its squares.
bool TCustomRegisterFill::Advance() {
  const bool pawnsOn48 = m_Reg.m_bPawnsOn48Squares;
  for (size_t i = m_Letters.size(); i-- > 0;) {
    TFillLetter& letter = m_Letters[i];
    if (letter.m_nSquare != letter.LastSquare(pawnsOn48)) {
      letter.m_nSquare += letter.HasStart() ? -8 : 1;
      return true;
    }
    letter.m_nSquare = letter.ResetSquare(pawnsOn48);
  }
  return false;
}

void TCustomRegisterFill::ReportProgress() {
  if (!m_Progress) return;
  const uint64_t now = GetTickCountMs();
  if (now - m_nLastProgressMs < PROGRESS_INTERVAL_MS) return;
  m_nLastProgressMs = now;
  const double squares = double(64 - int(m_Letters.size()));
  const double done = m_Letters.size() == 1 ? m_Letters[0].m_nSquare
                                            : m_Letters[1].m_nSquare / squares + m_Letters[0].m_nSquare;
  m_Progress(m_nLevel, 100.0 * done / squares, false, uint16_t(std::max<int16_t>(m_nBound, 0)));
}

// The level's data replace the data file whole, sealed; the previous one
// stays as ".BAK".
bool TCustomRegisterFill::SaveLevel() {
  BackupProblemFileAsBak(m_sDataFile);
  std::error_code error;
  std::filesystem::create_directories(std::filesystem::path(m_sDataFile).parent_path(), error);
  TPartialFile file{std::filesystem::path(m_sDataFile)};
  const TFileSeal seal = FileSealOf(m_Data.data(), m_Data.size());
  file.Stream().write(reinterpret_cast<const char*>(m_Data.data()), std::streamsize(m_Data.size()));
  file.Stream().write(reinterpret_cast<const char*>(seal.data()), std::streamsize(seal.size()));
  if (file.Commit()) return true;
  CurrentHost().Inform(FailureCaption(), SelectLangText("Błąd otwarcia pliku ", "Error opening file ",
                                                        "Помилка відкриття файлу ") +
                                             m_sDataFile);
  return false;
}

}  // namespace

uint8_t GenerateLevelByLevel(TGlobalRegister& reg, TProblem& problem, const TSquareList64& fixed,
                             const TSquareList64& keyedPawns, const TGenerationProgress& progress) {
  return TCustomRegisterFill(reg, problem, fixed, keyedPawns, progress).Run();
}
