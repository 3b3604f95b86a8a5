// Image geometry and image files of the simulated libraries: the image
// library saves and converts with them, the recognition library writes
// faces and signatures.
#pragma once
#include <optional>
#include <string>

#include "simulator/sim_state.h"

namespace sim {

struct Rect {
    int x = 0, y = 0, width = 0, height = 0;
};

// The image turned clockwise by `quarterTurns` quarters (taken modulo 4).
Image Turned(const Image& image, int quarterTurns);
// Where a rectangle of a width x height image lies once the image is turned.
Rect TurnedRect(Rect rect, int width, int height, int quarterTurns);
// The part of the image inside the rectangle; empty when they do not meet.
Image Cut(const Image& image, const Rect& rect);

enum class ImageFormat { Bmp, Tif, Jpg, Pcx, Tga, Png, Psd };
// The format a file name's extension names, in any case: BMP, TIF or TIFF,
// JPG or JPEG, PCX, TGA, PNG, PSD.
std::optional<ImageFormat> FormatOfFile(const std::string& path);
// Writes the whole file or, failing, removes what was written.
bool WriteImageFile(const Image& image, const std::string& path, ImageFormat format,
                    int jpegQuality);
// Reads BMP, PNG, JPG, TGA and PSD files; nothing when unreadable.
std::optional<Image> ReadImageFile(const std::string& path);

// The quality of the JPEG files the libraries write, set by SetJpgQuality.
int JpegQuality();

}  // namespace sim
