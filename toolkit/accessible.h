// What a screen reader hears for a control whose window text does not say
// what it is (a drop-down list shows its selected item, a browse button
// "...", a picture that works as a button): the control answers the
// reader's request for its object (WM_GETOBJECT) with the system's own
// object, the name replaced and, for a list, the value too, for a picture
// the role. Edit boxes need none of this: the system names them
// after the standard label just before them in the window order.
#pragma once
#include <windows.h>

#include <string>

namespace tk {

// The answer to WM_GETOBJECT: the client area's object named `name`, with
// `value` as its value unless that is empty and `role` (ROLE_SYSTEM_...)
// as its role unless that is 0. 0, the system's own object, for any other
// request or when the object cannot be handed over (a thread without COM).
LRESULT ServeAccessibleObject(HWND window, WPARAM wParam, LPARAM lParam, const std::wstring& name,
                              const std::wstring& value, LONG role = 0);
// A hidden standard label just before `control` in its parent's window
// order: an edit box with no visible label there is named after it.
void CreateHiddenLabel(HWND control, const std::wstring& name);
// Tells screen readers that the name of a window's client area, or of its
// part number `child` (1 first), has changed.
void NotifyNameChange(HWND window, LONG child = CHILDID_SELF);

}  // namespace tk
