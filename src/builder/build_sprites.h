#pragma once
// Movie clips of a build: a clip's timeline is written in a writer of its
// own and defined through the movie's writer.

namespace vidlomar {

class TSWFLib;

// Ends the clip's timeline with the End tag (AddSprite adds none) and defines
// it in `movie`; returns the clip's id.
int FinishSprite(TSWFLib& movie, TSWFLib& sprite);

}  // namespace vidlomar
