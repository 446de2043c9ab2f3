#pragma once
// User texts of the register files, in the interface language.

#include <string>

std::string ErrorCaption();
std::string InformationCaption();
std::string WarningCaption();
std::string OpeningFailedText(const std::string& path);
std::string WritingFailedText(const std::string& path);
std::string FileCreatedText(const std::string& path);
// The note that only the positions of mate in `first` down to mate in `last`
// fitted in the required size.
std::string NotAllFittedText(int first, int last);
std::string CompressionSkippedText();
