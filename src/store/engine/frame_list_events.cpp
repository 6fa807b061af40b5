// The frame list's events passed on to each listener.
#include "engine/frame_list_events.h"

#include <algorithm>

namespace vidlomar {

void TFrameListNotifier::AddListener(TFrameListEvents* listener) {
    // A null pointer is dropped here, so the loops below need no check. A second add of the same
    // listener is ignored, or it would get each event twice.
    if (listener && std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end())
        listeners_.push_back(listener);
}

void TFrameListNotifier::RemoveListener(TFrameListEvents* listener) {
    // A listener that was not added is simply not found, and nothing changes.
    std::erase(listeners_, listener);
}

void TFrameListNotifier::FrameListChanging() {
    // The loops walk listeners_ itself, so a listener must not add or remove listeners while it
    // handles an event.
    for (TFrameListEvents* listener : listeners_)
        listener->FrameListChanging();
}

void TFrameListNotifier::FrameListChanged() {
    for (TFrameListEvents* listener : listeners_)
        listener->FrameListChanged();
}

void TFrameListNotifier::FrameListReset(int frameCount) {
    for (TFrameListEvents* listener : listeners_)
        listener->FrameListReset(frameCount);
}

void TFrameListNotifier::FrameAppended(int frameNumber) {
    for (TFrameListEvents* listener : listeners_)
        listener->FrameAppended(frameNumber);
}

void TFrameListNotifier::FramesRenumbered() {
    for (TFrameListEvents* listener : listeners_)
        listener->FramesRenumbered();
}

}  // namespace vidlomar
