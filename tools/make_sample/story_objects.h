#pragma once
// What the sample's author put on the recorded frames in the editor: a
// welcome in English and in Arabic, a highlight box around the dialog's
// fields, a "saved" stamp and a rollover on the total of the unpaid list.

#include <QRect>

#include "sample_project_writer.h"

namespace vidlomar::sample {

// Where the objects go, on the story's screens.
struct TStoryPlaces {
    QRect dialogFields;  // the new invoice's fields
    QRect status;        // the status bar of the saved invoice's screen
    QRect totalRow;      // the total of the unpaid invoices
};

// Adds the objects to the frames of the invoice story (eight frames).
void AddStoryObjects(TSampleProject& project, const TStoryPlaces& places);

}  // namespace vidlomar::sample
