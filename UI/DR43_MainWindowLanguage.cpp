/*
 * Keeps the chosen language in a one-byte file and relabels the window in two ways. applyLanguage
 * sets g_language, relabels the title, captions and pages, saves the byte to ./config.bin and
 * tells the title bar. on_languageChanged retranslates the title bar, strip, routing, areas and
 * loading boxes without touching g_language or the file. on_loadModeFile checks a mode file before
 * the UI is reset and the load request is relayed.
 */
#include "UI/DR43_MainWindow.h"

#include "CommunicationModule/SystemData.h"
#include "UI/Curve/CurveGlobals.h"
#include "UI/Curve/WidgetCurveConfig.h"
#include "UI/Curve/WidgetPass_2.h"
#include "UI/Kit/Dialog.h"
#include "UI/WidgetBalanceShow.h"
#include "UI/WidgetBottom_2.h"
#include "UI/WidgetMainValume_2.h"
#include "UI/WidgetTitle_2.h"
#include "UI/WidgetTop_2.h"
#include "UI/Widgets/Label.h"
#include "UI/Widgets/PushButton.h"
#include "UI/Widgets/PushButtonSwitch.h"
#include "VirtualDeviceModule/FileAccess.h"
#include "VirtualDeviceModule/ModeFile.h"
#include "config/FileFunction.h"
#include "config/GlobalXMLConfiguration.h"

#include <QDebug>
#include <QFile>
#include <QTimer>

// The language file, the two ways of relabelling the window, and mode-file loading.

int DR43_MainWindow::languageOfFileBytes(const QByteArray& bytes)
{
    // An empty read or any first byte but zero gives 1. Only a zero byte gives 0, the value
    // writeBinaryFile stores for English.
    return !bytes.isEmpty() && bytes.at(0) == '\0' ? 0 : 1;
}

// The file holds one byte; only that byte is read, however long the file is.
void DR43_MainWindow::readTextFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qDebug() << "文件打开失败：" << file.errorString();
        // A missing or unreadable file falls back to 1, Chinese.
        m_language = 1;
        return;
    }
    const QByteArray bytes = file.read(1);
    qDebug() << "全部内容：\n" << bytes.toHex();
    m_language = languageOfFileBytes(bytes);
    file.close();
    qDebug() << "文本文件读取完成";
}

void DR43_MainWindow::writeBinaryFile(const QString& path)
{
    // Only the low byte is written. applyLanguage stores 0 or 1, and languageOfFileBytes reads
    // each back as the same value.
    const char byte = static_cast<char>(m_language & 0xFF);
    if (FileFunction::saveFile(path, QByteArray(1, byte)))
        qDebug() << "二进制文件写入成功";
    else
        qWarning() << "语言文件写入失败" << path;
}

void DR43_MainWindow::setWindowTitleFor(bool chinese)
{
    const QString name = GlobalXMLConfiguration::GetUIConfigureAttributes("450").APP_Name;
    setWindowTitle(name + (chinese ? QStringLiteral(" 调音软件") : QStringLiteral(" Tuning software")));
}

void DR43_MainWindow::applyCaptionTable(bool chinese)
{
    // Page captions by list index; the sound field (7) and wireless (9) keep theirs.
    const char* const pageTexts[PageCount][2] = { { "音乐", "MUSIC" }, { "麦克风", "MIC" }, { "效果", "EFFECT" },
        { "主输出", "MAIN" }, { "后置输出", "SUR" }, { "中置输出", "CENTER" }, { "超低音输出", "SUB" },
        { nullptr, nullptr }, { "系统设置", "SET" }, { nullptr, nullptr } };
    // The loop stops at the shorter of the table and the label list, and null rows are skipped.
    for (int i = 0; i < PageCount && i < m_pageLabels.size(); ++i)
        if (pageTexts[i][0])
            m_pageLabels.at(i)->setText(chinese ? tr(pageTexts[i][0]) : tr(pageTexts[i][1]));
    // Work-mode and reset captions; "EQ PASS" keeps its text.
    const char* const modeTexts[5][2] = { { "手动", "Manual" }, { "自动", "Auto" }, { "唱歌", "Sing" },
        { "热舞", "Disco" }, { "EQ 重置", "EQ Reset" } };
    for (int i = 0; i < 5 && i < m_modeLabels.size(); ++i)
        m_modeLabels.at(i)->setText(chinese ? tr(modeTexts[i][0]) : tr(modeTexts[i][1]));
    const char* const volumeTexts[4][2]
        = { { "音乐", "MUS" }, { "话筒", "MIC" }, { "效果", "EFF" }, { "音量控制", "Volume Control" } };
    // The rows follow the order in which initNavigation creates the strip captions: music, mic,
    // effect, then the strip title.
    for (int i = 0; i < 4 && i < m_volumeLabels.size(); ++i)
        m_volumeLabels.at(i)->setText(chinese ? tr(volumeTexts[i][0]) : tr(volumeTexts[i][1]));
}

void DR43_MainWindow::applyLanguage(int language)
{
    // Any nonzero value counts as Chinese and is normalised to 1 before it is stored in g_language
    // and m_language.
    const bool chinese = language != 0;
    g_language = chinese ? 1 : 0;
    setWindowTitleFor(chinese);
    applyCaptionTable(chinese);
    setPagesLanguage(g_language);
    m_language = g_language;
    // The file is written relative to the working directory.
    writeBinaryFile(QStringLiteral("./config.bin"));
    m_titleBar->setLanguage(m_language);
}

void DR43_MainWindow::on_languageChangChinese()
{
    applyLanguage(1);
}

void DR43_MainWindow::on_languageChangEnglish()
{
    applyLanguage(0);
}

void DR43_MainWindow::on_languageChanged(LANGUAGE_NUM language)
{
    qDebug() << "DR43_MainWindow::on_languageChanged language:" << static_cast<int>(language);
    const bool chinese = language != LANGUAGE_ENGLISH;
    setWindowTitleFor(chinese);
    m_titleBar->retranslateUi(language);
    retranslateStrip(language);
    retranslateRouting();
    retranslateAreas();

    // The view box follows g_language in Chinese, the loading box does not.
    const bool tipsChinese = chinese && g_language == 1;
    // Example: with Chinese chosen and g_language at 0, the view box shows Loading..., the loading
    // box shows the Chinese text, and both titles read Tips.
    if (chinese) {
        m_viewLoadingLabel->setText(g_language == 1 ? tr("数据传输中...") : tr("Loading..."));
        m_loadingLabel->setText(tr("数据传输中..."));
    } else {
        m_viewLoadingLabel->setText(tr("Transmitting data..."));
        m_loadingLabel->setText(tr("Transmitting data..."));
    }
    const QString title = tipsChinese ? tr("  提示") : tr("  Tips");
    m_viewLoadingDialog->setTitle(title);
    m_loadingDialog->setTitle(title);
    m_dspSwitchLabel->setText(chinese ? QStringLiteral("纯处理器开关：") : QStringLiteral("Pure processor switch:"));
}

void DR43_MainWindow::on_loadModeFile(QString str)
{
    // The file is checked whole, size and magic, before anything is reset or sent.
    QFile file;
    if (!FileAccess::open(&file, str, QIODevice::ReadOnly)) {
        qWarning() << "模式文件打开失败:" << str;
        showMessage(g_language == 1 ? tr("模式文件打开失败!") : tr("Failed to open the mode file!"));
        return;
    }
    // At most ModeFile::Size bytes are read, so a longer file passes if its first bytes are right.
    const QByteArray bytes = file.read(ModeFile::Size);
    file.close();
    if (bytes.size() < ModeFile::Size || !bytes.startsWith(QByteArray(ModeFileMagic))) {
        qWarning() << "不是模式文件:" << str << bytes.size();
        showMessage(g_language == 1 ? tr("不是有效的模式文件!") : tr("Not a valid mode file!"));
        return;
    }

    // Only a file that passed both checks resets the UI; tag 20 with the path asks the device
    // layer to load it.
    on_resetUI();
    auto* data = new SystemData(1);
    data->tag = 20;
    data->path = str;
    relaySystemFunc(data, false);

    m_loadingDialog->show();
    if (m_loadingDialog->getCloseButton())
        m_loadingDialog->getCloseButton()->show();
    // The box hides itself after ModeFileLoadingMs whether or not the load has finished. The timer
    // is tied to the window and does not fire after the window is gone.
    QTimer::singleShot(ModeFileLoadingMs, this, [this] {
        m_loadingDialog->hide();
        if (m_loadingDialog->getCloseButton())
            m_loadingDialog->getCloseButton()->hide();
    });
}
