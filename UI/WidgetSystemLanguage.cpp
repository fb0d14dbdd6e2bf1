/*
 * Sets the page's texts in Chinese or English, fits the page to the window size, moves keyboard
 * focus off the entries and paints the background picture. setLanguage walks a table of widget and
 * text pairs, then rebuilds the mode caption and the table headers. initResizeGroups records the
 * page with m_scaler. When m_bScale is set, resizeEvent has the scaler rescale the page, then
 * places the mode combo, the table and the background by hand from design coordinates. eventFilter
 * takes over the background widget's paint events and draws a cached pixmap, which is read again
 * only when the widget's pixel size changes.
 */
#include "UI/WidgetSystem.h"

#include "UI/Kit/SkinPicture.h"
#include "UI/Widgets/Combobox.h"
#include "UI/Widgets/Label.h"
#include "UI/Widgets/LineEdit.h"
#include "UI/Widgets/LineEditNum.h"
#include "UI/Widgets/PushButton.h"
#include "UI/Widgets/Slider.h"

#include <QEvent>
#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QTableWidget>

#include <cmath>

// Language, scaling to the window's size, keyboard focus and the background picture.

namespace {

const char* const kBackground = ":/res/img/T450_PC/Sys_back_img.png";

// Truncates toward zero instead of rounding. For example, 10 at factor 1.37 gives 13, and 84 at
// 0.5 gives 42.
int scaled(int value, float factor)
{
    return static_cast<int>(std::trunc(static_cast<float>(value) * factor));
}

// x and width use the horizontal factor, and y and height use the vertical one.
QRect scaledRect(const QRect& r, float gw, float gh)
{
    return QRect(scaled(r.x(), gw), scaled(r.y(), gh), scaled(r.width(), gw), scaled(r.height(), gh));
}

} // namespace

// 1 selects Chinese and 0 selects English. Any other value returns before anything changes,
// m_nLanguage included.
void WidgetSystem::setLanguage(int language)
{
    if (language != 0 && language != 1)
        return;
    const bool zh = language == 1;
    // Pairs a widget with both of its texts so a single loop can apply either language.
    struct Text
    {
        QWidget* widget;
        QString chinese;
        QString english;
    };
    const Text texts[] = {
        { m_lab_Volume, tr("音量管理"), tr("Volume management") },
        { m_lab_Music_Start, tr("音乐起始音量 :"), tr("Music Start :") },
        { m_lab_Music_Limit, tr("音乐最大音量 :"), tr("Music Limit :") },
        { m_lab_Mic_Start, tr("话筒起始音量 :"), tr("Mic Start :") },
        { m_lab_Mic_Limit, tr("话筒最大音量 :"), tr("Mic Limit :") },
        { m_lab_Effect_Start, tr("效果起始音量 :"), tr("Effect Start :") },
        { m_lab_Effect_Limit, tr("效果最大音量 :"), tr("Effect Limit :") },
        { m_lab_Auto_Key, tr("自动键盘锁"), tr("Auto Key Lock") },
        { m_lab_Lock_Login, tr("旧密码 :"), tr("Old Password :") },
        { m_lab_Lock_Change, tr("修改密码 :"), tr("New Password :") },
        { m_lab_Auto_Key_On, tr("开启"), tr("Enable") },
        { m_lab_Auto_Key_Off, tr("禁用"), tr("Disable") },
        { m_btn_Login, tr("确定"), tr("OK") },
        { m_btn_Change_Key_PassWord, tr("修改"), tr("Confirm") },
        { m_lab_Sys_User, tr("系统用户设置"), tr("Choose:User/Admin") },
        { m_lab_Sys_Password, tr("系统密码 :"), tr("Sys Password :") },
        { m_lab_Modify_Sys_Password, tr("系统密码修改"), tr("Modify Sys Password") },
        { m_lab_Old_Password, tr("旧密码 :"), tr("Old Password :") },
        { m_lab_New_Password, tr("新密码输入 :"), tr("New Password :") },
        { m_lab_New_Password_Agin, tr("新密码确定 :"), tr("Confirm Password :") },
        { m_lab_Old_Lock_Password, tr("旧密码 :"), tr("Old Password :") },
        { m_lab_New_Lock_Password, tr("新密码输入 :"), tr("New Password :") },
        { m_lab_New_Lock_Password_Agin, tr("新密码确认 :"), tr("Confirm Password :") },
        { m_lab_Modify_Lock_Password, tr("自动键盘锁密码修改"), tr("Modify Auto Key Lock Password") },
        { m_btn_Login_System, tr("确定"), tr("OK") },
        { m_btn_SetPassword, tr("确定"), tr("OK") },
        { m_lab_User, tr("用户"), tr("User") },
        { m_lab_Admin, tr("管理员"), tr("Admin") },
        { m_lab_Backup, tr("电脑数据备份管理"), tr("Data Backup Management") },
        { m_lab_Mode_Name, tr("模式名称 :"), tr("Mode Name :") },
        { m_lab_Computer_Save, tr("保存数据到电脑"), tr("Save Data to File") },
        { m_lab_PC_SendData, tr("上传数据到设备"), tr("Load Data to Device") },
        { m_btn_Upload, tr("上传数据"), tr("UpLoad Data") },
        { m_lab_Backup_Name, tr("备份文件名称 :"), tr("Backup File Name :") },
        { m_lab_Device_Mode, tr("设备模式 :"), tr("Device Mode :") },
        { m_lab_Load_Mode, tr("调用模式"), tr("Call Mode") },
        { m_lab_Save_Mode, tr("保存模式"), tr("Save Mode") },
        { m_lab_Software, tr("版本号:"), tr("Software:") },
        { m_lab_Firmware, tr("固件版本号"), tr("Firmware") },
        { m_lab_Device_ID, tr("设备管理密码"), tr("Device Management ID") },
        { m_lab_Remote, tr("红外遥控管理"), tr("Infrated Remote Control Management") },
        { m_lab_IpAddr, tr("IP地址 :"), tr("IP Address :") },
        { m_lab_Port, tr("端口 :"), tr("Port :") },
    };
    for (const Text& t : texts) {
        const QString& text = zh ? t.chinese : t.english;
        // A label is tried first, then a push button; a widget that is neither gets no text.
        if (auto* label = qobject_cast<QLabel*>(t.widget))
            label->setText(text);
        else if (auto* button = qobject_cast<QPushButton*>(t.widget))
            button->setText(text);
    }
    // m_nLanguage must be set before modeCaption runs, because the caption reads it to pick its
    // language.
    m_nLanguage = language;
    m_lab_Mode->setText(modeCaption());
    m_tabel_widget->setHorizontalHeaderLabels(
        zh ? QStringList { tr("序号"), tr("文件名") } : QStringList { tr("Number"), tr("(PC)Data Name") });
}

void WidgetSystem::initResizeGroups()
{
    // Combo boxes take the face once; the mode list alone is placed, by hand. The table
    // and its headers follow below and in resizeEvent.
    PageScaler::Rules rules;
    rules.align = PageScaler::Rules::NoEdits;
    rules.restyleCombos = rules.scaleCombos = rules.containers = false;
    rules.ownPalettes = false;
    rules.restyleAlways = true;
    m_scaler.record(this, rules);
    // The headers start at a fixed Arial 10 here. resizeEvent later replaces this with a size
    // scaled by the width factor.
    const QFont font(QStringLiteral("Arial"), 10);
    const QPalette palette = whiteText();
    for (QHeaderView* header : { m_tabel_widget->horizontalHeader(), m_tabel_widget->verticalHeader() }) {
        header->setFont(font);
        header->setPalette(palette);
    }
}

// The factors divide the current size by the design size, and a design size of 0 counts as the
// current size, giving a factor of 1. For example, a 1024-wide design shown at 1536 pixels gives
// gw 1.5, which puts the mode combo at x 675 with width 240.
void WidgetSystem::resizeEvent(QResizeEvent* event)
{
    Widget::resizeEvent(event);
    const float gw = float(width()) / float(m_rectDesign.width() > 0 ? m_rectDesign.width() : width());
    const float gh = float(height()) / float(m_rectDesign.height() > 0 ? m_rectDesign.height() : height());
    if (!m_bScale)
        return;
    // qMax keeps the font at 1 point or more, since scaled(10, gw) reaches 0 once gw is below 0.1.
    const QFont font(QStringLiteral("Arial"), qMax(1, scaled(10, gw)));
    const QPalette palette = whiteText(QPalette());
    // The combo, table and background are set after the scaler has run, so their geometry, font
    // and palette come from the code below.
    m_scaler.rescale(this);
    m_combo_Mode->setGeometry(scaled(450, gw), scaled(410, gh), scaled(160, gw), scaled(20, gh));
    m_combo_Mode->setFont(font);
    QPalette comboPalette = m_combo_Mode->palette();
    // The text is set to white in all three colour groups, so a disabled or inactive combo keeps
    // white text.
    for (auto group : { QPalette::Active, QPalette::Inactive, QPalette::Disabled })
        comboPalette.setColor(group, QPalette::Text, Qt::white);
    m_combo_Mode->setPalette(comboPalette);

    m_tabel_widget->setGeometry(scaledRect(QRect(m_rectTable.topLeft(), m_rectTable.size()), gw, gh));
    m_widget_Background->setGeometry(scaledRect(m_rectBackground, gw, gh));
    const int first = scaled(84, gw);
    m_tabel_widget->setColumnWidth(0, first);
    // Column 1 takes the table width less column 0 and 20 more pixels. For example, a 400-wide
    // table at gw 1 gives columns of 84 and 296.
    m_tabel_widget->setColumnWidth(1, m_tabel_widget->width() - first - 20);
    m_tabel_widget->horizontalScrollBar()->hide();
    m_tabel_widget->setFont(font);
    for (QHeaderView* header : { m_tabel_widget->horizontalHeader(), m_tabel_widget->verticalHeader() }) {
        header->setFont(font);
        header->setPalette(palette);
    }
    // Rows use the same 24-pixel design height as showBackupNames, scaled here by gh, and each
    // row's number is centred again.
    const int rowHeight = scaled(24, gh);
    for (int row = 0; row < m_tabel_widget->rowCount(); ++row) {
        m_tabel_widget->setRowHeight(row, rowHeight);
        if (QTableWidgetItem* item = m_tabel_widget->item(row, 0))
            item->setTextAlignment(Qt::AlignCenter);
    }
}

void WidgetSystem::paintEvent(QPaintEvent* event)
{
    // The page paints no background of its own.
    Q_UNUSED(event)
}

// Only paint events of m_widget_Background are taken over; they are reported as handled, so that
// widget's own painting does not run. All other events go on to Widget::eventFilter.
bool WidgetSystem::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_widget_Background && event->type() == QEvent::Paint) {
        paintBackground();
        return true;
    }
    return Widget::eventFilter(watched, event);
}

// The picture is read in device pixels: a 300x200 widget at ratio 2 asks for 600x400. It is read
// again only when nothing is cached or that size changes.
void WidgetSystem::paintBackground()
{
    const qreal ratio = m_widget_Background->devicePixelRatioF();
    const QSize pixels = m_widget_Background->size() * ratio;
    if (m_backgroundPicture.isNull() || m_backgroundPicture.size() != pixels)
        m_backgroundPicture = SkinPicture::read(QLatin1String(kBackground), pixels, ratio);
    QPainter painter(m_widget_Background);
    painter.drawPixmap(0, 0, m_backgroundPicture);
}

// Lists the seventeen entries that clearEntriesSoon deselects and unfocuses.
QList<LineEdit*> WidgetSystem::allEntries() const
{
    return { m_le_Music_Start, m_le_Music_Limit, m_le_Mic_Start, m_le_Mic_Limit, m_le_Effect_Start, m_le_Effect_Limit,
        m_le_Old_Lock_Password, m_le_New_Lock_Password, m_le_New_Lock_Password_Agin, m_le_Sys_Password,
        m_le_Old_Password, m_le_New_Password, m_le_New_Password_Agin, m_le_Backup_Name, m_le_Mode_Name, m_le_IpAddr,
        m_le_Port };
}

// Uses the scaler's Edits group rather than allEntries, so it reaches whatever widgets the scaler
// recorded in that group.
void WidgetSystem::clearAllFocus()
{
    for (QWidget* edit : m_scaler.group(PageScaler::Edits))
        edit->clearFocus();
}

// Goes through clearEntriesSoon, so the clear runs about 10 ms later and spares an entry focused
// in the meantime.
void WidgetSystem::on_ClearFocus()
{
    clearEntriesSoon();
}
