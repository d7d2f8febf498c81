#include "console/clock.h"
#include "console/numbers.h"
#include "console/random.h"
#include "console/screen.h"
#include "game/board.h"
#include "game/screens.h"

using namespace console;

// Turns on 1 to 10 distinct dark cells of the board as it finds it (all dark).
void makeRandomPuzzle() {
    seedRandom(timeOfDay());
    float N = nextRandom() * 10 + 1;  // kept with its fraction
    for (float i = 1; i <= N; i = i + 1) {
        float F = 0;
        do {
            float r = floorOf(nextRandom() * 25 + 1);
            if (Board[nearestInteger(r)] == 0) {
                F = 1;
                Board[nearestInteger(r)] = 1;
            }
        } while (F != 1);
    }
    clearScreen();
    saveStartBoard();
    GameMode = Random;
    startPlay();
}
