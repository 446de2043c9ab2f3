#pragma once
// The crash-report helper's work ("corvanel-crash-report LOG QUERY", started
// by the desktop program's crash handler): tells the user where the crash
// log is and, when the setting ServerUrl names the maker's server, asks
// whether to send it the short report (the query, whose position texts are
// already percent-encoded). Nothing leaves the machine but on the user's
// Yes to that question, asked in this run (TPrompts::AskConsent).

#include <string>

// "1234 Access Violation" from the log's "Exception Code: 0x000004D2 (...)"
// line; "?" when the log has none.
std::string ExceptionOfCrashLog(const std::string& log);

// Shows the box and sends the report on Yes; the helper's exit code.
int RunCrashReport(const std::string& log, const std::string& query);
