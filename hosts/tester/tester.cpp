// Tester host: one small window with a button for every export of
// QuorvinDLL.dll and for the simulated scanner, and the record as a host
// reads it, with the verdict on its machine-readable zone and the traveller
// of the register beside it. The library is bound through include/quorvin.h
// and its import library, as a MinGW host binds it.
//
//   quorvin-tester [--sample NAME] [--click CAPTION]...
//
// --sample chooses the sample document first in its list.
// Each --click presses the button of that caption once the window is up, in
// order; a call that opens a window of the library holds the next one back
// until that window is closed.
#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>

#include <cwchar>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "quorvin.h"
#include "quorvin_mrz.h"
#include "quorvin_traveller.h"
#include "simulator/sim_control.h"
#include "vendor/vendor_functions.h"

namespace {

constexpr wchar_t kTitle[] = L"Quorvin tester";
constexpr wchar_t kClassName[] = L"QuorvinTester";
constexpr UINT WM_RUN_CLICKS = WM_APP + 1;

enum ControlId {
    idInitSystem = 100,
    idConfigurar,
    idShowScanForm,
    idSetAfterScanEvent,
    idStartMonitoring,
    idStopMonitoring,
    idSetBaseName,
    idGetPathImg,
    idGetExtImg,
    idCountryCode,
    idGetData,
    idPutInTray,
    idPressButton1,
    idPressButton2,
    idPressButton3,
    idSetFault,
    idClearFaults,
};

const char* const kSamples[] = {"es_id_front", "es_id_back",        "es_id_wrong_letter",
                                "es_nie_card", "fr_id",             "fr_id_old",
                                "de_id",       "es_licence",        "pt_id",
                                "pt_licence_noface", "es_permit",   "es_passport",
                                "es_passport_misread", "pt_passport_zero_for_o", "it_passport"};

#define QUORVIN_TESTER_NAME(name, parameters, arguments) #name,
const char* const kVendorFunctions[] = {QUORVIN_VENDOR_FUNCTIONS(QUORVIN_TESTER_NAME)};
#undef QUORVIN_TESTER_NAME

std::wstring Widen(const char* text, UINT codePage) {
    if (!text || !*text) return L"";
    int size = MultiByteToWideChar(codePage, 0, text, -1, nullptr, 0);
    std::wstring wide(size, L'\0');
    MultiByteToWideChar(codePage, 0, text, -1, wide.data(), size);
    wide.resize(size - 1);
    return wide;
}

// What the library takes: text in the ANSI code page.
std::string Narrow(const std::wstring& text) {
    int size = WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string ansi(size, '\0');
    WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, ansi.data(), size, nullptr, nullptr);
    ansi.resize(size - 1);
    return ansi;
}

std::wstring Text(HWND control) {
    std::wstring text(GetWindowTextLengthW(control) + 1, L'\0');
    text.resize(GetWindowTextW(control, text.data(), static_cast<int>(text.size())));
    return text;
}

void AddColumn(HWND list, int index, const wchar_t* title, int width, int format) {
    LVCOLUMNW column = {};
    column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
    column.pszText = const_cast<wchar_t*>(title);
    column.cx = width;
    column.fmt = format;
    ListView_InsertColumn(list, index, &column);
}

class TesterWindow {
public:
    struct Arguments {
        std::wstring sample;
        std::vector<std::wstring> clicks;
    };
    explicit TesterWindow(Arguments arguments) : arguments_(std::move(arguments)) {}

    // The shown window, or null.
    HWND Create(HINSTANCE instance);

private:
    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static void QUORVIN_AFTER_SCAN_CALL OnAfterScan(void* self, void* sender);

    HWND Add(const wchar_t* className, const wchar_t* text, DWORD style, int x, int y,
             int width, int height, int id = 0);
    HWND AddButton(const wchar_t* caption, int id, int x, int y, int width = 150);
    HWND AddReportList(int x, int y, int width, int height);
    void Build();
    void BuildLibraryGroup();
    void BuildSimulatorGroup();
    void BuildRecordView();
    void BuildTravellerView();

    void OnCommand(int id);
    void CallLibrary(int id);
    void CallSimulator(int id);
    void CallModal(const wchar_t* name, void (*call)());
    void RunClicks();
    bool OnClose();

    void ShowRecord();
    void AddRecordRow(const wchar_t* slot, const char* text, const wchar_t* zone);
    void ShowMrzVerdict(const QuorvinMrzResult& result);
    void ShowTraveller(const TIdData* data, const QuorvinMrzResult& result);
    void Log(const std::wstring& line);

    Arguments arguments_;
    HWND window_ = nullptr;
    HFONT font_ = nullptr;
    HWND baseName_ = nullptr, path_ = nullptr, extension_ = nullptr;
    HWND countryCode_ = nullptr, countryNumber_ = nullptr;
    HWND sample_ = nullptr, faultFunction_ = nullptr, faultCode_ = nullptr;
    HWND ids_ = nullptr, record_ = nullptr, mrz_ = nullptr, log_ = nullptr;
    HWND travellerKind_ = nullptr, traveller_ = nullptr, problems_ = nullptr;
    std::vector<HWND> libraryButtons_;
    std::set<std::string> faults_;
    bool initialised_ = false;
    bool inModalCall_ = false;
};

HWND TesterWindow::Create(HINSTANCE instance) {
    WNDCLASSEXW windowClass = {};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = Proc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hIcon = LoadIconW(nullptr, IDI_APPLICATION);
    windowClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    windowClass.lpszClassName = kClassName;
    if (!RegisterClassExW(&windowClass)) return nullptr;

    DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
    RECT bounds = {0, 0, 1156, 587};
    AdjustWindowRect(&bounds, style, FALSE);
    window_ = CreateWindowExW(0, kClassName, kTitle, style, CW_USEDEFAULT, CW_USEDEFAULT,
                              bounds.right - bounds.left, bounds.bottom - bounds.top, nullptr,
                              nullptr, instance, this);
    if (!window_) return nullptr;
    ShowWindow(window_, SW_SHOWNORMAL);
    PostMessageW(window_, WM_RUN_CLICKS, 0, 0);
    return window_;
}

LRESULT CALLBACK TesterWindow::Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* self = static_cast<TesterWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        self->window_ = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<TesterWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!self) return DefWindowProcW(window, message, wParam, lParam);
    switch (message) {
    case WM_CREATE:
        self->Build();
        return 0;
    case WM_COMMAND:
        if (HIWORD(wParam) == BN_CLICKED && lParam) self->OnCommand(LOWORD(wParam));
        return 0;
    case WM_RUN_CLICKS:
        self->RunClicks();
        return 0;
    case WM_CLOSE:
        if (self->OnClose()) DestroyWindow(window);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

HWND TesterWindow::Add(const wchar_t* className, const wchar_t* text, DWORD style, int x, int y,
                       int width, int height, int id) {
    HWND control = CreateWindowExW(0, className, text, WS_CHILD | WS_VISIBLE | style, x, y, width,
                                   height, window_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                   GetModuleHandleW(nullptr), nullptr);
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    return control;
}

HWND TesterWindow::AddButton(const wchar_t* caption, int id, int x, int y, int width) {
    return Add(L"Button", caption, WS_TABSTOP | BS_PUSHBUTTON, x, y, width, 23, id);
}

// A list of rows and columns, one row selected at a time, with grid lines.
HWND TesterWindow::AddReportList(int x, int y, int width, int height) {
    HWND list = Add(WC_LISTVIEWW, L"", WS_BORDER | WS_TABSTOP | LVS_REPORT | LVS_NOSORTHEADER |
                                           LVS_SINGLESEL | LVS_SHOWSELALWAYS,
                    x, y, width, height);
    ListView_SetExtendedListViewStyle(list, LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    return list;
}

void TesterWindow::Build() {
    font_ = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    BuildLibraryGroup();
    BuildSimulatorGroup();
    BuildRecordView();
    BuildTravellerView();
    Add(L"Static", L"Log", 0, 8, 453, 200, 14);
    log_ = Add(L"ListBox", L"", WS_BORDER | WS_VSCROLL | LBS_NOINTEGRALHEIGHT | LBS_NOSEL, 8, 469,
               1140, 110);
    ShowRecord();
}

// Rows of 150-pixel buttons with a field beside them.
void TesterWindow::BuildLibraryGroup() {
    const int left = 18, right = 172, row = 28;
    int y = 26;
    Add(L"Button", L"QuorvinDLL.dll", BS_GROUPBOX, 8, 6, 322, 258);
    auto pair = [&](const wchar_t* first, int firstId, const wchar_t* second, int secondId) {
        libraryButtons_.push_back(AddButton(first, firstId, left, y));
        libraryButtons_.push_back(AddButton(second, secondId, right, y));
        y += row;
    };
    pair(L"IDInitSystem", idInitSystem, L"IDConfigurar", idConfigurar);
    pair(L"IDShowScanForm", idShowScanForm, L"IDSetAfterScanEvent", idSetAfterScanEvent);
    pair(L"IDStartMonitorizarSucesos", idStartMonitoring, L"IDStopMonitorizarSucesos",
         idStopMonitoring);

    auto withField = [&](const wchar_t* caption, int id, int fieldWidth, DWORD fieldStyle) {
        libraryButtons_.push_back(AddButton(caption, id, left, y));
        HWND field = Add(L"Edit", L"", WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL | fieldStyle, right,
                         y + 1, fieldWidth, 21);
        y += row;
        return field;
    };
    baseName_ = withField(L"IDSetNombreBaseImg", idSetBaseName, 150, 0);
    SetWindowTextW(baseName_, L"tester");
    path_ = withField(L"IDGetPathImg", idGetPathImg, 150, ES_READONLY);
    extension_ = withField(L"IDGetExtImg", idGetExtImg, 150, ES_READONLY);
    countryCode_ = withField(L"ID_ISO3166_3TOA3", idCountryCode, 60, ES_UPPERCASE);
    SetWindowTextW(countryCode_, L"ESP");
    countryNumber_ = Add(L"Static", L"", SS_LEFT, right + 68, y - row + 4, 82, 16);
    libraryButtons_.push_back(AddButton(L"IDGetData", idGetData, left, y));
    Add(L"Static", L"reads the record again", SS_LEFT, right, y + 4, 150, 16);
}

void TesterWindow::BuildSimulatorGroup() {
    const int left = 18;
    Add(L"Button", L"Simulated scanner", BS_GROUPBOX, 8, 272, 322, 173);
    Add(L"Static", L"Sample document:", SS_LEFT, left, 292, 300, 14);
    sample_ = Add(L"ComboBox", L"", WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, left, 308, 150, 200);
    for (const char* sample : kSamples)
        SendMessageW(sample_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Widen(sample, CP_ACP).c_str()));
    SendMessageW(sample_, CB_SETCURSEL, 0, 0);
    if (!arguments_.sample.empty())
        SendMessageW(sample_, CB_SELECTSTRING, -1, reinterpret_cast<LPARAM>(arguments_.sample.c_str()));
    AddButton(L"Put in tray", idPutInTray, 172, 308);

    AddButton(L"Press button 1", idPressButton1, left, 338, 98);
    AddButton(L"Press button 2", idPressButton2, left + 104, 338, 98);
    AddButton(L"Press button 3", idPressButton3, left + 208, 338, 98);

    Add(L"Static", L"Scripted result (vendor function, return code):", SS_LEFT, left, 368, 300, 14);
    faultFunction_ = Add(L"ComboBox", L"", WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWN | CBS_SORT, left,
                         384, 150, 240);
    for (const char* function : kVendorFunctions)
        SendMessageW(faultFunction_, CB_ADDSTRING, 0,
                     reinterpret_cast<LPARAM>(Widen(function, CP_ACP).c_str()));
    SetWindowTextW(faultFunction_, L"ScanBmpFile");
    faultCode_ = Add(L"Edit", L"-9", WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 172, 385, 50, 21);
    AddButton(L"Set fault", idSetFault, 228, 384, 96);
    AddButton(L"Clear faults", idClearFaults, left, 414);
}

void TesterWindow::BuildRecordView() {
    Add(L"Static", L"Record as the host reads it (IDGetData):", SS_LEFT, 338, 8, 480, 14);
    ids_ = Add(L"Static", L"", SS_LEFT, 338, 26, 480, 14);
    record_ = AddReportList(338, 44, 480, 381);
    mrz_ = Add(L"Static", L"", SS_LEFT | SS_ENDELLIPSIS, 338, 430, 480, 14);
    struct Column {
        const wchar_t* title;
        int width;
        int format;
    };
    const Column columns[] = {{L"Slot", 110, LVCFMT_LEFT},
                              {L"Text", 228, LVCFMT_LEFT},
                              {L"Length", 58, LVCFMT_RIGHT},
                              {L"MRZ", 62, LVCFMT_LEFT}};
    for (int i = 0; i < 4; ++i) AddColumn(record_, i, columns[i].title, columns[i].width, columns[i].format);
}

// The traveller of quorvin_traveller.h read from the same record and zone:
// each field with where it came from, and the problems in Spanish.
void TesterWindow::BuildTravellerView() {
    Add(L"Static", L"Traveller for the register (quorvin_traveller.h):", SS_LEFT, 826, 8, 322, 14);
    travellerKind_ = Add(L"Static", L"", SS_LEFT, 826, 26, 322, 14);
    traveller_ = AddReportList(826, 44, 322, 262);
    AddColumn(traveller_, 0, L"Field", 112, LVCFMT_LEFT);
    AddColumn(traveller_, 1, L"Value", 96, LVCFMT_LEFT);
    AddColumn(traveller_, 2, L"From", 54, LVCFMT_LEFT);
    AddColumn(traveller_, 3, L"Note", 56, LVCFMT_LEFT);
    Add(L"Static", L"Traveller problems:", SS_LEFT, 826, 312, 322, 14);
    problems_ = Add(L"ListBox", L"", WS_BORDER | WS_VSCROLL | WS_HSCROLL | LBS_NOINTEGRALHEIGHT | LBS_NOSEL,
                    826, 328, 322, 117);
    SendMessageW(problems_, LB_SETHORIZONTALEXTENT, 900, 0);
}

void TesterWindow::OnCommand(int id) {
    if (id < idInitSystem || id > idClearFaults) return;
    if (id >= idPutInTray)
        CallSimulator(id);
    else
        CallLibrary(id);
}

void TesterWindow::CallLibrary(int id) {
    switch (id) {
    case idInitSystem:
        IDInitSystem(nullptr);
        initialised_ = true;
        Log(L"IDInitSystem(NULL)");
        break;
    case idConfigurar:
        CallModal(L"IDConfigurar()", IDConfigurar);
        break;
    case idShowScanForm:
        CallModal(L"IDShowScanForm()", IDShowScanForm);
        ShowRecord();
        break;
    case idSetAfterScanEvent:
        IDSetAfterScanEvent(QUORVIN_AFTER_SCAN_EVENT(OnAfterScan, this));
        Log(initialised_ ? L"IDSetAfterScanEvent(tester's handler)"
                         : L"IDSetAfterScanEvent(tester's handler): before IDInitSystem, so lost");
        break;
    case idStartMonitoring:
        IDStartMonitorizarSucesos();
        Log(L"IDStartMonitorizarSucesos()");
        break;
    case idStopMonitoring:
        IDStopMonitorizarSucesos();
        Log(L"IDStopMonitorizarSucesos()");
        break;
    case idSetBaseName: {
        std::wstring name = Text(baseName_);
        IDSetNombreBaseImg(Narrow(name).c_str());
        Log(L"IDSetNombreBaseImg(\"" + name + L"\")");
        break;
    }
    case idGetPathImg: {
        std::wstring path = Widen(IDGetPathImg(), CP_ACP);
        SetWindowTextW(path_, path.c_str());
        Log(L"IDGetPathImg() = \"" + path + L"\"");
        break;
    }
    case idGetExtImg: {
        std::wstring extension = Widen(IDGetExtImg(), CP_ACP);
        SetWindowTextW(extension_, extension.c_str());
        Log(L"IDGetExtImg() = \"" + extension + L"\"");
        break;
    }
    case idCountryCode: {
        std::wstring code = Text(countryCode_);
        std::wstring number = std::to_wstring(ID_ISO3166_3TOA3(Narrow(code).c_str()));
        SetWindowTextW(countryNumber_, (L"= " + number).c_str());
        Log(L"ID_ISO3166_3TOA3(\"" + code + L"\") = " + number);
        break;
    }
    case idGetData:
        ShowRecord();
        break;
    }
}

void TesterWindow::CallSimulator(int id) {
    switch (id) {
    case idPutInTray: {
        std::wstring sample = Text(sample_);
        SimTrayPut(Narrow(sample).c_str());
        Log(L"Simulator: " + sample + L" put in the tray (" + std::to_wstring(SimTraySize()) +
            L" in it)");
        break;
    }
    case idPressButton1:
    case idPressButton2:
    case idPressButton3: {
        int button = id - idPressButton1 + 1;
        SimPressButton(button);
        Log(L"Simulator: scanner button " + std::to_wstring(button) + L" pressed");
        break;
    }
    case idSetFault: {
        std::wstring function = Text(faultFunction_);
        std::wstring code = Text(faultCode_);
        if (function.empty()) {
            Log(L"Simulator: no function named for the fault");
            break;
        }
        int result = _wtoi(code.c_str());
        SimSetResult(Narrow(function).c_str(), result);
        faults_.insert(Narrow(function));
        Log(L"Simulator: " + function + L" now returns " + std::to_wstring(result));
        break;
    }
    case idClearFaults:
        for (const std::string& function : faults_) SimClearResult(function.c_str());
        Log(L"Simulator: " + std::to_wstring(faults_.size()) + L" scripted result(s) cleared");
        faults_.clear();
        break;
    }
}

// A call that shows a window of the library and returns once it is closed.
// The simulator stays usable meanwhile (a sample can go in the tray while
// the scan window is open); the library is called one call at a time.
void TesterWindow::CallModal(const wchar_t* name, void (*call)()) {
    Log(std::wstring(name) + L"...");
    inModalCall_ = true;
    for (HWND button : libraryButtons_) EnableWindow(button, FALSE);
    call();
    for (HWND button : libraryButtons_) EnableWindow(button, TRUE);
    inModalCall_ = false;
    Log(std::wstring(name) + L" returned");
}

void TesterWindow::RunClicks() {
    for (const std::wstring& caption : arguments_.clicks) {
        if (!IsWindow(window_)) return;
        HWND button = FindWindowExW(window_, nullptr, L"Button", caption.c_str());
        if (button && GetDlgCtrlID(button) >= idInitSystem)
            OnCommand(GetDlgCtrlID(button));
        else
            Log(L"--click: no button \"" + caption + L"\"");
    }
}

bool TesterWindow::OnClose() {
    if (inModalCall_) Log(L"Close the library's window first");
    return !inModalCall_;
}

// The host's after-scan handler: user-interface thread, register convention.
void QUORVIN_AFTER_SCAN_CALL TesterWindow::OnAfterScan(void* self, void*) {
    auto* tester = static_cast<TesterWindow*>(self);
    tester->Log(L"after-scan event");
    tester->ShowRecord();
}

long Today() {
    SYSTEMTIME now;
    GetLocalTime(&now);
    return now.wYear * 10000L + now.wMonth * 100L + now.wDay;
}

// What the zone says of a slot: whether it agrees, for the slots compared;
// the verdict, for the zone's own lines.
std::wstring ZoneColumn(const QuorvinMrzResult& result, const TIdData& data, const std::wstring& slot) {
    bool byFirstName = data.FirstName != nullptr;
    struct Compared {
        const wchar_t* slot;
        int index;
        bool shown;
    } const compared[] = {
        {L"DocNumber", QUORVIN_MRZ_SLOT_DOCUMENT_NUMBER, true},
        {L"DOB", QUORVIN_MRZ_SLOT_BIRTH_DATE, true},
        {L"Expires", QUORVIN_MRZ_SLOT_EXPIRY_DATE, true},
        {L"Sexo", QUORVIN_MRZ_SLOT_SEX, true},
        {L"Apellido1", QUORVIN_MRZ_SLOT_SURNAMES, true},
        {L"Apellido2", QUORVIN_MRZ_SLOT_SURNAMES, true},
        {L"FirstName", QUORVIN_MRZ_SLOT_GIVEN_NAMES, byFirstName},
        {L"MiddleName", QUORVIN_MRZ_SLOT_GIVEN_NAMES, byFirstName},
        {L"GivenNames", QUORVIN_MRZ_SLOT_GIVEN_NAMES, !byFirstName},
    };
    for (const Compared& c : compared) {
        if (slot != c.slot || !c.shown) continue;
        int agreement = result.Agreement[c.index];
        return agreement == QUORVIN_MRZ_AGREES ? L"agrees" : agreement == QUORVIN_MRZ_DIFFERS ? L"differs" : L"";
    }
    if (slot.rfind(L"MrzLine", 0) == 0) {
        switch (result.Verdict) {
        case QUORVIN_MRZ_VALID: return L"valid";
        case QUORVIN_MRZ_INVALID: return L"invalid";
        case QUORVIN_MRZ_UNREADABLE: return L"unreadable";
        case QUORVIN_MRZ_OTHER_FORMAT: return L"other format";
        }
    }
    return L"";
}

void TesterWindow::ShowRecord() {
    ListView_DeleteAllItems(record_);
    const TIdData* data = IDGetData();
    QuorvinMrzResult result;
    QuorvinMrzCheckRecord(data, Today(), &result);
    ShowMrzVerdict(result);
    ShowTraveller(data, result);
    if (!data) {
        SetWindowTextW(ids_, L"No record (IDGetData returns NULL)");
        Log(L"IDGetData() = NULL");
        return;
    }
    wchar_t ids[96];
    std::swprintf(ids, 96, L"StateId %d    CountryId %d    RegionId %d", data->StateId,
                  data->CountryId, data->RegionId);
    SetWindowTextW(ids_, ids);
#define QUORVIN_TESTER_SLOT(slot, name) \
    if (data->name) AddRecordRow(L## #name, data->name, ZoneColumn(result, *data, L## #name).c_str());
    QUORVIN_ID_DATA_SLOTS(QUORVIN_TESTER_SLOT)
#undef QUORVIN_TESTER_SLOT
    Log(L"IDGetData(): " + std::to_wstring(ListView_GetItemCount(record_)) + L" slot(s) filled, " +
        ids);
}

// "MRZ (format): " and the verdict, and the slots that differ from the zone.
void TesterWindow::ShowMrzVerdict(const QuorvinMrzResult& result) {
    char verdict[QUORVIN_MRZ_TEXT_SIZE];
    QuorvinMrzDescribe(&result, verdict, sizeof verdict);
    std::wstring format = Widen(QuorvinMrzFormatName(result.Format), CP_ACP);
    std::wstring text = (format.empty() ? L"MRZ: " : L"MRZ (" + format + L"): ") + Widen(verdict, CP_ACP);
    std::wstring differing;
    for (int slot = 0; slot < QUORVIN_MRZ_SLOT_COUNT; ++slot)
        if (result.Agreement[slot] == QUORVIN_MRZ_DIFFERS)
            differing += (differing.empty() ? L"" : L", ") + Widen(QuorvinMrzSlotName(slot), CP_ACP);
    if (!differing.empty()) text += L"; differs from the record: " + differing;
    if (result.Expired == QUORVIN_MRZ_EXPIRED) text += L"; expired";
    SetWindowTextW(mrz_, text.c_str());
    if (result.Verdict != QUORVIN_MRZ_ABSENT) Log(text);
}

void TesterWindow::ShowTraveller(const TIdData* data, const QuorvinMrzResult& result) {
    ListView_DeleteAllItems(traveller_);
    SendMessageW(problems_, LB_RESETCONTENT, 0, 0);
    QuorvinTraveller traveller;
    QuorvinTravellerFromRecord(data, &result, Today(), &traveller);
    const wchar_t* const age[] = {L"age unknown", L"minor", L"adult"};
    std::wstring kind = data ? Widen(QuorvinTravellerKindName(traveller.Kind), CP_ACP) + L", " +
                                   age[traveller.Adult + 1]
                             : L"";
    SetWindowTextW(travellerKind_, kind.c_str());
    const wchar_t* const sources[] = {L"", L"zone", L"visual", L"derived"};
    for (int field = 0; data && field < QUORVIN_TRAVELLER_FIELD_COUNT; ++field) {
        LVITEMW item = {};
        item.mask = LVIF_TEXT;
        item.iItem = field;
        std::wstring name = Widen(QuorvinTravellerFieldName(field), CP_ACP);
        item.pszText = name.data();
        int row = ListView_InsertItem(traveller_, &item);
        std::wstring value = Widen(QuorvinTravellerValue(&traveller, field), 1252);
        ListView_SetItemText(traveller_, row, 1, value.data());
        ListView_SetItemText(traveller_, row, 2, const_cast<wchar_t*>(sources[traveller.Source[field]]));
        std::wstring note = traveller.Changed[field] ? L"changed" : L"";
        if (traveller.Disagrees[field]) note += note.empty() ? L"differs" : L", differs";
        ListView_SetItemText(traveller_, row, 3, note.data());
    }
    for (int i = 0; i < traveller.ProblemCount; ++i) {
        const QuorvinTravellerProblem& problem = traveller.Problems[i];
        std::wstring line = problem.Field >= 0 ? Widen(QuorvinTravellerFieldName(problem.Field), CP_ACP) + L": " : L"";
        line += Widen(QuorvinTravellerProblemText(problem.Code), 1252);
        SendMessageW(problems_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
    }
    if (data && !traveller.ProblemCount)
        SendMessageW(problems_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"none"));
}

// The record's texts are Windows-1252; the length is the one in the string
// header, with the counted one beside it when they disagree.
void TesterWindow::AddRecordRow(const wchar_t* slot, const char* text, const wchar_t* zone) {
    LVITEMW item = {};
    item.mask = LVIF_TEXT;
    item.iItem = ListView_GetItemCount(record_);
    item.pszText = const_cast<wchar_t*>(slot);
    int row = ListView_InsertItem(record_, &item);
    std::wstring shown = Widen(text, 1252);
    ListView_SetItemText(record_, row, 1, shown.data());
    int length = QuorvinStringLength(text);
    size_t counted = std::strlen(text);
    std::wstring lengthText = std::to_wstring(length);
    if (static_cast<size_t>(length) != counted) lengthText += L" (strlen " + std::to_wstring(counted) + L")";
    ListView_SetItemText(record_, row, 2, lengthText.data());
    ListView_SetItemText(record_, row, 3, const_cast<wchar_t*>(zone));
}

void TesterWindow::Log(const std::wstring& line) {
    SYSTEMTIME now;
    GetLocalTime(&now);
    wchar_t stamp[16];
    std::swprintf(stamp, 16, L"%02u:%02u:%02u  ", now.wHour, now.wMinute, now.wSecond);
    int index = static_cast<int>(
        SendMessageW(log_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>((stamp + line).c_str())));
    SendMessageW(log_, LB_SETTOPINDEX, index, 0);
}

TesterWindow::Arguments ArgumentsFromCommandLine() {
    TesterWindow::Arguments parsed;
    int count = 0;
    wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    for (int i = 1; i + 1 < count; ++i) {
        std::wstring option = arguments[i];
        if (option == L"--click") parsed.clicks.push_back(arguments[++i]);
        if (option == L"--sample") parsed.sample = arguments[++i];
    }
    LocalFree(arguments);
    return parsed;
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    INITCOMMONCONTROLSEX controls = {};
    controls.dwSize = sizeof controls;
    controls.dwICC = ICC_LISTVIEW_CLASSES;
    InitCommonControlsEx(&controls);
    TesterWindow tester(ArgumentsFromCommandLine());
    HWND window = tester.Create(instance);
    if (!window) return 1;
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (IsDialogMessageW(window, &message)) continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return static_cast<int>(message.wParam);
}
