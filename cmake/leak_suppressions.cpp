// Linked into every test executable: leaks that belong to system libraries,
// not to the project, are not reported by LeakSanitizer. SDL's video and
// audio start-up loads libdbus, which keeps a buffer for the life of the
// process.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus\n"; }
