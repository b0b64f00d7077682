// The application's per-user settings as the end of a run leaves them on disk: the exact file written, the
// first start, settings files that are damaged or in the way, the save veto, the removal of the settings, the
// desktop's privacy policy and the desktop's list of recent documents. Each case reads the settings as
// start-up does and ends the run as ExitInstance does, in this test's own XDG folders.

#include "desktop/cdesktoprecentdocs.h"
#include "desktop/cdesktopshell.h"
#include "framework/crecentfilelist.h"
#include "framework/cwinapp.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QtTest>

#include <gio/gio.h>
#include <memory>
#include <pwd.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// Serves twice: StartApp passes it to SetRegistryKey, and ConfigFolder uses it as a folder name.
// The two must stay equal, or the tests would look at files the application does not touch.
const QString kRegistryKey = QStringLiteral("Local AppWizard-Generated Applications");

QString ConfigFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QLatin1Char('/')
        + kRegistryKey;
}

// The path is spelled out here instead of being asked of the application, so a change of folder or
// file name in the application makes the cases fail.
QString SettingsFile()
{
    return ConfigFolder() + QStringLiteral("/禾澜.conf");
}

QString XbelFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + QStringLiteral("/recently-used.xbel");
}

// A null array means no file.
void WriteFile(const QString& strPath, const QByteArray& content)
{
    // Null and empty differ here: QByteArray() creates nothing, while QByteArray("") creates a
    // file of zero bytes. The rows "no list yet" and "empty file" of desktopList depend on it.
    if (content.isNull())
        return;
    // cleanup() removes the settings folder after each row, so the parent has to be made again.
    QDir().mkpath(QFileInfo(strPath).absolutePath());
    QFile file(strPath);
    // A failing check returns from this helper alone. The test is marked as failed, but its
    // function goes on after the call.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(content), content.size());
    // The bytes must reach the file before its time is set; data still buffered would be written
    // on closing and change the modification time again.
    QVERIFY(file.flush());
    // QSettings (Qt 6.4.2) keeps a file it has read in a cache of its own and reads it again only when its
    // size or modification time changed. A file of the same size rewritten within the file system's timestamp
    // granularity would be taken for the one a previous row left, so each file written here gets a
    // modification time of its own.
    static qint64 s_nWrites = 0;
    // The counter lives as long as the process, so times do not repeat between rows: the first
    // file gets 946684801, the second 946684802.
    QVERIFY(file.setFileTime(
        QDateTime::fromSecsSinceEpoch(946684800 + ++s_nWrites), QFileDevice::FileModificationTime));
}

// Null when there is no readable file.
QByteArray ReadFile(const QString& strPath)
{
    // An empty file and a missing one give results that compare equal, since QByteArray treats
    // null and empty as the same in ==. A case that cares about the difference has to check for
    // the file itself, as fileAfterRun does.
    QFile file(strPath);
    if (!QFileInfo(strPath).isFile() || !file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

// Newest first, with empty slots included as empty strings, so positions can be compared too.
// Without a list, as under a forbidding privacy policy, the result has no elements.
QStringList Entries(const CWinApp& app)
{
    QStringList entries;
    if (const CRecentFileList* pList = app.GetRecentFileList()) {
        for (int nIndex = 0; nIndex < pList->GetSize(); ++nIndex)
            entries.append((*pList)[nIndex]);
    }
    return entries;
}

// The application up to the end of the settings step of its start-up.
std::unique_ptr<CWinApp> StartApp()
{
    // The registry key has to be set before the settings are loaded, because the file to read lies
    // in the folder named after it. The 4 is the number of recent files kept, which the expected
    // files below rely on.
    auto pApp = std::make_unique<CWinApp>();
    pApp->SetShellServices(std::make_unique<CDesktopShell>());
    pApp->InitApplication({QStringLiteral("tarvel")});
    pApp->SetRegistryKey(kRegistryKey);
    pApp->LoadStdProfileSettings(4);
    return pApp;
}

// Writes to GSettings' default backend, which initTestCase makes the in-memory one. The value
// belongs to that backend and not to the object released here, so an application started later in
// this process reads it.
void SetRememberRecentFiles(bool bRemember)
{
    GSettings* pSettings = g_settings_new("org.gnome.desktop.privacy");
    g_settings_set_boolean(pSettings, "remember-recent-files", bRemember);
    g_object_unref(pSettings);
}

// Lets unique_ptr release GLib's list on each way out of a function, including a failed check;
// unique_ptr does not call it for null.
struct CBookmarkFileFree
{
    void operator()(GBookmarkFile* p) const { g_bookmark_file_free(p); }
};
using CBookmarks = std::unique_ptr<GBookmarkFile, CBookmarkFileFree>;

// Null when GLib cannot read the file as a list of recent documents.
CBookmarks LoadXbel()
{
    // The list is owned before loading starts, so the early return on a failed load frees it as
    // well.
    CBookmarks pList(g_bookmark_file_new());
    if (!g_bookmark_file_load_from_file(pList.get(), QFile::encodeName(XbelFile()).constData(), nullptr))
        return nullptr;
    return pList;
}

// Lists of recent documents are keyed by URI, so paths must be converted the way GLib does it: a
// file named "no extension" ends in "no%20extension". GLib needs an absolute path here and returns
// a string the caller must free, hence the copy before g_free.
QByteArray Uri(const QString& strPath)
{
    gchar* pszUri = g_filename_to_uri(QFile::encodeName(strPath).constData(), nullptr, nullptr);
    const QByteArray uri(pszUri);
    g_free(pszUri);
    return uri;
}

// GLib returns null for a URI that is not in the list; that becomes a null array, so a comparison
// with an expected type fails instead of crashing.
QByteArray MimeType(GBookmarkFile* pList, const QByteArray& uri)
{
    gchar* pszType = g_bookmark_file_get_mime_type(pList, uri.constData(), nullptr);
    const QByteArray type(pszType);
    g_free(pszType);
    return type;
}

// How often the application recorded the document; 0 when it never did.
int UseCount(GBookmarkFile* pList, const QByteArray& uri, const QByteArray& appName)
{
    // The three null arguments decline the command line, the time stamp and the error. GLib
    // returns false when the document or this application's record of it is missing, which is
    // reported as 0.
    guint nCount = 0;
    if (!g_bookmark_file_get_application_info(
            pList, uri.constData(), appName.constData(), nullptr, &nCount, nullptr, nullptr))
        return 0;
    return static_cast<int>(nCount);
}

// What stands in the way when the application starts: nothing, a folder at the settings file's
// path, a plain file at the path of the folder that should hold it, or a settings file without
// read permission.
enum class EObstacle { None, Directory, FolderIsFile, Unreadable };

} // namespace

// Needed to use the enum as a test data column. It specialises a Qt template, so it has to stand
// at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(EObstacle)

class tst_ProfileSettings : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    // Qt Test calls this after each data row, not once per function, so a row starts without the
    // files and policy of the one before.
    void cleanup();

    void fileAfterRun_data();
    void fileAfterRun();
    void entriesReadBack_data();
    void entriesReadBack();
    void damagedSettings_data();
    void damagedSettings();
    void saveVeto();
    void unregister_data();
    void unregister();
    void privacyPolicy_data();
    void privacyPolicy();
    void desktopList_data();
    void desktopList();

private:
    // Returns the full path of a new empty file in m_documents, or a null string when it cannot be
    // created.
    QString MakeDocument(const QString& strName);
    static void RunCaseAsUnprivilegedUser();

    // Holds real documents for the cases that check the desktop's list; it stays until the test
    // object is destroyed, while cleanup() empties only the settings side.
    QTemporaryDir m_documents;
};

void tst_ProfileSettings::initTestCase()
{
    // The cases delete settings and recent-document lists: only ever in the home ctest makes for this test.
    QVERIFY2(QDir::homePath().contains(QLatin1String("/home-")), "run through ctest");
    // The desktop's settings stay in this process, where the test sets the privacy policy.
    qputenv("GSETTINGS_BACKEND", "memory");
    // The backend variable is set before this first use of GSettings, because GIO chooses its
    // default backend once per process.
    GSettingsSchemaSource* pSource = g_settings_schema_source_get_default();
    GSettingsSchema* pSchema
        = pSource ? g_settings_schema_source_lookup(pSource, "org.gnome.desktop.privacy", TRUE) : nullptr;
    // g_settings_new aborts the whole process for an unknown schema. Checking here turns that into
    // a readable failure, and Qt Test then runs none of the cases.
    QVERIFY2(pSchema, "the GNOME desktop schemas (gsettings-desktop-schemas) are not installed");
    g_settings_schema_unref(pSchema);
    QVERIFY(m_documents.isValid());
}

void tst_ProfileSettings::cleanup()
{
    // Gives the file its permissions back in case the unreadable row ended before doing so itself.
    QFile::setPermissions(SettingsFile(), QFile::ReadOwner | QFile::WriteOwner);
    // The two calls cover both shapes the path can have: a folder with its contents, or the plain
    // file that the FolderIsFile rows put there. The one that does not fit has no effect, so the
    // results are not checked.
    QDir(ConfigFolder()).removeRecursively();
    QFile::remove(ConfigFolder());
    QFile::remove(XbelFile());
    // The policy is kept in this process, so the "history forbidden" row would otherwise switch
    // off the recent-file list for the rows after it.
    SetRememberRecentFiles(true);
}

// File permissions do not stop root. As root, the current case runs again in this test's program as the user
// nobody, with a home and XDG folders of its own that it owns.
void tst_ProfileSettings::RunCaseAsUnprivilegedUser()
{
    // The record belongs to the C library: it is not freed, and another user lookup before its
    // last use below could overwrite it.
    const passwd* pUser = getpwnam("nobody");
    QVERIFY2(pUser, "the system has no user nobody");
    // The name must contain "/home-", because the child runs initTestCase too and refuses to start
    // with any other home.
    QTemporaryDir home(QDir::tempPath() + QStringLiteral("/home-nobody-XXXXXX"));
    QVERIFY(home.isValid());
    const QString strRuntime = home.filePath(QStringLiteral("runtime"));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), strRuntime);
    const QList<std::pair<QString, QString>> folders {{u"XDG_CONFIG_HOME"_s, u".config"_s},
        {u"XDG_DATA_HOME"_s, u".local/share"_s}, {u"XDG_STATE_HOME"_s, u".local/state"_s},
        {u"XDG_CACHE_HOME"_s, u".cache"_s}};
    for (const auto& [strVariable, strFolder] : folders) {
        environment.insert(strVariable, home.filePath(strFolder));
        QVERIFY(QDir().mkpath(home.filePath(strFolder)));
    }
    QVERIFY(QDir().mkpath(strRuntime));
    // Access for the owner alone is what the XDG base directory specification demands of the
    // runtime folder.
    QVERIFY(QFile::setPermissions(strRuntime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    // Hidden is essential: the folders made above start with a dot and would otherwise be passed
    // over. Walking the tree also finds the parents mkpath created on the way, such as .local
    // above .local/share.
    QDirIterator it(
        home.path(), QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    QStringList owned {home.path()};
    while (it.hasNext())
        owned << it.next();
    // Done once the whole tree exists, since a folder made later would belong to root and the
    // child could not write there. The home itself is put in first, because the iterator yields
    // only what is inside it.
    for (const QString& strFolder : owned)
        QCOMPARE(::chown(QFile::encodeName(strFolder).constData(), pUser->pw_uid, pUser->pw_gid), 0);

    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    // Qt Test accepts function:row on the command line, here "damagedSettings:unreadable", and
    // reports it as "damagedSettings(unreadable)"; the check at the end turns one form into the
    // other. The replacement changes every colon, so a row run this way must have none in its
    // name.
    const QString strCase = QStringLiteral("%1:%2").arg(
        QString::fromLatin1(QTest::currentTestFunction()), QString::fromUtf8(QTest::currentDataTag()));
    // Changing the user and group ids would still leave root's supplementary groups, so these are
    // cleared as well.
    child.start(QStringLiteral("setpriv"),
        {u"--reuid"_s, QString::number(pUser->pw_uid), u"--regid"_s, QString::number(pUser->pw_gid),
            u"--clear-groups"_s, QCoreApplication::applicationFilePath(), strCase});
    // Also fails when setpriv could not be started; the message then comes from QProcess, as there
    // is no output to show.
    QVERIFY2(child.waitForFinished(60000), qPrintable(child.errorString()));
    const QByteArray output = child.readAll();
    QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, output.constData());
    // Passed, not skipped: it did run without root's rights.
    QVERIFY2(output.contains("PASS   : tst_ProfileSettings::" + strCase.toUtf8().replace(':', '(') + ')'),
        output.constData());
}

// The file stays empty, so its type can be told from its name but not from its content.
QString tst_ProfileSettings::MakeDocument(const QString& strName)
{
    const QString strPath = m_documents.filePath(strName);
    QFile file(strPath);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    return strPath;
}

// The column "after" is compared byte for byte, so the order of sections, the blank line between
// them and the %20 for a space in a section name are part of what is tested.
void tst_ProfileSettings::fileAfterRun_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QStringList>("adds");
    QTest::addColumn<int>("previewPages");
    // What the run sets the page count to; -1 leaves it as read.
    QTest::addColumn<int>("newPreviewPages");
    QTest::addColumn<QByteArray>("after");

    const QString a = QStringLiteral("/docs/a.txt"), b = QStringLiteral("/docs/b.txt"),
                  c = QStringLiteral("/docs/c.txt"), d = QStringLiteral("/docs/d.txt"),
                  e = QStringLiteral("/docs/e.txt");
    // As many entries as the list holds, so one more file must push an old one out, while
    // reopening a listed file must not.
    const QByteArray fourOld
        = "[Recent%20File%20List]\nFile1=/old/1\nFile2=/old/2\nFile3=/old/3\nFile4=/old/4\n";

    // Also: a page count of 0 is never written.
    QTest::addRow("first start, nothing opened")
        << QByteArray() << QStringList() << 0 << -1 << QByteArray("");
    // After the fourth file the list is d, c, b, a; e goes to the front and a drops off the end.
    QTest::addRow("five opened, the last four kept")
        << QByteArray() << QStringList {a, b, c, d, e} << 0 << -1
        << QByteArray("[Recent%20File%20List]\nFile1=/docs/e.txt\nFile2=/docs/d.txt\nFile3=/docs/c.txt\n"
                      "File4=/docs/b.txt\n");
    // The reopened entry moves instead of being doubled: 3 goes to the front, 1 and 2 shift down
    // by one, and 4 keeps its place.
    QTest::addRow("earlier list, its third opened again")
        << fourOld << QStringList {QStringLiteral("/old/3")} << 0 << -1
        << QByteArray("[Recent%20File%20List]\nFile1=/old/3\nFile2=/old/1\nFile3=/old/2\nFile4=/old/4\n");
    QTest::addRow("earlier list, a new file pushes the last out")
        << fourOld << QStringList {a} << 0 << -1
        << QByteArray(
               "[Recent%20File%20List]\nFile1=/docs/a.txt\nFile2=/old/1\nFile3=/old/2\nFile4=/old/3\n");
    // Slot 1 is empty and is left out of the file without moving File2 up. File9 lies beyond the
    // four slots, so it is not loaded and is gone after the section is rewritten.
    QTest::addRow("the section is replaced whole, entries keep their places")
        << QByteArray("[Recent%20File%20List]\nFile2=/old/2\nFile9=/old/stale\n") << QStringList() << 0 << -1
        << QByteArray("[Recent%20File%20List]\nFile2=/old/2\n");
    // With nothing in slots 1 to 4 there is no entry to write, and the heading disappears too. The
    // file itself remains, with zero bytes.
    QTest::addRow("a section without entries goes")
        << QByteArray("[Recent%20File%20List]\nFile9=/old/stale\n") << QStringList() << 0 << -1
        << QByteArray("");
    QTest::addRow("other sections kept")
        << QByteArray("[Other]\nkeep=yes\n") << QStringList {a} << 0 << -1
        << QByteArray("[Other]\nkeep=yes\n\n[Recent%20File%20List]\nFile1=/docs/a.txt\n");
    QTest::addRow("preview pages carried") << QByteArray("[Settings]\nPreviewPages=7\n") << QStringList() << 7
                                           << -1 << QByteArray("[Settings]\nPreviewPages=7\n");
    QTest::addRow("preview pages set during the run")
        << QByteArray() << QStringList() << 0 << 12 << QByteArray("[Settings]\nPreviewPages=12\n");
}

void tst_ProfileSettings::fileAfterRun()
{
    QFETCH(QByteArray, before);
    QFETCH(QStringList, adds);
    QFETCH(int, previewPages);
    QFETCH(int, newPreviewPages);
    QFETCH(QByteArray, after);

    WriteFile(SettingsFile(), before);
    auto pApp = StartApp();
    // Like the keys of a registry, the application's settings exist from the first start on.
    QVERIFY(QFileInfo(SettingsFile()).isFile());
    QCOMPARE(pApp->m_nNumPreviewPages, previewPages);
    for (const QString& strPath : adds)
        pApp->AddToRecentFileList(strPath);
    if (newPreviewPages >= 0)
        pApp->m_nNumPreviewPages = newPreviewPages;
    QCOMPARE(pApp->ExitInstance(), 0);
    // Checked apart from the content: in the rows that expect an empty file, a deleted one would
    // pass the comparison below.
    QVERIFY(QFileInfo(SettingsFile()).isFile());
    QCOMPARE(ReadFile(SettingsFile()), after);
}

void tst_ProfileSettings::entriesReadBack_data()
{
    QTest::addColumn<QStringList>("paths");

    QTest::addRow("plain") << QStringList {QStringLiteral("/docs/a.txt")};
    // A bare comma would make QSettings read the value as a list, and a semicolon, quote or
    // backslash also has a meaning in the format. These paths come back whole only if they are
    // quoted and escaped on writing.
    QTest::addRow("separators of the settings format") << QStringList {QStringLiteral("/docs/a, b.txt"),
        QStringLiteral("/docs/x;y=z \"q\" [s].txt"), QStringLiteral("/docs/back\\slash #not a comment")};
    QTest::addRow("Chinese and spaces") << QStringList {QStringLiteral("/文档/工作 笔记.txt")};
    QTest::addRow("leading and trailing spaces") << QStringList {QStringLiteral("/docs/ padded .txt")};
}

void tst_ProfileSettings::entriesReadBack()
{
    QFETCH(QStringList, paths);

    // Taken from the first run's list and not from the column, because the list is newest first
    // and includes the empty slots.
    QStringList expected;
    {
        // The block destroys the first application before the second starts, so what the second
        // one shows can only come from the file.
        auto pApp = StartApp();
        for (const QString& strPath : paths)
            pApp->AddToRecentFileList(strPath);
        expected = Entries(*pApp);
        pApp->ExitInstance();
    }
    auto pApp = StartApp();
    QCOMPARE(Entries(*pApp), expected);
    // Another reader of the same format finds the same values.
    QSettings settings(SettingsFile(), QSettings::IniFormat);
    // File1 is the path opened last, so in the row with three paths this checks the one with the
    // backslash and the number sign.
    QCOMPARE(settings.value(QStringLiteral("Recent File List/File1")).toString(), expected.first());
}

// The rows fall into two groups. Where the file parses and only single values are bad, it is
// rewritten and "after" is given; where it cannot be read or written back faithfully, "after" is
// null and the file must survive untouched, even though a document was opened.
void tst_ProfileSettings::damagedSettings_data()
{
    QTest::addColumn<EObstacle>("obstacle");
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<int>("previewPages");
    // Null: the file as it was before.
    QTest::addColumn<QByteArray>("after");

    // Stands for an empty slot in the expected lists.
    const QString none;
    const QString newEntry = QStringLiteral("/docs/new.txt");

    // "a, b" is read as a list and File3 as a byte array, so neither counts as a path and just
    // slot 2 is filled. The new document shifts the slots down by one, which moves ok.txt from
    // File2 to File3 and leaves File2 out. The page count is read as 0, and 0 is not written, so
    // "abc" stays.
    QTest::addRow("values of the wrong type")
        << EObstacle::None
        << QByteArray(
               "[Recent%20File%20List]\nFile1=a, b\nFile2=/docs/ok.txt\nFile3=@ByteArray(/docs/bytes)\n"
               "[Settings]\nPreviewPages=abc\n")
        << QStringList {none, QStringLiteral("/docs/ok.txt"), none, none} << 0
        << QByteArray("[Recent%20File%20List]\nFile1=/docs/new.txt\nFile3=/docs/ok.txt\n\n"
                      "[Settings]\nPreviewPages=abc\n");
    // 99999999999 does not fit an int, whose largest value is 2147483647, so the count is read as
    // 0 and the text in the file is kept.
    QTest::addRow("number too large")
        << EObstacle::None
        << QByteArray("[Recent%20File%20List]\nFile1=/docs/1.txt\n[Settings]\nPreviewPages=99999999999\n")
        << QStringList {QStringLiteral("/docs/1.txt"), none, none, none} << 0
        << QByteArray("[Recent%20File%20List]\nFile1=/docs/new.txt\nFile2=/docs/1.txt\n\n"
                      "[Settings]\nPreviewPages=99999999999\n");
    // The section heading breaks off before its bracket. The entries ahead of the break are still
    // offered to the user, but saving would replace a file that was not fully understood, so it
    // must stay as it is.
    QTest::addRow("truncated") << EObstacle::None
                               << QByteArray(
                                      "[Recent%20File%20List]\nFile1=/docs/1.txt\nFile2=/docs/2.txt\n[Sett")
                               << QStringList {QStringLiteral("/docs/1.txt"), QStringLiteral("/docs/2.txt"),
                                      none, none}
                               << 0 << QByteArray();
    QTest::addRow("a line that is no setting")
        << EObstacle::None << QByteArray("[Recent%20File%20List]\nFile1=/docs/1.txt\nnot a setting\n")
        << QStringList {QStringLiteral("/docs/1.txt"), none, none, none} << 0 << QByteArray();
    QTest::addRow("binary") << EObstacle::None
                            << QByteArray::fromHex(
                                   "89504e470d0a1a0a0000000d4948445200000001000000010806000000")
                            << QStringList {none, none, none, none} << 0 << QByteArray();
    // Parses, but would be written back with the accented letter lost.
    QTest::addRow("not UTF-8") << EObstacle::None
                               << QByteArray(
                                      "[Other]\nname=caf\xe9\n[Recent%20File%20List]\nFile1=/docs/1.txt\n")
                               << QStringList {QStringLiteral("/docs/1.txt"), none, none, none} << 0
                               << QByteArray();
    QTest::addRow("a folder in its place")
        << EObstacle::Directory << QByteArray() << QStringList {none, none, none, none} << 0 << QByteArray();
    QTest::addRow("its folder cannot be made") << EObstacle::FolderIsFile << QByteArray()
                                               << QStringList {none, none, none, none} << 0 << QByteArray();
    QTest::addRow("unreadable") << EObstacle::Unreadable
                                << QByteArray("[Recent%20File%20List]\nFile1=/docs/1.txt\n")
                                << QStringList {none, none, none, none} << 0 << QByteArray();
}

// Sets up the obstacle, runs the application once with a new document, then checks that whatever
// was in the way is still there. The two switches belong together: a new obstacle needs a branch
// in both.
void tst_ProfileSettings::damagedSettings()
{
    QFETCH(EObstacle, obstacle);
    QFETCH(QByteArray, before);
    QFETCH(QStringList, entries);
    QFETCH(int, previewPages);
    QFETCH(QByteArray, after);

    switch (obstacle) {
    case EObstacle::None:
        WriteFile(SettingsFile(), before);
        break;
    case EObstacle::Directory:
        QVERIFY(QDir().mkpath(SettingsFile()));
        break;
    case EObstacle::FolderIsFile:
        WriteFile(ConfigFolder(), "in the way");
        break;
    case EObstacle::Unreadable:
        // The child is not root, so it takes the path below and does not start another one. The
        // result of its run becomes the result of this row.
        if (geteuid() == 0) {
            RunCaseAsUnprivilegedUser();
            return;
        }
        WriteFile(SettingsFile(), before);
        // Write permission is left on purpose: the application could overwrite the file, and the
        // row shows that it does not when it was unable to read it.
        QVERIFY(QFile::setPermissions(SettingsFile(), QFile::WriteOwner));
        break;
    }

    auto pApp = StartApp();
    QCOMPARE(Entries(*pApp), entries);
    QCOMPARE(pApp->m_nNumPreviewPages, previewPages);
    pApp->AddToRecentFileList(QStringLiteral("/docs/new.txt"));
    // The run ends with 0 even where the settings could not be saved.
    QCOMPARE(pApp->ExitInstance(), 0);

    switch (obstacle) {
    case EObstacle::None:
        QCOMPARE(ReadFile(SettingsFile()), after.isNull() ? before : after);
        break;
    case EObstacle::Directory:
        QVERIFY(QFileInfo(SettingsFile()).isDir());
        break;
    case EObstacle::FolderIsFile:
        QCOMPARE(ReadFile(ConfigFolder()), QByteArray("in the way"));
        break;
    case EObstacle::Unreadable:
        // ReadFile could not open the file otherwise and would return null.
        QVERIFY(QFile::setPermissions(SettingsFile(), QFile::ReadOwner | QFile::WriteOwner));
        QCOMPARE(ReadFile(SettingsFile()), before);
        break;
    }
}

// Changes both the list and the page count before the veto, so a save of either would show in the
// byte comparison.
void tst_ProfileSettings::saveVeto()
{
    const QByteArray before = "[Recent%20File%20List]\nFile1=/docs/1.txt\n";
    WriteFile(SettingsFile(), before);
    auto pApp = StartApp();
    pApp->AddToRecentFileList(QStringLiteral("/docs/2.txt"));
    pApp->m_nNumPreviewPages = 3;
    pApp->SetSaveSettingsVeto(true);
    QCOMPARE(pApp->ExitInstance(), 0);
    QCOMPARE(ReadFile(SettingsFile()), before);
}

// The column "folderLeft" tells whether the settings folder must outlive the removal: it may go
// only when nothing else is in it.
void tst_ProfileSettings::unregister_data()
{
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<bool>("otherAppBeside");
    QTest::addColumn<bool>("folderLeft");

    QTest::addRow("settings only") << QByteArray("[Recent%20File%20List]\nFile1=/docs/1.txt\n") << false
                                   << false;
    QTest::addRow("another application's settings beside")
        << QByteArray("[Recent%20File%20List]\nFile1=/docs/1.txt\n") << true << true;
    // No file is written beforehand, but start-up creates an empty one, so there is still
    // something to remove.
    QTest::addRow("no settings at all") << QByteArray() << false << false;
}

void tst_ProfileSettings::unregister()
{
    QFETCH(QByteArray, settings);
    QFETCH(bool, otherAppBeside);
    QFETCH(bool, folderLeft);

    const QString strOther = ConfigFolder() + QStringLiteral("/Other.conf");
    WriteFile(SettingsFile(), settings);
    if (otherAppBeside)
        WriteFile(strOther, "[General]\nx=1\n");

    auto pApp = StartApp();
    // Leaves an unsaved change in memory, which a save at the end of the run would write into a
    // new file.
    pApp->AddToRecentFileList(QStringLiteral("/docs/2.txt"));
    QVERIFY(pApp->Unregister());
    // The unregister switch vetoes the save, so nothing comes back at the end of the run.
    pApp->SetSaveSettingsVeto(true);
    pApp->ExitInstance();

    QVERIFY(!QFileInfo::exists(SettingsFile()));
    QCOMPARE(QFileInfo(ConfigFolder()).isDir(), folderLeft);
    if (otherAppBeside)
        QCOMPARE(ReadFile(strOther), QByteArray("[General]\nx=1\n"));
}

// $DOC stands for the document's path, which lies in a temporary folder and is not known until the
// test runs.
void tst_ProfileSettings::privacyPolicy_data()
{
    QTest::addColumn<bool>("remember");
    QTest::addColumn<QByteArray>("after");

    QTest::addRow("history allowed") << true
                                     << QByteArray("[Recent%20File%20List]\nFile1=$DOC\nFile2=/docs/1.txt\n");
    QTest::addRow("history forbidden") << false << QByteArray("[Recent%20File%20List]\nFile1=/docs/1.txt\n");
}

void tst_ProfileSettings::privacyPolicy()
{
    QFETCH(bool, remember);
    QFETCH(QByteArray, after);

    const QString strDocument = MakeDocument(QStringLiteral("policy.txt"));
    WriteFile(SettingsFile(), "[Recent%20File%20List]\nFile1=/docs/1.txt\n");
    // Must come before StartApp, because the decision whether there is a list at all is made while
    // the settings are loaded.
    SetRememberRecentFiles(remember);

    auto pApp = StartApp();
    QCOMPARE(pApp->GetRecentFileList() != nullptr, remember);
    // Called under both policies: without a list, the call must leave the settings and the
    // desktop's list alone.
    pApp->AddToRecentFileList(strDocument);
    pApp->ExitInstance();

    // Forbidden, the list is neither read nor written, and the desktop hears of nothing.
    QCOMPARE(ReadFile(SettingsFile()), QByteArray(after).replace("$DOC", QFile::encodeName(strDocument)));
    QCOMPARE(QFileInfo::exists(XbelFile()), remember);
}

void tst_ProfileSettings::desktopList_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<bool>("foreignEntry");
    QTest::addColumn<bool>("corrupt");

    // Another program's list, as GLib writes it.
    CBookmarks pForeign(g_bookmark_file_new());
    // GLib adds the bookmark when the URI is new, so the list needs no separate step for it.
    // Registering the application next gives it a use count of 1, the number desktopList expects
    // to find unchanged.
    g_bookmark_file_set_mime_type(
        pForeign.get(), "file:///home/someone/report.odt", "application/vnd.oasis.opendocument.text");
    g_bookmark_file_add_application(
        pForeign.get(), "file:///home/someone/report.odt", "LibreOffice", "soffice %u");
    gsize nLength = 0;
    gchar* pszData = g_bookmark_file_to_data(pForeign.get(), &nLength, nullptr);
    // The length is passed explicitly and the bytes are copied, so GLib's buffer can be freed
    // right after.
    const QByteArray foreign(pszData, static_cast<qsizetype>(nLength));
    g_free(pszData);

    QTest::addRow("no list yet") << QByteArray() << false << false;
    QTest::addRow("another program's entry") << foreign << true << false;
    QTest::addRow("empty file") << QByteArray("") << false << false;
    // Cutting the data in half leaves XML that is not closed, which GLib cannot parse.
    QTest::addRow("corrupt") << foreign.left(foreign.size() / 2) << false << true;
}

// Opens one document twice and another once, then reads the list back with GLib, as another
// program would.
void tst_ProfileSettings::desktopList()
{
    QFETCH(QByteArray, before);
    QFETCH(bool, foreignEntry);
    QFETCH(bool, corrupt);

    WriteFile(XbelFile(), before);
    const QString strNotes = MakeDocument(QStringLiteral("notes.txt"));
    const QString strPlain = MakeDocument(QStringLiteral("no extension"));
    auto pApp = StartApp();
    pApp->AddToRecentFileList(strNotes);
    pApp->AddToRecentFileList(strPlain);
    pApp->AddToRecentFileList(strNotes);
    pApp->ExitInstance();

    // A list that cannot be parsed must be left byte for byte, because replacing it would lose the
    // entries of other programs.
    if (corrupt) {
        QCOMPARE(ReadFile(XbelFile()), before);
        return;
    }
    CBookmarks pList = LoadXbel();
    QVERIFY(pList);
    const QByteArray appName = QStringLiteral("禾澜").toUtf8();
    // Reopening raises the count of the existing entry and adds no second one: three calls give
    // counts of 2 and 1 for two documents.
    QCOMPARE(UseCount(pList.get(), Uri(strNotes), appName), 2);
    QCOMPARE(UseCount(pList.get(), Uri(strPlain), appName), 1);
    QCOMPARE(MimeType(pList.get(), Uri(strNotes)), QByteArray("text/plain"));
    // With neither an extension nor content to go by, the type falls back to the general one for
    // unknown data.
    QCOMPARE(MimeType(pList.get(), Uri(strPlain)), QByteArray("application/octet-stream"));
    QCOMPARE(UseCount(pList.get(), "file:///home/someone/report.odt", "LibreOffice"), foreignEntry ? 1 : 0);
    // Two documents of this run, plus the other program's entry where there was one.
    QCOMPARE(g_bookmark_file_get_size(pList.get()), foreignEntry ? 3 : 2);
    // What the user worked on is for the user's eyes only.
    QCOMPARE(
        QFileInfo(XbelFile()).permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
}

// Creates a QCoreApplication without a GUI, so no display is needed, neither here nor in the child
// started for the user nobody.
QTEST_GUILESS_MAIN(tst_ProfileSettings)
#include "tst_profilesettings.moc"
