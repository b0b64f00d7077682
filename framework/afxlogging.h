#pragma once

// The program's own diagnostics go to logging categories named tarvel.*. They are silent by default, so that
// a normal run writes nothing to the console or the journal; QT_LOGGING_RULES="tarvel.*=true" switches them
// on. Each layer declares its own categories with the severity below.

#include <QLoggingCategory>

// A category of ours that says nothing until a rule switches it on: no severity is on by default.
#define TARVEL_LOGGING_CATEGORY(name, id) Q_LOGGING_CATEGORY(name, id, QtFatalMsg)

// The settings file: what could not be read or written.
Q_DECLARE_LOGGING_CATEGORY(lcSettings)
// Documents, frames and commands.
Q_DECLARE_LOGGING_CATEGORY(lcFramework)
