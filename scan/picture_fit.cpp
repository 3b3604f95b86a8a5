#include "scan/picture_fit.h"

tk::TBounds FitPicture(int pictureWidth, int pictureHeight, const tk::TBounds& box, int panelWidth,
                       int panelHeight) {
    if (pictureWidth <= 0 || box.Width <= 0 || box.Height <= 0) return box;
    // The ratios are single-precision values, stored as such (volatile keeps
    // the x87 unit from holding them in extended precision).
    volatile float ratio = float(pictureWidth) / float(box.Width);
    int width = box.Width;
    int height = int(pictureHeight / ratio);
    if (height > box.Height) {
        volatile float ratio2 = float(height) / float(box.Height);
        height = box.Height;
        width = int(width / ratio2);
    }
    return {(panelWidth - width) / 2 + box.Left, (panelHeight - height) / 2 + box.Top, width, height};
}
