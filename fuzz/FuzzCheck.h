#pragma once
// A broken property is reported like a crash, so libFuzzer keeps the input that broke it.

#include <cstdio>
#include <cstdlib>
#include <string>

namespace fuzzcheck {

[[noreturn]] inline void Broken(const char* what, const std::string& detail) {
    std::fprintf(stderr, "property broken: %s\n  %s\n", what, detail.c_str());
    std::abort();
}

inline void Check(bool ok, const char* what, const std::string& detail = {}) {
    if (!ok) Broken(what, detail);
}

}  // namespace fuzzcheck
