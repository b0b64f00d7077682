#pragma once

#include "res/dialogs.h"

#include <QList>
#include <QRect>

class QDialog;
class QWidget;

// Turns a dialog template into the dialog's controls. Dialog units become pixels through the template's font:
// a horizontal unit is a quarter of the font's average character width, a vertical unit an eighth of its
// height. Controls are made in template order, which is also the tab order of those with a tab stop. A static
// text on an edit box's line, to its left, is its label: the box's name for assistive technology.
class CDialogTemplateBuilder
{
public:
    struct Control
    {
        int nID;
        QWidget* pWidget;
    };

    explicit CDialogTemplateBuilder(const DLGTEMPLATE& dialogTemplate)
        : m_template(dialogTemplate)
    { }

    // Sets the dialog's caption, font and size and creates its controls.
    QList<Control> Build(QDialog* pDialog) const;

    // Pixels for dialog units, in the font the dialog has.
    static QRect MapDialogRect(const QWidget* pDialog, short x, short y, short cx, short cy);

private:
    const DLGTEMPLATE& m_template;
};
