/*
 * Splits a program row's options into those the hosts keep and those handed to the editor as
 * parameters. The run mode goes first, then one pass over the options, with isHostOption as the
 * filter.
 */
#include "ProgramOptions.h"

#include "CommandLine.h"
#include "ParameterCollection.h"

#include <QStringList>

bool ProgramOptions::isHostOption(const QString& name)
{
    // Compared exactly: an option named "S" is the program's, not the hosts'.
    static const QStringList names{QStringLiteral("s"), QStringLiteral("a"), QStringLiteral("w"),
                                   QStringLiteral("h"), QStringLiteral("l"), QStringLiteral("t")};
    return names.contains(name);
}

void ProgramOptions::addEditorParameters(const CommandLine& options, ParameterCollection* parameters, int progId)
{
    const CommandLineOption runMode = options.Item(QStringLiteral("r"));
    if (runMode.Exists())
        parameters->Add(QStringLiteral("object.commandlines.runmode"), runMode.Value(), progId);
    // Options count from 1. r is not a host option, so it is also added here as
    // object.commandlines.r.
    for (int i = 1; i <= options.Count(); ++i) {
        const CommandLineOption option = options.Item(i);
        if (!isHostOption(option.Name()))
            parameters->Add(QStringLiteral("object.commandlines.") + option.Name(), option.Value(), progId);
    }
}
