#pragma once

#include <QString>

// What the engine reads once, as it starts, and so must be settled before the application object exists:
// whether it shows its pages to assistive technology (only when the desktop has it switched on), and what it
// reports on the console.
class CEngineStartup
{
public:
    // Sets both up; a choice the user made in the environment (the variable, QT_LOGGING_RULES) stays.
    static void PrepareBeforeApplication();
    // The logging rules that keep the engine's own reports off the console in a normal run.
    static QString QuietLoggingRules();
};
