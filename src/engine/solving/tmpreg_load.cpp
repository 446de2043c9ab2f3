// Reading a saved temporary register (a ".tmpReg" file) into a problem: the
// menu command, the pinned register of a problem that is shown, and the
// register of an interrupted analysis that is resumed at start-up.
//
// The loader checks the whole file before it stores a record, so a file it
// refuses leaves the register as it was; the refusal is always reported,
// even by a quiet load, and the file itself is never touched.

#include <sys/stat.h>

#include <cstdio>
#include <istream>
#include <new>
#include <streambuf>
#include <string>

#include "app/host.h"
#include "app/settings.h"
#include "board/chessboard.h"
#include "engine/status_texts.h"
#include "platform/files.h"
#include "problems/problem.h"
#include "registers/temporary/aggregated_temporary_register.h"
#include "registers/temporary/temp_register_capacity.h"
#include "registers/temporary/temporary_register.h"
#include "registers/temporary/tmpreg_file.h"

namespace {

std::string ReadFailedText(const std::string& path) {
  return SelectLangText("Błąd otwarcia pliku ", "Error reading file ", "Помилка відкриття файлу ") + path;
}

std::string ReadDoneText(const std::string& path) {
  return SelectLangText("Plik został wczytany: ", "File has been read: ", "Файл прочитано: ") + path;
}

// A note that the register the file brought will not outlive the start of
// the next analysis.
std::string ClearOnStartNote() {
  return SelectLangText(
      "\n\nUwaga: włączona jest opcja czyszczenia danych tymczasowych na początku analizy (pierwszy ruch)",
      "\n\nNote: Option to clear temporary data on start of analysis (first move) is on",
      "\n\nУвага: увімкнено опцію очищення тимчасових даних на початку аналізу (перший хід)");
}

void Report(const std::string& text) {
  CurrentHost().MessageBox(InformationCaption(), text, TMessageButtons::Ok, TMessageAnswer::Ok);
}

// The file opened by the files module as the loader's input stream.
class TFileInput : public std::streambuf {
 public:
  explicit TFileInput(std::FILE* file) : m_pFile(file) {}

 protected:
  int_type underflow() override {
    const size_t count = std::fread(m_aBlock, 1, sizeof m_aBlock, m_pFile);
    if (count == 0) return traits_type::eof();
    setg(m_aBlock, m_aBlock, m_aBlock + count);
    return traits_type::to_int_type(m_aBlock[0]);
  }

 private:
  std::FILE* m_pFile;
  char m_aBlock[1 << 16];
};

// Adds the file to the register; the report of a file that could not be
// read, empty when it was. A file larger than any save makes is refused
// before anything of it is read (it would only fill the memory), and so
// is a pipe or a device at the name.
std::string LoadIntoRegister(TProblem& problem, const std::string& path, TTmpRegLoadStats& stats) {
  const TFileReadLimits limits{.m_nMaxBytes = TmpRegFileByteLimit()};
  const TOpenedFile opened = OpenRegularFile(path, limits);
  if (opened.Result() == TFileRead::TooLarge)
    return ReadFailedText(path) + "\n\nThe file is " + FileReadFailureText(opened.Result(), limits) +
           " (more than any saved register, see AutoSaveMB); nothing was loaded.";
  struct stat status;
  if (opened.Result() != TFileRead::Done || fstat(fileno(opened.File()), &status) != 0) return ReadFailedText(path);
  const int64_t fileSize = status.st_size;
  TFileInput input(opened.File());
  std::istream file(&input);
  const TChessboard* start = problem.GetStartChessboard();
  const uint32_t capacity = TempRegisterCapacity(start ? start->m_nRootMoves : problem.m_nPlies);
  try {
    if (g_bLogToFileTmpRegLoad) problem.m_tempRegister.Load<true>(file, capacity, fileSize, &stats);
    else problem.m_tempRegister.Load<false>(file, capacity, fileSize, &stats);
  } catch (const std::string& error) {
    return ReadFailedText(path) + "\n\n" + error;
  } catch (const std::bad_alloc&) {
    return ReadFailedText(path) + "\n\nError allocating memory";
  }
  return {};
}

}  // namespace

bool TProblem::LoadTmpRegFile(const std::string& path, bool bQuiet) {
  TTmpRegLoadStats stats;
  const std::string failure = LoadIntoRegister(*this, path, stats);
  if (!bQuiet) {  // the status line no longer says the file is being read
    SetStatusText("");
    CurrentHost().Redraw();
    CurrentHost().PumpWindowMessages();
  }
  if (!failure.empty()) {
    Report(failure);
    return false;
  }
  if (!bQuiet) {
    std::string text = ReadDoneText(path) + "\n\n" + stats.ToText();
    if (g_bClearRegisterOnStartSolving && m_wsTmpRegFile.empty()) text += ClearOnStartNote();
    Report(text);
  }
  return true;
}
