// The screens of a run, in the order a run meets them. None of them returns.
#pragma once

// Title screen and mode menu: the program's entry.
void quorbelMain();

void selectPuzzle();
void makeRandomPuzzle();
void editPuzzle();

void startPlay();
void restartPuzzle();
