/*
 * Hosts the route matrix under a row holding the reset button, and passes the matrix's data-change
 * signal on as the page's own. The page's picture sheet is applied late, at ensureBuilt or the
 * first Show event. The reset dialog's clear and default choices each write one code to the
 * RouteReset register and then hand over a system request. As a ChannelFace, the page reads a
 * channel's row from g_routeTable and gives a row to the matrix to show.
 */
#include "UI/WidgetRouteSetting.h"

#include "CommunicationModule/RequestData.h"
#include "CommunicationModule/SystemData.h"
#include "UI/Kit/Dialog.h"
#include "UI/Kit/GlobalStyle.h"
#include "UI/Kit/UIFocusGroups.h"
#include "UI/WidgetRouteInput.h"
#include "UI/Widgets/Label.h"
#include "UI/Widgets/PushButton.h"
#include "VirtualDeviceModule/DeviceFlags.h"
#include "VirtualDeviceModule/RegisterIds.h"

#include <QDebug>
#include <QEvent>
#include <QPointer>

#include <cstring>

WidgetRouteSetting::WidgetRouteSetting(QWidget* parent)
    : Page(parent)
{
    resize(1200, 404);
    // Its sheet (a large picture) is set when the page is first needed, so the window's
    // first show polishes no picture of this hidden page.
    m_routeInput = new WidgetRouteInput(this);
    // Moving the matrix 57 px down puts it under the reset button, whose box ends at y 27 + 25 =
    // 52.
    m_routeInput->move(0, 57);
    connect(m_routeInput, &Widget::evt_dataChanged, this, &Widget::evt_dataChanged);
    m_resetButton = new PushButtonSystem(this);
    PushButtonSystem::init(
        m_resetButton, tr("重置"), 1120, 27, 37, 25, globalStyle(QStringLiteral("WidgetRouteReset")));
    connect(m_resetButton, &QAbstractButton::clicked, this, &WidgetRouteSetting::on_resetClick);

    // The matrix registers its focus groups (filled when its cells are built).
    UIFocusGroups::getInstance()->selectDefaultFocusGroup(0);
}

void WidgetRouteSetting::applyLook()
{
    // The empty check means the sheet is applied once, although both ensureBuilt and every Show
    // event call this.
    if (styleSheet().isEmpty())
        setStyleSheet(globalStyle(QStringLiteral("WidgetRouteMain")));
}

void WidgetRouteSetting::ensureBuilt()
{
    applyLook();
    m_routeInput->ensureBuilt();
}

bool WidgetRouteSetting::event(QEvent* event)
{
    if (event->type() == QEvent::Show)
        applyLook();
    return Page::event(event);
}

void WidgetRouteSetting::retranslateUi()
{
    m_resetButton->setText(tr("重置"));
}

void WidgetRouteSetting::on_resetClick()
{
    qDebug() << "重置";
    // A QPointer is used because exec() runs a nested event loop in which this child dialog can be
    // destroyed. In that case the check after exec() sees null rather than a dangling pointer.
    QPointer<DialogReset> dialog = new DialogReset(this);
    DialogReset::init(dialog, tr("  提示"), 0, 0, 315, 194);
    auto* label = new Label(dialog);
    Label::init(label, tr("输出配置清空或恢复默认"), 0, 90, dialog->width(), 15,
        globalStyle(QStringLiteral("WidgetDlgResetLabel")));
    label->setAlignment(Qt::AlignCenter);
    const QString buttonStyle = globalStyle(QStringLiteral("WidgetDlgButton"));
    auto* clear = new PushButtonSystem(dialog);
    PushButtonSystem::init(clear, tr("清空"), 28, 130, 84, 26, buttonStyle);
    auto* byDefault = new PushButtonSystem(dialog);
    PushButtonSystem::init(byDefault, tr("默认"), 115, 130, 84, 26, buttonStyle);
    auto* cancel = new PushButtonSystem(dialog);
    PushButtonSystem::init(cancel, tr("取消"), 202, 130, 84, 26, buttonStyle);
    // Clear and default both close the dialog and, through the two connections below, send their
    // reset. Cancel only closes the dialog, so it sends nothing.
    connect(clear, &QAbstractButton::clicked, dialog, &QDialog::accept);
    connect(byDefault, &QAbstractButton::clicked, dialog, &QDialog::accept);
    connect(cancel, &QAbstractButton::clicked, dialog, &QDialog::reject);
    connect(clear, &QAbstractButton::clicked, this, &WidgetRouteSetting::on_resetClear);
    connect(byDefault, &QAbstractButton::clicked, this, &WidgetRouteSetting::on_resetDefault);
    const int result = dialog->exec();
    qDebug() << (result == 1 ? "确定" : "取消");
    if (dialog)
        dialog->deleteLater();
}

void WidgetRouteSetting::on_resetClear()
{
    sendReset(0xC0);
}

void WidgetRouteSetting::on_resetDefault()
{
    sendReset(0xC1);
}

void WidgetRouteSetting::sendReset(int value)
{
    auto* data = RequestData::write(2, RegisterId::RouteReset);
    data->setU8(0, static_cast<uint8_t>(value));
    handOver(data);
    qDebug() << "重置通道 = " << value;
    // The reset write is followed by a system request whose argument is 12 or 7 depending on
    // g_isInputView; unlike the write above, it is handed over with false.
    auto* system = new SystemData(g_isInputView ? 12 : 7);
    system->tag = 2;
    handOver(system, false);
}

void WidgetRouteSetting::readChannel(int channel, uint8_t* row)
{
    // Channels count from 1, so channel 1 reads table row 0. A channel outside 1..RouteRows leaves
    // row untouched, and row must have room for RouteRowBytes bytes.
    if (channel >= 1 && channel <= InputRules::RouteRows)
        std::memcpy(row, g_routeTable[channel - 1], InputRules::RouteRowBytes);
}

void WidgetRouteSetting::applyChannel(int channel, const uint8_t* row)
{
    m_routeInput->set_Route_Data(channel, row);
}
