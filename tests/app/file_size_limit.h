// A file-size limit for a stretch of a test, as `ulimit -f` sets it for a program.
#pragma once

#include <sys/resource.h>

#include <csignal>

namespace quelvar::test {

// Files may grow to `bytes` while it lives, and a write past that fails (EFBIG) as it would on a full
// disk, instead of ending the process.
class FileSizeLimit {
public:
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &old_);
    signal_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = old_;
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, signal_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
  rlimit old_{};
  void (*signal_)(int) = nullptr;
};

}  // namespace quelvar::test
