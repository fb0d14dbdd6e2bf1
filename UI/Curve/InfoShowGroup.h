#pragma once

#include <QObject>
#include <QPointer>

class EQPointInfo;
class Label;
class PushButtonEQ;
class PushButtonQ;
class QWidget;

// Floating read-out of the selected band on a curve canvas: a label with its frequency,
// gain and Q beside the handle, and two Q handles (placed, but never left visible).
// Its label and Q handles are children of the canvas.
class InfoShowGroup : public QObject
{
    Q_OBJECT
public:
    explicit InfoShowGroup(QWidget* canvas, QObject* parent = nullptr);

    void showButtonInfo(PushButtonEQ* button, bool show);
    void EQButtonClicked(PushButtonEQ* button);
    void updateLabel();
    void hideAll();
    void showAll();
    void hideQButtons();
    void refreshPosition();
    void setLocked(bool locked);

    void setUseChannel2(bool on) { m_useChannel2 = on; }
    bool useChannel2() const { return m_useChannel2; }
    void setChannel2PointId(int id) { m_channel2PointId = id; }
    int channel2PointId() const { return m_channel2PointId; }

    Label* label() const;
    PushButtonQ* leftQButton() const;
    PushButtonQ* rightQButton() const;
    PushButtonEQ* selectedButton() const;
    EQPointInfo* selectedPoint() const { return m_pointInfo; }
    int selectedPointId() const { return m_pointId; }

signals:
    void evt_QButtonMoved(PushButtonEQ* pEQPointInfo, float Q);
    void evt_QButtonClick(EQPointInfo* pEQPointInfo);

public slots:
    void on_leftButtonMoved(int x, int y);
    void on_rightButtonMoved(int x, int y);
    void on_leftButtonClick();
    void on_rightButtonClick();

private:
    void placeQButtons(int leftMin, int leftMax);

    QPointer<PushButtonQ> m_leftQButton;
    QPointer<PushButtonQ> m_rightQButton;
    bool m_useChannel2 = false;
    int m_channel2PointId = 1;
    QPointer<Label> m_label;
    int m_pointId = 0;
    EQPointInfo* m_pointInfo = nullptr;
    QPointer<PushButtonEQ> m_button;
};
