/*
 * Registers Qt font substitutes so that the Windows face names used by the style sheets resolve to
 * fonts found elsewhere. Qt tries each list in order.
 */
#include "UI/SkinFonts.h"

#include <QFont>
#include <QStringList>

void installSkinFontSubstitutes()
{
    const QStringList chineseSans { QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Noto Sans CJK SC"),
        QStringLiteral("Source Han Sans SC"), QStringLiteral("Droid Sans Fallback"), QStringLiteral("DejaVu Sans") };
    const QStringList chineseSerif { QStringLiteral("Noto Serif CJK SC"), QStringLiteral("AR PL UMing CN"),
        QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("DejaVu Serif") };
    const QStringList latinSans { QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"),
        QStringLiteral("DejaVu Sans") };

    // Both the Latin and the Chinese spellings are registered, because a sheet may name either
    // one. The Chinese sans and serif faces get separate lists.
    QFont::insertSubstitutions(QStringLiteral("Microsoft YaHei"), chineseSans);
    QFont::insertSubstitutions(QStringLiteral("微软雅黑"), chineseSans);
    QFont::insertSubstitutions(QStringLiteral("SimHei"), chineseSans);
    QFont::insertSubstitutions(QStringLiteral("SimSun"), chineseSerif);
    QFont::insertSubstitutions(QStringLiteral("宋体"), chineseSerif);
    QFont::insertSubstitutions(QStringLiteral("Arial"), latinSans);
}
