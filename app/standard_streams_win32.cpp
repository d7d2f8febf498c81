#include "app/standard_streams.h"

// Windows keeps descriptors 0 to 2 for the standard handles even when a program starts with
// none (as from Explorer), so no file the program opens can take their place.
void openClosedStandardStreams() {}
