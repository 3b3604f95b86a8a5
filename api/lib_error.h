// Turns the vendor libraries' status codes into Spanish messages and shows
// them in an error message box.
#pragma once
#include <string>

class TLibError {
public:
    // Window that owns the boxes; null means the active window at the time.
    void* Owner = nullptr;

    // Scanner and image libraries, and every vendor start and stop call.
    void ShowScanError(short code) const;
    // Recognition library: cards, passports, faces and signatures.
    void ShowIdError(short code) const;
    // True when code is the call's success code; otherwise shows the code's
    // message and returns false.
    bool ScanSucceeded(short code, short success) const;
    bool IdSucceeded(short code, short success) const;

    // "ERROR <code>: <text>"; a code without text ends with ": ".
    static std::string GetScanErrorText(short code);
    static std::string GetIdErrorText(short code);

private:
    void Show(const std::string& text) const;
};
