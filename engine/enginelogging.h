#pragma once

#include "framework/afxlogging.h"

// The page, its profile and its renderer.
Q_DECLARE_LOGGING_CATEGORY(lcEngine)
// Renderers that stopped answering and were ended.
Q_DECLARE_LOGGING_CATEGORY(lcWatchdog)
// Printing: what the engine reported of a print that failed.
Q_DECLARE_LOGGING_CATEGORY(lcPrint)
// The legacy-page layer: the inventory of the old engine's APIs that pages use, and the layer's own troubles.
Q_DECLARE_LOGGING_CATEGORY(lcCompat)
