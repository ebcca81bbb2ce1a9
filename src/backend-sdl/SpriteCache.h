#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace Tesk::Sdl {

/// The textures of sprites by name. A name is first one registered from code (die faces),
/// else our SVG art at `<artDir>/<name>.svg`, else a placeholder made here with one warning
/// per name, so missing art shows plainly and never stops the game.
///
/// SVG art is rasterised at the exact pixel size it is drawn, stretched to it as an image
/// widget stretches its sprite, so static UI is copied unscaled (sharp, and the fast path of
/// the software renderer). A size seen for one frame only (a scale animation) is drawn by
/// scaling the nearest raster instead; a size drawn two frames running gets its own. Rasters
/// unused for a few seconds are dropped.
class SpriteCache {
public:
    struct Sprite {
        SDL_Texture* Texture = nullptr;
        int Width = 0;
        int Height = 0;
        /// Every pixel fully opaque (known for textures made in code).
        bool Opaque = false;
        /// Every pixel fully opaque, art rastered from SVG included (measured as rastered):
        /// what lies beneath it need not be drawn.
        bool Covers = false;
    };

    SpriteCache(SDL_Renderer& renderer, std::filesystem::path artDir);
    SpriteCache(const SpriteCache&) = delete;
    SpriteCache& operator=(const SpriteCache&) = delete;
    ~SpriteCache();

    /// The sprite `name` for drawing `width` x `height` pixels.
    Sprite Get(const std::string& name, int width, int height);
    /// Registers (or replaces) a texture made in code from RGBA bytes, row by row.
    bool Register(const std::string& name, int width, int height, std::span<const uint8_t> rgba);
    /// Registers a surface's pixels under `name`; the surface stays the caller's.
    bool Register(const std::string& name, SDL_Surface& surface);
    /// Makes SVG text the art of `name` (instead of its file); false, changing nothing, when
    /// it cannot be rastered.
    bool AddSvg(const std::string& name, const std::string& svg);
    /// Forgets `name`'s art and rasters; the next use reads its file again.
    void Remove(const std::string& name);
    /// Whether `name` has art or a registered texture (placeholders do not count).
    bool Has(const std::string& name);
    /// A sprite's own size (a texture's pixels, an SVG's view box), if it has art.
    std::optional<std::pair<float, float>> NativeSize(const std::string& name);
    /// Ages the rasters; called once per frame.
    void EndFrame();

    /// Has the worker rasterise `name` for drawing `width` x `height` pixels once the pictures
    /// drawn now have all arrived, and keeps that raster for minutes: a view shown later (a
    /// mini-game's large pictures) then opens without rasterising. Nothing without the worker.
    void Prepare(const std::string& name, int width, int height);

    /// Rasterise SVG art on a worker thread: a sprite whose raster is not ready draws the
    /// nearest one it has, or nothing the first time, and its raster arrives in a later frame.
    /// Off by default (scripted runs and tests want every frame complete).
    void SetAsync(bool on);
    /// Rasters asked for and not yet arrived.
    size_t Pending() const;
    /// Takes the rasters the worker finished (at the start of a frame).
    void Collect();
    /// Waits for every raster asked for, then takes them.
    void FinishPending();

private:
    struct Raster {
        SDL_Texture* texture = nullptr;
        int64_t lastUsed = 0;
        bool opaque = false;
    };
    struct Entry {
        /// A texture from code or the placeholder: one size for every use.
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
        bool opaque = false;
        std::string svg;
        std::map<std::pair<int, int>, Raster> rasters;
        std::pair<int, int> lastMiss{0, 0};
        int64_t lastMissFrame = -2;
        std::set<std::pair<int, int>> pending;
        /// Tells this art from earlier art of the same name, whose rasters may still arrive.
        uint64_t generation = 0;
    };
    struct Job {
        std::string name;
        std::shared_ptr<const std::string> svg;
        int width = 0;
        int height = 0;
        uint64_t generation = 0;
        SDL_Surface* done = nullptr;
        /// Drawn already, so a frame waits for it; else only prepared.
        bool asked = true;
        /// Every pixel of `done` is opaque.
        bool opaque = false;
    };
    /// Rastered pixels a frame turns into textures at most (past its first raster).
    static constexpr int64_t kCollectPixels = 2'100'000;
    void Work();
    /// Frames a prepared raster is kept before its first use.
    static constexpr int64_t kPreparedFrames = 36'000;
    void Ask(const std::string& name, Entry& entry, std::pair<int, int> size);
    /// A prepared raster on its way is wanted for drawing now.
    void Promote(const std::string& name, const Entry& entry, std::pair<int, int> size);
    Entry& Load(const std::string& name);
    SDL_Texture* Rasterise(const std::string& name, const std::string& svg, int width, int height,
                           bool* opaque = nullptr);
    SDL_Texture* Placeholder();
    void Release(SDL_Texture* texture);

    SDL_Renderer* _renderer;
    std::filesystem::path _artDir;
    std::unordered_map<std::string, Entry> _entries;
    SDL_Texture* _placeholder = nullptr;
    int64_t _frame = 0;
    bool _async = false;
    uint64_t _generations = 0;
    std::thread _worker;
    mutable std::mutex _mutex;
    std::condition_variable _wake;
    std::condition_variable _idle;
    std::deque<Job> _jobs;
    /// The job the worker is on.
    std::optional<Job> _working;
    std::vector<Job> _finished;
    /// Asked jobs not yet collected.
    size_t _asked = 0;
    /// Prepared jobs not yet handed to the worker (this thread's only).
    std::deque<Job> _later;
    bool _stop = false;
};

/// The SVG text with its root set to `width` x `height` pixels, its picture stretched to
/// fill them (the viewBox kept, added from the old width and height when it had none), and
/// gradients given in bounding-box fractions ("0" to "1") written as percentages, the form
/// the rasteriser reads correctly. Empty when the text has no <svg> root.
std::string SizedSvg(const std::string& svg, int width, int height);

/// The size an SVG's root gives itself: its view box, else its width and height.
std::optional<std::pair<float, float>> SvgSize(const std::string& svg);

}  // namespace Tesk::Sdl
