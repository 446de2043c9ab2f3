// Not yet built: the host's message boxes and the LanguageId setting; neutral behaviour: English, the message on standard error.
#include "app/message_box.h"

#include <cstdio>

void ShowErrorMessageBox(const std::string& text) { std::fprintf(stderr, "Error: %s\n", text.c_str()); }
