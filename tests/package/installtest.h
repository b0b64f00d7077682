#pragma once

// Helpers for the tests of what cmake --install and cpack make from the build tree: running the tools, the
// files an installation must hold, and reading a desktop entry.

#include "res/versioninfo.h"

#include <QFile>
#include <QMap>
#include <QProcess>
#include <QStringList>

namespace TarvelTest {

struct ToolResult
{
    int nExitCode = -1;
    QString strOutput; // standard output and standard error together
};

inline ToolResult RunTool(const QString& strProgram, const QStringList& arguments, int nTimeoutMs = 180000)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(strProgram, arguments);
    ToolResult result;
    if (!process.waitForFinished(nTimeoutMs) || process.exitStatus() != QProcess::NormalExit) {
        process.kill();
        process.waitForFinished();
        result.strOutput = QStringLiteral("%1 did not finish: %2").arg(strProgram, process.errorString());
        return result;
    }
    result.nExitCode = process.exitCode();
    result.strOutput = QString::fromUtf8(process.readAll());
    return result;
}

// Every file that an installation holds, relative to its prefix.
inline QStringList InstalledFiles()
{
    const QString strId = AfxGetDesktopId();
    QStringList files
        = {QStringLiteral("bin/tarvel"), QStringLiteral("share/applications/%1.desktop").arg(strId),
            QStringLiteral("share/metainfo/%1.metainfo.xml").arg(strId),
            QStringLiteral("share/doc/tarvel/copyright"), QStringLiteral("share/doc/tarvel/changelog.gz"),
            QStringLiteral("share/man/man1/tarvel.1.gz")};
    for (int nSize : {16, 22, 24, 32, 48, 64, 128, 256})
        files << QStringLiteral("share/icons/hicolor/%1x%1/apps/%2.png").arg(nSize).arg(strId);
    files.sort();
    return files;
}

// The keys of a desktop entry's main group, with their values as written.
inline QMap<QString, QString> ReadDesktopEntry(const QString& strPath)
{
    QMap<QString, QString> entry;
    QFile file(strPath);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return entry;
    bool bMainGroup = false;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    for (const QString& strLine : lines) {
        if (strLine.startsWith(QLatin1Char('[')))
            bMainGroup = strLine == QLatin1String("[Desktop Entry]");
        else if (bMainGroup && strLine.contains(QLatin1Char('=')) && !strLine.startsWith(QLatin1Char('#')))
            entry.insert(strLine.section(QLatin1Char('='), 0, 0), strLine.section(QLatin1Char('='), 1));
    }
    return entry;
}

} // namespace TarvelTest
