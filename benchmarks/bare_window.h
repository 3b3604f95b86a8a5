// A bare Win32 counterpart of the scan window's work for one document, in
// the same process and on the same thread as the library's: a top-level
// window with the same child windows (class, style, place, text and font,
// and for a drop-down list its dropped height and items; a class of the
// library's own becomes a plain STATIC) created, shown, painted and
// destroyed, and the same pictures decoded with the same codec and drawn
// scaled into their boxes. What it takes is what the machine and
// Wine charge for that work, whoever does it.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

// One window of a window's tree, its parent as an index into the list
// (-1 for the top-level window itself).
struct WindowShape {
    std::wstring className, text;
    DWORD style = 0, exStyle = 0;
    RECT rect{};  // client coordinates of the parent
    LOGFONTW font{};  // the font the window was given; no face name if none
    int droppedHeight = 0;  // a drop-down list's height with its list down
    std::vector<std::wstring> items;  // a drop-down list's items
    int selected = -1;                // and the one it shows
    int parent = -1;
    HWND capturedFrom = nullptr;
};

// A picture file and the index in the tree of the box it is drawn into.
struct BarePicture {
    std::wstring file;
    int box = -1;
};

// The top-level window first, then every descendant, parents before children.
std::vector<WindowShape> CaptureWindowTree(HWND window);

// Milliseconds of wall time of each step of the bare counterpart.
struct BareTimes {
    double create = 0, showAndPaint = 0, pictures = 0, destroy = 0;
    double Total() const { return create + showAndPaint + pictures + destroy; }
};

// The index in the tree of the window captured from `window`; -1 if none.
int IndexOf(const std::vector<WindowShape>& tree, HWND window);

// Runs the bare counterpart on the calling thread.
BareTimes RunBareWindow(const std::vector<WindowShape>& tree,
                        const std::vector<BarePicture>& pictures);
