// The renderer's tests run real GL windows, whose drivers keep threads of their own running
// to the end of the process; under the address sanitizer, the leak check at exit has to stop
// them all, and its tracer crashes doing so (LeakSanitizer "Tracer caught signal 11"), failing
// a test that has passed. Leaks are still checked in every other test executable; this one
// turns only the exit-time leak check off.
extern "C" int __lsan_is_turned_off() {
    return 1;
}
