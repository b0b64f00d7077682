#pragma once

#include "framework/crunsetting.h"

class CSystemSettings;

// The switches of the legacy-page layer (the old Windows engine's own APIs supplied in script to pages of the
// home server's origin), as the administrator sets them for the machine in section [LegacyPages]: the layer
// as a whole (Enabled) and each of its groups. All are on unless the file turns them off; a group is in
// effect only while the layer is. One set holds for the whole run.
class CLegacyPageSwitches : public CRunSetting<CLegacyPageSwitches>
{
public:
    // Whether the layer and the group are both on.
    bool Events() const { return m_bEnabled && m_bEvents; }
    bool ActiveXObject() const { return m_bEnabled && m_bActiveXObject; }
    bool Dom() const { return m_bEnabled && m_bDom; }
    bool Styles() const { return m_bEnabled && m_bStyles; }
    bool Text() const { return m_bEnabled && m_bText; }
    bool Clipboard() const { return m_bEnabled && m_bClipboard; }
    bool IsEnabled() const { return m_bEnabled; }

    // Keys Enabled, Events, ActiveXObject, Dom, Styles, Text and Clipboard, each true or false.
    static CLegacyPageSwitches Read(CSystemSettings& settings);

private:
    bool m_bEnabled = true;
    // attachEvent and detachEvent, fireEvent, window.event and the old engine's event fields.
    bool m_bEvents = true;
    // new ActiveXObject for the XMLHTTP and XML document objects.
    bool m_bActiveXObject = true;
    // document.all.tags, the old engine's element creation and node operations, createStyleSheet.
    bool m_bDom = true;
    // currentStyle, runtimeStyle, the pixel and position style fields, filters.
    bool m_bStyles = true;
    // document.selection and text ranges.
    bool m_bText = true;
    // window.clipboardData, during the user's own action only.
    bool m_bClipboard = true;
};
