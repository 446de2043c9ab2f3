#pragma once
// A single problem written to a file of its own in the folder "tmp" of the
// current directory, to hand it to a second instance of the program.

#include <optional>
#include <string>
#include <string_view>

// Creates "tmp/" + name + n + ".cp" (+ "x" with bAddX) for the first n from
// 1 whose file does not exist yet, creating the folder when needed. With a
// text the file holds the line "UTF-8", an empty line and the text, with
// CRLF line ends like every problem file; without one it stays empty. On
// success name becomes the file's path; false, with name unchanged, when the
// file cannot be created or written.
bool WriteUtf8TempFile(std::string& name, std::optional<std::string_view> text, bool bAddX);
