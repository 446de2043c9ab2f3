// corvanel-crash-report LOG QUERY: started by the desktop program's crash
// handler. Tells the user where the crash log is and, when the setting
// ServerUrl names the maker's server, offers to send it the short report
// (the query, whose position texts are already percent-encoded).

#include <QApplication>
#include <QMessageBox>
#include <fstream>
#include <string>

#include "app/settings.h"
#include "online/http_connection.h"

namespace {

constexpr THttpTimeouts REPORT_TIMEOUTS{.m_nConnectMs = 3000, .m_nTotalMs = 5000};

// "1234 Access Violation" from the log's "Exception Code: 0x000004D2 (...)" line.
std::string ExceptionOfLog(const std::string& log) {
  std::ifstream file(log);
  std::string line;
  while (std::getline(file, line)) {
    if (!line.starts_with("Exception Code: 0x")) continue;
    const unsigned long code = std::stoul(line.substr(18, 8), nullptr, 16);
    const size_t open = line.find('('), close = line.rfind(')');
    const std::string name = open == std::string::npos ? "" : line.substr(open + 1, close - open - 1);
    return std::to_string(code) + " " + name;
  }
  return "?";
}

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  if (argc < 3) return 2;
  const std::string log = argv[1], query = argv[2];
  LoadOptions();
  const std::string server = g_sServerUrl;
  std::string text = "Unhandled exception caught: " + ExceptionOfLog(log) + "\n\nDetails written to " + log +
                     "\n\nProgram will now be terminated.";
  if (!server.empty()) text += "\n\nSelect 'Yes' to send crash report to " + server;
  QMessageBox box(QMessageBox::Warning, "Unhandled exception", QString::fromStdString(text),
                  server.empty() ? QMessageBox::Ok : QMessageBox::Yes | QMessageBox::No);
  box.setTextFormat(Qt::PlainText);
  if (box.exec() == QMessageBox::Yes) {
    HTTPConnect connection(server);
    connection.SetTimeouts(REPORT_TIMEOUTS);
    connection.GetHTMLPage("/" + query);
  }
  return 0;
}
