#pragma once
// Conversions between our picture container and Qt's, for drawing and for
// pictures that arrive in formats other than BMP.

#include <QImage>

#include "DIB.h"

namespace imagelib {

// An RGB32 or indexed QImage with the DIB's colours, top row first; null for an empty DIB.
QImage ToQImage(const TDIB& dib);
// A 32-bit DIB (8-8-8 masks) of any QImage.
TDIB FromQImage(const QImage& image);

}  // namespace imagelib
