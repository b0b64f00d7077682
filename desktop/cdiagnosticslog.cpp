#include "desktop/cdiagnosticslog.h"

#include "framework/csystemsettings.h"
#include "res/ownstrings.h"
#include "res/stringtable.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QMutex>
#include <QRegularExpression>

#include <cstring>

namespace {

const QString kSection = QStringLiteral("Diagnostics");
const QString kCategories = QStringLiteral("Categories");
const QString kMaxSize = QStringLiteral("MaxLogSizeKiB");

// The file that the messages go to, once installed; the handler may be called from any thread.
struct LogFile
{
    QMutex mutex;
    QFile file;
    qint64 nMaxSize = 0;
    QtMessageHandler previous = nullptr;
};

LogFile& Log()
{
    static LogFile log;
    return log;
}

const char* LevelName(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg:
        return "debug";
    case QtInfoMsg:
        return "info";
    case QtWarningMsg:
        return "warning";
    case QtCriticalMsg:
        return "critical";
    case QtFatalMsg:
        return "fatal";
    }
    return "";
}

// Moves the full file aside and starts a new one.
void Rotate(LogFile& log)
{
    const QString strName = log.file.fileName();
    log.file.close();
    QFile::remove(strName + QStringLiteral(".1"));
    QFile::rename(strName, strName + QStringLiteral(".1"));
    log.file.open(QIODevice::WriteOnly | QIODevice::Append);
}

void WriteMessage(QtMsgType type, const QMessageLogContext& context, const QString& strMessage)
{
    LogFile& log = Log();
    const char* pszCategory = context.category ? context.category : "";
    if (std::strncmp(pszCategory, "tarvel.", 7) != 0) {
        // The toolkit's and the engine's own messages go where they always went.
        if (log.previous)
            log.previous(type, context, strMessage);
        return;
    }
    QByteArray line = QDateTime::currentDateTime().toString(Qt::ISODateWithMs).toUtf8() + ' ' + pszCategory
        + ' ' + LevelName(type) + ": " + strMessage.toUtf8() + '\n';
    const QMutexLocker locker(&log.mutex);
    // A message longer than the whole file is cut to fit it.
    if (line.size() > log.nMaxSize)
        line = line.left(log.nMaxSize - 1) + '\n';
    if (log.file.size() + line.size() > log.nMaxSize)
        Rotate(log);
    if (log.file.isOpen()) {
        log.file.write(line);
        log.file.flush();
    }
}

} // namespace

CDiagnosticsLog CDiagnosticsLog::Read(CSystemSettings& settings)
{
    CDiagnosticsLog diagnostics;
    diagnostics.m_nMaxSizeKiB
        = settings.Integer(kSection, kMaxSize, kDefaultMaxSizeKiB, kMinMaxSizeKiB, kMaxMaxSizeKiB);
    // Our own categories only: the engine's and the toolkit's are not the administrator's to switch on.
    static const QRegularExpression name(QStringLiteral("^tarvel(\\.[a-z0-9-]+)*(\\.\\*)?$"));
    for (const QString& strCategory : settings.List(kSection, kCategories).value_or(QStringList())) {
        if (!name.match(strCategory).hasMatch() || strCategory == QLatin1String("tarvel")) {
            settings.Reject(kSection, kCategories, AfxLoadString(IDS_SYSSET_NOT_CATEGORY).arg(strCategory));
            return {};
        }
        diagnostics.m_categories << strCategory;
    }
    return diagnostics;
}

QString CDiagnosticsLog::FileName()
{
    // Qt 6.4 has no standard location for the state folder; the freedesktop default is that of the base
    // directory rules (~/.local/state).
    QString strState = qEnvironmentVariable("XDG_STATE_HOME");
    if (!QDir::isAbsolutePath(strState))
        strState = QDir::homePath() + QStringLiteral("/.local/state");
    return strState + QStringLiteral("/tarvel/tarvel.log");
}

void CDiagnosticsLog::Install(const QString& strOtherRules) const
{
    if (m_categories.isEmpty())
        return;
    LogFile& log = Log();
    {
        const QMutexLocker locker(&log.mutex);
        log.nMaxSize = MaxSize();
        log.file.setFileName(FileName());
        QDir().mkpath(QFileInfo(log.file).absolutePath());
        log.file.open(QIODevice::WriteOnly | QIODevice::Append);
    }
    log.previous = qInstallMessageHandler(&WriteMessage);
    QStringList rules = {strOtherRules};
    for (const QString& strCategory : m_categories)
        rules << strCategory + QStringLiteral("=true");
    QLoggingCategory::setFilterRules(rules.join(QLatin1Char('\n')));
}
