// Where a picture box of the scan window goes so that its picture keeps its
// proportions: the box's design width, unless that makes it taller than its
// design height, and centred in the panel around it.
#pragma once
#include "toolkit/control.h"

// `box` is the box as reset: its design size at its place in the panel.
// A picture without width (nothing loaded) leaves the box as it is.
tk::TBounds FitPicture(int pictureWidth, int pictureHeight, const tk::TBounds& box, int panelWidth,
                       int panelHeight);
