// Compiled into sanitizer builds only: the leak checker asks for these at
// start-up, so a run needs no suppression file or LSAN_OPTIONS of its own
// (LSAN_OPTIONS set by hand still wins).

extern "C" const char* __lsan_default_suppressions() {
    // SDL opens a D-Bus connection (screensaver, input methods) that the
    // system library keeps until exit.
    return "leak:libdbus-1.so\n";
}

// The known leak above is expected: no report of it at every exit.
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }

// The runtime's __tls_get_addr interceptor (GCC up to 13) takes a dynamic
// TLS block that happens to start 16 bytes into a page for one with a
// pre-2.25 glibc header and reads a bogus range from before it; the leak
// checker's tracer then crashes at exit ("Tracer caught signal 11"). The GL
// driver's dynamic TLS lands there with some heap layouts. Off, the checker
// does not scan dynamic TLS blocks (ASAN_OPTIONS set by hand still wins).
extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }
