// A shared object that is no FFGL plugin: it exports a function, but not plugMain.
extern "C" __attribute__((visibility("default"))) int notAPlugin() { return 1; }
