/*
 * Answers questions about paths and reads whole files, turning a file system error into false
 * instead of an exception. Only the folder question keeps state between calls: a map that all
 * threads share under one mutex.
 */
#include "app/file_queries.h"

#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <system_error>

namespace fs = std::filesystem;

bool FileExists(const fs::path& path) {
  std::error_code error;
  const fs::file_status status = fs::status(path, error);
  // A failed query yields a status that counts as not existing, so error needs no check.
  return fs::exists(status) && !fs::is_directory(status);
}

bool GetFileAttributesCached(const fs::path& path) {
  static std::mutex mutex;
  static std::map<fs::path, bool> answers;
  {
    std::lock_guard lock(mutex);
    if (auto found = answers.find(path); found != answers.end()) return found->second;
  }
  // The system is asked outside the lock; a thread that answered meanwhile
  // keeps its answer.
  std::error_code error;
  const bool isFolder = fs::is_directory(path, error);
  std::lock_guard lock(mutex);
  return answers.try_emplace(path, isFolder).first->second;
}

bool ReadWholeFile(const fs::path& path, std::string& content) {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
  if (!file) return false;
  std::string bytes;
  char chunk[65536];
  for (size_t count; (count = std::fread(chunk, 1, sizeof chunk, file.get())) != 0;) bytes.append(chunk, count);
  // fread returns 0 at the end of the file and on an error alike; ferror tells them apart before
  // content is touched.
  if (std::ferror(file.get()) || bytes.empty()) return false;
  content = std::move(bytes);
  return true;
}
