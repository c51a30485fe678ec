#include "QtText.h"

#include "common/Text.h"

namespace rmnra::ui {

QString messageLines(const std::string& cp1252) {
    return toQString(messageLinesWithNewlines(cp1252));
}

} // namespace rmnra::ui
