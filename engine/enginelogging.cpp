/*
 * Defines the engine's logging categories, one for each area its header declares.
 */
#include "engine/enginelogging.h"

TARVEL_LOGGING_CATEGORY(lcEngine, "tarvel.engine")
TARVEL_LOGGING_CATEGORY(lcWatchdog, "tarvel.watchdog")
TARVEL_LOGGING_CATEGORY(lcPrint, "tarvel.print")
TARVEL_LOGGING_CATEGORY(lcCompat, "tarvel.compat")
