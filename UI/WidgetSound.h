#pragma once

#include "UI/Page.h"

#include <QPoint>

#include <array>

class Label;
class LineEditNum;
class PushButtonSystem;
class QTimer;
class Slider;

// A speaker icon of the sound-field page: picture, caption and distance read-out.
class Label_Img : public Widget
{
    Q_OBJECT
public:
    explicit Label_Img(QWidget* parent = nullptr);

    void init(const QString& caption, int x, int y, int w, int h, const QString& pictureStyle, int pictureWidth,
        int pictureHeight);

    Label* picture() const { return m_picture; }
    Label* caption() const { return m_caption; }
    LineEditNum* readout() const { return m_readout; }

private:
    Label* m_picture = nullptr;
    Label* m_caption = nullptr;
    LineEditNum* m_readout = nullptr;
};

// The sound-field page: six speaker delays on vertical sliders, shown as the icons'
// distances from the listener. Each change is written and reported to the window,
// which keeps the output pages' delays in step; a reset writes all six to 0.
class WidgetSound : public Page
{
    Q_OBJECT
public:
    static constexpr int SpeakerCount = 6;

    explicit WidgetSound(QWidget* parent = nullptr);

    // By speaker, in the order surround left, surround right, music left, music right,
    // subwoofer, centre.
    Slider* slider(int speaker) const { return m_sliders[static_cast<size_t>(speaker)]; }
    LineEditNum* valueEdit(int speaker) const { return m_edits[static_cast<size_t>(speaker)]; }
    Label_Img* icon(int speaker) const { return m_icons[static_cast<size_t>(speaker)]; }
    Label* caption(int speaker) const { return m_captions[static_cast<size_t>(speaker)]; }
    PushButtonSystem* resetButton() const { return m_resetButton; }
    QPoint iconHome(int speaker) const { return m_homes[static_cast<size_t>(speaker)]; }
    // Moves a delay's slider and value edit without their signals (the main window's
    // display of an output page's delay); the delay's slot follows by the caller.
    void showDelay(int speaker, float ms);
    // The speaker of a delay number (4, 5, 6, 7, 8, 16), -1 for any other.
    static int speakerOfNum(int num);
    // Runs the delay's slot (the main window's path for a delay of an output record).
    void runDelaySlot(int speaker, float ms);

signals:
    void evt_Sound_Delay(int num, int val);

public slots:
    void on_SurLeft(float value);
    void on_SurRight(float value);
    void on_MusicLeft(float value);
    void on_MusicRight(float value);
    void on_Sub_Delay(float value);
    void on_Center_Delay(float value);
    void on_deal_btn_Reset();

private:
    void delayChanged(int speaker, float ms);
    void writeZero(int id);

    Label* m_background = nullptr;
    std::array<Slider*, SpeakerCount> m_sliders {};
    std::array<LineEditNum*, SpeakerCount> m_edits {};
    std::array<Label*, SpeakerCount> m_captions {};
    Label* m_listener = nullptr;
    PushButtonSystem* m_resetButton = nullptr;
    std::array<QPoint, SpeakerCount> m_homes {};
    std::array<Label_Img*, SpeakerCount> m_icons {};
    // The reset's pending writes of 0, by speaker (none for the centre, written at once).
    std::array<QTimer*, SpeakerCount> m_resetTimers {};
};
