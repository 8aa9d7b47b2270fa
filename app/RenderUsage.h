// SPDX-License-Identifier: MIT
#pragma once

#include <string>

// The text of --help: every option with its default, and the exit statuses.
std::string RenderUsage();
