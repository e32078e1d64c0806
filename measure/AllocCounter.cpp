#include "measure/AllocCounter.h"

#include <LinearMath/btAlignedAllocator.h>

#include <dlfcn.h>
#include <execinfo.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

namespace {

std::atomic<uint64_t> allocations{0};
std::atomic<bool> tracing{false};
thread_local bool inTrace = false;

// One line per allocation while tracing: the call stack as module+offset, for addr2line.
void Trace() {
    if (!tracing.load(std::memory_order_relaxed) || inTrace) return;
    inTrace = true;
    void* frames[24];
    const int n = backtrace(frames, 24);
    char line[4096];
    int used = std::snprintf(line, sizeof line, "alloc");
    for (int i = 2; i < n && used < static_cast<int>(sizeof line) - 64; ++i) {
        Dl_info info{};
        if (dladdr(frames[i], &info) != 0 && info.dli_fname != nullptr) {
            const char* base = info.dli_fname;
            for (const char* p = base; *p != 0; ++p)
                if (*p == '/') base = p + 1;
            used += std::snprintf(line + used, sizeof line - static_cast<size_t>(used), " %s+%#lx",
                                  base,
                                  static_cast<unsigned long>(static_cast<char*>(frames[i]) -
                                                             static_cast<char*>(info.dli_fbase)) -
                                      1);
        }
    }
    used += std::snprintf(line + used, sizeof line - static_cast<size_t>(used), "\n");
    (void)!write(2, line, static_cast<size_t>(used));
    inTrace = false;
}

void Count() {
    allocations.fetch_add(1, std::memory_order_relaxed);
    Trace();
}

void* Allocate(std::size_t size) {
    Count();
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}

void* AllocateAligned(std::size_t size, std::align_val_t align) {
    Count();
    const auto a = static_cast<std::size_t>(align);
    // aligned_alloc wants a size that is a multiple of the alignment.
    if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
    throw std::bad_alloc();
}

}  // namespace

namespace measure {

uint64_t Allocations() {
    return allocations.load(std::memory_order_relaxed);
}

void TraceAllocations(bool on) {
    static const bool asked = [] {
        const char* v = std::getenv("BENCH_ALLOC_TRACE");
        return v != nullptr && *v == '1';
    }();
    tracing.store(on && asked, std::memory_order_relaxed);
}

void CountBulletAllocations() {
    btAlignedAllocSetCustom(
        [](std::size_t size) -> void* {
            Count();
            return std::malloc(size);
        },
        [](void* p) { std::free(p); });
}

}  // namespace measure

void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    Count();
    return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    Count();
    return std::malloc(size == 0 ? 1 : size);
}
void* operator new(std::size_t size, std::align_val_t align) {
    return AllocateAligned(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align) {
    return AllocateAligned(size, align);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
