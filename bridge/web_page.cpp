#include "bridge/web_page.h"

#include <windows.h>

#include "bridge/resources.h"

std::string_view WebPage() {
    HRSRC resource = FindResourceW(nullptr, MAKEINTRESOURCEW(kWebPageResource), RT_RCDATA);
    HGLOBAL loaded = resource ? LoadResource(nullptr, resource) : nullptr;
    if (!loaded) return {};
    return {static_cast<const char*>(LockResource(loaded)), SizeofResource(nullptr, resource)};
}
