/*
 * Builds the mode dialog: two caption labels, six choose buttons M1..M6 with ids 1..6, a
 * separator, a red warning and a file button. init is run at each opening and sets the kind, texts
 * and selected slot. For KindOpen it unlocks the file button at once; otherwise the button stays
 * locked until both setInputReady and setOutputReady report ready, and resetReady locks it again.
 * A slot click moves the single selection and emits evt_modeClick with the button id. The file
 * button asks for a path by kind, emits evt_click and closes.
 */
#include "UI/DialogMode.h"

#include "UI/Kit/GlobalStyle.h"
#include "UI/Widgets/Label.h"
#include "UI/Widgets/PushButton.h"
#include "UI/Widgets/PushButtonChoose.h"
#include "config/GlobalXMLConfiguration.h"

#include <QFileDialog>

namespace {

// Left edges of the six 36 px slot buttons, which sit about 54 px apart in one row at y 84.
const int kModeButtonX[6] = { 21, 75, 129, 182, 236, 290 };

QString labelStyleL()
{
    const UIWidgetAttributes attr = GlobalXMLConfiguration::GetUIWidgetAttributes(QStringLiteral("DialogModeLabel"));
    const QString tmpl = globalStyle(QStringLiteral("QLabelUniversal"));
    if (tmpl.isEmpty())
        return QString();
    return tmpl.arg(attr.qss.value(QStringLiteral("fontSize")), attr.qss.value(QStringLiteral("color")),
        attr.qss.value(QStringLiteral("fontWeight")));
}

} // namespace

DialogMode::DialogMode(QWidget* parent)
    : Dialog(parent)
{
    const QString styleL = labelStyleL();
    m_upperLabel = new Label(this);
    Label::init(m_upperLabel, QString(), 20, 55, 200, 15, styleL);

    // QT_TR_NOOP only marks these texts for translation. The tr call in the loop translates them
    // when each button is made.
    static const char* const kSlotTexts[6] = { QT_TR_NOOP("M1"), QT_TR_NOOP("M2"), QT_TR_NOOP("M3"), QT_TR_NOOP("M4"),
        QT_TR_NOOP("M5"), QT_TR_NOOP("M6") };
    for (int i = 0; i < 6; ++i) {
        auto* button = new PushButtonChoose(this);
        // Ids run 1..6, so the number emitted by evt_modeClick and the slot taken by modeButton
        // and init use the same numbering.
        PushButtonChoose::init(button, tr(kSlotTexts[i]), kModeButtonX[i], 84, 36, 36,
            globalStyle(QStringLiteral("WidgetDlgMode_ON")), globalStyle(QStringLiteral("WidgetDlgMode_OFF")), i + 1);
        connect(button, &PushButtonChoose::evt_click, this, &DialogMode::on_modeClick);
        m_modeButtons[i] = button;
    }

    m_separator = new Label(this);
    Label::init(m_separator, QString(), 9, 132, 340, 1, styleL);
    m_lowerLabel = new Label(this);
    Label::init(m_lowerLabel, QString(), 20, 151, 200, 15, styleL);

    m_warnLabel = new Label(this);
    Label::init(m_warnLabel, QStringLiteral("请点击输入输出设置按钮加载数据"), 20, 173, 200, 35,
        QStringLiteral("QLabel{color:red;}"));
    m_warnLabel->setWordWrap(true);

    m_fileButton = new PushButtonSystem(this);
    PushButtonSystem::init(
        m_fileButton, QString(), 230, 172, 98, 36, globalStyle(QStringLiteral("WidgetDlgModeButton")));
    connect(m_fileButton, &QPushButton::clicked, this, &DialogMode::on_click);

    // M1 starts selected, so m_selectedButton is never null. init and on_modeClick call unselect
    // on it without a check.
    m_selectedButton = m_modeButtons[0];
    m_selectedButton->select();
    m_fileButton->setEnabled(false);
}

PushButtonChoose* DialogMode::modeButton(int slot) const
{
    return slot >= 1 && slot <= 6 ? m_modeButtons[slot - 1] : nullptr;
}

void DialogMode::init(int kind, int slot, QString title, QString upperText, QString lowerText, QString buttonText,
    int x, int y, int w, int h)
{
    Q_UNUSED(x)
    Q_UNUSED(y)
    resize(w, h);
    m_fileKind = kind;
    // Only KindOpen unlocks the button here. For any other kind the button stays as the readiness
    // calls left it.
    if (kind == KindOpen) {
        m_warnLabel->hide();
        m_fileButton->setEnabled(true);
    }
    // The recall instance is set up at every opening: one title strip only.
    if (!m_titleBarBuilt) {
        initTitleBar();
        m_titleBarBuilt = true;
    }
    setTitle(title);
    m_upperLabel->setText(upperText);
    m_lowerLabel->setText(lowerText);
    m_fileButton->setText(buttonText);

    m_selectedButton->unselect();
    // A slot outside 2..6, such as 0, 1 or 7, selects M1. Slot 4 selects m_modeButtons[3].
    m_selectedButton = (slot >= 2 && slot <= 6) ? m_modeButtons[slot - 1] : m_modeButtons[0];
    m_selectedButton->select();
}

void DialogMode::setInputReady(bool ready)
{
    m_inputReady = ready;
    // The button unlocks only once both flags are true, in whichever order they arrive. A false
    // value only clears the flag; locking again is left to resetReady.
    if (ready && m_outputReady) {
        m_warnLabel->hide();
        m_fileButton->setEnabled(true);
    }
}

void DialogMode::setOutputReady(bool ready)
{
    m_outputReady = ready;
    if (ready && m_inputReady) {
        m_warnLabel->hide();
        m_fileButton->setEnabled(true);
    }
}

void DialogMode::resetReady()
{
    m_inputReady = false;
    m_outputReady = false;
    m_warnLabel->show();
    m_fileButton->setEnabled(false);
}

void DialogMode::setWarnLanguage(bool chinese)
{
    m_warnLabel->setText(chinese ? QStringLiteral("请点击输入输出设置按钮加载数据")
                                 : QStringLiteral("Please click the input/output setting button to load data"));
}

void DialogMode::on_modeClick()
{
    // Returns without changes when the call did not come from a PushButtonChoose, for example a
    // direct call with no sender.
    auto* button = qobject_cast<PushButtonChoose*>(sender());
    if (!button)
        return;
    m_selectedButton->unselect();
    button->select();
    m_selectedButton = button;
    emit evt_modeClick(button->getId());
}

void DialogMode::on_click()
{
    if (m_fileKind == KindOpen) {
        const QString path
            = QFileDialog::getOpenFileName(this, tr("选择"), QString(), QStringLiteral("DATA(*.dat *.sce)"));
        // Both file dialogs return an empty path when cancelled, and that empty path is still
        // emitted. A kind that is neither Open nor Save opens no dialog and emits nothing, but the
        // dialog still closes below.
        emit evt_click(path);
    } else if (m_fileKind == KindSave) {
        const QString path = QFileDialog::getSaveFileName(this, tr("保存"), QString(), QStringLiteral("*.dat;"));
        emit evt_click(path);
    }
    close();
}
