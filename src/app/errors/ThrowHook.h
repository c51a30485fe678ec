#pragma once

namespace rmnra {

inline constexpr int kMaxThrowFrames = 64;

// Copies the stack recorded when `thrown` (the address of a thrown object that still lives)
// was thrown into frames (room for kMaxThrowFrames); returns the number of frames, 0 when
// none was recorded. A rethrow keeps the object, so it keeps the stack of the first throw.
int recordedThrowFrames(const void* thrown, void** frames);

} // namespace rmnra
