/*
 * Builds the title bar's drop-down menus and wires their actions to slots defined in the other
 * WidgetTitle_2 files. The options menu holds the language submenu and the device actions and is
 * attached to m_optionsButton. The mode menu holds call, save, import and export, and call and
 * save each open a six-entry slot submenu. buildMenus needs m_optionsButton to exist, and
 * retranslateUi writes to actions created here, so it must run after buildMenus.
 */
#include "UI/WidgetTitle_2.h"

#include "UI/Kit/GlobalStyle.h"
#include "UI/Widgets/PushButton.h"

#include <QAction>
#include <QMenu>
#include <QVariant>

void WidgetTitle_2::buildMenus()
{
    const QString menuStyle = globalStyle(QStringLiteral("WidgetTitleMenu"));
    // The menus are created without a parent, and every action created here is parented to
    // m_mainMenu.
    m_mainMenu = new QMenu;
    m_mainMenu->setStyleSheet(menuStyle);
    m_languageMenu = new QMenu;
    m_languageMenu->setStyleSheet(menuStyle);
    m_modeMenu = new QMenu;
    m_modeMenu->setStyleSheet(menuStyle);
    m_callMenu = new QMenu;
    m_callMenu->setStyleSheet(menuStyle);
    m_saveMenu = new QMenu;
    m_saveMenu->setStyleSheet(menuStyle);

    m_languageAction = new QAction(tr("  语言"), m_mainMenu);
    m_factoryResetAction = new QAction(tr("  恢复出厂设置"), m_mainMenu);
    m_firmwareVersionAction = new QAction(tr("  查看固件版本号"), m_mainMenu);
    m_softwareVersionAction = new QAction(tr("  查看软件版本号"), m_mainMenu);
    m_firmwareUpgradeAction = new QAction(tr("  固件升级"), m_mainMenu);
    m_sgcAction = new QAction(tr("  唱盒"), m_mainMenu);
    m_noiseGateThresholdAction = new QAction(tr("  噪声门阈值"), m_mainMenu);
    m_noiseMuteAction = new QAction(tr("  静噪"), m_mainMenu);
    m_englishAction = new QAction(QStringLiteral("  English"), m_mainMenu);
    m_chineseAction = new QAction(QStringLiteral("  中文"), m_mainMenu);

    // The language action only opens its submenu, which holds exactly two entries: English and
    // Chinese.
    m_languageAction->setMenu(m_languageMenu);
    m_languageMenu->addAction(m_englishAction);
    m_languageMenu->addAction(m_chineseAction);
    m_mainMenu->addAction(m_languageAction);
    m_mainMenu->addAction(m_factoryResetAction);
    m_mainMenu->addAction(m_noiseGateThresholdAction);
    m_mainMenu->addAction(m_noiseMuteAction);
    m_mainMenu->addAction(m_firmwareVersionAction);
    m_mainMenu->addAction(m_softwareVersionAction);
    m_optionsButton->setMenu(m_mainMenu);

    connect(m_languageAction, &QAction::triggered, this, &WidgetTitle_2::on_action_1);
    connect(m_factoryResetAction, &QAction::triggered, this, &WidgetTitle_2::on_action_2);
    connect(m_firmwareVersionAction, &QAction::triggered, this, &WidgetTitle_2::on_action_3);
    connect(m_softwareVersionAction, &QAction::triggered, this, &WidgetTitle_2::on_action_4);
    // The upgrade action goes to the V2 dialog path, not to on_action_5.
    connect(m_firmwareUpgradeAction, &QAction::triggered, this, &WidgetTitle_2::on_action_5_V2);
    connect(m_sgcAction, &QAction::triggered, this, &WidgetTitle_2::on_action_SGC);
    connect(m_noiseGateThresholdAction, &QAction::triggered, this, &WidgetTitle_2::on_action_11);
    connect(m_noiseMuteAction, &QAction::triggered, this, &WidgetTitle_2::on_action_12);
    // Menu language choices take the menu path, which does not retranslate the bar's texts.
    connect(m_englishAction, &QAction::triggered, this, &WidgetTitle_2::on_action_6);
    connect(m_chineseAction, &QAction::triggered, this, &WidgetTitle_2::on_action_7);

    m_callAction = new QAction(tr(" 调用"), m_mainMenu);
    m_saveAction = new QAction(tr(" 保存"), m_mainMenu);
    m_importAction = new QAction(tr(" 导入"), m_mainMenu);
    m_exportAction = new QAction(tr(" 导出"), m_mainMenu);
    m_callAction->setMenu(m_callMenu);
    m_saveAction->setMenu(m_saveMenu);
    m_modeMenu->addAction(m_callAction);
    m_modeMenu->addAction(m_saveAction);
    m_modeMenu->addAction(m_importAction);
    m_modeMenu->addAction(m_exportAction);
    connect(m_callAction, &QAction::triggered, this, &WidgetTitle_2::on_actionScene_1);
    connect(m_saveAction, &QAction::triggered, this, &WidgetTitle_2::on_actionScene_2);
    connect(m_importAction, &QAction::triggered, this, &WidgetTitle_2::on_actionScene_3);
    connect(m_exportAction, &QAction::triggered, this, &WidgetTitle_2::on_actionScene_4);

    using Slot = void (WidgetTitle_2::*)();
    // Member-function pointer tables let one loop wire slot entry i: call entry i goes to
    // on_actionScene_(5+i) and save entry i to on_actionScene_(11+i). For example, i = 2 gives
    // entries labelled 3 that are wired to on_actionScene_7 and on_actionScene_13.
    const Slot callSlots[6]
        = { &WidgetTitle_2::on_actionScene_5, &WidgetTitle_2::on_actionScene_6, &WidgetTitle_2::on_actionScene_7,
              &WidgetTitle_2::on_actionScene_8, &WidgetTitle_2::on_actionScene_9, &WidgetTitle_2::on_actionScene_10 };
    const Slot saveSlots[6]
        = { &WidgetTitle_2::on_actionScene_11, &WidgetTitle_2::on_actionScene_12, &WidgetTitle_2::on_actionScene_13,
              &WidgetTitle_2::on_actionScene_14, &WidgetTitle_2::on_actionScene_15, &WidgetTitle_2::on_actionScene_16 };
    for (int i = 0; i < 6; ++i) {
        // Entries are labelled by number only, so the same text appears under both call and save.
        const QString text = QStringLiteral("  %1").arg(i + 1);
        m_callSlotActions[i] = new QAction(text, m_mainMenu);
        m_callMenu->addAction(m_callSlotActions[i]);
        connect(m_callSlotActions[i], &QAction::triggered, this, callSlots[i]);
        m_saveSlotActions[i] = new QAction(text, m_mainMenu);
        m_saveMenu->addAction(m_saveSlotActions[i]);
        connect(m_saveSlotActions[i], &QAction::triggered, this, saveSlots[i]);
    }
}

void WidgetTitle_2::updateMaximize()
{
    QWidget* window = this->window();
    if (!window || !window->isWindow())
        return;
    // Passes the current maximised state to PushButtonTitle; this does nothing when there is no
    // top-level window.
    PushButtonTitle::showWindowState(m_maximizeButton, window->isMaximized());
}
