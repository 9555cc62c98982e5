// These tests open real windows on SDL's off-screen driver, and the GL
// driver keeps allocations of its own past the leak check (as in the
// command-line tests, which turn it off the same way). Only this test
// program is affected; the sanitizer still checks every access.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }
