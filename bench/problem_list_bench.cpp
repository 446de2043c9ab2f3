// Opening the list of problems (Ctrl+G and Ctrl+Shift+G) over a file of
// 50,000 problems: the window on the offscreen platform, the list opened,
// shown and closed again.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/file_utils.h"
#include "app/settings.h"
#include "platform/clock.h"
#include "view/command_table.h"
#include "window/dialogs/prompts.h"
#include "window/loader.h"
#include "window/main_window.h"
#include "window/ui_bridge.h"

namespace {

constexpr int PROBLEMS = 50000;

// Boxes answer at once (nothing asks here, but a box must not wait for a user).
class TAnsweringPrompts final : public TPrompts {
 public:
  TMessageAnswer Show(const std::string&, const std::string& text, TMessageButtons buttons, TPromptIcon) override {
    fprintf(stderr, "box: %s\n", text.c_str());
    return buttons == TMessageButtons::Ok ? TMessageAnswer::Ok : TMessageAnswer::No;
  }
};

struct TOpenWindow {
  TOpenWindow() {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "problem_list_bench";
    static char* argv[] = {name, nullptr};
    m_pApp = std::make_unique<QApplication>(argc, argv);
    SetCurrentPrompts(&m_Prompts);
    m_Folder = std::filesystem::temp_directory_path() / ("corvanel_problem_list_bench_" + std::to_string(getpid()));
    std::filesystem::create_directories(m_Folder);
    std::filesystem::current_path(m_Folder);
    g_wszStartDirectory = m_Folder;
    std::ofstream("options.ini") << "[chess]\nLichessLevels=-1\nWarnAboutSecondInstanceOfProgram=0\n";
    LoadOptions();
    {
      std::ofstream file("big.cp", std::ios::binary);
      file << "UTF-8\n";
      for (int id = 1; id <= PROBLEMS; ++id)
        file << id << " #" << 2 + id % 3 << "\n{\n    Description: Composer " << id
             << ", Tourney of the year " << 1900 + id % 120 << "\n    FEN: 4k3/8/8/8/8/8/8/R" << 1 + id % 3 << "K" << 5 - id % 3
             << "\n}\n";
    }
    m_pWindow = std::make_unique<MainWindow>(m_Bridge);
    m_pWindow->show();
    m_pLoader = std::make_unique<StartupLoader>(*m_pWindow, "big.cp", m_Clock);
    m_pLoader->Start();
    m_Clock.AdvanceMs(1000);
    QElapsedTimer timer;
    timer.start();
    while (!m_pLoader->IsFinished() && timer.elapsed() < 120000)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  std::filesystem::path m_Folder;
  std::unique_ptr<QApplication> m_pApp;
  TAnsweringPrompts m_Prompts;
  UiBridge m_Bridge;
  TManualClock m_Clock;
  std::unique_ptr<MainWindow> m_pWindow;
  std::unique_ptr<StartupLoader> m_pLoader;
};

TOpenWindow& Window() {
  static TOpenWindow window;
  return window;
}

// Arg 0: the numbers alone (Ctrl+G); 1: with the descriptions (Ctrl+Shift+G).
void BM_OpenProblemList(benchmark::State& state) {
  MainWindow& window = *Window().m_pWindow;
  const uint16_t command = state.range(0) ? Cmd::SelectProblemFromList : Cmd::SelectProblemNumber;
  for (auto _ : state) {
    window.OnCommand(command);
    QCoreApplication::processEvents();  // the list is shown and drawn
    benchmark::DoNotOptimize(window.ProblemListBox());
    state.PauseTiming();
    window.CloseProblemListBox();
    QCoreApplication::processEvents();
    state.ResumeTiming();
  }
  state.counters["rows"] = PROBLEMS;
}
BENCHMARK(BM_OpenProblemList)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The same with the last problem of the file shown: the list opens on it.
void BM_OpenProblemListOnTheLastProblem(benchmark::State& state) {
  Window().m_pWindow->OnCommand(Cmd::LastProblem);
  BM_OpenProblemList(state);
}
BENCHMARK(BM_OpenProblemListOnTheLastProblem)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
