#pragma once

#include <QString>
#include <QStringList>

class CSystemSettings;

// The program's diagnostics for support, as the administrator switches them on for the machine, section
// [Diagnostics]: Categories names the tarvel.* logging categories that are on (tarvel.* for all of them),
// and their messages go to the user's log file, $XDG_STATE_HOME/tarvel/tarvel.log, instead of the console.
// The file is kept within MaxLogSizeKiB: a message that would take it past that moves it to tarvel.log.1
// (replacing the one before) and starts it afresh, so the two together never hold more than twice the bound.
// Without Categories nothing is switched on and no file is written.
class CDiagnosticsLog
{
public:
    static constexpr int kDefaultMaxSizeKiB = 1024;
    static constexpr int kMinMaxSizeKiB = 16;
    static constexpr int kMaxMaxSizeKiB = 100 * 1024;

    CDiagnosticsLog() = default;

    // Nothing on when the section is absent; a problem recorded for a bad value.
    static CDiagnosticsLog Read(CSystemSettings& settings);

    QStringList Categories() const { return m_categories; }
    qint64 MaxSize() const { return qint64(m_nMaxSizeKiB) * 1024; }

    // Switches the categories on and sends their messages to the file, for the rest of the run; does nothing
    // without categories. The toolkit keeps one set of logging rules: strOtherRules are those already in
    // force, which stay.
    void Install(const QString& strOtherRules) const;

    // The log file in the user's state folder.
    static QString FileName();

private:
    QStringList m_categories;
    int m_nMaxSizeKiB = kDefaultMaxSizeKiB;
};
