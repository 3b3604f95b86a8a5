// Forms: top-level windows shown modally with a message loop of their own.
//
//   class TFExample : public tk::TForm {
//   public:
//       explicit TFExample(TMerivox* engine)
//           : TForm(L"Ejemplo", 300, 200, tk::TBorder::SingleWithMinimize), Engine(engine) {
//           acSalir.OnExecute = [this] { Close(); };
//           OnActivate = [this] { FormActivate(); };
//           OnCloseQuery = [this] { return FormCloseQuery(); };
//       }
//   private:
//       void FormActivate();
//       bool FormCloseQuery();
//
//       TMerivox* Engine;
//       tk::TImageList Icons32{*this, 32, {tk::TArt::Exit}};
//       tk::TActionList ActionList{*this};
//       tk::TAction acSalir{ActionList, L"Salir", L"Salir", 0};
//       tk::TToolBar ToolBar{*this, {0, 0, 300, 43}, Icons32, 39, 38};
//       tk::TToolButton tbSalir{ToolBar, acSalir};
//   };
//
//   auto* form = new TFExample(engine);
//   form->ShowModal();   // returns when the form closes
//   form->Free();        // OnDestroy, then the form and its window go
//
// While the modal loop is idle (no message waiting) it re-evaluates the
// enabled rules of the form's action lists, and again every quarter of a
// second, so that state changed by other threads shows without a message.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/control.h"
#include "toolkit/graphics.h"
#include "toolkit/scale.h"

namespace tk {

class TActionList;
class TImageList;

enum TModalResult : int {
    mrNone = 0,
    mrOk = IDOK,
    mrCancel = IDCANCEL,
    mrAbort = IDABORT,
    mrRetry = IDRETRY,
    mrIgnore = IDIGNORE,
    mrYes = IDYES,
    mrNo = IDNO,
};

enum class TBorder {
    Single,              // fixed frame, caption, system menu
    SingleWithMinimize,  // the same with a minimise button
    NoneOnTop,           // no frame, no caption, above other windows
};

class TForm : public TControl {
public:
    // Builds the hidden window, centred on the screen, its client area
    // clientWidth by clientHeight pixels. Every control of the form uses
    // MS Sans Serif 8 points unless given a font of its own.
    //
    // Sizes, positions and font heights given to the form and its controls
    // are pixels at 96 DPI: the form scales them to the DPI of its monitor
    // (Scale()) as they are made, and again when a per-monitor-aware host
    // moves it to a monitor of another DPI. What the controls answer
    // (Left(), Width() ...) and take afterwards (SetBounds ...) are the
    // pixels on the screen.
    TForm(const std::wstring& caption, int clientWidth, int clientHeight,
          TBorder border = TBorder::Single);
    ~TForm() override;

    // Each time the window has been shown, before it is activated.
    std::function<void()> OnShow;
    // Once per ShowModal, when the window has been shown and activated.
    // Focus coming back from a message box or another window does not
    // raise it again.
    std::function<void()> OnActivate;
    // Asked before the form closes; false refuses (the form stays open).
    std::function<bool()> OnCloseQuery;
    // The form is closing; the modal loop ends right after.
    std::function<void()> OnClose;
    // Free() is destroying the form; every control still exists.
    std::function<void()> OnDestroy;
    // The form has been scaled to the DPI of another monitor (after every
    // control's ScaleChanged): for what the form itself drew or measured.
    std::function<void()> OnScaleChanged;

    // Shows the form, disables the thread's other windows, and runs its
    // message loop until it closes. Returns the modal result (mrCancel when
    // closed with Close() or the close button).
    int ShowModal();
    // Asks OnCloseQuery, then runs OnClose and ends the modal loop.
    void Close();
    int ModalResult() const { return modalResult_; }
    // A non-zero result closes the form (after OnCloseQuery), as a button
    // with a modal result does.
    void SetModalResult(int result) { modalResult_ = result; }
    bool Modal() const { return modal_; }
    // Runs OnDestroy, then deletes the form, which must have been made with
    // new. Call it on the thread that made the form.
    void Free();
    // True on the thread that made the form.
    bool OnOwnThread() const;
    // Instead of Free() on any other thread (a library unloaded there): the
    // windows stay with their thread, each back on its class's own window
    // procedure so that no message reaches the form's code any more, and the
    // form is deleted without destroying them.
    void Abandon();

    std::wstring Caption() const;
    void SetCaption(const std::wstring& caption);
    int ClientWidth() const;
    int ClientHeight() const;
    HFONT Font() const { return font_->Handle(); }
    // From the design's 96-DPI pixels to the form's.
    const TScale& Scale() const { return scale_; }

    // Normal window state: a minimised form comes back.
    void Restore();
    void BringToFront();
    // Flashes the caption once.
    void Flash();
    // A modal message box owned by the form and captioned with its caption;
    // returns the button chosen.
    int ShowMessage(const std::wstring& text, unsigned style);
    // Moves the focus to the next (or previous) control with a tab stop,
    // as Tab and Shift+Tab do.
    void SelectNext(bool forward);
    // Cuts the window to the region (client coordinates); the form keeps it.
    void SetShape(TRegion& region);
    // Writes the client area, as shown, to a 24-bit BMP file.
    bool SaveImage(const std::wstring& file);
    // Evaluates every enabled rule of the form's action lists.
    void UpdateActions();

    // For controls: a tooltip for a child window.
    void AddHint(HWND control, const std::wstring& hint);
    // For controls: the control sees every key pressed in the form before
    // the control with the focus does (Ctrl+Tab for a page control).
    void AddKeyPreview(TControl& control);
    void RemoveKeyPreview(TControl& control);
    // For buttons: the one Escape presses while it is shown and enabled.
    void SetCancelButton(TControl& button) { cancelButton_ = button.Handle(); }
    // For controls: the control comes after all others in the Tab round,
    // however late they are made (a tool bar).
    void AddLastTabStop(TControl& control);
    // For the message loops: keys the form handles before its controls.
    bool PreTranslate(MSG& message);

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    friend class TActionList;
    friend class TImageList;
    void AddActionList(TActionList& list);
    void RemoveActionList(TActionList& list);
    void AddImageList(TImageList& list);
    void RemoveImageList(TImageList& list);
    // WM_DPICHANGED: everything scaled from the old DPI to `dpi`, the frame
    // placed at the rectangle the system suggests.
    void ChangeScale(int dpi, const RECT& suggested);

    bool QueryClose();
    void CloseModal();
    void RunModalLoop();
    bool RunShortCut(const MSG& message);
    bool RunKeyPreview(const MSG& message);
    void RunKeyDown(const MSG& message);
    void PutLastTabStopsLast();
    void FocusFirstControl();

    TScale scale_;
    std::unique_ptr<TFont> font_;
    std::vector<TActionList*> actionLists_;
    std::vector<TImageList*> imageLists_;
    std::vector<TControl*> keyPreviews_;
    std::vector<HWND> lastTabStops_;
    int modalResult_ = mrNone;
    bool modal_ = false;
    bool closeApproved_ = false;
    HWND hints_ = nullptr;
    HWND lastFocus_ = nullptr;
    HWND cancelButton_ = nullptr;
};

// Handles the messages waiting for this thread (paint, input, timers)
// and returns; for long work on the user-interface thread.
void ProcessMessages();
// Waits until a message arrives or the time is up, without using the CPU.
void WaitForMessages(unsigned timeoutMs);
// Flashes the caption of the active window once.
void FlashActiveWindow();
// The hourglass cursor for the object's lifetime.
class TBusyCursor {
public:
    TBusyCursor();
    ~TBusyCursor();
    TBusyCursor(const TBusyCursor&) = delete;
    TBusyCursor& operator=(const TBusyCursor&) = delete;

private:
    HCURSOR previous_;
};
// Opens a document or web address with its program; false on failure.
bool OpenDocument(const TForm& owner, const std::wstring& address);
// The process's command-line parameters, the program name left out.
std::vector<std::wstring> CommandLineParameters();

}  // namespace tk
