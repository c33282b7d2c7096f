/*
 * Checks how the user folder is chosen and created, and what is reported when that fails. A folder
 * named in userdir.txt is read and made first; a folder from the command line then takes
 * precedence, and without either the documents folder below HOME is used. The base folders are
 * therefore mounted before FindUserFolder is called, and the write folder, if at all, only
 * afterwards. After a failed creation the output string holds the folder that was tried.
 */
#include "vfs_fixture.h"

#include <unistd.h>

namespace
{
// Points HOME at a folder for one test and puts the old value back.
class CHomeGuard
{
public:
    explicit CHomeGuard(const std::string& home)
    {
        // The value is copied before setenv runs, as the pointer from getenv may not survive the
        // change. The flag keeps a HOME that was unset apart from one that was empty.
        if (const char* old = std::getenv("HOME"))
        {
            m_HadHome = true;
            m_OldHome = old;
        }
        setenv("HOME", home.c_str(), 1);
    }
    ~CHomeGuard()
    {
        if (m_HadHome)
            setenv("HOME", m_OldHome.c_str(), 1);
        else
            unsetenv("HOME");
    }

private:
    bool m_HadHome = false;
    std::string m_OldHome;
};
} // namespace

using UserFolderTest = VfsTest;

TEST_F(UserFolderTest, DocumentsFolderIsTheDefault)
{
    CHomeGuard home((m_Root / "home").string());
    std::filesystem::create_directories(m_Root / "home");
    CVirtualFileSystem::MountBaseFolders(m_Base.string(), m_Edition.string());

    std::string folder;
    // nullptr means that the command line names no folder. There is no userdir.txt either, so the
    // levels below HOME are created, of which none existed.
    ASSERT_TRUE(CVirtualFileSystem::FindUserFolder(nullptr, folder));
    const std::filesystem::path expected = m_Root / "home" / "Documents" / "Quorvex Interactive" / "Korvane";
    EXPECT_EQ(folder, expected.string());
    EXPECT_TRUE(std::filesystem::is_directory(expected));
    ASSERT_TRUE(CVirtualFileSystem::MountWriteFolder(folder));
    EXPECT_EQ(CVirtualFileSystem::GetWriteFolder(), expected.string());
}

TEST_F(UserFolderTest, UserFolderFileIsTrimmedAndItsFolderCreated)
{
    const std::filesystem::path named = m_Root / "named";
    WriteReal(m_Base / "userdir.txt", "  \t" + named.string() + " \r\n");
    CVirtualFileSystem::MountBaseFolders(m_Base.string(), m_Edition.string());

    std::string folder;
    ASSERT_TRUE(CVirtualFileSystem::ReadUserFolderFile(folder));
    EXPECT_EQ(folder, named.string());
    EXPECT_TRUE(std::filesystem::is_directory(named));
    // An existing folder is fine.
    ASSERT_TRUE(CVirtualFileSystem::FindUserFolder(nullptr, folder));
    EXPECT_EQ(folder, named.string());

    // The command line wins, but the file's folder is still made.
    std::filesystem::remove(named);
    const std::string commandLine = (m_Root / "from command line").string();
    ASSERT_TRUE(CVirtualFileSystem::FindUserFolder(&commandLine, folder));
    EXPECT_EQ(folder, commandLine);
    EXPECT_TRUE(std::filesystem::is_directory(commandLine));
    EXPECT_TRUE(std::filesystem::is_directory(named));
}

TEST_F(UserFolderTest, UserFolderFileIsCutAfter511Bytes)
{
    // The cut falls inside the last component, so the folder made shows it.
    const std::filesystem::path parent = m_Root / std::string(150, 'p') / std::string(150, 'q');
    std::filesystem::create_directories(parent);
    const std::string prefix = parent.string() + "/";
    // The last component stays within the 255 bytes a folder name may have.
    ASSERT_LT(prefix.size(), 511u);
    // With the check above this keeps the prefix between 257 and 510 bytes, so the cut leaves 1 to
    // 254 bytes of the last name. With a prefix of 340, for example, 171 of the 260 y's remain.
    ASSERT_GT(prefix.size(), 511u - 255u);
    const std::string text = prefix + std::string(600 - prefix.size(), 'y');
    ASSERT_EQ(text.size(), 600u);
    WriteReal(m_Base / "userdir.txt", text);
    CVirtualFileSystem::MountBaseFolders(m_Base.string(), m_Edition.string());

    std::string folder;
    ASSERT_TRUE(CVirtualFileSystem::ReadUserFolderFile(folder));
    EXPECT_EQ(folder, text.substr(0, 511));
    EXPECT_TRUE(std::filesystem::is_directory(folder));
}

TEST_F(UserFolderTest, EmptyOrMissingUserFolderFileNamesNothing)
{
    CVirtualFileSystem::MountBaseFolders(m_Base.string(), m_Edition.string());
    std::string folder = "stale";
    // A missing file is no error: the call succeeds and clears the folder, which leaves the choice
    // to the command line or the default.
    EXPECT_TRUE(CVirtualFileSystem::ReadUserFolderFile(folder));
    EXPECT_EQ(folder, "");

    WriteReal(m_Base / "userdir.txt", " \r\n\t");
    EXPECT_TRUE(CVirtualFileSystem::ReadUserFolderFile(folder));
    EXPECT_EQ(folder, "");
}

TEST_F(UserFolderTest, FolderThatCannotBeCreatedIsAFailure)
{
    // Each of these must end the program with a non-zero exit code.
    const std::string missingParent = (m_Root / "no such parent" / "user").string();
    // Only the last level is created, so a missing parent makes the call fail.
    WriteReal(m_Base / "userdir.txt", missingParent);
    CVirtualFileSystem::MountBaseFolders(m_Base.string(), m_Edition.string());

    std::string folder;
    EXPECT_FALSE(CVirtualFileSystem::ReadUserFolderFile(folder));
    EXPECT_EQ(folder, missingParent);
    EXPECT_FALSE(CVirtualFileSystem::FindUserFolder(nullptr, folder));
    EXPECT_EQ(folder, missingParent);
    const std::string commandLine = (m_Root / "fine").string();
    // The command-line folder could be made, but the failure of the file's folder decides. The
    // output names the folder that failed, as the error text needs it.
    EXPECT_FALSE(CVirtualFileSystem::FindUserFolder(&commandLine, folder));
    EXPECT_EQ(CVirtualFileSystem::GetUserFolderErrorText(folder),
              "Could not create or read directory: " + missingParent);
    EXPECT_TRUE(Logged("Could not create or read directory: " + missingParent + ", error: No such file or directory"));

    // With the file gone, the failures that follow can only come from the command line.
    std::filesystem::remove(m_Base / "userdir.txt");
    const std::string badCommandLine = (m_Root / "missing" / "deeper").string();
    EXPECT_FALSE(CVirtualFileSystem::FindUserFolder(&badCommandLine, folder));
    EXPECT_EQ(folder, badCommandLine);
    const std::string empty;
    // An empty name is not the same as no name: it fails instead of falling back to the documents
    // folder.
    EXPECT_FALSE(CVirtualFileSystem::FindUserFolder(&empty, folder));

    // A plain file where the folder should be.
    WriteReal(m_Root / "plain", "x");
    EXPECT_FALSE(CVirtualFileSystem::CreateUserFolder((m_Root / "plain").string()));
}

TEST_F(UserFolderTest, NoDocumentsFolderIsAFailure)
{
    // HOME names a plain file, so nothing can be made below it.
    WriteReal(m_Root / "home", "x");
    CHomeGuard home((m_Root / "home").string());
    CVirtualFileSystem::MountBaseFolders(m_Base.string(), m_Edition.string());
    EXPECT_EQ(CVirtualFileSystem::GetDocumentsFolder("Korvane"), "");
    std::string folder = "stale";
    // Without a documents folder the search has nothing left to try. It fails with an empty name,
    // which cannot be mounted for writing either.
    EXPECT_FALSE(CVirtualFileSystem::FindUserFolder(nullptr, folder));
    EXPECT_EQ(folder, "");
    EXPECT_FALSE(CVirtualFileSystem::MountWriteFolder(folder));
}

TEST_F(UserFolderTest, UserSubFolderOfAPackage)
{
    std::string folder;
    EXPECT_TRUE(CVirtualFileSystem::CreateUserSubFolder(m_User.string(), "expansion", folder));
    EXPECT_EQ(folder, m_User.string() + "/expansion");
    EXPECT_TRUE(std::filesystem::is_directory(m_User / "expansion"));

    // Names that climb or are absolute are refused, so the new folder stays below the user folder.
    EXPECT_FALSE(CVirtualFileSystem::CreateUserSubFolder(m_User.string(), "../escape", folder));
    EXPECT_FALSE(CVirtualFileSystem::CreateUserSubFolder(m_User.string(), "/tmp/escape", folder));
    EXPECT_FALSE(std::filesystem::exists(m_Root / "escape"));
    EXPECT_FALSE(CVirtualFileSystem::CreateUserSubFolder(m_User.string(), "missing/deeper", folder));
    // Only one level is made here too, and the output holds the full path that was tried although
    // the call failed.
    EXPECT_EQ(folder, m_User.string() + "/missing/deeper");
}
