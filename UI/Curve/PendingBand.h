#pragma once

#include "UI/Model/EQPointInfo.h"

#include <QVector>

#include <functional>

class WidgetCurveConfigItem;

// What reached a band editor that is not built yet, in order, replayed on it once it is
// built. Each operation sets some of the editor's state outright; one that sets all the
// state an earlier one set makes that one needless, so the list stays short.
class PendingBand
{
public:
    enum Kind {
        Load, // loadBand
        Show, // on_CurveChanged(false): a point of the model as it was
        Pass, // setPassValue
        FreqQDisabled,
        ControlsDisabled,
        BalanceControlsDisabled,
        InputsEnabled, // slider, edits, Q steps and type buttons
        Reinit, // the set-up again with the column edit style
    };
    struct Op
    {
        Kind kind = Load;
        float hz = 0.0f;
        float gain = 0.0f;
        int deviceType = 0;
        int peakQ = 0;
        int shelfQ = 0;
        int value = 0; // the pass, or 1 for disabled (enabled for InputsEnabled)
        EQPointParam point;
    };

    void add(const Op& op);
    // The pass switch the editor would show (0 when nothing set it).
    int pass() const;
    // The curve type the editor would hold (0 when nothing loaded it).
    int curveType() const;
    // Replays the list on the freshly built editor; reinit is the set-up a Reinit repeats.
    void replay(WidgetCurveConfigItem* item, const std::function<void()>& reinit) const;
    // One operation on a built editor.
    static void apply(WidgetCurveConfigItem* item, const Op& op, const std::function<void()>& reinit = {});
    int size() const { return m_ops.size(); }

    // The inputs a page enables and disables as one.
    static void setInputsEnabled(WidgetCurveConfigItem* item, bool enabled);

private:
    static unsigned writes(const Op& op);
    QVector<Op> m_ops;
};
