#pragma once
// A fresh folder of a test's own under the system's temporary folder.

#include <filesystem>
#include <string>

// Empties and creates "<temp>/<prefix>_<process id>_<test name>", so tests
// that CTest runs as parallel processes never share files; returns its path.
std::filesystem::path MakeTestFolder(const std::string& prefix);
