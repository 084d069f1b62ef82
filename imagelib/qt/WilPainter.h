#pragma once
// Drawing library entries on a QPainter: fitted into a rectangle, or scaled,
// with one colour left transparent.

#include <QImage>
#include <QPainter>
#include <QRect>

#include "mywil.h"

namespace imagelib {

// Copies `bitmap` onto the painter at (x, y), leaving the destination unchanged under
// pixels of exactly `transparent`; the result is composed in one step.
void DrawTransparent(QPainter& painter, int x, int y, QRgb transparent, const QImage& bitmap);

// Entry `index` at the rectangle's top-left corner, squeezed along each axis where it is
// larger than the rectangle and copied 1:1 where it is smaller; black is transparent.
void DrawInRect(TWIL& wil, QPainter& painter, const QRect& rect, int index);

// Entry `index` at (x, y) scaled by `scale` (sizes rounded half to even) inside a focus
// rectangle; black is transparent when `transparent`, pure red otherwise.
void DrawScaled(TWIL& wil, QPainter& painter, int x, int y, int index, double scale,
                bool transparent);

// The dotted rectangle drawn by inverting pixels, from (x, y) to (x + w, y + h) exclusive.
void DrawFocusRect(QPainter& painter, const QRect& rect);

}  // namespace imagelib
