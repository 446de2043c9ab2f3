/*
 * Composes the about text in the user's language and cuts a text into plain and link pieces for
 * display. Links are searched in an upper-cased copy whose byte offsets also hold in the original,
 * and the pieces are taken from the original, so its case is kept.
 */
#include "view/dialogs/about_text.h"

#include "app/program_log.h"
#include "app/settings.h"

namespace {

// Changes ASCII letters only; the bytes of UTF-8 letters and the length stay, which the shared
// offsets rely on.
std::string Upper(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return text;
}

}  // namespace

std::string GetAboutText() {
  std::string text = "Corvanel 8.0\n";
  text += SelectLangText("Rozwiązywanie ortodoksyjnych zadań szachowych", "A solver of orthodox chess problems",
                         "Розв'язувач ортодоксальних шахових задач");
  text += std::string("\n\nVer. 8.0 rev. 0 64bit for (at least) Linux (") + __DATE__ + " " + __TIME__ + ")\n\n";
  // The product's site is the maker's server of the settings; none without one.
  if (!g_sServerUrl.empty()) text += g_sServerUrl + "\n\n";
  text += SelectLangText("Interfejs w językach polskim, angielskim i ukraińskim.",
                         "The interface speaks Polish, English and Ukrainian.",
                         "Інтерфейс польською, англійською та українською мовами.");
  text += "\n\n";
  text += SelectLangText("Dziękujemy kompozytorom, których zadania służą za przykłady.",
                         "With thanks to the composers whose problems serve as examples.",
                         "Дякуємо композиторам, чиї задачі слугують прикладами.");
  return text;
}

std::vector<std::string> SplitTextAtLinks(const std::string& text) {
  const std::string upper = Upper(text);
  std::vector<std::string> pieces;
  size_t p = 0;
  while (p < text.size()) {
    // npos is the largest size_t, so the minimum is the nearer link, or npos when neither form
    // occurs.
    const size_t link = std::min(upper.find("HTTP://", p), upper.find("HTTPS://", p));
    if (link == std::string::npos) break;
    if (link == p) {
      const size_t end = text.find_first_of(" \n", p);
      const size_t stop = end == std::string::npos ? text.size() : end;
      pieces.push_back(text.substr(p, stop - p));
      p = stop;
    } else {
      // Only the plain text before the link is taken; the next round finds the link at p.
      pieces.push_back(text.substr(p, link - p));
      p = link;
    }
  }
  // A text that ends with a link gets no empty last piece, but an empty text gives one empty
  // piece.
  if (p < text.size() || pieces.empty()) pieces.push_back(text.substr(p));
  return pieces;
}

bool IsLinkPiece(const std::string& piece) {
  const std::string upper = Upper(piece.substr(0, 8));
  return upper.starts_with("HTTP://") || upper.starts_with("HTTPS://");
}
