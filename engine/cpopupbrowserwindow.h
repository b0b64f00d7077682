#pragma once

#include "engine/cpageeditcommands.h"

#include <QTimer>
#include <QWebEngineView>

#include <optional>

class CAcceleratorKeyFilter;
class CAcceleratorTable;
class COleControlSite;

// A window that a page opened: nothing but the engine, as large as the page asks for, captioned with its
// page's title made harmless and followed by a mark that it is a page's window ("<title> — Tarvel 网页窗口"),
// which no caption of the main window ends with. It belongs to the window it was opened from and closes with
// it. It takes over the site it is given.
//
// Its keys are its owner's accelerator table, taken before its page sees them, as in the window it came from:
// cut, copy and paste act on its own page; the table's other keys (New, Open, Save, the keys that do nothing)
// do nothing here. No key of the table reaches its page, and none reaches the owner either.
class CPopupBrowserWindow : public QWebEngineView
{
    Q_OBJECT

public:
    CPopupBrowserWindow(COleControlSite* pSite, QWidget* pOwner);
    COleControlSite* GetSite() const { return m_pSite; }

    static QString Caption(const QString& strPageTitle);
    static constexpr int kCaptionIntervalMs = 250;
    // Shows the window once its page starts loading an address other than about:blank.
    void ShowOnceLoading();
    // Puts the window's outer corner at place's corner and gives its page place's size, kept on the screen as
    // a page's own request is.
    void PlaceByCorner(const QRect& place);

private:
    // The table of the main window or of the pop-up that the new window comes from.
    static const CAcceleratorTable& AcceleratorsOf(QWidget* pOwner);

    // The page's last title as the caption, unless it is shown already; then a pause before the next.
    void ShowPendingCaption();
    void OnGeometryChangeRequested(const QRect& geometry);
    // Puts the window where the page last asked, its whole frame (caption and close box too) on the screen.
    void KeepOnScreen();
    // The frame the window manager puts around this window; until it has, a guess from the owner's.
    QMargins FrameMargins() const;

protected:
    bool event(QEvent* pEvent) override;

private:
    COleControlSite* m_pSite;
    CPageEditCommands m_editCommands;
    CAcceleratorKeyFilter* m_pKeyFilter;
    // The page's last request; null when it asked for nothing.
    QRect m_requested;
    // Whether it counts the frame in: it does once the frame is known; before that the engine asks for the
    // size of the page itself (window.open's features).
    bool m_bRequestHasFrame = false;
    // Whether the request's corner is the outer one and its size the page's (PlaceByCorner).
    bool m_bRequestByCorner = false;
    QMetaObject::Connection m_showOnLoad;
    // The title that the caption does not show yet; none when it shows the last one.
    std::optional<QString> m_strPendingTitle;
    QTimer m_captionTimer;
    // Placed again once the window manager's frame is known.
    bool m_bFrameSeen = false;
};
