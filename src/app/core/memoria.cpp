/*
 * Applies the glibc allocator tuning and trimming; on other C libraries both functions do nothing.
 */
#include "app/core/memoria.h"

#include <cstdlib>  // defines __GLIBC__ on glibc

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace quelvar {

void PrepararAlocador() {
#if defined(__GLIBC__)
  mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
  mallopt(M_TRIM_THRESHOLD, 8 * 1024 * 1024);
#endif
}

void DevolverMemoriaLivre() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

}  // namespace quelvar
