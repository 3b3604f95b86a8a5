// The simulated image library: JPEG quality, rotation in place, onto the
// clipboard and into files of every format, conversion; each file read back
// by ImageMagick.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <iterator>
#include <string>

#include "simulator/sim_control.h"
#include "tests/support/environment.h"
#include "tests/support/image_magick.h"
#include "vendor/vendor.h"

namespace {

int Pixel(int x, int y) { return SimWorkingPixel(x, y); }

std::string Rgb(int pixel) {
    return std::to_string(pixel >> 16 & 255) + "," + std::to_string(pixel >> 8 & 255) + "," +
           std::to_string(pixel & 255);
}

class ImageLibrary : public testing::Test {
protected:
    void SetUp() override {
        ResetEnvironment();
        SimSetScanDuration(0);
        folder_ = FreshTempFolder("Imágenes de prueba");
    }
    void TearDown() override {
        RemoveTree(folder_);
        ResetEnvironment();
    }

    void Start() {
        ASSERT_EQ(InitScanLib(""), 1);
        ASSERT_EQ(InitImageLib(""), 1);
    }

    // A scan of the sample, the scan area given in hundredths of an inch.
    void Scan(const char* sample, short height = 216, short width = 334) {
        ASSERT_EQ(SetScannerSize(height, width), 1);
        SimTrayPut(sample);
        ASSERT_EQ(ScanBmpFile(""), 1);
    }

    void Size(int& width, int& height) { SimWorkingImage(&width, &height, nullptr, 0); }

    std::string File(const std::string& name) { return folder_ + "\\" + name; }

    std::string folder_;
};

TEST_F(ImageLibrary, TakesJpegQualitiesFrom10To100) {
    EXPECT_EQ(SetJpgQuality(75), -18) << "before InitImageLib";
    Start();
    struct Row {
        short quality, result;
    } rows[] = {
        /* 0 */ {9, -109}, /* 1 */ {10, 0}, /* 2 */ {100, 0}, /* 3 */ {101, -109}, /* 4 */ {-75, -109},
    };
    for (const Row& row : rows) EXPECT_EQ(SetJpgQuality(row.quality), row.result) << row.quality;

    Scan("es_id_front");
    ASSERT_EQ(SetJpgQuality(10), 0);
    ASSERT_EQ(LoadRotateSave("", 0, 0, File("low.JPG").c_str()), 0);
    EXPECT_EQ(SetJpgQuality(200), -109);
    ASSERT_EQ(LoadRotateSave("", 0, 0, File("still-low.JPG").c_str()), 0);
    ASSERT_EQ(SetJpgQuality(100), 0);
    ASSERT_EQ(LoadRotateSave("", 0, 0, File("high.JPG").c_str()), 0);
    EXPECT_EQ(Identify(File("low.JPG"), "%Q"), "10");
    EXPECT_EQ(Identify(File("still-low.JPG"), "%Q"), "10") << "a refused quality changes nothing";
    EXPECT_EQ(Identify(File("high.JPG"), "%Q"), "100");
}

TEST_F(ImageLibrary, RefusesWhatItCannotDoWithItsOwnCodes) {
    EXPECT_EQ(LoadRotateSave("", 0, 1, ""), -18) << "before InitImageLib";
    EXPECT_EQ(ConvertImgFormat("a.BMP", 0, 0, "b.PNG"), -18) << "before InitImageLib";
    Start();
    EXPECT_EQ(LoadRotateSave("", 0, 0, File("a.BMP").c_str()), -132) << "nothing scanned";
    Scan("es_id_front");
    ASSERT_EQ(LoadRotateSave("", 0, 0, File("scan.BMP").c_str()), 0);
    struct Row {
        std::string source;
        short rotation;
        int clipboard;
        std::string destination;
        short result;
    } rows[] = {
        /* 0 */ {"", 4, 0, File("a.BMP"), -101},
        /* 1 */ {"", -1, 0, File("a.BMP"), -101},
        /* 2 */ {"", 0, 2, File("a.BMP"), -109},
        /* 3 */ {"", 0, 0, File("a.GIF"), -103},
        /* 4 */ {"", 0, 0, File("no extension"), -103},
        /* 5 */ {"", 0, 0, File("missing folder\\a.BMP"), -104},
        /* 6 */ {File("missing.BMP"), 0, 0, File("a.PNG"), -100},
        /* 7 */ {File("scan.BMP"), 2, 0, "", -103},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& row = rows[i];
        EXPECT_EQ(LoadRotateSave(row.source.c_str(), row.rotation, row.clipboard,
                                 row.destination.c_str()),
                  row.result)
            << "row " << i;
    }
    EXPECT_FALSE(FileExists(File("a.BMP")));
    EXPECT_EQ(ConvertImgFormat(File("missing.BMP").c_str(), 0, 0, File("a.PNG").c_str()), -100);
    EXPECT_EQ(ConvertImgFormat(File("scan.BMP").c_str(), 0, 0, File("a.GIF").c_str()), -103);
    EXPECT_EQ(ConvertImgFormat(File("scan.BMP").c_str(), 1, 0, File("a.PNG").c_str()), -109);
    EXPECT_EQ(ConvertImgFormat(File("scan.BMP").c_str(), 0, 0, ""), -103);
}

TEST_F(ImageLibrary, TurnsTheWorkingImageInPlaceClockwise) {
    Start();
    Scan("es_id_front");
    int width = 0, height = 0;
    Size(width, height);
    const int topLeft = Pixel(0, 0), bottomRight = Pixel(width - 1, height - 1);
    const int faceCentre = Pixel(175, 290);
    ASSERT_NE(topLeft, bottomRight);

    ASSERT_EQ(LoadRotateSave("", 2, 0, ""), 0);
    EXPECT_EQ(Pixel(0, 0), bottomRight);
    EXPECT_EQ(Pixel(width - 1, height - 1), topLeft);
    EXPECT_EQ(Pixel(width - 1 - 175, height - 1 - 290), faceCentre);

    ASSERT_EQ(LoadRotateSave("", 1, 0, ""), 0);  // now three quarters from the scan
    int turnedWidth = 0, turnedHeight = 0;
    Size(turnedWidth, turnedHeight);
    EXPECT_EQ(turnedWidth, height);
    EXPECT_EQ(turnedHeight, width);
    EXPECT_EQ(Pixel(290, turnedHeight - 1 - 175), faceCentre);

    ASSERT_EQ(LoadRotateSave("", 1, 0, ""), 0);
    EXPECT_EQ(Pixel(0, 0), topLeft) << "four quarters";
    EXPECT_EQ(Pixel(175, 290), faceCentre);
}

TEST_F(ImageLibrary, PutsTheTurnedImageOnTheClipboardAsABitmap) {
    Start();
    Scan("es_passport", 334, 570);
    int width = 0, height = 0;
    Size(width, height);
    const int bottomRight = Pixel(width - 1, height - 1);
    const int topLeft = Pixel(0, 0);

    ASSERT_EQ(LoadRotateSave("", 2, 1, ""), 0);
    EXPECT_EQ(Pixel(0, 0), topLeft) << "the working image stays as scanned";
    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_BITMAP));
    auto dib = static_cast<const BITMAPINFOHEADER*>(GlobalLock(GetClipboardData(CF_DIB)));
    ASSERT_NE(dib, nullptr);
    EXPECT_EQ(dib->biWidth, width);
    EXPECT_EQ(std::abs(dib->biHeight), height);
    EXPECT_EQ(dib->biBitCount, 24);
    // Rows bottom to top: the first pixel of the last row is the top left.
    const size_t stride = (static_cast<size_t>(width) * 3 + 3) & ~size_t(3);
    auto top = reinterpret_cast<const BYTE*>(dib + 1) + stride * (height - 1);
    EXPECT_EQ(top[2] << 16 | top[1] << 8 | top[0], bottomRight) << "turned by half";
    GlobalUnlock(GetClipboardData(CF_DIB));
    HBITMAP bitmap = static_cast<HBITMAP>(GetClipboardData(CF_BITMAP));
    BITMAP info{};
    ASSERT_TRUE(bitmap && GetObjectW(bitmap, sizeof info, &info));
    EXPECT_EQ(info.bmWidth, width);
    EXPECT_EQ(info.bmHeight, height);
    CloseClipboard();
}

TEST_F(ImageLibrary, WritesEveryFormatItsExtensionNames) {
    Start();
    Scan("es_id_front", 216, 333);  // an odd width: rows of 999 pixels
    int width = 0, height = 0;
    Size(width, height);
    ASSERT_EQ(width % 2, 1);
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    const std::string corner = Rgb(Pixel(width - 1, 0)), face = Rgb(Pixel(175, 290));
    const std::string pixels = PixelFormat(width - 1, 0) + " " + PixelFormat(175, 290);
    struct Row {
        const char* name;
        const char* format;
        bool lossless;
    } rows[] = {
        /* 0 */ {"page.BMP", "BMP3", true},  /* 1 */ {"page.TIF", "TIFF", true},
        /* 2 */ {"page.JPG", "JPEG", false}, /* 3 */ {"page.PCX", "PCX", true},
        /* 4 */ {"page.TGA", "TGA", true},  /* 5 */ {"page.PNG", "PNG", true},
        /* 6 */ {"page.PSD", "PSD", true},  /* 7 */ {"lower.jpg", "JPEG", false},
        /* 8 */ {"lower.pcx", "PCX", true},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& row = rows[i];
        const std::string file = File(row.name);
        ASSERT_EQ(LoadRotateSave("", 0, 0, file.c_str()), 0) << "row " << i;
        EXPECT_EQ(Identify(file, "%m %wx%h"), std::string(row.format) + " " + size) << "row " << i;
        if (row.lossless) {
            EXPECT_EQ(Identify(file, pixels), corner + " " + face) << "row " << i;
        }
    }
}

TEST_F(ImageLibrary, SavesAndConvertsTheTurnedImage) {
    Start();
    Scan("es_id_front");
    int width = 0, height = 0;
    Size(width, height);
    const std::string topLeft = Rgb(Pixel(0, 0));

    ASSERT_EQ(LoadRotateSave("", 1, 0, File("quarter.PCX").c_str()), 0);
    EXPECT_EQ(Identify(File("quarter.PCX"), "%wx%h"), std::to_string(height) + "x" + std::to_string(width));
    EXPECT_EQ(Identify(File("quarter.PCX"), PixelFormat(height - 1, 0)), topLeft);

    ASSERT_EQ(LoadRotateSave("", 0, 0, File("scan.BMP").c_str()), 0);
    ASSERT_EQ(ConvertImgFormat(File("scan.BMP").c_str(), 0, 0, File("scan.TIF").c_str()), 0);
    EXPECT_EQ(Identify(File("scan.TIF"), "%m %wx%h"),
              "TIFF " + std::to_string(width) + "x" + std::to_string(height));
    EXPECT_EQ(Identify(File("scan.TIF"), PixelFormat(0, 0)), topLeft);
    ASSERT_EQ(LoadRotateSave(File("scan.BMP").c_str(), 2, 0, File("half.PSD").c_str()), 0);
    EXPECT_EQ(Identify(File("half.PSD"), PixelFormat(width - 1, height - 1)), topLeft);
}

}  // namespace
