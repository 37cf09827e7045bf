#pragma once
// The system's window, graphics and sound libraries that SDL loads at start-up keep some memory
// until the process ends and are unloaded by SDL_Quit, so the sanitizer build's leak check would
// report them without even a name. A `ForeignAllocationScope` around those start-up calls keeps
// their allocations out of the report; everything of ours outside the scope is still checked.
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
namespace engine {
using ForeignAllocationScope = __lsan::ScopedDisabler;
}
#else
namespace engine {
struct ForeignAllocationScope {};
}
#endif
