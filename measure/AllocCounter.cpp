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

// Each thread keeps its own count, with a plain load and store: a locked addition on every
// allocation cost the counted frames more than some of what they make. The process's count is
// the sum over the threads', whose records are listed for good (a few bytes a thread).
struct ThreadCount {
    std::atomic<uint64_t> n{0};  // written by its own thread only
    ThreadCount* next = nullptr;
};
std::atomic<ThreadCount*> threadCounts{nullptr};
thread_local ThreadCount* ownCount = nullptr;

ThreadCount* OwnCount() {
    if (ownCount != nullptr) return ownCount;
    // From malloc, not new, which would count it and come back here.
    void* place = std::malloc(sizeof(ThreadCount));
    if (place == nullptr) throw std::bad_alloc();
    auto* c = new (place) ThreadCount();
    c->next = threadCounts.load(std::memory_order_relaxed);
    while (!threadCounts.compare_exchange_weak(c->next, c, std::memory_order_release,
                                               std::memory_order_relaxed)) {
    }
    ownCount = c;
    return c;
}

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
    std::atomic<uint64_t>& n = OwnCount()->n;
    n.store(n.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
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
    uint64_t total = 0;
    for (const ThreadCount* c = threadCounts.load(std::memory_order_acquire); c != nullptr;
         c = c->next)
        total += c->n.load(std::memory_order_relaxed);
    return total;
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
