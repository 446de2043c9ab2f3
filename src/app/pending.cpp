// Stand-ins for the dialogs and start-up checks of the window not built yet,
// each with the neutral behaviour the engine relies on.

#include "app/settings.h"

// Not yet built: the save dialog of the temporary register; neutral behaviour: 256 MB, compressed.
std::atomic<uint32_t> g_nTmpRegSaveSizeMB{256};
std::atomic<uint8_t> g_bTmpRegSaveCompress{1};
