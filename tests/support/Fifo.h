#pragma once
// A FIFO for tests of code that must never open one. While the guard lives,
// a thread opens it for writing whenever a reader holds it open, and closes
// it at once: a reader stuck in open() or read() then gets an empty file, so
// the test fails instead of hanging. readerOpened() says whether any reader
// ever had it open, which a reader that looks before it opens never does.
#include <QFile>
#include <QString>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lqtest {

class FifoGuard {
public:
  explicit FifoGuard(const QString& path) : path_(QFile::encodeName(path).toStdString()) {
    made_ = ::mkfifo(path_.c_str(), 0644) == 0;
    if (made_)
      watcher_ = std::thread([this] { Watch(); });
  }
  ~FifoGuard() {
    stop_ = true;
    if (watcher_.joinable())
      watcher_.join();
  }
  FifoGuard(const FifoGuard&) = delete;
  FifoGuard& operator=(const FifoGuard&) = delete;

  bool made() const { return made_; }
  bool readerOpened() const { return opened_; }

private:
  void Watch() {
    while (!stop_) {
      // Without a reader a non-blocking open for writing fails (ENXIO).
      const int fd = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
      if (fd >= 0) {
        opened_ = true;
        ::close(fd);
      } else {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
      }
    }
  }

  std::string path_;
  bool made_ = false;
  std::atomic<bool> stop_{false};
  std::atomic<bool> opened_{false};
  std::thread watcher_;
};

} // namespace lqtest
