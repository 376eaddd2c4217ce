#pragma once

#include <QString>

class Database;

// One program's row of xt_objects, loaded by program number: its class identifier (the form or
// add-on that serves it), command line, name, type and module.
class ProgramRecord
{
public:
    explicit ProgramRecord(Database* db = nullptr) : m_db(db) {}

    // False when the program has no row or the read failed (then lastError() says why); the
    // record is empty afterwards.
    bool Load(int progId);

    int ProgID() const { return m_progId; }
    QString ClassName() const { return m_className; }   // progClsID, trimmed
    QString CommandLine() const { return m_commandLine; }
    QString ProgName() const { return m_progName; }
    int ProgType() const { return m_progType; }
    QString SystemCode() const { return m_systemCode; }
    QString lastError() const { return m_error; }

private:
    Database* m_db = nullptr;
    int m_progId = 0;
    QString m_className;
    QString m_commandLine;
    QString m_progName;
    int m_progType = 0;
    QString m_systemCode;
    QString m_error;
};
