/*
 * Queues operations meant for a band editor (WidgetCurveConfigItem) and later replays them on it
 * in order. Each operation kind maps to a bit set of the editor state it sets. add drops any
 * earlier queued operation whose bits the new one covers, so only operations that still matter are
 * kept. pass() and curveType() work out, without an editor, the pass value and curve type the
 * queue would leave. Reinit entries keep their place and run through a callback at replay.
 */
#include "UI/Curve/PendingBand.h"

#include "UI/Curve/WidgetCurveConfigItem.h"
#include "UI/Model/PEQBandRules.h"
#include "UI/Widgets/LineEditNum.h"
#include "UI/Widgets/LineEditPEQFreq.h"
#include "UI/Widgets/PushButton.h"
#include "UI/Widgets/PushButtonSwitch.h"
#include "UI/Widgets/Slider.h"

namespace {

// The parts of an editor's state an operation sets.
enum : unsigned {
    SliderValue = 1u << 0,
    GainValue = 1u << 1,
    FreqValue = 1u << 2,
    QValue = 1u << 3,
    TypeAndQRange = 1u << 4, // type, Q range and indices, type buttons' looks
    TypeEnabled = 1u << 5,
    PassValue = 1u << 6,
    LabelEnabled = 1u << 7,
    FreqEnabled = 1u << 8,
    GainEnabled = 1u << 9,
    QEnabled = 1u << 10,
    SliderEnabled = 1u << 11,
    PassEnabled = 1u << 12,
    QStepsEnabled = 1u << 13,
};

// The pass switch shows 1 and 0 and ignores any other value.
bool isPassValue(int v)
{
    return v == 0 || v == 1;
}

} // namespace

// Reinit sets no bits, so it never covers another operation.
unsigned PendingBand::writes(const Op& op)
{
    switch (op.kind) {
    case Load:
        return SliderValue | GainValue | FreqValue | QValue | TypeAndQRange | TypeEnabled;
    case Show:
        // A Show writes the pass value only when its pass is 0 or 1, the same rule that pass()
        // uses.
        return GainValue | FreqValue | QValue | (isPassValue(op.point.pass) ? PassValue : 0u);
    case Pass:
        return PassValue;
    case FreqQDisabled:
        return FreqEnabled | QEnabled;
    case ControlsDisabled:
    case BalanceControlsDisabled:
        return LabelEnabled | FreqEnabled | GainEnabled | QEnabled | SliderEnabled | PassEnabled;
    case InputsEnabled:
        return SliderEnabled | FreqEnabled | GainEnabled | QEnabled | QStepsEnabled | TypeEnabled;
    case Reinit:
        break;
    }
    return 0;
}

void PendingBand::add(const Op& op)
{
    // A Pass with any value other than 0 or 1 is not queued at all.
    if (op.kind == Pass && !isPassValue(op.value))
        return;
    // An earlier operation whose every part this one sets again is needless. (The one part
    // read on the way, the Q range a shown Q is clamped to, comes with a Load, which sets
    // the shown Q again.) A Reinit neither goes nor makes any other go.
    const unsigned mine = writes(op);
    if (op.kind != Reinit) {
        // The loop runs backward, so a removal does not shift entries not yet visited. For
        // example, a queued Pass is dropped by a Show whose pass is 1 but kept by one whose pass
        // is 5. ControlsDisabled and BalanceControlsDisabled set the same bits, so each replaces
        // the other.
        for (int i = m_ops.size() - 1; i >= 0; --i) {
            const Op& earlier = m_ops.at(i);
            if (earlier.kind != Reinit && (writes(earlier) & ~mine) == 0)
                m_ops.remove(i);
        }
    }
    m_ops.append(op);
}

int PendingBand::pass() const
{
    // The result is 0 when nothing sets the pass. Otherwise the last Pass, or the last Show with a
    // 0 or 1 pass, wins, in the order replay would apply them.
    int pass = 0;
    for (const Op& op : m_ops) {
        if (op.kind == Pass)
            pass = op.value;
        else if (op.kind == Show && isPassValue(op.point.pass))
            pass = op.point.pass;
    }
    return pass;
}

int PendingBand::curveType() const
{
    // The type comes from the last Load's device type, or 0 when the queue holds no Load.
    int type = 0;
    for (const Op& op : m_ops)
        if (op.kind == Load)
            type = PEQBandRules::curveTypeOfDevice(op.deviceType);
    return type;
}

void PendingBand::setInputsEnabled(WidgetCurveConfigItem* item, bool enabled)
{
    // Reaches into the editor's widgets directly and skips any that are null.
    for (QWidget* w : { static_cast<QWidget*>(item->m_slider), static_cast<QWidget*>(item->m_editFreq),
             static_cast<QWidget*>(item->m_editGain), static_cast<QWidget*>(item->m_editQ),
             static_cast<QWidget*>(item->m_btnQDown), static_cast<QWidget*>(item->m_btnQUp),
             static_cast<QWidget*>(item->m_btnPeak), static_cast<QWidget*>(item->m_btnLowShelf),
             static_cast<QWidget*>(item->m_btnHighShelf) })
        if (w)
            w->setEnabled(enabled);
}

// Applies the operations in queue order. An empty reinit makes Reinit entries do nothing.
void PendingBand::replay(WidgetCurveConfigItem* item, const std::function<void()>& reinit) const
{
    for (const Op& op : m_ops)
        apply(item, op, reinit);
}

void PendingBand::apply(WidgetCurveConfigItem* item, const Op& op, const std::function<void()>& reinit)
{
    switch (op.kind) {
    case Load:
        item->loadBand(op.hz, op.gain, op.deviceType, op.peakQ, op.shelfQ);
        break;
    case Show:
        item->showPoint(op.point);
        break;
    case Pass:
        // add has already checked that the value is 0 or 1.
        item->setPassValue(uchar(op.value));
        break;
    case FreqQDisabled:
        item->setFreqQDisabled(op.value != 0);
        break;
    case ControlsDisabled:
        item->setControlsDisabled(op.value != 0);
        break;
    case BalanceControlsDisabled:
        item->setBalanceControlsDisabled(op.value != 0);
        break;
    case InputsEnabled:
        setInputsEnabled(item, op.value != 0);
        break;
    case Reinit:
        if (reinit)
            reinit();
        break;
    }
}
