// A disk without free space under one folder, for the tests that run the probe: preloaded into it, this makes
// every write into a file under $QUELVAR_FULL_DISK fail with ENOSPC, as a full disk does. Only the writes a
// program makes itself pass here; those of the C library's streams do not.
#include <dlfcn.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

bool UnderFullFolder(int fd) {
  const char* folder = std::getenv("QUELVAR_FULL_DISK");
  if (!folder || !*folder || fd <= 2) return false;
  char link[32];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  char path[4096];
  const ssize_t size = ::readlink(link, path, sizeof path - 1);
  const size_t length = std::strlen(folder);
  return size > 0 && static_cast<size_t>(size) > length && std::strncmp(path, folder, length) == 0 &&
         path[length] == '/';
}

}  // namespace

extern "C" ssize_t write(int fd, const void* data, size_t size) {
  using Write = ssize_t (*)(int, const void*, size_t);
  static const Write next = reinterpret_cast<Write>(::dlsym(RTLD_NEXT, "write"));
  if (UnderFullFolder(fd)) {
    errno = ENOSPC;
    return -1;
  }
  return next(fd, data, size);
}
