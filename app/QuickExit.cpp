#include "app/QuickExit.h"

#include <cstdio>
#include <cstdlib>

#include "app/Options.h"

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define GUNSIM_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || \
    __has_feature(memory_sanitizer) || __has_feature(leak_sanitizer)
#define GUNSIM_SANITIZED 1
#endif
#endif

namespace app {

bool QuickExitAllowed() {
#ifdef GUNSIM_SANITIZED
    return false;
#else
    return true;
#endif
}

void QuickExit(int code) {
    // Standard output may be a pipe holding the end of a state dump: a success it cannot deliver
    // is not one.
    if (std::fflush(nullptr) != 0 && code == 0) code = OUTPUT_FAILED_EXIT_CODE;
    std::_Exit(code);
}

}  // namespace app
