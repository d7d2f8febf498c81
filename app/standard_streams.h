// Descriptors 0, 1 and 2 are the program's standard streams only while they are open: a file
// opened while one of them is closed would take its number and be read or written as it.
#pragma once

// Opens /dev/null on each of descriptors 0, 1 and 2 that is closed. Called before anything
// else opens a file.
void openClosedStandardStreams();
