/*
 * Forwards the timeline's calls to free functions, lending the two placing calls the rows and
 * pictures that UseObjects stored as pointers, so both must outlive those calls; before UseObjects
 * they return 0.
 */
#include "movie_interaction.h"

#include "click_box.h"
#include "scoring.h"
#include "text_entry_box.h"

namespace vidlomar {

void TMovieInteraction::UseObjects(TObjectRows& rows, TObjectPictures& pictures) {
    rows_ = &rows;
    pictures_ = &pictures;
    lastEntryFrame_ = 0;
}

int TMovieInteraction::PlaceClickBox(TBuildContext& context, TObjectRow& row) {
    if (!rows_)
        return 0;
    return vidlomar::PlaceClickBox(context, *pictures_, *rows_, row);
}

int TMovieInteraction::PlaceTextEntryBox(TBuildContext& context, TObjectRow& row) {
    if (!rows_)
        return 0;
    // Only a box that was placed counts: on frame 5 the first gets false, and once its id is not 0
    // the next gets true.
    const bool handlerShown = lastEntryFrame_ == context.timing.frame;
    const int id = vidlomar::PlaceTextEntryBox(context, *pictures_, *rows_, row, handlerShown);
    if (id != 0)
        lastEntryFrame_ = context.timing.frame;
    return id;
}

void TMovieInteraction::ClickPauseSequence(TBuildContext& context, TObjectRow& row) {
    vidlomar::ClickPauseSequence(context, row);
}

void TMovieInteraction::EndScoreScript(TBuildContext& context) {
    WriteEndScore(context);
}

}  // namespace vidlomar
