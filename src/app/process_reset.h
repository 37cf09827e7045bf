#pragma once

namespace dispeller {

/// Puts the process back to the state it had before the game booted: the run state cleared
/// (`ResetRunState`, figures discarded), every scene object, routine, tween, pointer and key
/// gone, the engine clock at 0, every manager singleton destroyed, every hook between the layers
/// empty, the component and weapon registries, the table and resource caches emptied, and the
/// random source at its starting seed. Device settings (data folder, development flag) and the
/// log's listeners are left as they are.
///
/// After it, a test sees the same world whatever ran before it in the process.
void ResetProcessState();

}  // namespace dispeller
