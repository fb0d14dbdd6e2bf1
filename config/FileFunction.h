#pragma once

#include <QByteArray>
#include <QFileDevice>
#include <QFileInfoList>
#include <QObject>
#include <QString>

#include <memory>

// File and directory helpers.
class FileFunction : public QObject
{
    Q_OBJECT
public:
    explicit FileFunction(QObject* parent = nullptr);
    ~FileFunction() override;

    // Creates the directory with its missing parents (relative to the working directory);
    // true when it exists afterwards.
    static bool createDir(const QString& dir);
    // Copies the file into the directory under its own name; false when it does not exist.
    static bool copyFileToDir(const QString& filePath, const QString& targetDir);
    // Appends the directory's subdirectories; false when the directory does not exist.
    static bool listSubDirs(const QString& dir, QFileInfoList& list);
    // Appends every file of the tree, at any depth; false when the directory does not exist.
    static bool listFilesRecursive(const QString& dir, QFileInfoList& list);
    // Deletes the directory and everything in it (links are removed, not followed).
    // False for an empty path or a root; true when it does not exist.
    static bool deleteDir(const QString& dir);
    // Whether the file name exists in the directory.
    static bool fileExists(const QString& name, const QString& dir);
    // Writes data to path whole through a temporary file in the same directory that
    // replaces the file only once everything is on disk, so a failed or interrupted
    // write (a full disk, a size limit) leaves the old file as it was. The file keeps
    // its permissions, or takes the given ones when there are any. False, logged with
    // the reason (also in *error), when anything failed.
    static bool saveFile(const QString& path, const QByteArray& data, QString* error = nullptr,
        QFileDevice::Permissions permissions = {});

private:
    std::unique_ptr<char[]> m_buffer;
    int m_bufferSize = 0;
    int m_dataLength = 0;
};
