// The arithmetic that fits a picture box of the scan window to its picture.
#include <gtest/gtest.h>

#include "scan/picture_fit.h"

namespace {

TEST(PictureFit, KeepsTheProportionsWithinTheDesignSizeAndCentresInThePanel) {
    const tk::TBounds document = {1, 1, 279, 151}, face = {1, 1, 87, 88}, signature = {1, 1, 167, 88};
    const struct {
        int width, height;  // the picture
        tk::TBounds box;    // as reset
        int panelWidth, panelHeight;
        tk::TBounds fitted;
    } rows[] = {
        /* 0 */ {1000, 500, document, 281, 153, {2, 8, 279, 139}},
        /* 1 */ {500, 1000, document, 281, 153, {104, 2, 75, 151}},
        /* 2 */ {640, 480, face, 89, 90, {2, 13, 87, 65}},
        /* 3 */ {279, 151, document, 281, 153, {2, 2, 279, 151}},  // the design size itself
        /* 4 */ {100, 100, face, 89, 90, {2, 2, 87, 87}},
        /* 5 */ {50, 400, face, 89, 90, {40, 2, 10, 88}},  // single precision: 10.99999 truncated
        /* 6 */ {2000, 100, signature, 169, 90, {2, 42, 167, 8}},
        /* 7 */ {0, 0, document, 281, 153, {1, 1, 279, 151}},  // nothing loaded
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        const auto& row = rows[i];
        tk::TBounds got = FitPicture(row.width, row.height, row.box, row.panelWidth, row.panelHeight);
        EXPECT_EQ(got.Left, row.fitted.Left) << "row " << i;
        EXPECT_EQ(got.Top, row.fitted.Top) << "row " << i;
        EXPECT_EQ(got.Width, row.fitted.Width) << "row " << i;
        EXPECT_EQ(got.Height, row.fitted.Height) << "row " << i;
    }
}

}  // namespace
