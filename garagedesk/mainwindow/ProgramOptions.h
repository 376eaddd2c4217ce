#pragma once

class CommandLine;
class ParameterCollection;
class QString;

// The options of a program's row (xt_objects.progCommandLine) as the hosts read them: s, a, w, h,
// l and t are the hosts' own; every other option reaches the editor as a parameter.
class ProgramOptions
{
public:
    static bool isHostOption(const QString& name);
    // Adds "object.commandlines.runmode" for r, then "object.commandlines.<name>" for every option
    // that is not the hosts' own, each with the program number.
    static void addEditorParameters(const CommandLine& options, ParameterCollection* parameters, int progId);
};
