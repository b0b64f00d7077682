/*
 * Carries the main window's rectangle, maximised flag and page zoom between runs in an INI file.
 * Load and Save meet only through the file name and the three keys, so the application name must
 * be the same at both calls. FitToScreens touches no file and works on the rectangles it is given.
 */
#include "framework/cwindowstate.h"

#include "framework/afxlogging.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace {

const QString kNormalGeometry = QStringLiteral("MainFrame/NormalGeometry");
const QString kMaximized = QStringLiteral("MainFrame/Maximized");
const QString kZoomFactor = QStringLiteral("View/ZoomFactor");

// The engines this program runs on zoom between these factors; anything else in the file is not theirs.
constexpr qreal kMinZoomFactor = 0.25;
constexpr qreal kMaxZoomFactor = 5.0;

// The freedesktop state folder: $XDG_STATE_HOME when it names an absolute path, else ~/.local/state.
QString StateHome()
{
    const QString strStateHome = qEnvironmentVariable("XDG_STATE_HOME");
    // An unset variable reads as an empty string, which is not absolute, so it falls back just as
    // a relative path does.
    if (QDir::isAbsolutePath(strStateHome))
        return strStateHome;
    return QDir::homePath() + QStringLiteral("/.local/state");
}

} // namespace

QString CWindowState::FileName()
{
    return StateHome() + QLatin1Char('/') + QCoreApplication::applicationName()
        + QStringLiteral("/window.conf");
}

CWindowState CWindowState::Load()
{
    CWindowState state;
    const QSettings file(FileName(), QSettings::IniFormat);
    if (file.status() != QSettings::NoError) {
        qCWarning(lcSettings) << "The window's state could not be read from" << FileName();
        return state;
    }
    const QRect rect = file.value(kNormalGeometry).toRect();
    if (rect.isValid())
        state.m_rectNormal = rect;
    state.m_bMaximized = file.value(kMaximized, false).toBool();
    bool bNumber = false;
    const qreal dZoom = file.value(kZoomFactor).toDouble(&bNumber);
    // Missing or unparsable text leaves bNumber false, and a NaN fails both comparisons; either
    // way the default zoom stays.
    if (bNumber && dZoom >= kMinZoomFactor && dZoom <= kMaxZoomFactor)
        state.m_dZoomFactor = dZoom;
    return state;
}

bool CWindowState::Save() const
{
    QDir().mkpath(QFileInfo(FileName()).absolutePath());
    QSettings file(FileName(), QSettings::IniFormat);
    // An invalid rectangle is not written, so one kept by an earlier run survives in the file.
    if (m_rectNormal.isValid())
        file.setValue(kNormalGeometry, m_rectNormal);
    file.setValue(kMaximized, m_bMaximized);
    file.setValue(kZoomFactor, m_dZoomFactor);
    // setValue changes only memory; without sync here, a write error would come after the status
    // had been returned.
    file.sync();
    return file.status() == QSettings::NoError;
}

QRect CWindowState::FitToScreens(const QRect& rect, const QList<QRect>& screens)
{
    if (screens.isEmpty())
        return rect;
    QRect screen = screens.first();
    qint64 nMostCovered = 0;
    for (const QRect& candidate : screens) {
        const QRect covered = candidate.intersected(rect);
        const qint64 nCovered = qint64(covered.width()) * covered.height();
        // Strictly greater, so of two equally covered screens the earlier wins.
        if (nCovered > nMostCovered) {
            nMostCovered = nCovered;
            screen = candidate;
        }
    }
    // Shrinking comes first, or the upper bounds below could fall under the lower ones. On a
    // 1920x1080 screen at 0,0, an 800x600 window at 1800,900 moves to 1120,480; right() and
    // bottom() are inclusive, hence the + 1.
    QRect fitted(rect.topLeft(), rect.size().boundedTo(screen.size()));
    fitted.moveLeft(qBound(screen.left(), fitted.left(), screen.right() - fitted.width() + 1));
    fitted.moveTop(qBound(screen.top(), fitted.top(), screen.bottom() - fitted.height() + 1));
    return fitted;
}
