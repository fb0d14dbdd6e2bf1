#pragma once

#include <QList>
#include <QMap>
#include <QMutex>
#include <QObject>
#include <QString>

#include <array>

class QWidget;

// State the user interface shares across windows and threads: the chosen connection,
// the upgrade and init flags, and the keyboard focus groups that the arrow keys of a
// combo box walk.
//
// The connection name is read by the device thread and guarded by a lock; everything
// else belongs to the GUI thread. The three members that give a widget keyboard focus
// (focusNext, focusPrevious, switchFocusGroup) are defined in the widget library
// (UI/UIGlobalConfigFocus.cpp), so that the device link stays free of widgets.
class UIGlobalConfig : public QObject
{
    Q_OBJECT
public:
    // Focus group 660066 + source: the routing page's lists, one per voice source.
    static constexpr int DefaultFocusGroupId = 660066;

    static UIGlobalConfig* getInstance();

    void setPortName(const QString& name);
    QString getPortName() const;
    void setPortIndex(int index);
    int getPortIndex() const;
    void setUpgradeFlag(bool flag);
    bool getUpgradeFlag() const;
    void setInitFinished(bool finished);
    bool getInitFinished() const;
    void setLinkWholeMode(int mode);
    int getLinkWholeMode() const;

    void focusNext();
    void focusPrevious();
    void setCurrentFocus(QWidget* widget);

    void addFocusItem(const QList<QWidget*>& widgets, bool last);
    void saveFocusGroup(int id);
    void setFocusGroup(int id, const QList<QWidget*>& widgets);
    void appendToFocusGroup(int id, const QList<QWidget*>& widgets);
    void appendToAllFocusGroups(const QList<QWidget*>& widgets);
    void switchFocusGroup(int id);
    void selectDefaultFocusGroup(int variant);

    bool hasFocusGroup(int id) const { return m_focusGroups.contains(id); }
    void removeFocusGroup(int id) { m_focusGroups.remove(id); }
    QList<QWidget*> focusGroup(int id) const { return m_focusGroups.value(id); }

    // The working state of the focus walk: the current list and position, the columns a
    // panel's registration fills and whether the default group is on. A panel built while
    // the window is in use registers inside a saved copy, so the user's list stays.
    struct FocusState
    {
        QList<QWidget*> current;
        int index = 0;
        std::array<QList<QWidget*>, 3> columns;
        bool defaultActive = false;
    };
    FocusState saveFocusState() const
    {
        return { m_currentFocusList, m_focusIndex, m_focusColumns, m_defaultGroupActive };
    }
    void restoreFocusState(const FocusState& state);

private:
    UIGlobalConfig() = default;

    mutable QMutex m_portNameMutex;
    QString m_portName; // serial port name, or "TCP" for the network link
    QList<QWidget*> m_defaultFocusList;
    bool m_defaultGroupActive = false;
    bool m_upgradeFlag = false;
    int m_linkWholeMode = 0;
    bool m_initFinished = false;
    int m_portIndex = 0;
    int m_focusIndex = 0;
    QMap<int, QList<QWidget*>> m_focusGroups;
    QList<QWidget*> m_currentFocusList;
    std::array<QList<QWidget*>, 3> m_focusColumns;
};
