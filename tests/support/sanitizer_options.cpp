// Linked into every test program of the sanitizer build. GCC 12's runtime
// intercepts __tls_get_addr and now and then takes a thread-local block of
// the GL driver (loaded at run time) for an old glibc header; the leak
// check's thread stopper then dies at exit ("Tracer caught signal 11",
// "LeakSanitizer has encountered a fatal error") although the tests passed.
// Without the interceptor the leak check still sees every heap block.
// Weak, so a program that sets options of its own (leak_check_off.cpp)
// keeps them.
extern "C" __attribute__((weak)) const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }
