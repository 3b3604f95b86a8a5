// The library's application object: the title that captions every message
// box the library shows.
#pragma once
#include <string>

namespace Application {
const std::wstring& Title();
void SetTitle(const std::wstring& title);
// A modal message box captioned with the title; returns the button chosen.
int ShowMessage(void* owner, const std::wstring& text, unsigned style);
}  // namespace Application
