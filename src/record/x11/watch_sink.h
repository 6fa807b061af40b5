#pragma once
// Where the watcher hands its events, in the order they happened.

#include "x11/watch_event.h"

namespace vidlomar {

class TWatchSink {
  public:
    virtual ~TWatchSink() = default;
    // Called on the watcher's own thread, one event at a time. It must return
    // quickly and must not start or stop the watcher.
    virtual void Deliver(const TWatchEvent& event) = 0;
};

}  // namespace vidlomar
