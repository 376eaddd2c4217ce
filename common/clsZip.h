#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

// Builds a zip archive from a list of file patterns (paths or wildcard patterns), or removes
// members from one. The switches are those the forms have always set; each reads back what was
// written. A new archive stores files under their bare names, without folder entries, and does not
// descend into sub-folders.
//
// Relative patterns are taken from BasePath; the process's current folder is neither used
// nor changed. Member names never hold "..", a drive or a leading separator.
class clsZip : public QObject
{
    Q_OBJECT

public:
    enum EZPMsgLevel { ezpAllMessages = 0, ezpPartialMessages = 1, ezpNoMessages = 2 };

    explicit clsZip(QObject* parent = nullptr);

    QString ZipFile() const { return m_zipFile; }
    void setZipFile(const QString& path) { m_zipFile = path; }
    QString BasePath() const { return m_basePath; }
    void setBasePath(const QString& path) { m_basePath = path; }
    bool Encrypt() const { return m_encrypt; }
    void setEncrypt(bool on) { m_encrypt = on; }
    bool AddComment() const { return m_comment; }
    void setAddComment(bool on) { m_comment = on; }
    bool IncludeSystemAndHiddenFiles() const { return m_hidden; }
    void setIncludeSystemAndHiddenFiles(bool on) { m_hidden = on; }
    bool StoreVolumeLabel() const { return m_volume; }
    void setStoreVolumeLabel(bool on) { m_volume = on; }
    bool StoreDirectories() const { return m_directories; }
    void setStoreDirectories(bool on) { m_directories = on; }
    bool StoreFolderNames() const { return m_folderNames; }
    void setStoreFolderNames(bool on) { m_folderNames = on; }
    bool RecurseSubDirs() const { return m_recurse; }
    void setRecurseSubDirs(bool on) { m_recurse = on; }
    bool UpdateOnlyIfNewer() const { return m_update; }
    void setUpdateOnlyIfNewer(bool on) { m_update = on; }
    bool FreshenFiles() const { return m_freshen; }
    void setFreshenFiles(bool on) { m_freshen = on; }
    int MessageLevel() const;
    void setMessageLevel(int level);
    bool ConvertCRLFToLF() const { return m_crlfToLf; }
    void setConvertCRLFToLF(bool on) { m_crlfToLf = on; }
    bool ConvertLFToCRLF() const { return m_lfToCrlf; }
    void setConvertLFToCRLF(bool on) { m_lfToCrlf = on; }

    void ClearFileSpecs() { m_specs.clear(); }
    int AddFileSpec(const QString& sSpec);
    int FileSpecCount() const { return int(m_specs.size()); }
    // Specification nIndex, counted from 1; Null outside the list.
    QVariant FileSpec(int nIndex) const;

    bool AllowAppend() const { return m_append; }
    void setAllowAppend(bool on) { m_append = on; }

    // Builds the archive; Success tells how it went.
    void Zip();
    bool Success() const { return m_result == 0; }
    int ResultCode() const { return m_result; }
    // Removes the members named by the patterns; Success stays as the last Zip left it.
    void Delete();
    // Why the last Zip or Delete failed; empty after success.
    QString LastError() const { return m_error; }

signals:
    // A file is about to be added; setting *bCancel stops the archive.
    void Cancel(const QString& sMsg, bool* bCancel);
    // The encryption password; bConfirm is true for the second request.
    void PasswordRequest(QString* sPassword, int lMaxPasswordLength, bool bConfirm, bool* bCancel);
    void CommentRequest(QString* sComment, bool* bCancel);
    void Progress(int lCount, const QString& sMsg);

private:
    struct Source
    {
        QString path;
        QString member;
    };
    int build(bool deleting);
    QList<Source> expand(QString* error) const;
    QString memberName(const QString& absolutePath, const QString& root) const;
    bool askPassword(QString* password);
    bool askComment(QString* comment);

    QString m_zipFile;
    QString m_basePath;
    bool m_encrypt = false;
    bool m_comment = false;
    bool m_hidden = false;
    bool m_volume = false;
    bool m_directories = false;
    bool m_folderNames = false;
    bool m_recurse = false;
    bool m_update = false;
    bool m_freshen = false;
    bool m_verbose = false;
    bool m_quiet = false;
    bool m_crlfToLf = false;
    bool m_lfToCrlf = false;
    bool m_append = false;
    QStringList m_specs;
    int m_result = 0;
    QString m_error;
};
