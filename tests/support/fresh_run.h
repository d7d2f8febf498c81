// The start of a run in process: every game and console value as the program starts with them.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

#include "console/headless/headless.h"
#include "console/text.h"

// Game state zero, the built-in puzzle book, the real or a fixed clock (hundredths of a second
// since midnight), the game's pointing offered to the console, and a script as the presenter
// (`afterStep` as makeScriptPresenter takes it). runProgram then starts from a fresh screen and
// keyboard. Random numbers scripted with scriptRandom stay: a test sets them up before the run.
void startFreshRun(std::vector<console::ScriptStep> steps,
                   std::optional<long> clockHundredths = std::nullopt,
                   console::AfterStep afterStep = {});
void startFreshRun(std::vector<console::Text> keys = {},
                   std::optional<long> clockHundredths = std::nullopt,
                   console::AfterStep afterStep = {});
