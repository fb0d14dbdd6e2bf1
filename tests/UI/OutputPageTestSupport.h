#pragma once

#include "CommunicationModule/RequestData.h"
#include "UI/OutputPage.h"
#include "UI/Model/OutputPageRecord.h"
#include "UI/Model/OutputRules.h"
#include "UI/Widgets/LineEditNum.h"
#include "UI/Widgets/PushButtonSwitch.h"
#include "UI/Widgets/Slider.h"
#include "UI/Widgets/mSlider.h"

#include <QLineEdit>

#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QStringList>

// What the output page tests share: a log of the writes a page emits (each freed as a
// receiver would), of its delay signals in order with them, and a few record builders.
namespace OutputPageTest {

struct Sent
{
    int kind = 0;
    int id = 0;
    int command = 0;
    int value = 0;
};

class Log : public QObject
{
public:
    // Entries in emission order: "write <id> <value>", "sound-delay <num> <val>",
    // "delay <num> <val>".
    QStringList order;
    QList<Sent> sent;

    explicit Log(OutputPage* page)
    {
        connect(page, &Widget::evt_dataChanged, this, [this](RequestData* d) {
            sent.append({ d->kind, d->id, d->command, d->i16(0) });
            order << QStringLiteral("write %1 %2").arg(d->id).arg(d->i16(0));
            delete d;
        });
        connect(page, &OutputPage::evt_Sound_Delay, this,
            [this](int num, int val) { order << QStringLiteral("sound-delay %1 %2").arg(num).arg(val); });
        connect(page, &OutputPage::evt_Delay, this,
            [this](int num, int val) { order << QStringLiteral("delay %1 %2").arg(num).arg(val); });
    }

    void clear()
    {
        order.clear();
        sent.clear();
    }

    // The one write since the last clear, checked for kind 5 and command 0xB7.
    bool one(int id, int value) const
    {
        return sent.size() == 1 && sent.first().kind == 5 && sent.first().command == RequestData::Write
            && sent.first().id == id && sent.first().value == value;
    }

    QString describe() const { return order.join(QStringLiteral("; ")); }
};

// A user's move of a kit slider to a value: the handle position is the value x 100.
inline void moveSlider(Slider* slider, float value)
{
    slider->setValue(int(value * 100.0f));
}

// A user's change of a shared control: "music", "mic", "echo", "reverb" (level), "start",
// "attack", "release", "ratio", "<source>Phase" (a click) or "mute" (the first). Sliders
// are first moved elsewhere and the log cleared, so that the move to value is a change.
// Returns the read-out that shows the value, if the control has one; null for an unknown
// control (handled by the caller).
inline QLineEdit* act(OutputPage& p, const QString& control, float value, Log& log, bool* handled)
{
    *handled = true;
    auto moveTo = [&log, value](Slider* slider, float elsewhere) {
        moveSlider(slider, elsewhere);
        log.clear();
        moveSlider(slider, value);
    };
    const QStringList sources = { "music", "mic", "echo", "reverb" };
    const int source = sources.indexOf(control);
    if (source >= 0) {
        moveTo(p.levelSlider(source), value == 1.0f ? 2.0f : 1.0f);
        return p.levelEdit(source);
    }
    if (control == QLatin1String("start")) {
        moveTo(p.startLevelSlider(), value == -5.0f ? -6.0f : -5.0f);
        return p.startLevelEdit();
    }
    const QStringList indexes = { "attack", "release", "ratio" };
    const int index = indexes.indexOf(control);
    if (index >= 0) {
        mSlider* slider = index == 0 ? p.attackSlider() : index == 1 ? p.releaseSlider() : p.ratioSlider();
        slider->setValue(int(value) == 1 ? 2 : 1);
        log.clear();
        slider->setValue(int(value));
        return index == 0 ? p.attackEdit() : index == 1 ? p.releaseEdit() : p.ratioEdit();
    }
    if (control.endsWith(QLatin1String("Phase")) && sources.contains(control.chopped(5))) {
        p.phaseButton(sources.indexOf(control.chopped(5)))->click();
        return nullptr;
    }
    if (control == QLatin1String("mute")) {
        p.muteButton()->click();
        return nullptr;
    }
    *handled = false;
    return nullptr;
}

// Stores the delay codes set-data reports, as the main window does through the sound
// field page.
inline void keepDelays(OutputPage* page, QObject* context)
{
    QObject::connect(page, &OutputPage::evt_Delay, context, [page](int num, int val) {
        const int output = (num == 16) ? 1 : 0;
        page->setDelayMemory(output, val);
    });
}

// A bank with every shared field set, bands the equaliser editor reads back unchanged.
inline OutputRecord::Half sampleBank(int seed)
{
    OutputRecord::Half b;
    b.level = { int16_t(10 + seed), int16_t(20 + seed), int16_t(30 + seed), int16_t(40 + seed) };
    b.phase = { 1, 0, 1, 0 };
    b.limitLevel = int16_t(7 + seed);
    b.attack = int16_t(3 + seed % 5);
    b.release = int16_t(2 + seed % 3);
    b.ratio = int16_t(11 + seed);
    b.peqPass = 0;
    b.bands[0] = { 0, uint16_t(60 + seed), 130, 20, 0 };
    b.bands[1] = { 2, uint16_t(150 + seed), 100, 16, 4 };
    b.bands[2] = { 1, uint16_t(250 + seed), 125, 16, 6 };
    return b;
}

} // namespace OutputPageTest
