#pragma once

// Internal to the wrapper: the one place that includes the client library's interfaces.
#include "Client.h"
#include "Error.h"

#include <firebird/Interface.h>

namespace rmnra::fb {

// A status vector owned for one call sequence: dispose()d at the end, checked after each
// call, turned into fb::Error on failure.
class Status {
public:
    explicit Status(const Client& client);
    ~Status();
    Status(const Status&) = delete;
    Status& operator=(const Status&) = delete;

    Firebird::CheckStatusWrapper* get() { return &wrapper_; }
    bool failed() const;
    // Throws fb::Error carrying the status when the last call failed; clears it otherwise.
    void check();
    Error error() const;

private:
    const Client& client_;
    Firebird::IStatus* status_;
    Firebird::CheckStatusWrapper wrapper_;
};

// Ends an interface with the call that releases it when it succeeds (detach, close, free,
// rollback); after a failed one it is released here. The handle is null afterwards either
// way. Only when `failure` is given is a failure's status kept there; returns whether the
// call succeeded.
template <typename Interface, typename End>
bool endHandle(const Client& client, Interface*& raw, End&& end, Error* failure = nullptr) {
    if (!raw)
        return true;
    Status st(client);
    end(raw, st.get());
    const bool ok = !st.failed();
    if (!ok) {
        if (failure)
            *failure = st.error();
        raw->release();
    }
    raw = nullptr;
    return ok;
}

// endHandle for the calls whose failure is the caller's error: thrown once the handle is
// gone.
template <typename Interface, typename End>
void endHandleOrThrow(const Client& client, Interface*& raw, End&& end) {
    Error failure("");
    if (!endHandle(client, raw, end, &failure))
        throw failure;
}

// An XPB builder (DPB, TPB) that is dispose()d at the end.
class XpbBuilder {
public:
    XpbBuilder(const Client& client, unsigned kind, const unsigned char* buf = nullptr,
               unsigned len = 0);
    ~XpbBuilder();
    XpbBuilder(const XpbBuilder&) = delete;
    XpbBuilder& operator=(const XpbBuilder&) = delete;

    void tag(unsigned char t);
    void integer(unsigned char t, int value);
    void string(unsigned char t, const std::string& value);
    const unsigned char* buffer();
    unsigned length();

private:
    Status status_;
    Firebird::IXpbBuilder* builder_;
};

} // namespace rmnra::fb
