#pragma once

#include <QString>

// The binary resources that the program carries: icon groups and bitmaps, each a file in the toolkit's
// resource system, made by res/assets/make_assets.py.
enum class EResourceType { Icon, Bitmap };

// The resource path of the resource with this type and number; empty when the program has none.
QString AfxFindResource(EResourceType type, quint32 nID);
