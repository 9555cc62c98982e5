// Linked into the test programs whose tests draw with the GL driver in the
// process (real windows on SDL's off-screen driver, whole scenes drawn
// off-screen with effects): the driver keeps allocations and worker threads
// of its own past the leak check, which then reports them or fails while it
// stops those threads. The command-line tests turn the check off the same
// way. Only these programs are affected; the sanitizer still checks every
// access.
extern "C" const char* __asan_default_options() { return "detect_leaks=0:intercept_tls_get_addr=0"; }
