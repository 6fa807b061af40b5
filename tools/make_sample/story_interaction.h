#pragma once
// What turns the sample into a simulation: the viewer types the customer's
// name into a text entry box and clicks the Save button through a click box,
// each with its success and failure captions, and the movie reports the
// score at its end.

#include <QRect>

#include "sample_project_writer.h"

namespace vidlomar::sample {

// Where the boxes go, on the story's screens.
struct TInteractionPlaces {
    QRect customerField;  // the new invoice's customer field
    QRect saveButton;     // the dialog's Save button
};

// Adds the boxes to the frames of the invoice story (eight frames).
void AddStoryInteraction(TSampleProject& project, const TInteractionPlaces& places);

}  // namespace vidlomar::sample
