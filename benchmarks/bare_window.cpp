#include "benchmarks/bare_window.h"

#include "benchmarks/bench_support.h"
#include "toolkit/picture_formats.h"

namespace {

constexpr wchar_t kTopLevelClass[] = L"QuorvinBareWindow";

// Classes every process has; any other (the library's own) becomes STATIC.
bool IsSystemClass(const std::wstring& name) {
    static const wchar_t* const kSystem[] = {
        L"Button", L"ComboBox", L"Edit", L"ListBox", L"Static", L"ScrollBar",
        L"msctls_progress32", L"msctls_statusbar32", L"msctls_trackbar32", L"msctls_updown32",
        L"ToolbarWindow32", L"SysTabControl32", L"tooltips_class32", L"ComboLBox",
    };
    for (const wchar_t* system : kSystem)
        if (lstrcmpiW(system, name.c_str()) == 0) return true;
    return false;
}

void RegisterTopLevelClass() {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = kTopLevelClass;
    RegisterClassExW(&windowClass);
}

void DrawPicture(HWND box, const tk::TPixels& pixels) {
    RECT client;
    GetClientRect(box, &client);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = pixels.Width;
    info.bmiHeader.biHeight = -pixels.Height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    HDC dc = GetDC(box);
    SetStretchBltMode(dc, HALFTONE);
    StretchDIBits(dc, 0, 0, client.right, client.bottom, 0, 0, pixels.Width, pixels.Height,
                  pixels.Bgra.data(), &info, DIB_RGB_COLORS, SRCCOPY);
    ReleaseDC(box, dc);
}

// The same font for the same description, made once as a window's fonts are.
HFONT FontLike(const LOGFONTW& font) {
    static std::vector<std::pair<LOGFONTW, HFONT>> made;
    if (!font.lfFaceName[0]) return nullptr;
    for (const auto& [description, handle] : made)
        if (memcmp(&description, &font, sizeof font) == 0) return handle;
    made.emplace_back(font, CreateFontIndirectW(&font));
    return made.back().second;
}

// What GetWindowRect and the style do not tell of a drop-down list: the
// height with its list down, the list's scroll bar (a combo box keeps it
// off its own style), its items and the one shown.
void CaptureDropDownList(HWND list, WindowShape& shape) {
    COMBOBOXINFO combo{};
    combo.cbSize = sizeof combo;
    if (!GetComboBoxInfo(list, &combo)) return;
    RECT dropped{};
    SendMessageW(list, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped));
    shape.droppedHeight = dropped.bottom - dropped.top;
    shape.style |= GetWindowLongW(combo.hwndList, GWL_STYLE) & WS_VSCROLL;
    const int count = static_cast<int>(SendMessageW(list, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        std::wstring item(SendMessageW(list, CB_GETLBTEXTLEN, i, 0) + 1, L'\0');
        item.resize(SendMessageW(list, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(item.data())));
        shape.items.push_back(item);
    }
    shape.selected = static_cast<int>(SendMessageW(list, CB_GETCURSEL, 0, 0));
}

void AddItems(HWND list, const WindowShape& shape) {
    for (const std::wstring& item : shape.items)
        SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
    if (shape.selected >= 0) SendMessageW(list, CB_SETCURSEL, shape.selected, 0);
}

}  // namespace

std::vector<WindowShape> CaptureWindowTree(HWND window) {
    std::vector<WindowShape> tree;
    auto add = [&](HWND handle, int parent) {
        WindowShape shape;
        wchar_t text[256];
        GetClassNameW(handle, text, 256);
        shape.className = text;
        GetWindowTextW(handle, text, 256);
        shape.text = text;
        shape.style = static_cast<DWORD>(GetWindowLongW(handle, GWL_STYLE));
        shape.exStyle = static_cast<DWORD>(GetWindowLongW(handle, GWL_EXSTYLE));
        GetWindowRect(handle, &shape.rect);
        if (HFONT font = reinterpret_cast<HFONT>(SendMessageW(handle, WM_GETFONT, 0, 0)))
            GetObjectW(font, sizeof shape.font, &shape.font);
        if (lstrcmpiW(shape.className.c_str(), L"ComboBox") == 0) CaptureDropDownList(handle, shape);
        if (parent >= 0) MapWindowPoints(nullptr, tree[parent].capturedFrom,
                                         reinterpret_cast<POINT*>(&shape.rect), 2);
        shape.parent = parent;
        shape.capturedFrom = handle;
        tree.push_back(shape);
    };
    add(window, -1);
    for (size_t at = 0; at < tree.size(); ++at)
        for (HWND child = GetWindow(tree[at].capturedFrom, GW_CHILD); child;
             child = GetWindow(child, GW_HWNDNEXT))
            add(child, static_cast<int>(at));
    return tree;
}

int IndexOf(const std::vector<WindowShape>& tree, HWND window) {
    for (size_t i = 0; i < tree.size(); ++i)
        if (tree[i].capturedFrom == window) return static_cast<int>(i);
    return -1;
}

BareTimes RunBareWindow(const std::vector<WindowShape>& tree,
                        const std::vector<BarePicture>& pictures) {
    RegisterTopLevelClass();
    BareTimes times;
    std::vector<HWND> made(tree.size());
    double start = NowMs();
    const WindowShape& top = tree.front();
    made[0] = CreateWindowExW(top.exStyle, kTopLevelClass, top.text.c_str(),
                              top.style & ~WS_VISIBLE, top.rect.left, top.rect.top,
                              top.rect.right - top.rect.left, top.rect.bottom - top.rect.top,
                              nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    for (size_t i = 1; i < tree.size(); ++i) {
        const WindowShape& shape = tree[i];
        const bool system = IsSystemClass(shape.className);
        const int height = shape.droppedHeight ? shape.droppedHeight : shape.rect.bottom - shape.rect.top;
        made[i] = CreateWindowExW(shape.exStyle, system ? shape.className.c_str() : L"STATIC",
                                  shape.text.c_str(), shape.style, shape.rect.left, shape.rect.top,
                                  shape.rect.right - shape.rect.left, height, made[shape.parent],
                                  reinterpret_cast<HMENU>(i), GetModuleHandleW(nullptr), nullptr);
        if (HFONT font = FontLike(shape.font))
            SendMessageW(made[i], WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        AddItems(made[i], shape);
    }
    times.create = NowMs() - start;

    start = NowMs();
    ShowWindow(made[0], SW_SHOW);
    RedrawWindow(made[0], nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    PumpMessages();
    times.showAndPaint = NowMs() - start;

    start = NowMs();
    for (const BarePicture& picture : pictures) {
        const std::optional<tk::TPixels> pixels = tk::ReadPictureFile(picture.file);
        if (pixels && picture.box > 0) DrawPicture(made[picture.box], *pixels);
    }
    times.pictures = NowMs() - start;

    start = NowMs();
    DestroyWindow(made[0]);
    PumpMessages();
    times.destroy = NowMs() - start;
    return times;
}
