#include "cli/Cli.h"

int main(int argc, char** argv)
{
    return Quorvane::RunCli(argc, argv);
}
