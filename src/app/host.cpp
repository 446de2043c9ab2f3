/*
 * Routes the engine's messages to whichever host is installed, or to a built-in console host that
 * prints to standard error. One atomic pointer holds the choice, so threads can look up the host
 * while another is being installed.
 */
#include "app/host.h"

#include <atomic>
#include <cstdio>

#include "app/settings.h"
#include "board/moves/move.h"  // AskMove's default answer is an empty optional of the move record
#include "platform/text.h"

namespace {

TConsoleHost g_ConsoleHost;
// Null stands for g_ConsoleHost.
std::atomic<TEngineHost*> g_pHost{nullptr};

// Messages quote descriptions and file names: shown escaped on the terminal.
void PrintMessage(const std::string& caption, const std::string& text) {
  std::fprintf(stderr, "%s: %s\n", caption.c_str(), EscapeControlCharacters(text, TLineBreaks::Keep).c_str());
}

}  // namespace

TMessageAnswer TConsoleHost::MessageBox(const std::string& caption, const std::string& text, TMessageButtons,
                                        TMessageAnswer defaultAnswer) {
  PrintMessage(caption, text);
  return defaultAnswer;
}

void TEngineHost::Inform(const std::string& caption, const std::string& text) { PrintMessage(caption, text); }

TEngineHost& CurrentHost() {
  // Acquire pairs with the release in SetCurrentHost: a thread that sees the new pointer also sees
  // the host as it was built before installation.
  TEngineHost* host = g_pHost.load(std::memory_order_acquire);
  return host ? *host : g_ConsoleHost;
}

TEngineHost* SetCurrentHost(TEngineHost* host) {
  TEngineHost* previous = g_pHost.exchange(host, std::memory_order_acq_rel);
  // Never null, so a caller can pass the result back later to restore the earlier host.
  return previous ? previous : &g_ConsoleHost;
}

std::optional<TMove> TEngineHost::AskMove(const TChessboard& /*position*/) { return std::nullopt; }

const char* QuestionCaption() { return SelectLangText("Pytanie", "Question", "Питання"); }
const char* InformationCaption() { return SelectLangText("Informacja", "Information", "Інформація"); }
const char* ErrorCaption() { return SelectLangText("Błąd", "Error", "Помилка"); }
const char* WarningCaption() { return SelectLangText("Ostrzeżenie", "Warning", "Увага"); }
