#include "platform/sdl/big_blocks.h"

#if __has_include(<malloc.h>)
#include <malloc.h>
#endif

namespace pw::sdl {

void returnBigBlocksWhenFreed() {
#if defined(__GLIBC__) && defined(M_MMAP_THRESHOLD)
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);  // glibc's own starting value, now kept
#endif
}

void returnFreedPages() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

}  // namespace pw::sdl
