// The command line: a command, an optional module path and the options the command takes.
#pragma once

#include <string>
#include <vector>

namespace ffglhost {

// A raw `--at SECONDS:ASSIGNMENT`, resolved against the plugin's parameters later.
struct TimedAssignment {
  double time = 0.0;       // seconds from the first frame
  std::string assignment;  // NAME=VALUE, or NAME alone for an event press
};

struct CommandLine {
  std::string program;               // the tool as it was started (argv[0]), for the commands
                                     // it prints
  std::string command;               // info, render, play, check or fuzz
  std::string module;                // plugin path; defaults to ffglSparkfall.so beside the tool
  std::vector<std::string> modules;  // every path given, in order; check takes several, and none
                                     // is a usage error there and for fuzz
  int width = 1280;                  // --size, pixels
  int height = 720;
  double seconds = 10.0;             // --seconds: length of a render, show time
  double fps = 60.0;                 // --fps: frames per second of a render
  std::vector<std::string> sets;     // --set NAME=VALUE, sent after instantiation
  std::vector<TimedAssignment> ats;  // --at SECONDS:NAME[=VALUE]
  std::string outDir;                // --out DIR: frames, contact sheet and video of a render
  std::string thumbnailOut;          // info --out FILE: an FFGL 2 plugin's thumbnail as a PNG
  double bpm = 0.0;                  // --bpm: tempo sent to an FFGL 2 plugin; 0 for none
  bool keepAlpha = false;            // --alpha: PNG frames keep the plugin's alpha channel
  long frames = -1;                  // --frames N: play quits after N frames (-1: until closed)
  std::string screenshot;            // --screenshot FILE: play saves its last frame's window
  double timeout = 10.0;             // --timeout SECONDS: check's limit for one check, fuzz's
                                     // for one call
  bool realtime = false;             // --realtime: render paces even a plugin that takes host time
  std::string audio;                 // --audio FILE: the track fed to the plugin (and muxed)
  bool audioIn = false;              // play --audio-in: live input fed to the plugin
  std::string audioInDevice;         // --audio-in DEVICE: a PulseAudio source; "" for the default
  bool strict = false;               // check --strict: robustness failures fail the run
  bool listChecks = false;           // check --list: print the checks, run none
  std::vector<std::string> only;     // check --only ID,...: ids or groups to run
  std::vector<std::string> skip;     // check --skip ID,...: ids or groups not to run
  std::string report;                // check --report FILE.xml|FILE.json
  double frameBudget = 0.0;          // check --frame-budget MS: a frame's 99th percentile; 0: none
  bool inProcess = false;            // check, fuzz --in-process: no child processes
  int repeat = 1;                    // check --repeat N: the chosen checks N times
  int framesPerDraw = 1;             // check --frames N: each frame a check draws, N times
  std::vector<std::string> skipFiles;  // check --skip-file FILE: ids to skip, one a line
  double fuzzSeconds = 0.0;            // fuzz --seconds S: runs start for that long (wall
                                       // clock); 0 when not given: 60, or no limit with --runs
  long runs = 0;                       // fuzz --runs N: at most N runs; 0 for as many as fit
  int calls = 200;                     // fuzz --calls N: the length of each run
  bool seedGiven = false;              // fuzz --seed S was given
  unsigned long long seed = 0;         // fuzz --seed S: the first run's seed
  std::string reproduce;               // fuzz --reproduce SEED|FILE: one run played again
  std::string saveCalls;               // fuzz --save FILE: the failing run's calls written there
  bool json = false;                   // info --json
};

// Parses argv; throws UsageError with a one-line reason for anything it cannot use.
CommandLine parseCommandLine(int argc, char** argv);

// The usage text printed by `ffgl-host help` and after usage errors.
const char* usageText();

// The FFGL 1.5 module in the folder of the running executable (ffglSparkfall.so or .dll).
std::string defaultModulePath();

}  // namespace ffglhost
