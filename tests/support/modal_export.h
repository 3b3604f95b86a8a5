// Calls an export that shows a modal window (IDConfigurar, IDShowScanForm)
// on this thread, the host's user-interface thread, while `drive` works the
// window from a thread of its own. However the driver ends (an assertion may
// cut it short), every window the library still shows is then closed, as a
// user would close it, until the export returns.
#pragma once
#include <windows.h>

#include <functional>
#include <string>

void DriveModalExport(const std::function<void()>& showModal, const std::wstring& caption,
                      const std::function<void(HWND window)>& drive);
