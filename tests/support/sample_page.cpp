/*
 * Builds a two-coloured page in memory as packed RGB bytes and writes it as a PNG into the samples
 * folder next to the running program. Writing and removing derive the same path from the name, so
 * a page is removed by the name it was written with.
 */
#include "tests/support/sample_page.h"

#include <windows.h>

#include <vector>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"  // only the PNG writer is used
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace {
std::string SamplesFolder() {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder(path);
    // The + 1 keeps the backslash: C:\t\a.exe gives C:\t\samples.
    return folder.substr(0, folder.find_last_of('\\') + 1) + "samples";
}
}  // namespace

void WriteSamplePage(const std::string& name, int width, int height, Rgb left, Rgb right) {
    std::vector<std::uint8_t> pixels;
    pixels.reserve(static_cast<size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // With an odd width the right half is wider: for 5, columns 0 and 1 are left.
            const Rgb& colour = x < width / 2 ? left : right;
            pixels.insert(pixels.end(), {colour.r, colour.g, colour.b});
        }
    CreateDirectoryA(SamplesFolder().c_str(), nullptr);
    std::string file = SamplesFolder() + "\\" + name + ".png";
    stbi_write_png(file.c_str(), width, height, 3, pixels.data(), width * 3);
}

void RemoveSamplePage(const std::string& name) {
    DeleteFileA((SamplesFolder() + "\\" + name + ".png").c_str());
}
