#pragma once

#include <QString>

// The instance of the program that has the engine's store, as another start of the program reaches it: on the
// session bus, under the name that only that instance's frame takes.
class CRunningInstance
{
public:
    static bool IsBusAvailable();
    // Hands this start's request over: the file, by its full path, to open as the document, or, empty, only
    // the window to the front. False when no instance has the name or none answered.
    static bool HandOver(const QString& strPathName);
};
