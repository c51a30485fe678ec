#pragma once

#include "data/fb/Value.h"

#include <string>
#include <utility>
#include <vector>

namespace rmnra {

// A statement's text with its parameters, each value appended together with its "?": a value
// then always stands where it is used, however the pieces are put together.
class SqlText {
public:
    SqlText() = default;
    SqlText(std::string text) : text_(std::move(text)) {}
    SqlText(const char* text) : text_(text) {}

    SqlText& operator+=(const SqlText& piece) {
        text_ += piece.text_;
        params_.insert(params_.end(), piece.params_.begin(), piece.params_.end());
        return *this;
    }
    // Appends "?" and the value it stands for.
    SqlText& value(fb::Value v) {
        text_ += '?';
        params_.push_back(std::move(v));
        return *this;
    }

    const std::string& text() const { return text_; }
    const std::vector<fb::Value>& params() const { return params_; }

private:
    std::string text_;
    std::vector<fb::Value> params_;
};

inline SqlText operator+(SqlText a, const SqlText& b) {
    return a += b;
}

// "?" standing for v.
inline SqlText sqlValue(fb::Value v) {
    return SqlText().value(std::move(v));
}

} // namespace rmnra
