// The process's memory as the platform sees it.
#pragma once

namespace engine {

// Hands the heap's free pages back to the system. The allocator keeps freed memory for reuse,
// so without this a process stays as large as its largest moment: after replacing a big scene
// by a smaller one it would go on holding the difference. Called when a scene has been
// unloaded (a loading screen, where the few milliseconds it takes are not seen). Does nothing
// where the platform has no such call.
void ReleaseFreeMemory();

}  // namespace engine
