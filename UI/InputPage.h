#pragma once

#include "UI/Model/InputPageRecords.h"
#include "UI/Page.h"
#include "UI/PageScaler.h"

#include <QList>
#include <QRect>
#include <QStringList>

#include <initializer_list>

class WidgetCurve;
class WidgetCurveConfig;
class WidgetPass_2;

// Common ground of the music, microphone and echo/reverb pages: their writes, the
// wiring of their band editor, crossover panel and curve, their page-record bands,
// the selection of band 1 and the rescaling of their direct children by class.
class InputPage : public Page
{
    Q_OBJECT
public:
    explicit InputPage(QWidget* parent = nullptr);

    // The page operations the main window calls on every curve page.
    void setLanguage(int lang) override = 0;
    virtual void refreshPEQView() = 0;
    void clearAllFocus() override;
    void refreshView() override { refreshPEQView(); }
    WidgetCurveConfig* bandEditor() const override { return m_curveConfig; }

    WidgetCurveConfig* curveConfig() const { return m_curveConfig; }
    WidgetPass_2* passWidget() const { return m_passWidget; }
    WidgetCurve* curve() const { return m_curve; }

    // The record a newly built page gives back (block 1 microphone, 3 echo, 4 reverb):
    // what the store holds for a page before any record reached it; empty for other blocks.
    static QByteArray newPageRecord(int block);

    // A horizontal slider's sheet: groove and handle pictures of the skin folder.
    static QString sliderStyle(const char* groove, const char* handle, int handleWidth);

signals:
    void evt_Tips(int num);

protected:
    // Language 1 gives the Chinese texts, 0 the English ones, any other keeps them; the
    // band editor follows with the same language in every case.
    void relabel(int lang, std::initializer_list<Caption> captions);
    // The rescaling of the recorded children after the base relayout, once ready.
    void resizeEvent(QResizeEvent* event) override;

    // Writes one 16-bit (kind 5) or one-byte (kind 2) value; a write nobody listens to is freed.
    void sendWord(int id, int value);
    void sendByte(int id, int value);

    // A page record into the first size bytes of record.
    template <typename R> static bool copyRecord(const R& r, uint8_t* record, int size)
    {
        RecordWriter w(record, qMin<int>(size, R::Size));
        r.encode(w);
        return true;
    }

    // The band editor's background picture, drawn by a label beneath it: a sheet on the
    // editor itself would put its whole subtree under style-sheet styling.
    void addEditorBackdrop(const QString& picture);

    // The wiring every curve page makes between its three curve widgets and itself.
    void wireCurve(WidgetPass_2* pass, WidgetCurveConfig* config, WidgetCurve* curve);
    // Band 1 is selected 30 ms later: its first edit takes the focus, its handle is clicked.
    void selectBandOneLater(const char* foundLog = nullptr);
    // The band editor's pass indication goes off (the switch keeps its state).
    void resetPassDisplay();
    // Bands 1..count into a record, and from a record (with the Sing-mode pass value).
    void collectBands(ParamsConfig_PEQBand* bands, int count) const;
    void applyBands(const ParamsConfig_PEQBand* bands, int count, int16_t pass);
    // The curve shows band 1's information box; 100 ms later focus parks on target.
    void showBandOneInfo(QWidget* focusTarget);
    // Focus leaves the line edits and the band editor among the panels.
    void clearGroupFocus();

    // Records the direct children by class, sets the fonts, takes the design rectangle.
    void recordChildren(const PageScaler::Rules& rules);
    // The ratios of the current size to the design rectangle (1 and 1 at the design).
    void relayoutRatios(float* sx, float* sy) const;
    // Places the recorded children at their design rectangles scaled to the page.
    void applyRelayout();
    bool relayoutReady() const { return m_scaler.isRecorded(); }

    WidgetPass_2* m_passWidget = nullptr;
    WidgetCurveConfig* m_curveConfig = nullptr;
    WidgetCurve* m_curve = nullptr;

private:
    PageScaler m_scaler;
};
