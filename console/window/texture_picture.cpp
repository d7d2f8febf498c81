#include "console/window/texture_picture.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "console/palette.h"
#include "console/picture_layout.h"
#include "console/window/window_sdl.h"

namespace console {

namespace {

// The palette as the texture's pixels, so that converting is one look-up per pixel.
constexpr std::array<std::uint32_t, 16> TextureColors = [] {
    std::array<std::uint32_t, 16> colors{};
    for (std::size_t i = 0; i < colors.size(); ++i) {
        Rgb rgb = VgaPalette[i];
        colors[i] = (std::uint32_t{rgb.r} << 16) | (std::uint32_t{rgb.g} << 8) | rgb.b;
    }
    return colors;
}();

SDL_Texture* makeTexture(SDL_Renderer* renderer) {
    SDL_Texture* texture = sdl.CreateTexture(
        renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, ScreenWidth, ScreenHeight);
    if (texture) {
        sdl.SetTextureScaleMode(texture, SDL_ScaleModeNearest);
    }
    return texture;
}

class TexturePicture final : public WindowPicture {
  public:
    TexturePicture(SDL_Renderer* renderer, SDL_Texture* texture)
        : renderer_(renderer), texture_(texture) {}
    TexturePicture(const TexturePicture&) = delete;
    TexturePicture& operator=(const TexturePicture&) = delete;
    ~TexturePicture() override {
        if (prescaled_) {
            sdl.DestroyTexture(prescaled_);
        }
        sdl.DestroyTexture(texture_);
        sdl.DestroyRenderer(renderer_);
    }

    // Converting and presenting are apart: an expose needs the texture presented again, not
    // converted again.
    void show(const Frame& frame) override {
        if (frame.version != convertedVersion_ || convertAll_) {
            convert(frame);
        }
        if (presentDue_) {
            present();
        }
    }

    void markDirty() override { presentDue_ = true; }

    void contentsLost() override { convertAll_ = true; }

    void setFill(bool fill) override {
        presentDue_ = presentDue_ || fill != fill_;
        fill_ = fill;
    }
    PixelSize placedIn() const override { return placedIn_; }
    bool filled() const override { return filled_; }

    void deviceLost() override {
        sdl.DestroyTexture(texture_);
        texture_ = makeTexture(renderer_);
        if (prescaled_) {
            sdl.DestroyTexture(prescaled_);
            prescaled_ = nullptr;
            prescale_ = 0;
        }
        convertAll_ = true;
    }

  private:
    // Takes the frame's changed pixels into the texture, written in place (no copy kept).
    void convert(const Frame& frame) {
        if (frame.pixels.size() != std::size_t{ScreenWidth} * ScreenHeight || !texture_) {
            return;
        }
        Rect area = convertAll_ ? WholeScreen : frame.changed;
        area.left = std::max(area.left, 0);
        area.top = std::max(area.top, 0);
        area.right = std::min(area.right, ScreenWidth);
        area.bottom = std::min(area.bottom, ScreenHeight);
        convertedVersion_ = frame.version;
        convertAll_ = false;
        if (area.empty()) {
            return;
        }
        SDL_Rect rect{area.left, area.top, area.right - area.left, area.bottom - area.top};
        void* locked = nullptr;
        int pitch = 0;
        if (sdl.LockTexture(texture_, &rect, &locked, &pitch) != 0) {
            convertAll_ = true;
            return;
        }
        for (int y = area.top; y < area.bottom; ++y) {
            const std::uint8_t* from = &frame.pixels[y * ScreenWidth];
            auto* to = reinterpret_cast<std::uint32_t*>(static_cast<char*>(locked) +
                                                        (y - area.top) * pitch);
            for (int x = area.left; x < area.right; ++x) {
                to[x - area.left] = TextureColors[from[x] & 15];
            }
        }
        sdl.UnlockTexture(texture_);
        presentDue_ = true;
    }

    void present() {
        presentDue_ = false;
        int width = 0;
        int height = 0;
        if (sdl.GetRendererOutputSize(renderer_, &width, &height) != 0) {
            return;
        }
        Rect picture = pictureRect(width, height, fill_);
        placedIn_ = PixelSize{width, height};
        filled_ = fill_;
        SDL_Rect place{picture.left, picture.top, picture.right - picture.left,
                       picture.bottom - picture.top};
        if (place.w != width || place.h != height) {  // black bars
            sdl.SetRenderDrawColor(renderer_, 0, 0, 0, 255);
            sdl.RenderClear(renderer_);
        }
        SDL_Texture* shown = texture_;
        if (place.w > ScreenWidth && place.w % ScreenWidth != 0) {
            shown = prescaled((place.w + ScreenWidth - 1) / ScreenWidth);
        }
        sdl.RenderCopy(renderer_, shown ? shown : texture_, nullptr, &place);
        sdl.RenderPresent(renderer_);
    }

    // A scale that is not whole, sharp: the texture scaled up by the next whole number with
    // sharp pixels, which the renderer then scales down smoothly. Null where the renderer
    // cannot draw into a texture.
    SDL_Texture* prescaled(int scale) {
        if (scale != prescale_) {
            if (prescaled_) {
                sdl.DestroyTexture(prescaled_);
            }
            prescaled_ =
                sdl.CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET,
                                  ScreenWidth * scale, ScreenHeight * scale);
            prescale_ = prescaled_ ? scale : 0;
            if (prescaled_) {
                sdl.SetTextureScaleMode(prescaled_, SDL_ScaleModeLinear);
            }
        }
        if (!prescaled_ || sdl.SetRenderTarget(renderer_, prescaled_) != 0) {
            return nullptr;
        }
        sdl.RenderCopy(renderer_, texture_, nullptr, nullptr);
        sdl.SetRenderTarget(renderer_, nullptr);
        return prescaled_;
    }

    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;      // null after a device loss it could not be made again
    std::uint64_t convertedVersion_ = 0;  // of the frame the texture holds
    bool convertAll_ = true;              // it holds nothing of the frame yet, or lost it
    bool presentDue_ = true;              // converted, or the window needs it again
    SDL_Texture* prescaled_ = nullptr;    // the texture at a whole scale, for a scale not whole
    int prescale_ = 0;                    // its scale
    bool fill_ = false;
    PixelSize placedIn_;   // the renderer's output when last presented
    bool filled_ = false;  // and whether the picture filled it
};

}  // namespace

std::unique_ptr<WindowPicture> makeTexturePicture(SDL_Renderer* renderer) {
    SDL_Texture* texture = makeTexture(renderer);
    if (!texture) {
        sdl.DestroyRenderer(renderer);
        return nullptr;
    }
    return std::make_unique<TexturePicture>(renderer, texture);
}

}  // namespace console
