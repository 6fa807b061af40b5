#pragma once
// The sample's little story, recorded from a made-up invoicing application
// at 800 x 600: the application opens, the Invoice menu drops down, a new
// invoice is typed into a dialog and saved, the unpaid invoices are listed and
// the new one is opened with a double click. Needs a QGuiApplication (fonts).

#include <optional>
#include <string>

#include "sample_project_writer.h"

namespace vidlomar::sample {

inline constexpr int kStoryWidthPx = 800;
inline constexpr int kStoryHeightPx = 600;

// What the narration of the first frame says.
extern const char* const kStoryNarration;

// The frames of the story; the first carries `narrationWav` when given.
// `withObjects` adds the captions, box, image and rollover of story_objects.h.
TSampleProject InvoiceStory(const std::string& name, const std::optional<std::string>& narrationWav,
                            bool withObjects);

}  // namespace vidlomar::sample
