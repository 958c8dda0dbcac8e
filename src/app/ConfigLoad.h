#pragma once

#include "app/ConfigFile.h"

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace app {

// Where zirc.conf is: beside the IRC.PRM that LocateParams chose (in the current directory
// when IRC.PRM is there, else in the parameter folder). LocateParams must have run.
std::string ConfigFilePath();

// Makes the path settings absolute: "~/x" under `home`, other relative names under `folder`
// (the folder of zirc.conf, with its trailing '/').
void ResolveConfigPaths(irc::ClientConfig& config, std::string_view folder, std::string_view home);

// Reads the file at `path` into irc::Config, starting from the defaults. A missing file
// leaves the defaults and says nothing; otherwise each problem comes back as one line,
// "path:line: message", or "path: message" when the file as a whole cannot be read.
std::vector<std::string> LoadConfigFile(const std::string& path);

// The start-up step before the screen is taken: locates the parameter folder, loads zirc.conf
// beside IRC.PRM and writes each problem to `report` behind "zirc: ".
void ReadConfigBeforeScreen(std::FILE* report = stderr);

} // namespace app
