/*
 * Gives a window the focus by talking to the X server directly over the toolkit's own connection.
 * ForUser first finds out whether the window manager lists the activation request as supported,
 * and from that chooses between a message to the root window and setting the focus itself. The
 * helpers wait for the server's replies, and a failed reply counts as no support.
 */
#include "desktop/cx11activation.h"

#include <QGuiApplication>
#include <QWidget>

#include <cstdlib>
#include <memory>
#include <xcb/xcb.h>

namespace {

// Replies of xcb are plain C allocations.
struct FreeReply
{
    void operator()(void* pReply) const { std::free(pReply); }
};
template<typename T> using Reply = std::unique_ptr<T, FreeReply>;

xcb_atom_t Atom(xcb_connection_t* pConnection, const char* pszName)
{
    // The 0 asks the server to create an atom it does not know yet, so XCB_ATOM_NONE comes back
    // only when the request fails.
    const Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(pConnection,
        xcb_intern_atom(pConnection, 0, static_cast<uint16_t>(qstrlen(pszName)), pszName), nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

bool WindowManagerSupports(xcb_connection_t* pConnection, xcb_window_t root, xcb_atom_t atom)
{
    const xcb_atom_t supported = Atom(pConnection, "_NET_SUPPORTED");
    // The length is in 32-bit units, so up to 4096 atoms are read.
    const Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        pConnection, xcb_get_property(pConnection, 0, root, supported, XCB_ATOM_ATOM, 0, 4096), nullptr));
    // An absent property has format 0, so a root without the list ends here.
    if (!reply || reply->format != 32)
        return false;
    const auto* pAtoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
    // The value length is in bytes: 240 bytes hold 60 atoms.
    const int nAtoms = xcb_get_property_value_length(reply.get()) / int(sizeof(xcb_atom_t));
    for (int i = 0; i < nAtoms; ++i) {
        if (pAtoms[i] == atom)
            return true;
    }
    return false;
}

} // namespace

void CX11Activation::ForUser(QWidget* pWindow)
{
    auto* pX11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* pConnection = pX11 ? pX11->connection() : nullptr;
    if (!pConnection || !pWindow)
        return;
    const auto window = static_cast<xcb_window_t>(pWindow->winId());
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(pConnection)).data->root;
    const xcb_atom_t activeWindow = Atom(pConnection, "_NET_ACTIVE_WINDOW");
    if (activeWindow != XCB_ATOM_NONE && WindowManagerSupports(pConnection, root, activeWindow)) {
        xcb_client_message_event_t event = {};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = window;
        event.type = activeWindow;
        // Source 2: a pager, acting for the user.
        event.data.data32[0] = 2;
        event.data.data32[1] = XCB_CURRENT_TIME;
        // The message names the window but goes to the root, with the event masks under which a
        // window manager listens there.
        xcb_send_event(pConnection, 0, root,
            XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
            reinterpret_cast<const char*>(&event));
    } else {
        // An error (the window not viewable) comes back as an event that the toolkit logs.
        xcb_set_input_focus(pConnection, XCB_INPUT_FOCUS_PARENT, window, XCB_CURRENT_TIME);
    }
    // Requests wait in xcb's buffer until flushed; without this the activation could be delayed.
    xcb_flush(pConnection);
}
