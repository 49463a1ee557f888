/*
 * Calls KeepWorldsUntilExit first, then returns RunCli's result as the exit code.
 */
#include "cli/Cli.h"
#include "cli/WorldInputs.h"

int main(int argc, char** argv)
{
    Quorvane::KeepWorldsUntilExit();
    return Quorvane::RunCli(argc, argv);
}
