#include "desktop/crecentdocspolicy.h"

#include <gio/gio.h>

namespace {

const char kSchema[] = "org.gnome.desktop.privacy";
const char kKey[] = "remember-recent-files";

} // namespace

bool CRecentDocsPolicy::IsHistoryAllowed()
{
    GSettingsSchemaSource* pSource = g_settings_schema_source_get_default();
    if (!pSource)
        return true;
    GSettingsSchema* pSchema = g_settings_schema_source_lookup(pSource, kSchema, TRUE);
    if (!pSchema)
        return true;
    bool bAllowed = true;
    // GSettings aborts the program on a key its schema lacks, and an older or altered schema may lack it.
    if (g_settings_schema_has_key(pSchema, kKey)) {
        GSettings* pSettings = g_settings_new_full(pSchema, nullptr, nullptr);
        GVariant* pValue = g_settings_get_value(pSettings, kKey);
        if (g_variant_is_of_type(pValue, G_VARIANT_TYPE_BOOLEAN))
            bAllowed = g_variant_get_boolean(pValue);
        g_variant_unref(pValue);
        g_object_unref(pSettings);
    }
    g_settings_schema_unref(pSchema);
    return bAllowed;
}
