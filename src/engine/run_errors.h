#pragma once
// The text of an error that ended a solving run, as the console reports it.

#include <exception>
#include <string>

class TProblem;

// The message of the exception: a ChessException, a thrown text or any
// standard exception.
std::string RunErrorText(std::exception_ptr error);
// "Thread solving problem 5. "description" completed with error:\n\n" and
// the text, ending with a line end.
std::string ThreadErrorText(const TProblem& problem, const std::string& text);
