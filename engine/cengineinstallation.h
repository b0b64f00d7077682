#pragma once

#include <QString>

// What the engine needs on disk before it can start: its helper process and its resources. The engine itself
// ends the whole program, without a word, when either is missing once it starts; asked first, the program can
// tell the user that the browser cannot be created and end in order.
class CEngineInstallation
{
public:
    // Whether the helper can be started and the resources are there; when not, the reason is logged.
    static bool IsUsable();
    // The helper process that the engine will start: QTWEBENGINEPROCESS_PATH when set, else where the
    // toolkit's installation keeps it.
    static QString HelperPath();
};
