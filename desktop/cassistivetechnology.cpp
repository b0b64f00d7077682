#include "desktop/cassistivetechnology.h"

#include "desktop/desktoplogging.h"

#include <gio/gio.h>
#include <memory>

namespace {

// The launcher answers at once when it runs; a launcher that hangs must not hold the start up for long.
constexpr int kAnswerTimeoutMs = 1000;

bool StatusFlag(GVariant* pProperties, const char* pszName)
{
    gboolean bValue = FALSE;
    return g_variant_lookup(pProperties, pszName, "b", &bValue) && bValue;
}

} // namespace

bool CAssistiveTechnology::IsSwitchedOn()
{
    GError* pError = nullptr;
    const std::unique_ptr<GDBusConnection, decltype(&g_object_unref)> pBus(
        g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &pError), g_object_unref);
    if (!pBus) {
        qCDebug(lcDesktop, "no session bus to ask about assistive technology: %s", pError->message);
        g_error_free(pError);
        return false;
    }
    // Not started on demand: asking must not bring up an accessibility bus that nobody uses.
    const std::unique_ptr<GVariant, decltype(&g_variant_unref)> pReply(
        g_dbus_connection_call_sync(pBus.get(), "org.a11y.Bus", "/org/a11y/bus",
            "org.freedesktop.DBus.Properties", "GetAll", g_variant_new("(s)", "org.a11y.Status"),
            G_VARIANT_TYPE("(a{sv})"), G_DBUS_CALL_FLAGS_NO_AUTO_START, kAnswerTimeoutMs, nullptr, &pError),
        g_variant_unref);
    if (!pReply) {
        qCDebug(lcDesktop, "no accessibility bus status: %s", pError->message);
        g_error_free(pError);
        return false;
    }
    const std::unique_ptr<GVariant, decltype(&g_variant_unref)> pProperties(
        g_variant_get_child_value(pReply.get(), 0), g_variant_unref);
    return StatusFlag(pProperties.get(), "ScreenReaderEnabled") || StatusFlag(pProperties.get(), "IsEnabled");
}
