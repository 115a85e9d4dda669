// ffgl-host's entry point on Linux.
#include "ToolMain.h"

int main(int argc, char** argv) { return ffglhost::runTool(argc, argv); }
