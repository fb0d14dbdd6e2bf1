#pragma once

#include "UI/Kit/Dialog.h"

#include <QString>

#include <array>

class Label;
class PushButtonChoose;
class PushButtonSystem;

// The recall / save dialog of the unit's mode slots: six slot buttons M1..M6 and a
// button for a mode file on the PC. Reports the choice with evt_modeClick or
// evt_click; in the save case the file button waits until both halves of a mode
// file are ready.
class DialogMode : public Dialog
{
    Q_OBJECT
public:
    // File kinds: what the file button does.
    static constexpr int KindOpen = 21761;
    static constexpr int KindSave = 21762;

    explicit DialogMode(QWidget* parent = nullptr);

    // x and y are not used.
    void init(int kind, int slot, QString title, QString upperText, QString lowerText, QString buttonText, int x, int y,
        int w, int h);
    void setInputReady(bool ready);
    void setOutputReady(bool ready);
    void resetReady();
    void setWarnLanguage(bool chinese);

    int fileKind() const { return m_fileKind; }
    bool inputReady() const { return m_inputReady; }
    bool outputReady() const { return m_outputReady; }
    PushButtonChoose* modeButton(int slot) const; // 1..6, else null
    PushButtonChoose* selectedButton() const { return m_selectedButton; }
    PushButtonSystem* fileButton() const { return m_fileButton; }
    Label* warnLabel() const { return m_warnLabel; }
    Label* upperLabel() const { return m_upperLabel; }
    Label* lowerLabel() const { return m_lowerLabel; }

signals:
    void evt_click(QString str);
    void evt_modeClick(int num);

public slots:
    void on_click();
    void on_modeClick();

private:
    int m_fileKind = 0;
    Label* m_upperLabel = nullptr;
    Label* m_separator = nullptr;
    Label* m_lowerLabel = nullptr;
    std::array<PushButtonChoose*, 6> m_modeButtons {};
    PushButtonChoose* m_selectedButton = nullptr;
    PushButtonSystem* m_fileButton = nullptr;
    Label* m_warnLabel = nullptr;
    bool m_inputReady = false;
    bool m_outputReady = false;
    bool m_titleBarBuilt = false;
};
