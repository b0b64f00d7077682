#include "app/ctarvelapp.h"

// The one application object, made before anything else runs.
CTarvelAPP theApp;

int main(int argc, char** argv)
{
    return AfxWinMain(argc, argv);
}
