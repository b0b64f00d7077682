#pragma once

#include "framework/afxlogging.h"

// Downloads: what was refused, cancelled or failed, beyond what the user is shown.
Q_DECLARE_LOGGING_CATEGORY(lcDownloads)
