/*
 * Holds the single definition of each category the header declares.
 */
#include "framework/afxlogging.h"

TARVEL_LOGGING_CATEGORY(lcSettings, "tarvel.settings")
TARVEL_LOGGING_CATEGORY(lcFramework, "tarvel.framework")
