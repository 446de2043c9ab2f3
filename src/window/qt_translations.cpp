/*
 * Keeps at most one translator for Qt's own texts, replacing it at each call.
 */
#include "window/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace {

QTranslator* g_pQtTranslator = nullptr;

}  // namespace

bool InstallQtTranslations(int language) {
  if (g_pQtTranslator) {
    QCoreApplication::removeTranslator(g_pQtTranslator);
    delete g_pQtTranslator;
    g_pQtTranslator = nullptr;
  }
  // Language 1, like every value but 0 and 2, loads nothing and succeeds, leaving Qt's built-in
  // English.
  const char* catalogue = language == 0 ? "qtbase_pl" : language == 2 ? "qtbase_uk" : nullptr;
  if (!catalogue) return true;
  auto* translator = new QTranslator(QCoreApplication::instance());
  // The previous translator is already gone here, so a failed load leaves none installed.
  if (!translator->load(catalogue, QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    delete translator;
    return false;
  }
  QCoreApplication::installTranslator(translator);
  g_pQtTranslator = translator;
  return true;
}
