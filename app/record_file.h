// quorbel --record FILE: what was played, written as a key script as the game goes, so that
// quorbel-replay --keys FILE plays it back to the same screens.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "console/recorder.h"

class RecordFile final : public console::Recorder {
  public:
    // Creates or empties the file; false (and errno) when it cannot be opened for writing.
    bool open(const std::string& path);
    // Ends the script's last line and closes the file; false (and errno) if anything written
    // since open was lost.
    bool close();

    void key(std::string_view keyText) override;
    void point(int x, int y) override;
    void timeOfDay(long hundredths) override;

  private:
    void write(const std::string& token);
    void put(const std::string& text);

    std::FILE* file_ = nullptr;
    std::size_t lineLength_ = 0;
    int error_ = 0;  // errno of the first write that failed
};
