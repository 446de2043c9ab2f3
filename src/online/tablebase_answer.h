#pragma once
// The callback through which an online tablebase query answers.

#include <string>

class TChessboard;

using TTablebaseAnswerCallback = void (*)(const TChessboard& position, const std::string& answer);
