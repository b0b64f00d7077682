#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>

class CFixtureServer;

// A single-page application of our own, as heavy as real ones: some megabytes of script in a few files, which
// on load compiles and runs all of its functions, builds a large page (a table of thousands of cells, a form
// of many fields), moves between its views with a client-side router (history.pushState), asks its server for
// a first sync (JSON), and then reports "booted". Generated the same way every time, so that runs compare.
//
// The scripts are served as a real server serves a build's files: cacheable for a year, with a validator, so
// that a second start may take them, and the engine's compiled code, from its caches. The page itself must be
// revalidated, as a deployment may change it.
class CHeavyApplication
{
public:
    struct Options
    {
        qsizetype nScriptBytes = 3 * 1024 * 1024;
        int nScriptFiles = 4;
        int nTableRows = 1500;
        int nFormFields = 60;
    };

    static constexpr const char* SyncPath = "/api/sync";
    static constexpr const char* BootedBeacon = "/__beacon/booted";

    explicit CHeavyApplication(const Options& options);
    CHeavyApplication()
        : CHeavyApplication(Options())
    { }

    // Serves the application at strPath and at each of its views' addresses below it, its scripts below
    // strPath + "/js/". strAfterBoot is script that the page runs once it has reported "booted".
    void Serve(CFixtureServer& server, const QString& strPath, const QByteArray& strAfterBoot = {}) const;
    qsizetype ScriptBytes() const;
    static QStringList Views();

private:
    QByteArray Page(const QString& strPath, const QByteArray& strAfterBoot) const;
    QByteArray SyncAnswer() const;

    Options m_options;
    QList<QByteArray> m_scripts;
};
