/*
 * Defines the two logging categories whose declarations other code includes.
 */
#include "desktop/desktoplogging.h"

TARVEL_LOGGING_CATEGORY(lcBus, "tarvel.bus")
TARVEL_LOGGING_CATEGORY(lcDesktop, "tarvel.desktop")
