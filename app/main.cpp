#include "app/ctarvelapp.h"
#include "desktop/cgraphicsbackend.h"
#include "engine/cenginestartup.h"

// The one application object, made before anything else runs.
CTarvelAPP theApp;

int main(int argc, char** argv)
{
    // Before the toolkit's application object exists, which fixes the scene graph's backend.
    CGraphicsBackend::ChooseBeforeApplication();
    CEngineStartup::PrepareBeforeApplication();
    return AfxWinMain(argc, argv);
}
