// What both modules tell a host about the show, whichever FFGL version they speak.
#pragma once

constexpr char kSparkfallName[] = "Skyblooms";  // the name hosts list the show by
constexpr char kSparkfallDescription[] = "Firework Particles Plugin (Made with OpenFrameworks)";
constexpr char kSparkfallAbout[] = "by Tavrin for Vantorel";
