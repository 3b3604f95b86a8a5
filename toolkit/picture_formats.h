// The picture file formats the vendor's image library writes, in the order
// the configuration offers them, each with the reader the pictures use.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tk {

// Premultiplied BGRA pixels, top row first.
struct TPixels {
    int Width = 0;
    int Height = 0;
    std::vector<std::uint32_t> Bgra;
};

struct TPictureFormat {
    // The image format setting's value and the files' extension.
    const wchar_t* Extension;
    std::optional<TPixels> (*Read)(const std::wstring& file);
};

const std::vector<TPictureFormat>& PictureFormats();

// The file decoded by the reader of its extension's format; a file of no
// such format by the reader of BMP, JPG and PNG. Nothing when unreadable.
std::optional<TPixels> ReadPictureFile(const std::wstring& file);

}  // namespace tk
