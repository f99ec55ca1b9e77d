// Fault: an initialiser of the module crashes as the editor loads it, before
// the entry point is ever called.
#include <signal.h>

namespace {

__attribute__((constructor)) void CrashWhileLoading()
{
    raise(SIGSEGV);
}

} // namespace
