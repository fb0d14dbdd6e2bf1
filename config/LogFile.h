#pragma once

#include <QString>
#include <QtGlobal>

class QMessageLogContext;

// A message handler that appends every message, with its time, level and source place,
// to a daily file "log<yyyyMMdd>.txt" in the folder "HNX_LogFile" of the working
// directory. When that folder holds more than two files, they are all deleted first.
// Start-up does not install it (the log window has its own handler); it is here to be
// installed with qInstallMessageHandler where a log on disk is wanted. Safe to call
// from any thread: one lock is held from the first step to the last.
void writeLogMessage(QtMsgType type, const QMessageLogContext& context, const QString& msg);
