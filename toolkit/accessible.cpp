/*
 * Wraps the system's accessible object for a window's client area so that a screen reader gets a
 * chosen name, value and role, and the system's answers for the rest. A WM_GETOBJECT request
 * creates the system's object, hands it to a wrapper that owns it, and turns the wrapper into the
 * message result; from then on reference counts alone keep the pair alive. Two helpers stand apart
 * from that path: one puts a hidden label before a control, the other announces a changed name.
 */
#include "toolkit/accessible.h"

#include <oleacc.h>

#include <new>
#include <utility>

#include "toolkit/module.h"

namespace tk {

namespace {

// The system's object for a client area with another name, value and role;
// every other question goes to the system's object.
class TNamedAccessible final : public IAccessible {
public:
    // Takes over the caller's reference to standard without adding one; the destructor gives it
    // back.
    TNamedAccessible(IAccessible* standard, std::wstring name, std::wstring value, LONG role)
        : standard_(standard), name_(std::move(name)), value_(std::move(value)), role_(role) {}

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        if (!object) return E_POINTER;
        // One pointer serves all three interfaces, as each derives from the one before. Others,
        // such as IEnumVARIANT, are refused rather than passed to the system's object, whose
        // pointer would lead callers past this wrapper.
        if (iid == IID_IUnknown || iid == IID_IDispatch || iid == IID_IAccessible) {
            *object = static_cast<IAccessible*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return InterlockedIncrement(&references_); }
    ULONG STDMETHODCALLTYPE Release() override {
        ULONG left = InterlockedDecrement(&references_);
        if (left == 0) delete this;
        return left;
    }

    // IDispatch
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
        return standard_->GetTypeInfoCount(count);
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override {
        return standard_->GetTypeInfo(index, locale, info);
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale,
                                            DISPID* ids) override {
        return standard_->GetIDsOfNames(iid, names, count, locale, ids);
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID iid, LCID locale, WORD flags,
                                     DISPPARAMS* parameters, VARIANT* result, EXCEPINFO* exception,
                                     UINT* wrong) override {
        return standard_->Invoke(id, iid, locale, flags, parameters, result, exception, wrong);
    }

    // IAccessible: the name, value and role of the whole control are ours.
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
        // An empty name is still answered, as an empty string with S_OK, while an empty value
        // falls through to the system's object.
        if (!IsSelf(child)) return standard_->get_accName(child, name);
        return Answer(name_, name);
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
        if (!IsSelf(child) || value_.empty()) return standard_->get_accValue(child, value);
        return Answer(value_, value);
    }
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
        return standard_->get_accParent(parent);
    }
    HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* count) override {
        return standard_->get_accChildCount(count);
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** object) override {
        return standard_->get_accChild(child, object);
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override {
        return standard_->get_accDescription(child, description);
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
        if (!IsSelf(child) || !role_) return standard_->get_accRole(child, role);
        if (!role) return E_POINTER;
        role->vt = VT_I4;
        role->lVal = role_;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
        return standard_->get_accState(child, state);
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override {
        return standard_->get_accHelp(child, help);
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, LONG* topic) override {
        return standard_->get_accHelpTopic(file, child, topic);
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override {
        return standard_->get_accKeyboardShortcut(child, shortcut);
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* child) override {
        return standard_->get_accFocus(child);
    }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* children) override {
        return standard_->get_accSelection(children);
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
        return standard_->get_accDefaultAction(child, action);
    }
    HRESULT STDMETHODCALLTYPE accSelect(LONG flags, VARIANT child) override {
        return standard_->accSelect(flags, child);
    }
    HRESULT STDMETHODCALLTYPE accLocation(LONG* left, LONG* top, LONG* width, LONG* height,
                                          VARIANT child) override {
        return standard_->accLocation(left, top, width, height, child);
    }
    HRESULT STDMETHODCALLTYPE accNavigate(LONG direction, VARIANT start, VARIANT* end) override {
        return standard_->accNavigate(direction, start, end);
    }
    HRESULT STDMETHODCALLTYPE accHitTest(LONG left, LONG top, VARIANT* child) override {
        return standard_->accHitTest(left, top, child);
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
        return standard_->accDoDefaultAction(child);
    }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override {
        return standard_->put_accName(child, name);
    }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override {
        return standard_->put_accValue(child, value);
    }

private:
    ~TNamedAccessible() { standard_->Release(); }

    static bool IsSelf(const VARIANT& child) {
        // The type is tested first, since lVal has a meaning only for VT_I4. VT_I4 with 0 is the
        // control itself; VT_I4 with 2 is its second part and goes to the system's object.
        return child.vt == VT_I4 && child.lVal == CHILDID_SELF;
    }
    static HRESULT Answer(const std::wstring& text, BSTR* out) {
        // The caller frees the string with SysFreeString. An empty text still gives a non-null
        // string, so null from the allocation means that memory ran out.
        if (!out) return E_POINTER;
        *out = SysAllocStringLen(text.data(), UINT(text.size()));
        return *out ? S_OK : E_OUTOFMEMORY;
    }

    IAccessible* standard_;
    std::wstring name_, value_;
    LONG role_;
    LONG references_ = 1;
};

}  // namespace

LRESULT ServeAccessibleObject(HWND window, WPARAM wParam, LPARAM lParam, const std::wstring& name,
                              const std::wstring& value, LONG role) {
    // Only the low 32 bits count: OBJID_CLIENT is -4, which may arrive in a 64-bit lParam as
    // 0xFFFFFFFC without its sign.
    if (LONG(lParam) != OBJID_CLIENT) return 0;
    IAccessible* standard = nullptr;
    if (FAILED(CreateStdAccessibleObject(window, OBJID_CLIENT, IID_IAccessible,
                                         reinterpret_cast<void**>(&standard))))
        return 0;
    auto* named = new (std::nothrow) TNamedAccessible(standard, name, value, role);
    if (!named) {
        standard->Release();
        return 0;
    }
    // The wrapper starts with a count of 1, held by this function, and LresultFromObject takes its
    // own reference for the reader. Releasing first would delete the object before it was handed
    // over.
    LRESULT result = LresultFromObject(IID_IAccessible, wParam, named);
    named->Release();
    // A failure would reach the reader as its answer: it gets the system's object instead.
    return result < 0 ? 0 : result;
}

void CreateHiddenLabel(HWND control, const std::wstring& name) {
    // Without WS_VISIBLE the label is not drawn, and SS_NOPREFIX keeps an & in name as a plain
    // character. As a child of control's parent it is destroyed with that parent, so no handle is
    // kept.
    HWND label = CreateWindowExW(0, L"STATIC", name.c_str(), WS_CHILD | SS_NOPREFIX, 0, 0, 0, 0,
                                 GetParent(control), nullptr, ModuleInstance(), nullptr);
    HWND previous = GetWindow(control, GW_HWNDPREV);
    // SetWindowPos places a window behind the one named, so the label goes after control's
    // predecessor: A, control becomes A, label, control. A control that comes first has no
    // predecessor, and HWND_TOP puts the label at the front.
    SetWindowPos(label, previous ? previous : HWND_TOP, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

// Call it once the new name is in place, since a reader may ask for the name as soon as it is
// told.
void NotifyNameChange(HWND window, LONG child) {
    NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, window, OBJID_CLIENT, child);
}

}  // namespace tk
