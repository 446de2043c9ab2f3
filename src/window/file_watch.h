#pragma once
// The watch of the open problem file over QFileSystemWatcher: the folder and
// the file are watched, and a change only raises the watch's signal flag;
// the window checks the file when no engine thread runs.

#include <QFileSystemWatcher>
#include <atomic>
#include <memory>

#include "problems/files/problem_file.h"

class TQtChangeWatch final : public TChangeWatch {
 public:
  TQtChangeWatch(const std::string& folder, const std::string& file);
  bool IsSignalled() const override { return m_bSignalled; }
  void Rearm() override { m_bSignalled = false; }

 private:
  QFileSystemWatcher m_Watcher;
  std::atomic<bool> m_bSignalled{false};
};

// Installs the watch for every problem file the window opens.
void InstallQtChangeWatch();
