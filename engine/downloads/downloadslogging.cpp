/*
 * Defines the tarvel.downloads logging category that the download code writes to.
 */
#include "engine/downloads/downloadslogging.h"

TARVEL_LOGGING_CATEGORY(lcDownloads, "tarvel.downloads")
