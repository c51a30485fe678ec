#include "ThrowTrace.h"

#include "ThrowHook.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>
#include <memory>
#include <typeinfo>

namespace rmnra {

namespace {

constexpr int kMaxFrames = kMaxThrowFrames;

std::string demangle(const char* name) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> out(abi::__cxa_demangle(name, nullptr, nullptr, &status),
                                               std::free);
    return status == 0 && out ? std::string(out.get()) : std::string(name);
}

std::string describeFrames(void* const* frames, int count, int skip) {
    std::string text;
    for (int i = skip; i < count; ++i) {
        // Each frame is a return address: the instruction after the call. After a call that
        // does not return (a throw) that may be the first byte of the next function, so the
        // call instruction itself is looked up.
        void* const call = static_cast<char*>(frames[i]) - 1;
        Dl_info info{};
        std::string line = "  #" + std::to_string(i - skip) + " ";
        const bool known = dladdr(call, &info) != 0;
        if (known && info.dli_sname) {
            line += demangle(info.dli_sname);
        } else {
            // A function without an exported name: its offset in the module, for addr2line.
            char address[48];
            const auto base = reinterpret_cast<uintptr_t>(known ? info.dli_fbase : nullptr);
            std::snprintf(address, sizeof address, "+0x%zx",
                          static_cast<size_t>(reinterpret_cast<uintptr_t>(call) - base));
            line += address;
        }
        if (known && info.dli_fname)
            line += std::string(" (") + info.dli_fname + ")";
        text += line + "\n";
    }
    return text;
}

// The thrown object an exception_ptr refers to. The C++ runtime's exception_ptr holds the
// address of the thrown object and nothing else (for a rethrown error, the first throw's
// object); there is no standard way to ask for it.
const void* thrownObject(const std::exception_ptr& error) {
    static_assert(sizeof(std::exception_ptr) == sizeof(void*));
    const void* object = nullptr;
    std::memcpy(&object, &error, sizeof object);
    return object;
}

} // namespace

std::string throwTraceOf(const std::exception_ptr& error) {
    void* frames[kMaxThrowFrames];
    const int count = recordedThrowFrames(thrownObject(error), frames);
    // Frame 0 is the recorder itself inside the throw.
    return count > 0 ? describeFrames(frames, count, 1) : std::string();
}

std::string currentStackTrace() {
    void* frames[kMaxFrames];
    const int count = backtrace(frames, kMaxFrames);
    return describeFrames(frames, count, 1);
}

} // namespace rmnra
