#include "engine/cenginestartup.h"

#include "desktop/cassistivetechnology.h"

#include <QLoggingCategory>

QString CEngineStartup::QuietLoggingRules()
{
    // Qt WebEngine 6.4.2 writes its start-up report (GL type, surface, init parameters) to
    // qt.webenginecontext at info level on every start, and "Sandboxing disabled by user." uncategorised at
    // info level whenever QTWEBENGINE_DISABLE_SANDBOX is set. The program's own diagnostics never use the
    // default category. Rules set here rank below QT_LOGGING_RULES, so the user can still ask for them.
    return QStringLiteral("qt.webenginecontext.info=false\n"
                          "default.info=false");
}

void CEngineStartup::PrepareBeforeApplication()
{
    // Qt WebEngine 6.4.2 on Linux keeps the page's accessibility tree off (the renderer's accessibility
    // disabled) unless this variable is set when the engine starts: a screen reader saw an empty document.
    // With the variable set, the engine builds and updates that tree whenever the toolkit's accessibility is
    // active, and Qt 6.4.2's bridge is active as soon as an accessibility bus runs, which most desktops start
    // for every session: a large page then took three times as long to come up and several times the
    // processor time while idle. So the tree is built when the desktop has assistive technology switched on,
    // or when the user asked for Qt's accessibility always (QT_LINUX_ACCESSIBILITY_ALWAYS_ON).
    if (!qEnvironmentVariableIsSet("QTWEBENGINE_ENABLE_LINUX_ACCESSIBILITY")
        && (qEnvironmentVariableIsSet("QT_LINUX_ACCESSIBILITY_ALWAYS_ON")
            || CAssistiveTechnology::IsSwitchedOn()))
        qputenv("QTWEBENGINE_ENABLE_LINUX_ACCESSIBILITY", "1");
    QLoggingCategory::setFilterRules(QuietLoggingRules());
}
