#pragma once

#include <exception>
#include <string>

namespace rmnra {

// The call stack at the moment `error` was thrown (every throw records it with the thrown
// object, so a rethrow or an exception_ptr keeps it), as lines "  #n function (module)";
// empty when nothing was recorded (e.g. an error made with std::make_exception_ptr).
std::string throwTraceOf(const std::exception_ptr& error);

// The call stack of the caller, in the same form.
std::string currentStackTrace();

} // namespace rmnra
