// The whole tool behind each system's entry point: the command line (UTF-8) in, the exit status
// out.
#pragma once

namespace ffglhost {

int runTool(int argc, char** argv);

}  // namespace ffglhost
