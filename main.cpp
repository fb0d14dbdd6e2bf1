#include "CommunicationModule/SystemRequest.h"
#include "UI/AppStartup.h"
#include "UI/DR43_MainWindow.h"
#include "UI/GlobalStyle.h"
#include "UI/SkinFonts.h"
#include "config/GlobalXMLConfiguration.h"
#include "config/Resources.h"

#include <QApplication>
#include <QDebug>
#include <QTextCodec>

#include <memory>

int qMain(int argc, char** argv)
{
    // Nothing here draws with OpenGL: without the X11 GL integration no GL driver is loaded.
    if (!qEnvironmentVariableIsSet("QT_XCB_GL_INTEGRATION"))
        qputenv("QT_XCB_GL_INTEGRATION", "none");
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QCoreApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
    initV9Resources();
    g_xmlConfiguration.XMLInit1(QStringLiteral(":/res/xml/450.xml"));

    auto app = std::make_unique<QApplication>(argc, argv);
#ifdef Q_OS_WIN
    if (QTextCodec* gbk = QTextCodec::codecForName("GBK"))
        QTextCodec::setCodecForLocale(gbk);
#else
    // File names here are UTF-8: a GBK locale codec would turn every non-ASCII path
    // (mode files, presets, archives) into one that does not exist.
#endif
    qRegisterMetaType<SystemRequest*>("SystemRequest*");
    installSkinFontSubstitutes();
    reloadGlobalStyle();

    AppStartup::DeviceLink link = AppStartup::startDeviceLink();
    auto window = std::make_unique<DR43_MainWindow>(nullptr);
    AppStartup::connectMainWindow(window.get(), link);
    window->show();
    const int result = app->exec();

    AppStartup::stopDeviceLink(link);
    window.reset();
    app.reset();
    return result;
}

int main(int argc, char** argv)
{
    return qMain(argc, argv);
}
