// These tests load the graphics driver, which keeps allocations for the life of the process and
// frees them from code that is unloaded by the time LeakSanitizer looks, so its report cannot tell
// them from ours. Leak reports are off in this binary; AddressSanitizer's other checks (overflows,
// use after free) still run.

extern "C" int __lsan_is_turned_off() {
    return 1;
}
