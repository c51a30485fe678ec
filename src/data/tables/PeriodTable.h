#pragma once

#include "common/Dates.h"

namespace rmnra {

namespace fb {
class Attachment;
}

// The work area's period table PERIODO: one row, the book's first and last day.

// Stores the period in the first row (inserted when the table is empty) and commits.
void storePeriod(fb::Attachment& workArea, const Date& firstDay, const Date& lastDay);

} // namespace rmnra
