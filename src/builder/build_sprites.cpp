/*
 * Turns a finished clip writer into a movie sprite, closing its tags before reading its body.
 */
#include "build_sprites.h"

#include "writer/swf_lib.h"

namespace vidlomar {

int FinishSprite(TSWFLib& movie, TSWFLib& sprite) {
    sprite.WriteEnd();
    return movie.AddSprite(sprite.Body(), sprite.FrameCount());
}

}  // namespace vidlomar
