#pragma once

#include "framework/afxlogging.h"

// The command entry on the session bus.
Q_DECLARE_LOGGING_CATEGORY(lcBus)
// The desktop's list of recent documents, its policy, termination signals, the graphics backend.
Q_DECLARE_LOGGING_CATEGORY(lcDesktop)
