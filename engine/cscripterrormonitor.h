#pragma once

#include <QString>
#include <QVariantMap>
#include <QWebEngineScript>

// How the engine learns of script errors in a page: a watcher that runs first in every document of the page,
// in every frame, and reports each uncaught exception and syntax error that the page leaves unhandled: its
// own listener comes before any of the page's, so that the page can neither hide the error from it nor stop
// it, and it reports once all of them have run and none cancelled the error (onerror returning true, or
// preventDefault() in a listener). It reports through the console under a secret of its own, so that the
// page's console output can never pass for a report. A rejected promise that nobody handles is not reported:
// it is not an error until it stays unhandled, and the page may still handle it later.
class CScriptErrorMonitor
{
public:
    enum class EReport { None, DocumentCreated, ScriptError };

    CScriptErrorMonitor();

    // The watcher, for the page's script collection.
    QWebEngineScript Script() const;

    // Whether a console message is one of the watcher's reports. A script error comes with its details, by
    // the names that a host reads them by; DocumentCreated tells that a new top-level document has started.
    EReport Recognize(const QString& strSourceID, const QString& strMessage, QVariantMap* pDetails) const;

private:
    QString m_strToken;
};
