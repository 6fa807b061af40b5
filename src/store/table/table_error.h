#pragma once
// Misuse of an in-memory table: writing a field while not editing, an unknown
// field name, a bookmark whose row is gone, an operation on a closed table.

#include <stdexcept>
#include <string>

namespace vidlomar {

class TTableError : public std::logic_error {
  public:
    using std::logic_error::logic_error;
};

}  // namespace vidlomar
