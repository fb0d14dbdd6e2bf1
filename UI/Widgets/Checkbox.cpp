/*
 * Constructs the kit's check box, adding nothing to QCheckBox at construction.
 */
#include "UI/Widgets/Checkbox.h"

Checkbox::Checkbox(QWidget* parent)
    : QCheckBox(parent)
{
}
