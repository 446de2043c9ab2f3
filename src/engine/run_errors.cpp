/*
 * Turns a captured exception into text by rethrowing it and sorting it by type, and frames such a
 * text with the problem's number and description.
 */
#include "engine/run_errors.h"

#include "board/chess_exception.h"
#include "problems/problem.h"

std::string RunErrorText(std::exception_ptr error) {
  try {
    // The pointer must hold an exception: rethrowing a null one is undefined.
    std::rethrow_exception(error);
  } catch (const std::string& text) {
    return text;
  } catch (const char* text) {
    return text;
  } catch (const std::exception& exception) {
    return exception.what();
  } catch (...) {
    return "Unknown error.";
  }
}

std::string ThreadErrorText(const TProblem& problem, const std::string& text) {
  return "Thread solving problem " + std::to_string(problem.m_nId) + ". \"" + problem.m_wsDescription +
         "\" completed with error:\n\n" + text + "\n";
}
