// The special folders and the product's data folders.
#include <windows.h>

#include <gtest/gtest.h>

#include "api/text.h"
#include "config/vista_paths.h"
#include "tests/support/environment.h"

namespace {
// Starts each test from a reset environment, since the folders one test makes would spoil the
// checks of another that they are still missing.
class SpecialFolders : public testing::Test {
protected:
    void SetUp() override { ResetEnvironment(); }
};
}  // namespace

TEST_F(SpecialFolders, OneInstanceWithTheShellFolders) {
    TVistaPaths* paths = TVistaPaths::GetInstance();
    EXPECT_EQ(TVistaPaths::GetInstance(), paths);
    EXPECT_EQ(paths->GetCommonAppDataPath(), CommonAppDataFolder());
    EXPECT_EQ(paths->GetCommonDocumentsPath(), CommonDocumentsFolder());
    EXPECT_NE(paths->GetCommonAppDataPath(), "");
    // Callers append paths that begin with their own backslash, so the root must not end in one.
    EXPECT_NE(paths->GetCommonAppDataPath().back(), '\\');
}

TEST_F(SpecialFolders, AppFolderIsMadeUnderBothApplicationDataRoots) {
    const std::string userFolder = AppDataFolder() + "\\Arvensa\\Quorvin";
    const std::string commonFolder = CommonAppDataFolder() + "\\Arvensa\\Quorvin";
    // Shows that the folders found below come from SetAppFolder and were not there before.
    ASSERT_FALSE(FolderExists(AppDataFolder() + "\\Arvensa"));
    ASSERT_FALSE(FolderExists(CommonAppDataFolder() + "\\Arvensa"));

    TVistaPaths::GetInstance()->SetAppFolder("\\Arvensa\\Quorvin");
    EXPECT_TRUE(FolderExists(userFolder));
    EXPECT_TRUE(FolderExists(commonFolder));

    // Existing folders and what they hold are left as they are.
    const std::string kept = commonFolder + "\\kept.txt";
    // CREATE_NEW makes an empty file, and the handle is closed at once so that it cannot get in
    // the way of the second call.
    CloseHandle(CreateFileA(kept.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr));
    TVistaPaths::GetInstance()->SetAppFolder("\\Arvensa\\Quorvin");
    EXPECT_TRUE(FileExists(kept));
}

TEST_F(SpecialFolders, ForceDirectoriesMakesEveryMissingParent) {
    const std::string root = CommonAppDataFolder() + "\\Arvensa";
    const std::string deep = root + "\\uno\\dos\\tres Ñ";
    ForceDirectories(deep);
    EXPECT_TRUE(FolderExists(deep));
    // A trailing backslash names the same folder.
    ForceDirectories(root + "\\otra\\");
    EXPECT_TRUE(FolderExists(root + "\\otra"));
}

TEST_F(SpecialFolders, CharactersOutsideTheCodePageBecomeItsDefaultCharacter) {
    // The expected text depends on the code page: 1252 has the ñ, but no character for U+4E2D,
    // which therefore becomes a question mark.
    ASSERT_EQ(GetACP(), 1252u);
    EXPECT_EQ(WideToAnsi(L"C:\\Año\\\u4E2D"), "C:\\Año\\?");
}
