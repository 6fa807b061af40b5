#pragma once
// The mouse pointer the movie draws, as a picture for the canvas: the
// outline of pointer kind `kind` (0 the arrow, 1-10 the others) filled white
// with a black line. The hot spot is the picture's (0, 0).

#include <QImage>

namespace vidlomar {

// Kinds outside 0-10 draw the arrow.
QImage PointerPicture(int kind);

}  // namespace vidlomar
