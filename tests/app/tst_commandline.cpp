// The command line as start-up carries it out, in this process: the real application started with arguments
// against a fixture page on the start address, what it shows (every window caught by the toolkit's show
// events, so that one shown for a moment counts too), the message it gives, its exit code and the settings
// file that the end of the run leaves in the test's home.

#include "cfixtureserver.h"
#include "framework/cdocument.h"
#include "tarveltest.h"

#include <QDir>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QWindow>

using namespace TarvelTest;

namespace {

const QByteArray kStartPage = "<!doctype html><html><head><title>start</title></head><body>w11</body></html>";
const QString kUntitledCaption = QStringLiteral("无标题 - Tarvel");
const QString kRestartSwitch
    = QStringLiteral("-RestartByRestartManager:0f8fad5b-d9cb-469f-a165-70867728950e");
// The settings that every case finds at its start: one file in the recent-file list.
const QByteArray kSeededSettings = "[Recent%20File%20List]\nFile1=/seeded/earlier.txt\n";

// What the end of the run has done with the settings file: written back, with or without the document in
// the list; left alone; removed.
enum class ESettings { Saved, SavedWithDocument, Unchanged, Removed };

// Every window that becomes visible while this exists.
class CShownWindows : public QObject
{
public:
    CShownWindows() { qApp->installEventFilter(this); }
    ~CShownWindows() override { qApp->removeEventFilter(this); }
    CShownWindows(const CShownWindows&) = delete;
    CShownWindows& operator=(const CShownWindows&) = delete;

    const QStringList& Classes() const { return m_classes; }

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override
    {
        // Whatever becomes visible has a native window; a widget's is named after the widget.
        auto* pWindow = qobject_cast<QWindow*>(pWatched);
        if (pEvent->type() != QEvent::Show || !pWindow)
            return false;
        const QObject* pNamed = pWindow;
        for (QWidget* pWidget : QApplication::topLevelWidgets()) {
            if (pWidget->windowHandle() == pWindow)
                pNamed = pWidget;
        }
        m_classes << QString::fromLatin1(pNamed->metaObject()->className());
        return false;
    }

private:
    QStringList m_classes;
};

// The one message box that start-up shows, answered as soon as it is up.
struct CShownMessage
{
    QString text;
    QString caption;
    int icon = 0;

    // For a CModalWatcher: records the box, then closes it.
    std::function<void(QWidget*)> Answer()
    {
        return [this](QWidget* pModal) {
            if (auto* pBox = qobject_cast<QMessageBox*>(pModal)) {
                text = pBox->text();
                caption = pBox->windowTitle();
                icon = pBox->icon();
            }
            pModal->close();
        };
    }
};

} // namespace

Q_DECLARE_METATYPE(ESettings)

class tst_CommandLine : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();

    void startsAsNew_data();
    void startsAsNew();
    void opensFile();
    void endsAtStart_data();
    void endsAtStart();
    void unregisterThatFailsSaysWhy_data();
    void unregisterThatFailsSaysWhy();

private:
    void SeedSettings();
    QString Document() const { return m_documents.filePath(QStringLiteral("notes.txt")); }
    QString Missing() const { return m_documents.filePath(QStringLiteral("missing.txt")); }
    // The arguments with the names of the document and of a missing file in place of DOC and MISSING.
    QStringList Arguments(QStringList arguments) const;

    CFixtureServer m_server;
    QTemporaryDir m_documents;
};

void tst_CommandLine::initTestCase()
{
    // The cases replace the settings file: only ever in the home ctest makes for this test.
    QVERIFY2(QDir::homePath().contains(QLatin1String("/home-")), "run through ctest");
    qputenv("GSETTINGS_BACKEND", "memory");
    QVERIFY(m_documents.isValid());
    QFile document(Document());
    QVERIFY(document.open(QIODevice::WriteOnly));
    QVERIFY(document.write("never read") > 0);
    document.close();
    QVERIFY(m_server.serveAtHome({
        {QStringLiteral("/w11"), kStartPage},
    }));
}

void tst_CommandLine::init()
{
    SeedSettings();
}

void tst_CommandLine::SeedSettings()
{
    // A case may have left a folder in the settings file's place.
    if (QFileInfo(SettingsFile()).isDir())
        QVERIFY(QDir(SettingsFile()).removeRecursively());
    QDir().mkpath(QFileInfo(SettingsFile()).absolutePath());
    QFile file(SettingsFile());
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(kSeededSettings), qint64(kSeededSettings.size()));
}

QStringList tst_CommandLine::Arguments(QStringList arguments) const
{
    arguments.replaceInStrings(QStringLiteral("DOC"), Document());
    return arguments.replaceInStrings(QStringLiteral("MISSING"), Missing());
}

void tst_CommandLine::startsAsNew_data()
{
    QTest::addColumn<QStringList>("arguments");

    QTest::addRow("no arguments") << QStringList();
    QTest::addRow("P is not p") << QStringList {QStringLiteral("-P")};
    QTest::addRow("Embedding") << QStringList {QStringLiteral("-Embedding")};
    QTest::addRow("Automation") << QStringList {QStringLiteral("-Automation")};
    QTest::addRow("restart, 60 characters") << QStringList {kRestartSwitch};
    QTest::addRow("restart, 59 characters") << QStringList {kRestartSwitch.chopped(1)};
    QTest::addRow("unknown switches")
        << QStringList {QStringLiteral("-x"), QStringLiteral("--p"), QStringLiteral("-")};
    QTest::addRow("an empty argument") << QStringList {QString()};
}

void tst_CommandLine::startsAsNew()
{
    QFETCH(QStringList, arguments);

    CShownWindows shown;
    CRunningApp run(arguments);
    QVERIFY(run.Start());
    QVERIFY(run.Frame()->isVisible());
    QCOMPARE(shown.Classes(), QStringList {QString::fromLatin1(run.Frame()->metaObject()->className())});
    QCOMPARE(run.Frame()->windowTitle(), kUntitledCaption);
    QVERIFY(run.Frame()->GetActiveDocument()->GetPathName().isEmpty());
    QVERIFY(run.WaitForPage(QStringLiteral("/w11")));
    run.Close();
    QCOMPARE(run.App().ExitInstance(), 0);
    QCOMPARE(ReadSettingsFile(), kSeededSettings);
}

void tst_CommandLine::opensFile()
{
    CShownWindows shown;
    CRunningApp run({Document()});
    QVERIFY(run.Start());
    QVERIFY(run.Frame()->isVisible());
    QCOMPARE(shown.Classes(), QStringList {QString::fromLatin1(run.Frame()->metaObject()->className())});
    QCOMPARE(run.Frame()->windowTitle(), QStringLiteral("notes.txt - Tarvel"));
    QCOMPARE(run.Frame()->GetActiveDocument()->GetPathName(), Document());
    // The window shows the start page, never the file.
    QVERIFY(run.WaitForPage(QStringLiteral("/w11")));
    run.Close();
    QCOMPARE(run.App().ExitInstance(), 0);
    QCOMPARE(ReadSettingsFile(),
        "[Recent%20File%20List]\nFile1=" + QFile::encodeName(Document()) + "\nFile2=/seeded/earlier.txt\n");
}

void tst_CommandLine::endsAtStart_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<ESettings>("settings");

    const QString strUnregistered = QStringLiteral("系统注册表项已移除，INI 文件(若有)已删除。");
    const QString strNotFound = QStringLiteral("没有找到 MISSING。");
    QTest::addRow("missing file") << QStringList {QStringLiteral("MISSING")} << strNotFound << 1
                                  << ESettings::Saved;
    QTest::addRow("p then file") << QStringList {QStringLiteral("-p"), QStringLiteral("DOC")} << QString()
                                 << 0 << ESettings::SavedWithDocument;
    QTest::addRow("file then p") << QStringList {QStringLiteral("DOC"), QStringLiteral("-p")} << QString()
                                 << 0 << ESettings::SavedWithDocument;
    QTest::addRow("pt with printer, driver and port") << QStringList {QStringLiteral("-pt"),
        QStringLiteral("DOC"), QStringLiteral("printer"), QStringLiteral("driver"), QStringLiteral("port")}
                                                      << QString() << 0 << ESettings::SavedWithDocument;
    QTest::addRow("p, missing file") << QStringList {QStringLiteral("-p"), QStringLiteral("MISSING")}
                                     << strNotFound << 1 << ESettings::Saved;
    QTest::addRow("print without a file")
        << QStringList {QStringLiteral("-p")} << QString() << 1 << ESettings::Saved;
    QTest::addRow("print-to without a file")
        << QStringList {QStringLiteral("-pt")} << QString() << 1 << ESettings::Saved;
    QTest::addRow("register, any case")
        << QStringList {QStringLiteral("-rEgSeRvEr")} << QString() << 0 << ESettings::Unchanged;
    QTest::addRow("register wins over a file")
        << QStringList {QStringLiteral("DOC"), QStringLiteral("-Regserver")} << QString() << 0
        << ESettings::Unchanged;
    QTest::addRow("register per user")
        << QStringList {QStringLiteral("-RegisterPerUser")} << QString() << 0 << ESettings::Unchanged;
    QTest::addRow("unregister") << QStringList {QStringLiteral("-Unregister")} << strUnregistered << 0
                                << ESettings::Removed;
    QTest::addRow("unregister per user, embedded")
        << QStringList {QStringLiteral("-UnregserverPerUser"), QStringLiteral("-Embedding")} << QString() << 0
        << ESettings::Removed;
    QTest::addRow("dde") << QStringList {QStringLiteral("-dde")} << QString() << 1 << ESettings::Saved;
    QTest::addRow("ddenoshow, with a file")
        << QStringList {QStringLiteral("-ddenoshow"), QStringLiteral("DOC")} << QString() << 1
        << ESettings::Saved;
}

void tst_CommandLine::endsAtStart()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    QFETCH(int, exitCode);
    QFETCH(ESettings, settings);

    CShownWindows shown;
    CShownMessage shownMessage;
    CModalWatcher watcher(shownMessage.Answer());
    message.replace(QStringLiteral("MISSING"), Missing());
    CRunningApp run(Arguments(arguments));
    QVERIFY(!run.Start());
    // Printing leaves its hidden frame for the end of the start to destroy; nothing else leaves one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (QWidget* pWidget : QApplication::topLevelWidgets())
        QVERIFY2(!qobject_cast<CFrameWnd*>(pWidget) || pWidget == run.Frame(), "a frame is left over");
    QVERIFY(!run.Frame() || !run.Frame()->isVisible());
    if (message.isEmpty()) {
        QVERIFY(!watcher.Seen());
        QCOMPARE(shown.Classes(), QStringList());
    } else {
        QVERIFY(watcher.Seen());
        QCOMPARE(shownMessage.text, message);
        QCOMPARE(shownMessage.caption, QStringLiteral("禾澜"));
        QCOMPARE(shownMessage.icon, int(QMessageBox::Warning));
        QCOMPARE(shown.Classes(), QStringList {QStringLiteral("QMessageBox")});
    }

    // A file recorded now shows whether the end of the run writes the settings or leaves them alone.
    const QString strRecorded = m_documents.filePath(QStringLiteral("recorded.txt"));
    run.App().AddToRecentFileList(strRecorded);
    run.Close();
    QCOMPARE(run.App().ExitInstance(), exitCode);
    const QByteArray strEntries = "[Recent%20File%20List]\nFile1=" + QFile::encodeName(strRecorded);
    switch (settings) {
    case ESettings::Saved:
        QCOMPARE(ReadSettingsFile(), strEntries + "\nFile2=/seeded/earlier.txt\n");
        break;
    case ESettings::SavedWithDocument:
        QCOMPARE(ReadSettingsFile(),
            strEntries + "\nFile2=" + QFile::encodeName(Document()) + "\nFile3=/seeded/earlier.txt\n");
        break;
    case ESettings::Unchanged:
        QCOMPARE(ReadSettingsFile(), kSeededSettings);
        break;
    case ESettings::Removed:
        QVERIFY(!QFileInfo::exists(SettingsFile()));
        // It was the only application's settings there, so their folder went with them.
        QVERIFY(!QFileInfo::exists(QFileInfo(SettingsFile()).absolutePath()));
        break;
    }
}

void tst_CommandLine::unregisterThatFailsSaysWhy_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("message");

    QTest::addRow("unregister") << QStringList {QStringLiteral("-Unregister")} << true;
    QTest::addRow("unregister, embedded")
        << QStringList {QStringLiteral("-Unregister"), QStringLiteral("-Embedding")} << false;
}

void tst_CommandLine::unregisterThatFailsSaysWhy()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, message);

    // A folder in the settings file's place: the system refuses to remove it as a file.
    QVERIFY(QFile::remove(SettingsFile()));
    QVERIFY(QDir().mkpath(SettingsFile() + QStringLiteral("/kept")));

    CShownMessage shownMessage;
    CModalWatcher watcher(shownMessage.Answer());
    CRunningApp run(arguments);
    QVERIFY(!run.Start());
    QCOMPARE(watcher.Seen(), message);
    if (message) {
        QCOMPARE(shownMessage.text, QStringLiteral("拒绝访问 %1。").arg(SettingsFile()));
        QCOMPARE(shownMessage.caption, QStringLiteral("禾澜"));
        QCOMPARE(shownMessage.icon, int(QMessageBox::Warning));
    }
    run.Close();
    QCOMPARE(run.App().ExitInstance(), 1);
    QVERIFY(QFileInfo(SettingsFile() + QStringLiteral("/kept")).isDir());
}

QTEST_MAIN(tst_CommandLine)
#include "tst_commandline.moc"
