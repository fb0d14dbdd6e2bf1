#include "UI/AppStartup.h"
#include "UI/DR43_MainWindow.h"

#include <QApplication>
#include <QDebug>
#include <QTextCodec>

#include <memory>

int qMain(int argc, char** argv)
{
    AppStartup::prepareProcess();
    auto app = std::make_unique<QApplication>(argc, argv);
#ifdef Q_OS_WIN
    if (QTextCodec* gbk = QTextCodec::codecForName("GBK"))
        QTextCodec::setCodecForLocale(gbk);
#else
    // File names here are UTF-8: a GBK locale codec would turn every non-ASCII path
    // (mode files, presets, archives) into one that does not exist.
#endif
    AppStartup::prepareApplication();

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
