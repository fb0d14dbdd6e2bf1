#pragma once

#include <QObject>
#include <QString>

// A process-wide object holding two text settings.
class GlobalConfig : public QObject
{
    Q_OBJECT
public:
    explicit GlobalConfig(QObject* parent = nullptr);

    // The one instance, created (no parent) on the first call.
    static GlobalConfig* getInstance();

    void setText1(const QString& text);
    QString getText1() const;
    void setText2(const QString& text);
    QString getText2() const;

private:
    QString m_text1;
    QString m_text2;
};
