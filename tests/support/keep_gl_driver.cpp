// Preloaded into the real-window tests. Mesa's software driver makes a table
// once per process and keeps it only in its own globals; when the last display
// closes, the GL loader unloads the driver and LeakSanitizer reports the table
// as lost. Holding the driver mapped for the whole process keeps it reachable,
// as it stays in a running game.

#include <dlfcn.h>

namespace
{
__attribute__((constructor)) void KeepGlDriverLoaded()
{
    // A driver that is missing is no error: the tests then skip or use another.
    dlopen(KEEP_GL_DRIVER_PATH, RTLD_NOW | RTLD_NODELETE);
}
} // namespace
