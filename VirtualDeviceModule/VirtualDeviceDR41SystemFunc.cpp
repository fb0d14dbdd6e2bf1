/*
 * Dispatches system-function records from the user side on their functionCode to file save and
 * load, connect and disconnect, the read sequences and heartbeat control. on_systemFunc deletes
 * each record when it returns, so the handlers must take what they need from it during the call.
 * Reads that wait m_readDelay run on timers owned by schedule(). updateFirmwareFile checks that
 * the file starts with a fixed tag before it sends the update request; if the check fails, it
 * reports result 14 with -1 and restarts the heartbeat.
 */
#include "VirtualDeviceModule/VirtualDeviceDR41Executor.h"

#include "CommunicationModule/CommunicationManager.h"
#include "CommunicationModule/RequestData.h"
#include "CommunicationModule/SystemData.h"
#include "VirtualDeviceModule/ArchiveFile.h"
#include "VirtualDeviceModule/DeviceFlags.h"
#include "VirtualDeviceModule/FileAccess.h"
#include "VirtualDeviceModule/RegisterIds.h"

#include <QDebug>
#include <QFile>
#include <QTimer>

#include <memory>

bool VirtualDeviceDR41Executor::on_systemFunc(SystemData* data, bool isEmit)
{
    Q_UNUSED(isEmit)
    if (!data)
        return false;
    // Deletes the record on every return path below, so nothing may keep a pointer to the record
    // or to its members.
    const std::unique_ptr<SystemData> owner(data);
    switch (data->functionCode) {
    case 0:
        qDebug() << "save path" << data->path;
        generateFileData(data->path, data->content, 0);
        break;
    case 1:
        // Cleared before parsing; the upload starts only if the file parses.
        m_isUploading = false;
        if (parseFileData(data->path, 0))
            uploadModeFile(data->path);
        break;
    case 3:
        break;
    case 4:
        qDebug() << "开始连接" << data->value();
        connectToDevice(data->value());
        break;
    case 5:
        disconnectDevice();
        break;
    case 6:
        // Unlike on_RealData, this does not pause the heartbeat, so readAllModes neither stops nor
        // restarts it.
        emitReport(667, 0, nullptr, 0);
        readAllModes();
        break;
    case 7:
        readAllPassSetting();
        // The pass masks go out now and the thirteen module blocks m_readDelay later; case 12 does
        // the same for the input view.
        QTimer::singleShot(m_readDelay, Qt::PreciseTimer, schedule(), [this] { readAllModules(); });
        break;
    case 8:
        // Each import gets a fresh buffer, which replaces any earlier one; case 9 does the same
        // for export.
        m_importBuffer = std::make_unique<ArchiveImport>();
        m_importActive = false;
        importAllFile(data->path, 0);
        break;
    case 9:
        m_exportBuffer = std::make_unique<ArchiveExport>();
        exportAllFile(data->path, nullptr, 0, 0);
        break;
    case 12:
        readAllPassSetting();
        QTimer::singleShot(m_readDelay, Qt::PreciseTimer, schedule(), [this] { readAllInputModules(); });
        break;
    case 13: // the firmware-update entry is never enabled
        break;
    case 15:
        readSystemPureProcessorSwitch();
        break;
    case 16: {
        const int v = data->value();
        // Without a connect timer, every heartbeat command is ignored.
        if (!m_connectTimer) {
            qDebug() << "m_connectTimer == nullptr ";
            break;
        }
        if (v == 0) {
            qDebug() << "关闭心跳指令: ";
            stopHeartbeat();
        } else if (v == 1) {
            qDebug() << "开启心跳指令: ";
            // Only while a link is up: after a disconnect only a new connect brings it back.
            startHeartbeat();
        } else if (v == 3) {
            // Value 3 also empties the communication manager's queue; values other than 0, 1 and 3
            // do nothing.
            stopHeartbeat();
            CommunicationManager::getInstance()->clearQueuedData();
        }
        break;
    }
    case 17:
        break;
    default:
        qDebug() << "不识别的功能ID" << data->functionCode;
        break;
    }
    return true;
}

void VirtualDeviceDR41Executor::updateFirmwareFile(const QString& path)
{
    QFile file;
    QByteArray dataArray;
    if (FileAccess::open(&file, path, QIODevice::ReadOnly))
        dataArray = file.read(FirmwareBufferSize);
    qDebug() << "dataArray.size() = " << dataArray.size();
    if (!dataArray.startsWith("ACTTEST0")) {
        emitResult(14, -1);
        startHeartbeat();
        return;
    }
    auto* data = RequestData::read(2, RegisterId::FirmwareUpdate);
    data->setU8(0, 86);
    on_dataChanged(data, false);
    g_firmwarePending = true;
}
