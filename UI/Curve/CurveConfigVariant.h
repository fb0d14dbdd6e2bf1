#pragma once

#include <QMap>
#include <QString>

class Label;
class PushButtonSwitch;
class PushButtonSystem;
class QWidget;
class WidgetCurveConfigItem;
class Widget;
struct RequestData;

// What the two older fixed-band PEQ panels (WidgetCurveConfig_2 and _3) share: their
// construction, the asking reset dialog and the band loaders. No part of the program
// builds those panels; they are kept with the panel they preceded.
namespace CurveConfigVariant {

struct Layout
{
    int bands = 0;
    const float* freqs = nullptr; // Hz, band 1 first
    const int* xs = nullptr; // x of each band
    QString captionStyle;
};

struct Controls
{
    QMap<int, WidgetCurveConfigItem*> items;
    PushButtonSwitch* passSwitch = nullptr;
    PushButtonSystem* resetButton = nullptr;
    Label* captions[4] = {}; // number, Q, gain, frequency
};

// Builds the bands (points 1..n in the channel's curve, the last band closing the focus
// group), the pass switch, the reset button and the captions on owner (998 x 168).
// The caller makes the relays and connections.
Controls build(Widget* owner, int firstIndex, int channel, const Layout& layout);

// The captions' sheet of WidgetCurveConfig_2: the XML text style of
// "WidgetCurveConfig2LabelNQGF" put into the style map's "Label" template.
QString xmlCaptionStyle();

// The modal question "reset all or current"; true when accepted.
bool askReset(QWidget* owner, const QString& labelStyleName);

// Loads records {2 bytes not read, float Hz, float gain code (dB x 10 + 120), float Q x 10}.
void loadRecords14(int channel, const Controls& controls, const unsigned char* records, int count);
// Loads records {float Hz, uint8 dB x 10 + 120, uint8 Q x 10}.
void loadRecords6(int channel, const Controls& controls, const unsigned char* records, int count);

// The pass write of the older panels: one byte to id firstIndex + 2.
RequestData* passWrite(int firstIndex, int value);

} // namespace CurveConfigVariant
