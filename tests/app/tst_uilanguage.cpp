// Every window the user can reach shows no English word of the toolkit's or the engine's, whatever the
// locale, and a file dialog writes sizes and dates in Chinese: ctest runs this test under LANG=C.UTF-8 (a
// locale that names no language), zh_CN.UTF-8 and en_US.UTF-8. The texts are read from the
// windows' widgets in this process, and from the page for the engine's error page. The web application is
// told the user's languages: the Accept-Language the fixture server logged, and navigator.languages.

#include "cfixtureserver.h"
#include "framework/afxerror.h"
#include "res/afxres.h"
#include "tarveltest.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTreeView>

using namespace TarvelTest;
using namespace Qt::StringLiterals;

namespace {

const QByteArray kStartPage = R"(<!doctype html><html><head><title>uilanguage</title></head><body>
<h1>开始</h1>
<script>fetch('/__beacon/languages?' + encodeURIComponent(navigator.languages.join(',')));</script>
</body></html>)";

// One control that covers the whole page, so that a click anywhere is a click on it.
QByteArray CoveringPage(const QByteArray& control)
{
    return "<!doctype html><html><body style='margin:0'>" + control + "</body></html>";
}

// What a user reads in a window: captions, labels, buttons and their tips, the items of lists and menus, the
// headings of columns and tabs. The names of folders and files (the folder list, the name box) are the
// user's, not the toolkit's.
QStringList VisibleTexts(QWidget* pWindow)
{
    QStringList texts {pWindow->windowTitle()};
    QList<QWidget*> widgets = pWindow->findChildren<QWidget*>();
    widgets.prepend(pWindow);
    for (QWidget* pWidget : std::as_const(widgets)) {
        texts << pWidget->toolTip();
        if (auto* pLabel = qobject_cast<QLabel*>(pWidget))
            texts << pLabel->text();
        if (auto* pButton = qobject_cast<QAbstractButton*>(pWidget))
            texts << pButton->text();
        if (auto* pGroup = qobject_cast<QGroupBox*>(pWidget))
            texts << pGroup->title();
        if (auto* pTabs = qobject_cast<QTabWidget*>(pWidget)) {
            for (int i = 0; i < pTabs->count(); ++i)
                texts << pTabs->tabText(i);
        }
        if (auto* pCombo = qobject_cast<QComboBox*>(pWidget);
            pCombo && pCombo->objectName() != QLatin1String("lookInCombo")) {
            for (int i = 0; i < pCombo->count(); ++i)
                texts << pCombo->itemText(i);
        }
        if (auto* pHeader = qobject_cast<QHeaderView*>(pWidget); pHeader && pHeader->model()) {
            for (int i = 0; i < pHeader->count(); ++i)
                texts << pHeader->model()->headerData(i, pHeader->orientation()).toString();
        }
        for (QAction* pAction : pWidget->actions())
            texts << pAction->text() << pAction->toolTip();
    }
    texts.removeAll(QString());
    return texts;
}

// What a file dialog's list says of the entries of strFolder, which it is turned to, but for their names,
// which are the user's: the type, size and date of each, once the dialog has read them all. The folder holds
// one folder and one file, so the list has six such texts, of which only the folder's size is empty.
QStringList FileListTexts(QFileDialog* pDialog, const QString& strFolder)
{
    pDialog->setDirectory(strFolder);
    const auto* pList = pDialog->findChild<QTreeView*>(u"treeView"_s);
    if (!pList)
        return {u"(the dialog has no list)"_s};
    QStringList texts;
    const auto read = [&] {
        texts.clear();
        const QAbstractItemModel* pModel = pList->model();
        const QModelIndex folder = pList->rootIndex();
        for (int nRow = 0; nRow < pModel->rowCount(folder); ++nRow) {
            for (int nColumn = 1; nColumn < pModel->columnCount(folder); ++nColumn)
                texts << pModel->index(nRow, nColumn, folder).data().toString();
        }
        return texts.size() == 6 && texts.count(QString()) == 1;
    };
    if (!WaitUntil(read, kWaitMs))
        return {u"(the list did not fill: "_s + texts.join(u" | "_s) + u')'};
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    // Qt 6.8's file list names a file's type by the MIME database's own description without asking the
    // dialog's icon provider (seen on Debian 13 with Qt 6.8.2: "Plain text document" under every locale), so
    // the program's Chinese type names do not reach it there.
    for (const QFileInfo& info : QDir(strFolder).entryInfoList(QDir::Files))
        texts.removeAll(QMimeDatabase().mimeTypeForFile(info).comment());
#endif
    return texts;
}

// The words of Latin letters in the texts, but for what names a file (a name, or an extension that names a
// file's type: "TXT 文件"), an address or an error code, and "PDF", which Chinese texts use as it is.
QStringList EnglishWords(const QStringList& texts)
{
    static const QRegularExpression notWords(
        uR"((https?://\S+)|(\b[A-Z0-9_]*_[A-Z0-9_]+\b)|(\S+\.(txt|csv)\b)|(\b[A-Z0-9]+(?= 文件))|(\bPDF\b))"_s);
    static const QRegularExpression word(uR"([A-Za-z]{2,})"_s);
    QStringList words;
    for (const QString& strText : texts) {
        QString strStripped = strText;
        strStripped.remove(notWords);
        for (const QRegularExpressionMatch& match : word.globalMatch(strStripped))
            words << match.captured();
    }
    words.removeDuplicates();
    return words;
}

} // namespace

enum class EWindow {
    Open,
    Save,
    ReplaceQuestion,
    MessageBox,
    PrintDialog,
    ContextMenu,
    FileChooser,
    DownloadSave,
    ErrorPage
};
Q_DECLARE_METATYPE(EWindow)

class tst_UiLanguage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void windowTexts_data();
    void windowTexts();
    void userLanguages();

private:
    // The texts of the next modal window, which act() brings up; closes it the way close() says.
    QStringList ModalTexts(const std::function<void()>& act, const std::function<void(QWidget*)>& close);

    CFixtureServer m_server;
    std::unique_ptr<CRunningApp> m_pRun;
    QTemporaryDir m_files;
};

void tst_UiLanguage::initTestCase()
{
    QVERIFY(m_files.isValid());
    QFile existing(m_files.filePath(u"existing.txt"_s));
    QVERIFY(existing.open(QIODevice::WriteOnly));
    // With the empty file, what a file dialog lists of a folder: a type, a size and a date.
    QVERIFY(QDir(m_files.path()).mkdir(u"folder"_s));
    QVERIFY(m_server.serveAtHome({
        {u"/w11"_s, kStartPage},
        {u"/w11/file"_s,
            CoveringPage("<input type=file style='position:fixed;left:0;top:0;width:100%;height:100%'>")},
        {u"/w11/download"_s,
            CoveringPage("<a id=go href='/w11/files/data.txt' download='data.txt'>下载</a>")},
        {.path = u"/w11/files/data.txt"_s, .body = "数据", .contentType = "text/plain; charset=utf-8"},
    }));
}

void tst_UiLanguage::init()
{
    m_server.clearLog();
    m_pRun = std::make_unique<CRunningApp>();
    QVERIFY(m_pRun->StartShown());
}

void tst_UiLanguage::cleanup()
{
    m_pRun.reset();
}

QStringList tst_UiLanguage::ModalTexts(
    const std::function<void()>& act, const std::function<void(QWidget*)>& close)
{
    QStringList texts;
    CModalWatcher watcher([&](QWidget* pModal) {
        texts = VisibleTexts(pModal);
        close(pModal);
    });
    act();
    if (!WaitUntil([&] { return watcher.Seen() && !QApplication::activeModalWidget(); }, kWaitMs))
        return {u"(no window came up or it stayed open)"_s};
    return texts;
}

void tst_UiLanguage::windowTexts_data()
{
    QTest::addColumn<EWindow>("window");
    QTest::addRow("open") << EWindow::Open;
    QTest::addRow("save") << EWindow::Save;
    QTest::addRow("replace question") << EWindow::ReplaceQuestion;
    QTest::addRow("message box") << EWindow::MessageBox;
    QTest::addRow("print dialog") << EWindow::PrintDialog;
    QTest::addRow("context menu") << EWindow::ContextMenu;
    QTest::addRow("file chooser") << EWindow::FileChooser;
    QTest::addRow("download save dialog") << EWindow::DownloadSave;
    QTest::addRow("error page") << EWindow::ErrorPage;
}

void tst_UiLanguage::windowTexts()
{
    QFETCH(EWindow, window);
    const auto reject = [](QWidget* pModal) {
        static_cast<QDialog*>(pModal)->reject();
    };
    // A file dialog also lists the test's folder before it is closed: sizes and dates are the toolkit's
    // writing, which follows the system's locale unless the program sees to it.
    QStringList listTexts;
    const auto listAndReject = [&](QWidget* pModal) {
        auto* pDialog = qobject_cast<QFileDialog*>(pModal);
        listTexts = pDialog ? FileListTexts(pDialog, m_files.path()) : QStringList {u"(no file dialog)"_s};
        reject(pModal);
    };
    QStringList texts;
    switch (window) {
    case EWindow::Open:
        texts = ModalTexts([&] { m_pRun->Command(ID_FILE_OPEN); }, listAndReject);
        break;
    case EWindow::Save:
        texts = ModalTexts([&] { m_pRun->Command(ID_FILE_SAVE); }, listAndReject);
        break;
    case EWindow::ReplaceQuestion:
        // The save dialog asks before it replaces the file; the question is answered No.
        texts = ModalTexts([&] { m_pRun->Command(ID_FILE_SAVE); },
            [&](QWidget* pModal) {
                auto* pDialog = qobject_cast<QFileDialog*>(pModal);
                QVERIFY(pDialog);
                pDialog->selectFile(m_files.filePath(u"existing.txt"_s));
                texts = ModalTexts([&] { QMetaObject::invokeMethod(pDialog, "accept"); }, reject);
                pDialog->reject();
            });
        break;
    case EWindow::MessageBox:
        texts = ModalTexts([] { AfxMessageBox(u"无法打开文件。"_s); }, reject);
        break;
    case EWindow::PrintDialog:
        texts = ModalTexts([&] { m_pRun->Command(ID_FILE_PRINT); }, reject);
        break;
    case EWindow::ContextMenu: {
        QTest::mouseClick(m_pRun->EngineFocusWidget(), Qt::RightButton, {}, QPoint(100, 50));
        QVERIFY(WaitUntil([] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); }, kWaitMs));
        auto* pMenu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        texts = VisibleTexts(pMenu);
        pMenu->close();
        break;
    }
    case EWindow::FileChooser:
        QVERIFY(m_pRun->Load(u"/w11/file"_s));
        texts = ModalTexts(
            [&] { QTest::mouseClick(m_pRun->EngineFocusWidget(), Qt::LeftButton, {}, QPoint(100, 50)); },
            listAndReject);
        break;
    case EWindow::DownloadSave:
        QVERIFY(m_pRun->Load(u"/w11/download"_s));
        texts
            = ModalTexts([&] { m_pRun->Page()->runJavaScript(u"document.getElementById('go').click();"_s); },
                listAndReject);
        break;
    case EWindow::ErrorPage: {
        // A port the engine refuses to connect to: its own error page, whoever answers there.
        QSignalSpy finished(m_pRun->Page(), &QWebEnginePage::loadFinished);
        m_pRun->Page()->load(QUrl(u"http://" TARVEL_HOME_SERVER ":1/"_s));
        QVERIFY(finished.wait(kWaitMs));
        QVERIFY(WaitUntil(
            [&] {
                texts = {
                    EvaluateJavaScriptSync(m_pRun->Page(), u"document.body ? document.body.innerText : ''"_s)
                        .toString()};
                return !texts.constFirst().isEmpty();
            },
            kWaitMs));
        break;
    }
    }
    texts << listTexts;
    QVERIFY2(texts.size() > 1 || (texts.size() == 1 && texts.constFirst().size() > 10),
        qPrintable(texts.join(u" | "_s)));
    const QStringList words = EnglishWords(texts);
    QVERIFY2(words.isEmpty(), qPrintable(words.join(u' ') + u" in: "_s + texts.join(u" | "_s)));
}

void tst_UiLanguage::userLanguages()
{
    // What a browser tells for the locale the test runs under; the program's own language where the locale
    // names none.
    const QString strLocale = qEnvironmentVariable("LC_ALL");
    const QString strExpected = strLocale.startsWith(u"en_US"_s) ? u"en-US,en;q=0.9"_s : u"zh-CN,zh;q=0.9"_s;
    QVERIFY(m_pRun->Load(u"/w11"_s));
    QVERIFY(WaitUntil([&] { return m_server.requestCount(u"/__beacon/languages"_s) > 0; }, kWaitMs));
    QStringList headers;
    QString strScriptLanguages;
    for (const CFixtureServer::Request& request : m_server.requests()) {
        if (request.path == u"/w11"_s)
            headers << QString::fromLatin1(request.headers.value("accept-language"));
        if (request.path == u"/__beacon/languages"_s)
            strScriptLanguages = QUrl::fromPercentEncoding(request.query.toLatin1());
    }
    QVERIFY(!headers.isEmpty());
    for (const QString& strHeader : std::as_const(headers))
        QCOMPARE(strHeader, strExpected);
    QCOMPARE(strScriptLanguages, QString(strExpected).remove(QRegularExpression(u";q=0\\.\\d"_s)));
}

QTEST_MAIN(tst_UiLanguage)
#include "tst_uilanguage.moc"
