/*
 * Band frequency entry that takes frequencies in Hz and shows them on LineEditFreq's position
 * scale. init and on_updateUiFreq convert with freqToPosition before showing, without reporting.
 * The 111 and 222 slots log their input, then defer to LineEditFreq.
 */
#include "UI/Widgets/LineEditPEQFreq.h"

#include "UI/Model/EQScales.h"

#include <QDebug>

LineEditPQEFreq::LineEditPQEFreq(QWidget* parent)
    : LineEditFreq(parent)
{
    // The flag is set before any init call.
    m_refusesNoNumber = true;
}

void LineEditPQEFreq::init(LineEditPQEFreq* edit, int x, int y, int w, int h, QString style, ValueAttributes attributes)
{
    if (!edit)
        return;
    initGeometry(edit, x, y, w, h, style);
    edit->copyAttributes(attributes);
    edit->showPosition(float(freqToPosition(attributes.defaultValue)));
}

void LineEditPQEFreq::on_updateUiFreq(float value)
{
    showPosition(float(freqToPosition(value)));
}

void LineEditPQEFreq::on_updateUi111(float value)
{
    qDebug() << "LineEditPQEFreq::on_updateUi111" << value;
    LineEditFreq::on_updateUi111(value);
}

void LineEditPQEFreq::on_updateUi222(float value)
{
    qDebug() << "LineEditPQEFreq::on_updateUi222" << value;
    LineEditFreq::on_updateUi222(value);
}
