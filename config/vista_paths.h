// The Windows shell folders the library keeps its files under, resolved once
// per process, and the product's own data folders.
#pragma once
#include <string>

class TVistaPaths {
public:
    // The one instance; the folders are resolved when it is created.
    static TVistaPaths* GetInstance();

    // Stores the product sub-folder ("\Company\Product") and makes sure it
    // exists under the user's and the common application data folders.
    void SetAppFolder(const std::string& folder);
    std::string GetCommonAppDataPath() const;
    std::string GetCommonDocumentsPath() const;

    TVistaPaths(const TVistaPaths&) = delete;
    TVistaPaths& operator=(const TVistaPaths&) = delete;

private:
    TVistaPaths();

    // ANSI paths as Windows returns them, without a trailing backslash;
    // empty when Windows cannot resolve the folder.
    std::string AppFolder;
    std::string AppDataPath;
    std::string CommonAppDataPath;
    std::string CommonDocumentsPath;
};

// Creates an ANSI-named folder with every missing parent; does nothing when
// it exists and reports nothing when it cannot be made.
void ForceDirectories(const std::string& folder);
