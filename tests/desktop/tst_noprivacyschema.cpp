// On a desktop without GNOME's privacy schema there is no policy against a history of recent documents: the
// recent-file list exists and files reach the desktop's list. Its own process, because GLib looks for its
// schemas once per process.

#include "desktop/cdesktoprecentdocs.h"
#include "desktop/cdesktopshell.h"
#include "framework/crecentfilelist.h"
#include "framework/cwinapp.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <gio/gio.h>

class tst_NoPrivacySchema : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void historyAllowed();

private:
    QTemporaryDir m_noSchemas;
};

void tst_NoPrivacySchema::initTestCase()
{
    QVERIFY(m_noSchemas.isValid());
    qputenv("XDG_DATA_DIRS", QFile::encodeName(m_noSchemas.path()));
    qunsetenv("GSETTINGS_SCHEMA_DIR");
    GSettingsSchemaSource* pSource = g_settings_schema_source_get_default();
    QVERIFY(!pSource || !g_settings_schema_source_lookup(pSource, "org.gnome.desktop.privacy", TRUE));
}

void tst_NoPrivacySchema::historyAllowed()
{
    CWinApp app;
    app.SetShellServices(std::make_unique<CDesktopShell>());
    app.InitApplication({QStringLiteral("tarvel")});
    app.SetRegistryKey(QStringLiteral("Local AppWizard-Generated Applications"));
    app.LoadStdProfileSettings(4);
    QVERIFY(app.GetRecentFileList());

    const QString strDocument = m_noSchemas.filePath(QStringLiteral("document.txt"));
    app.AddToRecentFileList(strDocument);
    QCOMPARE((*app.GetRecentFileList())[0], strDocument);
    QFile xbel(CDesktopRecentDocs::GetFileName());
    QVERIFY(xbel.open(QIODevice::ReadOnly));
    QVERIFY(xbel.readAll().contains(QFile::encodeName(m_noSchemas.path())));
    app.ExitInstance();
}

QTEST_GUILESS_MAIN(tst_NoPrivacySchema)
#include "tst_noprivacyschema.moc"
