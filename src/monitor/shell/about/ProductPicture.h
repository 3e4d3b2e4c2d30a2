#pragma once

#include <QPixmap>

// The product's picture for the about box, 400 × 180, drawn rather than
// shipped so that it stays sharp on any screen's pixel ratio.
QPixmap ProductPicture(qreal devicePixelRatio);
