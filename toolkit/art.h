// The product's icons and pictures, drawn by code at any size.
#pragma once
#include <cstdint>
#include <vector>

#include "toolkit/graphics.h"

namespace tk {

enum class TArt {
    // Scan window actions, in the order of their icon indexes 0 to 6.
    InitLibs,
    Scan,
    Detect,
    Face,
    Signature,
    Cancel,
    Exit,
    // Configuration dialog: tool bar, pages, colour modes, scanner button.
    Save,
    Reload,
    Calibrate,
    ScannerInfo,
    Folder,
    Card,
    ScannerButton,
    ColorGrey,
    ColorBlackWhite,
    Color256,
    ColorTrue,
    // Pictures: the header emblem (48 by 48), the company logo (132 by 38)
    // and the about artwork (397 by 303, pure black outside its rounded
    // shape and nowhere else).
    Emblem,
    Logo,
    AboutArtwork,
};

// The picture of a piece of art at its own size: icons 32 by 32, the
// pictures as listed above.
void DrawArt(TArt art, TPicture& picture);
// The same at any size (icons are square).
void DrawArt(TArt art, TPicture& picture, int width, int height);
// Its pixels: premultiplied BGRA, top row first.
std::vector<std::uint32_t> ArtPixels(TArt art, int width, int height);

}  // namespace tk
