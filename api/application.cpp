#include "api/application.h"

#include <windows.h>

namespace {
std::wstring& TitleStorage() {
    static std::wstring title;
    return title;
}
}  // namespace

const std::wstring& Application::Title() { return TitleStorage(); }

void Application::SetTitle(const std::wstring& title) { TitleStorage() = title; }

int Application::ShowMessage(void* owner, const std::wstring& text, unsigned style) {
    return MessageBoxW(static_cast<HWND>(owner), text.c_str(), Title().c_str(), style);
}
