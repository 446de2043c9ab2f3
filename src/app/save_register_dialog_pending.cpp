// Not yet built: the save dialog of the temporary register; neutral behaviour: 256 MB, compressed.
#include "app/save_register_dialog.h"

std::atomic<uint32_t> g_nTmpRegSaveSizeMB{256};
std::atomic<uint8_t> g_bTmpRegSaveCompress{1};
