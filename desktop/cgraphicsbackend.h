#pragma once

#include <QString>
#include <QStringList>

// Chooses how the toolkit's scene graph draws, before the application object exists. With no GPU on the
// machine the only OpenGL is a software rasteriser, which is slower than the scene graph's own software
// renderer and costs more memory; the engine refuses WebGL on such a renderer anyway, so nothing is lost.
// Where a GPU exists the hardware path stays. A choice the user made in the environment is kept.
class CGraphicsBackend
{
public:
    enum EChoice { Hardware, Software, UserChoice };

    // Decides from the environment and the GPU device nodes under devDir, and applies the decision.
    static EChoice ChooseBeforeApplication(const QString& strDevDir = QStringLiteral("/dev"));

    // The decision alone: which device nodes count as a GPU, and which variables as the user's choice.
    static EChoice Decide(const QStringList& environmentKeys, const QString& strDevDir);
};
