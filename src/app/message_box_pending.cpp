// Not yet built: the host's message boxes and the LanguageId setting; neutral behaviour: English, the message on standard error.
#include "app/message_box.h"

#include <cstdio>

std::atomic<uint32_t> g_nLanguageId{1};

void ShowErrorMessageBox(const std::string& text) { std::fprintf(stderr, "Error: %s\n", text.c_str()); }
