// Sample documents for the simulated scanner's tray: the image file
// samples\<name>.png beside the test program and the DLLs.
#pragma once
#include <cstdint>
#include <string>

struct Rgb {
    std::uint8_t r, g, b;
};

// Writes a page whose left half has one colour and right half another.
void WriteSamplePage(const std::string& name, int width, int height, Rgb left, Rgb right);
void RemoveSamplePage(const std::string& name);
