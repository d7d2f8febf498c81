// Standard input read as keys: each byte is one key, and its end ends the run.
#pragma once

#include "console/presenter.h"

namespace console {

// Whether standard input is a stream of keys rather than a person's keyboard or nothing at all:
// a pipe, a regular file or a socket.
bool stdinIsKeyStream();

class StdinKeys {
  public:
    explicit StdinKeys(int fd = 0) : fd_(fd) {}

    // Hands every byte that can be read to `keys`, waiting up to `timeoutMs` (-1: for ever)
    // for the first one; at the end of input reports it once.
    void read(KeySink& keys, int timeoutMs);

    int fd() const { return fd_; }
    bool ended() const { return ended_; }

  private:
    int fd_ = 0;
    bool ended_ = false;
};

}  // namespace console
