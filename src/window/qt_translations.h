#pragma once
// Qt's own texts (the file dialogs, the standard buttons, the line edits'
// context menus) in the program's language: Qt's catalogue "qtbase" for
// Polish or Ukrainian from Qt's translations folder, none for English.

// Installs the catalogue of the language (0 Polish, 1 English, 2 Ukrainian)
// in place of the one installed before; false when the language has one
// that could not be loaded (Qt's texts then stay English).
bool InstallQtTranslations(int language);
