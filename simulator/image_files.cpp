// Image geometry and the image file formats of the simulated libraries.
// BMP, PNG, JPG and TGA are written by stb_image_write; TIF (baseline,
// uncompressed RGB), PCX (version 5, three RLE planes) and PSD (flat RGB,
// raw) by the writers below.
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#pragma GCC diagnostic pop
#include <stb_image.h>

#include "simulator/sim_image.h"

namespace sim {
namespace {

using Bytes = std::vector<std::uint8_t>;

// TIF and PCX headers carry this figure whatever resolution the image was made at, since the
// writers are handed pixels only.
constexpr int kDotsPerInch = 300;

// Rows run top to bottom with three bytes a pixel and no padding. The cast keeps the index out of
// int arithmetic; x and y must lie inside the image, as nothing checks them here.
const std::uint8_t* Pixel(const Image& image, int x, int y) {
    return &image.rgb[(static_cast<size_t>(y) * image.width + x) * 3];
}

// One clockwise quarter turn.
Image TurnedOnce(const Image& image) {
    Image turned{image.height, image.width, std::vector<std::uint8_t>(image.rgb.size())};
    // Pixel (x, y) moves to row x, column height - 1 - y. In an image 4 wide and 2 high, the top
    // left pixel (0, 0) lands in column 1 of row 0, the top right corner of the 2 by 4 result.
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            std::copy_n(Pixel(image, x, y), 3,
                        &turned.rgb[(static_cast<size_t>(x) * turned.width + (image.height - 1 - y)) * 3]);
    return turned;
}

// Reversing the order of all pixels is the same as a half turn. Whole triples are swapped, so red,
// green and blue keep their order; with an odd count the middle pixel stays where it is.
Image TurnedHalf(const Image& image) {
    Image turned = image;
    const size_t pixels = turned.rgb.size() / 3;
    for (size_t i = 0, j = pixels - 1; i < j; ++i, --j)
        std::swap_ranges(&turned.rgb[i * 3], &turned.rgb[i * 3 + 3], &turned.rgb[j * 3]);
    return turned;
}

// Low byte first, as TIF and PCX are written here; bits above the sixteenth are dropped.
void Put16(Bytes& out, unsigned value) {
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}
void Put32(Bytes& out, std::uint32_t value) {
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}
// High byte first, the order PSD requires.
void Put16Big(Bytes& out, unsigned value) {
    out.push_back(static_cast<std::uint8_t>(value >> 8));
    out.push_back(static_cast<std::uint8_t>(value));
}
void Put32Big(Bytes& out, std::uint32_t value) {
    Put16Big(out, value >> 16);
    Put16Big(out, value & 0xFFFF);
}

// Callback for the stb writers, which may deliver a file in several pieces; context is the Bytes
// that Encode passes, so each piece goes on the end.
void Append(void* context, void* data, int size) {
    auto bytes = static_cast<const std::uint8_t*>(data);
    static_cast<Bytes*>(context)->insert(static_cast<Bytes*>(context)->end(), bytes, bytes + size);
}

Bytes Tif(const Image& image) {
    enum : unsigned { kShort = 3, kLong = 4, kRational = 5 };
    struct Entry {
        unsigned tag, type;
        std::uint32_t count, value;
    };
    const std::uint32_t dataSize = static_cast<std::uint32_t>(image.rgb.size());
    // Must equal the number of rows in the table, because the directory size and every offset
    // after it are computed from it.
    const unsigned entries = 13;
    const std::uint32_t ifdSize = 2 + entries * 12 + 4;
    // The layout is fixed before anything is written: 8 header bytes and a directory of 2 + 13 *
    // 12 + 4 = 162 put the sample sizes at 170, the resolutions at 176 and 184 and the pixels at
    // 192.
    const std::uint32_t bitsOffset = 8 + ifdSize, xResOffset = bitsOffset + 6,
                        yResOffset = xResOffset + 8, dataOffset = yResOffset + 8;
    // TIFF wants the entries in ascending tag order. A value longer than four bytes, such as three
    // shorts or a rational, is replaced by its offset in the file.
    const Entry table[entries] = {
        {256, kLong, 1, static_cast<std::uint32_t>(image.width)},
        {257, kLong, 1, static_cast<std::uint32_t>(image.height)},
        {258, kShort, 3, bitsOffset},   // 8 bits a sample
        {259, kShort, 1, 1},            // no compression
        {262, kShort, 1, 2},            // RGB
        {273, kLong, 1, dataOffset},    // one strip
        {277, kShort, 1, 3},            // samples a pixel
        {278, kLong, 1, static_cast<std::uint32_t>(image.height)},
        {279, kLong, 1, dataSize},
        {282, kRational, 1, xResOffset},
        {283, kRational, 1, yResOffset},
        {284, kShort, 1, 1},            // interleaved
        {296, kShort, 1, 2},            // inches
    };
    Bytes out{'I', 'I'};
    Put16(out, 42);
    Put32(out, 8);
    Put16(out, entries);
    for (const Entry& entry : table) {
        Put16(out, entry.tag);
        Put16(out, entry.type);
        Put32(out, entry.count);
        // A lone short fills the first two bytes of the four-byte value field; the three sample
        // sizes have count 3 and so take the other branch, which writes their offset.
        if (entry.type == kShort && entry.count == 1) {
            Put16(out, entry.value);
            Put16(out, 0);
        } else {
            Put32(out, entry.value);
        }
    }
    Put32(out, 0);  // no further image
    // From here the order and sizes must match the offsets above: 6 bytes of sample sizes, two
    // 8-byte rationals (300 / 1), then the pixels.
    for (int i = 0; i < 3; ++i) Put16(out, 8);
    for (int i = 0; i < 2; ++i) {
        Put32(out, kDotsPerInch);
        Put32(out, 1);
    }
    out.insert(out.end(), image.rgb.begin(), image.rgb.end());
    return out;
}

// One plane's line, run-length encoded: a count byte 0xC0 | n (n up to 63)
// before a repeated byte; a single byte below 0xC0 stands for itself.
void PcxLine(Bytes& out, const std::uint8_t* line, int length) {
    for (int i = 0; i < length;) {
        int run = 1;
        while (i + run < length && run < 63 && line[i + run] == line[i]) ++run;
        // A single byte of 0xC0 or more would be read as a count, so it gets a count of 1: 5 5 5
        // C1 becomes C3 05 C1 C1. A hundred equal bytes are split into runs of 63 and 37.
        if (run > 1 || line[i] >= 0xC0) out.push_back(static_cast<std::uint8_t>(0xC0 | run));
        out.push_back(line[i]);
        i += run;
    }
}

Bytes Pcx(const Image& image) {
    // PCX lines have an even length: a width of 5 gives 6 bytes.
    const int bytesPerLine = (image.width + 1) & ~1;
    Bytes out{0x0A, 5, 1, 8};  // maker, version 5, RLE, 8 bits a plane
    Put16(out, 0);
    Put16(out, 0);
    // The window's corners are inclusive, hence the last column and row rather than the size.
    Put16(out, image.width - 1);
    Put16(out, image.height - 1);
    Put16(out, kDotsPerInch);
    Put16(out, kDotsPerInch);
    out.resize(out.size() + 48);  // no 16-colour palette
    out.push_back(0);
    out.push_back(3);             // planes: red, green, blue
    Put16(out, bytesPerLine);
    Put16(out, 1);                // colour
    // Zero-fills the rest of the fixed 128-byte header; the line data must start right behind it.
    out.resize(128);
    // Starts zeroed, and the loop below writes only width bytes, so the padding byte of an odd
    // width stays 0.
    Bytes line(bytesPerLine);
    for (int y = 0; y < image.height; ++y) {
        for (int plane = 0; plane < 3; ++plane) {
            for (int x = 0; x < image.width; ++x) line[x] = Pixel(image, x, y)[plane];
            PcxLine(out, line.data(), bytesPerLine);
        }
    }
    return out;
}

Bytes Psd(const Image& image) {
    Bytes out{'8', 'B', 'P', 'S'};
    Put16Big(out, 1);
    // Six reserved bytes, which must be zero.
    out.resize(out.size() + 6);
    Put16Big(out, 3);  // channels
    Put32Big(out, static_cast<std::uint32_t>(image.height));
    Put32Big(out, static_cast<std::uint32_t>(image.width));
    Put16Big(out, 8);  // bits a channel
    Put16Big(out, 3);  // RGB
    Put32Big(out, 0);  // no colour mode data
    Put32Big(out, 0);  // no image resources
    Put32Big(out, 0);  // no layers
    Put16Big(out, 0);  // raw image data, one plane after the other
    for (int plane = 0; plane < 3; ++plane)
        for (size_t i = plane; i < image.rgb.size(); i += 3) out.push_back(image.rgb[i]);
    return out;
}

// Only JPG uses the quality. An empty result is how a failed encoding shows, and WriteImageFile
// tests for it.
Bytes Encode(const Image& image, ImageFormat format, int jpegQuality) {
    Bytes out;
    const int w = image.width, h = image.height;
    const void* rgb = image.rgb.data();
    switch (format) {
    case ImageFormat::Bmp: stbi_write_bmp_to_func(Append, &out, w, h, 3, rgb); break;
    case ImageFormat::Png: stbi_write_png_to_func(Append, &out, w, h, 3, rgb, w * 3); break;
    case ImageFormat::Jpg: stbi_write_jpg_to_func(Append, &out, w, h, 3, rgb, jpegQuality); break;
    case ImageFormat::Tga: stbi_write_tga_to_func(Append, &out, w, h, 3, rgb); break;
    case ImageFormat::Tif: out = Tif(image); break;
    case ImageFormat::Pcx: out = Pcx(image); break;
    case ImageFormat::Psd: out = Psd(image); break;
    }
    return out;
}

bool WriteWholeFile(const std::string& path, const Bytes& bytes) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    bool complete = ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written,
                                nullptr) &&
                    written == bytes.size();
    // CloseHandle stands first so that the handle is closed even after a failed write. The file
    // was opened without sharing, so it must be closed before it can be deleted.
    complete = CloseHandle(file) && complete;
    if (!complete) DeleteFileA(path.c_str());
    return complete;
}

std::optional<Bytes> ReadWholeFile(const std::string& path) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return std::nullopt;
    LARGE_INTEGER size{};
    std::optional<Bytes> bytes;
    // The limit of 1 GiB keeps the size within the DWORD used here and the int that ReadImageFile
    // passes on. A short read leaves the result unset, whereas an empty file yields an empty
    // vector.
    if (GetFileSizeEx(file, &size) && size.QuadPart < (1 << 30)) {
        Bytes content(static_cast<size_t>(size.QuadPart));
        DWORD read = 0;
        if (::ReadFile(file, content.data(), static_cast<DWORD>(content.size()), &read, nullptr) &&
            read == content.size())
            bytes = std::move(content);
    }
    CloseHandle(file);
    return bytes;
}

}  // namespace

Image Turned(const Image& image, int quarterTurns) {
    // The remainder of a negative number is negative in C++, so 4 is added and the remainder taken
    // again: -1 becomes 3.
    switch (((quarterTurns % 4) + 4) % 4) {
    case 1: return TurnedOnce(image);
    case 2: return TurnedHalf(image);
    case 3: return TurnedHalf(TurnedOnce(image));
    default: return image;
    }
}

// Follows a rectangle through the same turns as Turned; width and height are those of the image
// before turning. In a 100 by 50 image, x 10, y 5, size 20 by 8 becomes x 50 - 5 - 8 = 37, y 10,
// size 8 by 20 after one turn.
Rect TurnedRect(Rect rect, int width, int height, int quarterTurns) {
    for (int turn = ((quarterTurns % 4) + 4) % 4; turn > 0; --turn) {
        rect = Rect{height - rect.y - rect.height, rect.x, rect.height, rect.width};
        // The next turn starts from the already turned image, whose sides have changed places.
        std::swap(width, height);
    }
    return rect;
}

// The rectangle may reach over the edges and is clipped: x -5 with width 20 yields the 15 columns
// from 0. Without any overlap the result is a default Image.
Image Cut(const Image& image, const Rect& rect) {
    const int left = std::max(rect.x, 0), top = std::max(rect.y, 0);
    const int right = std::min(rect.x + rect.width, image.width);
    const int bottom = std::min(rect.y + rect.height, image.height);
    Image part;
    if (left >= right || top >= bottom) return part;
    part.width = right - left;
    part.height = bottom - top;
    part.rgb.reserve(static_cast<size_t>(part.width) * part.height * 3);
    for (int y = top; y < bottom; ++y)
        part.rgb.insert(part.rgb.end(), Pixel(image, left, y), Pixel(image, left, y) + part.width * 3);
    return part;
}

std::optional<ImageFormat> FormatOfFile(const std::string& path) {
    // Searching for separators too keeps a dot in a folder name from counting: in scans.v2\page
    // the last match is the backslash, so there is no format.
    const size_t dot = path.find_last_of(".\\/");
    if (dot == std::string::npos || path[dot] != '.') return std::nullopt;
    std::string extension = path.substr(dot + 1);
    for (char& c : extension) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    if (extension == "BMP") return ImageFormat::Bmp;
    if (extension == "TIF" || extension == "TIFF") return ImageFormat::Tif;
    if (extension == "JPG" || extension == "JPEG") return ImageFormat::Jpg;
    if (extension == "PCX") return ImageFormat::Pcx;
    if (extension == "TGA") return ImageFormat::Tga;
    if (extension == "PNG") return ImageFormat::Png;
    if (extension == "PSD") return ImageFormat::Psd;
    return std::nullopt;
}

bool WriteImageFile(const Image& image, const std::string& path, ImageFormat format,
                    int jpegQuality) {
    if (image.empty()) return false;
    // The whole file is encoded in memory before the target is opened, so an empty image or a
    // failed encoding leaves an existing file untouched.
    Bytes bytes = Encode(image, format, jpegQuality);
    return !bytes.empty() && WriteWholeFile(path, bytes);
}

std::optional<Image> ReadImageFile(const std::string& path) {
    std::optional<Bytes> bytes = ReadWholeFile(path);
    if (!bytes || bytes->empty()) return std::nullopt;
    int width = 0, height = 0, channels = 0;
    // The decoder goes by the content, not the extension. The final 3 forces RGB whatever the file
    // holds; channels merely receives the file's own count.
    stbi_uc* pixels = stbi_load_from_memory(bytes->data(), static_cast<int>(bytes->size()), &width,
                                            &height, &channels, 3);
    if (!pixels) return std::nullopt;
    Image image{width, height,
                std::vector<std::uint8_t>(pixels, pixels + static_cast<size_t>(width) * height * 3)};
    stbi_image_free(pixels);
    return image;
}

}  // namespace sim
