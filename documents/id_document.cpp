#include "documents/id_document.h"

#include "api/engine.h"
#include "api/lib_error.h"
#include "api/text.h"
#include "config/config_merivox.h"
#include "documents/id_data.h"
#include "scan/scanner.h"
#include "vendor/vendor.h"

TIdDocument::TIdDocument() : Errors(new TLibError), IdData(new TIdData) {}

TIdDocument::~TIdDocument() {
    delete IdData;
    delete Errors;
}

TIdDocument::Busy::Busy(TIdDocument& document, bool& flag) : flag_(flag) {
    flag_ = true;
    try {
        document.Engine->UpdateActions();
    } catch (...) {
        flag_ = false;
        throw;
    }
}

TConfigMerivox& TIdDocument::Settings() const { return *Engine->Config; }

bool TIdDocument::SendScannerSettings(short widthMm, short heightMm) {
    TScanner& scanner = *Engine->Scanner;
    const bool color = scanner.SetColor(Settings().Color);
    const bool resolution = scanner.SetResolution(Settings().Resolution);
    const bool size = scanner.SetSize(widthMm, heightMm);
    return color && resolution && size;
}

std::string TIdDocument::ImageFileName(const std::string& suffix) const {
    return Settings().IMGPath + "\\" + Engine->ImgBaseName + suffix + "." + Settings().IMGFormat;
}

std::string TIdDocument::FaceFileName() const { return ImageFileName("F"); }

std::string TIdDocument::SignatureFileName() const { return ImageFileName("S"); }

bool TIdDocument::ApplyJpegQuality() {
    if (!SameText(Settings().IMGFormat, "JPG")) return true;
    const short result = SetJpgQuality(static_cast<short>(Settings().JPEGQuality));
    if (result == 0) return true;
    Errors->ShowScanError(result);
    return false;
}

bool TIdDocument::SaveDocumentImage(const std::string& suffix, short rotation) {
    const std::string path = ImageFileName(suffix);
    if (!ApplyJpegQuality()) return false;
    const short result = LoadRotateSave("", rotation, 0, path.c_str());
    if (result == 0) return true;
    Errors->ShowScanError(result);
    return false;
}
