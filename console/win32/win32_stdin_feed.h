// Standard input read as keys on a thread of its own, which signals an event when bytes or
// the end arrive, so that the window's message wait wakes for them too.
#pragma once

#include <windows.h>

#include <memory>

#include "console/presenter.h"

namespace console {

class Win32StdinFeed {
  public:
    // Starts reading standard input (a pipe or a file).
    Win32StdinFeed();
    ~Win32StdinFeed();
    Win32StdinFeed(const Win32StdinFeed&) = delete;
    Win32StdinFeed& operator=(const Win32StdinFeed&) = delete;

    // Signalled while bytes or the end wait to be delivered.
    HANDLE event() const;

    // Hands every byte read so far to `keys` as one-byte keys, then the end of input, once.
    void deliver(KeySink& keys);

    struct Shared;

  private:
    std::shared_ptr<Shared> shared_;
};

}  // namespace console
