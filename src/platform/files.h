#pragma once
// Replacing a file's whole content so that a crash or a full disk never
// leaves it half written: the text goes to a sibling file first, is flushed
// to the disk and then renamed over the target.

#include <filesystem>
#include <string_view>

// False when anything fails; the target is then unchanged and the sibling
// removed. A new file gets the permissions the umask allows, a replaced one
// keeps its own.
bool ReplaceFileText(const std::filesystem::path& file, std::string_view text);
