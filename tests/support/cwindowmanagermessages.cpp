/*
 * Builds the close request by hand and sends it over the X connection that Qt already holds. True
 * means only that the request was handed over, not that the window closed.
 */
#include "cwindowmanagermessages.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#include <cstdlib>
#include <xcb/xcb.h>

bool CWindowManagerMessages::ClickCloseBox(WId window)
{
    auto* pX11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* pConnection = pX11 ? pX11->connection() : nullptr;
    if (!pConnection)
        return false;
    const auto atom = [&](const char* pszName) {
        xcb_intern_atom_reply_t* pReply = xcb_intern_atom_reply(
            pConnection, xcb_intern_atom(pConnection, 0, uint16_t(qstrlen(pszName)), pszName), nullptr);
        const xcb_atom_t result = pReply ? pReply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(pReply);
        return result;
    };
    xcb_client_message_event_t message = {};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = xcb_window_t(window);
    message.type = atom("WM_PROTOCOLS");
    message.data.data32[0] = atom("WM_DELETE_WINDOW");
    message.data.data32[1] = XCB_CURRENT_TIME;
    // With no event mask the server delivers the event to the client that created the window.
    xcb_send_event(
        pConnection, 0, message.window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
    // Without the flush the request could stay in xcb's buffer.
    xcb_flush(pConnection);
    return true;
}
