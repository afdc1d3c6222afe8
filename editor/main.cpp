/*
 * Process entry point that hands the arguments to RunScenarioEditor and returns its result.
 */
#include "editor/BraskScenarioEditor.h"

int main(int argc, char **argv)
{
    return RunScenarioEditor(argc, argv);
}
