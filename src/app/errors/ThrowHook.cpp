// Every throw passes here first, so the error report can show where the error arose and
// not only where it was caught. Kept apart from <cxxabi.h>, which declares the runtime's
// throw function with other parameter types.
//
// The stack is kept with the thrown object, not per thread: the error reported may have been
// rethrown, kept in an exception_ptr, or caught after other errors were thrown and handled
// meanwhile. The runtime calls the object's destroy function when the object is freed, so
// that function is wrapped to drop the record; a later object at the same address never
// finds a stale stack.
#include "ThrowHook.h"

#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <execinfo.h>
#include <mutex>

namespace rmnra {
namespace {

using Destroy = void (*)(void*);

struct ThrowRecord {
    const void* thrown = nullptr; // null: the record is free
    Destroy destroy = nullptr;    // the object's own destroy function
    int frameCount = 0;
    void* frames[kMaxThrowFrames];
};

// Errors alive at the same time are few; a throw that finds no free record has no stack.
// Fixed storage: the hook must not allocate, or a failed allocation would throw into it.
constexpr int kRecords = 64;
ThrowRecord records[kRecords];
std::mutex recordsLock;

// Returns whether a free record took the stack.
bool record(const void* thrown, Destroy destroy, void* const* frames, int frameCount) {
    std::lock_guard lock(recordsLock);
    for (ThrowRecord& r : records)
        if (!r.thrown) {
            r.thrown = thrown;
            r.destroy = destroy;
            r.frameCount = frameCount;
            std::memcpy(r.frames, frames, sizeof(void*) * frameCount);
            return true;
        }
    return false;
}

void destroyRecorded(void* thrown) {
    Destroy destroy = nullptr;
    {
        std::lock_guard lock(recordsLock);
        for (ThrowRecord& r : records)
            if (r.thrown == thrown) {
                destroy = r.destroy;
                r.thrown = nullptr;
                break;
            }
    }
    if (destroy)
        destroy(thrown);
}

} // namespace

// Defined here, next to the hook that fills the records: the report's use of it is what makes
// the linker take this object out of the library. A sanitizer runtime, linked first, defines
// __cxa_throw itself, so the hook alone would not be taken and traces would come out empty.
int recordedThrowFrames(const void* thrown, void** frames) {
    if (!thrown)
        return 0;
    std::lock_guard lock(recordsLock);
    for (const ThrowRecord& r : records)
        if (r.thrown == thrown) {
            std::memcpy(frames, r.frames, sizeof(void*) * r.frameCount);
            return r.frameCount;
        }
    return 0;
}

} // namespace rmnra

extern "C" void __cxa_throw(void* thrown, void* type, void (*destroy)(void*)) {
    using Throw = void (*)(void*, void*, void (*)(void*));
    static const Throw realThrow = reinterpret_cast<Throw>(dlsym(RTLD_NEXT, "__cxa_throw"));
    void* frames[rmnra::kMaxThrowFrames];
    const int count = backtrace(frames, rmnra::kMaxThrowFrames);
    if (rmnra::record(thrown, destroy, frames, count))
        destroy = &rmnra::destroyRecorded;
    realThrow(thrown, type, destroy);
    std::abort(); // never reached: the real throw does not return
}
