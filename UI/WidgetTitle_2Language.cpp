/*
 * Switches the title bar between Chinese and English. There are two ways in: the language switches
 * (on_SwitchLangue, or setLanguage called directly) and the menu actions on_action_6 and
 * on_action_7. Both install or remove the English translator, but only the switch path
 * retranslates the bar's texts and relabels the link labels. The tr() texts in the source are
 * Chinese, so Chinese is shown by removing the translator rather than loading another file.
 */
#include "UI/WidgetTitle_2.h"

#include "UI/Widgets/Combobox.h"
#include "UI/Widgets/Label.h"
#include "UI/Widgets/PushButton.h"
#include "UI/Widgets/PushButtonConnect.h"
#include "UI/Widgets/PushButtonSwitch.h"

#include <QAction>
#include <QCoreApplication>
#include <QDebug>
#include <QPushButton>

namespace {
const char* const kTranslationFile = ":/res/tr/english.qm";
}

// Maps only the idle and connected link texts. Any other text comes back unchanged; for example,
// "Connecting" stays as it is when switching to Chinese.
QString WidgetTitle_2::relabelLinkText(const QString& current, bool chinese)
{
    if (chinese) {
        if (current == QLatin1String("Connect"))
            return QStringLiteral("联机");
        if (current == QLatin1String("Connected"))
            return QStringLiteral("已连接");
    } else {
        if (current == QStringLiteral("联机"))
            return QStringLiteral("Connect");
        if (current == QStringLiteral("已连接"))
            return QStringLiteral("Connected");
    }
    return current;
}

void WidgetTitle_2::relabelLinks(bool chinese)
{
    m_unlinkLabel->setText(chinese ? tr("断开") : tr("Disconnect"));
    const QString next = relabelLinkText(m_linkLabel->text(), chinese);
    // The label is rewritten only when the mapping changed it, and the new text passes through
    // tr() under the translator state just applied.
    if (next != m_linkLabel->text())
        m_linkLabel->setText(tr(next.toUtf8().constData()));
}

// Both ways of choosing the language install the English translation for English
// and remove it for Chinese, so that no tr() text stays in the other language.
void WidgetTitle_2::applyTranslator(bool english)
{
    if (english) {
        // A failed load is only logged; the translator is still installed and marked, so a later
        // Chinese choice removes it.
        if (!m_translator.load(QString::fromLatin1(kTranslationFile)))
            qWarning() << "translation not loaded:" << kTranslationFile;
        QCoreApplication::installTranslator(&m_translator);
        m_translatorInstalled = true;
    } else if (m_translatorInstalled) {
        QCoreApplication::removeTranslator(&m_translator);
        m_translatorInstalled = false;
    }
}

void WidgetTitle_2::applyLanguageChoice(bool english)
{
    applyTranslator(english);
    // m_menuLanguage uses 1 for Chinese and 0 for English, the reverse of the english flag.
    m_menuLanguage = english ? 0 : 1;
    if (m_inputOutputButton) {
        const bool checked = m_inputOutputButton->isChecked();
        m_inputOutputButton->setText(
            english ? (checked ? tr("Input") : tr("Output")) : (checked ? tr("输入设置") : tr("输出设置")));
    }
}

void WidgetTitle_2::on_SwitchLangue()
{
    auto* source = qobject_cast<PushButtonSwitch*>(sender());
    if (!source)
        return;
    // The pressed switch is forced on and the other one off, so the pair acts like radio buttons
    // even when the pressed switch was already on.
    source->setValue(1);
    const bool chinese = source == m_chineseSwitch;
    (chinese ? m_englishSwitch : m_chineseSwitch)->setValue(0);
    applyLanguageChoice(!chinese);
    if (chinese)
        emit evt_languageChangChinese();
    else
        emit evt_languageChangEnglish();
    // retranslateUi runs after the translator change so that its tr() calls pick up the new
    // language.
    retranslateUi(chinese ? 1 : 0);
    relabelLinks(chinese);
}

// Does the same as a switch press but emits no language-changed signal.
void WidgetTitle_2::setLanguage(int language)
{
    const bool chinese = language == 1;
    m_englishSwitch->setValue(chinese ? 0 : 1);
    m_chineseSwitch->setValue(chinese ? 1 : 0);
    applyLanguageChoice(!chinese);
    retranslateUi(chinese ? 1 : 0);
    relabelLinks(chinese);
}

// Menu path: installs the translator and sets m_menuLanguage, but neither calls retranslateUi nor
// moves the language switches.
void WidgetTitle_2::on_action_6()
{
    qDebug() << "English";
    applyTranslator(true);
    emit evt_languageChanged(LANGUAGE_ENGLISH);
    m_menuLanguage = 0;
    if (m_inputOutputButton)
        m_inputOutputButton->setText(m_inputOutputButton->isChecked() ? tr("Input") : tr("Output"));
}

void WidgetTitle_2::on_action_7()
{
    qDebug() << "中文";
    applyTranslator(false);
    emit evt_languageChanged(LANGUAGE_CHINESE);
    m_menuLanguage = 1;
    if (m_inputOutputButton)
        m_inputOutputButton->setText(m_inputOutputButton->isChecked() ? tr("输入设置") : tr("输出设置"));
}

void WidgetTitle_2::selectEnglish()
{
    on_action_6();
}

void WidgetTitle_2::retranslateUi(int language)
{
    // Texts set through tr() follow the translator state. The noise-mute action and the Save and
    // Call buttons choose their text from the language argument instead, and any nonzero value is
    // taken as Chinese.
    m_lowSourceLabel->setText(tr("低优先级音源"));
    m_highSourceLabel->setText(tr("高优先级音源"));
    const QString low[4] = { tr(" 高电平"), tr(" 低电平"), tr(" 光纤"), tr(" USB声卡") };
    // Both loops stop at the combo's count, so a combo with fewer items than names is never
    // indexed past its end.
    for (int i = 0; i < 4 && i < m_lowSourceCombo->count(); ++i)
        m_lowSourceCombo->setItemText(i, low[i]);
    const QString high[2] = { tr(" 蓝牙"), tr(" U盘") };
    for (int i = 0; i < 2 && i < m_highSourceCombo->count(); ++i)
        m_highSourceCombo->setItemText(i, high[i]);
    m_optionsButton->setText(tr(" 选项"));
    m_languageAction->setText(tr("  语言"));
    m_factoryResetAction->setText(tr("  恢复出厂设置"));
    m_firmwareVersionAction->setText(tr("  查看固件版本号"));
    m_softwareVersionAction->setText(tr("  查看软件版本号"));
    m_firmwareUpgradeAction->setText(tr("  固件升级"));
    m_noiseGateThresholdAction->setText(tr("  噪声门阈值"));
    m_noiseMuteAction->setText(language != 0 ? tr("  静噪") : tr("  Noise"));
    m_routeButton->setText(tr("路由设置"));
    m_callAction->setText(tr("  调用"));
    m_saveAction->setText(tr("  保存"));
    m_importAction->setText(tr("  导入"));
    m_exportAction->setText(tr("  导出"));
    m_saveButton->setText(language != 0 ? QStringLiteral("保存") : QStringLiteral("Save"));
    m_callButton->setText(language != 0 ? QStringLiteral("调用") : QStringLiteral("Call"));
    m_connectButton->setLanguage(language);
    m_language = language;
}
