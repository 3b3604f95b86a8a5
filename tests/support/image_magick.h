// ImageMagick, run outside Wine, as an independent reader of the image
// files the simulated libraries write.
#pragma once
#include <string>

// What ImageMagick prints with `-format <format>` for the file (a Windows
// path), turned as its header says, e.g. "%m %wx%h" gives "PCX 1002x648";
// its error message when it cannot read the file; "" when it could not be
// run.
std::string Identify(const std::string& file, const std::string& format);

// ImageMagick's "%[fx:...]" format of one pixel, read as "r,g,b".
std::string PixelFormat(int x, int y);
