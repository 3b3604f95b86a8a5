// The scan window: the user scans a document, has it recognised, extracts
// face and signature and sees the result. The engine creates it for each
// showing, shows it modally and frees it; opened by a scanner button it
// finds the engine's document already made and scans at once.
#pragma once
#include <string>

#include "quorvin_version.h"
#include "toolkit/toolkit.h"

class TCountry;
class TMerivox;
class TRegion;

class TFScan : public tk::TForm {
public:
    static constexpr const wchar_t* kCaption = L"Quorvin v" QUORVIN_PRODUCT_VERSION;
    // The client area, at 96 DPI; the header, tool bar and status bar span it.
    static constexpr int kClientWidth = 692;
    static constexpr int kClientHeight = 508;

    explicit TFScan(TMerivox* engine);

    // Positions in both image lists of the status bar's and the actions'
    // pictures, in the order the lists hold them.
    enum Icon : int {
        kNoIcon = -1,
        kIconInitLibs,
        kIconScan,
        kIconDetect,
        kIconFace,
        kIconSignature,
        kIconCancel,
        kIconExit,
    };

    // Shows the status text with that icon of ImageListStatus16 and handles
    // the waiting messages, so that it shows even inside long work.
    void SetStatus(const std::wstring& text, int icon);
    // The scanner's completion handler: runs Detectar, once the Scan action
    // that started the scan has returned.
    void ScanDone();

private:
    // Frame, actions and scan flow.
    void FormActivate();
    bool FormCloseQuery();
    void FormDestroy();
    // The documents' notice that an operation started: the actions follow.
    void DocumentBusy();
    void StatusBarDrawPanel(tk::TCanvas& canvas, int panel, const tk::TRect& rect);
    void imgLogoClick();

    void acInitLibsExecute();
    bool acInitLibsUpdate();
    // acScan runs this: acScanExecute, then a completion that came meanwhile.
    void RunScan();
    void acScanExecute();
    bool acScanUpdate();
    void WaitForScan();
    void ShowScannedImage();
    void acCancelExecute();
    bool acCancelUpdate();
    void acDetectExecute();
    bool acDetectUpdate();
    void acGetFaceExecute();
    bool acGetFaceUpdate();
    void acGetSignatExecute();
    bool acGetSignatUpdate();
    void acSalirExecute();
    // A document exists and the last scan succeeded.
    bool DocumentScanned() const;
    // Loads an extracted image into its box; shows a message when it cannot.
    bool LoadPicture(tk::TImage& image, const std::string& file);

    // Document type, selection lists and display.
    void rgTipoDocClick();
    void cbAutoDetectStateClick();
    void cboRegionChange();
    void cboCountryChange();
    // The selected region's countries, the selected country's states.
    void ShowCountries();
    void ShowStates();
    void RestoreSelection();
    void SelectFromRecord();
    void ShowData();
    void ClearEdits();
    void ResetIdImageBox();
    void FitIdImage();
    void ResetFaceImageBox();
    void FitFaceImage();
    void ResetSignatureImageBox();
    void FitSignatureImage();
    // Fits the picture into the box of the design, scaled, in its panel.
    void FitImage(tk::TImage& image, const tk::TControl& panel, const tk::TBounds& design);
    // The region and country chosen in the lists; null without a selection.
    TRegion* SelectedRegion() const;
    TCountry* SelectedCountry() const;

    // The picture boxes of the design, in their panels.
    static constexpr tk::TBounds kIdImageBox = {1, 1, 279, 151};
    static constexpr tk::TBounds kFaceImageBox = {1, 1, 87, 88};
    static constexpr tk::TBounds kSignatureImageBox = {1, 1, 167, 88};

    int StatusIcon = kNoIcon;
    TMerivox* Engine;
    // acScanExecute is running; a completion then waits in DetectPending.
    bool Scanning = false;
    bool DetectPending = false;

    tk::TImageList ImageListStatus16{*this, 16,
                       {tk::TArt::InitLibs, tk::TArt::Scan, tk::TArt::Detect, tk::TArt::Face,
                        tk::TArt::Signature, tk::TArt::Cancel, tk::TArt::Exit}};
    tk::TImageList ImageListStatus32{*this, 32,
                       {tk::TArt::InitLibs, tk::TArt::Scan, tk::TArt::Detect, tk::TArt::Face,
                        tk::TArt::Signature, tk::TArt::Cancel, tk::TArt::Exit}};

    // Category "ScanLibs".
    tk::TActionList ActionList{*this};
    //                           caption          hint                                        icon shortcut
    tk::TAction acInitLibs{ActionList, L"Init Libs", L"Inicializa las librerías del sistema",
                           kIconInitLibs};
    tk::TAction acScan{ActionList, L"Scan", L"Capturar documento desde el scanner", kIconScan,
                       {tk::ssCtrl, 'S'}};
    tk::TAction acCancel{ActionList, L"Cancelar", L"Cancelar proceso de escaneo", kIconCancel,
                         {tk::ssAlt, tk::vkBack}};
    tk::TAction acDetect{ActionList, L"Detectar", L"Reconocer documento", kIconDetect, {tk::ssCtrl, 'D'}};
    tk::TAction acGetFace{ActionList, L"Obtener Cara", L"Extraer cara", kIconFace, {tk::ssCtrl, 'F'}};
    tk::TAction acGetSignat{ActionList, L"Obtener Firma", L"Extraer firma", kIconSignature,
                            {tk::ssCtrl, 'G'}};
    tk::TAction acSalir{ActionList, L"Salir", L"Salir", kIconExit};

    tk::THeaderBand PanelHeader{*this, {0, 0, kClientWidth, 50}, kCaption};
    tk::TToolBar ToolBar{*this, {0, 50, kClientWidth, 43}, ImageListStatus32, 39, 38};
    tk::TToolButton tbInit{ToolBar, acInitLibs};
    tk::TToolButton tbScan{ToolBar, acScan};
    tk::TToolButton tbDetect{ToolBar, acDetect};
    tk::TToolButton tbFace{ToolBar, acGetFace};
    tk::TToolButton tbSignat{ToolBar, acGetSignat};
    tk::TToolButton tbCancel{ToolBar, acCancel};
    tk::TToolSeparator ToolSeparator{ToolBar, 286};
    tk::TImage imgLogo{ToolBar, {0, 0, 132, 38}};
    tk::TToolButton tbSalir{ToolBar, acSalir};

    tk::TRadioGroup rgTipoDoc{*this, {8, 100, 153, 73}, L"Documento",
                              {L"DNI", L"Carné Conducir ", L"Pasaporte"}};
    tk::TComboBox cboRegion{*this, {184, 116, 120, 0}};
    tk::TComboBox cboCountry{*this, {312, 116, 120, 0}};
    tk::TCheckBox cbAutoDetectState{*this, {184, 140, 121, 21}, L"Autodetectar estado"};
    tk::TComboBox cboState{*this, {312, 140, 120, 0}};

    tk::TPanel PanelImg{*this, {8, 183, 281, 153}};
    tk::TImage imgId{PanelImg, kIdImageBox};
    tk::TPanel Panel2{*this, {8, 366, 89, 90}};
    tk::TImage imgFace{Panel2, kFaceImageBox};
    tk::TPanel Panel3{*this, {120, 366, 169, 90}};
    tk::TImage imgSignature{Panel3, kSignatureImageBox};
    tk::TLabel lbDocumento{*this, {8, 338, 0, 0}, L"Documento de Identidad"};
    tk::TLabel lbCara{*this, {8, 458, 0, 0}, L"Cara"};
    tk::TLabel lbFirma{*this, {120, 458, 0, 0}, L"Firma"};

    // The rows of labelled edit boxes: labels end at 381, boxes start at 392.
    tk::TLabel lbNumero{*this, {300, 183, 81, 21}, L"Número"};
    tk::TEdit txtID{*this, {392, 183, 100, 21}};
    tk::TLabel lbNombre{*this, {300, 213, 81, 21}, L"Nombre"};
    tk::TEdit txtFirstName{*this, {392, 213, 100, 21}};
    tk::TEdit txtMiddleName{*this, {494, 213, 100, 21}};
    tk::TLabel lbSexo{*this, {596, 213, 54, 21}, L"Sexo"};
    tk::TEdit txtSexo{*this, {654, 213, 20, 21}};
    tk::TLabel lbApellidos{*this, {300, 243, 81, 21}, L"Apellidos"};
    tk::TEdit txtApellido1{*this, {392, 243, 140, 21}};
    tk::TEdit txtApellido2{*this, {534, 243, 140, 21}};
    tk::TLabel lbDireccion{*this, {300, 273, 81, 21}, L"Dirección"};
    tk::TEdit txtAddress{*this, {392, 273, 282, 21}};
    tk::TLabel lbLocalidad{*this, {300, 303, 81, 21}, L"Localidad"};
    tk::TEdit txtCity{*this, {392, 303, 200, 21}};
    tk::TLabel lbProvincia{*this, {300, 333, 81, 21}, L"Provincia"};
    tk::TEdit txtProvincia{*this, {392, 333, 200, 21}};
    tk::TLabel lbNacioEn{*this, {300, 363, 81, 21}, L"Nació en"};
    tk::TEdit txtNacioEnLocalidad{*this, {392, 363, 140, 21}};
    tk::TEdit txtNacioEnProvincia{*this, {534, 363, 140, 21}};
    tk::TLabel lbFNacimiento{*this, {300, 393, 81, 21}, L"F. Nacimiento"};
    tk::TEdit txtDOB{*this, {392, 393, 70, 21}};
    tk::TLabel lbHijoDe{*this, {300, 423, 81, 21}, L"Hijo de"};
    tk::TEdit txtHijoDe{*this, {392, 423, 282, 21}};
    tk::TLabel lbFExpedicion{*this, {300, 453, 81, 21}, L"F. Expedición"};
    tk::TEdit txtIssue{*this, {392, 453, 70, 21}};
    tk::TLabel lbFCaducidad{*this, {500, 453, 100, 21}, L"F. Caducidad"};
    tk::TEdit txtExpires{*this, {604, 453, 70, 21}};

    tk::TStatusBar StatusBar{*this, {0, kClientHeight - 20, kClientWidth, 20}, {546, 295}};
    tk::TProgressBar PBScan{StatusBar, {1, 2, 544, 16}};
};
