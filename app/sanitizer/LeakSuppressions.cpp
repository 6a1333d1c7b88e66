// Compiled into sanitizer builds only: the leak checker asks for this list
// at start-up, so a run needs no suppression file of its own.

extern "C" const char* __lsan_default_suppressions() {
    // SDL opens a D-Bus connection (screensaver, input methods) that the
    // system library keeps until exit.
    return "leak:libdbus-1.so\n";
}
