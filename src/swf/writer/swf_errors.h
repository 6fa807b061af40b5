#pragma once
// Errors of the SWF writer. Writing a file fails with TFileError (errors.h);
// these are the writer's own.

#include <stdexcept>

namespace vidlomar {

class TSwfError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// A record the writer does not produce (gradient fills).
class TSwfUnsupportedError : public TSwfError {
  public:
    using TSwfError::TSwfError;
};

// An argument outside what the operation knows (an unknown pointer kind).
class TSwfArgumentError : public TSwfError {
  public:
    using TSwfError::TSwfError;
};

// A stage wider or taller than 32727 twips (1636 pixels): the header's fixed
// 16-bit RECT fields, read as signed numbers, cannot hold it, so players
// would see a different stage. Such a movie is never written.
class TSwfLimitError : public TSwfError {
  public:
    using TSwfError::TSwfError;
};

}  // namespace vidlomar
