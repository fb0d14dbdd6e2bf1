/*
 * Builds the left navigation column: the volume strip's captions, sliders and edits, the page
 * buttons with caption labels laid over them, and a hidden Chinese/English pair. The slider and
 * edit of each source feed the same slot, which truncates the value to the source's limit, shows
 * it on both controls and sends it to the device. A page button's click hides the other pages,
 * shows its own and sets which work-mode buttons are visible. The current and previous page
 * numbers are kept one-based, and sources are numbered 0 music, 1 mic and 2 echo throughout.
 */
#include "UI/DR43_MainWindow.h"

#include "CommunicationModule/RequestData.h"
#include "UI/Kit/GlobalStyle.h"
#include "UI/Kit/ShowPaint.h"
#include "UI/Widgets/Label.h"
#include "UI/Widgets/LineEditNum.h"
#include "UI/Widgets/PushButtonSwitch.h"
#include "UI/Widgets/Slider.h"
#include "UI/Widgets/ValueAttributes.h"
#include "VirtualDeviceModule/RegisterIds.h"

#include <QDebug>

#include <cmath>

// The navigation column, the volume strip and the language pair.

namespace {

const char* const kVolumeSliderStyle = "Slider::groove{border-image:url(:/res/img/T450_PC/Music_slider1.png);}"
                                       "Slider::handle{width:15px;height:3px;image:url(:/res/img/T450_PC/51.png);}";
const char* const kVolumeEditStyle
    = "LineEditNum{border-radius: 3px;border: 1px solid #5F5E5E;background:#000000;color:rgba(255,255,255,1);}";

// One page button: its text and position set up the button, its caption goes on the label laid
// over it, and visible set to false hides both.
struct PageButtonDef
{
    // Passed as the second field of the button's SwitchParamInfo.
    int id;
    const char* text;
    int x;
    int y;
    // The label's text; the button's own text is cleared once the label exists.
    const char* caption;
    bool visible;
};

// In the order of the page list.
const PageButtonDef kPageButtons[DR43_MainWindow::PageCount] = {
    { 1, " 音乐", 30, 50, "音乐", true },
    { 2, " 麦克风", 30, 90, "麦克风", true },
    { 3, " 效果", 30, 130, "效果", true },
    { 4, " 主输出", 30, 170, "主输出", true },
    { 5, " 后置输出", 30, 290, "后置输出", true },
    { 6, " 中置输出", 30, 210, "中置输出", true },
    { 7, " 超低音输出", 30, 250, "超低音输出", true },
    { 8, " 声场", 30, 380, "声场", false },
    { 9, " 系统设置", 30, 330, "系统设置", true },
    { 10, "无线麦", 960, 160, "无线麦", false },
};

} // namespace

void DR43_MainWindow::initNavigation()
{
    // 1. Captions of the volume strip.
    const QString captionStyle = globalStyle(QStringLiteral("WidgetNQGFLabel"));
    // Screen rectangles of the four strip captions; the fourth titles the whole strip, above the
    // edits.
    const struct
    {
        QString text;
        QRect rect;
    } captions[4] = { { tr("音乐"), QRect(21, 640, 40, 30) }, { tr("话筒"), QRect(61, 640, 40, 30) },
        { tr("效果"), QRect(101, 640, 40, 30) }, { tr("音量控制"), QRect(15, 400, 130, 30) } };
    for (const auto& c : captions) {
        auto* label = new Label(this);
        Label::initRect(label, c.text, c.rect, captionStyle);
        label->setAlignment(Qt::AlignCenter);
        m_volumeLabels.append(label);
    }

    // 2. Sliders and edits; the set-up values they emit reach no slot yet.
    ValueAttributes attributes;
    // Music and mic run from 0 to 84 in whole steps; the echo copy below changes only the maximum,
    // to 70.
    attributes.maximum = 84;
    attributes.minimum = 0;
    attributes.defaultValue = 0;
    attributes.step = 1;
    attributes.decimals = 0;
    attributes.factor = 1;
    attributes.spareFlag = 1;
    m_musicVolumeSlider = new Slider(this);
    Slider::init(m_musicVolumeSlider, 30, 480, 22, 160, QLatin1String(kVolumeSliderStyle), attributes, QString());
    m_micVolumeSlider = new Slider(this);
    Slider::init(m_micVolumeSlider, 70, 480, 22, 160, QLatin1String(kVolumeSliderStyle), attributes, QString());
    ValueAttributes echoAttributes = attributes;
    echoAttributes.maximum = 70;
    m_echoVolumeSlider = new Slider(this);
    Slider::init(m_echoVolumeSlider, 110, 480, 22, 160, QLatin1String(kVolumeSliderStyle), echoAttributes, QString());
    for (Slider* slider : { m_musicVolumeSlider, m_micVolumeSlider, m_echoVolumeSlider }) {
        slider->setOrientation(Qt::Vertical);
        slider->setPageStep(0);
    }
    m_musicVolumeEdit = new LineEditNum(this);
    LineEditNum::init(m_musicVolumeEdit, 15, 435, 40, 25, QLatin1String(kVolumeEditStyle), attributes);
    m_micVolumeEdit = new LineEditNum(this);
    LineEditNum::init(m_micVolumeEdit, 60, 435, 40, 25, QLatin1String(kVolumeEditStyle), attributes);
    m_echoVolumeEdit = new LineEditNum(this);
    LineEditNum::init(m_echoVolumeEdit, 105, 435, 40, 25, QLatin1String(kVolumeEditStyle), echoAttributes);

    // 3.
    connect(m_musicVolumeSlider, &Slider::evt_valueChanged, this, &DR43_MainWindow::on_top_music);
    // A source's slider and edit share one slot, so either control updates the other through
    // showVolume.
    connect(m_musicVolumeEdit, &LineEdit::evt_valueChanged, this, &DR43_MainWindow::on_top_music);
    connect(m_micVolumeSlider, &Slider::evt_valueChanged, this, &DR43_MainWindow::on_top_mic);
    connect(m_micVolumeEdit, &LineEdit::evt_valueChanged, this, &DR43_MainWindow::on_top_mic);
    connect(m_echoVolumeSlider, &Slider::evt_valueChanged, this, &DR43_MainWindow::on_top_echo);
    connect(m_echoVolumeEdit, &LineEdit::evt_valueChanged, this, &DR43_MainWindow::on_top_echo);

    // 4, 5. Page buttons, then the language pair; captions over the buttons.
    for (int i = 0; i < PageCount; ++i) {
        const PageButtonDef& d = kPageButtons[i];
        auto* button = new PushButtonSwitch(this);
        PushButtonSwitch::init(button, tr(d.text), d.x, d.y, 101, 26,
            globalStyle(QStringLiteral("WidgetChannelButton_ON")),
            globalStyle(QStringLiteral("WidgetChannelButton_OFF")), 1, 0,
            SwitchParamInfo { 0, static_cast<uint16_t>(d.id), 2 });
        // Raised above earlier widgets; the caption label raised later still sits above the
        // button.
        button->raise();
        m_pageButtons.append(button); // 6.
    }
    m_btnChinese = new PushButtonSwitch(this);
    m_btnEnglish = new PushButtonSwitch(this);
    const QString captionSheet = QStringLiteral(
        "Label {\r\n  padding: 0;margin: 0;  color:rgba(255,255,255,1); \r\n background:transparent;  }");
    for (int i = 0; i < PageCount; ++i) {
        const PageButtonDef& d = kPageButtons[i];
        PushButtonSwitch* button = m_pageButtons.at(i);
        auto* label = new Label(this);
        // The caption covers its button exactly and lets mouse events through, so clicks still
        // reach the button.
        label->setGeometry(button->geometry()); // 8.
        label->setText(tr(d.caption));
        label->setAlignment(Qt::AlignCenter);
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        label->setStyleSheet(captionSheet);
        m_pageLabels.append(label);
        // The sound-field and wireless entries are built but hidden, which keeps list indexes
        // aligned with the page list.
        if (!d.visible) {
            button->hide();
            label->hide();
        }
        label->raise();
        // 9. Only the caption shows text.
        button->setText(QString());
    }
    // The first page starts styled as on; no page switch runs for it here.
    m_pageButtons.first()->setOnStyle();
    // 7.
    for (PushButtonSwitch* button : qAsConst(m_pageButtons))
        connect(button, &PushButtonSwitch::evt_valueChanged, this, &DR43_MainWindow::on_Switch_Widget);

    // 10. The language pair, hidden for good.
    const QString lanOn = QStringLiteral(
        "PushButtonSwitch {color:rgba(255,255,255,1);border-image:url(:/res/img/T450_PC/Lan_On.png);}");
    const QString lanOff
        = QStringLiteral("PushButtonSwitch {color:rgba(255,255,255,1);border-image:url(:/res/img/T450_PC/Lan_But.png);}"
                         "PushButtonSwitch:hover {border-image:url(:/res/img/T450_PC/btn_off.png);}");
    PushButtonSwitch::init(
        m_btnChinese, tr(" 中文"), 10, 660, 70, 26, lanOn, lanOff, 1, 0, SwitchParamInfo { 0, 11, 2 });
    PushButtonSwitch::init(
        m_btnEnglish, tr(" English"), 88, 660, 70, 26, lanOn, lanOff, 1, 0, SwitchParamInfo { 0, 12, 2 });
    m_btnChinese->setValue(1);
    connect(m_btnChinese, &PushButtonSwitch::evt_valueChanged, this, &DR43_MainWindow::on_Switch_Language);
    connect(m_btnEnglish, &PushButtonSwitch::evt_valueChanged, this, &DR43_MainWindow::on_Switch_Language);
    m_btnChinese->hide();
    m_btnEnglish->hide();
}

Slider* DR43_MainWindow::volumeSlider(int source) const
{
    // Any source other than 0 or 1 gives the echo slider; volumeEdit and volumeLimit map sources
    // the same way.
    return source == 0 ? m_musicVolumeSlider : source == 1 ? m_micVolumeSlider : m_echoVolumeSlider;
}

LineEditNum* DR43_MainWindow::volumeEdit(int source) const
{
    return source == 0 ? m_musicVolumeEdit : source == 1 ? m_micVolumeEdit : m_echoVolumeEdit;
}

int DR43_MainWindow::volumeLimit(int source) const
{
    return source == 0 ? m_musicVolumeLimit : source == 1 ? m_micVolumeLimit : m_echoVolumeLimit;
}

void DR43_MainWindow::showVolume(int source, float value)
{
    volumeSlider(source)->on_updateUi(value);
    volumeEdit(source)->on_updateUi(value);
}

namespace {

// The level the user chose, truncated and limited.
int limitedLevel(float value, int limit)
{
    // Truncation is toward zero and only an upper limit applies: 37.9 with a limit of 30 gives 30,
    // 12.6 gives 12, and a negative value passes through.
    const int v = static_cast<int>(std::trunc(value));
    return v > limit ? limit : v;
}

} // namespace

void DR43_MainWindow::on_top_music(float value)
{
    const int v = limitedLevel(value, m_musicVolumeLimit);
    // The limited value is shown on both controls, so a slider pushed past the limit snaps back to
    // it.
    showVolume(0, static_cast<float>(v));
    // The level goes out as a signed 16-bit write to the music volume register; on_top_mic and
    // on_top_echo differ only in source and register.
    auto* data = RequestData::write(5, RegisterId::MusicVolume);
    data->setI16(0, static_cast<int16_t>(v));
    sendRequest(data);
    qDebug() << "on_top_music value send data:" << v;
}

void DR43_MainWindow::on_top_mic(float value)
{
    const int v = limitedLevel(value, m_micVolumeLimit);
    showVolume(1, static_cast<float>(v));
    auto* data = RequestData::write(5, RegisterId::MicVolume);
    data->setI16(0, static_cast<int16_t>(v));
    sendRequest(data);
    qDebug() << "on_top_mic value send data:" << v;
}

void DR43_MainWindow::on_top_echo(float value)
{
    const int v = limitedLevel(value, m_echoVolumeLimit);
    showVolume(2, static_cast<float>(v));
    auto* data = RequestData::write(5, RegisterId::EffectVolume);
    data->setI16(0, static_cast<int16_t>(v));
    sendRequest(data);
    qDebug() << "on_top_echo value send data:" << v;
}

void DR43_MainWindow::on_Switch_Widget()
{
    // Recorded before the loop, even when the sender turns out not to be a page button.
    m_previousPage = m_currentPage;
    int index = -1;
    for (int i = 0; i < m_pageButtons.size(); ++i) {
        PushButtonSwitch* button = m_pageButtons.at(i);
        // Only the sender is styled on and every other button is styled off. m_currentPage holds
        // the one-based number, while index holds the zero-based position.
        if (button == sender()) {
            button->setOnStyle();
            index = i;
            m_currentPage = i + 1;
        } else {
            button->setOffStyle();
        }
    }
    // A sender outside the page list leaves every button styled off and returns before any page
    // changes.
    if (index < 0)
        return;
    qDebug() << " DR43_MainWindow::on_Switch_Widget"
             << " num is " << index + 1;

    QWidget* page = this->page(index);
    if (page) {
        // Every other built page is hidden. A shown widget that is not a page, such as a channel's
        // area, is hidden too before the new page appears.
        for (const PageSlot& slot : m_slots)
            if (slot.page && slot.page != page)
                slot.page->hide();
        // A channel's area leaves the work area too.
        if (m_currentWidget && m_currentWidget != page && pageIndexOf(m_currentWidget) < 0)
            m_currentWidget->hide();
        ShowPaint::showAsOneRepaint(page);
        m_currentWidget = page;
    }

    // Pages 0 to 6 show mode buttons 4 and 5 and refresh their view. Page 8, system settings,
    // hides those buttons, and pages 7 and 9 leave them as they were.
    const bool equaliserPage = index <= 6;
    if (equaliserPage) {
        for (int i = 4; i < 6; ++i) {
            modeButton(i)->show();
            m_modeLabels.at(i)->show();
        }
        syncEQPassButton();
        refreshPageView(index);
    } else if (index == 8) {
        for (int i = 4; i < 6; ++i) {
            modeButton(i)->hide();
            m_modeLabels.at(i)->hide();
        }
    }
    // Mode buttons 0 to 3 show only on the four output pages, positions 3 to 6.
    const bool outputPage = index >= 3 && index <= 6;
    for (int i = 0; i < 4; ++i) {
        modeButton(i)->setVisible(outputPage);
        m_modeLabels.at(i)->setVisible(outputPage);
    }
    if (index == 8) {
        qDebug() << " m_WidgetSystem->on_ClearFocus( )-------------------";
        clearPageFocus();
        systemPageShown();
    }
    if (index == WirelessPageIndex)
        requestWirelessChannels();
    qDebug() << " Prev_Widget" << m_previousPage << " Curen_Widget" << m_currentPage;
    // Passes the one-based number of the page just left.
    storeLeftPage(m_previousPage);
}

void DR43_MainWindow::on_Switch_Language()
{
    // Any sender but the English button selects Chinese.
    const bool chinese = sender() != m_btnEnglish;
    m_btnChinese->setValue(chinese ? 1 : 0);
    m_btnEnglish->setValue(chinese ? 0 : 1);
    // Only the captions and pages are relabelled. Unlike applyLanguage, this leaves g_language,
    // the window title and the language file as they were.
    applyCaptionTable(chinese);
    setPagesLanguage(chinese ? 1 : 0);
}
