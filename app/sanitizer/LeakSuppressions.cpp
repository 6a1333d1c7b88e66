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
