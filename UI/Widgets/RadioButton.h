#pragma once

#include <QRadioButton>

#include <cstdint>

struct RequestData;

#pragma pack(push, 1)
// The parameter a control stands for: parameter id and request kind.
struct ParamInfo
{
    uint16_t id = 0;
    uint32_t kind = 0;
};
#pragma pack(pop)

// Radio button that keeps a value, the parameter it stands for and two looks.
class RadioButton : public QRadioButton
{
    Q_OBJECT
public:
    explicit RadioButton(QWidget* parent = nullptr);

    // Stores value, id, kind; style sheet; move; text; resize.
    static void init(RadioButton* button, const QString& text, int x, int y, int w, int h, const QString& style,
        int value, ParamInfo info);
    // Stores value, id, kind and both looks; applies the off look; move; text; resize.
    static void initTwoStyles(RadioButton* button, const QString& text, int x, int y, int w, int h,
        const QString& onStyle, const QString& offStyle, int value, ParamInfo info);

    void setOnStyle();
    void setOffStyle();
    int getValue() const { return m_value; }
    uint16_t getId() const { return m_id; }
    uint32_t getKind() const { return m_kind; }

signals:
    void evt_dataChanged(RequestData* data);

private:
    QString m_onStyle;
    QString m_offStyle;
    int m_value = 0;
    uint16_t m_id = 0;
    uint32_t m_kind = 0;
};
