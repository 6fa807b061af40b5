#pragma once
// The interface text of `key` as a QString, for the widgets and message boxes.

#include <QString>

#include "strings/string_table.h"

namespace vidlomar {

inline QString Text(const char* key) {
    return QString::fromStdString(Str(key));
}

}  // namespace vidlomar
