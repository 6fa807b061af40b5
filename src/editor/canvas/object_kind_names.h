#pragma once
// The name of an object kind in menus, lists and box hints.

#include <QString>

namespace vidlomar {

// `type` is the row's Type (TObjectKind); an unknown one is a generic object.
QString ObjectKindName(int type);

}  // namespace vidlomar
