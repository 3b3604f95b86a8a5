/*
 * Drives one form through scanning an identity document, recognising it and showing its fields and
 * pictures. Choosing a kind in rgTipoDoc creates Engine->Document; a scan then runs while
 * WaitForScan handles messages, recognition fills the edit boxes and stores a copy of the record
 * in Engine->Data, and the face and signature follow if the configuration asks for them. The form
 * keeps little state of its own: scanner, document, record and configuration belong to the shared
 * Engine. Handlers can run inside one another, because SetStatus and the scan loop both process
 * messages, so flags and update predicates decide what may start or close meanwhile.
 */
#include "scan/fscan.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <utility>

#include "api/application.h"
#include "api/engine.h"
#include "api/lib_error.h"
#include "api/text.h"
#include "config/config_merivox.h"
#include "documents/document_kind.h"
#include "documents/host_record.h"
#include "documents/id_data.h"
#include "documents/id_document.h"
#include "geo/catalogue.h"
#include "scan/picture_fit.h"
#include "scan/scanner.h"
#include "vendor/vendor_functions.h"

namespace {

const wchar_t kIdle[] = L"En espera ...";
// rgTipoDoc lists the document kinds in their order, from position 0.
constexpr int ListPosition(TDocumentKind kind) { return static_cast<int>(kind) - 1; }
// Inverse of ListPosition: position 0 gives the kind of value 1. A position of -1, nothing
// selected, would give value 0, so rgTipoDocClick turns negative positions away first.
TDocumentKind KindAt(int position) { return static_cast<TDocumentKind>(position + 1); }
constexpr int kPassport = ListPosition(TDocumentKind::Passport);
// How long the Scan action's waiting loop sleeps when no message comes; a
// message ends the wait at once.
constexpr unsigned kScanWaitMs = 20;
// The progress bar shows the device's progress at most this often: a person
// sees no finer steps, and every repaint costs the user-interface thread.
constexpr std::chrono::milliseconds kProgressShowInterval{100};

bool ContainsFront(const std::string& side) {
    std::string upper = side;
    // The lambda takes unsigned char because std::toupper is undefined for negative values, which
    // accented Windows-1252 letters have where char is signed.
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return upper.find("FRONT") != std::string::npos;
}

}  // namespace

// Engine is kept as a plain pointer and used without a null test, here and in the handlers, so it
// must be valid and outlive the form, with its Scanner, Regions and Config in place.
TFScan::TFScan(TMerivox* engine)
    : TForm(kCaption, kClientWidth, kClientHeight, tk::TBorder::SingleWithMinimize), Engine(engine) {
    acInitLibs.OnExecute = [this] { acInitLibsExecute(); };
    acInitLibs.OnUpdate = [this] { return acInitLibsUpdate(); };
    // Bound to RunScan, not to acScanExecute directly: RunScan holds recognition back until the
    // scan handler has returned.
    acScan.OnExecute = [this] { RunScan(); };
    acScan.OnUpdate = [this] { return acScanUpdate(); };
    acCancel.OnExecute = [this] { acCancelExecute(); };
    acCancel.OnUpdate = [this] { return acCancelUpdate(); };
    acDetect.OnExecute = [this] { acDetectExecute(); };
    acDetect.OnUpdate = [this] { return acDetectUpdate(); };
    acGetFace.OnExecute = [this] { acGetFaceExecute(); };
    acGetFace.OnUpdate = [this] { return acGetFaceUpdate(); };
    acGetSignat.OnExecute = [this] { acGetSignatExecute(); };
    acGetSignat.OnUpdate = [this] { return acGetSignatUpdate(); };
    acSalir.OnExecute = [this] { acSalirExecute(); };
    OnActivate = [this] { FormActivate(); };
    OnCloseQuery = [this] { return FormCloseQuery(); };
    OnDestroy = [this] { FormDestroy(); };

    imgLogo.SetArt(tk::TArt::Logo);
    imgLogo.SetCursor(tk::TCursor::Hand);
    imgLogo.SetAccessibleName(TMerivox::kAboutLogoName);
    imgLogo.OnClick = [this] { imgLogoClick(); };

    rgTipoDoc.OnClick = [this] { rgTipoDocClick(); };
    cbAutoDetectState.OnClick = [this] { cbAutoDetectStateClick(); };
    cboRegion.OnChange = [this] { cboRegionChange(); };
    cboCountry.OnChange = [this] { cboCountryChange(); };

    for (tk::TPanel* panel : {&PanelImg, &Panel2, &Panel3}) {
        panel->SetBevel(tk::TBevel::Lowered);
        panel->SetColor(tk::Rgb(249, 249, 249));
    }
    for (tk::TImage* image : {&imgId, &imgFace, &imgSignature}) {
        image->SetStretch(true);
        image->SetCenter(true);
    }
    for (tk::TLabel* caption : {&lbDocumento, &lbCara, &lbFirma}) {
        caption->SetFont({L"Arial", 16, tk::fsBold | tk::fsItalic});
        caption->SetFontColor(tk::clSilver);
        caption->SetStyle(tk::TLabelStyle::Sunken3D);
    }
    for (tk::TLabel* label : {&lbNumero, &lbNombre, &lbSexo, &lbApellidos, &lbDireccion, &lbLocalidad,
                              &lbProvincia, &lbNacioEn, &lbFNacimiento, &lbHijoDe, &lbFExpedicion,
                              &lbFCaducidad})
        label->SetAlignment(tk::TAlignment::Right);

    // Where no visible label stands beside a box; the lists have none at all.
    txtMiddleName.SetAccessibleName(lbNombre.Caption());
    txtApellido2.SetAccessibleName(lbApellidos.Caption());
    txtNacioEnProvincia.SetAccessibleName(lbNacioEn.Caption());
    cboRegion.SetAccessibleName(L"Región");
    cboCountry.SetAccessibleName(L"País");
    cboState.SetAccessibleName(L"Estado");

    // Panel 1 is drawn by the form itself so that an icon can stand before its text.
    StatusBar.SetOwnerDraw(1);
    StatusBar.OnDrawPanel = [this](tk::TCanvas& canvas, int panel, const tk::TRect& rect) {
        StatusBarDrawPanel(canvas, panel, rect);
    };

    StatusIcon = kNoIcon;
    PBScan.SetStep(1);
    PBScan.SetPosition(0);
    PBScan.SetRange(0, 100);
    Engine->Scanner->ClearImage();
    Engine->ScanActions = &ActionList;
    Engine->DocumentContext.OnBusy = TMethodEvent<>::Of<&TFScan::DocumentBusy>(this);
    // The names go in with the order of Engine->Regions, because SelectedRegion uses the list
    // index directly as an index into that vector.
    for (const auto& region : Engine->Regions) cboRegion.Add(AnsiToWide(region->Name));
    SetStatus(kIdle, kNoIcon);
}

// The icon is stored before the text is set, since StatusBarDrawPanel reads StatusIcon when the
// panel is painted. Processing messages lets the new status appear before a long step blocks this
// thread, but it also means other handlers may run inside this call.
void TFScan::SetStatus(const std::wstring& text, int icon) {
    StatusIcon = icon;
    StatusBar.SetPanelText(1, text);
    tk::ProcessMessages();
}

// Frame

void TFScan::FormActivate() {
    Restore();
    RestoreSelection();
    // A document already present on activation means the kind has been chosen beforehand: its
    // letter selects the list entry and the scan starts without a click. With no document the form
    // just waits for the user.
    const TIdDocument* document = Engine->Document.get();
    if (!document) return;
    rgTipoDoc.SetItemIndex(ListPosition(DocumentKindOfLetter(document->Kind)));
    // Registered before the scan is executed, so that a notice raised during it already reaches
    // ScanDone.
    Engine->Scanner->OnScanDone.Register<&TFScan::ScanDone>(this);
    acScan.Execute();
}

// Refuses to close while a scan, recognition or extraction is under way. Those handlers process
// messages, so a close request can arrive while they are still on the stack and using the form and
// the document.
bool TFScan::FormCloseQuery() {
    const TIdDocument* document = Engine->Document.get();
    if (document && (document->Detecting || document->GettingSignature || document->GettingFace))
        return false;
    return !Engine->Scanner->Busy;
}

void TFScan::FormDestroy() {
    Engine->Document.reset();
    Engine->Scanner->OnScanDone.Withdraw(this);
}

void TFScan::StatusBarDrawPanel(tk::TCanvas& canvas, int panel, const tk::TRect& rect) {
    if (panel != 1) return;
    const std::wstring text = StatusBar.PanelText(panel);
    // Centres the text in the bar's height: a bar of 20 and a text of 13 give (20 - 13) / 2 = 3.
    const int textTop = (StatusBar.Height() - canvas.TextHeight(text)) / 2;
    const tk::TScale& scale = Scale();
    if (StatusIcon >= 0) {
        ImageListStatus16.Draw(canvas, rect.Left + scale(2),
                               (StatusBar.Height() - ImageListStatus16.Height()) / 2, StatusIcon);
        // Text starts at 22 design units to leave room for the icon drawn at 2; without an icon it
        // starts at 2 itself.
        canvas.DrawTextAt(rect.Left + scale(22), textTop, text);
    } else {
        canvas.FillRect(rect);
        canvas.DrawTextAt(rect.Left + scale(2), textTop, text);
    }
}

// The update predicates read the document's Detecting, GettingFace and GettingSignature flags, so
// they are evaluated again when the document reports through OnBusy.
void TFScan::DocumentBusy() { ActionList.UpdateAll(); }

void TFScan::imgLogoClick() { Engine->ShowAbout(); }

// Actions

void TFScan::acInitLibsExecute() {
    SetStatus(L"Inicializando librerías ...", kIconInitLibs);
    Engine->StartLibraries();
    SetStatus(kIdle, kNoIcon);
}

bool TFScan::acInitLibsUpdate() { return !Engine->LibsStarted; }

void TFScan::RunScan() {
    Scanning = true;
    acScanExecute();
    Scanning = false;
    // The flag is cleared before recognition starts, because acDetectExecute processes messages
    // and may be interrupted by other handlers, which must not find an old request pending.
    if (std::exchange(DetectPending, false)) acDetect.Execute();
}

// If the notice comes while RunScan is still active, recognition is only noted and RunScan starts
// it afterwards; otherwise it starts at once. This keeps acDetectExecute from running inside the
// waiting loop, before the scanned image is shown.
void TFScan::ScanDone() {
    if (Scanning)
        DetectPending = true;
    else
        acDetect.Execute();
}

void TFScan::acScanExecute() {
    SetStatus(L"Escaneando ...", kIconScan);
    TScanner& scanner = *Engine->Scanner;
    // Without a document there is nothing to configure and the scan goes ahead; with one, a failed
    // SetupScanner stops it before the previous image is cleared.
    const bool prepared = !Engine->Document || Engine->Document->SetupScanner();
    if (!prepared) {
        Application::ShowMessage(Handle(), L"No se ha podido configurar el scanner correctamente",
                                 MB_ICONERROR);
    } else {
        scanner.ClearImage();
        scanner.StartScan("");
        // Evaluates the predicates again now that the scan has been started, as acScan and
        // acCancel both depend on the scanner's Busy.
        ActionList.UpdateAll();
        WaitForScan();
        if (scanner.Cancelled) {
            PBScan.SetPosition(0);
        } else {
            PBScan.SetPosition(100);
            ShowScannedImage();
        }
    }
    SetStatus(kIdle, kNoIcon);
}

// Shows the progress and handles every message as it comes until the scan
// ends or is cancelled; between messages it sleeps instead of spinning.
void TFScan::WaitForScan() {
    using Clock = std::chrono::steady_clock;
    TScanner& scanner = *Engine->Scanner;
    // Starting one interval in the past makes the first pass show the progress immediately instead
    // of after 100 ms.
    Clock::time_point shown = Clock::now() - kProgressShowInterval;
    for (;;) {
        const short progress = scanner.ReadProgress();
        if (Clock::now() - shown >= kProgressShowInterval) {
            PBScan.SetPosition(progress);
            shown = Clock::now();
        }
        // Messages are handled before ContinueScan is tested, so a change made by a handler, such
        // as a cancel, is noticed in the same pass and not after another wait.
        tk::ProcessMessages();
        if (!scanner.ContinueScan) return;
        // With no messages a pass comes about every 20 ms, so the bar is repainted on roughly
        // every fifth one.
        tk::WaitForMessages(kScanWaitMs);
    }
}

// The scanned image, turned upright by the image library, from the clipboard:
// the scanner delivers passports upside down, cards the right way up.
// After a failed rotation the clipboard still holds whatever was there
// before (an earlier document, say): show nothing rather than that.
void TFScan::ShowScannedImage() {
    const bool passport = rgTipoDoc.ItemIndex() == kPassport;
    if (Engine->RotateImage(passport ? VendorRotationHalfTurn : VendorRotationNone))
        imgId.LoadFromClipboard();
    else
        imgId.Clear();
    // The box must return to its design place first: FitImage takes the position from the image,
    // and the offset of an earlier fit would otherwise carry over to this picture.
    ResetIdImageBox();
    FitIdImage();
    tk::FlashActiveWindow();
}

bool TFScan::acScanUpdate() {
    return !Engine->Scanner->Busy && Engine->LibsStarted && rgTipoDoc.ItemIndex() >= 0;
}

// During a scan this runs from the message handling in WaitForScan, on top of acScanExecute. It
// only tells the scanner to cancel; acScanExecute resets the progress bar once its loop has ended.
void TFScan::acCancelExecute() {
    Engine->Scanner->CancelScan();
    SetStatus(kIdle, kNoIcon);
}

bool TFScan::acCancelUpdate() { return Engine->Scanner->Busy; }

// Recognition and both extractions dereference Engine->Document, so their predicates start with
// this test and look at the document's flags only after it.
bool TFScan::DocumentScanned() const { return Engine->Scanner->ImageReady && Engine->Document; }

void TFScan::acDetectExecute() {
    SetStatus(L"Reconociendo ...", kIconDetect);
    const TConfigMerivox& config = *Engine->Config;
    const TRegion* region = SelectedRegion();
    // With no region selected the configured default is used, so Detect gets a region id in either
    // case.
    const short regionId = region ? region->Id : config.DefaultRegion;
    TIdDocument& document = *Engine->Document;
    if (document.Detect(regionId, cbAutoDetectState.Checked(), WideToAnsi(cboCountry.Text()),
                        WideToAnsi(cboState.Text()))) {
        ClearEdits();
        ShowData();
        // The record is cloned so that Engine->Data owns its own copy, which survives when the
        // document is replaced. The "C" below is written to that copy alone and leaves the
        // document's record as it was.
        std::unique_ptr<TIdData> copy(TIdData::Clone(*document.IdData));
        if (document.Kind == 'C') copy->TipoDoc = "C";
        Engine->Data = std::make_unique<THostRecord>(std::move(copy));
        // A negative StateId leaves the three lists as the user set them.
        if (Engine->Data->Record().StateId >= 0) SelectFromRecord();
        if (config.GetFace) acGetFace.Execute();
        if (config.GetSignature) acGetSignat.Execute();
        tk::FlashActiveWindow();
    } else {
        // Drops the record of an earlier document, so that a failed recognition does not leave it
        // standing as the current result.
        Engine->Data.reset();
    }
    SetStatus(kIdle, kNoIcon);
}

bool TFScan::acDetectUpdate() {
    if (!DocumentScanned()) return false;
    const TIdDocument& document = *Engine->Document;
    return !document.Detecting && !document.GettingSignature && !document.GettingFace;
}

void TFScan::acGetFaceExecute() {
    if (!Engine->Config->SaveImg) return;
    // A card is searched for a face only when its recognised side contains "FRONT" in whatever
    // case: "Front" goes on, "Back" returns. A passport goes on whatever its side says. Side is
    // read from the record, so recognition has to come first.
    if (!ContainsFront(Engine->Document->IdData->Side.str()) && rgTipoDoc.ItemIndex() != kPassport)
        return;
    SetStatus(L"Extrayendo cara ...", kIconFace);
    TIdDocument& document = *Engine->Document;
    if (document.ExtractFace()) {
        ResetFaceImageBox();
        if (LoadPicture(imgFace, document.FaceFileName())) FitFaceImage();
    }
    SetStatus(kIdle, kNoIcon);
}

bool TFScan::acGetFaceUpdate() {
    if (!DocumentScanned()) return false;
    const TIdDocument& document = *Engine->Document;
    return !document.Detecting && !document.GettingSignature;
}

void TFScan::acGetSignatExecute() {
    if (!Engine->Config->SaveImg) return;
    SetStatus(L"Extrayendo firma ...", kIconSignature);
    TIdDocument& document = *Engine->Document;
    // Unlike the face, the signature is tried whatever side was recognised.
    if (document.ExtractSignature()) {
        ResetSignatureImageBox();
        if (LoadPicture(imgSignature, document.SignatureFileName())) FitSignatureImage();
    }
    SetStatus(kIdle, kNoIcon);
}

bool TFScan::acGetSignatUpdate() {
    if (!DocumentScanned()) return false;
    const TIdDocument& document = *Engine->Document;
    return !document.Detecting && !document.GettingFace;
}

void TFScan::acSalirExecute() { Close(); }

// Reports a failure to the user and returns false, so the callers skip fitting a picture that was
// not loaded.
bool TFScan::LoadPicture(tk::TImage& image, const std::string& file) {
    if (image.LoadFromFile(AnsiToWide(file))) return true;
    Application::ShowMessage(Handle(), L"No se ha podido cargar la imagen " + AnsiToWide(file),
                             MB_ICONERROR);
    return false;
}

// Document type and selection lists

void TFScan::rgTipoDocClick() {
    const int position = rgTipoDoc.ItemIndex();
    if (position < 0) return;
    const bool passport = position == kPassport;
    if (passport) {
        cboRegion.SetEnabled(false);
        cboCountry.SetEnabled(false);
        cboState.SetEnabled(false);
        cbAutoDetectState.SetEnabled(false);
    } else {
        cboRegion.SetEnabled(true);
        // Country and state are not simply enabled: they stay disabled while automatic detection
        // is ticked, and this call applies that rule.
        cbAutoDetectStateClick();
        cbAutoDetectState.SetEnabled(true);
    }
    // Destroys the old document before the new one is built; assignment alone would have both
    // alive during NewDocument, sharing the same DocumentContext.
    Engine->Document.reset();
    Engine->Document = NewDocument(KindAt(position), Engine->DocumentContext);
    // Errors belongs to the new document, so the owner has to be handed over again after each
    // change of kind.
    Engine->Document->Errors->Owner = Engine->LibError->Owner;
}

void TFScan::cbAutoDetectStateClick() {
    const bool listsInUse = !cbAutoDetectState.Checked();
    cboCountry.SetEnabled(listsInUse);
    cboState.SetEnabled(listsInUse);
}

// Returns a pointer the engine still owns, or null when nothing is selected or the index lies
// outside the vector.
TRegion* TFScan::SelectedRegion() const {
    const int index = cboRegion.ItemIndex();
    if (index < 0 || index >= int(Engine->Regions.size())) return nullptr;
    return Engine->Regions[index].get();
}

// The index is only meaningful if cboCountry was filled from the region now selected, so
// ShowCountries has to follow a change of region before this is called.
TCountry* TFScan::SelectedCountry() const {
    const TRegion* region = SelectedRegion();
    const int index = cboCountry.ItemIndex();
    if (!region || index < 0 || index >= int(region->Countries.size())) return nullptr;
    return region->Countries[index].get();
}

// Refills from the top down: the region decides the countries, the first country is selected, and
// cboCountryChange, called directly, then does the same for the states.
void TFScan::cboRegionChange() {
    ShowCountries();
    cboCountry.SetItemIndex(0);
    cboCountryChange();
}

void TFScan::cboCountryChange() {
    ShowStates();
    cboState.SetItemIndex(0);
}

void TFScan::ShowCountries() {
    std::vector<std::wstring> names;
    if (const TRegion* region = SelectedRegion())
        for (const auto& country : region->Countries) names.push_back(AnsiToWide(country->Name));
    cboCountry.SetItems(names);
}

void TFScan::ShowStates() {
    std::vector<std::wstring> names;
    if (const TCountry* country = SelectedCountry())
        for (const auto& state : country->States) names.push_back(AnsiToWide(state->Name));
    cboState.SetItems(names);
}

void TFScan::RestoreSelection() {
    cbAutoDetectState.SetChecked(Engine->Config->AutoDetectState);
    cboRegion.SetItemIndex(Engine->IndexOfRegion(Engine->Config->DefaultRegion));
    cboRegionChange();
    // Comes last so that the country and state lists are enabled or disabled to match the tick
    // restored above.
    cbAutoDetectStateClick();
}

// Like cboRegionChange, but selects by the record's ids instead of the first entries. Each list is
// filled before its index is set, since the next one depends on that selection; without a region
// or country the index below it becomes -1, no selection.
void TFScan::SelectFromRecord() {
    const TIdData& data = Engine->Data->Record();
    cboRegion.SetItemIndex(Engine->IndexOfRegion(data.RegionId));
    ShowCountries();
    const TRegion* region = SelectedRegion();
    cboCountry.SetItemIndex(region ? region->IndexOfCountry(data.CountryId) : -1);
    ShowStates();
    const TCountry* country = SelectedCountry();
    cboState.SetItemIndex(country ? country->IndexOfState(data.StateId) : -1);
}

// Display

void TFScan::ShowData() {
    if (!Engine->Document) return;
    const TIdData& data = *Engine->Document->IdData;
    auto show = [](tk::TEdit& edit, const AnsiString& field) { edit.SetText(AnsiToWide(field.str())); };
    // The document number stands in only when ID is empty. A Spanish DNI with its NIF in ID shows
    // the NIF, not the support number held in DocNumber.
    show(txtID, data.ID.empty() ? data.DocNumber : data.ID);
    show(txtFirstName, data.FirstName);
    show(txtMiddleName, data.MiddleName);
    show(txtSexo, data.Sexo);
    show(txtApellido1, data.Apellido1);
    show(txtApellido2, data.Apellido2);
    show(txtAddress, data.Address);
    show(txtCity, data.City);
    show(txtProvincia, data.Provincia);
    show(txtNacioEnLocalidad, data.NacioEnLocalidad);
    show(txtNacioEnProvincia, data.Provincia);
    show(txtDOB, data.DOB);
    show(txtHijoDe, data.HijoDe);
    show(txtIssue, data.Issue);
    show(txtExpires, data.Expires);
}

// Covers the same boxes that ShowData fills; a box added there belongs here too.
void TFScan::ClearEdits() {
    for (tk::TEdit* edit : {&txtID, &txtFirstName, &txtMiddleName, &txtSexo, &txtApellido1,
                            &txtApellido2, &txtAddress, &txtCity, &txtProvincia, &txtNacioEnLocalidad,
                            &txtNacioEnProvincia, &txtDOB, &txtHijoDe, &txtIssue, &txtExpires})
        edit->SetText(L"");
}

void TFScan::ResetIdImageBox() { imgId.SetBounds(Scale()(kIdImageBox)); }

void TFScan::FitIdImage() { FitImage(imgId, PanelImg, kIdImageBox); }

void TFScan::ResetFaceImageBox() { imgFace.SetBounds(Scale()(kFaceImageBox)); }

void TFScan::FitFaceImage() { FitImage(imgFace, Panel2, kFaceImageBox); }

void TFScan::ResetSignatureImageBox() { imgSignature.SetBounds(Scale()(kSignatureImageBox)); }

void TFScan::FitSignatureImage() { FitImage(imgSignature, Panel3, kSignatureImageBox); }

// One move: the box is never seen between its old and its new place.
void TFScan::FitImage(tk::TImage& image, const tk::TControl& panel, const tk::TBounds& design) {
    const tk::TBounds box = Scale()(design);
    // Position comes from the image, size from the scaled design box. Taking the image's current
    // size would let an earlier fit limit this one, so that a picture following a narrow one would
    // be squeezed into the narrow box.
    const tk::TBounds reset = {image.Left(), image.Top(), box.Width, box.Height};
    image.SetBounds(FitPicture(image.Picture().Width(), image.Picture().Height(), reset,
                               panel.Width(), panel.Height()));
}
