/*
 * Turns Qt's folder and file notifications into one flag that stays raised until Rearm, and
 * registers a factory that makes such a watch for a given folder and file.
 */
#include "window/file_watch.h"

#include <QFileInfo>

TQtChangeWatch::TQtChangeWatch(const std::string& folder, const std::string& file) {
  const QString folderPath = QString::fromStdString(folder);
  m_Watcher.addPath(folderPath);
  const QString filePath = folderPath + "/" + QString::fromStdString(file);
  // A file that does not exist yet is left out; the folder's signal adds it once it appears.
  if (QFileInfo(filePath).isFile()) m_Watcher.addPath(filePath);
  auto signal = [this, filePath](const QString&) {
    m_bSignalled = true;
    // A file replaced by a rename leaves the watch; take the new one.
    if (!m_Watcher.files().contains(filePath) && QFileInfo(filePath).isFile()) m_Watcher.addPath(filePath);
  };
  QObject::connect(&m_Watcher, &QFileSystemWatcher::directoryChanged, signal);
  QObject::connect(&m_Watcher, &QFileSystemWatcher::fileChanged, signal);
}

void InstallQtChangeWatch() {
  SetChangeWatchFactory([](const std::string& folder, const std::string& file) -> std::unique_ptr<TChangeWatch> {
    return std::make_unique<TQtChangeWatch>(folder, file);
  });
}
