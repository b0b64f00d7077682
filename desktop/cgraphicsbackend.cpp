/*
 * Picks hardware or software drawing from environment variable names and device nodes, and tells
 * the toolkit only when the answer is software. Decide changes nothing and takes its inputs as
 * arguments; ChooseBeforeApplication feeds it the real environment and must run before the first
 * Quick window is created.
 */
#include "desktop/cgraphicsbackend.h"

#include <QDir>
#include <QProcessEnvironment>
#include <QQuickWindow>
#include <QSGRendererInterface>

CGraphicsBackend::EChoice CGraphicsBackend::Decide(
    const QStringList& environmentKeys, const QString& strDevDir)
{
    for (const char* pszKey :
        {"QT_QUICK_BACKEND", "QSG_RHI_BACKEND", "QT_QPA_PLATFORM_OPENGL", "LIBGL_ALWAYS_SOFTWARE"}) {
        // Only the name counts: a variable set to an empty value is still a choice.
        if (environmentKeys.contains(QLatin1String(pszKey)))
            return UserChoice;
    }
    // A render node is what a driver that can draw offers; display-only adapters of virtual machines have
    // none.
    const bool bRenderNode = !QDir(strDevDir + QStringLiteral("/dri"))
                                  .entryList({QStringLiteral("renderD*")}, QDir::System | QDir::Files)
                                  .isEmpty();
    const bool bNvidia = QFileInfo::exists(strDevDir + QStringLiteral("/nvidia0"));
    // With dri/renderD128 present the result is Hardware; with only dri/card0 it is Software.
    return bRenderNode || bNvidia ? Hardware : Software;
}

CGraphicsBackend::EChoice CGraphicsBackend::ChooseBeforeApplication(const QString& strDevDir)
{
    const EChoice choice = Decide(QProcessEnvironment::systemEnvironment().keys(), strDevDir);
    if (choice == Software)
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    return choice;
}
