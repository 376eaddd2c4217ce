#pragma once

#include "InterfaceIds.h"

#include <QString>
#include <QtPlugin>

// The error holder that components hand out through their Error members. Callers read
// Description(); an empty text means no error. `index` stands for the optional index of the
// original members: -1 (omitted) addresses the entry the holder currently reports.
class IError
{
public:
    virtual ~IError() = default;

    virtual void Clear() = 0;
    virtual bool IsError() = 0;
    // Records one entry: the error number, its message (what Description gives back), a detail
    // text (a component writes the failure's own description and source here), and two further
    // texts for help file and help context.
    virtual void Add(int lNumber, const QString& sDescription, const QString& sSource,
                     const QString& sHelpFile, const QString& sHelpContext) = 0;
    virtual void Remove(int index = -1) = 0;
    virtual int ErrNumber(int index = -1) = 0;
    virtual QString Description(int index = -1) = 0;
    virtual QString HelpContext(int index = -1) = 0;
    virtual QString HelpFile(int index = -1) = 0;
    virtual QString Source(int index = -1) = 0;
    virtual int Count() = 0;
};

Q_DECLARE_INTERFACE(IError, GARAGEDESK_IID_IError)
