#pragma once

// The desktop's policy on a history of recently used documents: GNOME's privacy setting
// org.gnome.desktop.privacy remember-recent-files, where that schema is installed. Without it, a history is
// allowed.
class CRecentDocsPolicy
{
public:
    static bool IsHistoryAllowed();
};
