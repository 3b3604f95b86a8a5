#include "config/fconfiguracion.h"

#include <cwctype>
#include <initializer_list>
#include <string>

#include "api/engine.h"
#include "api/text.h"
#include "config/config_merivox.h"
#include "scan/scanner.h"

TFConfiguracion* FConfiguracion = nullptr;

namespace {

const wchar_t* const kDocumentKinds[] = {L"DNI", L"Carné Conducir", L"Pasaporte"};

// Position of the item that equals `text` ignoring case; -1 when none does.
int IndexOfText(const tk::TComboBox& list, const std::wstring& text) {
    auto same = [](const std::wstring& a, const std::wstring& b) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (std::towupper(a[i]) != std::towupper(b[i])) return false;
        return true;
    };
    for (int i = 0; i < list.Count(); ++i)
        if (same(list.Item(i), text)) return i;
    return -1;
}

}  // namespace

TFConfiguracion::TFConfiguracion(TMerivox* engine)
    : TForm(L"Configuración Scanner", 362, 321, tk::TBorder::Single), Engine(engine) {
    acGuardar.OnExecute = [this] { acGuardarExecute(); };
    acRestaurar.OnExecute = [this] { acRestaurarExecute(); };
    acCalibrar.OnExecute = [this] { acCalibrarExecute(); };
    acInfoScan.OnExecute = [this] { acInfoScanExecute(); };
    acSalir.OnExecute = [this] { Close(); };
    OnActivate = [this] { FormActivate(); };

    imgLogo.SetArt(tk::TArt::Logo);
    imgLogo.SetCursor(tk::TCursor::Hand);
    imgLogo.SetAccessibleName(TMerivox::kAboutLogoName);
    imgLogo.OnClick = [this] { imgLogoClick(); };

    EditPathImagenes.OnAfterDialog = [this] { BringToFront(); };
    cbSaveImg.OnClick = [this] { cbSaveImgClick(); };
    LabelDpi.SetHint(L"(puntos por pulgada)");
    cboColor.Add(L"Escala de grises", 0);
    cboColor.Add(L"Blanco y Negro", 1);
    cboColor.Add(L"256 colores", 2);
    cboColor.Add(L"Color verdadero (24bit)", 3);
    for (const tk::TPictureFormat& format : tk::PictureFormats()) cboFormatoImg.Add(format.Extension);
    slJPEGQuality.SetPageSize(5);
    slJPEGQuality.SetFrequency(10);
    slJPEGQuality.SetCursor(tk::TCursor::Hand);
    slJPEGQuality.OnChange = [this] { slJPEGQualityChange(); };
    for (tk::TComboBox* list : {&cboAcBtn1, &cboAcBtn2, &cboAcBtn3})
        for (const wchar_t* kind : kDocumentKinds) list->Add(kind);
    for (tk::TImage* picture : {&imgBoton1, &imgBoton2, &imgBoton3})
        picture->SetArt(tk::TArt::ScannerButton);
    ConnectChangeHandlers();
    NameControlsForScreenReaders();

    for (const auto& region : Engine->Regions) cboRegion.Add(AnsiToWide(region->Name));
    EditDNIHeight.SetLimits(55, 85);
    EditDNIWidth.SetLimits(85, 134);
    EditPassportHeight.SetLimits(55, 85);
    EditPassportWidth.SetLimits(85, 134);
    LoadControls();
}

void TFConfiguracion::ConnectChangeHandlers() {
    auto changed = [this] { SettingChanged(); };
    EditPathImagenes.OnChange = changed;
    for (tk::TCheckBox* box : {&cbAutoGetFace, &cbAutoGetSig, &cbAutoDetectState, &cbSucesosBotones})
        box->OnClick = changed;
    for (tk::TSpinEdit* edit :
         {&EditResolution, &EditDNIHeight, &EditDNIWidth, &EditPassportHeight, &EditPassportWidth})
        edit->OnChange = changed;
    for (tk::TComboBox* list :
         {&cboColor, &cboFormatoImg, &cboRegion, &cboAcBtn1, &cboAcBtn2, &cboAcBtn3})
        list->OnChange = changed;

    auto keyDown = [this](unsigned key) { EditResolutionKeyDown(key); };
    for (tk::TControl* control : std::initializer_list<tk::TControl*>{
             &EditPathImagenes, &cbSaveImg, &cbAutoGetFace, &cbAutoGetSig, &cbAutoDetectState,
             &EditResolution, &cboColor, &cboFormatoImg, &slJPEGQuality, &EditDNIHeight,
             &EditDNIWidth, &EditPassportHeight, &EditPassportWidth, &cboRegion,
             &cbSucesosBotones, &cboAcBtn1, &cboAcBtn2, &cboAcBtn3})
        control->OnKeyDown = keyDown;
}

// Each after the label beside it; the sizes after their row and column.
void TFConfiguracion::NameControlsForScreenReaders() {
    EditPathImagenes.SetAccessibleName(LabelPath.Caption());
    EditResolution.SetAccessibleName(LabelResolution.Caption());
    cboColor.SetAccessibleName(LabelColor.Caption());
    cboFormatoImg.SetAccessibleName(LabelFormato.Caption());
    slJPEGQuality.SetAccessibleName(LabelJPEG.Caption());
    cboRegion.SetAccessibleName(LabelRegion.Caption());
    auto cell = [](const tk::TLabel& row, const tk::TLabel& column) {
        return row.Caption() + L" " + column.Caption();
    };
    EditDNIHeight.SetAccessibleName(cell(LabelHeight, LabelIdColumn));
    EditDNIWidth.SetAccessibleName(cell(LabelWidth, LabelIdColumn));
    EditPassportHeight.SetAccessibleName(cell(LabelHeight, LabelPassportColumn));
    EditPassportWidth.SetAccessibleName(cell(LabelWidth, LabelPassportColumn));
    cboAcBtn1.SetAccessibleName(LabelBoton1.Caption());
    cboAcBtn2.SetAccessibleName(LabelBoton2.Caption());
    cboAcBtn3.SetAccessibleName(LabelBoton3.Caption());
}

void TFConfiguracion::LoadControls() {
    const TConfigMerivox& config = *Engine->Config;
    EditPathImagenes.SetText(AnsiToWide(config.IMGPath));
    cboFormatoImg.SetItemIndex(IndexOfText(cboFormatoImg, AnsiToWide(config.IMGFormat)));
    slJPEGQuality.SetPosition(config.JPEGQuality);
    ShowJPEGQuality();
    cbSucesosBotones.SetChecked(config.ActivarSucesosBotones);
    cboAcBtn1.SetItemIndex(config.Boton1 - 1);
    cboAcBtn2.SetItemIndex(config.Boton2 - 1);
    cboAcBtn3.SetItemIndex(config.Boton3 - 1);
    EditResolution.SetValue(config.Resolution);
    cboColor.SetItemIndex(config.Color - 1);
    cboRegion.SetItemIndex(Engine->IndexOfRegion(config.DefaultRegion));
    EditDNIWidth.SetValue(config.IdWidth);
    EditDNIHeight.SetValue(config.IdHeight);
    EditPassportWidth.SetValue(config.PassportWidth);
    EditPassportHeight.SetValue(config.PassportHeight);
    cbSaveImg.SetChecked(config.SaveImg);
    cbAutoGetFace.SetChecked(config.GetFace);
    cbAutoGetSig.SetChecked(config.GetSignature);
    cbAutoDetectState.SetChecked(config.AutoDetectState);
    EnableExtractionBoxes();
}

void TFConfiguracion::StoreControls() {
    TConfigMerivox& config = *Engine->Config;
    config.IMGPath = WideToAnsi(EditPathImagenes.Text());
    config.IMGFormat = WideToAnsi(cboFormatoImg.Text());
    config.JPEGQuality = static_cast<unsigned short>(slJPEGQuality.Position());
    config.ActivarSucesosBotones = cbSucesosBotones.Checked();
    config.Boton1 = static_cast<short>(cboAcBtn1.ItemIndex() + 1);
    config.Boton2 = static_cast<short>(cboAcBtn2.ItemIndex() + 1);
    config.Boton3 = static_cast<short>(cboAcBtn3.ItemIndex() + 1);
    config.Resolution = static_cast<short>(EditResolution.Value());
    config.Color = static_cast<short>(cboColor.ItemIndex() + 1);
    // Without a selected region the list has nothing to say: the setting stays.
    if (int region = cboRegion.ItemIndex(); region >= 0)
        config.DefaultRegion = Engine->Regions[region]->Id;
    config.IdWidth = static_cast<short>(EditDNIWidth.Value());
    config.IdHeight = static_cast<short>(EditDNIHeight.Value());
    config.PassportWidth = static_cast<short>(EditPassportWidth.Value());
    config.PassportHeight = static_cast<short>(EditPassportHeight.Value());
    config.SaveImg = cbSaveImg.Checked();
    config.GetFace = cbAutoGetFace.Checked();
    config.GetSignature = cbAutoGetSig.Checked();
    config.AutoDetectState = cbAutoDetectState.Checked();
}

void TFConfiguracion::acGuardarExecute() {
    StoreControls();
    Engine->Config->Save();
    acGuardar.SetEnabled(false);
}

void TFConfiguracion::acRestaurarExecute() {
    Engine->Config->Reload();
    LoadControls();
    acGuardar.SetEnabled(false);
}

void TFConfiguracion::acCalibrarExecute() {
    if (ShowMessage(L"El proceso de calibración se realiza de manera automática y durará unos "
                    L"segundos.\r\t\t¿Está seguro de continuar?",
                    MB_ICONQUESTION | MB_YESNO) != IDYES)
        return;
    tk::ProcessMessages();
    if (!Engine->Scanner->RunCalibration()) return;
    Flash();
    ShowMessage(L"El proceso de calibración ha finalizado correctamente", MB_ICONINFORMATION);
}

void TFConfiguracion::acInfoScanExecute() {
    std::string model = Engine->Scanner->GetModelName();
    if (model.empty()) return;
    ShowMessage(L"El Scanner conectado al sistema es: " + AnsiToWide(model), MB_ICONINFORMATION);
}

void TFConfiguracion::imgLogoClick() { Engine->ShowAbout(); }

void TFConfiguracion::cbSaveImgClick() {
    EnableExtractionBoxes();
    SettingChanged();
}

void TFConfiguracion::slJPEGQualityChange() {
    ShowJPEGQuality();
    SettingChanged();
}

void TFConfiguracion::EditResolutionKeyDown(unsigned key) {
    if (key == VK_RETURN) SelectNext(true);
    if (key == VK_ESCAPE) SelectNext(false);
}

void TFConfiguracion::FormActivate() { Restore(); }

void TFConfiguracion::SettingChanged() { acGuardar.SetEnabled(true); }

void TFConfiguracion::EnableExtractionBoxes() {
    cbAutoGetFace.SetEnabled(cbSaveImg.Checked());
    cbAutoGetSig.SetEnabled(cbSaveImg.Checked());
}

void TFConfiguracion::ShowJPEGQuality() {
    lbJPEGQ.SetCaption(std::to_wstring(slJPEGQuality.Position()) + L"%");
}
