/*
 * Builds the messages about register files, mostly by handing SelectLangText the Polish, English
 * and Ukrainian wording in that order and appending the path or numbers. The functions keep no
 * state of their own.
 */
#include "registers/register_texts.h"

#include "board/lang_text.h"

std::string ErrorCaption() { return SelectLangText("Błąd", "Error", "Помилка"); }
std::string InformationCaption() { return SelectLangText("Informacja", "Information", "Інформація"); }
std::string WarningCaption() { return SelectLangText("Ostrzeżenie", "Warning", "Увага"); }

std::string OpeningFailedText(const std::string& path) {
  return SelectLangText("Błąd otwarcia pliku ", "Error opening file ", "Помилка відкриття файлу ") + path;
}

std::string WritingFailedText(const std::string& path) {
  return SelectLangText("Błąd zapisu do pliku ", "Error writing to file ", "Помилка запису файлу ") + path;
}

std::string FileCreatedText(const std::string& path) {
  return SelectLangText("Plik utworzony: ", "File created: ", "Створений файл: ") + path;
}

// The text starts with a blank line so that it can follow another message. For first 5 and last 2
// the English form ends in "start from #5 to #2."
std::string NotAllFittedText(int first, int last) {
  const char* from = SelectLangText("\n\nW zadanym rozmiarze pliku zmieściły się pozycje od #",
                                    "\n\nPositions that fitted in the required size start from #",
                                    "\n\nЗазначений розмір файлу відповідає шаховим позиціям від #");
  const char* to = SelectLangText(" do #", " to #", " до #");
  return from + std::to_string(first) + to + std::to_string(last) + ".";
}

// One fixed English wording, whatever the interface language.
std::string CompressionSkippedText() { return "Compression will be skipped - not enough memory to allocate buffer."; }
